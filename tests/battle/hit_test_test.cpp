// The hit test of one target: the deciding steps, the draw with its evasion factor, the
// evade check of party members and what a miss or a dropped target leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/battle_actions.h"
#include "game/battle/target_outcome.h"
#include "target_outcome_support.h"

namespace battletest::hit_test_test {
namespace {

constexpr uint32_t kExtraSet = 0x020000A6, kEvadeKinds = 0x020000AA, kB2 = 0x020000B2, kB3 = 0x020000B3;
constexpr uint32_t kFollowUp = 0x02003A89, kShowMisses = 0x0200341C, kEvadeKindBits = 0x02003CE4;
constexpr uint32_t kMultiplier = 0x02003B18, kPhysicalEvasion = 0x02003B54, kOtherEvasion = 0x02003B55;
constexpr uint32_t kReversal = 0x02003C95;

class HitTest : public OutcomeTest {
protected:
    void Reset() override {
        OutcomeTest::Reset();
        SetB(kShowMisses, 1);
        SetB(kFollowUp, 0x33);
        SetB(kB2, 0);
    }
    bool Test(uint32_t x, uint32_t y) { return Run(BtlActTestHit, x, y); }
};

// Monster 10 attacks monster 8 unless a case says otherwise; carry set = avoided.
TEST_F(HitTest, DecidingStepsInOrder) {
    struct Case {
        const char* what;
        void (*set)();
        uint32_t y;
        bool avoided;
    } const cases[] = {
        {"second-status bit 7 drops", [] { SetW(kStatus2 + 8, 0x0080); }, 8, true},
        {"rate 255 hits after the statuses and marks", [] { SetB(kHitRate, 255); }, 8, false},
        {"bit 6 with rate 0 hits", [] { SetB(kFlags3, 0x40); SetB(kHitRate, 0); SetB(kMultiplier + 8, 7); }, 8, false},
        {"bit 6 with a remainder misses", [] { SetB(kFlags3, 0x40); SetB(kHitRate, 3); SetB(kMultiplier + 8, 7); }, 8, true},
        {"bit 5 hits at rate 0", [] { SetB(kFlags3, 0x20); }, 8, false},
        {"chance 0 reaches the evade check, monsters miss", [] {}, 8, true},
        {"a status of the hit set is hit", [] { SetW(kStatus1 + 8, 0x8000); }, 8, false},
        {"a second-word status 0x0010 of the hit set is hit", [] { SetW(kStatus2 + 8, 0x0010); }, 8, false},
        {"a second-word status 0x0200 of the hit set is hit", [] { SetW(kStatus2 + 8, 0x0200); }, 8, false},
        {"bit 2 on an equal bit 7 goes to the evade check",
         [] { SetB(kFlags1, 0x04); SetB(kReversal + 8, 0x40); SetB(kHitRate, 255); }, 8, true},
        {"bit 2 on an unequal bit 7 goes on", [] { SetB(kFlags1, 0x04); SetB(kReversal + 8, 0xBF); SetB(kHitRate, 255); }, 8, false},
        {"kind 8 turns the evade check into a hit", [] { SetB(kEvadeKindBits + 2 + 1, 0x80); }, 2, false},
        {"status 0x0002 misses before the evade kind", [] { SetB(kEvadeKindBits + 2 + 1, 0x80); SetW(kStatus1 + 2, 0x0002); }, 2, true},
        {"status 0x0008 misses before the evade kind", [] { SetB(kEvadeKindBits + 2 + 1, 0x80); SetW(kStatus1 + 2, 0x0008); }, 2, true},
        {"an aligned-target mark is hit", [] { SetW(0x02003A54, OwnBit(8)); }, 8, false},
        {"sealed target goes to the evade check", [] { SetB(kFlags1, 0x02); SetB(0x02003AA1 + 8, 0x04); SetB(kHitRate, 255); }, 8, true},
        {"physical on status 0x0400 misses",
         [] { SetB(kFlags1, 0x01); SetW(kStatus1 + 8, 0x0400); SetB(kHitRate, 200); SetB(kPhysicalEvasion + 8, 255); }, 8, true},
        {"physical on status 0x0800 draws", [] { SetB(kFlags1, 0x01); SetW(kStatus1 + 8, 0x0800); SetB(kHitRate, 200); SetB(kPhysicalEvasion + 8, 255); }, 8, false},
        {"physical on turn flag bit 0 hits", [] { SetB(kFlags1, 0x01); SetB(0x02003E4C + 8, 1); }, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        c.set();
        EXPECT_EQ(Test(10, c.y), c.avoided);
    }
}

TEST_F(HitTest, MissesDropsAndHitsLeaveTheirMarks) {
    SetB(kFlags3, 0x40);
    SetB(kHitRate, 3);
    SetB(kMultiplier + 8, 7);
    EXPECT_TRUE(Test(10, 8));
    EXPECT_EQ(W(kMissed), OwnBit(8));
    EXPECT_EQ(B(kB2), 0x02);
    EXPECT_EQ(B(kFollowUp), 0);

    Reset();
    SetB(kShowMisses, 0);
    SetB(kFlags3, 0x40);
    SetB(kHitRate, 3);
    SetB(kMultiplier + 8, 7);
    EXPECT_TRUE(Test(10, 8));
    EXPECT_EQ(W(kMissed), 0);

    // A dropped target stays out of the miss set.
    Reset();
    SetW(kStatus2 + 8, 0x0080);
    EXPECT_TRUE(Test(10, 8));
    EXPECT_EQ(W(kExtraSet), OwnBit(8));
    EXPECT_EQ(W(kMissed), 0);
    EXPECT_EQ(B(kB2), 0);
    EXPECT_EQ(B(kFollowUp), 0x33);
}

// The boost of a physical chance: 205 becomes 255 and 6 becomes 8; the factor then
// brings the chance into the draw's range.
TEST_F(HitTest, PhysicalChanceIsRaisedByTheTargetsStatuses) {
    struct Case {
        uint8_t rate, factor;
        uint8_t draw;  // the drawn byte; the draw is its share of 100
        uint16_t status1;
        bool avoided;
        uint16_t status2 = 0;
        uint8_t attacker1 = 0;  // the attacker's first status byte
        uint8_t statBits = 0;   // the target's byte 0x02003C58
    } const cases[] = {
        {205, 100, 231, 0x0001, false},  // 255 x 100 / 256 = 99 > 90
        {205, 100, 231, 0x0000, true},   // 205 x 100 / 256 = 80
        {6, 255, 16, 0x0001, false},     // 8 x 255 / 256 = 7 > 6
        {6, 255, 16, 0x0000, true},      // 6 x 255 / 256 = 5
        // Lowered by a quarter, halved by the attacker's or the target's bit: 100 x 255 / 256
        // = 99 against draws of 80 and 60.
        {100, 255, 205, 0x0000, false},
        {100, 255, 205, 0x0004, true},                 // 75 -> 74, not above 80
        {100, 255, 154, 0x0004, false},                // 74 > 60: a quarter, not a half
        {100, 255, 205, 0x0000, true, 0x0008},         // the second word's lowering bit
        {100, 255, 154, 0x0000, true, 0, 0x01},        // 50 -> 49, not above 60
        {100, 255, 154, 0x0000, true, 0, 0x00, 0x04},
        {100, 255, 154, 0x0000, false, 0, 0x02, 0x01}, // other bits halve nothing
        {205, 100, 231, 0x0000, false, 0x0004},        // the second word's raising bits
        {205, 100, 231, 0x0000, false, 0x0400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rate) << " draw " << int(c.draw) << " status " << c.status1 << "/"
                                        << c.status2 << " attacker " << int(c.attacker1) << " bits " << int(c.statBits));
        Reset();
        SetB(kFlags1, 0x01);
        SetB(kHitRate, c.rate);
        SetB(kPhysicalEvasion + 8, c.factor);
        SetW(kStatus1 + 8, c.status1);
        SetW(kStatus2 + 8, c.status2);
        SetB(kStatus1 + 10, c.attacker1);
        SetB(0x02003C58 + 8, c.statBits);
        ForceNextRandom(c.draw);
        EXPECT_EQ(Test(10, 8), c.avoided);
        EXPECT_EQ(Draws(), 1);
    }
}

// Bit 4 of the attack decides by the hit-chance roll, even at rate 255: the chance of the
// target's second evasion byte, then its resistance against a 7-bit draw.
TEST_F(HitTest, ChanceRollDecidesUnderBit4) {
    constexpr uint32_t kResistance = 0x02003B40;
    struct Case {
        const char* what;
        uint8_t evasion;
        int resistance;  // added to the second draw's low 7 bits
        bool avoided;
    } const cases[] = {
        {"through the roll, resistance below the draw", 255, -1, false},
        {"resistance equal to the draw resists", 255, 0, true},
        {"no chance: the evade check, where monsters miss", 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetB(kFlags3, 0x10);
        SetB(kHitRate, 255);
        SetB(kPhysicalEvasion + 8, 0);  // the first byte is not the roll's
        SetB(kOtherEvasion + 8, c.evasion);
        const std::vector<uint8_t> draws =
            ForceDrawsWhere(2, [](const std::vector<uint8_t>& d) { return (d[1] & 0x7F) != 0; });
        SetB(kResistance + 8, static_cast<uint8_t>((draws[1] & 0x7F) + c.resistance));
        EXPECT_EQ(Test(10, 8), c.avoided);
        EXPECT_EQ(Draws(), c.evasion == 0 ? 1 : 2);
    }
    // A failed roll goes to the evade check, where a party member's kind 8 turns it into a hit.
    Reset();
    SetB(kFlags3, 0x10);
    SetB(kHitRate, 255);
    SetB(kOtherEvasion + 2, 0);
    SetB(kEvadeKindBits + 2 + 1, 0x80);
    EXPECT_FALSE(Test(10, 2));
    EXPECT_EQ(B(kEvadeKinds + 1), 8);
}

// A lone target of a plain fight command: a party member with status bit 14 of its second
// word evades by kind 7 on an odd draw, and one with a pool by kind 6; both turn into hits.
// Everywhere else the attack at rate 0 misses.
TEST_F(HitTest, PoolAndSecondStatusBit14OfALoneTarget) {
    constexpr uint32_t kCommand = 0x020000B5, kTargetCount = 0x02003EC9, kPool = 0x02003A36;
    struct Case {
        const char* what;
        uint8_t command, effect, count;
        uint16_t status2, pool;
        bool odd;  // the first draw
        bool avoided;
        uint8_t kind, slotA, slotB;
    } const cases[] = {
        {"bit 14, odd draw", 0, 0, 1, 0x4000, 0, true, false, 7, 0xFF, 2},
        {"bit 14, odd draw, pool", 6, 0, 1, 0x4000, 5, true, false, 7, 0xFF, 2},
        {"bit 14, even draw, pool", 0, 0, 1, 0x4000, 5, false, false, 6, 2, 0xFF},
        {"bit 14, even draw", 0, 0, 1, 0x4000, 0, false, true, 0, 0xFF, 0xFF},
        {"pool", 6, 0, 1, 0x0000, 0x0100, false, false, 6, 2, 0xFF},
        {"bit 13 is not bit 14", 0, 0, 1, 0x2000, 0, true, true, 0, 0xFF, 0xFF},
        {"command 2", 2, 0, 1, 0x4000, 5, true, true, 0, 0xFF, 0xFF},
        {"command 7", 7, 0, 1, 0x4000, 5, true, true, 0, 0xFF, 0xFF},
        {"an effect byte", 0, 1, 1, 0x4000, 5, true, true, 0, 0xFF, 0xFF},
        {"two targets", 0, 0, 2, 0x4000, 5, true, true, 0, 0xFF, 0xFF},
        {"targets not counted", 0, 0, 0, 0x4000, 5, true, true, 0, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetB(kCommand, c.command);
        SetB(kEffect, c.effect);
        SetB(kTargetCount, c.count);
        SetW(kStatus2 + 2, c.status2);
        SetW(kPool, c.pool);
        SetW(kStatusA, 0x1234);
        ForceDrawsWhere(1, [&](const std::vector<uint8_t>& d) { return (d[0] & 1) == (c.odd ? 1 : 0); });
        EXPECT_EQ(Test(10, 2), c.avoided);
        EXPECT_EQ(B(kEvadeKinds + 1), c.kind);
        EXPECT_EQ(B(kSlotA), c.slotA);
        EXPECT_EQ(B(kSlotB), c.slotB);
        EXPECT_EQ(W(kStatusA), c.avoided ? 0x1234 : 0);
    }
}

TEST_F(HitTest, AlwaysHittingBitsDrawNothing) {
    for (uint8_t bit : {0x20, 0x40}) {
        Reset();
        SetB(kFlags3, bit);
        SetB(kHitRate, 0);
        ForceNextRandom(0);
        EXPECT_FALSE(Test(10, 8));
        EXPECT_EQ(Draws(), 0);
    }
}

// A party member's evade kind: 6 to 8 turn the evasion into a hit without statuses; the
// slots keep the member's own index.
TEST_F(HitTest, PartyEvadeKinds) {
    struct Case {
        uint8_t physical, kindBits;
        bool avoided;
        uint8_t kind, slotA, slotB;
    } const cases[] = {
        {0x00, 0x20, false, 6, 2, 0xFF},
        {0x01, 0x40, false, 7, 0xFF, 2},
        {0x01, 0x80, false, 8, 0xFF, 0xFF},
        {0x00, 0x01, true, 1, 0xFF, 0xFF},
        {0x00, 0x00, true, 0, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << int(c.kindBits) << " physical " << int(c.physical));
        Reset();
        SetB(kFlags1, c.physical);
        SetB(0x02003E4C + 2, 0);
        SetB(kEvadeKindBits + 2 + (c.physical ? 0 : 1), c.kindBits);
        SetW(kStatusA, 0x1234);
        SetW(kStatusB, 0x5678);
        SetB(kPhysicalEvasion + 2, 0);
        SetB(kOtherEvasion + 2, 0);
        EXPECT_EQ(Test(10, 2), c.avoided);
        EXPECT_EQ(B(kEvadeKinds + 1), c.kind);
        EXPECT_EQ(B(kSlotA), c.slotA);
        EXPECT_EQ(B(kSlotB), c.slotB);
        EXPECT_EQ(W(kStatusA), c.avoided ? 0x1234 : 0);
        EXPECT_EQ(W(kStatusB), c.avoided ? 0x5678 : 0);
    }
}

TEST_F(HitTest, StatusBit4OfTheTarget) {
    // Without a curing attack bit 4 decides: hit for a non-physical attack.
    SetB(kB3, 0x80);
    SetW(kStatus1 + 8, 0x0010);
    EXPECT_FALSE(Test(10, 8));
    EXPECT_EQ(W(kRemoveRequest1 + 8), 0);
    // Bit 6 of the attack cures it and goes on (to the hit by bit 6 with rate 0).
    Reset();
    SetB(kB3, 0x80);
    SetW(kStatus1 + 8, 0x0010);
    SetB(kFlags3, 0x40);
    EXPECT_FALSE(Test(10, 8));
    EXPECT_EQ(W(kRemoveRequest1 + 8), 0x0010);
    // So does a status of status word A that the target cannot take; the same rule then
    // sends it to the evade check, where a monster misses.
    Reset();
    SetB(kB3, 0x80);
    SetW(kStatus1 + 8, 0x0010);
    SetW(kStatusA, 0x0020);
    SetB(0x0200331C + 8, 0x00);
    EXPECT_TRUE(Test(10, 8));
    EXPECT_EQ(W(kRemoveRequest1 + 8), 0x0010);
}

// Physical attacks always miss a target with status 0x0400, and one draw in four below
// 0x40 asks for that status to go.
TEST_F(HitTest, Status0x0400MissesAndGoesOneTimeInFour) {
    for (const uint8_t draw : {0x00, 0x3F, 0x40, 0xFF}) {
        SCOPED_TRACE(int(draw));
        Reset();
        SetB(kFlags1, 0x01);
        SetB(kHitRate, 200);
        SetW(kStatus1 + 8, 0x0400);
        ForceNextRandom(draw);
        EXPECT_TRUE(Test(10, 8));
        EXPECT_EQ(W(kRemoveRequest1 + 8), draw < 0x40 ? 0x0400 : 0);
        EXPECT_EQ(Draws(), 1);
    }
}

TEST_F(HitTest, KeepsAAndX) {
    SetB(kHitRate, 255);
    const After after = CallUnderContract(BtlActTestHit, Regs(0x1234, 10, 8), Contract().Reads(kXLo | kYLo).Keeps(kA | kX | kYLo));
    EXPECT_FALSE(after.regs.carry);
}

}  // namespace
}  // namespace battletest::hit_test_test
