// Attack resolution: the repeats of a prepared attack, and the base amount every repeat
// computes before any target is looked at.
#include "game/battle/attack_resolution.h"

#include "game/battle/attack_data.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint32_t kFirstMonster = 8;
constexpr uint8_t kEmptyingAction = 0x1E;   // the action that empties the target mask
constexpr uint8_t kGateExemptAttack = 0x23;  // the attack the status-bit-5 gate lets through
constexpr uint8_t kSixthCommand = 6;
constexpr uint8_t kSixthCommandEffect = 0xA4;

BtlActResolutionFaults g_faults;

void SetBits(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }
void ClearBits(EmuByte b, uint8_t bits) { b.Set(b.Get() & ~bits); }
bool None(EmuByte b) { return b.Get() & 0x80; }

// A display word (command low, parameter high) with the flags kept.
void QueueDisplayWord(uint32_t word) {
    emu::Put<16>(kA, word);
    BtlActQueueDisplayWordKeepFlags();
}

uint32_t Saturate(uint32_t v) { return v > 0xFFFF ? 0xFFFF : v; }

// The 16 x 8 multiplication: a x m into 0x020000E8-0x020000EA; A := the product >> 8.
uint32_t Multiply16By8(uint32_t a, uint32_t m) {
    dp::kProduct0.Set(m);
    emu::Put<16>(kA, a);
    BtlActMultiply16By8();
    return emu::Get<16>(kA);
}

uint32_t Product24() { return EmuMapRead16(dp::kProduct0.address) | dp::kProduct2.Get() << 16; }

// The weapon reload of a repeat: the weapon repeat command's targeting and the slot of
// this swing. False when the slot has no power, and the repeat does nothing more.
bool ReloadWeapon(uint32_t attacker) {
    const uint8_t command = wram::kWeaponRepeatCommand.Get();
    dp::kActionCommand.Set(command);
    SetA8(command);
    BtlSetupActionTargeting();
    // An odd counter takes the first slot, so that two swings use the first slot first.
    SetCarry(((wram::kRepeatCounter.Get() + 1) & 1) != 0);
    SetX(attacker);
    BtlActPrepareWeaponAttack();
    if (wram::kAttackPower.Get() == 0) return false;
    if (dp::kActionCommand.Get() == kSixthCommand) wram::kAttackEffect.Set(kSixthCommandEffect);
    return true;
}

// The attacker gate: an attack with a split power is not made by an attacker with bit 3
// of its status high byte, or with bit 5 of its low byte unless it is the exempt attack.
bool AttackerHeldBack(uint32_t x) {
    if (wram::kAttackSplitPower.Get() == 0) return false;
    const uint16_t status = Of(wram::kStatusWord1, x).Get();
    if (status & 0x0800) return true;
    return (status & 0x0020) && wram::kAttackRecordNumber.Get() != kGateExemptAttack;
}

// Steps 4 to 14 of one repeat; X is the attacker that resolution was given.
void ResolveOneRepeat(uint32_t attacker) {
    BtlActStartFollowUpAction();

    const uint8_t b2 = dp::kActionFlagsB2.Get();
    ClearBits(dp::kActionFlagsB2, 0x20);
    if (!(b2 & 0x20) || !(wram::kAttackFlags2.Get() & 0x20)) SetBits(dp::kTargetingFlags, 0x04);
    if (dp::kTargetMask.Get() == 0 && (dp::kActionFlagsB3.Get() & 0x04)) ClearBits(dp::kTargetingFlags, 0x04);
    if (!None(EmuByte{wram::kTargetMemoryMode.address + 1})) SetBits(dp::kTargetingFlags, 0x40);
    if (!(dp::kActionFlagsB3.Get() & 0x01)) {
        SetBits(dp::kTargetingFlags, 0x04);
        dp::kTargetMask.Set(0);
    }
    SetX(attacker);
    BtlActQueueAttackName();

    // An override makes another combatant the attacker for the rest of this repeat.
    const uint32_t x = None(wram::kStatsOverride) ? attacker : wram::kStatsOverride.Get();
    if (wram::kPerformedCommand.Get() == kEmptyingAction) {
        dp::kTargetMask.Set(0);
        dp::kTargetingFlags.Set(0x04);
    }
    if (AttackerHeldBack(x)) {
        QueueDisplayWord((x / 2) << 8 | 0x0E);
        return;
    }

    SetX(x);
    BtlActRedirectToMarkedTargets();
    SetX(x);
    BtlActTakeSelfKnockOutMark();
    SetX(x);
    BtlActCalcPhysicalDamage();
    SetX(x);
    BtlActApplyAttackerBoosts();
    SetX(x);
    BtlActApplyAttackToTargets();
    const uint16_t extraSet = dp::kRecordExtraSet.Get();
    if (!(wram::kAttackFlags1.Get() & 0x01) && extraSet != 0) {
        emu::Put<16>(kA, extraSet);
        SetX(x);
        BtlActReapplyAttackFromSet();
    }

    dp::kTargetMask.Set(wram::kPerformedTargets.Get());
    BtlRecalcCombatantRecords();
    BtlActRollFollowUpAttack();
    const uint8_t closing = wram::kClosingDisplayParam.Get();
    if (closing != 0xFF) {
        QueueDisplayWord(closing << 8 | 0x02);
        wram::kClosingDisplayParam.Set(0xFF);
    }
    if ((wram::kAttackFlags4.Get() & 0x02) && x >= kFirstMonster) QueueDisplayWord(dp::kActionArgument.Get() << 8 | 0x02);
}

}  // namespace

BtlActResolutionFaults BtlActGetResolutionFaults() { return g_faults; }
void BtlActResetResolutionFaults() { g_faults = {}; }

