<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Launcher</name>
    <message>
        <source>Vesperholmandrix Launcher</source>
        <translation>Vesperholmandrix Starter</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Game Settings</source>
        <translation>Spieleinstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>Spieleinstellungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Eingabe</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Language :</source>
        <translation>Sprache :</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>MappingBoardWidget</name>
    <message>
        <source>KeyBoard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Restore to default</source>
        <translation>Standard wiederherstellen</translation>
    </message>
</context>
<context>
    <name>InputListener</name>
    <message>
        <source>Waiting for input...</source>
        <translation>Warte auf Eingabe...</translation>
    </message>
</context>
</TS>
