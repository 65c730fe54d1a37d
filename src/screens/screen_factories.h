// Factories of the game's screen classes for the screen table: each makes a new screen
// of its class with the class's constructor, or answers null when it cannot be made.
#pragma once

class cUiFlbBase;

// Gives the screen table the factories of the game's screen classes and the layout
// framework the hooks the screens answer; the program's start calls it before any screen
// is made (as every test program does before its tests).
void RegisterScreens();

cUiFlbBase* UiNewCommonBg();  // cUiFlbCommonBg
cUiFlbBase* UiNewCommonBtmPanel();  // cUiFlbCommonBtmPanel
cUiFlbBase* UiNewCommonBtmPanelS();  // cUiFlbCommonBtmPanelS
cUiFlbBase* UiNewCommonBuyDef();  // cUiFlbCommonBuyDef
cUiFlbBase* UiNewCommonBuyItem();  // cUiFlbCommonBuyItem
cUiFlbBase* UiNewCommonCharaInfoEqu();  // cUiFlbCommonCharaInfoEqu
cUiFlbBase* UiNewCommonCharaInfoSpecial();  // cUiFlbCommonCharaInfoSpecial
cUiFlbBase* UiNewCommonCharaList();  // cUiFlbCommonCharaList
cUiFlbBase* UiNewCommonCharaSelect();  // cUiFlbCommonCharaSelect
cUiFlbBase* UiNewCommonCharaSelectStatus();  // cUiFlbCommonCharaSelectStatus
cUiFlbBase* UiNewCommonCurYubi();  // cUiFlbCommonCurYubi
cUiFlbBase* UiNewCommonEqu();  // cUiFlbCommonEqu
cUiFlbBase* UiNewCommonEventAlbum();  // cUiFlbCommonEventAlbum
cUiFlbBase* UiNewCommonFieldMenuCommand();  // cUiFlbCommonFieldMenuCommand
cUiFlbBase* UiNewCommonFieldMenuTop();  // cUiFlbCommonFieldMenuTop
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select();  // cUiFlbCommonFieldWin_1Line_2Select
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select_direct();  // cUiFlbCommonFieldWin_1Line_2Select_direct
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select_face();  // cUiFlbCommonFieldWin_1Line_2Select_face
cUiFlbBase* UiNewCommonFieldWin_1Line_3Select();  // cUiFlbCommonFieldWin_1Line_3Select
cUiFlbBase* UiNewCommonFieldWin_2Line_2Select();  // cUiFlbCommonFieldWin_2Line_2Select
cUiFlbBase* UiNewCommonFieldWin_2Line_2Select_direct();  // cUiFlbCommonFieldWin_2Line_2Select_direct
cUiFlbBase* UiNewCommonFieldWin_2Select();  // cUiFlbCommonFieldWin_2Select
cUiFlbBase* UiNewCommonFieldWin_3Line();  // cUiFlbCommonFieldWin_3Line
cUiFlbBase* UiNewCommonFieldWin_3Line_face();  // cUiFlbCommonFieldWin_3Line_face
cUiFlbBase* UiNewCommonFieldWin_3Select();  // cUiFlbCommonFieldWin_3Select
cUiFlbBase* UiNewCommonFieldWin_4Line();  // cUiFlbCommonFieldWin_4Line
cUiFlbBase* UiNewCommonFieldWin_4Line_direct();  // cUiFlbCommonFieldWin_4Line_direct
cUiFlbBase* UiNewCommonFieldWin_4Line_face();  // cUiFlbCommonFieldWin_4Line_face
cUiFlbBase* UiNewCommonFieldWin_4Select();  // cUiFlbCommonFieldWin_4Select
cUiFlbBase* UiNewCommonFieldWin_6Select();  // cUiFlbCommonFieldWin_6Select
cUiFlbBase* UiNewCommonFieldWin_ClearData();  // cUiFlbCommonFieldWin_ClearData
cUiFlbBase* UiNewCommonItem();  // cUiFlbCommonItem
cUiFlbBase* UiNewCommonItemInfo();  // cUiFlbCommonItemInfo
cUiFlbBase* UiNewCommonMonsterContents();  // cUiFlbCommonMonsterContents
cUiFlbBase* UiNewCommonMonsterListLarge();  // cUiFlbCommonMonsterListLarge
cUiFlbBase* UiNewCommonMonsterListMiddle();  // cUiFlbCommonMonsterListMiddle
cUiFlbBase* UiNewCommonMonsterListSmall();  // cUiFlbCommonMonsterListSmall
cUiFlbBase* UiNewCommonMonsterPicture();  // cUiFlbCommonMonsterPicture
cUiFlbBase* UiNewCommonNaviMapPoint();  // cUiFlbCommonNaviMapPoint
cUiFlbBase* UiNewCommonNumselect();  // cUiFlbCommonNumselect
cUiFlbBase* UiNewCommonParameter();  // cUiFlbCommonParameter
cUiFlbBase* UiNewCommonPartyEditChara();  // cUiFlbCommonPartyEditChara
cUiFlbBase* UiNewCommonPartyOrder();  // cUiFlbCommonPartyOrder
cUiFlbBase* UiNewCommonPartySet();  // cUiFlbCommonPartySet
cUiFlbBase* UiNewCommonPhantomBeast();  // cUiFlbCommonPhantomBeast
cUiFlbBase* UiNewCommonPhantomBeastChange();  // cUiFlbCommonPhantomBeastChange
cUiFlbBase* UiNewCommonProgress();  // cUiFlbCommonProgress
cUiFlbBase* UiNewCommonQuestion();  // cUiFlbCommonQuestion
cUiFlbBase* UiNewCommonSaveDataDamage();  // cUiFlbCommonSaveDataDamage
cUiFlbBase* UiNewCommonSellDef();  // cUiFlbCommonSellDef
cUiFlbBase* UiNewCommonSellItem();  // cUiFlbCommonSellItem
cUiFlbBase* UiNewCommonSlot();  // cUiFlbCommonSlot
cUiFlbBase* UiNewCommonStatus();  // cUiFlbCommonStatus
cUiFlbBase* UiNewCommonTopPanel();  // cUiFlbCommonTopPanel
cUiFlbBase* UiNewCommonTutorialPartyEdit();  // cUiFlbCommonTutorialPartyEdit
cUiFlbBase* UiNewDebugEditorBg();  // cUiFlbDebugEditorBg
cUiFlbBase* UiNewFieldBlow();  // cUiFlbFieldBlow
cUiFlbBase* UiNewFieldCompass();  // cUiFlbFieldCompass
cUiFlbBase* UiNewFieldDashoes();  // cUiFlbFieldDashoes
cUiFlbBase* UiNewFieldMenuConfig();  // cUiFlbFieldMenuConfig
cUiFlbBase* UiNewFieldMenuEventAlbum();  // cUiFlbFieldMenuEventAlbum
cUiFlbBase* UiNewFieldMenuFace();  // cUiFlbFieldMenuFace
cUiFlbBase* UiNewFieldMenuIcon();  // cUiFlbFieldMenuIcon
cUiFlbBase* UiNewFieldMenuMonsterContents();  // cUiFlbFieldMenuMonsterContents
cUiFlbBase* UiNewFieldMenuMonsterList();  // cUiFlbFieldMenuMonsterList
cUiFlbBase* UiNewFieldMenuPhantomBeast();  // cUiFlbFieldMenuPhantomBeast
cUiFlbBase* UiNewFieldMenuSelectChallenger();  // cUiFlbFieldMenuSelectChallenger
cUiFlbBase* UiNewFieldNaviMap();  // cUiFlbFieldNaviMap
cUiFlbBase* UiNewFieldPartyChange();  // cUiFlbFieldPartyChange
cUiFlbBase* UiNewFieldQuestion();  // cUiFlbFieldQuestion
cUiFlbBase* UiNewFieldRd();  // cUiFlbFieldRd
cUiFlbBase* UiNewFieldSnake();  // cUiFlbFieldSnake
cUiFlbBase* UiNewFieldTime();  // cUiFlbFieldTime
cUiFlbBase* UiNewFieldVirtualPad();  // cUiFlbFieldVirtualPad
cUiFlbBase* UiNewFieldWinName();  // cUiFlbFieldWinName
cUiFlbBase* UiNewInput();  // cUiFlbInput
cUiFlbBase* UiNewKORVLogo();  // cUiFlbKORVLogo
cUiFlbBase* UiNewLoadSave();  // cUiFlbLoadSave
cUiFlbBase* UiNewLoadSaveCloud();  // cUiFlbLoadSaveCloud
cUiFlbBase* UiNewPartyEdit();  // cUiFlbPartyEdit
cUiFlbBase* UiNewShop();  // cUiFlbShop
cUiFlbBase* UiNewStaffrollFace();  // cUiFlbStaffrollFace
cUiFlbBase* UiNewStaffrollFont();  // cUiFlbStaffrollFont
cUiFlbBase* UiNewTitleMenu();  // cUiFlbTitleMenu
cUiFlbBase* UiNewTitleRightBottomCorner();  // cUiFlbTitleRightBottomCorner
cUiFlbBase* UiNewTitleRightTopCorner();  // cUiFlbTitleRightTopCorner

// The title menu as the menu dispatcher reaches it.
extern "C" {
// Sets the title menu's confirm-style choice before the save menu of id 25 opens.
void UiTitleMenuSetChoice(int choice);
}

// The title menu and its corner buttons as the title-logo presentation reaches them.
extern "C" {
// Opens the title menu (entries 1 and 3 always, 0 and 2 by the request operand's bits).
void UiTitleOpen();
void UiTitleClose();
// 0 until an entry 0, 1 or 2 is decided, then entry + 1.
int UiTitleGetState();
// The remembered entry's place among the shown entries, as a tap-group cursor.
int UiTitleGetChoice();
// Button 0 help, button 1 the other corner button.
void UiTitleCornerSetButton(int enabled, int index);
int UiTitleCornerIsFirst();
int UiTitleCornerIsSecond();
void UiTitleCornerClearSelection();
}
// The title menu as the opening reaches it
extern "C" {
// Puts the title menu's cursor on an entry (-1: none).
void UiTitleSetCursor(int cursor);
}
