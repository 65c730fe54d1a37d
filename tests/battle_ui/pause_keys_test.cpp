// The battle paused and resumed with the pause key while a member chooses a target: the
// choice, its mark and the list of candidates are there again after the resume, from its
// very first frame, and the confirm sends the command at the marked target. Played in
// both layouts, twice over one choice and for two members in a row. The same pause under a
// battle message leaves the menus the message closed closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "ui/ui_mgr.h"
#include "ui/tap_group.h"

namespace pause_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kPause;
using battlekeys::kRight;

// The layout, and the command whose target is chosen: attack (entry 0) or a monster spell
// from the magic list (entry 1).
struct Case {
    const char* name;
    int layout;
    int entry;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PauseOverTarget : public BattleKeys, public ::testing::WithParamInterface<Case> {
protected:
    // What the player sees of slot's choice: the selection runs for it, its menu lists the
    // candidates (list `mode`) with at least one of them shown, and the mark is `mask`.
    static void ExpectChoice(int slot, int mode, int mask, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(Target().IsSelecting()) << "the choice is still open";
        EXPECT_EQ(Target().ActingSlot(), slot);
        EXPECT_EQ(Target().mask, mask) << "the marked target";
        const cBattleCommand::cCharMenu& menu = *Tree().model->charMenus[static_cast<size_t>(slot)];
        EXPECT_EQ(menu.model->listMode, mode) << "the menu lists the candidates";
        const auto& buttons = menu.model->buttons;
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [](const cBattleCommand::cCommandButton* b) { return b->view->IsShownWithInput(); }))
            << "a candidate row is shown";
    }
    // The pause key held until the pause screen is up and let go; the battle resumed the
    // same way. The choice is checked in every frame between, the first frames after the
    // resume among them.
    static void PauseAndResume(int slot, int mode, int mask) {
        const cUiFlbBattlePauseIcon& icon = *Tree().model->pauseIcon;
        for (int i = 0; i < 12 && icon.state == 0; ++i) {
            Frame({kPause});
            ASSERT_NO_FATAL_FAILURE(ExpectChoice(slot, mode, mask, "pausing"));
        }
        ASSERT_EQ(icon.state, 1) << "the pause screen is up";
        ASSERT_EQ(BCmdIsPaused(), 1);
        for (int i = 0; i < 5; ++i) {
            Frame();
            ASSERT_NO_FATAL_FAILURE(ExpectChoice(slot, mode, mask, "paused"));
        }
        for (int i = 0; i < 12 && BCmdIsPaused() != 0; ++i) Frame({kPause});
        ASSERT_EQ(BCmdIsPaused(), 0) << "the pause key resumes";
        ASSERT_NO_FATAL_FAILURE(ExpectChoice(slot, mode, mask, "the resume's frame"));
        for (int i = 0; i < 5; ++i) {
            Frame(i < 3 ? std::initializer_list<SDL_Scancode>{kPause} : std::initializer_list<SDL_Scancode>{});
            ASSERT_NO_FATAL_FAILURE(ExpectChoice(slot, mode, mask, "after the resume"));
        }
        Frames(3);
        ASSERT_EQ(icon.state, 0) << "the pause screen is gone";
    }
};

