// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/special_effects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace {
int64_t Carry() { return EmuFlags & 1u; }
}  // namespace

extern "C" {
void BtlActRunSpecialEffectB() { PendingCall("BtlActRunSpecialEffectB", 0, {EmuGetX() & 0xFF, Carry()}); }
void BtlActSpendPartyMoney() {
    const int64_t spent = PendingCall("BtlActSpendPartyMoney", 0, {EmuGetA()});
    emu::Put<16>(emu::kA, static_cast<uint32_t>(spent));
    emu::SetNZ<16>(static_cast<uint32_t>(spent));
}
void BtlActRequestKnockOutStatuses() {
    PendingCall("BtlActRequestKnockOutStatuses", 0, {EmuGetX() & 0xFF, EmuGetY() & 0xFF, Carry()});
}
void BtlSetSetUpBattle() { PendingCall("BtlSetSetUpBattle", 0); }
int BtlSetCheckOutcome(int repeat) { return static_cast<int>(PendingCall("BtlSetCheckOutcome", 3, {repeat})); }
void BtlSetPublishPartyGauges() { PendingCall("BtlSetPublishPartyGauges", 0); }
void BtlSetBoostMaxValue() { PendingCall("BtlSetBoostMaxValue", 0, {EmuGetA()}); }
}
