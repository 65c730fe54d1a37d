// The pad in a character menu after a touch: a press on a command button (or on the menu
// window) leaves the focus on that button, and the direction pressed next moves the focus
// the player sees to the neighbouring button, in the classic list and in both New grids.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "game/battle_display/battle_frame_loop.h"
#include "store/buttons.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace char_menu_pad_test {

constexpr int kSlot0Group = 11;

struct Case {
    int setting;      // battle-command layout: 0 classic, 1 New, 2 New mirrored
    bool tapWindow;   // the menu window's own tap, else the button at `tapped`
    int tapped;       // grid position (classic: row) that the touch leaves focused
    uint32_t key;     // the direction pressed next
    int expected;     // where the focus lands
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "setting " << c.setting << (c.tapWindow ? ", window" : ", button ") << (c.tapWindow ? "" : std::to_string(c.tapped))
        << ", key " << c.key << " -> " << c.expected;
}

class CharMenuPadBase : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        PlantPartyWithoutCommands();
        BattleGfxBusyWord = 0;
        // Slot 0 holds command 3 (not usable here: a tap on it is refused and starts
        // nothing), attack, magic and item; entries 4 to 6 are always 21, 20 and 30.
        SetCharacter(0, 1);
        SetCommandList(0, 0, 3, 0, 0);
        SetCommandList(0, 1, 0, 0, 0);
        SetCommandList(0, 2, 2, 0, 0);
        SetCommandList(0, 3, 1, 0, 0);
    }
    void TearDown() override {
        Keys(0);
        Options().SetCommandLayout(0);
        TreeTest::TearDown();
    }
    // One host frame's updates of the battle interface and the screens with their taps
    // and cursor groups.
    static void Frame(uint32_t keys = 0) {
        Keys(keys);
        BCmdUpdate();
        UiUpdateScreens();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A finger put down on the middle of a tap and lifted there, with no key held.
    static void Tap(int handle, int tapId) {
        Keys(0);
        TapAt(handle, tapId);
    }
    static cBattleCommand::cCharMenu& Menu() { return *Tree().model->charMenus[0]; }
    static const cBattleCommand::cCommandButton::cView& View(int p) {
        return *Menu().model->buttons[static_cast<size_t>(p)]->view;
    }
    static int ButtonCount() { return static_cast<int>(Menu().model->buttons.size()); }
    // The button the player sees focused: the one the shared focus effect is drawn on, or
    // else the member button when its own focus is shown; -1 for none.
    static int FocusedPosition() {
        const int focus = BCmdSharedFocusHandle();
        cUiFlbBase* effect = focus >= 0 ? UiGetScreen(focus) : nullptr;
        int fx = 0, fy = 0;
        if (effect != nullptr && UiIsScreenShown(focus) != 0 &&
            effect->GetInstanceBounds("TAP_Ins0000", &fx, &fy, nullptr, nullptr)) {
            for (int p = 0; p < ButtonCount(); ++p) {
                int x = 0, y = 0;
                if (View(p).IsShownWithInput() &&
                    View(p).Screen()->GetInstanceBounds(View(p).FocusAnchorName(), &x, &y, nullptr, nullptr) && x == fx &&
                    y == fy)
                    return p;
            }
            return -1;
        }
        for (int p = 0; p < ButtonCount(); ++p)
            if (View(p).HasPrivateFocus() && UiIsScreenShown(View(p).privateFocus.handle) != 0) return p;
        return -1;
    }
    // A battle in the given layout, run until slot 0's menu is open and focused.
    void Start(int setting) {
        Options().SetCommandLayout(static_cast<uint8_t>(setting));
        StartBattle();
        Frames(10);
        ASSERT_EQ(Tree().model->QueueFront(), 0);
        ASSERT_EQ(FocusedPosition(), Menu().PositionOf(0)) << "the menu opens on its first command";
    }
};

class CharMenuPad : public CharMenuPadBase, public ::testing::WithParamInterface<Case> {};

TEST_P(CharMenuPad, TheDirectionMovesTheFocusOnFromWhereTheTouchLeftIt) {
    const Case& c = GetParam();
    Start(c.setting);

    if (c.tapWindow) {
        Tap(Menu().view->handle, Menu().view->tapId);
    } else {
        ASSERT_FALSE(View(c.tapped).IsEnabled()) << "the tapped button is command 3";
        Tap(View(c.tapped).handle, View(c.tapped).tapId);
    }
    ASSERT_EQ(FocusedPosition(), c.tapped);
    ASSERT_FALSE(Tree().model->selectTarget->IsSelecting()) << "nothing was decided";

    Frame(c.key);
    Frames(2);
    EXPECT_EQ(FocusedPosition(), c.expected);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(kSlot0Group), c.expected) << "the pad goes on from there";
}

