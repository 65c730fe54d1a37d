// Target selection played with the keyboard alone, through host frames: the select-all
// button switched on and off again keeps the target the keys had marked, and the list row
// that has the focus and the pad cursor is the one whose target is marked, when the
// selection starts, after a side switch and for the next character in turn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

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
        ExpectFocused(slot, target, what);
    }
    // The list row of a target focused, under the list cursor and the pad cursor, on one of
    // the two rows the list shows.
    static void ExpectFocused(int slot, int target, const char* what) {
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

// The third and fourth members cast a spell on a monster, the nearest monster second in the
// list, and switch sides to the party, or cast on the party: each step's mark, focus and
// pad cursor are on one target, and the keys move on from there.
TEST_F(TargetKeys, TheRowOfTheMarkedTargetHasTheFocusAndThePadCursor) {
    PlantMonster(1, 2, 200);  // nearer to the party's side than monster 0
    for (int s = 2; s < 4; ++s) {
        SetW(wram::kDisplayCurrentMp.address + 2 * s, 50);
        SetW(wram::kDisplayMaximumMp.address + 2 * s, 50);
    }
    SetSpell(2, 1, 3, 0, 0x41, 1);  // a monster, switchable to the party
    SetSpell(3, 1, 3, 0, 0x01, 1);  // a party member, switchable to the monsters
    Start(0);

    ASSERT_NO_FATAL_FAILURE(TurnOf(2));
    Press(kDown);
    Press(kConfirm);
    Press(kConfirm);
    ASSERT_TRUE(Target().IsSelecting());
    ExpectMarked(2, 5, "the nearest monster");
    Press(kDown);
    ExpectMarked(2, 4, "Down from the last monster");
    Press(kSwitchSide);
    ExpectMarked(2, 2, "switched to the party: the acting member");
    Press(kDown);
    ExpectMarked(2, 3, "Down from the acting member");
    Press(kConfirm);
    EXPECT_EQ(Issued(), (std::vector<RingRecord>{{2, kMagic, 3, 0x008, 0, 0}}));
    SetCombatantFlags(2, 0x07);
    Frames(3);

    ASSERT_EQ(Tree().model->QueueFront(), 3);
    Press(kDown);
    Press(kConfirm);
    Press(kConfirm);
    ASSERT_TRUE(Target().IsSelecting());
    ExpectMarked(3, 3, "a party spell starts on the acting member");
    Press(kUp);
    ExpectMarked(3, 2, "Up from the acting member");
    Press(kSwitchSide);
    ExpectMarked(3, 4, "switched to the monsters: the first one");
    Press(kUp);
    ExpectMarked(3, 5, "Up from the first monster");
    Press(kConfirm);
    EXPECT_EQ(Issued(), (std::vector<RingRecord>{{3, kMagic, 3, 0x200, 0, 0}}));
}

// The mark on a monster that dies jumps to the first living monster: its row takes the
// focus and the pad cursor, and Down moves on from there.
TEST_F(TargetKeys, TheRowOfAMarkThatJumpsOffAKilledMonsterHasTheFocus) {
    PlantMonster(1, 2, 200);
    PlantMonster(2, 3, 50);
    SetB(kMonsterY + 4, 80);
    SetCommandList(0, 0, 0, 0, 0x41);
    Start(0);
    Press(kConfirm);
    ExpectMarked(0, 5, "the nearest monster");
    Press(kDown);
    ExpectMarked(0, 6, "Down");
    SetCombatantFlags(6, 0);  // monster 2 dies
    Frames(2);
    ExpectMarked(0, 4, "the mark jumped to the first living monster");
    Press(kDown);
    ExpectMarked(0, 5, "Down from it");
    Press(kConfirm);
    EXPECT_EQ(Issued(), (std::vector<RingRecord>{{0, 0, 0, 0x200, 0, 0}}));
}

// The New layout's grids, where the attack stands at position 0 (setting 1) or 3 (setting
// 2, mirrored): the attack of the third member on a monster, the nearest monster second in
// the list, switched to the party, and the fourth member's attack on the party.
struct Grid {
    int setting;
    int attackPosition;
};

class GridTargetKeys : public TargetKeys, public ::testing::WithParamInterface<Grid> {
protected:
    static void Attack() {
        const int slot = Tree().model->QueueFront();
        for (int i = 0; i < 8 && PadCursor(slot) != GetParam().attackPosition; ++i) Press(kRight);
        Press(kConfirm);
    }
};

TEST_P(GridTargetKeys, TheButtonOfTheMarkedTargetHasTheFocusAndThePadCursor) {
    PlantMonster(1, 2, 200);
    SetCommandList(2, 0, 0, 0, 0x41);
    SetCommandList(3, 0, 0, 0, 0x01);
    Start(GetParam().setting);
    ASSERT_NO_FATAL_FAILURE(TurnOf(2));
    Attack();
    ASSERT_TRUE(Target().IsSelecting());
    ExpectMarked(2, 5, "the nearest monster");
    Press(kSwitchSide);
    ExpectMarked(2, 2, "switched to the party: the acting member");
    Press(kConfirm);
    EXPECT_EQ(Issued(), (std::vector<RingRecord>{{2, 0, 0, 0x004, 0, 0}}));
    SetCombatantFlags(2, 0x07);
    Frames(3);

    ASSERT_EQ(Tree().model->QueueFront(), 3);
    Attack();
    ASSERT_TRUE(Target().IsSelecting());
    ExpectMarked(3, 3, "the acting member");
    Press(kConfirm);
    EXPECT_EQ(Issued(), (std::vector<RingRecord>{{3, 0, 0, 0x008, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Settings, GridTargetKeys, ::testing::Values(Grid{1, 0}, Grid{2, 3}));

// Select-all over monsters 1 to 3, monster 0 gone, in each layout: the row or grid button
// of the target the keys had marked keeps the focus and the pad cursor when select-all
// marks them all, the keys move on from it, and select-all off leaves the target they
// reached marked alone; for two characters in a row.
struct Layout {
    int setting;
    int attackPosition;
    // The key that moves from one monster to the next one in the list.
    SDL_Scancode next;
};

class SelectAllKeys : public TargetKeys, public ::testing::WithParamInterface<Layout> {
protected:
    // Monsters 1 to 3 beside monster 0, all in reach: monster 1 is the nearest for the first
    // member, monster 2 for the second; both members' attack allows select-all.
    void StartWithFourMonsters() {
        PlantMonster(1, 2, 200);
        PlantMonster(2, 3, 120);
        PlantMonster(3, 4, 50);
        for (int m = 0; m < 4; ++m) SetB(kMonsterY + 2 * m, 80);
        for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x61);  // a monster, select-all allowed
        Start(GetParam().setting);
    }
    // The slot's turn: the keys walk to attack and confirm it, and the choice opens on the
    // slot's nearest monster.
    void ChooseAttack(int slot) {
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        for (int i = 0; i < 8 && PadCursor(slot) != GetParam().attackPosition; ++i) Press(kRight);
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting());
        ExpectMarked(slot, 5 + slot, "the nearest monster");
    }
};

TEST_P(SelectAllKeys, SelectAllKeepsTheFocusOnTheMarkedTargetsRow) {
    SetCombatantFlags(4, 0);  // monster 0 is gone
    PlantMonster(1, 2, 200);  // the nearest
    PlantMonster(2, 3, 120);
    PlantMonster(3, 4, 50);
    for (int m = 2; m < 4; ++m) SetB(kMonsterY + 2 * m, 80);
    for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x61);  // a monster, select-all allowed
    Start(GetParam().setting);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        for (int i = 0; i < 8 && PadCursor(slot) != GetParam().attackPosition; ++i) Press(kRight);
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting());
        ExpectMarked(slot, 5, "the nearest monster");
        Press(GetParam().next);
        ExpectMarked(slot, 6, "the next monster");

        Press(kShoulder, 12);
        ASSERT_EQ(Target().Scope(), 1);
        EXPECT_EQ(Target().mask, 0xE00) << "select-all marks the three monsters";
        ExpectFocused(slot, 6, "select-all on");
        Press(GetParam().next);
        ExpectFocused(slot, 7, "the next monster under select-all");
        EXPECT_EQ(Target().mask, 0xE00);

        Press(kShoulder, 12);
        ASSERT_EQ(Target().Scope(), 0);
        ExpectMarked(slot, 7, "select-all off: the monster the keys reached");
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x800, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

// The marked monster dies and the mark jumps to the first living monster: select-all on and
// off comes back to that monster, and the confirm sends the command at it; for two members
// in a row, in each layout.
TEST_P(SelectAllKeys, SelectAllOnAndOffAfterTheMarkJumpedKeepsTheMonsterItJumpedTo) {
    StartWithFourMonsters();
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NO_FATAL_FAILURE(ChooseAttack(slot));
        SetCombatantFlags(5 + slot, 0);  // it dies
        Frames(2);
        ExpectMarked(slot, 4, "the mark jumped to the first living monster");

        Press(kShoulder, 12);
        ASSERT_EQ(Target().Scope(), 1);
        Press(kShoulder, 12);
        ASSERT_EQ(Target().Scope(), 0);
        ExpectMarked(slot, 4, "select-all off: the monster the mark jumped to");
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x100, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

// Under select-all the current target dies while the other monsters stay marked: the keys
// go on from a living monster, and select-all off marks it alone.
TEST_P(SelectAllKeys, TheCurrentTargetDyingUnderSelectAllLeavesTheKeysOnALivingMonster) {
    StartWithFourMonsters();
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NO_FATAL_FAILURE(ChooseAttack(slot));
        Press(kShoulder, 12);
        ASSERT_EQ(Target().Scope(), 1);
        SetCombatantFlags(5 + slot, 0);  // it dies
        Frames(2);
        EXPECT_EQ(Target().mask, slot == 0 ? 0xD00 : 0x900) << "the living monsters stay marked";
        ExpectFocused(slot, 4, "the first living monster");
        Press(kShoulder, 12);
        ASSERT_EQ(Target().Scope(), 0);
        ExpectMarked(slot, 4, "select-all off");
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x100, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SelectAllKeys,
                         ::testing::Values(Layout{0, 0, kDown}, Layout{1, 0, kRight}, Layout{2, 3, kLeft}));

// An attack on everyone, party members and monsters at once, whose current target is a
// monster that dies with no key pressed: the other targets stay marked, the focus and the
// pad stand together on a shown row or button of a marked target without a sound (the
// grid's one button for everyone stays under them, the classic list's row of a living
// monster takes them), and the confirm sends the command at every target left; for two
// members in a row, in each layout.
class AllTargetsKeys : public TargetKeys, public ::testing::WithParamInterface<Layout> {};

TEST_P(AllTargetsKeys, TheCurrentTargetDyingLeavesEveryOtherTargetMarkedAndTheKeysOnOne) {
    PlantMonster(1, 2, 200);  // the nearest for the first member
    PlantMonster(2, 3, 120);  // the nearest for the second, once monster 1 is gone
    for (int m = 0; m < 3; ++m) SetB(kMonsterY + 2 * m, 80);
    for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x04);  // everyone at once
    Start(GetParam().setting);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        for (int i = 0; i < 8 && PadCursor(slot) != GetParam().attackPosition; ++i) Press(kRight);
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting());
        ASSERT_EQ(Target().Scope(), 3);
        const int everyone = 0x00F | (slot == 0 ? 0x700 : 0x500);
        ASSERT_EQ(Target().mask, everyone) << "the four members and the living monsters";
        const int nearest = 5 + slot;
        // The grid opens on the nearest monster; the classic list's keys walk to its row.
        for (int i = 0; i < 10 && Target().current != nearest; ++i) Press(GetParam().next);
        ASSERT_EQ(Target().current, nearest);
        const int before = PadCursor(slot);

        SndResetChannels();
        SndChannelOfSound(356)->soundId = -1;
        SetCombatantFlags(nearest, 0);  // it dies
        Frames(3);
        ASSERT_TRUE(Target().IsSelecting());
        const int left = everyone & ~(1 << (nearest + 4));
        EXPECT_EQ(Target().mask, left) << "every other target stays marked";
        EXPECT_FALSE(Target().IsCursorShown(nearest)) << "no mark on the dead monster";
        const int pad = PadCursor(slot);
        if (GetParam().setting != 0) {
            EXPECT_EQ(pad, before) << "the grid's pad stays on its one button";
        }
        EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), pad) << "the focus drawn under the pad";
        const cBattleCommand::cCharMenu::cModel& m = *Menu(slot).model;
        ASSERT_TRUE(pad >= 0 && pad < cBattleCommand::cCharMenu::cModel::kButtons);
        const int target = m.entries[static_cast<size_t>(pad)].target;
        EXPECT_TRUE(m.entries[static_cast<size_t>(pad)].shown) << "on a shown entry";
        EXPECT_NE(left & (target < 4 ? 1 << target : 1 << (target + 4)), 0) << "of a marked target, " << target;
        EXPECT_NE(SndChannelOfSound(356)->soundId, 356) << "without a sound";

        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, left, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AllTargetsKeys,
                         ::testing::Values(Layout{0, 0, kDown}, Layout{1, 0, kRight}, Layout{2, 3, kLeft}));

