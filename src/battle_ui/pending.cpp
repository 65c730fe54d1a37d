// Battle command interface entry points that are not built yet; see common/pending_call.h.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_time.h"
#include "common/pending_call.h"

void cUiFlbBattleTime::SetTimeVisible(int mode) { PendingCall("cUiFlbBattleTime::SetTimeVisible", 0, {mode}); }

extern "C" {
void BCmdUpdate() { PendingCall("BCmdUpdate", 0); }
int BCmdIsPaused() { return static_cast<int>(PendingCall("BCmdIsPaused", 0)); }
void BCmdSetPaused(int pause, int update) { PendingCall("BCmdSetPaused", 0, {pause, update}); }
int BCmdIsActive() { return static_cast<int>(PendingCall("BCmdIsActive", 0)); }
int BCmdIsPauseIconActive() { return static_cast<int>(PendingCall("BCmdIsPauseIconActive", 0)); }
int BCmdHitPauseIcon(int x, int y) { return static_cast<int>(PendingCall("BCmdHitPauseIcon", 0, {x, y})); }
}
