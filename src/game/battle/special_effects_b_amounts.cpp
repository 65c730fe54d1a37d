// Members of the once-per-repeat special-effect table that set the attack's amount before
// it reaches the targets (dice, the attacker's HP, the step counter, a stat, money spent)
// or its hit rate from the money, and the spending of the party's money.
#include <cstdint>

#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/place_bits.h"
#include "game/battle/special_effects.h"
#include "game/battle/special_effects_b_steps.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"

using namespace effect_b;

namespace {

using emu::kA;
using wram::ClearBits;
using wram::SetBits;

// The party's money and step counter: 24 bits each, low byte first.
constexpr EmuWord kMoneyLow{wram::kGold};
constexpr EmuByte kMoneyHigh{wram::kGold + 2};
constexpr EmuByte kStepsLow{wram::kStepCounter};
constexpr EmuWord kStepsHigh{wram::kStepCounter + 1};
constexpr EmuByte kPlayTimeFrames{wram::kPlayTimeClock + 3};
constexpr EmuByte kStatByte = wram::kMultiplierByte;

constexpr uint32_t kDieFaces = 6;
constexpr uint32_t kSecondDieSpan = 0x60;  // six faces of 16
constexpr uint8_t kNoThirdDie = 0x0F;
constexpr uint8_t kDiceCommand = 0x26;
constexpr uint32_t kMoneyPerStatPoint = 30;
constexpr uint8_t kNoMoneyMessage = 8;

// A sum that carries out of 16 bits stays at 0xFFFF.
uint32_t Saturated(uint32_t sum) { return sum > 0xFFFF ? 0xFFFF : sum; }

}  // namespace

