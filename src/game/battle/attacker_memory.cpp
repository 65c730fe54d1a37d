// What a target remembers of the attacks on it (for the monster scripts' conditions and
// target choices), the self knock-out request, the display entry kept for rewriting, and
// the boost steps.
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

// The last-attacker byte: bits 0-6 the attacker's number, bit 7 noted during this action.
constexpr EmuByte kLastAttacker = wram::kPreviewRequest;
constexpr uint8_t kMarker = 0x80;
constexpr uint8_t kKnockOutRequest = 0x80;

}  // namespace

extern "C" {

void BtlActRecordHitOnTarget() {
    btl::PushStatus();
    btl::IndexTo8();
    BtlActNoteAttackerRandomly();
    const uint32_t x = X(), y = Y();
    // Four pairs: who hit with what action, attack, item and class bits.
    Of(wram::kHitCombatant0, y).Set(x);
    Of(wram::kHitValue0, y).Set(wram::kPerformedCommand.Get());
    const uint8_t attack = wram::kAttackRecordNumber.Get();
    if (attack != 0xFF) {
        Of(wram::kHitValue1, y).Set(attack);
        Of(wram::kHitCombatant1, y).Set(x);
    }
    const uint8_t item = wram::kArgumentRecordNumber.Get();
    if (item != 0xFF) {
        Of(wram::kHitValue2, y).Set(item);
        Of(wram::kHitCombatant2, y).Set(x);
    }
    Of(wram::kHitValue3, y).Set(wram::kAttackClass.Get());
    Of(wram::kHitCombatant3, y).Set(x);
    btl::PullStatus();
}

void BtlActNoteAttackerRandomly() {
    btl::PushStatus();
    const EmuByte noted = Of(kLastAttacker, Y());
    bool note = true;
    if (noted.Get() & kMarker) {
        // A second attacker in one action replaces the first on a coin toss.
        BtlRandomCarry();
        note = emu::Carry();
    }
    if (note) noted.Set(X() >> 1 | kMarker);
    btl::PullStatus();
}

void BtlActNoteAttacker() {
    const EmuByte noted = Of(kLastAttacker, Y());
    if (!(noted.Get() & kMarker)) noted.Set(X() >> 1 | (emu::Carry() ? kMarker : 0));
}

void BtlActMarkSelfKnockOut() {
    BtlActNoteAttacker();
    SetA8(kKnockOutRequest);
    BtlActAddStatusRequestByte();
}

void BtlActAddStatusRequestByte() {
    const EmuByte request = Of(wram::kSetRequest1.Low(), X());
    request.Set(request.Get() | emu::Get<8>(kA));
    emu::Put<8>(kA, request.Get());
    emu::SetNZ<8>(request.Get());
}

void BtlActReserveDisplayEntry() {
    wram::kReservedDisplayOffset.Set(wram::kDisplayScriptOffset.Get());
    BtlActCopyActionDisplayWords();
    BtlActQueueDisplayEntry();
}

void BtlActCopyActionDisplayWords() {
    wram::kStagedDisplayCommand.Word().Set(dp::kActionB4.Word().Get());
    wram::kStagedDisplayParam2.Set(EmuMapRead16(dp::kActionB4.address + 2));
}

void BtlActApplyBoostSteps() {
    const uint8_t n = dp::kBoostSteps.Get();
    if (n == 0) return;
    if ((dp::kActionFlagsB3.Get() & 0x10) && (wram::kAttackFlags1.Get() & 0x20)) return;
    uint32_t a = emu::Get<16>(kA);
    const uint32_t half = a >> 1;
    dp::kScratchWord.Set(half);
    for (uint32_t i = 0; i < n; ++i) a = a + half > 0xFFFF ? 0xFFFF : a + half;
    dp::kBoostSteps.Set(0);
    emu::Put<16>(kA, a);
}

}  // extern "C"
