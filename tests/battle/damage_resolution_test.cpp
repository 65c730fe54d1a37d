// The amount for one target: the standard and fraction formulas, the direction with its
// reversal and class rules, the attacker-HP scaling, and the booking with its hit side
// effects and drains.
#include <gtest/gtest.h>

#include "game/battle/battle_actions.h"
#include "game/battle/target_outcome.h"
#include "target_outcome_support.h"

namespace battletest::damage_resolution_test {
namespace {

// Combatant words are indexed by twice the combatant number, with the party at 0 to 6 and monsters
// from 8. In the calls below the first index is the attacker and the second the target, so
// kDefence + 8 is the target's defence and kStat + 10 the attacker's stat.
constexpr uint32_t kDefence = 0x02003BB8, kOtherDefence = 0x02003BB9, kFlagsB = 0x02003AA1;
constexpr uint32_t kReversal = 0x02003C95, kAbsorb = 0x02003BCC, kNullify = 0x02003BCD;
constexpr uint32_t kDouble = 0x02003BE0, kHalve = 0x02003BE1, kCancelled = 0x02003EC8;
constexpr uint32_t kStat = 0x02003B18, kCommand = 0x020000B5, kB2 = 0x020000B2, kLink = 0x020032B9;
constexpr uint32_t kNoted = 0x020032E0, kScript = 0x02002D6E, kScriptOffset = 0x02003A72, kReserved = 0x02003A71;

class DamageTest : public OutcomeTest {
protected:
    // A switch of 0xFF turns the full calculation on by default; cases that want the bare base
    // amount set it to 0. The boost marks are a native array, not a work RAM address, so they are
    // cleared here by name.
    void Reset() override {
        OutcomeTest::Reset();
        SetB(kSwitch, 0xFF);
        for (uint8_t& mark : BtlActBoostFlags) mark = 0;
    }
    // The result is read from the amount word and not from the booked damage, so these cases see
    // the formula before any cap or booking.
    static uint16_t Modify(uint32_t x, uint32_t y) {
        Run(BtlActModifyDamage, x, y);
        return W(kAmount);
    }
};

// Monster 10 hits monster 8 with base 1000 unless a case says otherwise.
TEST_F(DamageTest, StandardFormula) {
    // The setup is a captureless lambda, which converts to a plain function pointer, so that each
    // case can write whatever bytes it needs without a column for each.
    struct Case {
        const char* what;
        uint8_t variance;  // the drawn byte; its low five bits count
        void (*set)();
        uint32_t x, y;
        uint16_t want;
    } const cases[] = {
        {"variance 255", 0xFF, [] { SetB(kFlags1, 0x21); }, 10, 8, 997},
        {"variance 224", 0x00, [] { SetB(kFlags1, 0x21); }, 10, 8, 876},
        {"defence 100", 0xFF, [] { SetB(kFlags1, 0x01); SetB(kDefence + 8, 100); }, 10, 8, 604},
        {"protective status", 0xFF, [] { SetB(kFlags1, 0x01); SetB(kDefence + 8, 100); SetW(kStatus2 + 8, 0x0040); }, 10, 8, 402},
        {"and the halving bit", 0xFF,
         [] { SetB(kFlags1, 0x01); SetB(kDefence + 8, 100); SetW(kStatus2 + 8, 0x0040); SetB(kFlagsB + 8, 0x02); }, 10, 8, 201},
        {"both halving bits", 0xFF, [] { SetB(kFlags1, 0x01); SetB(kFlagsB + 8, 0x22); }, 10, 8, 248},
        {"switch 0 gives the base", 0xFF, [] { SetB(kSwitch, 0); SetB(kDefence + 8, 100); }, 10, 8, 1000},
        {"defence 255", 0xFF, [] { SetB(kFlags1, 0x01); SetB(kDefence + 8, 255); SetB(kSlotA, 8); }, 10, 8, 1},
        {"filled slot acts as 192", 0xFF, [] { SetB(kFlags1, 0x01); SetB(kDefence + 8, 100); SetB(kSlotB, 2); }, 10, 8, 246},
        {"party on party halves", 0xFF, [] { SetB(kFlags1, 0x20); }, 0, 2, 498},
        {"unless healing", 0xFF, [] { SetB(kFlags1, 0x20); SetB(kFlags3, 0x01); }, 0, 2, 997},
        {"monster on monster", 0xFF, [] { SetB(kFlags1, 0x20); }, 8, 10, 997},
        {"party on monster", 0xFF, [] { SetB(kFlags1, 0x20); }, 0, 8, 997},
        {"monster on party", 0xFF, [] { SetB(kFlags1, 0x20); }, 8, 0, 997},
        {"MP forces the other defence", 0xFF,
         [] { SetB(kFlags1, 0x01); SetB(kFlags2, 0x80); SetB(kOtherDefence + 8, 100); SetB(kFlagsB + 8, 0x22); }, 10, 8, 604},
        {"other attacks halve on 0x0800", 0xFF, [] { SetB(kOtherDefence + 8, 100); SetW(kStatus2 + 8, 0x0800); }, 10, 8, 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetW(kBase, 1000);
        // The case's setup runs after the reset and the base value, so its writes win, such as a
        // switch of 0. The random byte is forced last, right before the call that draws it.
        c.set();
        ForceNextRandom(c.variance);
        EXPECT_EQ(Modify(c.x, c.y), c.want);
    }
}

// The fraction is power / 16 of a base value. Command 1 takes the maximum: 2000 x 4 / 16 = 500.
// Command 0 takes the current value less damage already booked: (2000 - 1000) x 8 / 16 = 500.
TEST_F(DamageTest, FractionFormula) {
    struct Case {
        const char* what;
        // A booked word of 0xFFFF means nothing is booked yet, so it must not be subtracted. If
        // the booked damage exceeds the current value, the base does not wrap below zero and the
        // amount comes out as 1.
        uint16_t hp, maxHp, booked;
        uint8_t power, command;
        uint16_t want;
    } const cases[] = {
        {"maximum by command 1", 100, 2000, 0xFFFF, 4, 1, 500},
        {"current value less booked damage", 2000, 4000, 1000, 8, 0, 500},
        {"current value, nothing booked", 2000, 4000, 0xFFFF, 8, 0, 1000},
        {"booked past the current value", 300, 4000, 500, 16, 0, 1},
        {"saturates", 9999, 9999, 0xFFFF, 255, 1, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetW(kHp + 8, c.hp);
        SetW(kMaxHp + 8, c.maxHp);
        SetW(kDamage + 8, c.booked);
        SetB(kPower, c.power);
        SetB(kCommand, c.command);
        Run(BtlActComputeFractionDamage, 10, 8);
        EXPECT_EQ(W(kAmount), c.want);
    }
    // On MP the MP words are the base.
    Reset();
    SetB(kFlags2, 0x80);
    SetB(kFlags1, 0x04);
    // No other MP word is planted, so 160 x 8 / 16 = 80 shows that the maximum MP is the base
    // here.
    SetW(kMaxMp + 8, 160);
    SetB(kPower, 8);
    Run(BtlActComputeFractionDamage, 10, 8);
    EXPECT_EQ(W(kAmount), 80);
    // The amount saturated by the fraction books 9999.
    Reset();
    SetW(kMaxHp + 8, 9999);
    SetB(kPower, 255);
    SetB(kCommand, 1);
    // This bit sends the resolution to the fraction formula. 9999 x 255 / 16 is far beyond 16
    // bits, so the amount saturates at 0xFFFF, the same value that means nothing booked; the cap
    // on booking keeps the two apart.
    SetB(kFlags3, 0x80);
    Run(BtlActResolveTargetDamage, 10, 8);
    EXPECT_EQ(W(kDamage + 8), 9999);
}

// Resolution with the standard formula at switch 0: the base is the amount.
TEST_F(DamageTest, ResolutionDirectionAndClasses) {
    struct Case {
        const char* what;
        void (*set)();
        // 0xFFFF and 0 are different outcomes here: the first means no booking took place, the
        // second that an amount of 0 was booked.
        uint16_t damage, healing;
    } const cases[] = {
        {"power 0 books nothing", [] { SetB(kPower, 0); SetW(kStatusA, 0x0004); }, 0xFFFF, 0xFFFF},
        {"status 0x0040 books 0", [] { SetW(kStatus1 + 8, 0x0040); SetB(kFlags3, 0x01); }, 0, 0xFFFF},
        {"healing", [] { SetB(kFlags3, 0x01); }, 0xFFFF, 300},
        {"reversal turns healing into damage", [] { SetB(kFlags3, 0x01); SetB(kFlags1, 0x08); SetB(kReversal + 8, 0x80); }, 300, 0xFFFF},
        {"reversal with status A 0x02 does nothing", [] { SetB(kFlags1, 0x08); SetB(kReversal + 8, 0x80); SetW(kStatusA, 0x0002); }, 0xFFFF, 0xFFFF},
        {"status 0x0002 reverses a drain", [] { SetB(kFlags3, 0x02); SetB(kFlags1, 0x08); SetW(kStatus1 + 8, 0x0002); }, 0xFFFF, 300},
        {"absorb wins over nullify", [] { SetB(kClass, 0x04); SetB(kAbsorb + 8, 0x04); SetB(kNullify + 8, 0x04); }, 0xFFFF, 300},
        {"nullify", [] { SetB(kClass, 0x04); SetB(kNullify + 8, 0x04); SetB(kHalve + 8, 0x04); }, 0, 0xFFFF},
        {"halve", [] { SetB(kClass, 0x04); SetB(kHalve + 8, 0x04); }, 150, 0xFFFF},
        {"double", [] { SetB(kClass, 0x04); SetB(kDouble + 8, 0x04); }, 600, 0xFFFF},
        {"every class cancelled", [] { SetB(kClass, 0x06); SetB(kCancelled, 0x06); SetB(kAbsorb + 8, 0x06); }, 0, 0xFFFF},
        {"one class left tests all", [] { SetB(kClass, 0x06); SetB(kCancelled, 0x02); SetB(kHalve + 8, 0x02); }, 150, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetB(kSwitch, 0);
        SetW(kBase, 300);
        SetB(kPower, 1);
        // Run after the defaults so that a case can take back the power of 1, as the first one
        // does.
        c.set();
        Run(BtlActResolveTargetDamage, 10, 8);
        EXPECT_EQ(W(kDamage + 8), c.damage);
        EXPECT_EQ(W(kHealing + 8), c.healing);
    }
}

TEST_F(DamageTest, DoublingKeepsLargeAmounts) {
    SetB(kSwitch, 0);
    // Twice 0x8000 is 0x10000, which would wrap to 0 in a word. The amount is therefore left
    // undoubled, and the cap of 9999 applies to the booked word while the amount word keeps
    // 0x8000.
    SetW(kBase, 0x8000);
    SetB(kPower, 1);
    SetB(kClass, 0x01);
    SetB(kDouble + 8, 0x01);
    Run(BtlActResolveTargetDamage, 10, 8);
    EXPECT_EQ(W(kDamage + 8), 9999);
    EXPECT_EQ(W(kAmount), 0x8000);
}

// Effect 4: the amount scaled by the attacker's HP share and stat byte; strong amounts
// rewrite the reserved display entry.
TEST_F(DamageTest, AttackerHpScaling) {
    struct Case {
        uint16_t amount, hp, maxHp;
        uint8_t stat;
        uint16_t want;
        // The limits apply before the final 1 is added: 499 ends as 500 and shows nothing, 500
        // ends as 501 and gives variant 91, and variant 92 starts at 1000, which ends as 1001.
        uint8_t shown;  // the display variant, 0 for no rewrite
    } const cases[] = {
        {300, 0x1000, 0x2000, 40, 94, 0},    // m = 17 x 40 / 33 = 20
        {1000, 0xFF00, 0xFF00, 255, 3985, 92},  // divisor 0: m = 255
        {499, 0x0000, 0x0000, 64, 500, 0},     // m = 64
        {500, 0x0000, 0x0000, 64, 501, 91},
        {999, 0x0000, 0x0000, 64, 1000, 91},
        {1000, 0x0000, 0x0000, 64, 1001, 92},
        {1000, 0xFF00, 0x1000, 200, 1, 0},     // current HP high byte 0xFF: m = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " hp " << c.hp << "/" << c.maxHp);
        Reset();
        SetW(kAmount, c.amount);
        SetW(kHp + 10, c.hp);
        SetW(kMaxHp + 10, c.maxHp);
        SetB(kStat + 10, c.stat);
        SetB(kScriptOffset, 8);
        // The reserved entry is at offset 4 while the next free offset is 8. A rewrite has to go
        // to the former and leave the latter alone, or later entries would be displaced.
        SetB(kReserved, 4);
        SetW(0x020000B4, 0x0106);
        SetW(0x020000B6, 0x0000);
        // A marker that cannot be confused with the command word 0x0106, so an entry left alone
        // can be told from a rewritten one.
        SetW(kScript + 4, 0xABCD);
        Run(BtlActScaleByAttackerHp, 10, 8);
        EXPECT_EQ(W(kAmount), c.want);
        EXPECT_EQ(B(kScriptOffset), 8);
        if (c.shown) {
            EXPECT_EQ(W(kScript + 4), 0x0106);
            EXPECT_EQ(B(kScript + 7), c.shown);
        } else {
            EXPECT_EQ(W(kScript + 4), 0xABCD);
        }
    }
}

// The first booking replaces the 0xFFFF marker, so 40 books 40 and an amount of 0 books a real 0.
// In the last case 9000 + 0xF000 exceeds 16 bits and would wrap to 4904, which is below the cap;
// it must still end at 9999.
TEST_F(DamageTest, BookingAddsUpAndCaps) {
    struct Case {
        uint16_t before, amount, after;
    } const cases[] = {{0xFFFF, 0, 0}, {0xFFFF, 40, 40}, {5000, 4999, 9999}, {5000, 5000, 9999}, {9000, 0xF000, 9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.amount);
        Reset();
        SetW(kDamage + 8, c.before);
        SetW(kAmount, c.amount);
        Run(BtlActRecordDamage, 10, 8);
        EXPECT_EQ(W(kDamage + 8), c.after);
        EXPECT_EQ(W(kHealing + 8), 0xFFFF);
    }
}

// The target has 30 HP and the attacker lacks 20 of its maximum. With bit 7 of the switch the
// transfer of 100 is cut to the target's 30; with bit 7 of kB2 as well, to the attacker's missing
// 20. With the switch at 0 neither limit applies. Both sides must book the same figure.
TEST_F(DamageTest, DrainMovesWhatTheLoserHas) {
    struct Case {
        uint8_t limits, b2;
        uint16_t moved;
    } const cases[] = {{0x80, 0x00, 30}, {0x00, 0x00, 100}, {0x80, 0x80, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << int(c.limits) << " b2 " << int(c.b2));
        Reset();
        SetB(kSwitch, c.limits);
        SetB(kB2, c.b2);
        SetB(kFlags3, 0x02);
        SetW(kHp + 8, 30);
        SetW(kHp + 10, 80);
        SetW(kMaxHp + 10, 100);
        SetW(kAmount, 100);
        SetB(kNoted + 10, 0);
        Run(BtlActRecordDamage, 10, 8);
        EXPECT_EQ(W(kDamage + 8), c.moved);
        EXPECT_EQ(W(kHealing + 10), c.moved);
        EXPECT_EQ(B(kNoted + 10), 4);  // the attacker notes the target
    }
}

TEST_F(DamageTest, PhysicalHitSideEffects) {
    SetB(kFlags1, 0x01);
    SetW(kAmount, 100);
    // Boost marks are indexed by combatant number, not by the doubled index: attacker 10 has mark
    // 5. A spent mark turns 100 into 300 here.
    BtlActBoostFlags[5] = 1;
    SetW(kStatus1 + 8, 0xA000);
    // The target carries 0x8000 and 0x2000, but 0x2000 is also in the attack's own status word, so
    // the hit requests the removal of 0x8000 alone.
    SetW(kStatusA, 0x2000);
    SetB(kLink + 8, 0x03);
    Run(BtlActRecordDamage, 10, 8);
    EXPECT_EQ(W(kDamage + 8), 300);
    EXPECT_EQ(BtlActBoostFlags[5], 0);
    EXPECT_EQ(W(kRemoveRequest1 + 8), 0x8000);
    EXPECT_EQ(B(kLink + 8), 0x83);

    // The mark is spent at 9999 without effect; the drain's note then carries bit 7.
    Reset();
    SetB(kFlags1, 0x01);
    SetB(kFlags3, 0x02);
    SetB(kSwitch, 0);
    // An amount already at 9999 leaves the mark nothing to raise, yet the mark is used up. Switch
    // 0 keeps the HP limits from cutting the drain. The note is the target's number 4 with bit 7
    // set, 0x84.
    SetW(kAmount, 9999);
    SetB(kNoted + 10, 0);
    BtlActBoostFlags[5] = 1;
    Run(BtlActRecordDamage, 10, 8);
    EXPECT_EQ(BtlActBoostFlags[5], 0);
    EXPECT_EQ(W(kDamage + 8), 9999);
    EXPECT_EQ(B(kNoted + 10), 0x84);

    // A filled evade slot skips every side effect.
    Reset();
    SetB(kFlags1, 0x01);
    // Everything else repeats the first part of the test, so the unboosted 100, the mark still
    // set, the missing removal request and the unchanged link byte all follow from this slot.
    SetB(kSlotB, 2);
    SetW(kAmount, 100);
    BtlActBoostFlags[5] = 1;
    SetW(kStatus1 + 8, 0xA000);
    SetB(kLink + 8, 0x03);
    Run(BtlActRecordDamage, 10, 8);
    EXPECT_EQ(W(kDamage + 8), 100);
    EXPECT_EQ(BtlActBoostFlags[5], 1);
    EXPECT_EQ(W(kRemoveRequest1 + 8), 0);
    EXPECT_EQ(B(kLink + 8), 0x03);
    // The mark was expected to survive the call, so it is cleared by hand to keep it from boosting
    // a later hit.
    BtlActBoostFlags[5] = 0;
}

// One draw decides between two statuses: 0 to 15 requests 0x04, 16 to 31 requests 0x01, and from
// 32 on there is none. The cases sit on both sides of each limit. The count of draws matters too,
// since a second draw would shift the random sequence for what follows.
TEST_F(DamageTest, AttackerStatusRollsTheTargetsStatus) {
    struct Case {
        uint8_t draw, request;
    } const cases[] = {{0, 0x04}, {15, 0x04}, {16, 0x01}, {31, 0x01}, {32, 0x00}, {255, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.draw));
        Reset();
        SetB(kFlags1, 0x01);
        SetW(kStatus1 + 10, 0x0002);
        SetW(kAmount, 1);
        ForceNextRandom(c.draw);
        Run(BtlActRecordDamage, 10, 8);
        EXPECT_EQ(W(kAddRequest1 + 8), c.request);
        EXPECT_EQ(Draws(), 1);
    }
}

}  // namespace
}  // namespace battletest::damage_resolution_test
