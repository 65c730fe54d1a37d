/*
 * Drives the command window, state 5, with a prepared pad and four commands in each of two lists.
 * Arrange rebuilds the scene before a test, and some loops call it again between cases. Run sets
 * just the pad, so consecutive passes carry on from the state, position and requests the last one
 * left; the pass button and touch interface tests depend on that. The four positions are shown as
 * a cross or as a vertical list, and the tests follow how keys, refused entries, side windows and
 * confirms behave in the two layouts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/command_lists_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_commands.h"
#include "support/command_interface_state.h"

namespace command_lists_window_test {

using namespace cmdlists;

// Twelve bytes a slot, three per command: id, refusal flag, kind. The lists lie 0x30 = 4 x 12
// bytes apart, which is room for four slots.
constexpr uint32_t kMainList = 0x0200202E, kAltList = 0x0200205E;
constexpr uint32_t kCursor = 0x020088E3;
constexpr uint32_t kLayout = 0x02002F2E;
constexpr uint32_t kAlternate = 0x0200629F;
constexpr uint32_t kBusy = 0x02002F41;
constexpr uint32_t kPassFlag = 0x02007B9F;
constexpr uint8_t kUp = 0x08, kDown = 0x04, kLeft = 0x02, kRight = 0x01;

class CommandWindow : public CommandListsTest {
protected:
    void SetUp() override {
        CommandListsTest::SetUp();
        Arrange();
    }
    // The acting member in state 5 with four choosable commands in each list.
    static void Arrange() {
        ClearWorkRam();
        Member(kSlot);
        SetB(kStateByte, 5);
        for (uint32_t p = 0; p < 4; ++p) {
            SetB(kMainList + 12 * kSlot + 3 * p, 0x10 + p);  // command ids 0x10-0x13
            SetB(kMainList + 12 * kSlot + 3 * p + 2, 0x40 + p);
            SetB(kAltList + 12 * kSlot + 3 * p, 0x20 + p);
            SetB(kAltList + 12 * kSlot + 3 * p + 2, 0x50 + p);
        }
    }
    static void Cross(bool on) { SetB(kLayout, on ? 1 : 0); }
    static void Refuse(uint32_t position, uint32_t list = kMainList) { SetB(list + 12 * kSlot + 3 * position + 1, 0x80); }
    static void At(uint32_t position) { SetB(kCursor + kSlot, position); }
    static uint8_t Position() { return B(kCursor + kSlot); }
    static void Run(uint32_t low, uint32_t high) {
        Pad(low, high);
        BMenuRunCommandWindow();
    }
    static constexpr uint32_t kSlot = 2;
};

TEST_F(CommandWindow, CrossKeysApplyInOrderAndTheLastChoosableWins) {
    Cross(true);
    At(3);
    // In the cross a key names a place instead of a step: up 0, left 1, right 2, down 3.
    Run(0, kUp | kRight);
    EXPECT_EQ(Position(), 2);
    EXPECT_EQ(B(kCursorSound), 2);  // one per change: 3 to 0, 0 to 2
    EXPECT_EQ(B(kCursorShown), 1);
    EXPECT_EQ(B(kCursorX), 88);
    EXPECT_EQ(B(kCursorY), 164);
}

TEST_F(CommandWindow, CrossKeyAtTheCurrentOrAnUnchoosableEntryNeitherMovesNorSounds) {
    // Up aims at 0, where the cursor already is; left and down aim at 1 and 3, which are refused
    // in their cases.
    const struct {
        uint8_t key;
        bool refuseAim;
    } cases[] = {{kUp, false}, {kLeft, true}, {kDown, true}};
    for (const auto& c : cases) {
        Arrange();
        Cross(true);
        At(c.key == kUp ? 0 : 2);
        if (c.refuseAim) Refuse(c.key == kLeft ? 1 : 3);
        Run(0, c.key);
        EXPECT_EQ(Position(), c.key == kUp ? 0 : 2) << int(c.key);
        EXPECT_EQ(B(kCursorSound), 0) << int(c.key);
    }
}

TEST_F(CommandWindow, TheCursorStandsAtItsPositionsPlaceInEitherLayout) {
    const struct {
        bool cross;
        // In the list layout x stays at 24 and y is 156 + 8 x position, so position 3 stands at
        // 180.
        uint8_t position, x, y;
    } cases[] = {{true, 0, 56, 156},  {true, 1, 24, 164},  {true, 2, 88, 164},  {true, 3, 56, 172},
                 {false, 0, 24, 156}, {false, 1, 24, 164}, {false, 2, 24, 172}, {false, 3, 24, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cross ? "cross " : "list ") << int(c.position));
        Arrange();
        Cross(c.cross);
        At(c.position);
        Run(0, 0);
        EXPECT_EQ(B(kCursorShown), 1);
        EXPECT_EQ(B(kCursorX), c.x);
        EXPECT_EQ(B(kCursorY), c.y);
    }
}

TEST_F(CommandWindow, CursorRestsOnAChoosableEntryBeforeTheKeys) {
    Cross(true);
    At(1);
    Refuse(1);
    Refuse(2);
    // Entry 0 is choosable too, so ending on 3 shows that the search goes forward from the cursor
    // instead of starting at the top.
    Run(0, 0);
    EXPECT_EQ(Position(), 3);
    EXPECT_EQ(B(kCursorSound), 0);
    EXPECT_EQ(B(kCursorX), 56);
    EXPECT_EQ(B(kCursorY), 172);
}

TEST_F(CommandWindow, ListLayoutWrapsToTheNextChoosableEntry) {
    Cross(false);
    At(3);
    Run(0, kDown);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(B(kCursorSound), 1);
    EXPECT_EQ(B(kCursorY), 156);

    At(3);
    Refuse(0);
    // Down from 3 wraps to 0, finds it refused and goes on to 1.
    Run(0, kDown);
    EXPECT_EQ(Position(), 1);

    At(1);
    Run(0, kUp | kDown);  // up wins, and skips the refused entry 0
    EXPECT_EQ(Position(), 3);
}

TEST_F(CommandWindow, ListLayoutLeftWithUpOpensNoSideWindow) {
    Cross(false);
    At(2);
    // Left alone would open the window with mode 23; together with up, only the step from 2 to 1
    // is made.
    Run(0, kLeft | kUp);
    EXPECT_EQ(Position(), 1);
    EXPECT_EQ(B(kWindowMode), 0);
    EXPECT_EQ(B(kStateByte), 5);
}

TEST_F(CommandWindow, PassButtonAloneClosesTheMenuOnTheNextFrame) {
    Cross(true);
    // A direction pressed along with 0x40 makes this an ordinary move, here to the right-hand
    // place, 2.
    Run(0, 0x40 | kRight);  // not the pass button
    EXPECT_EQ(B(kCloseRequest), 0);
    EXPECT_EQ(Position(), 2);

    Run(0, 0x40);
    EXPECT_EQ(B(kCloseRequest), 1);
    EXPECT_EQ(B(kPassFlag), 1);
    EXPECT_EQ(B(kStateByte), 5);
    // The press only records the request; this next pass finds it and goes to state 15.
    Run(0, 0);
    EXPECT_EQ(B(kStateByte), 15);
    EXPECT_EQ(B(kCursorShown), 0);
}

TEST_F(CommandWindow, SideWindowsResetTheRecordAndLoadTheirScripts) {
    // In the cross, left and right choose commands, so the side buttons 0x20 and 0x10 open the
    // side windows; the list layout opens them with left and right.
    const struct {
        bool cross;
        uint32_t low, high;
        uint8_t mode;
        uint8_t next;
    } cases[] = {{true, 0x20, 0, 23, 36}, {true, 0x10, 0, 25, 39}, {false, 0, kLeft, 23, 36}, {false, 0, kRight, 25, 39}};
    for (const auto& c : cases) {
        Arrange();
        Cross(c.cross);
        // Preset to a value other than 0xFF, so that the reset done on opening a side window can
        // be seen.
        SetB(kRecord + 1, 0x33);
        Run(c.low, c.high);
        EXPECT_EQ(B(kWindowMode), c.mode);
        EXPECT_EQ(StateQueue(), (std::vector<uint8_t>{1, c.next, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(B(kRecord + 1), 0xFF);
        EXPECT_EQ(B(kCursorSound), 1);
    }
    Arrange();
    Cross(true);
    Run(0x30, 0);  // both side buttons: neither
    EXPECT_EQ(B(kWindowMode), 0);
    EXPECT_EQ(B(kCursorShown), 1);
}

TEST_F(CommandWindow, MainConfirmCountsTheMenuBusyAndDispatches) {
    Cross(true);
    At(1);
    SetB(kRecord + 1, 0x33);
    Run(0x4F, 0);  // the low byte's other buttons (not the side windows) confirm nothing
    EXPECT_EQ(B(kBusy), 0);
    EXPECT_EQ(B(kConfirmSound), 0);
    EXPECT_EQ(B(kRecord + 1), 0x33);
    EXPECT_EQ(B(kCursorShown), 1);

    // The id expected in the record is 0x10 + 1 = 0x11, the main list's command at position 1.
    Run(0x80, 0);
    EXPECT_EQ(B(kBusy), 1);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kRecord + 1), 0x11);  // the dispatch wrote the slot's command
    EXPECT_EQ(B(kCursorShown), 0);
}

TEST_F(CommandWindow, AlternateListConfirmEntersCommand0EThenTargeting) {
    SetB(kAlternate + kSlot, 1);
    Cross(true);  // the alternate list always uses the list layout
    At(1);
    // The cursor moves on from refused entry 1 to entry 2, hence argument 0x22 and kind 0x52.
    // Unlike a main list confirm, this one leaves the busy byte at 0.
    Refuse(1, kAltList);
    Run(0x80, 0);
    EXPECT_EQ(B(kRecord + 1), 0x0E);
    EXPECT_EQ(B(kArgument), 0x22);
    EXPECT_EQ(B(kTargetKind), 0x52);
    EXPECT_TRUE(Targeting());
    EXPECT_EQ(B(kReturnState), 5);
    EXPECT_EQ(B(kBusy), 0);
}

TEST_F(CommandWindow, NoChoosableEntryLeavesNoCursorButPassAndSideWindowsAct) {
    for (uint32_t p = 0; p < 4; ++p) Refuse(p);
    for (bool cross : {true, false}) {
        Cross(cross);
        SetB(kRecord + 1, 0x33);
        Run(0x80, kDown);
        EXPECT_EQ(B(kCursorShown), 0);
        EXPECT_EQ(B(kRecord + 1), 0x33) << "no dispatch";
        EXPECT_EQ(B(kBusy), 0);
        EXPECT_EQ(B(kStateByte), 5);
    }
    Cross(true);
    Run(0x20, 0);
    EXPECT_EQ(B(kWindowMode), 23);
    // Opening the side window has left state 5, so the state is put back by hand before the pass
    // button is tried.
    SetB(kStateByte, 5);
    Run(0, 0x40);
    EXPECT_EQ(B(kCloseRequest), 1);
    Run(0, 0);
    EXPECT_EQ(B(kStateByte), 15);
}

TEST_F(CommandWindow, ActiveTouchInterfaceTakesTheListLayoutsCursorOnly) {
    cmdui::SetActive(true);
    cmdui::BuildTree();
    BCmdGetCommand()->model->selectTarget->active = 1;  // the interface is busy: selecting a target
    Cross(false);
    Run(0, kDown);
    EXPECT_EQ(B(kCursorShown), 0);
    EXPECT_EQ(B(kBusy), 1);  // what the interface published
    EXPECT_EQ(Position(), 1);  // the pad still moves the cursor

    BCmdGetCommand()->model->selectTarget->active = 0;
    Run(0, 0);
    EXPECT_EQ(B(kBusy), 0);

    Run(0x80, 0);  // a pad confirm still dispatches
    EXPECT_EQ(B(kBusy), 1);
    EXPECT_EQ(B(kRecord + 1), 0x11);

    // The cross and the alternate list keep their cursor while the interface is active, although
    // the alternate list uses the list layout too.
    Cross(true);
    Run(0, 0);
    EXPECT_EQ(B(kCursorShown), 1);
    SetB(kAlternate + kSlot, 1);
    Run(0, 0);
    EXPECT_EQ(B(kCursorShown), 1);
}

TEST_F(CommandWindow, CloseRequestLeavesForState15AtOnce) {
    SetB(kCloseRequest, 1);
    SetB(0x02007ABB, 1);
    // Confirm and down are pressed as well but not handled: the state goes to 15 without a cursor
    // sound, and 0x02007ABB keeps its 1.
    Run(0x80, kDown);
    EXPECT_EQ(B(kStateByte), 15);
    EXPECT_EQ(B(0x02007ABB), 1);
    EXPECT_EQ(B(kCursorSound), 0);
}

}  // namespace command_lists_window_test
