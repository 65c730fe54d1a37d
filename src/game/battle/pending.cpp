// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/command_handlers.h"
#include "machine/cpu_state.h"

extern "C" {
void BtlSetCalcCharacterStats() { PendingCall("BtlSetCalcCharacterStats", 0, {EmuGetA() & 0xFF}); }
void BtlActRunUnbuiltCommand() { PendingCall("BtlActRunUnbuiltCommand", 0, {(EmuGetX() & 0xFF) / 2}); }
void BtlActRunSpecialEffectA() { PendingCall("BtlActRunSpecialEffectA", 0, {EmuGetX() & 0xFF, EmuGetY() & 0xFF}); }
void BtlSetPickOptimumEquipment() { PendingCall("BtlSetPickOptimumEquipment", 0); }
void BtlSetSetUpBattle() { PendingCall("BtlSetSetUpBattle", 0); }
int BtlSetCheckOutcome(int repeat) { return static_cast<int>(PendingCall("BtlSetCheckOutcome", 3, {repeat})); }
void BtlSetEncodeEquipCode() { PendingCall("BtlSetEncodeEquipCode", 0); }
void BtlSetPublishPartyGauges() { PendingCall("BtlSetPublishPartyGauges", 0); }
void BtlActCommand2() { PendingCall("BtlActCommand2", 0, {EmuGetY() & 0xFF}); }
}