// The grid packs the living monsters anew when one listed before the marked monster dies:
// the focus and the pad go along with the marked monster's button, and the key to the next
// monster moves on from it; for two members in a row, in both grids and in the classic
// list, whose rows close up the same way.
class RepackKeys : public GridTargetKeys {
protected:
    // The key that moves on to the next target in the list.
    static SDL_Scancode Next() { return GetParam().setting == 0 ? kDown : GetParam().setting == 1 ? kRight : kLeft; }
    // What the keys go on from: the mark, the focused entry, the pad cursor and the button
    // the focus is drawn on.
    static void ExpectKeysOn(int slot, int target, const char* what) {
        EXPECT_EQ(Target().mask, target < 4 ? 1 << target : 1 << (target + 4)) << what << ": the mark";
        EXPECT_TRUE(Target().IsCursorShown(target)) << what << ": the cursor on target " << target;
        const int entry = RowOf(slot, target);
        ASSERT_GE(entry, 0) << what << ": target " << target << " in the list";
        EXPECT_EQ(Menu(slot).model->currentEntry, entry) << what << ": the focused entry";
        EXPECT_EQ(PadCursor(slot), entry) << what << ": the pad cursor";
        EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), entry) << what << ": the focus drawn";
    }
};

TEST_P(RepackKeys, TheKeysStayOnTheMarkedMonsterWhenTheGridPacksAnew) {
    // Monster 2 the nearest; the next key goes from it to monster 3.
    const int xs[5] = {50, 60, 200, 70, 80};
    for (int m = 0; m < 5; ++m) PlantMonster(m, m + 1, xs[m]), SetB(kMonsterY + 2 * m, 80);
    for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x41);
    Start(GetParam().setting);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        Attack();
        ASSERT_TRUE(Target().IsSelecting());
        ExpectKeysOn(slot, 6, "the nearest monster");
        SetCombatantFlags(4 + slot, 0);  // the first monster listed dies
        Frames(2);
        ExpectKeysOn(slot, 6, "the grid packed anew");
        Press(Next());
        ExpectKeysOn(slot, 7, "the next monster");
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x800, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

