// Applying an attack to its targets: the target set with its substitute, the MP cost, the
// action-kind rule, halvings and boost steps, the aligned-target marks, the hit tests, the
// per-target steps and the action record; and the re-application of the attack from a
// set of combatants.
#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint32_t kFirstMonster = 8;
constexpr uint32_t kLastCombatant = 18;
constexpr uint8_t kActionKindByKindByte = 6;
constexpr uint8_t kFailMessage = 0x12;      // the display command byte of an empty action
constexpr uint16_t kNoPointsWord = 0x2802;  // the display word of an action without MP
constexpr uint16_t kExtraRecordWord = 0x2506;
constexpr uint8_t kReapplyCommand = 9;
constexpr uint8_t kRepeatSendCommand = 0x15;
constexpr uint8_t kFirstLearnable = 0x8B, kLastLearnable = 0xA2;
constexpr uint32_t kRecordSlots = 10;

void SetBits(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }
void ClearBits(EmuByte b, uint8_t bits) { b.Set(b.Get() & ~bits); }
bool None(EmuByte b) { return b.Get() & 0x80; }
uint16_t Own(uint32_t x) { return Of(wram::kOwnBit, x).Get(); }
EmuByte RecordByte(uint32_t i) { return EmuByte{dp::kActionRecord + i}; }

void AddBoostSteps(uint8_t n) { dp::kBoostSteps.Set(dp::kBoostSteps.Get() + n); }

// The attacker pays the action's MP cost; the cost is cleared either way. False when the
// attacker has less MP than the cost, which is then left as it was.
bool PayCost(uint32_t x) {
    const uint16_t cost = wram::kMpCost.Word().Get();
    if (cost == 0) return true;
    wram::kMpCost.Word().Set(0);
    const EmuWord mp = Of(wram::kCurrentMp, x);
    if (mp.Get() < cost) return false;
    mp.Set(mp.Get() - cost);
    const EmuWord request = Of(wram::kUpdateRequest, x);
    request.Set(request.Get() | 0x0080);
    return true;
}

// The failed action: no targets, the display command 0x2802 after the reserved entry.
void FailForLackOfPoints(uint32_t x) {
    if (x >= kFirstMonster) dp::kActionCommand.Set(kFailMessage);
    BtlActReserveDisplayEntry();
    dp::kRecordTargeted.Set(0);
    dp::kRecordHit.Set(0);
    ClearBits(wram::kAttackFlags4, 0x02);
    emu::Put<16>(kA, kNoPointsWord);
    BtlActQueueDisplayWord();
    BtlQueueActionRecord();
}

// Action kind 6: the attacker's kind byte adds to the attack.
void ApplyKindByte(uint32_t x) {
    SetBits(dp::kActionFlagsB2, 0x02);
    SetBits(RecordByte(0), 0x01);
    dp::kActionArgument2.Set(Of(wram::kModelByte, x).Get());
    const uint8_t k = Of(wram::kRecordByte1F, x).Get();
    if (k & 0x40) {
        wram::kAttackPower.Set(0);
        SetBits(wram::kAttackFlags4, 0x01);
    }
    if (k & 0x80) SetBits(wram::kAttackFlags3, 0x20);
    uint8_t v = k & 0x3F;
    if (v >= 0x32) {
        SetBits(wram::kAttackFlags3, 0x04);
        v = 0x17;
    }
    if (v < 0x20) {
        const EmuByte statusByte{wram::kAttackStatusA.address + (v >> 3)};
        SetBits(statusByte, 1u << (v & 7));
    } else if (v < 0x30) {
        AddBoostSteps(v - 0x1F);
    } else {
        SetBits(wram::kAttackFlags3, 0x02);
        if (v == 0x31) SetBits(wram::kAttackFlags2, 0x80);
    }
}

// The extra record that follows a redirection, once per clearing of bit 6 of 0x020000B2.
void QueueExtraRecord() {
    const uint8_t b2 = dp::kActionFlagsB2.Get();
    dp::kActionFlagsB2.Set(b2 | 0x40);
    if (b2 & 0x40) return;
    emu::Put<16>(kA, kExtraRecordWord);
    BtlActQueueDisplayWordKeepFlags();
    BtlQueueActionRecord();
    ClearBits(RecordByte(0), 0x10);
}

void HalveAmount() { wram::kAttackAmount.Set(wram::kAttackAmount.Get() >> 1); }

void AdjustAmount(uint32_t x) {
    if (Of(wram::kStatusWord2, x).Get() & 0x0800) AddBoostSteps(2);
    if ((wram::kAttackFlags1.Get() & 0x01) && (Of(wram::kStatusWord1, x).Get() & 0x1000)) AddBoostSteps(1);
    if (!(wram::kAttackFlags1.Get() & 0x40) && wram::kActionScratchEC9.Get() >= 2) HalveAmount();
    if (!(dp::kActionFlagsB3.Get() & 0x20) && (Of(wram::kCombatantFlags2, x).Get() & 0x20)) HalveAmount();
}

