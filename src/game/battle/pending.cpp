// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_setup.h"

extern "C" {
void BtlSetPickOptimumEquipment() { PendingCall("BtlSetPickOptimumEquipment", 0); }
}
