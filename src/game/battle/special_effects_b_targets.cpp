// Members of the once-per-repeat special-effect table that decide whom the attack reaches:
// sets thinned out by status, one target chosen anew, the attack called off, the attacker
// leaving the battle, and the battle ended behind the screen-transition effect.
#include <cstdint>

#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "game/battle/special_effects.h"
#include "game/battle/special_effects_b_steps.h"
#include "render/mosaic.h"

using namespace effect_b;

namespace {

using emu::kA;
using wram::ClearBits;
using wram::SetBits;

constexpr int kLastCombatant = 18;
constexpr int kFirstMonster = 8;
constexpr int kLastPartyMember = 6;

constexpr EmuByte kMessage = wram::kClosingDisplayParam;
constexpr EmuByte kEndRequest = wram::kSlotIdMark;
constexpr EmuByte kLeaveRequest{wram::kSetRequest2.address + 1};  // status 0x2000 to add

constexpr uint16_t kDropStatus1 = 0x8040, kDropStatus2 = 0x2210;  // 0x26 leaves these out
constexpr uint16_t kKeepStatus2 = 0x0080;                          // 0x38 keeps only these
constexpr uint8_t kStrickenStatus1 = 0xC2;                         // 0x66 aims at these
constexpr uint8_t kSparedMonster = 0x04;                           // 0x60 spares these
constexpr uint8_t kFirstClassMessage = 0x37;
constexpr uint8_t kNoTransitionMessage = 0x0A;
constexpr uint32_t kEndRequestTransition = 2;
constexpr uint32_t kEntryOfState7 = 0x30 >> 1;

bool g_saidBadLink = false;

// The attack aims at the combatants of `mask`, the attacker acting.
void AimAt(uint32_t mask) {
    dp::kTargetMask.Set(mask);
    SetX(Y());
    BtlSetActionRecordFlags();
}

}  // namespace

extern "C" {

void BtlActRequestKnockOutStatuses() {
    const EmuByte leave = Of(kLeaveRequest, X());
    leave.Set(leave.Get() | 0x20);
    BtlActMarkSelfKnockOut();
}

void BtlActDropTargetsByStatus() {
    SetBits(wram::kTurnControl, 0x10);
    for (int x = kLastCombatant; x >= 0; x -= 2) {
        if (!(Of(wram::kStatusWord1, x).Get() & kDropStatus1) && !(Of(wram::kStatusWord2, x).Get() & kDropStatus2))
            continue;
        ClearBits(dp::kRecordTargeted, OwnWord(x));
        ClearBits(dp::kRecordHit, OwnWord(x));
    }
}

void BtlActKeepTargetsWithStatus() {
    for (int x = kLastCombatant; x >= 0; x -= 2)
        if (!(Of(wram::kStatusWord2, x).Get() & kKeepStatus2)) ClearBits(dp::kRecordHit, OwnWord(x));
}

void BtlActLeaveBattle() {
    const uint32_t y = Y();
    // A monster's own bit lies in the high byte: its leave changes none of these sets.
    const uint8_t own = OwnLow(y);
    ClearBits(dp::kRecordTargeted.Low(), own);
    ClearBits(dp::kRecordHit.Low(), own);
    SetBits(wram::kRemovedSet.Low(), own);
    // The carry the table was entered with, the aligned marks' answer, goes to the note.
    SetX(y);
    BtlActRequestKnockOutStatuses();
    Of(wram::kCurrentHp, y).Set(0);
    Of(wram::kCurrentMp, y).Set(0);
}

void BtlActEndBattleWithTransition() {
    if (BtlEventBattleFlag != 0 || (dp::kBattleFlags2.Get() & 0x04)) {
        kMessage.Set(kNoTransitionMessage);
        BtlActClearTargets();
        return;
    }
    kEndRequest.Set(kEndRequestTransition);
    const int state = X() >> 1 == kEntryOfState7 ? 7 : 8;
    emu::CallNative([state] { GfxSetMosaicState(state); });
    emu::CallNative(GfxLoadMosaicEffect);
}

void BtlActPickNewTarget() {
    SetBits(dp::kBattleFlags, 0x10);
    const uint32_t targeted = dp::kRecordTargeted.Get();
    uint32_t candidates = targeted;
    for (int m = kLastCombatant; m >= kFirstMonster; m -= 2)
        if (Of(wram::kRecordFlags, m).Get() & kSparedMonster) candidates &= ~OwnWord(m);
    if (candidates == 0) candidates = targeted;
    AimAt(PickBit(candidates));
}

void BtlActCancelAttackClass() {
    const uint8_t cancelled = wram::kCancelledClasses.Get();
    if (cancelled == 0xFF) {
        BtlActClearTargets();
        return;
    }
    const uint32_t bit = PickBit(cancelled ^ 0xFF);
    wram::kCancelledClasses.Set(cancelled | bit);
    emu::Put<8>(kA, bit);
    BtlHighestBitNumber();
    kMessage.Set(kFirstClassMessage + X());
}

void BtlActAimAtStricken() {
    uint8_t chosen = 0;
    const uint8_t passedOver = wram::kSuspendedSet.Low().Get();
    for (int x = kLastPartyMember; x >= 0; x -= 2) {
        const uint8_t own = OwnLow(x);
        if ((Of(wram::kCombatantFlags, x).Get() & 1) && (Of(wram::kStatusWord1, x).Get() & kStrickenStatus1) &&
            !(own & passedOver))
            chosen = own;
    }
    const uint8_t party = wram::kPartySideCount.Get();
    if (chosen != 0) {
        if (party == 0)
            BtlActClearTargets();
        else
            AimAt(chosen);
        return;
    }
    if (party < 2) BtlActClearTargets();
}

void BtlActAimAtLinked() {
    BtlActClearTargets();
    SetBits(wram::kAttackFlags3, 0x20);
    const uint8_t linked = Of(wram::kLinkedCombatant, Y()).Get();
    if (linked & 0x80) return;
    // The link byte is used as a combatant index: one that names no combatant is no link.
    if ((linked & 1) || linked > kLastCombatant) {
        btl::LogOnce(g_saidBadLink, "a link byte named no combatant; the linked attack reaches no one");
        return;
    }
    AimAt(OwnLow(linked));
}

}  // extern "C"
