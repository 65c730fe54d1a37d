// Battle command interface entry points that are not built yet; see common/pending_call.h.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_time.h"
#include "battle_ui/screen_factories.h"
#include "common/pending_call.h"

void cUiFlbBattleTime::SetTimeVisible(int mode) { PendingCall("cUiFlbBattleTime::SetTimeVisible", 0, {mode}); }

extern "C" {
void BCmdClearActionFlag() { PendingCall("BCmdClearActionFlag", 0); }
int BCmdTestActionFlag() { return static_cast<int>(PendingCall("BCmdTestActionFlag", 0)); }
void BCmdSetActionFlag() { PendingCall("BCmdSetActionFlag", 0); }
void BCmdUpdate() { PendingCall("BCmdUpdate", 0); }
int BCmdIsPaused() { return static_cast<int>(PendingCall("BCmdIsPaused", 0)); }
int BCmdIsTutorialOpen() { return static_cast<int>(PendingCall("BCmdIsTutorialOpen", 0)); }
void BCmdSetPaused(int pause, int update) { PendingCall("BCmdSetPaused", 0, {pause, update}); }
int BCmdIsActive() { return static_cast<int>(PendingCall("BCmdIsActive", 0)); }
void BCmdPublishBusy() { PendingCall("BCmdPublishBusy", 0); }
void BCmdTargetCursorClose() { PendingCall("BCmdTargetCursorClose", 0); }
void BCmdTargetCursorOpen() { PendingCall("BCmdTargetCursorOpen", 0); }
void BCmdTargetCursorMoveTo(int target) { PendingCall("BCmdTargetCursorMoveTo", 0, {target}); }
int BCmdIsPauseIconActive() { return static_cast<int>(PendingCall("BCmdIsPauseIconActive", 0)); }
int BCmdHitPauseIcon(int x, int y) { return static_cast<int>(PendingCall("BCmdHitPauseIcon", 0, {x, y})); }
void BCmdSetMode(int mode) { PendingCall("BCmdSetMode", 0, {mode}); }
void BCmdRequestMessageWindow() { PendingCall("BCmdRequestMessageWindow", 0); }
void BCmdBlankMessageLines() { PendingCall("BCmdBlankMessageLines", 0); }
void BCmdRestoreMessageLines() { PendingCall("BCmdRestoreMessageLines", 0); }
void BCmdClearMessageWindowRequest() { PendingCall("BCmdClearMessageWindowRequest", 0); }
void BCmdAllowCornerButtons() { PendingCall("BCmdAllowCornerButtons", 0); }
void BCmdDisallowCornerButtons() { PendingCall("BCmdDisallowCornerButtons", 0); }
int BCmdTurnSteps() { return static_cast<int>(PendingCall("BCmdTurnSteps", 1)); }
}

// Screen classes of the battle command interface: no factory can make one yet.
cUiFlbBase* BCmdNewBattleCommonWindowList() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleCommonWindowList", 0))); }
cUiFlbBase* BCmdNewBattleSlot() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleSlot", 0))); }
cUiFlbBase* BCmdNewBattleSpecialMove() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleSpecialMove", 0))); }
cUiFlbBase* BCmdNewBattleTime() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleTime", 0))); }
cUiFlbBase* BCmdNewBattleTutorial() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleTutorial", 0))); }
std::vector<int32_t>* UiPauseExclusionList() { return reinterpret_cast<std::vector<int32_t>*>(static_cast<intptr_t>(PendingCall("UiPauseExclusionList", 0))); }