// Command 3 is entry 0: row 0 of the classic list; in the New grid, where entries 0 to 7
// stand at 0, 4, 1, 5, 3, 6, 2, 7 (setting 1) or 3, 7, 2, 6, 0, 5, 1, 4 (setting 2), at
// position 0 or 3. A tap on the window focuses entry 0. The grid's rows are four places
// apart; right and left walk its eight places and wrap; the member button is entry 7.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CharMenuPad,
    ::testing::Values(Case{0, false, 0, kButtonDown, 1},   // classic: down to attack
                      Case{1, true, 0, kButtonLeft, 7},    // left from the first place wraps to the member
                      Case{1, false, 0, kButtonDown, 4},   // down to attack on the lower row
                      Case{2, true, 3, kButtonRight, 4},   // right to the member, first on the lower row
                      Case{2, false, 3, kButtonLeft, 2})); // left to magic

// A tap on the New menu window presses its first command's button; the focus the program
// then gives that button is no press of its own, so the button's release still returns the
// focus to where the cursor was before the tap.
TEST_F(CharMenuPadBase, AReleaseAfterAWindowTapReturnsToTheEntryBeforeTheTap) {
    Start(1);
    Frame(kButtonRight);  // to magic at place 1
    Frames(2);
    ASSERT_EQ(FocusedPosition(), 1);
    Tap(Menu().view->handle, Menu().view->tapId);
    ASSERT_EQ(FocusedPosition(), 0);

    mgr->UnfocusTap(View(0).handle, View(0).tapId);
    Frame();
    EXPECT_EQ(FocusedPosition(), 1);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(kSlot0Group), 1);
}

// The classic list's scroll bar: its thumb is scaled to the visible share of the rows and
// moves down its track by the track's free length over the rows that scroll, one step per
// top row, as the pad moves the focus through the list. Slot 0's seven commands and the
// list's extra row make eight rows, two of them visible; going down, the focused row
// becomes the lower visible row, going up the top one. The fixture's track is 10 pixels
// long: the thumb is a quarter of it, 2.5 pixels, and travels the other 7.5 over the six
// top rows that scroll, 1.25 pixels a row, each place cut to a whole pixel.
TEST_F(CharMenuPadBase, TheScrollBarThumbFollowsTheListAsThePadScrollsIt) {
    Start(0);
    const int window = Menu().view->handle;
    constexpr const char* kThumb = "IMG_Scrollbar_00_Ins0000";
    constexpr const char* kTrack = "AREA_Ins0001";
    int top = 0, bottom = 0;
    ASSERT_EQ(UiGetInstanceBounds(window, kTrack, nullptr, &top, nullptr, &bottom), 0);
    ASSERT_EQ(bottom - top, 10) << "the fixture's track";
    const auto thumbBelowTrackTop = [&] {
        int x = 0, thumbY = 0, trackY = 0;
        EXPECT_EQ(UiGetInstancePos(window, kThumb, &x, &thumbY), 0);
        EXPECT_EQ(UiGetInstancePos(window, kTrack, &x, &trackY), 0);
        return thumbY - trackY;
    };
    ASSERT_EQ(UiGetInstanceBounds(window, kThumb, nullptr, &top, nullptr, &bottom), 0);
    EXPECT_NEAR(bottom - top, 2.5, 1.0) << "the thumb shows the visible share";
    EXPECT_EQ(thumbBelowTrackTop(), 0);

    struct Step {
        uint32_t key;
        int topRow, thumb;
    } const steps[] = {{kButtonDown, 0, 0}, {kButtonDown, 1, 1}, {kButtonDown, 2, 2}, {kButtonDown, 3, 3},
                       {kButtonDown, 4, 5}, {kButtonDown, 5, 6}, {kButtonUp, 5, 6},   {kButtonUp, 4, 5},
                       {kButtonUp, 3, 3}};
    int row = 0;
    for (const Step& step : steps) {
        row += step.key == kButtonDown ? 1 : -1;
        Frame(step.key);
        Frame();
        ASSERT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(kSlot0Group), row);
        EXPECT_EQ(Menu().model->TopRow(), step.topRow) << "row " << row;
        EXPECT_EQ(thumbBelowTrackTop(), step.thumb) << "row " << row;
    }
}

}  // namespace char_menu_pad_test
