<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Launcher</name>
    <message>
        <source>Vesperholmandrix Launcher</source>
        <translation>Vesperholmandrix Launcher</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jogar</translation>
    </message>
    <message>
        <source>Game Settings</source>
        <translation>Configurações do jogo</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>The game could not be started:
%1</source>
        <translation>Não foi possível iniciar o jogo:
%1</translation>
    </message>
    <message>
        <source>The settings could not be saved to:
%1</source>
        <translation>Não foi possível salvar as configurações em:
%1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>Configurações do jogo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Configuração de controles</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Display : </source>
        <translation>Tela : </translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation>Resolução :</translation>
    </message>
    <message>
        <source>Is Full Screen</source>
        <translation>Tela cheia</translation>
    </message>
    <message>
        <source>Language :</source>
        <translation>Idioma :</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglês</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemão</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francês</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Espanhol</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russo</translation>
    </message>
    <message>
        <source>Portuguese Brazilian</source>
        <translation>Português (Brasil)</translation>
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
        <translation>Restaurar padrão</translation>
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
        <translation>Controle</translation>
    </message>
</context>
<context>
    <name>InputListener</name>
    <message>
        <source>Waiting for input...</source>
        <translation>Aguardando entrada...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>
