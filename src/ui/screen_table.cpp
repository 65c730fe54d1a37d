// The screen table and the factories of the layout framework's own screen classes.
#include "ui/screen_table.h"

#include <new>

#include "ui/ui_flb_base.h"

namespace {

cUiFlbBase* NewDummy() { return new (std::nothrow) cUiFlbDummy(); }
// Makes the class shared by the rows that mainly name an animation, among them the button effects,
// the character animations and the ending scenes. The factory takes no argument and so cannot tell
// which row it is called for: rows 153 and 154 get objects of the same class, and the file and
// name that set them apart have to come from the table row. Null when memory runs out, as above.
cUiFlbBase* NewAnimeBase() { return new (std::nothrow) cUiFlbAnimeBase(); }
// Serves a single row, 266. It has the same shape as the other two factories because a row stores
// just a factory without arguments, so each class named in the table needs a small function like
// this one.
cUiFlbBase* NewIPhone5Info() { return new (std::nothrow) cUiFlbiPhone5Info(); }
// Rows that hold no screen in this program keep their place so that the others keep
// their ids.
cUiFlbBase* NoScreen() { return nullptr; }

// Factories supplied at run time, one slot for each table row and under the same index. An empty
// slot means nothing was registered and the table's own factory counts. Keeping them apart leaves
// UiScreenTable constant, and it lets screen classes from elsewhere be attached without this table
// having to name them. UiRegisterScreenFactory writes the slots and UiScreenFactoryOf reads them;
// there is no locking around either.
UiScreenFactory g_registered[kUiScreenTableSize] = {};

}  // namespace

