// A member falls, a battle message comes and goes while it lies fallen, then it is revived
// and its gauge fills while the others' still fill: its menu comes up with every row of
// its commands shown, the row under the cursor in sight as the keys walk the list (the
// classic list scrolls), and attack chosen with the keys sends the command at the marked
// monster. Two members in a row, in each layout.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "ui/tap_group.h"

namespace revived_member_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kLeft;
using battlekeys::kRight;
using battlekeys::kUp;

class RevivedMember : public BattleKeys, public ::testing::WithParamInterface<int> {
protected:
    static const cBattleCommand::cCharMenu& Menu(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    // What the player sees of slot's turn: its menu in front with the keys, every entry of
    // its list on a shown row, and the row under the cursor shown within the menu's two
    // visible rows (the rows follow a scroll from the frame after the key's).
    static void ExpectTurn(int slot, const char* when, bool settled = true) {
        SCOPED_TRACE(when);
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        ASSERT_EQ(Tree().model->QueueFront(), slot) << "the member's menu is in front";
        ASSERT_EQ(groups.GetCurrentGroup(), 11 + slot) << "its menu has the keys";
        const auto& model = *Menu(slot).model;
        ASSERT_EQ(model.listMode, 0) << "it lists its commands";
        int shown = 0;
        for (size_t i = 0; i < model.entries.size() && i < model.buttons.size(); ++i) {
            if (!model.entries[i].shown) continue;
            ++shown;
            ASSERT_TRUE(model.buttons[i]->view->IsShownWithInput()) << "the row of entry " << i;
        }
        EXPECT_GE(shown, 7) << "attack, magic, equipment, the techniques and the three fixed commands";
        const cBattleCommand::cCommandButton* row = model.ButtonAt(groups.GetGroupCursor(11 + slot));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->view->IsShownWithInput()) << "the row under the cursor";
        if (!settled) return;
        const cBattleCommandUi* s = row->view->Screen();
        ASSERT_NE(s, nullptr);
        ASSERT_GE(s->offsetY, 0) << "the row under the cursor is in sight";
        ASSERT_LT(s->offsetY, 2 * model.RowPitch()) << "the row under the cursor is in sight";
    }
    // A key pressed for a frame and let go, the turn checked in every frame.
    static void Step(int slot, SDL_Scancode key) {
        Frame({key});
        ASSERT_NO_FATAL_FAILURE(ExpectTurn(slot, "the key's frame", false));
        for (int i = 0; i < 3; ++i) {
            Frame();
            ASSERT_NO_FATAL_FAILURE(ExpectTurn(slot, "after the key"));
        }
    }
};

TEST_P(RevivedMember, TheRevivedMembersTurnShowsItsRowsAndTakesTheKeys) {
    const bool grid = GetParam() != 0;
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    // Every member's gauge fills: nobody chooses a command until the revived member does.
    for (int s = 0; s < 4; ++s) SetTurn(s, false);
    Frames(4);
    for (const int slot : {3, 2}) {
        SCOPED_TRACE(slot == 3 ? "first member" : "second member");
        SetReady(slot, false);  // falls
        Frames(3);
        ASSERT_FALSE(Menu(slot).IsViewShownWithInput()) << "the fallen member's menu closes";
        BCmdRequestMessageWindow();
        Frames(3);
        BCmdClearMessageWindowRequest();
        Frames(3);
        SetReady(slot, true);  // revived, its gauge filling
        Frames(3);
        SetTurn(slot, true);
        Frame();
        for (int i = 0; i < 4; ++i) {
            Frame();
            ASSERT_NO_FATAL_FAILURE(ExpectTurn(slot, "its turn comes"));
        }
        // The keys walk the list (the classic list scrolls down to its last command) and
        // back to attack.
        for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(Step(slot, grid ? kRight : kDown));
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const int attack = Menu(slot).PositionOf(0);
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != attack; ++i)
            ASSERT_NO_FATAL_FAILURE(Step(slot, grid ? kLeft : kUp));
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), attack) << "the keys reach attack";

        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
        const int mask = Target().mask;
        ASSERT_NE(mask, 0) << "a monster is marked";
        Press(kConfirm, 12);
        EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{slot, 0, 0, mask, 0, 0}}))
            << "attack at the marked monster";
        SetTurn(slot, false);
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RevivedMember, ::testing::Values(0, 1, 2));

}  // namespace revived_member_keys_test