// The party list the same way: a member listed before the marked one comes back.
TEST_P(RepackKeys, TheKeysStayOnTheMarkedMemberWhenOneBeforeItComesBack) {
    for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x01);  // a party member, switchable
    Start(GetParam().setting);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        SetCombatantFlags(2, 0);  // member 2 cannot be chosen
        Attack();
        ASSERT_TRUE(Target().IsSelecting());
        ExpectKeysOn(slot, slot, "the acting member");
        for (int i = slot; i < 2; ++i) Press(Next());  // over member 1 when slot 0 acts
        ExpectKeysOn(slot, 3, "the last member");
        SetCombatantFlags(2, 0x07);  // member 2 can be chosen again
        Frames(2);
        ExpectKeysOn(slot, 3, "member 2 back in the grid");
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x008, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

// The fallen list the same way, in every layout: members 2 and 3 lie fallen, the side switch
// lists them and the keys mark member 3; member 2, listed before it, is revived (its gauge
// filling) while the choice is open.
class FallenRepackKeys : public RepackKeys {};

TEST_P(FallenRepackKeys, TheKeysStayOnTheMarkedFallenMemberWhenOneBeforeItIsRevived) {
    for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x01);  // a party member, switchable
    Start(GetParam().setting);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        for (const int fallen : {2, 3}) SetReady(fallen, false);
        Frames(3);
        Attack();
        ASSERT_TRUE(Target().IsSelecting());
        ExpectKeysOn(slot, slot, "the acting member");
        Press(kSwitchSide);
        ASSERT_EQ(Target().Kind(), 2) << "the fallen members";
        ExpectKeysOn(slot, 2, "the first fallen member");
        Press(Next());
        ExpectKeysOn(slot, 3, "the next fallen member");
        SetCombatantFlags(2, 0x07);
        SetReady(2, true);  // revived, its gauge filling
        Frames(2);
        ExpectKeysOn(slot, 3, "member 2 gone from the fallen list");
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x008, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        SetCombatantFlags(2, 0x0F);
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RepackKeys, ::testing::Values(Grid{0, 0}, Grid{1, 0}, Grid{2, 3}));
INSTANTIATE_TEST_SUITE_P(Layouts, FallenRepackKeys, ::testing::Values(Grid{0, 0}, Grid{1, 0}, Grid{2, 3}));

