// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"

extern "C" {
int BtlSetCheckOutcome(int repeat) { return static_cast<int>(PendingCall("BtlSetCheckOutcome", 3, {repeat})); }
void BtlSetSetUpParty() { PendingCall("BtlSetSetUpParty", 0); }
void BtlSetBuildAbilityLists() { PendingCall("BtlSetBuildAbilityLists", 0); }
void BtlSetBoostMaxValue() { PendingCall("BtlSetBoostMaxValue", 0, {EmuGetA()}); }
void BtlSetStoreItemRecord() { PendingCall("BtlSetStoreItemRecord", 0, {EmuGetY()}); }
void BtlSetCloseOutBattle() { PendingCall("BtlSetCloseOutBattle", 0); }
}
