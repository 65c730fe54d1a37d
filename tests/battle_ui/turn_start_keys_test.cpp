// Where a member's battle turn starts, played with the keys: two members choose their
// commands turn after turn, and at each new turn the pad's cursor, the focus the player sees
// and the classic list's scroll stand on the place the cursor-position option names, where
// the confirm takes what is shown there.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "machine/wram.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace turn_start_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kRight;
using battleram::RingRecord;

// Entries 4 and 5 of every member are commands 21 and 20, sent as chosen.
constexpr int kEntry21 = 4;
constexpr int kEntry20 = 5;
constexpr uint8_t kCursorMemoryBit = 0x40;
constexpr uint32_t kPendingTarget = 0x02003402;

class TurnStart : public BattleKeys {
protected:
    // Two members, in slots 0 and 1.
    void SetUp() override {
        BattleKeys::SetUp();
        SetReady(2, false);
        SetReady(3, false);
        SetB(kPendingTarget, 0xFF);  // no target waits to be taken
        config_ = wram::kConfigByte1.Get();
    }
    void TearDown() override {
        wram::kConfigByte1.Set(config_);
        BattleKeys::TearDown();
    }
    static void SetCursorMemory(bool on) {
        const uint8_t c = wram::kConfigByte1.Get();
        wram::kConfigByte1.Set(static_cast<uint8_t>(on ? c | kCursorMemoryBit : c & ~kCursorMemoryBit));
    }
    static cBattleCommand::cCharMenu& Menu(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    static int Position(int slot, int entry) { return Menu(slot).PositionOf(entry); }

    // The button of slot's menu the player sees focused: the one the shared focus effect is
    // drawn on; -1 for none.
    static int FocusedPosition(int slot) {
        const int focus = BCmdSharedFocusHandle();
        cUiFlbBase* effect = focus >= 0 ? UiGetScreen(focus) : nullptr;
        int fx = 0, fy = 0;
        if (effect == nullptr || UiIsScreenShown(focus) == 0 ||
            !effect->GetInstanceBounds("TAP_Ins0000", &fx, &fy, nullptr, nullptr))
            return -1;
        const auto& buttons = Menu(slot).model->buttons;
        for (size_t p = 0; p < buttons.size(); ++p) {
            const cBattleCommand::cCommandButton::cView& v = *buttons[p]->view;
            int x = 0, y = 0;
            if (v.IsFocusedIn(&Menu(slot)) && v.IsShownWithInput() && v.Screen()->GetInstanceBounds(v.FocusAnchorName(), &x, &y, nullptr, nullptr) &&
                x == fx && y == fy)
                return static_cast<int>(p);
        }
        return -1;
    }

    // The keys move the cursor of slot's menu onto `position`: down the classic list, right
    // along the grid.
    static void MoveTo(int slot, int position) {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const SDL_Scancode key = Tree().newLayout != 0 ? kRight : kDown;
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i) Press(key);
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), position) << "slot " << slot;
    }

    // The confirm, and the frames until the battle takes what it sent; from the next frame
    // on the slot waits for its next turn.
    static std::vector<RingRecord> Send(int slot) {
        std::vector<RingRecord> sent;
        for (int i = 0; i < 20 && sent.empty(); ++i) {
            if (i == 0) Frame({kConfirm});
            else Frame();
            sent = TakeRecords();
        }
        SetCombatantFlags(slot, 0x03);
        SetGauge(slot, 0x4000);
        Frames(3);
        return sent;
    }

    // The members' gauges fill, slot 0's first, slot 1's a few frames later.
    static void NextTurn() {
        for (int s = 0; s < 2; ++s) {
            Frames(5);
            SetCombatantFlags(s, 0x0F);
            SetGauge(s, 0);
        }
        Frames(5);
    }

    // Slot's menu has the keys at `position`: the pad's cursor there, the focus drawn on
    // that button, and the classic list's cursor there on one of the two rows it shows.
    static void ExpectKeysOn(int slot, int position) {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        EXPECT_EQ(Tree().model->QueueFront(), slot);
        EXPECT_EQ(groups.GetCurrentGroup(), 11 + slot) << "the menu has the keys";
        EXPECT_EQ(groups.GetGroupCursor(11 + slot), position) << "the pad's cursor";
        EXPECT_EQ(FocusedPosition(slot), position) << "the focus shown";
        if (Tree().newLayout != 0) return;
        EXPECT_EQ(Menu(slot).CursorEntry(), position) << "the list's cursor";
        const int top = Menu(slot).model->TopRow();
        EXPECT_TRUE(top == position || top + 1 == position) << "the list shows rows " << top << "-" << top + 1;
    }

    uint8_t config_ = 0;
};

class TurnStartLayouts : public TurnStart, public ::testing::WithParamInterface<int> {};

// Without cursor memory every turn starts on the first command (at grid position 3 in the
// mirrored grid): members that chose commands 21 and 20 (rows 4 and 5 of the classic list)
// find the cursor on attack at their next two turns, and the confirm there starts attack's
// target choice.
TEST_P(TurnStartLayouts, WithoutCursorMemoryEachTurnStartsOnTheFirstCommand) {
    SetCursorMemory(false);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    for (int turn = 0; turn < 3; ++turn) {
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", slot " << slot);
            ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(slot, Position(slot, 0)));
            if (turn < 2) {
                const int entry = slot == 0 ? kEntry21 : kEntry20;
                ASSERT_NO_FATAL_FAILURE(MoveTo(slot, Position(slot, entry)));
                const int command = slot == 0 ? 21 : 20;
                ASSERT_EQ(Send(slot), (std::vector<RingRecord>{{slot, command, 0, 0, 0, 0}}));
                continue;
            }
            Press(kConfirm);
            EXPECT_TRUE(Target().IsSelecting()) << "attack chooses its target";
            EXPECT_EQ(Target().ActingSlot(), slot);
            const int mask = Target().mask;
            EXPECT_EQ(Send(slot), (std::vector<RingRecord>{{slot, 0, 0, mask, 0, 0}})) << "the attack is sent";
        }
        NextTurn();
    }
}

// With cursor memory each turn starts on the command the member chose last: members that
// chose commands 21 and 20 find the cursor there at their next two turns, and the confirm
// there sends the command again.
TEST_P(TurnStartLayouts, WithCursorMemoryEachTurnStartsOnTheMembersLastCommand) {
    SetCursorMemory(true);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    for (int turn = 0; turn < 3; ++turn) {
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", slot " << slot);
            const int entry = slot == 0 ? kEntry21 : kEntry20;
            ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(slot, Position(slot, turn == 0 ? 0 : entry)));
            if (turn == 0) {
                ASSERT_NO_FATAL_FAILURE(MoveTo(slot, Position(slot, entry)));
            }
            const int command = slot == 0 ? 21 : 20;
            EXPECT_EQ(Send(slot), (std::vector<RingRecord>{{slot, command, 0, 0, 0, 0}}));
        }
        NextTurn();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TurnStartLayouts, ::testing::Values(0, 1, 2));

}  // namespace turn_start_keys_test