// The first double-boost rule that applies; the third draws only when its two bits allow.
bool DoubleBoost(uint32_t x) {
    if ((Of(wram::kPowerKeepBits, x).Get() & 0x40) && (Of(wram::kStatusWord1, x).Get() & 0x0020)) return true;
    if (!(dp::kActionFlagsB3.Get() & 0x02)) return true;
    if ((dp::kActionFlagsB2.Get() & 0x02) || !(dp::kTargetingFlags.Get() & 0x02)) return false;
    BtlRandom();
    return emu::Get<8>(kA) < 8 && wram::kActionScratchEC9.Get() != 0;
}

bool TestHit(uint32_t x, uint32_t y) {
    SetX(x);
    SetY(y);
    BtlActTestHit();
    return !emu::Carry();
}

// The status requests and the first table's effect of target y; false when they leave
// the target out of the amount step.
bool StatusAndEffect(uint32_t x, uint32_t y) {
    wram::kSkipWord.Set(0);
    SetX(x);
    SetY(y);
    BtlActRequestStatusChanges();
    BtlActRunSpecialEffectA();
    return wram::kSkipWord.Get() == 0;
}

void ResolveDamage(uint32_t x, uint32_t y) {
    SetX(x);
    SetY(y);
    BtlActResolveTargetDamage();
}

void RecordHit(uint32_t x, uint32_t y) {
    SetX(x);
    SetY(y);
    BtlActRecordHitOnTarget();
}

// Step 21: every target still in the hit set gets its steps.
void ApplyToHitTargets(uint32_t x) {
    for (int y = kLastCombatant; y >= 0; y -= 2) {
        const uint16_t own = Own(y);
        if (!(dp::kRecordHit.Get() & own)) continue;
        dp::kRecordHit.Set(dp::kRecordHit.Get() & ~own);
        if (wram::kAlignedTargets.Get() & own) dp::kBoostSteps.Word().Set(dp::kBoostSteps.Word().Get() + 1);
        RecordHit(x, y);
        if (static_cast<uint32_t>(y) == wram::kSkippedCombatant.Get()) continue;
        if (!StatusAndEffect(x, y)) continue;
        dp::kRecordHit.Set(dp::kRecordHit.Get() | own);
        ResolveDamage(x, y);
    }
}

// One send of a re-applied attack from source s. False when s finds no target.
bool SendFrom(uint32_t s) {
    SetX(s);
    BtlChooseTargets();
    const uint16_t mask = dp::kTargetMask.Get();
    if (mask == 0) return false;
    emu::Put<16>(kA, mask);
    BtlFindCombatantByBit();
    const uint32_t t = Y();
    uint32_t slot = s / 2;
    const uint8_t count = wram::kReapplyRepeatCount.Get();
    if (!(count & 0x80)) {
        slot = count;
        wram::kReapplyRepeatCount.Set(count - 1);
    }
    RecordByte(slot).Set(t / 2);
    if (!TestHit(s, t)) return true;
    RecordHit(s, t);
    if (!StatusAndEffect(s, t)) return true;
    dp::kRecordSourcesReached.Set(dp::kRecordSourcesReached.Get() | Own(s));
    ResolveDamage(s, t);
    return true;
}

}  // namespace

