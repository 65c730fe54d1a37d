// The rows of the screen table that make the battle command interface's screen classes,
// and the battle's pause icon as the message window asks for it.
#include "battle_ui/parts/screen_factories.h"

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_time.h"
#include "bridges/ui_bridges.h"
#include "render/monster_image.h"
#include "screens/field_overlays.h"
#include "screens/title_screens.h"
#include "ui/mes_line_buffer.h"
#include "ui/screen_table.h"

namespace {

// Connects the battle interface to the rest of the program by handing out functions.
// RegisterBattleScreens walks kRows and gives the screen table one factory per row number, then
// passes battle callbacks to the message window, the rendering, the tutorial request, the title
// screens and the countdown display. No screen is made and no battle state is read in its own
// body, so each answer is worked out when a callback is later called.
struct Row {
    int row;
    UiScreenFactory factory;
};

// The row number is the key, not the position in the array, so the numbers may have gaps (129 is
// followed by 131). Rows 108 to 116 have to stay with a factory that makes a cBattleCommandUi,
// because the tap regions and region selects create these rows and use the result as that type.
constexpr Row kRows[] = {
    {16, UiNewCommonMultiFlickItem},  // UI_COMMON_MULTI_FLICK_ITEM
    {22, BCmdNewBattleTime},  // UI_COMMON_BATTLE_TIME
    {104, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD
    {105, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_WINDOW
    {106, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BUTTON
    {107, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_TURNGAUGE
    {108, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_REGION
    {109, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_REGION_CHRA00
    {110, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_REGION_CHRA01
    {111, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_REGION_CHRA02
    {112, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_REGION_CHRA03
    {113, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_SELECT_NORMAL
    {114, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_SELECT_BACKATK
    {115, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_SELECT_PINCHATK
    {116, BCmdNewBattleCommandUi},  // UI_BATTLE_TAP_SELECT_SIDEATK
    {117, BCmdNewBattleCommandUi},  // UI_BATTLE_TARGET_CURSOR
    {118, BCmdNewBattleCommandUi},  // UI_BATTLE_AUTO_BACK
    {119, BCmdNewBattleCommandUi},  // UI_BATTLE_ESCAPE_ALL
    {120, BCmdNewBattleCommandUi},  // UI_BATTLE_CMDPLT_BACK
    {121, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_CMDPLT_BACK
    {122, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_COMMAND
    {123, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_SELMODE
    {124, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_ESCAPE
    {125, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_AUTO
    {126, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_RETURN
    {127, BCmdNewBattleCommandUi},  // UI_BATTLE_ACTION_WINDOW
    {128, BCmdNewBattleCommandUi},  // UI_BATTLE_EVENT_WINDOW
    {129, BCmdNewBattleCommandUi},  // UI_BATTLE_EVENT_TEXTBOX
    {131, BCmdNewBattleCommonWindowList},  // UI_BATTLE_MAGIC
    {133, BCmdNewBattleMotalSwordSelectUi},  // UI_BATTLE_KILL_SWORD_SELECT
    {134, BCmdNewBattleMotalSwordWaitUi},  // UI_BATTLE_KILL_SWORD_WAIT
    {137, BCmdNewBattleSpecialMove},  // UI_BATTLE_KILL_TECHNIQUE
    {138, BCmdNewBattleSlot},  // UI_BATTLE_SLOT
    {140, BCmdNewBattlePauseIconUi},  // UI_BATTLE_PAUSEICON
    {141, BCmdNewBattleCommandUi},  // UI_BATTLE_PAUSESCREEN
    {142, BCmdNewBattleCommandUi},  // UI_BATTLE_PAUSEEFFECT
    {143, BCmdNewBattleTutorial},  // UI_BATTLE_TUTORIAL
    {145, BCmdNewBattleCommandUi},  // UI_BATTLE_TAB_WINDOW
    {146, BCmdNewBattleCommandUi},  // UI_BATTLE_TAB_CHAR_MENU
    {147, BCmdNewBattleCommandUi},  // UI_BATTLE_TAB_BUTTOM_MENU
    {148, BCmdNewBattleCommandUi},  // UI_COMMON_ANIM_CHARABLINK
    {149, BCmdNewBattleCommandUi},  // UI_COMMON_ANIME_BUTTLEGAGE_L
    {150, BCmdNewBattleCommandUi},  // UI_BATTLE_CMD_BTNFOCUS_TAB_BUTTON
};

// When the battle interface is inactive the && stops at once, and the icon's own state is not
// asked for.
bool PauseIconTakesTouches() { return BCmdIsActive() != 0 && BCmdIsPauseIconActive() != 0; }
bool OnPauseIcon(int x, int y) { return BCmdHitPauseIcon(x, y) != 0; }

}  // namespace

void RegisterBattleScreens() {
    for (const Row& r : kRows) UiRegisterScreenFactory(r.row, r.factory);
    UiMesWindowSetPauseIcon({PauseIconTakesTouches, OnPauseIcon});
    // Passes the function itself, not its result: a value taken here would freeze the pause state
    // as it was at registration.
    GfxSetBattlePausedQuery(BCmdIsPaused);
    UiSetBattleTutorialRequestSink(BCmdSetTutorialRequest);
    UiSetTitleOpenedHook(BCmdClearListMemories);
    // The screen arrives as the base type, while SetTimeVisible is called on the derived one.
    // static_cast makes no check at run time, so the screen handed over must really be a
    // cUiFlbBattleTime.
    EmuSetCountdownTimeVisibility(
        [](cUiFlbBase* screen, int visible) { static_cast<cUiFlbBattleTime*>(screen)->SetTimeVisible(visible); });
}
