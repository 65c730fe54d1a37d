/*
 * Checks how a menu entry is placed on the command grid and found again, and which template
 * command each character and entry gives. The placing is plain arithmetic on its arguments, except
 * for the compact count of present targets, which reads battle RAM and so needs the fixture.
 */
#include <gtest/gtest.h>

#include "battle_ram_fixture.h"
#include "battle_ui/parts/char_menu_grid.h"

namespace char_menu_grid_test {

TEST(CharMenuGrid, CommandOrderAndItsMirror) {
    // Setting 1: entries 0-7 at 0, 4, 1, 5, 3, 6, 2, 7; setting 2 mirrors left to right.
    const int plain[8] = {0, 4, 1, 5, 3, 6, 2, 7};
    // Setting 2 turns place p of a row of four into 3 - p, so entry 1 moves from 4 to 7 and entry
    // 4 from 3 to 0.
    const int mirrored[8] = {3, 7, 2, 6, 0, 5, 1, 4};
    for (int e = 0; e < 8; ++e) {
        EXPECT_EQ(BCmdGridPosition(e, false, 0, 1), plain[e]) << e;
        EXPECT_EQ(BCmdGridPosition(e, false, 0, 2), mirrored[e]) << e;
        for (int setting : {1, 2})
            for (int mode : {0, 1, 4})
                EXPECT_EQ(BCmdGridEntry(BCmdGridPosition(e, false, mode, setting), mode, setting), e)
                    << "inverse " << e << " mode " << mode << " setting " << setting;
    }
    EXPECT_EQ(BCmdGridPosition(0, true, 0, 2), 3) << "mirrored: entry 0 at position 3";
    EXPECT_EQ(BCmdGridPosition(7, true, 0, 2), 4) << "and the member button at 4";
    EXPECT_EQ(BCmdMemberPosition(2), 4);
    EXPECT_EQ(BCmdMemberPosition(1), 7);
    // The command order of setting 2 puts entry 2 at 2, so the 1 here shows that mode 1 uses
    // another order.
    EXPECT_EQ(BCmdGridPosition(2, false, 1, 2), 1) << "targets: mirrored target order";
    // The answer 0 is also a valid place, so the result alone does not reveal an index out of
    // range.
    EXPECT_EQ(BCmdGridPosition(8, false, 0, 1), 0) << "beyond the grid";
    EXPECT_EQ(BCmdGridPosition(-1, false, 0, 1), 0);
    EXPECT_EQ(BCmdGridEntry(9, 0, 1), 0);
}

class CharMenuGridTargets : public battleram::BattleRamTest {};

TEST_F(CharMenuGridTargets, CompactCountsPresentTargets) {
    // Monsters 1, 3 and 4 present.
    for (int m : {1, 3, 4}) PlantMonster(m, 10 + m, 50);
    // Entry 4 has monsters 1 and 3 before it, hence 2.
    struct Case {
        int entry, position;
    } const cases[] = {
        {1, 0},  // the first present monster
        {3, 1},
        {4, 2},
        {2, 3},  // not present: every present one counts
    };
    for (const Case& c : cases) EXPECT_EQ(BCmdGridPosition(c.entry, true, 2, 1), c.position) << c.entry;
    EXPECT_EQ(BCmdGridPosition(4, false, 2, 1), 4) << "without compact the entry stands for itself";
}

// Characters 12 and -1 and entry 8 lie outside the table and answer 255.
TEST(CharMenuGrid, TemplatesOfTheFirstTwelveCharacters) {
    struct Case {
        int character, entry;
        bool graphic18;
        int command;
    } const cases[] = {
        {0, 0, false, 0},  {0, 1, false, 3},  {0, 1, true, 4},  // 3 shown as 4 under graphic 18
        {1, 1, false, 5},  {8, 1, false, 14}, {10, 1, false, 19},
        {11, 0, false, 16}, {11, 1, false, 17},
        {5, 2, false, 2},  {5, 3, false, 1},  {5, 4, false, 21}, {5, 5, false, 20}, {5, 6, false, 30},
        {5, 7, false, 240},
        {12, 1, false, 255}, {-1, 0, false, 255}, {3, 8, false, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BCmdTemplateCommand(c.character, c.entry, c.graphic18), c.command) << c.character << "/" << c.entry;
}

}  // namespace char_menu_grid_test