extern "C" {

void BtlActSpendPartyMoney() {
    const uint32_t asked = emu::Get<16>(kA);
    emu::Push<16>(asked);
    const uint32_t low = kMoneyLow.Get();
    dp::kScratchWord.Set(low);
    const uint32_t lowBorrow = low < asked ? 1 : 0;
    kMoneyLow.Set(low - asked);
    const uint32_t high = kMoneyHigh.Get();
    kMoneyHigh.Set(high - lowBorrow);
    uint32_t spent = emu::PullRaw<16>();
    if (high < lowBorrow) {
        // Less money than asked: all of it goes.
        kMoneyLow.Set(0);
        kMoneyHigh.Set(0);
        spent = dp::kScratchWord.Get();
    }
    emu::Put<16>(kA, spent);
    emu::SetNZ<16>(spent);
}

void BtlActRollDiceAmount() {
    TakeAmountAsItStands();
    SetBits(wram::kAttackFlags3, 0x20);
    // The display shows the dice: the third in the argument, the first two in the nibbles
    // of the second argument, each as its face - 1.
    dp::kActionArgument.Set(kNoThirdDie);
    const uint32_t r = Draw();
    const uint32_t first = Divide(r & 0x0F, kDieFaces).remainder;
    dp::kActionArgument2.Set(first);
    const uint32_t second = Divide(r, kSecondDieSpan).remainder;
    dp::kActionArgument2.Set(dp::kActionArgument2.Get() | (second & 0xF0));
    uint32_t p = Multiply(first + 1, (second >> 4) + 1) & 0xFF;
    if (wram::kAttackHitRate.Get() >= 3) {
        const uint32_t third = Divide(kPlayTimeFrames.Get(), kDieFaces).remainder;
        dp::kActionArgument.Set(third);
        p = Multiply(p, third + 1) & 0xFF;
    }
    // Three equal faces multiply the amount by the face.
    const uint32_t third = dp::kActionArgument.Get();
    const uint32_t n = ((third << 4 | third) & 0xFF) == dp::kActionArgument2.Get() ? third : 0;
    // The doubling of the multiplier is a byte shift: its top bit is lost.
    const uint32_t step = Multiply(p, (wram::kAttackMultiplier.Get() << 1) & 0xFF);
    dp::kScratchWord.Set(step);
    uint32_t value = step;
    for (uint32_t i = 0; i <= n; ++i) {
        wram::kAttackAmount.Set(value);
        value = Saturated(value + step);
    }
    if (dp::kActionCommand.Get() == 0) dp::kActionCommand.Set(kDiceCommand);
}

void BtlActAddMissingHpToAmount() {
    SetBits(wram::kAttackFlags1, 0x20);
    const uint32_t y = Y();
    const uint32_t maximum = Of(wram::kMaximumHp, y).Get(), current = Of(wram::kCurrentHp, y).Get();
    // The subtraction's carry comes along: one more whenever the HP are not above the maximum.
    const uint32_t carry = maximum >= current ? 1 : 0;
    const uint32_t missing = (maximum - current) & 0xFFFF;
    wram::kAttackAmount.Set(Saturated(wram::kAttackAmount.Get() + missing + carry));
}

void BtlActShareHpAmongOthers() {
    SetBits(wram::kAttackFlags1, 0x60);
    TakeAmountAsItStands();
    const uint32_t y = Y();
    ClearBits(dp::kRecordHit, OwnWord(y));
    const uint32_t others = (wram::kActionScratchEC9.Get() - 1) & 0xFF;
    wram::kAttackAmount.Set(Divide(Of(wram::kCurrentHp, y).Get(), others).quotient);
}

void BtlActTakeHpAsAmountOnSelf() {
    dp::kBoostSteps.Set(0);
    SetBits(dp::kBattleFlags, 0x10);
    TakeAmountAsItStands();
    const uint32_t y = Y();
    emu::Push<16>(dp::kRecordHit.Get());
    // A record of the attacker on itself first, then the record of the attack's targets.
    SetX(y);
    dp::kTargetMask.Set(OwnWord(y));
    BtlSetActionRecordFlags();
    BtlQueueActionRecord();
    const uint32_t kept = emu::PullRaw<16>();
    dp::kTargetMask.Set(kept);
    BtlSetActionRecordFlags();
    dp::kRecordHit.Set(kept | OwnWord(y));
    wram::kAttackAmount.Set(Of(wram::kCurrentHp, y).Get());
    BtlActReserveDisplayEntry();
}

void BtlActHitRateFromMoney() {
    const uint32_t upper = Divide(EmuWord{kMoneyLow.address + 1}.Get(), 10).remainder;
    wram::kAttackHitRate.Set(Divide(upper << 8 | kMoneyLow.Low().Get(), 10).remainder);
}

void BtlActStepsOverPowerAmount() {
    TakeAmountAsItStands();
    wram::kAttackAmount.Set(0xFFFF);
    const uint32_t power = wram::kAttackPower.Get();
    const Division upper = Divide(kStepsHigh.Get(), power);
    // A quotient above 16 bits (a power of 0 among them) leaves the amount at 0xFFFF.
    if (upper.quotient >= 0x100) return;
    EmuByte{wram::kAttackAmount.address + 1}.Set(upper.quotient);
    wram::kAttackAmount.Low().Set(Divide(upper.remainder << 8 | kStepsLow.Get(), power).quotient);
}

void BtlActStatTimesPowerAmount() {
    TakeAmountAsItStands();
    const uint32_t targeted = dp::kRecordTargeted.Get();
    emu::Put<16>(kA, PickBit(targeted));
    BtlFindCombatantByBit();
    const uint32_t chosen = Y();
    emu::Put<16>(kA, targeted);
    BtlCountBits();
    const uint32_t count = X();
    // With no one targeted the division by 0 gives 0xFFFF.
    const uint32_t product = Multiply(Of(kStatByte, chosen).Get(), wram::kAttackPower.Get());
    wram::kAttackAmount.Set(Divide(product, count).quotient);
}

void BtlActSpendMoneyAsAmount() {
    const uint32_t y = Y();
    uint32_t spent = Multiply(Of(kStatByte, y).Get(), kMoneyPerStatPoint);
    bool paid;
    if (y < 8) {
        emu::Put<16>(kA, spent);
        BtlActSpendPartyMoney();
        spent = emu::Get<16>(kA);
        paid = spent != 0;
    } else {
        const EmuWord purse = Of(wram::kMoneyPool, y);
        const uint32_t held = purse.Get();
        paid = held != 0;
        if (held >= spent) {
            purse.Set(held - spent);
        } else {
            spent = held;
            purse.Set(0);
        }
    }
    if (!paid) {
        dp::kRecordHit.Set(0);
        wram::kClosingDisplayParam.Set(kNoMoneyMessage);
        return;
    }
    dp::kProduct0.Set(2);
    emu::Put<16>(kA, spent);
    BtlActMultiply16By8();
    wram::kAttackAmount.Set(Divide(EmuWord{dp::kProduct0.address}.Get(), wram::kActionScratchEC9.Get()).quotient);
}

}  // extern "C"
