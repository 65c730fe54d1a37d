// The phantom beast menu's rules, opened by its runner and played with the player's keys
// and finger through host frames: which order position a row shows; deciding by row kind
// (unequip, equip, a beast held by another asked first and moved on "yes"); a finger's
// first tap on a row selecting and a second tap on it deciding; the shoulder keys changing
// the character over the party, skipping empty positions and characters from 12; the list
// following the key cursor; and the exits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/memory_map.h"
#include "menus/phantom_beast_menu.h"
#include "phantom_beast_fixture.h"

namespace phantom_beast_menu_test {
namespace {

using PhantomBeastTest = phantom_beast_fixture::PhantomBeastMenuTest;
namespace keys = listinput::keys;
using phantom_beast_fixture::Beat;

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

// The key cursor walks the rows and the confirm key decides the row it stands on. Row r
// (from 1) shows beast r - 1.
TEST_F(PhantomBeastTest, TheConfirmKeyDecidesTheCursorRowByItsKind) {
    Own(3);
    Own(5);
    Join(0, 0);
    Join(1, 1);
    RecordOf(0)[30] = 5;
    RecordOf(1)[30] = 3;
    std::vector<Beat> beats;
    auto then = [&beats](Beat check) { beats.push_back(std::move(check)); };
    auto held = [](int beast0, int beast1, const char* what) {
        return [=](cPhantomBeastMenu& menu) {
            EXPECT_EQ(RecordOf(0)[30], beast0) << what;
            EXPECT_EQ(RecordOf(1)[30], beast1) << what;
            EXPECT_EQ(UiIsScreenShown(menu.changePanel), 0) << what << ": no question asked";
        };
    };
    Wait(beats, 2);
    Presses(beats, keys::kDown, 2);
    Presses(beats, keys::kConfirm, 1);
    then(held(5, 3, "row 2: a beast not owned"));
    Presses(beats, keys::kDown, 4);
    Presses(beats, keys::kConfirm, 1);
    then(held(5, 3, "row 6: the character's own beast"));
    Presses(beats, keys::kUp, 6);
    Presses(beats, keys::kConfirm, 1);
    then(held(255, 3, "row 0: unequip"));
    Presses(beats, keys::kDown, 6);
    Presses(beats, keys::kConfirm, 1);
    then(held(5, 3, "row 6 again: a free owned beast is equipped at once"));
    // Held by another: the question first, nothing changed yet; "yes" (the key cursor's
    // first choice) moves it.
    Presses(beats, keys::kUp, 2);
    Presses(beats, keys::kConfirm, 1);
    then([](cPhantomBeastMenu& menu) {
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 1) << "row 4: beast 3, held by character 1";
        EXPECT_EQ(RecordOf(0)[30], 5);
        EXPECT_EQ(RecordOf(1)[30], 3);
    });
    Presses(beats, keys::kConfirm, 1);
    then(held(3, 255, "yes"));
    // "No" closes without a change.
    then([](cPhantomBeastMenu&) { RecordOf(1)[30] = 5; });
    Presses(beats, keys::kDown, 2);
    Presses(beats, keys::kConfirm, 1);
    then([](cPhantomBeastMenu& menu) { EXPECT_EQ(UiIsScreenShown(menu.changePanel), 1) << "row 6: held by 1 now"; });
    Presses(beats, keys::kRight, 1);
    Presses(beats, keys::kConfirm, 1);
    then(held(3, 5, "no"));
    EXPECT_EQ(Play(0, std::move(beats)), 0x02010000u);
}

// By touch the first tap on a row only selects it; a second tap on the selected row
// decides it. Row 3 shows the free owned beast 2.
TEST_F(PhantomBeastTest, AFingersFirstTapOnARowSelectsItAndASecondTapDecidesIt) {
    Own(2);
    Join(0, 0);
    RecordOf(0)[30] = 5;
    std::vector<Beat> beats;
    Wait(beats, 2);
    TapRow(beats, 3);
    beats.push_back([](cPhantomBeastMenu& menu) {
        EXPECT_EQ(menu.selectedRow, 3);
        EXPECT_EQ(menu.selectedPosition, 2);
        EXPECT_EQ(RecordOf(0)[30], 5) << "the first tap only selects";
    });
    TapRow(beats, 3);
    beats.push_back([](cPhantomBeastMenu&) { EXPECT_EQ(RecordOf(0)[30], 2) << "the second tap equips"; });
    TapRow(beats, 0);
    beats.push_back([](cPhantomBeastMenu& menu) {
        EXPECT_EQ(menu.selectedRow, 0);
        EXPECT_EQ(menu.selectedPosition, 255);
        EXPECT_EQ(RecordOf(0)[30], 2) << "a tap on another row selects it without deciding";
    });
    TapRow(beats, 0);
    beats.push_back([](cPhantomBeastMenu&) { EXPECT_EQ(RecordOf(0)[30], 255) << "and the second unequips"; });
    EXPECT_EQ(Play(0, std::move(beats)), 0x02010000u);
}

// R steps forward over the party, L back; the shoulder keys press the arrows, which
// decide after their press time.
TEST_F(PhantomBeastTest, TheShoulderKeysChangeTheCharacterSkippingEmptyPlacesAndCharactersFrom12) {
    auto shoulder = [](std::vector<Beat>& beats, int slot) {
        beats.push_back(Press({slot}));
        Wait(beats, 12);
    };
    auto shows = [](int position, int character, const char* what) {
        return [=](cPhantomBeastMenu& menu) {
            EXPECT_EQ(menu.partyPosition, position) << what;
            EXPECT_EQ(menu.character, character) << what;
        };
    };
    Join(4, 0);
    {
        std::vector<Beat> beats;
        Wait(beats, 2);
        shoulder(beats, keys::kR);
        beats.push_back(shows(0, 4, "a party of one"));
        shoulder(beats, keys::kL);
        beats.push_back(shows(0, 4, "a party of one"));
        Play(0, std::move(beats));
    }

    Join(2, 2);
    Join(12, 3);
    RecordOf(12)[0] = 12;
    {
        std::vector<Beat> beats;
        Wait(beats, 2);
        shoulder(beats, keys::kR);
        beats.push_back(shows(2, 2, "position 1 is empty"));
        shoulder(beats, keys::kR);
        beats.push_back(shows(0, 4, "position 3 holds character 12: skipped"));
        shoulder(beats, keys::kL);
        beats.push_back(shows(2, 2, "back"));
        Play(0, std::move(beats));
    }
    RunOpen(2, shows(2, 2, "the member at the position the runner was given"));
}

// In key mode the list keeps the cursor row in view: it scrolls once the cursor passes
// the sixth row from the top, and back up once it goes above the top row.
TEST_F(PhantomBeastTest, TheListScrollsOnceTheKeyCursorPassesTheSixthVisibleRow) {
    Join(0, 0);
    std::vector<Beat> beats;
    auto at = [&beats](int row, int top) {
        beats.push_back([=](cPhantomBeastMenu& menu) {
            EXPECT_EQ(menu.selectedRow, row);
            EXPECT_EQ(menu.list.topRow, top) << "cursor on row " << row;
        });
    };
    Wait(beats, 2);
    Presses(beats, keys::kDown, 5);
    at(5, 0);
    Presses(beats, keys::kDown, 1);
    at(6, 1);
    Presses(beats, keys::kDown, 6);
    at(12, 7);
    Presses(beats, keys::kUp, 5);
    at(7, 7);
    Presses(beats, keys::kUp, 1);
    at(6, 6);
    Presses(beats, keys::kUp, 6);
    at(0, 0);
    EXPECT_EQ(Play(0, std::move(beats)), 0x02010000u);
}

TEST_F(PhantomBeastTest, BackLeavesToTheMainMenuAndTheTimerWins) {
    Own(3);
    Join(0, 0);
    Join(1, 1);
    RecordOf(1)[30] = 3;
    EXPECT_EQ(RunOpen(0, [](cPhantomBeastMenu&) {}), 0x02010000u);
    std::vector<Beat> beats;
    Wait(beats, 2);
    Presses(beats, keys::kDown, 4);  // beast 3, held by member 1: the question asks
    Presses(beats, keys::kConfirm, 1);
    beats.push_back([](cPhantomBeastMenu& menu) {
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 1);
        listinput::HoldKeys({keys::kBack});
        EmuMapWrite8(0x02001188, 0x10);
        EmuMapWrite16(0x02001189, 0);
    });
    EXPECT_EQ(Play(0, std::move(beats)), 0x02000000u) << "the timer's exit wins over back, in the question too";
    EmuMapWrite8(0x02001188, 0);
}

}  // namespace
}  // namespace phantom_beast_menu_test
