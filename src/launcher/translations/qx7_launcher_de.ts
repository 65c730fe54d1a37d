<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Launcher</name>
    <message>
        <source>Vesperholmandrix Launcher</source>
        <translation>Vesperholmandrix Launcher</translation>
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
    <message>
        <source>The game could not be started:
%1</source>
        <translation>Das Spiel konnte nicht gestartet werden:
%1</translation>
    </message>
    <message>
        <source>The settings could not be saved to:
%1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden in:
%1</translation>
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
        <translation>Eingabekonfiguration</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Display : </source>
        <translation>Anzeige : </translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation>Auflösung :</translation>
    </message>
    <message>
        <source>Is Full Screen</source>
        <translation>Vollbild</translation>
    </message>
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
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Portuguese Brazilian</source>
        <translation>Portugiesisch (Brasilien)</translation>
    </message>
</context>
<context>
    <name>MappingBoardWidget</name>
    <message>
        <source>Devices :</source>
        <translation>Geräte :</translation>
    </message>
    <message>
        <source>Restore to default</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>KeyBoard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
</context>
<context>
    <name>InputListener</name>
    <message>
        <source>Waiting for input...</source>
        <translation>Warte auf Eingabe...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
