// The rows of the screen table that make the game's screen classes, and the hooks of the
// layout framework that the screens answer.
#include "screens/screen_factories.h"

#include "bridges/screen_services.h"
#include "render/palette_effects.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/finger_cursor.h"
#include "screens/staffroll_flash.h"
#include "ui/mes_line_buffer.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"

namespace {

struct Row {
    int row;
    UiScreenFactory factory;
};

constexpr Row kRows[] = {
    {0, UiNewCommonCurYubi},  // UI_COMMON_CUR_YUBI
    {7, UiNewCommonBg},  // UI_COMMON_BG
    {8, UiNewCommonBtmPanel},  // UI_COMMON_BTM_PANEL
    {9, UiNewCommonTopPanel},  // UI_COMMON_TOP_PANEL
    {10, UiNewCommonStatus},  // UI_COMMON_STATUS
    {11, UiNewCommonProgress},  // UI_COMMON_PROGRESS
    {12, UiNewLoadSave},  // UI_COMMON_SAVE_LOAD
    {13, UiNewCommonParameter},  // UI_COMMON_PARAMETER
    {15, UiNewCommonItem},  // UI_COMMON_ITEM
    {30, UiNewFieldQuestion},  // UI_COMMON_FIELD_QUESTION
    {31, UiNewFieldMenuIcon},  // UI_COMMON_FIELD_MENU
    {32, UiNewFieldPartyChange},  // UI_COMMON_FIELD_PARTY_CHANGE
    {33, UiNewFieldTime},  // UI_COMMON_FIELD_TIME
    {34, UiNewFieldNaviMap},  // UI_COMMON_FIELD_NAVIMAP
    {35, UiNewFieldVirtualPad},  // UI_COMMON_FIELD_VITUALPAD
    {36, UiNewFieldSnake},  // UI_COMMON_FIELD_SNAKE_LR
    {39, UiNewFieldBlow},  // UI_COMMON_FIELD_BLOW
    {40, UiNewFieldDashoes},  // UI_COMMON_FIELD_DASHOES
    {41, UiNewCommonCharaSelectStatus},  // UI_COMMON_CHARA_SELECT_STATUS
    {42, UiNewCommonCharaSelect},  // UI_COMMON_CHARA_SELECT
    {43, UiNewCommonItemInfo},  // UI_COMMON_ITEM_INFO
    {44, UiNewCommonEqu},  // UI_COMMON_EQU
    {45, UiNewCommonBtmPanelS},  // UI_COMMON_BTM_PANEL_S
    {46, UiNewCommonPhantomBeast},  // UI_COMMON_PHANTOMBEAST
    {47, UiNewCommonPhantomBeastChange},  // UI_COMMON_PHANTOMBEASTCHANGE
    {48, UiNewCommonPartySet},  // UI_COMMON_PARTYSET
    {49, UiNewCommonPartyOrder},  // UI_COMMON_PARTYORDER
    {50, UiNewCommonPartyEditChara},  // UI_COMMON_PARTYEDITCHARA
    {51, UiNewCommonEventAlbum},  // UI_COMMON_EVENTALBUM
    {52, UiNewCommonCharaInfoEqu},  // UI_COMMON_CHARAINFO_EQU
    {53, UiNewCommonCharaInfoSpecial},  // UI_COMMON_CHARAINFO_SPECIAL
    {54, UiNewCommonMonsterListSmall},  // UI_COMMON_MONSTERLIST_S
    {55, UiNewCommonMonsterListMiddle},  // UI_COMMON_MONSTERLIST_M
    {56, UiNewCommonMonsterListLarge},  // UI_COMMON_MONSTERLIST_L
    {57, UiNewCommonMonsterContents},  // UI_COMMON_MONSTERCONTETNS
    {58, UiNewCommonMonsterPicture},  // UI_COMMON_MONSTERPICTURE
    {59, UiNewCommonTutorialPartyEdit},  // UI_COMMON_TUTORIAL_PARTYEDIT
    {64, UiNewKORVLogo},  // UI_KORV_LOG
    {65, UiNewTitleMenu},  // UI_TITLE
    {67, UiNewTitleRightTopCorner},  // UI_RIGHTTOPCORNER
    {68, UiNewTitleRightBottomCorner},  // UI_RIGHTBOTTOMCORNER
    {81, UiNewCommonBg},  // UI_COMMON_BG_A
    {82, UiNewCommonBg},  // UI_COMMON_BG_B
    {83, UiNewCommonBg},  // UI_COMMON_BG_C
    {84, UiNewCommonBg},  // UI_COMMON_BG_D
    {85, UiNewCommonBg},  // UI_COMMON_BG_E
    {86, UiNewCommonBg},  // UI_COMMON_BG_F
    {90, UiNewCommonFieldMenuTop},  // UI_FIELDMENU_TOP
    {91, UiNewCommonFieldMenuCommand},  // UI_FIELDMENU_COMMAND
    {92, UiNewFieldMenuFace},  // UI_FIELDMENU_CHARA
    {93, UiNewFieldMenuPhantomBeast},  // UI_FIELDMENU_PHANTOMBEAST
    {99, UiNewFieldMenuEventAlbum},  // UI_FIELDMENU_EVENT_ALBUM
    {100, UiNewFieldMenuMonsterList},  // UI_FIELDMENU_MONSTER_LIST
    {101, UiNewFieldMenuMonsterContents},  // UI_FIELDMENU_MONSTER_CONTENTS
    {102, UiNewFieldMenuConfig},  // UI_FIELDMENU_CONFIG
    {103, UiNewPartyEdit},  // UI_PARTY_EDIT
    {139, UiNewCommonSlot},  // UI_COMMON_SLOT
    {144, UiNewStaffrollFace},  // UI_STAFFROLL_FACE
    {151, UiNewShop},  // UI_SHOP
    {152, UiNewCommonNumselect},  // UI_COMMON_NUMSELECT
    {168, UiNewCommonCharaList},  // UI_COMMON_CHARALIST
    {169, UiNewCommonBuyItem},  // UI_COMMON_BUYITEM
    {170, UiNewCommonBuyDef},  // UI_COMMON_BUYDEF
    {171, UiNewCommonSellItem},  // UI_COMMON_SELLITEM
    {172, UiNewCommonSellDef},  // UI_COMMON_SELLDEF
    {174, UiNewInput},  // UI_INPUT_NAME
    {175, UiNewInput},  // UI_INPUT_ITEM
    {176, UiNewFieldMenuSelectChallenger},  // UI_COLOSSEUM_BATTLE
    {215, UiNewCommonCurYubi},  // UI_COMMON_ANIME_CUR_M
    {216, UiNewCommonCurYubi},  // UI_COMMON_ANIME_CUR_S
    {221, UiNewStaffrollFont},  // UI_STAFFROLL_FONT
    {237, UiNewCommonNaviMapPoint},  // UI_COMMON_FIELD_NAVIMAPPOINT
    {238, UiNewCommonNaviMapPoint},  // UI_COMMON_FIELD_NAVIMAPPLACE
    {239, UiNewCommonNaviMapPoint},  // UI_COMMON_FIELD_NAVIMAPAIRSHIP
    {240, UiNewFieldRd},  // UI_COMMON_FIELD_RD
    {241, UiNewCommonQuestion},  // UI_COMMON_ANIME_QUESTION
    {242, UiNewFieldCompass},  // UI_COMMON_FIELD_COMPASS
    {244, UiNewCommonFieldWin_1Line_2Select},  // UI_COMMON_FIELD_WIN_1LINE_2SELECT
    {245, UiNewCommonFieldWin_1Line_2Select_direct},  // UI_COMMON_FIELD_WIN_1LINE_2SELECT_DIRECT
    {246, UiNewCommonFieldWin_1Line_2Select_face},  // UI_COMMON_FIELD_WIN_1LINE_2SELECT_FACE
    {247, UiNewCommonFieldWin_1Line_3Select},  // UI_COMMON_FIELD_WIN_1LINE_3SELECT
    {248, UiNewCommonFieldWin_2Line_2Select},  // UI_COMMON_FIELD_WIN_2LINE_2SELECT
    {249, UiNewCommonFieldWin_2Line_2Select_direct},  // UI_COMMON_FIELD_WIN_2LINE_2SELECT_DIRECT
    {250, UiNewCommonFieldWin_2Select},  // UI_COMMON_FIELD_WIN_2SELECT
    {251, UiNewCommonFieldWin_3Line},  // UI_COMMON_FIELD_WIN_3LINE
    {252, UiNewCommonFieldWin_3Line_face},  // UI_COMMON_FIELD_WIN_3LINE_FACE
    {253, UiNewCommonFieldWin_3Select},  // UI_COMMON_FIELD_WIN_3SELECT
    {254, UiNewCommonFieldWin_4Line},  // UI_COMMON_FIELD_WIN_4LINE
    {255, UiNewCommonFieldWin_4Line_direct},  // UI_COMMON_FIELD_WIN_4LINE_DIRECT
    {256, UiNewCommonFieldWin_4Line_face},  // UI_COMMON_FIELD_WIN_4LINE_FACE
    {257, UiNewCommonFieldWin_4Select},  // UI_COMMON_FIELD_WIN_4SELECT
    {258, UiNewCommonFieldWin_6Select},  // UI_COMMON_FIELD_WIN_6SELECT
    {259, UiNewCommonFieldWin_ClearData},  // UI_COMMON_FIELD_WIN_CLEARDATA
    {260, UiNewCommonSaveDataDamage},  // UI_COMMON_SAVEDATA_DAMAGE
    {261, UiNewFieldWinName},  // UI_FIELD_WIN_NAME
    {265, UiNewLoadSaveCloud},  // UI_SAVE_LOAD_CLOUD
    {268, UiNewDebugEditorBg},  // UI_DEBUG_EDITOR_BG
};

// Dropping the window layouts closes the field windows and the finger cursor with them.
int CloseWindowScreens() {
    UiFieldWinCloseAll();
    return UiFingerCursorDestroy();
}

}  // namespace

void RegisterScreens() {
    for (const Row& r : kRows) UiRegisterScreenFactory(r.row, r.factory);
    UiSetWindowScreensCloser(CloseWindowScreens);
    GfxSetEventFlashColourSink(UiEventFlashSetColor);
    UiMesWindowSetFieldWindow({UiFieldWinShowFrame, UiFieldWinShowCursor, UiFieldWinPeekChoice, UiFieldWinTakeChoice,
                               UiFieldWinNextPage, UiFieldWinSetFace});
    EmuSetScreenServices({UiPlayTimeClose, UiFieldMenuIconIsActive, UiStaffrollFlashOpen, UiStaffrollFlashClose});
    EmuFillFieldOverlayHooks(EmuUpper.ui);
}
