<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Launcher</name>
    <message>
        <source>Vesperholmandrix Launcher</source>
        <translation>Vesperholmandrix Launcher</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jugar</translation>
    </message>
    <message>
        <source>Game Settings</source>
        <translation>Ajustes del juego</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>The game could not be started:
%1</source>
        <translation>No se ha podido iniciar el juego:
%1</translation>
    </message>
    <message>
        <source>The settings could not be saved to:
%1</source>
        <translation>No se han podido guardar los ajustes en:
%1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>Ajustes del juego</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Configuración de controles</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Display : </source>
        <translation>Pantalla : </translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation>Resolución :</translation>
    </message>
    <message>
        <source>Is Full Screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Language :</source>
        <translation>Idioma :</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Ruso</translation>
    </message>
    <message>
        <source>Portuguese Brazilian</source>
        <translation>Portugués (Brasil)</translation>
    </message>
</context>
<context>
    <name>MappingBoardWidget</name>
    <message>
        <source>Devices :</source>
        <translation>Dispositivos :</translation>
    </message>
    <message>
        <source>Restore to default</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>KeyBoard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Mando</translation>
    </message>
</context>
<context>
    <name>InputListener</name>
    <message>
        <source>Waiting for input...</source>
        <translation>Esperando una entrada...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>
