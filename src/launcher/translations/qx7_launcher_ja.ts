<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Launcher</name>
    <message>
        <source>Vesperholmandrix Launcher</source>
        <translation>Vesperholmandrix Launcher</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>プレイ</translation>
    </message>
    <message>
        <source>Game Settings</source>
        <translation>ゲーム設定</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>The game could not be started:
%1</source>
        <translation>ゲームを起動できませんでした:
%1</translation>
    </message>
    <message>
        <source>The settings could not be saved to:
%1</source>
        <translation>設定を保存できませんでした:
%1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Game Settings</source>
        <translation>ゲーム設定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>入力設定</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Display : </source>
        <translation>表示 : </translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation>解像度 :</translation>
    </message>
    <message>
        <source>Is Full Screen</source>
        <translation>フルスクリーン</translation>
    </message>
    <message>
        <source>Language :</source>
        <translation>言語 :</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>German</source>
        <translation>ドイツ語</translation>
    </message>
    <message>
        <source>French</source>
        <translation>フランス語</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>イタリア語</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>スペイン語</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>ロシア語</translation>
    </message>
    <message>
        <source>Portuguese Brazilian</source>
        <translation>ポルトガル語 (ブラジル)</translation>
    </message>
</context>
<context>
    <name>MappingBoardWidget</name>
    <message>
        <source>Devices :</source>
        <translation>デバイス :</translation>
    </message>
    <message>
        <source>Restore to default</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>キーボード</translation>
    </message>
    <message>
        <source>KeyBoard</source>
        <translation>キーボード</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>コントローラー</translation>
    </message>
</context>
<context>
    <name>InputListener</name>
    <message>
        <source>Waiting for input...</source>
        <translation>入力待ち...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
</TS>