// A pinch attack, the monsters in two groups: monster 0 in one, monsters 1 and 2 in the
// other. An attack on a group steps by keys from monster 0 onto monster 1, marking its
// group, and on to monster 2 in the same group: each step leaves the focus and the pad
// on the monster stepped onto, and the confirm sends the group marked; for two members
// in a row, in each layout.
class GroupKeys : public TargetKeys, public ::testing::WithParamInterface<Layout> {
protected:
    void TearDown() override {
        SetB(kFormationSide, 0);
        SetB(kGroupMask, 0);
        TargetKeys::TearDown();
    }
    static constexpr uint32_t kFormationSide = 0x0200201F;
    static constexpr uint32_t kGroupMask = 0x02002EAD;
};

TEST_P(GroupKeys, AStepOntoTheOtherGroupLeavesTheFocusOnTheMonsterSteppedOnto) {
    PlantMonster(1, 2, 150);
    PlantMonster(2, 3, 200);
    for (int m = 0; m < 3; ++m) SetB(kMonsterY + 2 * m, 80);
    SetB(kFormationSide, 2);
    SetB(kGroupMask, 0x06);
    for (int s = 0; s < 2; ++s) SetCommandList(s, 0, 0, 0, 0x48);  // a group of monsters
    Start(GetParam().setting);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        for (int i = 0; i < 8 && PadCursor(slot) != GetParam().attackPosition; ++i) Press(kRight);
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting());
        ASSERT_EQ(Target().Scope(), 1);
        EXPECT_EQ(Target().mask, 0x100) << "monster 0's group, nearest to the party's side";
        ExpectFocused(slot, 4, "monster 0");
        EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), RowOf(slot, 4)) << "the focus drawn on monster 0";
        for (const int target : {5, 6}) {
            SCOPED_TRACE(target);
            Press(GetParam().next);
            EXPECT_EQ(Target().mask, 0x600) << "monsters 1 and 2";
            ExpectFocused(slot, target, "the monster stepped onto");
            EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), RowOf(slot, target)) << "the focus drawn";
        }
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 0x600, 0, 0}}));
        SetCombatantFlags(slot, 0x07);
        Frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GroupKeys,
                         ::testing::Values(Layout{0, 0, kDown}, Layout{1, 0, kRight}, Layout{2, 3, kLeft}));