void BtlActNoteResolutionFault(unsigned BtlActResolutionFaults::*count, bool& said, const char* text) {
    ++(g_faults.*count);
    btl::LogOnce(said, text);
}

extern "C" {

void BtlActResolveAttackOnSelf() {
    ClearBits(dp::kActionFlagsB3, 0x80);
    SetBits(dp::kTargetingFlags, 0x0C);
    wram::kSelfTargetMark.Set(0);
    dp::kTargetMask.Set(Of(wram::kOwnBit, X()).Get());
    BtlActResolveAttack();
}

void BtlActResolveAttack() {
    for (;;) {
        const uint32_t attacker = X();
        emu::PushReg<8>(emu::kX);
        dp::kBoostSteps.Set(dp::kActionBD.Get());
        wram::kEvadeKindSlotA.Set(0xFF);
        wram::kEvadeKindSlotB.Set(0xFF);
        const bool reload = wram::kPendingFollowUpAttack.Get() == 0xFF && !None(wram::kWeaponRepeatCommand);
        if (!reload || ReloadWeapon(attacker)) ResolveOneRepeat(attacker);

        wram::kTargetMemoryMode.Set(0xFFFF);
        wram::kEmptyHitMessage.Set(0xFF);
        if (!None(wram::kEvadeKindSlotB)) wram::kSingledOutCombatant.Set(wram::kEvadeKindSlotB.Get());
        btl::PullIndex8(emu::kX);
        const uint8_t counter = wram::kRepeatCounter.Get() - 1;
        wram::kRepeatCounter.Set(counter);
        if (counter & 0x80) return;
    }
}

void BtlActCalcPhysicalDamage() {
    if (!(wram::kAttackFlags1.Get() & 0x01)) {
        emu::Clc();
        BtlActCalcMagicDamage();
        return;
    }
    btl::PushStatus();
    const uint32_t x = X();
    const uint32_t p = wram::kAttackPower.Get();
    const uint32_t m = wram::kAttackMultiplier.Get();
    uint32_t q = x >= kFirstMonster ? 4 * p : p;
    if (!(dp::kActionFlagsB3.Get() & 0x40)) {
        const uint32_t t = (q >> 1) + q;
        q = (t >> 1) + q;
    }
    const uint32_t s = q + wram::kAttackLevel.Get();
    Multiply16By8(s, m);
    uint32_t f = Product24();
    if (f > 0xFFFF) f = 0xFFFF;
    uint32_t d = Multiply16By8(f, m);
    if (x < kFirstMonster) {
        const uint32_t t = Saturate(d + 2 * p);
        d = Saturate(d + (t >> 1));
        const uint16_t adjust = Of(wram::kStatBits, x).Get();
        if (adjust & 0x0001) d >>= 1;
        if (adjust & 0x0010) d -= d >> 2;
    }
    wram::kAttackAmount.Set(d);
    btl::PullStatus();
}

void BtlActCalcMagicDamage() {
    const uint32_t p = wram::kAttackPower.Get();
    const uint32_t q = emu::Carry() ? 4 * p : p;
    wram::kAttackAmount.Set(q);
    emu::Put<16>(kA, wram::kAttackLevel.Get() << 8 | p);
    BtlMultiply8x8();
    Multiply16By8(emu::Get<16>(kA), wram::kAttackMultiplier.Get());
    // Only the top byte is limited; the bits below it stay as the product left them.
    if (dp::kProduct2.Get() >= 0x20) dp::kProduct2.Set(0x1F);
    emu::Put<16>(kA, 4);
    BtlActShiftProductRight();
    const uint32_t d = Saturate(q + emu::Get<16>(kA));
    wram::kAttackAmount.Set(d);
    emu::Put<16>(kA, d);
}

void BtlActApplyAttackerBoosts() {
    btl::PushStatus();
    if (!(wram::kAttackFlags3.Get() & 0x01)) {
        const bool physical = !(wram::kAttackFlags2.Get() & 0x80) && (wram::kAttackFlags1.Get() & 0x01);
        const uint32_t e = wram::kAttackAmount.Get();
        dp::kScratchWord.Set(e);
        const uint16_t w = Of(wram::kBoostBits, X()).Get();
        uint32_t d = e;
        if (physical) {
            if (w & 0x0001) d += (e >> 1) >> 1;
        } else if (w & 0x0002) {
            d += e >> 1;
        } else if (w & 0x0200) {
            d += (e >> 1) >> 1;
        }
        wram::kAttackAmount.Set(Saturate(d));
    }
    btl::PullStatus();
}

void BtlActShiftProductRight() {
    emu::PushReg<8>(emu::kX);
    const uint32_t n = emu::Get<8>(kA);
    uint32_t a = EmuMapRead16(dp::kProduct0.address);
    uint32_t high = dp::kProduct2.Word().Get();
    for (uint32_t i = 0; i <= n; ++i) {
        a = (a >> 1) | (high & 1) << 15;
        high >>= 1;
    }
    dp::kProduct2.Word().Set(high);
    emu::Put<16>(kA, a);
    btl::PullIndex8(emu::kX);
}

void BtlActScaleBySixteenths() {
    BtlActMultiply16By8();
    // The quotient has 20 bits; above 16 the low bits alone would give less for more.
    const bool above = dp::kProduct2.Get() >= 0x10;
    emu::Put<16>(kA, 3);
    BtlActShiftProductRight();
    if (above) {
        emu::Put<16>(kA, 0xFFFF);
        static bool said = false;
        BtlActNoteResolutionFault(&BtlActResolutionFaults::scaleSaturated, said,
                                  "a sixteenths amount above 16 bits was answered 0xFFFF");
    }
}

}  // extern "C"
