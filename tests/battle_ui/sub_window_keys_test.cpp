// The slot reels and the special move played with the keys while other members' gauges
// still fill, in each layout: the command they make is sent once, their screen closes with
// it, and the next member's menu, then that member's again at its next turn, take the keys
// and play the same command.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_slot.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/char_menu.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace sub_window_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kRight;

constexpr int kSpecialMove = 10;
constexpr int kReels = 15;
constexpr int kLearnedMoves = 0x01;  // move 0: up, down, up
constexpr uint32_t kMonstersCounted = 0x02003A75;

struct Case {
    const char* name;
    int layout;
    int command;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SentSubWindow : public BattleKeys, public ::testing::WithParamInterface<Case> {
protected:
    // Slots 0 and 1 have the command as their fourth entry; move 0 is learned and one
    // monster stands.
    void Plant() {
        for (const int slot : {0, 1}) SetCommandList(slot, 3, GetParam().command, 0, 0);
        wram::kAbilityMaskChar5.Set(kLearnedMoves);
        SetB(kMonstersCounted, 0x01);
    }
    // The members of `mask` wait for a command; the others' gauges still fill, or the
    // battle has taken their commands.
    static void Waiting(int mask) {
        for (int s = 0; s < 4; ++s) {
            const bool waits = (mask >> s & 1) != 0;
            SetReady(s, waits);
            SetCombatantFlags(s, waits ? 0x0F : 0x07);
        }
        Frames(3);
    }
    // The keys walk slot's cursor to `position` (the grid's with Right, the classic list's
    // with Down), one step at least, each press moving it; false when a press does not move
    // it or it never gets there.
    bool WalkTo(int slot, int position) const {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const SDL_Scancode key = GetParam().layout != 0 ? kRight : kDown;
        for (int i = 0; i < 8; ++i) {
            const int before = groups.GetGroupCursor(11 + slot);
            Press(key);
            if (groups.GetGroupCursor(11 + slot) == before) return false;
            if (groups.GetGroupCursor(11 + slot) == position) return true;
        }
        return false;
    }
    bool Open() const {
        const auto& p = Palette();
        return GetParam().command == kReels ? p.slotReel->open != 0 : p.specialMove->open != 0;
    }
    int ScreenHandle() const {
        const auto& p = Palette();
        return GetParam().command == kReels ? p.slotReel->screen : p.specialMove->screen;
    }
    // The player's part once the screen is up: the three reels stopped with the confirm
    // (each press after the previous one's cooldown), or up, down, up and the confirm.
    void Play() const {
        if (GetParam().command == kReels) {
            for (int reel = 0; reel < 3; ++reel) {
                Frames(22);
                Frame({kConfirm});
                Frame();
            }
        } else {
            EnterUpDownUp();
            Frame({kConfirm});
            Frame();
        }
    }
    // What the member's command should be: move 0 at the monsters, or the reels' result.
    battleram::RingRecord Expected(int slot) const {
        if (GetParam().command == kSpecialMove) return {slot, kSpecialMove, 0, 0x0100, 0, 0};
        return {slot, kReels, Palette().slotReel->result, 0, 0, 0};
    }
    // One turn of slot: the keys move its cursor to the fourth entry, the confirm opens the
    // screen, the player plays it; then the frames run on without a key while the battle
    // has not yet taken the command (the member's gauge still reads full).
    void Turn(int slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        ASSERT_EQ(CurrentGroup(), 11 + slot) << "its menu has the keys";
        const int fourth = Tree().model->charMenus[static_cast<size_t>(slot)]->PositionOf(3);
        ASSERT_TRUE(WalkTo(slot, fourth)) << "the keys move the cursor";
        Press(kConfirm);
        ASSERT_TRUE(Open()) << "the confirm opens the screen";
        ASSERT_EQ(Palette().OpenCommand(), GetParam().command);
        ASSERT_TRUE(TakeRecords().empty());
        Play();
        const std::vector<battleram::RingRecord> sent = RecordsOver(120);
        ASSERT_FALSE(sent.empty()) << "the command is sent";
        EXPECT_EQ(sent, std::vector<battleram::RingRecord>{Expected(slot)}) << "once";
        EXPECT_FALSE(Open()) << "its screen closes";
        EXPECT_EQ(UiIsScreenShown(ScreenHandle()), 0) << "and is not shown";
        EXPECT_FALSE(Palette().IsSubWindowOpen());
    }
};

// Slots 0 and 1 wait, slots 2 and 3 fill their gauges: slot 0 plays, the battle takes its
// command, slot 1 plays, the battle takes that too, and slot 1 plays again at its next turn.
TEST_P(SentSubWindow, TheCommandIsSentOnceAndTheNextTurnsTakeTheKeys) {
    Plant();
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().layout));
    Waiting(0x03);
    ASSERT_NO_FATAL_FAILURE(Turn(0));
    Waiting(0x02);
    ASSERT_NO_FATAL_FAILURE(Turn(1));
    Waiting(0x00);
    Waiting(0x02);
    ASSERT_NO_FATAL_FAILURE(Turn(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SentSubWindow,
                         ::testing::Values(Case{"ClassicReels", 0, kReels}, Case{"NewReels", 1, kReels},
                                           Case{"MirroredReels", 2, kReels}, Case{"ClassicSpecialMove", 0, kSpecialMove},
                                           Case{"NewSpecialMove", 1, kSpecialMove},
                                           Case{"MirroredSpecialMove", 2, kSpecialMove}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace sub_window_keys_test