// A monster dies while a member's target choice is open, and another between its turns,
// the other members' gauges still filling: as the keys walk the choice (Left, Right, Up
// and Down; in the classic layout Left and Right step between the menus and come back to
// this one), the pad cursor, the focus drawn and the mark stand together on a shown row
// of a living monster in every frame, and the confirm sends the attack at that monster;
// two turns of one member, in each layout.
class DeadMonsterKeys : public TargetKeys, public ::testing::WithParamInterface<Layout> {
protected:
    // The keys on one living monster: the member's list is the current group, enabled, its
    // cursor on an entry it can choose, whose shown row lists a living monster, the mark on
    // that monster alone, its row focused, and the focus drawn on it (the focus effect
    // follows its button from the next frame on).
    static void ExpectKeysOnLivingMonster(int slot, const char* what, bool focusDrawn = true) {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        ASSERT_EQ(groups.GetCurrentGroup(), 11 + slot) << what << ": the member's list has the keys";
        const cTapGroupCtrl::cTapGroup& group = *groups.Group(11 + slot);
        ASSERT_TRUE(group.IsEnabled()) << what;
        const int pad = group.GetCursor();
        ASSERT_TRUE(group.IsEntrySelectable(pad)) << what << ": the pad cursor " << pad << " on an entry it can choose";
        const cBattleCommand::cCharMenu::cModel& m = *Menu(slot).model;
        ASSERT_LT(pad, cBattleCommand::cCharMenu::cModel::kButtons);
        const auto& entry = m.entries[static_cast<size_t>(pad)];
        ASSERT_TRUE(entry.shown && m.buttons[static_cast<size_t>(pad)]->view->IsShownWithInput())
            << what << ": the row under the pad cursor, " << pad << ", is shown";
        ASSERT_GE(entry.target, 4) << what << ": a monster's row";
        EXPECT_TRUE(BCmdIsMonsterTargetable(entry.target - 4)) << what << ": monster " << entry.target - 4 << " lives";
        ExpectMarked(slot, entry.target, what);
        if (focusDrawn) EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), pad) << what << ": the focus drawn under the pad";
    }
    // The monster the keys stand on.
    static int UnderTheKeys(int slot) {
        const int pad = PadCursor(slot);
        return pad >= 0 && pad < cBattleCommand::cCharMenu::cModel::kButtons
                   ? Menu(slot).model->entries[static_cast<size_t>(pad)].target
                   : -1;
    }
    // Each key pressed for a frame and let go, the keys checked in its frame and the three
    // after it.
    static void Walk(int slot, std::initializer_list<SDL_Scancode> keys) {
        for (const SDL_Scancode key : keys) {
            SCOPED_TRACE(SDL_GetScancodeName(key));
            Frame({key});
            ASSERT_NO_FATAL_FAILURE(ExpectKeysOnLivingMonster(slot, "the key's frame", false));
            for (int i = 0; i < 3; ++i) {
                Frame();
                ASSERT_NO_FATAL_FAILURE(ExpectKeysOnLivingMonster(slot, "after the key"));
            }
        }
    }
    // The member's turn: the keys walk its commands to attack and confirm it.
    void ChooseAttack(int slot) {
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        for (int i = 0; i < 8 && PadCursor(slot) != GetParam().attackPosition; ++i) Press(GetParam().next);
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
    }
    // The attack confirmed at the monster under the keys; the member waits for its next turn
    // and it comes.
    static void ConfirmAndTakeTheNextTurn(int slot) {
        const int target = UnderTheKeys(slot);
        Press(kConfirm);
        EXPECT_EQ(Issued(), (std::vector<RingRecord>{{slot, 0, 0, 1 << (target + 4), 0, 0}}))
            << "the attack at monster " << target - 4;
        SetTurn(slot, false);
        Frames(3);
        SetTurn(slot, true);
        Frames(4);
    }
};

