// Random encounters of the world map's ground view, on the field's zero page: rates by
// equipment and region, the shared danger counter, formations by slot, the seen-formation
// pick and the battle background.
#include <gtest/gtest.h>

#include "game/worldmap/ground_travel.h"
#include "machine/cpu_ops.h"
#include "support/ground_travel_world.h"

namespace worldmap_encounters_test {

using namespace ground;

namespace {

constexpr uint32_t kCounter = 0x02001F6E, kEquip = 0x020011DF, kTerrain = 0x020011F9;
// The formation is a word, so the background starts two bytes on; the byte after the background is
// cleared with it.
constexpr uint32_t kFormation = 0x020011E0, kBackground = 0x020011E2, kFlags = 0x020011E4;
constexpr uint32_t kBackup = 0x02001200;
// kSeen is a bit field of 64 bytes, lowest bit first: formation 74 is byte 9, bit 2. The cursor
// holds the byte where the last search stopped.
constexpr uint32_t kCursor = 0x02001FA5, kSeen = 0x02001DDD;

// The fixture plants one region, one group and four formations, so that a test needs to set only
// the rate class, the counter and the random bytes to decide the outcome.
class WorldEncounterTest : public ::testing::Test {
protected:
    World world_;
    // The saved tile (0x45, 0x67) is region (0x67 >> 5) * 8 + (0x45 >> 5) = 26 of world 0.
    static constexpr uint32_t kRegion = 26;
    void SetUp() override {
        SetB(0x02001F60, 0x45);
        SetB(0x02001F61, 0x67);
        SetB(kTerrain, 0x00);  // terrain 0: rate sub-field 3, group sub-table 0
        PlantRegionGroup(0, kRegion, 0, 5);
        PlantFormations(5, 0x0150, 0x0151, 0x0152, 0x0153);
        // The field's zero page in its backup, to tell it from the world map's.
        for (uint32_t i = 0; i < 256; ++i) SetB(kBackup + i, 0xA0 ^ i);
    }
    // Rate class `c` for terrain 0 (sub-field 3).
    void RateClass(uint32_t c) { PlantRegionRates(0, kRegion, static_cast<uint8_t>(c << 6)); }
    // The result comes back in the low byte of the accumulator: 1 for a battle, 0 for none. The
    // stack pointer must return to where it was, or the caller's own stack data would be misread.
    uint32_t Check() {
        const uint32_t stack = EmuStackPointer;
        WmCheckRandomEncounter();
        EXPECT_EQ(EmuStackPointer, stack);
        return emu::Get<8>(emu::kA);
    }
    // The check works on the field's zero page at 0x02000000 and must leave it copied in the
    // backup, whether or not a battle starts. The pattern planted in SetUp differs from byte to
    // byte, so a skipped or shifted copy shows.
    void ExpectZeroPageInBackup() {
        for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(B(kBackup + i), B(0x02000000 + i)) << i;
    }
};

TEST_F(WorldEncounterTest, RatesByEquipmentAndClassRaiseTheCounter) {
    struct Case {
        uint8_t equip;
        uint32_t rateClass;
        uint16_t increment;
    };
    // Classes 0 to 3 add 0xC0, 0x60, 0x180 and 0. Equipment bit 0 halves that, bit 1 makes it 0
    // and wins over bit 0, and 0xFC shows that the higher bits are ignored.
    const Case cases[] = {{0, 0, 0xC0}, {0, 1, 0x60}, {0, 2, 0x180}, {0, 3, 0},  {1, 0, 0x60}, {1, 1, 0x30},
                          {1, 2, 0xC0}, {2, 0, 0},    {2, 2, 0},     {3, 1, 0},  {0xFC, 0, 0xC0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "equip " << int(c.equip) << " class " << c.rateClass);
        RateClass(c.rateClass);
        SetB(kEquip, c.equip);
        SetW(kCounter, 0x0100);
        NextRandomA(0xFF);  // never below the high byte
        EXPECT_EQ(Check(), 0u);
        EXPECT_EQ(W(kCounter), 0x0100 + c.increment);
        EXPECT_EQ(B(0x0200001A), c.rateClass);
        ExpectZeroPageInBackup();
    }
}

TEST_F(WorldEncounterTest, TheCounterSaturatesAndTheRandomByteMustBeBelowItsHighByte) {
    RateClass(0);
    // 0xFF80 + 0xC0 would overflow to 0x0040 and lose the danger built up, so the counter is held
    // at 0xFF00. A random 0xFF is still not below its high byte.
    SetW(kCounter, 0xFF80);
    NextRandomA(0xFF);
    EXPECT_EQ(Check(), 0u);
    EXPECT_EQ(W(kCounter), 0xFF00);

    SetW(kCounter, 0x0540);  // 0x0600 after the increment: high byte 6
    NextRandomA(6);
    EXPECT_EQ(Check(), 0u) << "equal is no battle";
    EXPECT_EQ(W(kCounter), 0x0600);
    SetW(kCounter, 0x0540);
    NextRandomA(5);
    EXPECT_EQ(Check(), 1u);
    // A battle starts the count again from 0, while a failed roll keeps the raised value.
    EXPECT_EQ(W(kCounter), 0u);

    SetW(kCounter, 0x0000);  // high byte 0 even after 0xC0
    NextRandomA(0);
    EXPECT_EQ(Check(), 0u);
}

TEST_F(WorldEncounterTest, TheSlotFollowsTheSecondRandomByte) {
    RateClass(0);
    struct Case {
        uint8_t r;
        uint16_t formation;
    };
    // The pairs sit on both sides of each border: slots 0 to 2 take 80 of the 256 values each, the
    // last slot only the 16 from 0xF0 up.
    const Case cases[] = {{0x00, 0x150}, {0x4F, 0x150}, {0x50, 0x151}, {0x9F, 0x151},
                          {0xA0, 0x152}, {0xEF, 0x152}, {0xF0, 0x153}, {0xFF, 0x153}};
    for (const Case& c : cases) {
        // With the high byte at 0xFF and a first random byte of 0 the battle is certain, which
        // leaves only the slot to the second byte.
        SetW(kCounter, 0xFF00);
        NextRandomA(0);
        NextRandomB(c.r);
        SetB(0x02001ED7, 0);
        ASSERT_EQ(Check(), 1u);
        EXPECT_EQ(W(kFormation), c.formation) << std::hex << int(c.r);
        EXPECT_EQ(B(kFlags), 0);
        EXPECT_EQ(B(0x02000024), 5);
        ExpectZeroPageInBackup();
    }
    SetW(kCounter, 0xFF00);
    NextRandomA(0);
    SetB(0x02001ED7, 0x10);  // flag 700
    ASSERT_EQ(Check(), 1u);
    EXPECT_EQ(B(kFlags), 0x08);
}

TEST_F(WorldEncounterTest, GroupFFPicksAFoughtFormationAndMovesTheCursor) {
    RateClass(0);
    PlantRegionGroup(0, kRegion, 0, 0xFF);
    // Not even a battle: the flags byte says a seen-formation battle.
    SetW(kCounter, 0);
    SetB(kFlags, 0);
    EXPECT_EQ(Check(), 0u);
    EXPECT_EQ(B(kFlags), 0x0F);

    SetB(kSeen + 9, 0x24);  // formations 74 and 77
    SetB(kSeen + 40, 0x01);  // formation 320
    SetB(kCursor, 0x47);     // the next search starts at byte (0x48 & 0x3F) = 8
    // Byte 8 is empty, so the search stops at byte 9 and the cursor with it. The second random
    // byte gives the bit to start from: from 0 the next set bit is 2 (9 * 8 + 2 = 74), from 3 it
    // is 5 (77).
    for (const auto& [k, formation, cursor] : {std::tuple{0, 74, 9}, std::tuple{3, 77, 9}}) {
        SetB(kCursor, 0x47);
        SetW(kCounter, 0xFF00);
        NextRandomA(0);
        NextRandomB(static_cast<uint8_t>(k));
        ASSERT_EQ(Check(), 1u);
        EXPECT_EQ(W(kFormation), formation);
        EXPECT_EQ(B(kCursor), cursor);
        EXPECT_EQ(B(kFlags), 0x0F);
        EXPECT_EQ(W(0x0200001E), 9u * 8);
        EXPECT_EQ(B(0x0200001A), 0x24);
        ExpectZeroPageInBackup();
    }
    // From byte 10 on the next fought byte is 40; the search wraps round.
    SetW(kCounter, 0xFF00);
    NextRandomA(0);
    ASSERT_EQ(Check(), 1u);
    // Byte 40 has a single bit set, so the formation is certain without choosing the second random
    // byte.
    EXPECT_EQ(W(kFormation), 320);
    SetW(kCounter, 0xFF00);
    NextRandomA(0);
    ASSERT_EQ(Check(), 1u);
    // Byte 9 has two set bits and the second random byte is not chosen here, so only the byte
    // number is compared.
    EXPECT_EQ(W(kFormation) >> 3, 9u) << "wrapped past byte 63 to byte 9";
}

TEST_F(WorldEncounterTest, NoFoughtFormationMeansNoBattle) {
    RateClass(0);
    PlantRegionGroup(0, kRegion, 0, 0xFF);
    SetW(kCounter, 0xFF00);
    NextRandomA(0);
    SetW(kFormation, 0x1234);
    // With no bit set the search must end by itself after going round, report no battle and leave
    // the formation word alone.
    EXPECT_EQ(Check(), 0u);
    EXPECT_EQ(W(kFormation), 0x1234);
    ExpectZeroPageInBackup();
}

TEST_F(WorldEncounterTest, TheRegionComesFromTheSavedTileNotThePartysTile) {
    RateClass(3);  // no encounters in region 26
    PlantRegionRates(0, 0, 0x00);
    PlaceParty(0, 0);  // region 0 would have them
    SetW(kCounter, 0xFF00);
    NextRandomA(0);
    // The counter and random byte would make a battle certain, so the 0 also shows that a rate of
    // 0 ends the check before the roll.
    EXPECT_EQ(Check(), 0u);
}

TEST_F(WorldEncounterTest, BattleBackgroundsAndSelectorsByWorldAndTerrain) {
    struct Case {
        uint8_t world, terrain;
        uint8_t background;
        uint16_t rateSelector, groupSelector;
    };
    // Only the low three bits of the terrain count (0xFB acts as 3), and any non-zero world here,
    // 2 and 0x80 included, uses the second background row. The selectors depend on the terrain
    // alone.
    const Case cases[] = {{0, 0, 0x00, 3, 0}, {0, 2, 0x02, 1, 2}, {0, 5, 0x05, 0, 3}, {1, 2, 0x2F, 1, 2},
                          {1, 4, 0x05, 3, 0}, {1, 0xFB, 0x03, 2, 1}, {2, 2, 0x2F, 1, 2}, {0x80, 4, 0x05, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << int(c.world) << " terrain " << int(c.terrain));
        SetW(0x02001F64, c.world);
        SetB(kTerrain, c.terrain);
        // A non-zero byte is planted so that the clearing of the background's high byte can be
        // seen.
        SetB(0x020011E3, 0x99);
        WmSetBattleBackground();
        EXPECT_EQ(B(kBackground), c.background);
        EXPECT_EQ(B(0x020011E3), 0);
        EXPECT_EQ(W(0x02000022), c.rateSelector);
        EXPECT_EQ(W(0x02000020), c.groupSelector);
    }
    // Every terrain of both worlds.
    constexpr uint8_t kBackgrounds[2][8] = {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
                                            {0x00, 0x01, 0x2F, 0x03, 0x05, 0x05, 0x06, 0x07}};
    // The second world differs from the first only at terrain 2 (0x2F) and terrain 4 (0x05); the
    // selectors need one row for both.
    constexpr uint16_t kRateSelectors[8] = {3, 2, 1, 2, 3, 0, 3, 3}, kGroupSelectors[8] = {0, 1, 2, 1, 0, 3, 0, 0};
    for (uint8_t world = 0; world < 2; ++world) {
        for (uint8_t terrain = 0; terrain < 8; ++terrain) {
            SCOPED_TRACE(testing::Message() << "world " << int(world) << " terrain " << int(terrain));
            SetW(0x02001F64, world);
            SetB(kTerrain, terrain);
            WmSetBattleBackground();
            EXPECT_EQ(B(kBackground), kBackgrounds[world][terrain]);
            EXPECT_EQ(W(0x02000022), kRateSelectors[terrain]);
            EXPECT_EQ(W(0x02000020), kGroupSelectors[terrain]);
        }
    }
}

}  // namespace

}  // namespace worldmap_encounters_test
