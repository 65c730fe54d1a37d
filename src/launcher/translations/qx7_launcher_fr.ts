<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Launcher</name>
    <message>
        <source>Vesperholmandrix Launcher</source>
        <translation>Vesperholmandrix Launcher</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Game Settings</source>
        <translation>Paramètres du jeu</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>The game could not be started:
%1</source>
        <translation>Le jeu n'a pas pu être lancé :
%1</translation>
    </message>
    <message>
        <source>The settings could not be saved to:
%1</source>
        <translation>Les paramètres n'ont pas pu être enregistrés dans :
%1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>Paramètres du jeu</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Configuration des commandes</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Display : </source>
        <translation>Affichage : </translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Is Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Language :</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russe</translation>
    </message>
    <message>
        <source>Portuguese Brazilian</source>
        <translation>Portugais (Brésil)</translation>
    </message>
</context>
<context>
    <name>MappingBoardWidget</name>
    <message>
        <source>Devices :</source>
        <translation>Périphériques :</translation>
    </message>
    <message>
        <source>Restore to default</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>KeyBoard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Manette</translation>
    </message>
</context>
<context>
    <name>InputListener</name>
    <message>
        <source>Waiting for input...</source>
        <translation>En attente d'une entrée...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