extern "C" {

void BtlActApplyAttackToTargets() {
    const uint32_t x = X();
    wram::kMissedTargets.Set(0);
    wram::kAlignedTargets.Set(0);
    BtlClearActionRecord();
    SetX(x);
    BtlChooseTargets();
    if (dp::kTargetMask.Get() == 0 && BtlActSavedTargetMask != 0) dp::kTargetMask.Set(BtlActSavedTargetMask);
    emu::Put<16>(kA, dp::kTargetMask.Get());
    BtlCountBits();
    wram::kActionScratchEC9.Set(X());
    SetX(x);
    BtlActPickSubstituteTarget();
    SetX(x);
    BtlSetActionRecordFlags();
    BtlActSwapTargetMemory();
    SetX(x);
    if (!PayCost(x)) {
        FailForLackOfPoints(x);
        return;
    }
    if (wram::kAttackNameKind.Get() == kActionKindByKindByte) ApplyKindByte(x);
    QueueExtraRecord();
    AdjustAmount(x);

    SetX(x);
    BtlActMarkAlignedTargets();
    // The marks' carry goes on to the second table's effect.
    BtlActRunSpecialEffectB();
    if (!None(wram::kReapplyRepeatCount)) return;

    for (int y = kLastCombatant; y >= 0; y -= 2) {
        const uint16_t own = Own(y);
        if ((dp::kRecordHit.Get() & own) && !TestHit(x, y)) dp::kRecordHit.Set(dp::kRecordHit.Get() & ~own);
    }
    if (!None(wram::kEmptyHitMessage) && dp::kRecordHit.Get() == 0) dp::kActionCommand.Set(kFailMessage);
    if (!None(wram::kEmptyTargetMessage) && dp::kRecordTargeted.Get() == 0) dp::kActionCommand.Set(kFailMessage);
    if (DoubleBoost(x)) {
        AddBoostSteps(2);
        SetBits(RecordByte(0), 0x20);
    }

    SetX(x);
    BtlActReserveDisplayEntry();
    emu::Put<16>(kA, wram::kAttackAmount.Get());
    BtlActApplyBoostSteps();
    wram::kAttackAmount.Set(emu::Get<16>(kA));
    if (wram::kAttackFlags2.Get() & 0x40) {
        SetX(x);
        SetY(x);
        SetCarry(wram::kAttackFlags2.Get() & 0x80);
        BtlActMarkSelfKnockOut();
    }
    const uint8_t link = Of(wram::kLinkedMember, x).Get();
    if (!(link & 0x80)) {
        SetX(link);
        SetY(Of(wram::kLinkedMonster, link).Get());
        BtlActRebuildLinkedList();
    }

    ApplyToHitTargets(x);
    SetX(x);
    BtlActApplyPendingChanges();
    SetX(x);
    BtlActMarkLearnedAttack();
    if (dp::kRecordHit.Get() == 0) ClearBits(wram::kAttackFlags4, 0x02);
    BtlQueueActionRecord();
}

void BtlActMarkLearnedAttack() {
    btl::PushStatus();
    emu::PushReg<8>(emu::kX);
    const uint8_t learner = wram::kLearner.Get();
    const uint8_t n = dp::kActionArgument.Get();
    if ((wram::kAttackFlags2.Get() & 0x04) && !(learner & 0x80) && LacksStatus(learner, 0xB0C3, 0x2310) &&
        n >= kFirstLearnable && n <= kLastLearnable) {
        SetA8(n - kFirstLearnable);
        emu::Clc();
        BtlBitNumberToMask();
        const uint32_t offset = X();
        const uint8_t bit = emu::Get<8>(kA);
        if (!(EmuMapRead8(wram::kLearnedAttacks + offset) & bit)) {
            const uint32_t place = wram::kLearnedThisBattle + offset;
            EmuMapWrite8(place, EmuMapRead8(place) | bit);
        }
    }
    btl::PullIndex8(emu::kX);
    btl::PullStatus();
}

void BtlActReapplyAttackFromSet() {
    const uint32_t x = X();
    const uint16_t sources = emu::Get<16>(kA);
    emu::PushReg<8>(emu::kX);
    emu::PushReg<16>(kA);
    BtlClearActionRecord();
    wram::kMissedTargets.Set(0);
    SetBits(wram::kAttackFlags2, 0x22);
    dp::kTargetMode.Set(0x40);
    SetBits(dp::kTargetingFlags, 0x50);
    wram::kStagedDisplayParam2.Low().Set(dp::kActionArgument.Get());
    const bool repeatMode = !None(wram::kReapplyRepeatCount);
    if (repeatMode) ClearBits(dp::kTargetingFlags, 0x10);
    SetA8(repeatMode ? kRepeatSendCommand : kReapplyCommand);
    BtlActQueueDisplayByte();
    for (uint32_t i = 0; i < kRecordSlots; ++i) RecordByte(i).Set(0xFF);
    HalveAmount();

    for (int s = kLastCombatant; s >= 0; s -= 2) {
        if (!(sources & Own(s))) continue;
        while (SendFrom(s) && !None(wram::kReapplyRepeatCount)) {
        }
    }

    emu::Pull<16>(kA);
    btl::PullIndex8(emu::kX);
    if (!(dp::kTargetingFlags.Get() & 0x10)) {
        dp::kRecordSourcesReached.Set(Own(x));
        dp::kRecordEvadeKinds.Set(0);
        dp::kRecordEvadeKinds2.Set(0);
    }
    BtlActApplyPendingChanges();
    BtlQueueActionRecord();
    // A count left set would stop every later attack before its targets: a source that
    // found no target leaves it so.
    if (!None(wram::kReapplyRepeatCount)) {
        wram::kReapplyRepeatCount.Set(0xFF);
        static bool said = false;
        BtlActNoteResolutionFault(&BtlActResolutionFaults::repeatCountLeft, said,
                                  "a re-application left its repeat count set; it was cleared");
    }
}

}  // extern "C"