// The position of a row is its screen id, as the number behind it shows, so a row must not be
// inserted, removed or moved: every later id would shift. A row holds a factory, a layout file and
// a name. A null factory means that the class has to be registered first; until then
// UiScreenFactoryOf answers null for it. NoScreen in rows 69 to 80 is different: there is a
// factory, but it makes nothing. The file does not identify a row, since rows 0, 8 and 9 share one
// and differ in the name.
const UiScreenTableRow UiScreenTable[kUiScreenTableSize] = {
    {nullptr, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_CUR_YUBI"},  // 0
    {nullptr, "Flb/Ui/Common/Common_Config_Null.flb.gz", "UI_COMMON_CONFIG_NULL_BASE"},  // 1
    {UiNewTapExtension, "Flb/Ui/Common/Common_Config_Top01.flb.gz", "UI_COMMON_CONFIG_TOP"},  // 2
    {UiNewTapExtension, "Flb/Ui/Common/Common_Config_Bottom01.flb.gz", "UI_COMMON_CONFIG_BOTTOM_WIDE_WT2"},  // 3
    {UiNewTapExtension, "Flb/Ui/Common/Common_Config_Bottom02.flb.gz", "UI_COMMON_CONFIG_BOTTOM_WIDE_WT1"},  // 4
    {UiNewTapExtension, "Flb/Ui/Common/Common_Config_Bottom03.flb.gz", "UI_COMMON_CONFIG_BOTTOM_NOWIDE_WT2"},  // 5
    {UiNewTapExtension, "Flb/Ui/Common/Common_Config_Bottom04.flb.gz", "UI_COMMON_CONFIG_BOTTOM_NOWIDE_WT1"},  // 6
    {nullptr, "Flb/Ui/Common/Common_Bg.flb.gz", "UI_COMMON_BG"},  // 7
    {nullptr, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BTM_PANEL"},  // 8
    {nullptr, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_TOP_PANEL"},  // 9
    {nullptr, "Flb/Ui/Common/Common_Status.flb.gz", "UI_COMMON_STATUS"},  // 10
    {nullptr, "Flb/Ui/Common/Common_Progress.flb.gz", "UI_COMMON_PROGRESS"},  // 11
    {nullptr, "Flb/Ui/Load/LoadSave.flb.gz", "UI_COMMON_SAVE_LOAD"},  // 12
    {nullptr, "Flb/Ui/Common/Common_Parameter.flb.gz", "UI_COMMON_PARAMETER"},  // 13
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_STATUS_SMALL"},  // 14
    {nullptr, "Flb/Ui/Common/Common_Item.flb.gz", "UI_COMMON_ITEM"},  // 15
    {nullptr, "Flb/Ui/Common/Common_Item.flb.gz", "UI_COMMON_MULTI_FLICK_ITEM"},  // 16
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_ITEM_NUMBER"},  // 17
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_FIELDMENUTOP_CMD"},  // 18
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_FIELDMENUTOP_CHARA_NAME"},  // 19
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_AUTO_ICO"},  // 20
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_ESCAPE_ICO"},  // 21
    {nullptr, "Flb/Ui/Battle/Battle_Time.flb.gz", "UI_COMMON_BATTLE_TIME"},  // 22
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_TOP_WIN"},  // 23
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_BTM_WIN"},  // 24
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_GAUGE"},  // 25
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_HP"},  // 26
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_MAGIC"},  // 27
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_CMD_LIST"},  // 28
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_INPUT"},  // 29
    {nullptr, "Flb/Ui/Field/Field_Question.flb.gz", "UI_COMMON_FIELD_QUESTION"},  // 30
    {nullptr, "Flb/Ui/Field/Field_MenuIcon.flb.gz", "UI_COMMON_FIELD_MENU"},  // 31
    {nullptr, "Flb/Ui/Field/Field_PartyChange.flb.gz", "UI_COMMON_FIELD_PARTY_CHANGE"},  // 32
    {nullptr, "Flb/Ui/Field/Field_Time.flb.gz", "UI_COMMON_FIELD_TIME"},  // 33
    {nullptr, "Flb/Ui/Field/Field_Navimap.flb.gz", "UI_COMMON_FIELD_NAVIMAP"},  // 34
    {nullptr, "Flb/Ui/Field/Field_Virtualpad.flb.gz", "UI_COMMON_FIELD_VITUALPAD"},  // 35
    {nullptr, "Flb/Ui/Field/Field_Snake.flb.gz", "UI_COMMON_FIELD_SNAKE_LR"},  // 36
    {NewAnimeBase, "Flb/Ui/Field/Field_Win_mes.flb.gz", "UI_COMMON_FIELD_WIN_MES"},  // 37
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_FIELD_WIN_NAME"},  // 38
    {nullptr, "Flb/Ui/Field/Field_Blow.flb.gz", "UI_COMMON_FIELD_BLOW"},  // 39
    {nullptr, "Flb/Ui/Field/Field_Dashoes.flb.gz", "UI_COMMON_FIELD_DASHOES"},  // 40
    {nullptr, "Flb/Ui/Common/Common_CharaSelect_Status.flb.gz", "UI_COMMON_CHARA_SELECT_STATUS"},  // 41
    {nullptr, "Flb/Ui/Common/Common_CharaSelect.flb.gz", "UI_COMMON_CHARA_SELECT"},  // 42
    {nullptr, "Flb/Ui/Common/Common_ItemInfo.flb.gz", "UI_COMMON_ITEM_INFO"},  // 43
    {nullptr, "Flb/Ui/Common/Common_Equ.flb.gz", "UI_COMMON_EQU"},  // 44
    {nullptr, "Flb/Ui/Common/Common_BtmPanel_S.flb.gz", "UI_COMMON_BTM_PANEL_S"},  // 45
    {nullptr, "Flb/Ui/Common/Common_PhantomBeast.flb.gz", "UI_COMMON_PHANTOMBEAST"},  // 46
    {nullptr, "Flb/Ui/Common/Common_PhantomBeast_Change.flb.gz", "UI_COMMON_PHANTOMBEASTCHANGE"},  // 47
    {nullptr, "Flb/Ui/Common/Common_PartySet.flb.gz", "UI_COMMON_PARTYSET"},  // 48
    {nullptr, "Flb/Ui/Common/Common_PartyOrder.flb.gz", "UI_COMMON_PARTYORDER"},  // 49
    {nullptr, "Flb/Ui/Common/Common_PartyEditChara.flb.gz", "UI_COMMON_PARTYEDITCHARA"},  // 50
    {nullptr, "Flb/Ui/Common/Common_EventAlbum.flb.gz", "UI_COMMON_EVENTALBUM"},  // 51
    {nullptr, "Flb/Ui/Common/Common_CharaInfo_Equ.flb.gz", "UI_COMMON_CHARAINFO_EQU"},  // 52
    {nullptr, "Flb/Ui/Common/Common_CharaInfo_Special.flb.gz", "UI_COMMON_CHARAINFO_SPECIAL"},  // 53
    {nullptr, "Flb/Ui/Common/Common_MonsterList_S.flb.gz", "UI_COMMON_MONSTERLIST_S"},  // 54
    {nullptr, "Flb/Ui/Common/Common_MonsterList_M.flb.gz", "UI_COMMON_MONSTERLIST_M"},  // 55
    {nullptr, "Flb/Ui/Common/Common_MonsterList_L.flb.gz", "UI_COMMON_MONSTERLIST_L"},  // 56
    {nullptr, "Flb/Ui/Common/Common_MonsterContents.flb.gz", "UI_COMMON_MONSTERCONTETNS"},  // 57
    {nullptr, "Flb/Ui/Common/Common_MonsterPicture.flb.gz", "UI_COMMON_MONSTERPICTURE"},  // 58
    {nullptr, "Flb/Ui/Common/Common_Tutorial_PartyEdit.flb.gz", "UI_COMMON_TUTORIAL_PARTYEDIT"},  // 59
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_STATUS_SMALL_ALL"},  // 60
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_STATUS_FIELDMENUTOP_ALL"},  // 61
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_STATUS_EQU"},  // 62
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_BATTLE_CHARA_WINDOW"},  // 63
    {nullptr, "Flb/Ui/Title/Title_Logo_KORV.flb.gz", "UI_KORV_LOG"},  // 64
    {nullptr, "Flb/Ui/Title/Title.flb.gz", "UI_TITLE"},  // 65
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Cur_Bar_00.flb.gz", "UI_TITLE_CUR_BAR"},  // 66
    {nullptr, "Flb/Ui/Title/Title_RightTopCorner.flb.gz", "UI_RIGHTTOPCORNER"},  // 67
    {nullptr, "Flb/Ui/Title/Title_RightBottomCorner.flb.gz", "UI_RIGHTBOTTOMCORNER"},  // 68
    {NoScreen, nullptr, nullptr},  // 69: no screen in this program
    {NoScreen, nullptr, nullptr},  // 70: no screen in this program
    {NoScreen, nullptr, nullptr},  // 71: no screen in this program
    {NoScreen, nullptr, nullptr},  // 72: no screen in this program
    {NoScreen, nullptr, nullptr},  // 73: no screen in this program
    {NoScreen, nullptr, nullptr},  // 74: no screen in this program
    {NoScreen, nullptr, nullptr},  // 75: no screen in this program
    {NoScreen, nullptr, nullptr},  // 76: no screen in this program
    {NoScreen, nullptr, nullptr},  // 77: no screen in this program
    {NoScreen, nullptr, nullptr},  // 78: no screen in this program
    {NoScreen, nullptr, nullptr},  // 79: no screen in this program
    {NoScreen, nullptr, nullptr},  // 80: no screen in this program
    {nullptr, "Flb/Ui/Common/Common_Bg_Wallpaper_a.flb.gz", "UI_COMMON_BG_A"},  // 81
    {nullptr, "Flb/Ui/Common/Common_Bg_Wallpaper_b.flb.gz", "UI_COMMON_BG_B"},  // 82
    {nullptr, "Flb/Ui/Common/Common_Bg_Wallpaper_c.flb.gz", "UI_COMMON_BG_C"},  // 83
    {nullptr, "Flb/Ui/Common/Common_Bg_Wallpaper_d.flb.gz", "UI_COMMON_BG_D"},  // 84
    {nullptr, "Flb/Ui/Common/Common_Bg_Wallpaper_e.flb.gz", "UI_COMMON_BG_E"},  // 85
    {nullptr, "Flb/Ui/Common/Common_Bg_Wallpaper_f.flb.gz", "UI_COMMON_BG_F"},  // 86
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_LOAD"},  // 87
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_FIELD_ICON"},  // 88
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_FIELD_WIN_MES"},  // 89
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_Top.flb.gz", "UI_FIELDMENU_TOP"},  // 90
    {nullptr, "Flb/Ui/Common/Common_Fieldmenu_Cmd.flb.gz", "UI_FIELDMENU_COMMAND"},  // 91
    {nullptr, "Flb/Ui/Common/Common_Fieldmenu_Chara.flb.gz", "UI_FIELDMENU_CHARA"},  // 92
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_PhantomBeast.flb.gz", "UI_FIELDMENU_PHANTOMBEAST"},  // 93
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_Item.flb.gz", "UI_FIELDMENU_ITEM"},  // 94
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_Special.flb.gz", "UI_FIELDMENU_SPECIAL"},  // 95
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_Equ.flb.gz", "UI_FIELDMENU_EQU"},  // 96
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_Status.flb.gz", "UI_FIELDMENU_STATUS"},  // 97
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_StatusZire.flb.gz", "UI_FIELDMENU_STATUS_ZIRE"},  // 98
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_EventAlbum.flb.gz", "UI_FIELDMENU_EVENT_ALBUM"},  // 99
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_MonsterList.flb.gz", "UI_FIELDMENU_MONSTER_LIST"},  // 100
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_MonsterContents.flb.gz", "UI_FIELDMENU_MONSTER_CONTENTS"},  // 101
    {nullptr, "Flb/Ui/FieldMenu/FieldMenu_Config.flb.gz", "UI_FIELDMENU_CONFIG"},  // 102
    {nullptr, "Flb/Ui/PartyEdit/PartyEdit.flb.gz", "UI_PARTY_EDIT"},  // 103
    {nullptr, "Flb/Ui/Battle/Battle_Cmd.flb.gz", "UI_BATTLE_CMD"},  // 104
    {nullptr, "Flb/Ui/Common/Common_Battle_Cmd.flb.gz", "UI_BATTLE_CMD_WINDOW"},  // 105
    {nullptr, "Flb/Ui/Common/Common_Battle_CmdButton.flb.gz", "UI_BATTLE_CMD_BUTTON"},  // 106
    {nullptr, "Flb/Ui/Common/Common_anime_Buttlegage.flb.gz", "UI_BATTLE_CMD_TURNGAUGE"},  // 107
    {nullptr, "Flb/Ui/Battle/Battle_Tap_Region.flb.gz", "UI_BATTLE_TAP_REGION"},  // 108
    {nullptr, "Flb/Ui/Battle/Battle_Tap_EmptySelect_00.flb.gz", "UI_BATTLE_TAP_REGION_CHRA00"},  // 109
    {nullptr, "Flb/Ui/Battle/Battle_Tap_EmptySelect_01.flb.gz", "UI_BATTLE_TAP_REGION_CHRA01"},  // 110
    {nullptr, "Flb/Ui/Battle/Battle_Tap_EmptySelect_02.flb.gz", "UI_BATTLE_TAP_REGION_CHRA02"},  // 111
    {nullptr, "Flb/Ui/Battle/Battle_Tap_EmptySelect_03.flb.gz", "UI_BATTLE_TAP_REGION_CHRA03"},  // 112
    {nullptr, "Flb/Ui/Battle/Battle_Tap_AllSelect_00.flb.gz", "UI_BATTLE_TAP_SELECT_NORMAL"},  // 113
    {nullptr, "Flb/Ui/Battle/Battle_Tap_AllSelect_01.flb.gz", "UI_BATTLE_TAP_SELECT_BACKATK"},  // 114
    {nullptr, "Flb/Ui/Battle/Battle_Tap_AllSelect_02.flb.gz", "UI_BATTLE_TAP_SELECT_PINCHATK"},  // 115
    {nullptr, "Flb/Ui/Battle/Battle_Tap_AllSelect_03.flb.gz", "UI_BATTLE_TAP_SELECT_SIDEATK"},  // 116
    {nullptr, "Flb/Ui/Common/Common_anime_Cur_M.flb.gz", "UI_BATTLE_TARGET_CURSOR"},  // 117
    {nullptr, "Flb/Ui/Battle/Battle_LeftCorner.flb.gz", "UI_BATTLE_AUTO_BACK"},  // 118
    {nullptr, "Flb/Ui/Battle/Battle_RightCorner.flb.gz", "UI_BATTLE_ESCAPE_ALL"},  // 119
    {nullptr, "Flb/Ui/Battle/Battle_Magic_Back.flb.gz", "UI_BATTLE_CMDPLT_BACK"},  // 120
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_006_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_CMDPLT_BACK"},  // 121
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_022_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_COMMAND"},  // 122
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_000_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_SELMODE"},  // 123
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_ESCAPE"},  // 124
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_AUTO"},  // 125
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_RETURN"},  // 126
    {nullptr, "Flb/Ui/Battle/Battle_Win_top.flb.gz", "UI_BATTLE_ACTION_WINDOW"},  // 127
    {nullptr, "Flb/Ui/Battle/Battle_Win_btm.flb.gz", "UI_BATTLE_EVENT_WINDOW"},  // 128
    {nullptr, "Flb/Ui/Common/Common_Battle_win_3line.flb.gz", "UI_BATTLE_EVENT_TEXTBOX"},  // 129
    {NewDummy, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_BATTLE_COMMON"},  // 130
    {nullptr, "Flb/Ui/Battle/Battle_Magic.flb.gz", "UI_BATTLE_MAGIC"},  // 131
    {NewAnimeBase, "Flb/Ui/Battle/Battle_Magic.flb.gz", "UI_BATTLE_EQU"},  // 132
    {nullptr, "Flb/Ui/Battle/Common_Battle_MortalSword_select.flb.gz", "UI_BATTLE_KILL_SWORD_SELECT"},  // 133
    {nullptr, "Flb/Ui/Battle/Common_Battle_MortalSword_wait.flb.gz", "UI_BATTLE_KILL_SWORD_WAIT"},  // 134
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Buttlegage.flb.gz", "UI_BATTLE_KILL_SWORD_GAUGE"},  // 135
    {NewAnimeBase, "Flb/Ui/Battle/Common_anime_BattleGauge_On.flb.gz", "UI_BATTLE_KILL_SWORD_EFECT"},  // 136
    {nullptr, "Flb/Ui/Battle/Battle_KillTehnique.flb.gz", "UI_BATTLE_KILL_TECHNIQUE"},  // 137
    {nullptr, "Flb/Ui/Battle/Battle_Slot.flb.gz", "UI_BATTLE_SLOT"},  // 138
    {nullptr, "Flb/Ui/Common/Common_Battle_Slot.flb.gz", "UI_COMMON_SLOT"},  // 139
    {nullptr, "Flb/Ui/Battle/Battle_PauseIcon.flb.gz", "UI_BATTLE_PAUSEICON"},  // 140
    {nullptr, "Flb/Ui/Battle/Battle_Pause.flb.gz", "UI_BATTLE_PAUSESCREEN"},  // 141
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz", "UI_BATTLE_PAUSEEFFECT"},  // 142
    {nullptr, "Flb/Ui/Battle/Battle_Tutorial.flb.gz", "UI_BATTLE_TUTORIAL"},  // 143
    {nullptr, "Flb/Ui/Staffroll/Demo_Ending_Face.flb.gz", "UI_STAFFROLL_FACE"},  // 144
    {nullptr, "Flb/Ui/Battle/Battle_TabWindow.flb.gz", "UI_BATTLE_TAB_WINDOW"},  // 145
    {nullptr, "Flb/Ui/Common/Common_Battle_CharaMenu.flb.gz", "UI_BATTLE_TAB_CHAR_MENU"},  // 146
    {nullptr, "Flb/Ui/Common/Common_Battle_ButtonMenu.flb.gz", "UI_BATTLE_TAB_BUTTOM_MENU"},  // 147
    {nullptr, "Flb/Ui/Common/Common_anime_CharaBlink.flb.gz", "UI_COMMON_ANIM_CHARABLINK"},  // 148
    {nullptr, "Flb/Ui/Common/Common_anime_Buttlegage_L.flb.gz", "UI_COMMON_ANIME_BUTTLEGAGE_L"},  // 149
    {nullptr, "Flb/Ui/Common/Common_anime_Btn_030_On.flb.gz", "UI_BATTLE_CMD_BTNFOCUS_TAB_BUTTON"},  // 150
    {nullptr, "Flb/Ui/Shop/Shop.flb.gz", "UI_SHOP"},  // 151
    {nullptr, "Flb/Ui/Common/Common_NumSelect.flb.gz", "UI_COMMON_NUMSELECT"},  // 152
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_00.flb.gz", "UI_COMMON_ANIME_CHARA_00"},  // 153
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_01.flb.gz", "UI_COMMON_ANIME_CHARA_01"},  // 154
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_02.flb.gz", "UI_COMMON_ANIME_CHARA_02"},  // 155
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_03.flb.gz", "UI_COMMON_ANIME_CHARA_03"},  // 156
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_04.flb.gz", "UI_COMMON_ANIME_CHARA_04"},  // 157
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_05.flb.gz", "UI_COMMON_ANIME_CHARA_05"},  // 158
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_06.flb.gz", "UI_COMMON_ANIME_CHARA_06"},  // 159
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_07.flb.gz", "UI_COMMON_ANIME_CHARA_07"},  // 160
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_08.flb.gz", "UI_COMMON_ANIME_CHARA_08"},  // 161
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_09.flb.gz", "UI_COMMON_ANIME_CHARA_09"},  // 162
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_10.flb.gz", "UI_COMMON_ANIME_CHARA_10"},  // 163
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_11.flb.gz", "UI_COMMON_ANIME_CHARA_11"},  // 164
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_12.flb.gz", "UI_COMMON_ANIME_CHARA_12"},  // 165
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_chara_13.flb.gz", "UI_COMMON_ANIME_CHARA_13"},  // 166
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_StatusUpDown.flb.gz", "UI_COMMON_ANIME_STATUSUPDOWN"},  // 167
    {nullptr, "Flb/Ui/Common/Common_CharaList.flb.gz", "UI_COMMON_CHARALIST"},  // 168
    {nullptr, "Flb/Ui/Common/Common_Buy_Item.flb.gz", "UI_COMMON_BUYITEM"},  // 169
    {nullptr, "Flb/Ui/Common/Common_Buy_Def.flb.gz", "UI_COMMON_BUYDEF"},  // 170
    {nullptr, "Flb/Ui/Common/Common_Sell_Item.flb.gz", "UI_COMMON_SELLITEM"},  // 171
    {nullptr, "Flb/Ui/Common/Common_Sell_Def.flb.gz", "UI_COMMON_SELLDEF"},  // 172
    {NewDummy, "Flb/Ui/Common/Common_Colosseum.flb.gz", "UI_COMMON_COLOSSEUM"},  // 173
    {nullptr, "Flb/Ui/Input/Input.flb.gz", "UI_INPUT_NAME"},  // 174
    {nullptr, "Flb/Ui/Input/Input.flb.gz", "UI_INPUT_ITEM"},  // 175
    {nullptr, "Flb/Ui/Colosseum/Colosseum_Challenger.flb.gz", "UI_COLOSSEUM_BATTLE"},  // 176
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_000_On.flb.gz", "UI_COMMON_ANIME_BTN_000_ON"},  // 177
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_001_On.flb.gz", "UI_COMMON_ANIME_BTN_001_ON"},  // 178
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_002_On.flb.gz", "UI_COMMON_ANIME_BTN_002_ON"},  // 179
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_003_On.flb.gz", "UI_COMMON_ANIME_BTN_003_ON"},  // 180
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_004_On.flb.gz", "UI_COMMON_ANIME_BTN_004_ON"},  // 181
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_005_On.flb.gz", "UI_COMMON_ANIME_BTN_005_ON"},  // 182
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_006_On.flb.gz", "UI_COMMON_ANIME_BTN_006_ON"},  // 183
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_007_On.flb.gz", "UI_COMMON_ANIME_BTN_007_ON"},  // 184
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_008_On.flb.gz", "UI_COMMON_ANIME_BTN_008_ON"},  // 185
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_009_On.flb.gz", "UI_COMMON_ANIME_BTN_009_ON"},  // 186
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_010_On.flb.gz", "UI_COMMON_ANIME_BTN_010_ON"},  // 187
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_011_On.flb.gz", "UI_COMMON_ANIME_BTN_011_ON"},  // 188
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_012_On.flb.gz", "UI_COMMON_ANIME_BTN_012_ON"},  // 189
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz", "UI_COMMON_ANIME_BTN_013_ON"},  // 190
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_014_On.flb.gz", "UI_COMMON_ANIME_BTN_014_ON"},  // 191
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_015_On.flb.gz", "UI_COMMON_ANIME_BTN_015_ON"},  // 192
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_016_On.flb.gz", "UI_COMMON_ANIME_BTN_016_ON"},  // 193
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_017_On.flb.gz", "UI_COMMON_ANIME_BTN_017_ON"},  // 194
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_018_On.flb.gz", "UI_COMMON_ANIME_BTN_018_ON"},  // 195
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_019_On.flb.gz", "UI_COMMON_ANIME_BTN_019_ON"},  // 196
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_020_On.flb.gz", "UI_COMMON_ANIME_BTN_020_ON"},  // 197
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_021_On.flb.gz", "UI_COMMON_ANIME_BTN_021_ON"},  // 198
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_023_On.flb.gz", "UI_COMMON_ANIME_BTN_023_ON"},  // 199
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_026_On.flb.gz", "UI_COMMON_ANIME_BTN_026_ON"},  // 200
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_027_On.flb.gz", "UI_COMMON_ANIME_BTN_027_ON"},  // 201
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_029_On.flb.gz", "UI_COMMON_ANIME_BTN_029_ON"},  // 202
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_Arrow_00_On.flb.gz", "UI_COMMON_ANIME_BTN_ARROW_00_ON_FLB"},  // 203
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_Back_On.flb.gz", "UI_COMMON_ANIME_BTN_BACK_ON"},  // 204
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_CharaSelect_00_On.flb.gz", "UI_COMMON_ANIME_BTN_CHARASELECT_00_ON"},  // 205
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_FieldMenu_MonsterList_L_On.flb.gz", "UI_COMMON_ANIME_FIELDMENU_MONSTERLIST_L_ON"},  // 206
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_FieldMenu_MonsterList_M_On.flb.gz", "UI_COMMON_ANIME_FIELDMENU_MONSTERLIST_M_ON"},  // 207
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_FieldMenu_MonsterList_S_On.flb.gz", "UI_COMMON_ANIME_FIELDMENU_MONSTERLIST_S_ON"},  // 208
    {NewAnimeBase, "Flb/Ui/Common/Common_BtmPanel.flb.gz", "UI_COMMON_ANIME_BTN_PHANTOMBEAST_00_ON"},  // 209
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_Top_Back_On.flb.gz", "UI_COMMON_ANIME_BTN_TOP_BACK_ON"},  // 210
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_UpDown_Down_On.flb.gz", "UI_COMMON_ANIME_BTN_UPDOWN_DOWN_ON"},  // 211
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_UpDown_Up_On.flb.gz", "UI_COMMON_ANIME_BTN_UPDOWN_UP_ON"},  // 212
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Buttlegage.flb.gz", "UI_COMMON_ANIME_BUTTLEGAGE"},  // 213
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Cur_Page_00.flb.gz", "UI_COMMON_ANIME_CUR_PAGE_00"},  // 214
    {nullptr, "Flb/Ui/Common/Common_anime_Cur_M.flb.gz", "UI_COMMON_ANIME_CUR_M"},  // 215
    {nullptr, "Flb/Ui/Common/Common_anime_Cur_S.flb.gz", "UI_COMMON_ANIME_CUR_S"},  // 216
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Killtehnique.flb.gz", "UI_COMMON_ANIME_KILLTEHNIQUE"},  // 217
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Slot_Center.flb.gz", "UI_COMMON_ANIME_SLOT_CENTER"},  // 218
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Slot_Left.flb.gz", "UI_COMMON_ANIME_SLOT_LEFT"},  // 219
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Slot_Right.flb.gz", "UI_COMMON_ANIME_SLOT_RIGHT"},  // 220
    {nullptr, "Flb/Ui/Staffroll/Staffroll_Ending.flb.gz", "UI_STAFFROLL_FONT"},  // 221
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_008_Re.flb.gz", "UI_COMMON_ANIME_BTN_008_RE"},  // 222
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_Colosseum_00_On.flb.gz", "UI_COMMON_ANIME_BTN_COLOSSEUM_00_ON"},  // 223
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Connect.flb.gz", "UI_COMMON_ANIME_CONNECT"},  // 224
    {UiNewTapBase, "Flb/Ui/FieldMenu/FieldMenu_Top.flb.gz", "UI_FIELDMENU_TOP_TEST"},  // 225
    {NewDummy, "Flb/Ui/Battle/Battle_Cmd.flb.gz", "UI_BATTLE_CMD_TEST"},  // 226
    {NewDummy, "Flb/Ui/Common/Common_Battle_Cmd.flb.gz", "UI_COMMON_BATTLE_CMD_TEST"},  // 227
    {NewDummy, "Flb/Ui/Battle/Battle_Magic.flb.gz", "UI_BATTLE_MAGIC_TEST"},  // 228
    {NewDummy, "Flb/Ui/Common/Common_anime_Buttlegage.flb.gz", "UI_BATTLE_FRAME_TEST"},  // 229
    {NewDummy, "Flb/Ui/Field/Field_Virtualpad.flb.gz", "UI_VIRTUAL_TEST"},  // 230
    {NewAnimeBase, "Flb/Effect/EF_000_obj.flb", "UI_EFFECT_TEST"},  // 231
    {NewAnimeBase, "Flb/Effect/EF_000_obj.flb", "UI_EFFECT_FIRE_TEST"},  // 232
    {NewAnimeBase, "Flb/Effect/EF_000_obj_2.flb", "UI_EFFECT_FIRE2_TEST"},  // 233
    {NewAnimeBase, "Flb/Effect/EF_002_obj.flb", "UI_EFFECT_TEST_THUNDER"},  // 234
    {NewDummy, "Flb/Ui/Common/Common_Battle_CmdButton.flb.gz", "UI_BATTLE_CMD_BUTTON_TEST"},  // 235
    {NewDummy, "Flb/Ui/Battle/Battle_LeftCorner.flb.gz", "UI_SIDE_LEFT_TEST"},  // 236
    {nullptr, "Flb/Ui/Common/Common_NavimapPoint.flb.gz", "UI_COMMON_FIELD_NAVIMAPPOINT"},  // 237
    {nullptr, "Flb/Ui/Common/Common_NavimapPlace.flb.gz", "UI_COMMON_FIELD_NAVIMAPPLACE"},  // 238
    {nullptr, "Flb/Ui/Common/Common_NavimapAirship.flb.gz", "UI_COMMON_FIELD_NAVIMAPAIRSHIP"},  // 239
    {nullptr, "Flb/Ui/Field/Field_Rd.flb.gz", "UI_COMMON_FIELD_RD"},  // 240
    {nullptr, "Flb/Ui/Common/Common_anime_Question.flb.gz", "UI_COMMON_ANIME_QUESTION"},  // 241
    {nullptr, "Flb/Ui/Field/Field_Compass.flb.gz", "UI_COMMON_FIELD_COMPASS"},  // 242
    {NewDummy, "Flb/Ui/Field/Field_GroundArrow.flb.gz", "UI_COMMON_FIELD_GROUNDARROW"},  // 243
    {nullptr, "Flb/Ui/Common/Common_Field_win_1line_2select.flb.gz", "UI_COMMON_FIELD_WIN_1LINE_2SELECT"},  // 244
    {nullptr, "Flb/Ui/Common/Common_Field_win_1line_2select_direct.flb.gz", "UI_COMMON_FIELD_WIN_1LINE_2SELECT_DIRECT"},  // 245
    {nullptr, "Flb/Ui/Common/Common_Field_win_1line_2select_face.flb.gz", "UI_COMMON_FIELD_WIN_1LINE_2SELECT_FACE"},  // 246
    {nullptr, "Flb/Ui/Common/Common_Field_win_1line_3select.flb.gz", "UI_COMMON_FIELD_WIN_1LINE_3SELECT"},  // 247
    {nullptr, "Flb/Ui/Common/Common_Field_win_2line_2select.flb.gz", "UI_COMMON_FIELD_WIN_2LINE_2SELECT"},  // 248
    {nullptr, "Flb/Ui/Common/Common_Field_win_2line_2select_direct.flb.gz", "UI_COMMON_FIELD_WIN_2LINE_2SELECT_DIRECT"},  // 249
    {nullptr, "Flb/Ui/Common/Common_Field_win_2select.flb.gz", "UI_COMMON_FIELD_WIN_2SELECT"},  // 250
    {nullptr, "Flb/Ui/Common/Common_Field_win_3line.flb.gz", "UI_COMMON_FIELD_WIN_3LINE"},  // 251
    {nullptr, "Flb/Ui/Common/Common_Field_win_3line_face.flb.gz", "UI_COMMON_FIELD_WIN_3LINE_FACE"},  // 252
    {nullptr, "Flb/Ui/Common/Common_Field_win_3select.flb.gz", "UI_COMMON_FIELD_WIN_3SELECT"},  // 253
    {nullptr, "Flb/Ui/Common/Common_Field_win_4line.flb.gz", "UI_COMMON_FIELD_WIN_4LINE"},  // 254
    {nullptr, "Flb/Ui/Common/Common_Field_win_4line_direct.flb.gz", "UI_COMMON_FIELD_WIN_4LINE_DIRECT"},  // 255
    {nullptr, "Flb/Ui/Common/Common_Field_win_4line_face.flb.gz", "UI_COMMON_FIELD_WIN_4LINE_FACE"},  // 256
    {nullptr, "Flb/Ui/Common/Common_Field_win_4select.flb.gz", "UI_COMMON_FIELD_WIN_4SELECT"},  // 257
    {nullptr, "Flb/Ui/Common/Common_Field_win_6select.flb.gz", "UI_COMMON_FIELD_WIN_6SELECT"},  // 258
    {nullptr, "Flb/Ui/Common/Common_Field_win_cleardata.flb.gz", "UI_COMMON_FIELD_WIN_CLEARDATA"},  // 259
    {nullptr, "Flb/Ui/Common/Common_Field_win_3line.flb.gz", "UI_COMMON_SAVEDATA_DAMAGE"},  // 260
    {nullptr, "Flb/Ui/Field/Field_Win_name.flb.gz", "UI_FIELD_WIN_NAME"},  // 261
    {UiNewFlickControl, "Flb/Ui/Common/Common_CharaInfo_Status.flb.gz", "UI_COMMON_CHARA_INFO_STATUS"},  // 262
    {UiNewFlickControl, "Flb/Ui/Common/Common_CharaInfo_PhantomBeast.flb.gz", "UI_COMMON_CHARA_INFO_PHANTOMBEAST"},  // 263
    {UiNewFlickControl, "Flb/Ui/Common/Common_MonsterName.flb.gz", "UI_COMMON_CHARA_INFO_MONSTERLIBRARY"},  // 264
    {nullptr, "Flb/Ui/Load/LoadSave_Cloud.flb.gz", "UI_SAVE_LOAD_CLOUD"},  // 265
    {NewIPhone5Info, "Flb/Ui/iPhone5/iPhone5_info.flb.gz", "UI_IPHONE5_INFO"},  // 266
    {NewAnimeBase, "Flb/Ui/AndroidInfo/Android_info.flb.gz", "UI_ANDROID_INFO"},  // 267
    {nullptr, "Flb/Ui/Debug/Debug_Editor_BG.flb.gz", "UI_DEBUG_EDITOR_BG"},  // 268
    {NewAnimeBase, "Flb/Event/Demo_SkyIsland.flb.gz", "EVENT_FLASH_SKYISLANDDEMO"},  // 269
    {NewAnimeBase, "Flb/Event/Demo_Destruction.flb.gz", "EVENT_FLASH_WORLDDESTRUCTIONDEMO"},  // 270
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_002_On.flb.gz", "EVENT0002_FLASH_SMARTPHONE"},  // 271
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_003_On.flb.gz", "EVENT0003_FLASH_SMARTPHONE"},  // 272
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_004_On.flb.gz", "EVENT0004_FLASH_SMARTPHONE"},  // 273
    {NewAnimeBase, "Flb/Ui/Common/Common_anime_Btn_005_On.flb.gz", "EVENT0005_FLASH_SMARTPHONE"},  // 274
    {NewAnimeBase, "Flb/Ui/Event/Event_Pyramid.flb.gz", "EVENT_FLASH_PYRAMID"},  // 275
    {NewAnimeBase, "Flb/Opening/Demo_Opening_Snow.flb", "OPENING_FLASH_SNOW"},  // 276
    {NewAnimeBase, "Flb/TitleLogo/Demo_TitleLogo.flb.gz", "TITLE_DEMO_FLASH"},  // 277
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Book.flb.gz", "EVENT_FLASH_STAFFROLL_BOOK_IN"},  // 278
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Dozeve.flb.gz", "EVENT_FLASH_STAFFROLL_DOZEVE"},  // 279
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Vovuzod.flb.gz", "EVENT_FLASH_STAFFROLL_VORAR"},  // 280
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_VidivMazu.flb.gz", "EVENT_FLASH_STAFFROLL_DEZUZO_MAZU"},  // 281
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Rir.flb.gz", "EVENT_FLASH_STAFFROLL_VODO"},  // 282
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Zire.flb.gz", "EVENT_FLASH_STAFFROLL_ZIRE"},  // 283
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Duz.flb.gz", "EVENT_FLASH_STAFFROLL_DUZ"},  // 284
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Vize.flb.gz", "EVENT_FLASH_STAFFROLL_VIZE"},  // 285
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_RudoZevuv.flb.gz", "EVENT_FLASH_STAFFROLL_DUVE_ZOVIZO"},  // 286
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Shedov.flb.gz", "EVENT_FLASH_STAFFROLL_SHEDOV"},  // 287
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Dezo.flb.gz", "EVENT_FLASH_STAFFROLL_ZAZEZE"},  // 288
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Radazad.flb.gz", "EVENT_FLASH_STAFFROLL_VUDOVAZADE"},  // 289
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_Rarad.flb.gz", "EVENT_FLASH_STAFFROLL_RARAD"},  // 290
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_AndYou.flb.gz", "EVENT_FLASH_STAFFROLL_ANDYOU"},  // 291
    {NewAnimeBase, "Flb/Ui/Ending/Demo_Ending_TheEnd.flb.gz", "EVENT_FLASH_STAFFROLL_THE_END"},  // 292
};

// Attaches a factory to a screen id and answers whether the id was in range. A later call for the
// same row replaces the earlier factory, so the last one counts. Registration also works for rows
// that already have a factory in the table: registering for row 14 puts the new factory in front
// of NewDummy. It affects only later lookups; screens already made are not touched. A row's own
// class therefore has to be registered before the screen is first asked for.
bool UiRegisterScreenFactory(int row, UiScreenFactory factory) {
    // Valid ids run from 0 to kUiScreenTableSize - 1. Outside that range nothing is written and
    // the answer is false, which is the only sign the caller gets of a wrong id.
    if (row < 0 || row >= kUiScreenTableSize) return false;
    // Null is accepted too: it empties the slot, so the lookup falls back to the table's factory,
    // and the call still answers true.
    g_registered[row] = factory;
    return true;
}

// Finds the factory for a screen id without calling it, so no screen is made here. There are two
// separate ways to end up without a screen: the factory itself is null, for an id out of range or
// a row that still waits for registration, or the factory is there but answers null, as NoScreen
// does and the nothrow factories do when memory runs out. A caller has to test the factory before
// calling it and then test what it returns.
UiScreenFactory UiScreenFactoryOf(int row) {
    // Checked before either array is read, as both are indexed by row. The null given here looks
    // the same as the one for a valid row that has no factory yet.
    if (row < 0 || row >= kUiScreenTableSize) return nullptr;
    // The registered factory goes first and the table is the fallback. Row 65 has null in the
    // table and so answers null until something is registered; row 14 answers NewDummy until then;
    // row 69 answers NoScreen, which is not null although it makes no screen.
    return g_registered[row] != nullptr ? g_registered[row] : UiScreenTable[row].factory;
}
