// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"

namespace {
int64_t Carry() { return EmuFlags & 1u; }
}  // namespace

extern "C" {
void BtlActRunSpecialEffectA() { PendingCall("BtlActRunSpecialEffectA", 0, {EmuGetX() & 0xFF, EmuGetY() & 0xFF}); }
void BtlActRunSpecialEffectB() { PendingCall("BtlActRunSpecialEffectB", 0, {EmuGetX() & 0xFF, Carry()}); }
void BtlSetSetUpBattle() { PendingCall("BtlSetSetUpBattle", 0); }
int BtlSetCheckOutcome(int repeat) { return static_cast<int>(PendingCall("BtlSetCheckOutcome", 3, {repeat})); }
void BtlSetPublishPartyGauges() { PendingCall("BtlSetPublishPartyGauges", 0); }
void BtlSetBoostMaxValue() { PendingCall("BtlSetBoostMaxValue", 0, {EmuGetA()}); }
}

