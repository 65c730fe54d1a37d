// Battle flow routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_flow.h"

extern "C" {
void BtlRunBattle() { PendingCall("BtlRunBattle", 0); }
}
