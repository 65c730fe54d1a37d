// The once-per-repeat special effects that set the attack's amount or hit rate, and the
// spending of the party's money.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/battle/special_effects.h"
#include "special_effects_b_support.h"

namespace special_effects_b_amounts_test {
namespace {

using namespace effectbtest;
using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using battletest::ScriptRecord;

using AmountEffects = EffectBTest;

// The 32-bit read brings in one byte too many, so the mask keeps the three that hold the money.
uint32_t Money() { return EmuMapRead32(kMoney) & 0xFFFFFF; }
// Writes the low word and then the third byte, leaving the byte after the money as it was.
void SetMoney(uint32_t money) {
    EmuMapWrite16(kMoney, money);
    EmuMapWrite8(kMoney + 2, money >> 16);
}

// The hit rate is the number of dice. The low and high digits of the draw are two faces counted
// from 0, so 0x41 gives 2 and 5; their product 10 times the doubled multiplier 5 * 2 makes 100.
// Three equal dice multiply once more by their face: three 4s give 4 * 64 * 10 = 2560.
TEST_F(AmountEffects, TheDiceMultiplyTheDoubledMultiplier) {
    struct Case {
        const char* what;
        // The frame counter supplies the third die, wrapping at six: 3 gives face 4, while 6 wraps
        // to 0 and gives face 1. With two dice it has no effect on the amount.
        uint8_t draw, hitRate, frames, multiplier;
        uint8_t third, faces;  // 0x020000B6, 0x020000B7
        uint16_t amount;
    } const cases[] = {
        {"2 and 5 at rate 2", 0x41, 2, 0, 5, 0x0F, 0x41, 10 * 10},
        {"three 4s: four times", 0x33, 3, 3, 5, 3, 0x33, 4 * 64 * 10},
        {"three 1s: once", 0x00, 3, 6, 5, 0, 0x00, 10},
        {"2, 5 and 3", 0x41, 3, 2, 5, 2, 0x41, 30 * 10},
        {"three 6s, capped", 0x55, 3, 5, 0x7F, 5, 0x55, 0xFFFF},
        {"a multiplier from 128 loses its top bit", 0x41, 2, 0, 0x85, 0x0F, 0x41, 10 * 0x0A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restage();
        SetB(kHitRate, c.hitRate);
        SetB(kFrames, c.frames);
        SetB(kMultiplier, c.multiplier);
        ForceNextRandom(c.draw);
        EXPECT_EQ(Run(0x12), kAttacker);
        // With two dice the third place holds 0x0F, which is no face.
        EXPECT_EQ(B(kArgument), c.third);
        EXPECT_EQ(B(kArgument2), c.faces);
        EXPECT_EQ(W(kAmount), c.amount);
        EXPECT_EQ(B(kCommand), 0x26);
        EXPECT_EQ(B(kModifier), 0);
        EXPECT_EQ(B(kFlags3), 0x20);
        EXPECT_EQ(Draws(), 1);
    }
    // A command already chosen stays.
    Restage();
    SetB(kCommand, 7);
    Run(0x12);
    EXPECT_EQ(B(kCommand), 7);
}

// The amount grows by maximum less current HP, plus 1: 2000 - 1230 + 1 + 100 = 871. When the HP
// exceed the maximum the subtraction borrows and the extra 1 is lost, so 100 - 200 adds just
// 0xFF9C. A sum past 16 bits becomes 0xFFFF.
TEST_F(AmountEffects, MissingHpPlusOneIsAdded) {
    struct Case {
        const char* what;
        uint16_t hp, maximum, amount, after;
    } const cases[] = {
        {"full HP adds 1", 1000, 1000, 0x1234, 0x1235},
        {"missing 770", 1230, 2000, 100, 871},
        {"the sum stays at 0xFFFF", 1, 2000, 0xFF00, 0xFFFF},
        {"HP above the maximum adds the wrapped difference alone", 200, 100, 0, 0xFF9C},
        {"and stays at 0xFFFF when that carries", 200, 100, 0x1234, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restage();
        SetW(kHp + kAttacker, c.hp);
        SetW(kMaxHp + kAttacker, c.maximum);
        SetW(kAmount, c.amount);
        Run(0x14);
        EXPECT_EQ(W(kAmount), c.after);
        EXPECT_EQ(B(kFlags1), 0x20);
    }
}

// The attacker's 1230 HP are divided by the target count less one. A count of 1 divides by zero
// and yields 0xFFFF; a count of 0 wraps to 255 in a byte, giving 4.
TEST_F(AmountEffects, HpSharedAmongTheOtherTargets) {
    struct Case {
        uint8_t targets;
        uint16_t amount;
    } const cases[] = {{3, 615}, {2, 1230}, {1, 0xFFFF}, {0, 1230 / 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.targets) << " targets");
        Restage();
        SetB(kTargetCount, c.targets);
        Run(0x2A);
        EXPECT_EQ(W(kAmount), c.amount);
        // The staged 0x0103 loses bit 0x0002, the attacker's own, whatever the count.
        EXPECT_EQ(W(kHit), 0x0101);
    }
}

// The digit is the remainder by ten of the whole 24-bit sum, so the cases reach past 16 bits; the
// money itself must not change.
TEST_F(AmountEffects, HitRateIsTheMoneysLastDigit) {
    for (const auto& [money, digit] : {std::pair<uint32_t, uint8_t>{1234567, 7}, {0, 0}, {9999999, 9}, {65535, 5}}) {
        Restage();
        SetMoney(money);
        Run(0x3A);
        EXPECT_EQ(B(kHitRate), digit) << money;
        EXPECT_EQ(Money(), money);
    }
}

// The quotient is cut to a whole number and held to 16 bits: 132095 / 3 = 44031 (0xABFF), but
// 132095 / 2 = 66047 becomes 0xFFFF, as does a power of 0.
TEST_F(AmountEffects, StepsOverThePower) {
    struct Case {
        uint32_t steps;
        uint8_t power;
        uint16_t amount;
    } const cases[] = {
        {0x0203FF, 3, 0xABFF}, {0x0203FF, 2, 0xFFFF}, {0x0203FF, 0, 0xFFFF}, {0x0203FF, 11, 0x2EE8}, {0, 7, 0},
        {0x00FFFF, 1, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.steps << " / " << int(c.power));
        Restage();
        EmuMapWrite32(kSteps, c.steps);
        SetB(kPower, c.power);
        Run(0x3C);
        EXPECT_EQ(W(kAmount), c.amount);
        EXPECT_EQ(B(kModifier), 0);
    }
}

// The smaller of the sum asked and the money held is taken. 0x010000 less 1 checks that the borrow
// reaches the third byte.
TEST_F(AmountEffects, PartyMoneyIsSpentUpToWhatThereIs) {
    struct Case {
        uint32_t money;
        uint16_t asked, spent;
        uint32_t left;
    } const cases[] = {
        {500, 600, 500, 0}, {0, 1, 0, 0}, {0x010000, 1, 1, 0x00FFFF}, {1234567, 300, 300, 1234267},
        {600, 600, 600, 0}, {0x020000, 0xFFFF, 0xFFFF, 0x010001}, {7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " asked " << c.asked);
        Restage();
        SetMoney(c.money);
        // The sum asked goes in A and the sum spent comes back there, with the zero flag telling
        // that nothing was spent. X and Y must survive; callers can't rely on the carry.
        const After after = CallUnderContract(BtlActSpendPartyMoney, Regs(c.asked, 0x12, 0x34),
                                              Contract()
                                                  .Reads(battletest::kA)
                                                  .Keeps(battletest::kX | battletest::kY)
                                                  .Undefined(battletest::kCarry));
        EXPECT_EQ(after.regs.a, c.spent);
        EXPECT_EQ(after.zero, c.spent == 0);
        EXPECT_EQ(Money(), c.left);
    }
}

// A stat of 10 asks for 300. Whatever is actually spent is doubled and divided by the target
// count: 300 * 2 / 3 = 200, or 100 * 2 / 3 = 66 when only 100 is there. With no targets the amount
// is 0xFFFF, yet the 300 are still spent.
TEST_F(AmountEffects, MoneySpentTwiceOverTheTargets) {
    struct Case {
        const char* what;
        uint32_t attacker;
        uint8_t stat;
        uint32_t money;    // the party's
        uint16_t purse;    // the monster's
        uint8_t targets;
        uint16_t amount;   // 0x1234: failed
        uint32_t moneyLeft;
        uint16_t purseLeft;
    } const cases[] = {
        {"party, 300 of plenty", kAttacker, 10, 1234567, 0, 3, 200, 1234267, 0},
        {"party, all of 100", kAttacker, 10, 100, 0, 3, 66, 0, 0},
        {"party without money", kAttacker, 10, 0, 0, 3, 0x1234, 0, 0},
        {"party, no targets", kAttacker, 10, 1000, 0, 0, 0xFFFF, 700, 0},
        {"monster, all of a purse of 100", 10, 10, 5000, 100, 2, 100, 5000, 0},
        {"monster, 300 of 1000", 10, 10, 5000, 1000, 3, 200, 5000, 700},
        {"monster with an empty purse", 10, 10, 5000, 0, 3, 0x1234, 5000, 0},
        {"monster asking nothing of a purse", 10, 0, 5000, 50, 3, 0, 5000, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restage();
        SetB(kStat + c.attacker, c.stat);
        SetMoney(c.money);
        // A monster pays from its own purse and leaves the party's money alone.
        SetW(kPurse + c.attacker, c.purse);
        SetB(kTargetCount, c.targets);
        Run(0xA2, c.attacker);
        EXPECT_EQ(W(kAmount), c.amount);
        EXPECT_EQ(Money(), c.moneyLeft);
        EXPECT_EQ(W(kPurse + c.attacker), c.purseLeft);
        // The staged amount 0x1234 survives only a failure. Failing means having no money, not
        // spending none: a stat of 0 with 50 in the purse gives amount 0 and still hits.
        const bool failed = c.amount == 0x1234;
        EXPECT_EQ(W(kHit), failed ? 0 : 0x0103);
        EXPECT_EQ(B(kMessage), failed ? 8 : 0xFF);
    }
}

// The draw picks one of the targeted combatants 0, 2 and 8, whose stat is multiplied by the staged
// power 11 and shared among three: 20 * 11 / 3 = 73. Combatant 2 keeps its staged stat of 10.
TEST_F(AmountEffects, ARandomTargetsStatTimesThePowerShared) {
    struct Case {
        uint8_t draw;
        uint16_t targeted;
        uint32_t chosen;
        uint16_t amount;
    } const cases[] = {
        {0x00, 0x0103, 0, 20 * 11 / 3},
        {0xFF, 0x0103, 8, 40 * 11 / 3},
        {0x80, 0x0103, 2, 10 * 11 / 3},
        {0x00, 0x0000, 0xFE, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << int(c.draw) << " of " << c.targeted);
        Restage();
        SetB(kStat + 0, 20);
        SetB(kStat + 8, 40);
        SetW(kTargeted, c.targeted);
        ForceNextRandom(c.draw);
        // Y comes back as the chosen combatant's index, or 0xFE when the targeted set is empty;
        // the amount is then 0xFFFF.
        EXPECT_EQ(Run(0x54), c.chosen);
        EXPECT_EQ(W(kAmount), c.amount);
        EXPECT_EQ(B(kModifier), 0);
    }
}

// The attacker's HP become the amount, and the attacker one of its own targets: a record
// of the attacker on itself is queued first, then the attack's record is built again.
TEST_F(AmountEffects, TheAttackersHpOnItselfToo) {
    // Both sets start without the attacker's bit 0x0002, so its presence in the hit set afterwards
    // is the effect's doing.
    SetW(kHit, 0x0101);
    SetW(kMask, 0x0101);
    SetB(0x020000B4, 6);
    SetB(kBoost, 3);
    EXPECT_EQ(Run(0x32), kAttacker);
    // The bytes run flags, actor, targeted word, hit word. The actor is the combatant index
    // halved, 2 giving 1, and both words hold only the attacker's bit.
    const std::vector<uint8_t> onItself = {0x00, 0x01, 0x02, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ActionRecords(), std::vector<std::vector<uint8_t>>{onItself});
    EXPECT_EQ(B(kRecordFlags), 0x10);
    EXPECT_EQ(B(kRecordActor), 1);
    // The rebuilt record targets the mask 0x0101 again; the attacker joins the hit set alone.
    EXPECT_EQ(W(kTargeted), 0x0101);
    EXPECT_EQ(W(kHit), 0x0103);
    EXPECT_EQ(W(kMask), 0x0101);
    EXPECT_EQ(W(kAmount), 1230);
    EXPECT_EQ(B(kBoost), 0);
    EXPECT_EQ(B(kModifier), 0);
    EXPECT_EQ(B(kBattleFlags), 0);
    // The action's display words, as the entry that can be rewritten later.
    EXPECT_EQ(Script(), (std::vector<ScriptRecord>{{6, 0, 0x2211}, {0xFF, 0xFF, 0xFFFF}}));
}

}  // namespace
}  // namespace special_effects_b_amounts_test
