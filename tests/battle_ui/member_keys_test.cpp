// The New layout's member button played with the keys: Right onto it and the confirm hand
// the menu to the next ready member with the cursor on that member's own member button,
// and the keys go on working there: again onto the member after it, then back to attack,
// whose target the confirm chooses and sends; a battle message in between gives the keys
// back where they were. Played in both grids (settings 1 and 2).
#include <gtest/gtest.h>

#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "ui/ui_mgr.h"

namespace member_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kConfirm;
using battlekeys::kRight;

class MemberButtonKeys : public BattleKeys, public ::testing::WithParamInterface<int> {
protected:
    // The grid position of the member button: 7 in setting 1, 4 in setting 2.
    int MemberPosition() const { return GetParam() == 1 ? 7 : 4; }
    // Right until the cursor of slot's menu is on `position`; false when it never gets there.
    static bool RightTo(int slot, int position) {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i) Press(kRight);
        return groups.GetGroupCursor(11 + slot) == position;
    }
    // Slot's menu has the keys with its cursor on `position`, and the player sees it there.
    void ExpectKeysOn(int slot, int position) const {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        EXPECT_EQ(Tree().model->QueueFront(), slot) << "the member's menu is in front";
        EXPECT_EQ(groups.GetCurrentGroup(), 11 + slot) << "its menu has the keys";
        EXPECT_TRUE(groups.IsGroupEnabled(11 + slot)) << "and takes them";
        EXPECT_EQ(groups.GetGroupCursor(11 + slot), position);
        if (position == MemberPosition()) {
            const cBattleCommand::cCommandButton* member =
                Tree().model->charMenus[static_cast<size_t>(slot)]->model->ButtonAt(position);
            ASSERT_NE(member, nullptr);
            EXPECT_NE(UiIsScreenShown(member->view->privateFocus.handle), 0) << "the member button's focus shows";
        }
    }
};

TEST_P(MemberButtonKeys, TheNextMembersMenuTakesTheKeysOnItsMemberButton) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    ASSERT_TRUE(RightTo(0, MemberPosition())) << "Right reaches the member button";
    for (const int next : {1, 2}) {
        SCOPED_TRACE(next);
        Press(kConfirm);
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(next, MemberPosition()));
        EXPECT_FALSE(Target().IsSelecting());
        EXPECT_TRUE(TakeRecords().empty()) << "the member change sends nothing";
    }

    // Slot 2 goes on with the keys: Right round to attack (entry 0) and the confirm.
    const int attack = Tree().model->charMenus[2]->PositionOf(0);
    ASSERT_TRUE(RightTo(2, attack)) << "Right moves the cursor";
    ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(2, attack));
    Press(kConfirm);
    ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
    EXPECT_EQ(Target().ActingSlot(), 2);
    const int mask = Target().mask;
    ASSERT_NE(mask, 0) << "a target is marked";
    Press(kConfirm, 12);
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{2, 0, 0, mask, 0, 0}}))
        << "slot 2 attacks the marked target";
}

// A battle message after a member change by keys: the menu that had the keys gets them
// back on its member button once the message is gone, for two messages in a row, and the
// confirm there hands the menu on as before.
TEST_P(MemberButtonKeys, AMessageAfterTheMemberChangeGivesTheKeysBackOnTheMemberButton) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    ASSERT_TRUE(RightTo(0, MemberPosition()));
    Press(kConfirm);
    ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(1, MemberPosition()));
    for (int message = 0; message < 2; ++message) {
        SCOPED_TRACE(message);
        BCmdRequestMessageWindow();
        Frames(3);
        BCmdClearMessageWindowRequest();
        Frames(3);
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(1, MemberPosition()));
    }
    Press(kConfirm);
    ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(2, MemberPosition()));
}

INSTANTIATE_TEST_SUITE_P(Settings, MemberButtonKeys, ::testing::Values(1, 2));

}  // namespace member_keys_test
