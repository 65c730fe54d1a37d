/*
 * Checks where target regions and cursors land over combatants, and which cursor positions count
 * as off screen. The fixture writes positions and sizes into battle RAM; the placement calls take
 * the battle side from there too, so a side must be written before the call that depends on it.
 */
#include <gtest/gtest.h>

#include "battle_ram_fixture.h"
#include "battle_ui/parts/target_selection.h"

namespace target_placement_test {

class TargetPlacement : public battleram::BattleRamTest {
protected:
    void SetUp() override {
        BattleRamTest::SetUp();
        SetB(0x02008007 + 2, 200), SetB(0x0200800F + 2, 60);  // party slot 1 at (200, 60)
        SetB(0x02007FE3, 100), SetB(0x02007FEF, 80);          // monster 0 at (100, 80)
        SetB(0x02008103, 2), SetB(0x02008104, 5);             // 16 x 40 pixels
    }
};

// The two scale fields fit pixels divided by 32: the raised width gives 24 / 32 = 0.75, the height
// 40 / 32 = 1.25.
TEST_F(TargetPlacement, RegionsOverPartyAndMonsters) {
    EXPECT_EQ(BCmdPartyRegion(1), (BCmdPlacement{360, 94, 0.75f, 0.8125f, 0}));
    // The monster's width is raised to 24 for the region.
    EXPECT_EQ(BCmdMonsterRegion(0), (BCmdPlacement{160, 138, 0.75f, 1.25f, 0}));
}

TEST_F(TargetPlacement, CursorFacingBySide) {
    struct Case {
        int side;
        bool partyRule;
        BCmdPlacement cursor;
    } const cases[] = {
        {0, true, {352, 68, 1.0f, 1.0f, 1}},
        {1, true, {400, 68, 1.0f, 1.0f, 0}},
        {3, true, {352, 68, 1.0f, 1.0f, 1}},   // slots 0-1 face the other way in a side attack
        {0, false, {400, 68, 1.0f, 1.0f, 0}},  // monster rule: side 0 faces 0
        {2, false, {352, 68, 1.0f, 1.0f, 1}},  // centre 212 >= 120
    };
    for (const Case& c : cases) {
        SetB(battleram::kBattleSide, c.side);
        EXPECT_EQ(BCmdPartyCursor(1, c.partyRule), c.cursor) << c.side << "/" << c.partyRule;
    }
    // The loop leaves side 2 behind, so it is reset here. The monster's centre is x minus half its
    // width, 100 - 8 = 92.
    SetB(battleram::kBattleSide, 0);
    EXPECT_EQ(BCmdMonsterCursor(0), (BCmdPlacement{184, 106, 1.0f, 1.0f, 0}));
    SetB(battleram::kBattleSide, 3);  // centre 92 < 120
    EXPECT_EQ(BCmdMonsterCursor(0), (BCmdPlacement{152, 106, 1.0f, 1.0f, 1}));
}

// The x limits fit one unsigned compare after adding 16: 464 gives 480 and passes, while -17 gives
// -1, which wraps to a huge value.
TEST(TargetCursor, OffScreenComparesUnsigned) {
    struct Case {
        int x, y;
        bool off;
    } const cases[] = {{464, 0, false}, {465, 0, true}, {-16, 0, false}, {-17, 0, true},
                       {0, 304, false}, {0, 305, true}, {0, -17, true}, {-5000, -5000, true}};
    for (const Case& c : cases) EXPECT_EQ(BCmdIsCursorOffScreen(c.x, c.y), c.off) << c.x << "," << c.y;
}

}  // namespace target_placement_test
