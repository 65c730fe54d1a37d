<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>Настройки игры</translation>
    </message>
</context>
</TS>
