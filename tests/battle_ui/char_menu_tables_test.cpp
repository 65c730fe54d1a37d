/*
 * Drives the two character menu list tables directly, checking cursor movement, the callback
 * events and the sharing of the pad. The first tests call MoveCursor on a table alone; the later
 * ones start a battle, write a button state with Pad and run one Update on a local table.
 * RecordEvent collects what the table reports: code 1 for losing the focus, 0 for gaining it and 2
 * for a decide. The tables also share the battle tree's padConsumed, which lets one table a frame
 * act on the pad.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu_tables.h"
#include "app/app.h"
#include "store/buttons.h"

namespace char_menu_tables_test {

// Focus callback events (code, index), consumed so that no screen is touched.
std::vector<std::pair<int, int>> events;
bool RecordEvent(int32_t, int code, int index, int, int) {
    events.emplace_back(code, index);
    return true;
}

// Overwrites the application's own button state, which outlives a test, so TearDown calls Pad(0)
// to leave no button down for the next one.
void Pad(uint32_t repeat, uint32_t pressed = 0, uint32_t held = 0) {
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    state->held = held;
    state->pressed = pressed;
    state->released = 0;
    state->repeat = repeat;
}

// Eight entries 0-7 on made-up screens, in the New layout's settings.
void FillNew(cTapGroupNewCharaMenuListTable& t, int wrapKind) {
    // Entry i sits at order position i, so the numbers in the move cases serve both as entries and
    // as positions.
    for (int i = 0; i < 8; ++i) {
        t.AddEntry(1, i);
        t.AddToOrder(i);
    }
    t.SetVerticalStep(4);
    t.SetHorizontalStep(1);
    t.SetWrapKind(wrapKind);
}

TEST(NewCharaMenuTable, MoveCursorOverTheOrder) {
    struct Case {
        int wrapKind, from, delta;
        bool byRows;
        int to;
    } const cases[] = {
        {1, 7, 1, false, 0},   // right from the last position wraps to the first
        {1, 0, -1, false, 7},  // and left back
        {1, 3, 1, false, 4},
        {1, 2, 4, true, 6},    // down to the second row
        {1, 6, 4, true, 2},    // down from the second row back to the first
        {1, 1, -4, true, 5},   // up from the first row
        {0, 3, 1, false, 4},
        {0, 7, -1, false, 6},
        {0, 0, -1, false, 7},  // p = delta becomes count - 1
    };
    // With wrap kind 1 the sum wraps over the eight positions: 6 + 4 = 10 gives 2, and 1 - 4 = -3
    // gives 5.
    for (const Case& c : cases) {
        cTapGroupNewCharaMenuListTable t(4);
        FillNew(t, c.wrapKind);
        t.SetCursor(c.from);
        t.MoveCursor(c.delta, c.byRows, -1);
        EXPECT_EQ(t.cursor, c.to) << c.wrapKind << ": " << c.from << " by " << c.delta;
        EXPECT_EQ(t.order[static_cast<size_t>(t.orderPosition)], t.cursor);
    }
}

TEST(NewCharaMenuTable, EmptyOrderLeavesTheCursorAlone) {
    for (int kind : {0, 1}) {
        cTapGroupNewCharaMenuListTable t(4);
        FillNew(t, kind);
        // The cursor must be set while the order is still filled, because SetCursor refuses an
        // entry that is not in it.
        t.SetCursor(5);
        t.ClearOrder();
        t.MoveCursor(1, false, -1);
        t.MoveCursor(-4, true, -1);
        EXPECT_EQ(t.cursor, 5) << kind;
        t.SetCursor(2);
        EXPECT_EQ(t.cursor, 5) << "an entry outside the order is not taken";
    }
}

class CharaMenuTable : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        StartBattle();
        // The list is shared by the whole namespace, so events of an earlier test would otherwise
        // spoil the exact comparisons.
        events.clear();
    }
    void TearDown() override {
        Pad(0);
        TreeTest::TearDown();
    }
    // One column of three entries, only the first enabled, cursor on it, ready.
    static void OneSelectable(cTapGroupCharaMenuListTable& t) {
        for (int i = 0; i < 3; ++i) t.AddEntry(1, i);
        t.SetEntryEnabled(1, false);
        t.SetEntryEnabled(2, false);
        t.cursor = 0;
        // Skips the wait for released buttons, so that the first Update already takes input.
        t.ready = 1;
        t.callback = RecordEvent;
    }
};

TEST_F(CharaMenuTable, DownOnTheOnlySelectableEntryStillMoves) {
    cTapGroupCharaMenuListTable t(1);
    OneSelectable(t);
    // A countdown of 0 lets the repeat act in this Update; the move then sets it to 5.
    t.countdown = 0;
    Pad(kButtonDown);
    t.Update();
    EXPECT_EQ(t.cursor, 0);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}})) << "unfocus and focus of the same entry";
    EXPECT_EQ(t.countdown, 5);
    EXPECT_EQ(Tree().padConsumed, 1);
}

TEST_F(CharaMenuTable, TheNewLayoutsTableMovesAndTakesThePad) {
    cTapGroupNewCharaMenuListTable t(4);
    FillNew(t, 1);
    // Set before SetCursor, so the two expected events also show that SetCursor itself reports
    // nothing.
    t.callback = RecordEvent;
    t.SetCursor(0);
    t.ready = 1;
    t.countdown = 0;
    Pad(kButtonRight);
    t.Update();
    EXPECT_EQ(t.cursor, 1);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}})) << "unfocus the old entry, focus the new";
    EXPECT_EQ(Tree().padConsumed, 1);
}

TEST_F(CharaMenuTable, PadTakenOnceAFrame) {
    cTapGroupCharaMenuListTable t(1);
    OneSelectable(t);
    Tree().padConsumed = 1;
    Pad(kButtonDown, kButtonConfirm);
    t.Update();
    EXPECT_TRUE(events.empty()) << "a decide after another table took the pad is ignored";

    // Only the tree clears padConsumed; without this call the table would ignore the second decide
    // too.
    Tree().Update();
    EXPECT_EQ(Tree().padConsumed, 0) << "the tree's update frees the pad";
    Pad(0, kButtonConfirm);
    t.Update();
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(Tree().padConsumed, 1);
}

TEST_F(CharaMenuTable, WaitsUntilEveryButtonIsReleased) {
    cTapGroupCharaMenuListTable t(1);
    OneSelectable(t);
    t.ready = 0;
    // Confirm is both pressed and held here, yet neither it nor the Down repeat may produce an
    // event while ready is 0.
    Pad(kButtonDown, kButtonConfirm, kButtonConfirm);
    t.Update();
    EXPECT_EQ(t.ready, 0) << "decide still held";
    EXPECT_TRUE(events.empty());
    Pad(0);
    t.Update();
    EXPECT_EQ(t.ready, 1);
}

}  // namespace char_menu_tables_test
