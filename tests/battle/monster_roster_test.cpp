// The roster of monster kinds, the escape threshold and the escape bits.
#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "game/battle/monsters.h"

namespace {

using battletest::OwnBit;

// A monster takes part only if several bytes agree, so SetUp() opens the mask for all six and
// Monster() supplies presence, group and record flags. A test then closes one condition at a time.
class MonsterRosterTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        SetB(0x02003409, 0x3F);  // every monster may count
    }
    // A present monster of a group; its record flags byte.
    void Monster(uint32_t y, uint16_t group, uint8_t recordFlags = 0) {
        SetB(0x02003AA0 + y, 0x01);
        SetW(0x02003380 + y, group);
        SetB(0x02003C80 + y, recordFlags);
    }
    // Four id words at odd addresses, with the four counts straight after them; an unused id reads
    // 0xFFFF and its count 0.
    std::vector<uint16_t> Ids() { return {W(0x0200200D), W(0x0200200F), W(0x02002011), W(0x02002013)}; }
    std::vector<uint16_t> Counts() { return {W(0x02002015), W(0x02002017), W(0x02002019), W(0x0200201B)}; }
    uint8_t Kinds() { return B(0x02003ECA); }
    uint8_t Threshold() { return B(0x02003A3B); }
    uint8_t EscapeBits() { return B(0x020000B1) & 0x06; }
};

TEST_F(MonsterRosterTest, GroupsInTheOrderFirstMetWithTheirCounts) {
    Monster(8, 0x0101);
    Monster(10, 0x0202);
    Monster(12, 0x0101);
    Monster(14, 0x0101);
    BtlRefreshMonsterRoster();
    EXPECT_EQ(Ids(), (std::vector<uint16_t>{0x0101, 0x0202, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(Counts(), (std::vector<uint16_t>{3, 1, 0, 0}));
    EXPECT_EQ(Kinds(), 2);
    // Each plain monster adds 2, whatever its group: four monsters make 8.
    EXPECT_EQ(Threshold(), 8);
}

TEST_F(MonsterRosterTest, AFifthGroupIsLeftOutAndAKeptOutMonsterOnlyCountsForEscape) {
    for (uint32_t y = 8; y <= 16; y += 2) Monster(y, static_cast<uint16_t>(y));
    Monster(18, 0x0099);
    SetB(0x02003C95 + 18, 0x04);
    BtlRefreshMonsterRoster();
    EXPECT_EQ(Ids(), (std::vector<uint16_t>{8, 10, 12, 14}));
    EXPECT_EQ(Counts(), (std::vector<uint16_t>{1, 1, 1, 1}));
    EXPECT_EQ(Kinds(), 4);
    // All six add their 2, including the fifth group at 16 and the monster at 18 that is missing
    // from the roster.
    EXPECT_EQ(Threshold(), 12);
}

TEST_F(MonsterRosterTest, MonstersThatDoNotCount) {
    // The flags 0x09 would raise the threshold and set both escape bits if the monster counted, so
    // a single one slipping through changes the results below.
    Monster(8, 1, 0x09);
    Monster(10, 2, 0x09);
    Monster(12, 3, 0x09);
    Monster(14, 4, 0x09);
    SetB(0x02003AA0 + 8, 0x00);              // absent
    // Monsters have their own bits in the upper half of the word, and the shift brings them down
    // to this byte.
    SetB(0x02003A3A, OwnBit(10) >> 8);       // fallen
    SetB(0x02003409, 0x3F & ~(OwnBit(12) >> 8));  // may not count
    SetW(0x02003EE4 + 14, 0x0040);           // status bit 6
    SetB(0x020000B1, 0xF9);
    BtlRefreshMonsterRoster();
    EXPECT_EQ(Kinds(), 0);
    EXPECT_EQ(Ids(), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(Threshold(), 0);
    EXPECT_EQ(B(0x020000B1), 0xF9) << "other bits kept, escape bits cleared";
}

TEST_F(MonsterRosterTest, ThresholdAndEscapeBits) {
    struct Case {
        const char* what;
        uint8_t record, arrangement, flags, setA, alt, partyOnSide;
        uint8_t threshold, bits;
    };
    // Two plain monsters give the base of 4. Record bit 0 on the second raises it to 8, but
    // arrangement 3 or flag 0x40 brings it to 0 all the same. Record bit 3 leaves the threshold
    // alone and sets both escape bits.
    const Case cases[] = {
        {"plain", 0x00, 0, 0x00, 0x00, 0, 0, 4, 0},
        {"record bit 0", 0x01, 0, 0x00, 0x00, 0, 0, 8, 0},
        {"arrangement 3", 0x01, 3, 0x00, 0x00, 0, 0, 0, 0},
        {"forced to 0", 0x01, 0, 0x40, 0x00, 0, 0, 0, 0},
        {"record bit 3", 0x08, 0, 0x00, 0x00, 0, 0, 4, 0x06},
        {"progress stopped", 0x00, 0, 0x00, 0x00, 1, 0, 4, 0x02},
        {"arrangement 2 with both sets", 0x00, 2, 0x00, 0x01, 0, 0, 4, 0x02},
        {"arrangement 2 with one set", 0x00, 2, 0x00, 0x00, 0, 0, 4, 0x00},
        {"party on the monster side", 0x00, 0, 0x00, 0x00, 0, 1, 4, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh fixture. The calls stay paired: this one closes the SetUp() run
        // by the framework, and the framework's own TearDown() closes the last one made here.
        TearDown();
        SetUp();
        Monster(8, 1, 0);
        Monster(10, 2, c.record);
        SetB(0x0200201F, c.arrangement);
        SetB(0x020000B0, c.flags);
        SetB(0x02002F2F, 0x03);
        SetB(0x02002EAC, c.setA);
        // The second set is never empty, so setA decides the arrangement 2 rows: 0x01 fills both
        // sets, and 0x00 leaves one empty.
        SetB(0x02002EAD, 0x02);
        SetB(0x02003A97, c.alt);
        SetB(0x02003A42, c.partyOnSide);
        BtlRefreshMonsterRoster();
        EXPECT_EQ(Threshold(), c.threshold);
        EXPECT_EQ(EscapeBits(), c.bits);
    }
}

}  // namespace