// The command chooses its target: the pause comes twice over the choice, and the confirm
// sends the command at the target marked before the pause. Then the next member does the
// same.
TEST_P(PauseOverTarget, ThePausedChoiceIsConfirmedAtItsMarkedTarget) {
    const Case& c = GetParam();
    for (int s = 0; s < 2; ++s) {
        SetSpell(s, 1, 3, 0, 0x41, 1);  // a monster spell of the first tab
        SetW(wram::kDisplayCurrentMp.address + 2 * static_cast<uint32_t>(s), 50);
        SetW(wram::kDisplayMaximumMp.address + 2 * static_cast<uint32_t>(s), 50);
    }
    ASSERT_NO_FATAL_FAILURE(Start(c.layout));
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(slot == 0 ? "first member" : "second member");
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        // The grid's cursor walks to the command with Right, the classic list's with Down.
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const int position = Tree().model->charMenus[static_cast<size_t>(slot)]->PositionOf(c.entry);
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i) Press(c.layout != 0 ? kRight : kDown);
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), position);
        Press(kConfirm);
        if (c.entry == 1) {
            ASSERT_TRUE(List().IsOpen()) << "magic opens its list";
            Press(kConfirm);
        }
        ASSERT_TRUE(Target().IsSelecting()) << "the command chooses its target";
        const int mask = Target().mask;
        const int mode = Tree().model->charMenus[static_cast<size_t>(slot)]->model->listMode;
        ASSERT_NE(mask, 0) << "a target is marked";
        ASSERT_NE(mode, 0) << "the menu lists the candidates";
        ASSERT_NO_FATAL_FAILURE(PauseAndResume(slot, mode, mask));
        ASSERT_NO_FATAL_FAILURE(PauseAndResume(slot, mode, mask));
        EXPECT_TRUE(TakeRecords().empty()) << "nothing sent by the pause";

        Press(kConfirm, 12);
        const battleram::RingRecord sent = c.entry == 0 ? battleram::RingRecord{slot, 0, 0, mask, 0, 0}
                                                        : battleram::RingRecord{slot, 2, 3, mask, 0, 0};
        EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{sent})) << "the command at the marked target";
        EXPECT_FALSE(Target().IsSelecting());
        SetCombatantFlags(slot, 0x07);  // its command taken: the member waits for its next turn
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseOverTarget,
                         ::testing::Values(Case{"ClassicAttack", 0, 0}, Case{"ClassicSpell", 0, 1},
                                           Case{"NewAttack", 1, 0}, Case{"NewSpell", 1, 1},
                                           Case{"MirroredAttack", 2, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A battle message closes the members' menus. The pause key pauses and resumes the battle
// while the message is up: the closed menus stay closed through the pause and its resume,
// no row of theirs shown in any frame, and nothing is sent. Once the message
// is gone the menus are back and the keys move the cursor again; twice, in each layout.
class PauseOverMessage : public BattleKeys, public ::testing::WithParamInterface<int> {
protected:
    static void ExpectClosed(const char* when) {
        SCOPED_TRACE(when);
        for (int s = 0; s < 4; ++s) {
            const cBattleCommand::cCharMenu& menu = *Tree().model->charMenus[static_cast<size_t>(s)];
            EXPECT_FALSE(menu.IsViewShownWithInput()) << "slot " << s << "'s window";
            for (const cBattleCommand::cCommandButton* b : menu.model->buttons)
                ASSERT_EQ(UiIsScreenShown(b->view->handle), 0) << "a row of slot " << s;
        }
    }
};

TEST_P(PauseOverMessage, ClosedMenusStayClosedThroughThePause) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    const cUiFlbBattlePauseIcon& icon = *Tree().model->pauseIcon;
    const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    for (int message = 0; message < 2; ++message) {
        SCOPED_TRACE(testing::Message() << "message " << message);
        BCmdRequestMessageWindow();
        Frames(3);
        ASSERT_NO_FATAL_FAILURE(ExpectClosed("the message is up"));
        for (int i = 0; i < 12 && icon.state == 0; ++i) {
            Frame({kPause});
            ASSERT_NO_FATAL_FAILURE(ExpectClosed("pausing"));
        }
        ASSERT_EQ(BCmdIsPaused(), 1) << "the pause screen is up";
        for (int i = 0; i < 5; ++i) {
            Frame();
            ASSERT_NO_FATAL_FAILURE(ExpectClosed("paused"));
        }
        for (int i = 0; i < 12 && BCmdIsPaused() != 0; ++i) {
            Frame({kPause});
            ASSERT_NO_FATAL_FAILURE(ExpectClosed("resuming"));
        }
        ASSERT_EQ(BCmdIsPaused(), 0) << "the pause key resumes";
        for (int i = 0; i < 5; ++i) {
            Frame();
            ASSERT_NO_FATAL_FAILURE(ExpectClosed("after the resume"));
        }
        EXPECT_TRUE(TakeRecords().empty()) << "nothing sent";

        BCmdClearMessageWindowRequest();
        Frames(3);
        ASSERT_EQ(CurrentGroup(), 11) << "slot 0's menu has the keys again";
        const int before = groups.GetGroupCursor(11);
        Press(GetParam() != 0 ? kRight : kDown);
        EXPECT_NE(groups.GetGroupCursor(11), before) << "the key moves its cursor";
        const cBattleCommand::cCommandButton* row = Tree().model->charMenus[0]->model->ButtonAt(groups.GetGroupCursor(11));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->view->IsShownWithInput()) << "onto a shown row";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PauseOverMessage, ::testing::Values(0, 1, 2));

}  // namespace pause_keys_test
