// Target selection played with the keyboard alone, through host frames: the select-all
// button switched on and off again keeps the target the keys had marked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "ui/tap_group.h"

namespace target_keys_test {

using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kLeft;
using battlekeys::kPause;
using battlekeys::kRight;
using battlekeys::kUp;
using battleram::RingRecord;

// The shoulder button that decides the select-all button, and the key that switches sides.
constexpr SDL_Scancode kShoulder = SDL_SCANCODE_W;
constexpr SDL_Scancode kSwitchSide = SDL_SCANCODE_S;
constexpr int kMagic = 2;
constexpr uint32_t kMonsterY = 0x02007FEF;
constexpr uint32_t kPartyX = 0x02008007;
constexpr uint32_t kPartyY = 0x0200800F;

class TargetKeys : public battlekeys::BattleKeys {
protected:
    void SetUp() override {
        BattleKeys::SetUp();
        keyboard_.reset();
        keyboard_ = std::make_unique<KeyboardSlotsInUse>(std::initializer_list<std::pair<int, SDL_Scancode>>{
            {0, kConfirm}, {1, kCancel}, {3, kSwitchSide}, {6, kPause}, {10, kShoulder},
            {11, kUp}, {12, kDown}, {13, kLeft}, {14, kRight}});
        // Everyone where a mark on them shows: the party down the right of the picture,
        // the monsters in the middle of its height.
        for (int s = 0; s < 4; ++s) SetB(kPartyX + 2 * s, 200), SetB(kPartyY + 2 * s, 40 + 20 * s);
        for (int m = 0; m < 2; ++m) SetB(kMonsterY + 2 * m, 80);
    }
    static cBattleCommand::cCharMenu& Menu(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    static int PadCursor(int slot) { return UiGetTapGroupCtrl()->GetGroupCursor(11 + slot); }
    // The list row that shows target `target` (party slot, or 4 + monster); -1 for none.
    static int RowOf(int slot, int target) {
        const cBattleCommand::cCharMenu::cModel& m = *Menu(slot).model;
        for (int e = 0; e < cBattleCommand::cCharMenu::cModel::kButtons; ++e)
            if (m.entries[static_cast<size_t>(e)].shown && m.entries[static_cast<size_t>(e)].target == target) return e;
        return -1;
    }
    // What the player sees of a target choice: the marks on the battle picture, and the
    // list row of the marked target focused, under the pad cursor, on one of the two rows
    // the list shows.
    static void ExpectMarked(int slot, int target, const char* what) {
        EXPECT_EQ(Target().mask, target < 4 ? 1 << target : 1 << (target + 4)) << what << ": the mark";
        EXPECT_TRUE(Target().IsCursorShown(target)) << what << ": the cursor on target " << target;
        const int entry = RowOf(slot, target);
        ASSERT_GE(entry, 0) << what << ": target " << target << " in the list";
        const cBattleCommand::cCharMenu::cModel& m = *Menu(slot).model;
        EXPECT_EQ(m.currentEntry, entry) << what << ": the focused row";
        EXPECT_EQ(m.cursorEntry, entry) << what << ": the list cursor";
        EXPECT_EQ(PadCursor(slot), entry) << what << ": the pad cursor";
        const int row = m.RowOfEntry(entry);
        EXPECT_TRUE(row >= m.TopRow() && row <= m.TopRow() + 1) << what << ": row " << row << ", top row " << m.TopRow();
    }
    // The commands the battle received within a few frames.
    static std::vector<RingRecord> Issued() {
        std::vector<RingRecord> issued;
        for (int i = 0; i < 20 && issued.empty(); ++i) {
            Frame();
            issued = TakeRecords();
        }
        return issued;
    }
    // Slot `slot` takes its turn: the earlier slots each confirm the command their menu
    // starts on, and its target when it asks for one, until it is in front of the queue.
    static void TurnOf(int slot) {
        for (int s = Tree().model->QueueFront(); s >= 0 && s < slot; s = Tree().model->QueueFront()) {
            Press(kConfirm);
            if (Target().IsSelecting()) Press(kConfirm, 12);
            const auto records = TakeRecords();
            ASSERT_EQ(records.size(), 1u) << "slot " << s << "'s command " << ::testing::PrintToString(records);
            SetCombatantFlags(s, 0x07);  // it waits for its next turn
            Frames(3);
        }
        ASSERT_EQ(Tree().model->QueueFront(), slot);
    }
};

// A spell that allows select-all against two monsters, monster 0 nearer to the party: Down
// marks the second monster, the shoulder button marks both, the shoulder again marks the
// second monster alone, and the confirm casts on it; for two characters in a row.
TEST_F(TargetKeys, SelectAllOnAndOffKeepsTheTargetTheKeysMarked) {
    PlantMonster(1, 2, 50);
    for (int s = 0; s < 2; ++s) {
        SetW(wram::kDisplayCurrentMp.address + 2 * s, 50);
        SetW(wram::kDisplayMaximumMp.address + 2 * s, 50);
        SetSpell(s, 1, 3, 0, 0x61, 1);
    }
    Start(0);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NO_FATAL_FAILURE(TurnOf(slot));
        Press(kDown);
        Press(kConfirm);
        ASSERT_TRUE(List().IsOpen());
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "the spell chooses its target";
        ASSERT_EQ(Target().mask, 0x100) << "the nearest monster first";
        Press(kDown);
        ASSERT_EQ(Target().mask, 0x200) << "Down marks the second monster";

        Press(kShoulder, 12);
        EXPECT_EQ(Target().Scope(), 1);
        EXPECT_EQ(Target().mask, 0x300) << "select-all marks both";
        Press(kShoulder, 12);
        EXPECT_EQ(Target().Scope(), 0);
        ExpectMarked(slot, 5, "select-all off: back on the monster the keys had marked");

        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, kMagic, 3, 0x200, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

}  // namespace target_keys_test