TEST_P(DeadMonsterKeys, TheKeysWalkOnlyLivingMonstersAfterOneDied) {
    const int xs[4] = {200, 150, 100, 50};  // monster 0 the nearest to the party's side
    for (int m = 0; m < 4; ++m) PlantMonster(m, m + 1, xs[m]), SetB(kMonsterY + 2 * m, 80);
    SetCommandList(0, 0, 0, 0, 0x41);  // attack: a monster, switchable to the party
    for (int s = 1; s < 4; ++s) SetTurn(s, false);
    Start(GetParam().setting);
    const auto keys = {kRight, kLeft, kLeft, kRight, kRight, kDown, kUp, kUp, kDown, kLeft};
    {
        SCOPED_TRACE("monster 0 dies while the choice is open");
        ASSERT_NO_FATAL_FAILURE(ChooseAttack(0));
        ASSERT_EQ(UnderTheKeys(0), 4) << "the nearest monster";
        SetCombatantFlags(4, 0);
        Frames(2);
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOnLivingMonster(0, "the mark jumped"));
        ASSERT_NO_FATAL_FAILURE(Walk(0, keys));
    }
    const int killed = UnderTheKeys(0);
    ConfirmAndTakeTheNextTurn(0);
    {
        SCOPED_TRACE("the monster attacked died between the turns");
        SetCombatantFlags(killed, 0);
        Frames(3);
        ASSERT_NO_FATAL_FAILURE(ChooseAttack(0));
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOnLivingMonster(0, "the nearest living monster"));
        ASSERT_NO_FATAL_FAILURE(Walk(0, keys));
        ConfirmAndTakeTheNextTurn(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DeadMonsterKeys,
                         ::testing::Values(Layout{0, 0, kDown}, Layout{1, 0, kRight}, Layout{2, 3, kLeft}));

}  // namespace target_keys_test
