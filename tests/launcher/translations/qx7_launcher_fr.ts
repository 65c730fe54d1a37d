<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>Paramètres du jeu</translation>
    </message>
</context>
</TS>
