<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Launcher</name>
    <message>
        <source>Play</source>
        <translation>プレイ</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
</context>
</TS>
