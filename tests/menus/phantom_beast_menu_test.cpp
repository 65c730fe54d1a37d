// The phantom beast menu's rules, opened by its runner: which order position a row shows,
// deciding by row kind (unequip, equip, a beast held by another asked first and moved on
// "yes"), the first press selecting and the second deciding, the character change that
// skips empty positions and characters from 12, and the exits over real host frames.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/memory_map.h"
#include "menus/phantom_beast_menu.h"
#include "phantom_beast_fixture.h"

namespace phantom_beast_menu_test {
namespace {

using PhantomBeastTest = phantom_beast_fixture::PhantomBeastMenuTest;

TEST_F(PhantomBeastTest, RowsShowTheirOrderPositionAndPosition26TakesRow23OnceOwned) {
    const struct {
        int r, position;
    } cases[] = {{0, 0}, {21, 21}, {22, 22}, {23, 23}, {25, 25}, {26, 27}, {29, 30}, {30, 255}, {-1, 255}};
    for (const auto& c : cases) EXPECT_EQ(MenuPhantomBeastRowPosition(c.r), c.position) << c.r;
    Own(26);
    EXPECT_EQ(MenuPhantomBeastRowPosition(22), 26);
    Join(0, 0);
    RunOpen(0, [](cPhantomBeastMenu& menu) {
        EXPECT_EQ(menu.items[23].position, 26);
        EXPECT_EQ(menu.items[23].kind, cPhantomBeastItem::kOwned);
        EXPECT_EQ(menu.items[0].kind, cPhantomBeastItem::kUnequip);
        EXPECT_EQ(menu.items[1].kind, cPhantomBeastItem::kNotOwned);
    });
}

TEST_F(PhantomBeastTest, DecidingActsByTheRowsKind) {
    Own(3);
    Own(5);
    Join(0, 0);
    Join(1, 1);
    RecordOf(0)[30] = 5;
    RecordOf(1)[30] = 3;
    RunOpen(0, [](cPhantomBeastMenu& menu) {
        // Not owned: nothing.
        menu.SelectRow(2);
        menu.Decide();
        EXPECT_EQ(RecordOf(0)[30], 5);
        // Its own beast: nothing.
        menu.SelectRow(6);
        menu.Decide();
        EXPECT_EQ(RecordOf(0)[30], 5);
        EXPECT_EQ(menu.nextState, cPhantomBeastMenu::kList);
        // Unequip.
        menu.SelectRow(0);
        menu.Decide();
        EXPECT_EQ(RecordOf(0)[30], 255);
        // A free owned beast: equipped at once.
        menu.SelectRow(6);
        menu.Decide();
        EXPECT_EQ(RecordOf(0)[30], 5);
        // Held by another: the confirmation first, nothing changed yet; "yes" moves it.
        menu.SelectRow(4);
        menu.Decide();
        EXPECT_EQ(menu.nextState, cPhantomBeastMenu::kConfirm);
        EXPECT_EQ(menu.holder, 1);
        EXPECT_EQ(RecordOf(0)[30], 5);
        EXPECT_EQ(RecordOf(1)[30], 3);
        menu.ConfirmYes();
        EXPECT_EQ(RecordOf(0)[30], 3);
        EXPECT_EQ(RecordOf(1)[30], 255);
        EXPECT_EQ(menu.nextState, cPhantomBeastMenu::kList);
        // "No" closes without a change.
        RecordOf(1)[30] = 5;
        menu.SelectRow(6);
        menu.Decide();
        ASSERT_EQ(menu.nextState, cPhantomBeastMenu::kConfirm);
        menu.CloseConfirm();
        EXPECT_EQ(RecordOf(0)[30], 3);
        EXPECT_EQ(RecordOf(1)[30], 5);
    });
}

TEST_F(PhantomBeastTest, TheFirstPressSelectsAndAPressOnTheSelectedRowArmsTheDecide) {
    Join(0, 0);
    RunOpen(0, [](cPhantomBeastMenu& menu) {
        menu.PressRow(3);
        EXPECT_EQ(menu.selectedRow, 3);
        EXPECT_EQ(menu.selectedPosition, 2);
        EXPECT_EQ(menu.pressedSelected, 0);
        menu.PressRow(3);
        EXPECT_EQ(menu.pressedSelected, 1);
        menu.PressRow(0);
        EXPECT_EQ(menu.selectedPosition, 255);
        EXPECT_EQ(menu.pressedSelected, 0);
    });
}

TEST_F(PhantomBeastTest, TheCharacterChangesOverThePartySkippingEmptyPlacesAndCharactersFrom12) {
    Join(4, 0);
    RunOpen(0, [](cPhantomBeastMenu& alone) {
        EXPECT_EQ(alone.character, 4);
        alone.ChangeCharacter(0);
        EXPECT_EQ(alone.character, 4) << "a party of one";
        EXPECT_EQ(alone.partyPosition, 0);
    });

    Join(2, 2);
    Join(12, 3);
    RecordOf(12)[0] = 12;
    RunOpen(0, [](cPhantomBeastMenu& menu) {
        menu.ChangeCharacter(0);
        EXPECT_EQ(menu.partyPosition, 2);
        EXPECT_EQ(menu.character, 2);
        menu.ChangeCharacter(0);
        EXPECT_EQ(menu.character, 4) << "position 3 holds character 12: skipped";
        menu.ChangeCharacter(1);
        EXPECT_EQ(menu.character, 2);
    });
    RunOpen(2, [](cPhantomBeastMenu& menu) {
        EXPECT_EQ(menu.partyPosition, 2);
        EXPECT_EQ(menu.character, 2) << "the member at the position the runner was given";
    });
}

TEST_F(PhantomBeastTest, InKeyModeTheListScrollsOnceTheCursorPassesTheSixthVisibleRow) {
    Join(0, 0);
    RunOpen(0, [](cPhantomBeastMenu& menu) {
        const struct {
            int top, selected, newTop;
        } cases[] = {{0, 5, 0}, {0, 6, 1}, {0, 12, 7}, {10, 15, 10}, {10, 16, 11}, {10, 9, 9}, {10, 0, 0}};
        for (const auto& c : cases) {
            menu.list.SetScrollPos(c.top, 0);
            ASSERT_EQ(menu.list.topRow, c.top);
            menu.selectedRow = c.selected;
            menu.KeepSelectionVisible();
            EXPECT_EQ(menu.list.topRow, c.newTop) << "top " << c.top << " selected " << c.selected;
        }
    });
}

TEST_F(PhantomBeastTest, BackLeavesToTheMainMenuAndTheTimerWins) {
    Own(3);
    Join(0, 0);
    Join(1, 1);
    RecordOf(1)[30] = 3;
    EXPECT_EQ(RunOpen(0, [](cPhantomBeastMenu&) {}), 0x02010000u);
    const uint32_t word = RunOpen(0, [](cPhantomBeastMenu& menu) {
        menu.SelectRow(4);  // beast 3, held by member 1: the confirmation asks
        menu.Decide();
        EXPECT_EQ(menu.nextState, cPhantomBeastMenu::kConfirm);
        EmuMapWrite8(0x02001188, 0x10);
        EmuMapWrite16(0x02001189, 0);
    });
    EXPECT_EQ(word, 0x02000000u) << "the timer's exit wins over back, in the confirmation too";
    EmuMapWrite8(0x02001188, 0);
}

}  // namespace
}  // namespace phantom_beast_menu_test
