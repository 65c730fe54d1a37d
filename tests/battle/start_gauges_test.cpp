// The start gauges (positions, the party's and the monsters' rules, the random start) and
// the party's gauge and timer bytes copied for the battle menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"

namespace start_gauges_test {

namespace {


// X runs in steps of 2: 0 to 6 are the four party slots, 8 to 18 the six monsters.
constexpr uint32_t kGauge = 0x02003219;  // + X
constexpr uint32_t kFlags = 0x02003AA0;  // + X
constexpr uint32_t kSpeed = 0x02003B19;  // + X
constexpr uint32_t kCode = 0x0200201F;
constexpr uint32_t kBattleFlags = 0x020000B0;
constexpr uint32_t kMonstersRule = 0x02003A40;
constexpr uint32_t kStageValue = 0x02003EE1;
constexpr uint32_t kRandomIndex = 0x020000BE;

class StartGauges : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        SetB(kStageValue, 0xFF);
        for (uint32_t x = 0; x <= 18; x += 2) {
            SetB(kFlags + x, 1);
            SetB(kSpeed + x, 0);  // with speed 0 a random start is 8 x position + 1
        }
    }
    static uint8_t Gauge(uint32_t x) { return B(kGauge + x); }
    void Roll(uint8_t code, bool firstStrike = false, uint8_t index = 0) {
        // A gauge of 0xFF is one still to be given a start; another value counts as already given
        // and is kept, so each roll has to begin from 0xFF.
        for (uint32_t x = 0; x <= 18; x += 2) SetB(kGauge + x, 0xFF);
        SetB(kCode, code);
        SetB(kBattleFlags, firstStrike ? 0x40 : 0);
        SetB(kRandomIndex, index);
        BtlSetRollStartGauges();
    }
};

TEST_F(StartGauges, EveryCombatantTakesAPositionOfItsOwn) {
    // From 254 the index byte wraps past 255 during the ten position draws, so that start covers
    // the end of the random table.
    for (uint8_t index : {0, 37, 101, 200, 254}) {
        Roll(0, false, index);
        std::set<uint8_t> gauges;
        for (uint32_t x = 0; x <= 18; x += 2) {
            EXPECT_EQ(Gauge(x) % 8, 1) << x;
            gauges.insert(Gauge(x));
        }
        EXPECT_EQ(gauges.size(), 10u) << "positions 0 to 9, each once";
        EXPECT_EQ(*gauges.rbegin(), 73);
        EXPECT_EQ(B(0x020000F3), 0);
    }
}

TEST_F(StartGauges, AbsentCombatantsRaiseTheRandomStart) {
    for (uint32_t x : {8u, 10u, 18u}) SetB(kFlags + x, 0);  // four party members, three monsters
    Roll(0);
    // This is 16 for each of the three absent combatants. The lowest start is then 48 + 8 x 0 + 1
    // = 49, and the absent ones get a gauge as well.
    EXPECT_EQ(B(0x020000F3), 48);
    for (uint32_t x = 0; x <= 18; x += 2) EXPECT_GE(Gauge(x), 49) << x;
}

TEST_F(StartGauges, TheArrangementAndTheFirstStrikeChooseTheRule) {
    struct Case {
        const char* name;
        uint8_t code;
        bool firstStrike;
        int party;    // -1: 8 x position + 1
        int monster;  // -1: a random start (8 x position + 1 at speed 0)
    };
    // The first strike outranks the arrangement: code 1 alone gives random starts, while code 1
    // with the flag gives the party 0xFF and the monsters 2, the same as code 3.
    for (const Case& c : {Case{"first strike", 0, true, 0xFF, 2}, Case{"side", 3, false, 0xFF, 2},
                          Case{"behind", 1, false, -1, -1}, Case{"surrounded", 2, false, -1, -1},
                          Case{"normal", 0, false, -1, -1}, Case{"behind, first strike", 1, true, 0xFF, 2}}) {
        SCOPED_TRACE(c.name);
        SetB(kMonstersRule, 0x02);  // party slot 1 takes the monsters' rule
        // Speed 50 makes a wrongly added speed visible: 50 + 8 x position + 1 leaves 3 when
        // divided by 8, not 1. Slot 1 and the monsters stay at speed 0, so that the remainder 1
        // also holds for their random starts.
        for (uint32_t x = 0; x <= 18; x += 2) SetB(kSpeed + x, x == 2 || x >= 8 ? 0 : 50);
        Roll(c.code, c.firstStrike, 90);
        for (uint32_t x : {0u, 4u, 6u}) {
            if (c.party >= 0) {
                EXPECT_EQ(Gauge(x), c.party) << x;
            } else if (c.code == 0) {
                EXPECT_GE(Gauge(x), 51) << x << ": speed, random part, position";
            } else {
                EXPECT_EQ(Gauge(x) % 8, 1) << x << ": no speed in it";
            }
        }
        for (uint32_t x : {2u, 8u, 18u}) {
            if (c.monster >= 0)
                EXPECT_EQ(Gauge(x), c.monster) << x;
            else
                EXPECT_EQ(Gauge(x) % 8, 1) << x;
        }
    }
}

TEST_F(StartGauges, AStartPastTheTopIsFull) {
    for (uint32_t x = 0; x <= 18; x += 2) SetB(kSpeed + x, 200);
    Roll(0, false, 3);
    int full = 0;
    for (uint32_t x = 0; x <= 18; x += 2) full += Gauge(x) == 0xFF;
    EXPECT_GE(full, 1) << "at least the combatant at position 9 (200 + 72 > 255)";
    // The start is one byte, so it has to be capped: 200 + 73 is 273, which would wrap to 17.
    // Position 0 gives 201, the lowest start possible here.
    for (uint32_t x = 0; x <= 18; x += 2) EXPECT_GE(Gauge(x), 201) << x;
}

TEST_F(StartGauges, GaugesAlreadyGivenOrAStageDisplayLeaveGaugesButSpendPositions) {
    SetB(kGauge + 6, 0x30);
    SetB(kCode, 0);
    SetB(kRandomIndex, 10);
    BtlSetRollStartGauges();
    EXPECT_EQ(Gauge(6), 0x30);

    SetB(kStageValue, 3);
    Roll(0, false, 50);
    for (uint32_t x = 0; x <= 18; x += 2) EXPECT_EQ(Gauge(x), 0xFF) << x;
    // Each combatant takes its position even when no gauge is set, which moves the index from 50
    // to 60; skipping those draws would shift the random numbers that follow.
    EXPECT_EQ(B(kRandomIndex), 60) << "ten position draws, no random start";
}

TEST_F(StartGauges, HighestBitNumber) {
    struct Case {
        uint16_t a;
        uint16_t x;
        bool carry;
    };
    // 0x0000 and 0x0001 both give X = 0, so only the carry tells "no bit" from bit 0. With two
    // bits set, as in 0x0300, the higher one wins: 9, not 8.
    for (const Case& c : {Case{0x0000, 0, false}, Case{0x0001, 0, true}, Case{0x0002, 1, true},
                          Case{0x0200, 9, true}, Case{0x0300, 9, true}, Case{0x8000, 15, true}}) {
        const auto after = battletest::CallUnderContract(
            BtlSetHighestBitNumber, {c.a, 0, 0x1234},
            battletest::Contract().Reads(battletest::kA).Keeps(battletest::kY));
        EXPECT_EQ(after.regs.x, c.x) << c.a;
        EXPECT_EQ(after.regs.carry, c.carry) << c.a;
        EXPECT_EQ(after.regs.a, 0) << c.a;
    }
}

TEST_F(StartGauges, ThePartysGaugesAreCopiedLessOne) {
    const uint8_t gauges[4] = {0x00, 0x01, 0x80, 0xFF};
    for (uint32_t s = 0; s < 4; ++s) {
        SetB(kGauge + 2 * s, gauges[s]);
        // The two timer bytes of a slot lie side by side and are spread into separate runs of
        // four: 0x10 to 0x13 from 0x02002026 and 0x20 to 0x23 from 0x0200202A. A fifth slot would
        // land on 0x0200202E, which the last check watches.
        SetB(0x02003B04 + 2 * s, 0x10 + s);
        SetB(0x02003B05 + 2 * s, 0x20 + s);
    }
    SetB(kGauge + 8, 0x44);  // a monster's: not copied
    BtlSetPublishPartyGauges();
    // The subtraction wraps: a gauge of 0x00 is copied as 0xFF, and a full 0xFF as 0xFE.
    const uint8_t copies[4] = {0xFF, 0x00, 0x7F, 0xFE};
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(B(0x02002022 + s), copies[s]) << s;
        EXPECT_EQ(B(0x02002026 + s), 0x10 + s) << s;
        EXPECT_EQ(B(0x0200202A + s), 0x20 + s) << s;
    }
    EXPECT_EQ(B(0x0200202E), 0xFF) << "nothing past the four slots";
}

}  // namespace

}  // namespace start_gauges_test
