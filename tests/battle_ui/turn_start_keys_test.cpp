// Where a member's battle turn starts, played with the keys: two members choose their
// commands turn after turn, and at each new turn the pad's cursor, the focus the player sees
// and the classic list's scroll stand on the place the cursor-position option names, where
// the confirm takes what is shown there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "machine/wram.h"
#include "store/menu_game_data.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace turn_start_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kRight;
using battleram::RingRecord;

// Entries 4 and 5 of every member are commands 21 and 20 (defend and change row), sent as
// chosen.
constexpr int kEntry21 = 4;
constexpr int kEntry20 = 5;
constexpr uint8_t kCursorMemoryBit = 0x40;
constexpr uint32_t kPendingTarget = 0x02003402;
// A command's targeting byte: one monster, the nearest first, switchable to the party.
constexpr int kOneMonster = 0x41;

class TurnStart : public BattleKeys {
protected:
    // Two members, in slots 0 and 1.
    void SetUp() override {
        BattleKeys::SetUp();
        SetReady(2, false);
        SetReady(3, false);
        SetB(kPendingTarget, 0xFF);  // no target waits to be taken
    }
    // The cursor-position option (in work RAM, which is put back after each test).
    static void SetCursorMemory(bool on) {
        const uint8_t c = wram::kConfigByte1.Get();
        wram::kConfigByte1.Set(static_cast<uint8_t>(on ? c | kCursorMemoryBit : c & ~kCursorMemoryBit));
    }
    static cBattleCommand::cCharMenu& Menu(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    static int Position(int slot, int entry) { return Menu(slot).PositionOf(entry); }

    // The keys move the cursor of slot's menu onto `position`: down the classic list, right
    // along the grid.
    static void MoveTo(int slot, int position) {
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const SDL_Scancode key = Tree().newLayout != 0 ? kRight : kDown;
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i) Press(key);
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), position) << "slot " << slot;
    }

    // The confirm, and the frames until the battle takes what it sent; as it takes the
    // command the member stops waiting for one, and its gauge starts filling again.
    static std::vector<RingRecord> Send(int slot) {
        std::vector<RingRecord> sent;
        for (int i = 0; i < 20 && sent.empty(); ++i) {
            if (i == 0) Frame({kConfirm});
            else Frame();
            sent = TakeRecords();
        }
        if (!sent.empty()) CommandTaken(slot);
        Frames(3);
        return sent;
    }
    static void CommandTaken(int slot) {
        SetCombatantFlags(slot, kPresent);
        SetGauge(slot, 0x4000);
    }
    // Slot's gauge fills: the battle marks the member ready, and a few frames later it asks
    // for the member's command.
    static void GaugeFills(int slot) {
        SetGauge(slot, 0);
        SetCombatantFlags(slot, kPresent | kGaugeFilled);
        Frames(2);
        SetCombatantFlags(slot, kWaitingForCommand);
    }
    // The member's flags as the battle keeps them: present; its gauge filled; waiting for a
    // command, which it has asked for.
    static constexpr int kPresent = 0x01;
    static constexpr int kGaugeFilled = 0x08;
    static constexpr int kWaitingForCommand = 0x0F;

    // The members' gauges fill, slot 0's first, slot 1's a few frames later.
    static void NextTurn() {
        for (int s = 0; s < 2; ++s) {
            Frames(5);
            GaugeFills(s);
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
        EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), position) << "the focus shown";
        if (Tree().newLayout != 0) return;
        EXPECT_EQ(Menu(slot).CursorEntry(), position) << "the list's cursor";
        const int row = Menu(slot).model->RowOfEntry(position);
        const int top = Menu(slot).model->TopRow();
        EXPECT_TRUE(top == row || top + 1 == row) << "row " << row << ", the list shows rows " << top << "-" << top + 1;
    }
};

class TurnStartLayouts : public TurnStart, public ::testing::WithParamInterface<int> {};

// Without cursor memory every turn starts on the first command (at grid position 3 in the
// mirrored grid): members that chose defend and change row (rows 4 and 5 of the classic list)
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
// chose defend and change row find the cursor there at their next two turns, and the
// confirm there sends the command again.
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

// A member comes into the battle while another chooses the target of its attack, and
// later the first, fallen while its gauge refilled, is revived while the second chooses:
// each time the choice keeps its keys. The arrows move the mark from the nearer monster to
// the other one, the focus and the pad's cursor on its row, and the confirm sends the
// attack there.
TEST_P(TurnStartLayouts, AMemberBecomingReadyLeavesAnothersTargetChoiceItsKeys) {
    PlantMonster(1, 2, 50);  // farther from the party than monster 0
    constexpr uint32_t kMonsterY = 0x02007FEF;
    for (uint32_t m = 0; m < 2; ++m) SetB(kMonsterY + 2 * m, 80);  // where a mark on them shows
    for (int slot = 0; slot < 2; ++slot) SetCommandList(slot, 0, 0, 0, kOneMonster);
    SetCursorMemory(false);
    SetReady(1, false);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << " chooses");
        const int other = 1 - slot;
        ASSERT_NO_FATAL_FAILURE(MoveTo(slot, Position(slot, 0)));
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
        ASSERT_EQ(Target().mask, 0x100) << "the nearer monster first";
        SetReady(other, true);
        Frames(3);
        ASSERT_TRUE(Menu(other).IsViewShownWithInput()) << "the other member's menu opens";
        ASSERT_TRUE(Target().IsSelecting()) << "the choice goes on";
        ASSERT_EQ(Target().ActingSlot(), slot);

        const SDL_Scancode key = Tree().newLayout != 0 ? kRight : kDown;
        for (int i = 0; i < 8 && Target().mask != 0x200; ++i) Press(key);
        ASSERT_EQ(Target().mask, 0x200) << "the keys mark the other monster";
        EXPECT_TRUE(Target().IsCursorShown(5)) << "its mark shows";
        EXPECT_EQ(groups.GetCurrentGroup(), 11 + slot) << "the menu has the keys";
        const int pad = groups.GetGroupCursor(11 + slot);
        ASSERT_GE(pad, 0) << "the pad's cursor";
        EXPECT_EQ(Menu(slot).model->entries[static_cast<size_t>(pad)].target, 5) << "the marked monster's row";
        EXPECT_EQ(battlekeys::FocusDrawnOn(Menu(slot)), pad) << "the focus shown on that row";
        EXPECT_EQ(Send(slot), (std::vector<RingRecord>{{slot, 0, 0, 0x200, 0, 0}})) << "the attack at the marked one";
        if (slot == 0) {
            SetReady(0, false);  // falls while its gauge refills
            Frames(3);
        }
    }
}

// Without cursor memory a member who joins the battle while another chooses its target,
// and a member revived after falling while its gauge refilled, start their first turn on
// the first command, as members there from the start do (attack, at grid position 3 in the
// mirrored grid), and so does each next turn; the confirm there sends the attack.
TEST_P(TurnStartLayouts, AMemberWhoJoinsOrIsRevivedStartsOnTheFirstCommand) {
    SetCursorMemory(false);
    SetReady(1, false);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    const auto attack = [](int slot, const char* when) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", " << when);
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(slot, Position(slot, 0)));
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
        ASSERT_EQ(Target().ActingSlot(), slot);
        if (slot == 0 && !BCmdIsSlotReady(1)) {
            SetReady(1, true);  // joins during the choice
            Frames(3);
        }
        const int mask = Target().mask;
        ASSERT_EQ(Send(slot), (std::vector<RingRecord>{{slot, 0, 0, mask, 0, 0}})) << "the attack is sent";
    };
    ASSERT_NO_FATAL_FAILURE(attack(0, "its first turn"));
    ASSERT_NO_FATAL_FAILURE(attack(1, "its first turn, having joined"));
    SetReady(0, false);  // falls while its gauge refills
    Frames(3);
    SetReady(0, true);  // revived
    GaugeFills(0);
    Frames(5);
    ASSERT_NO_FATAL_FAILURE(attack(0, "its first turn after its revival"));
    Frames(5);
    GaugeFills(1);
    Frames(5);
    ASSERT_NO_FATAL_FAILURE(attack(1, "its next turn"));
}

// Characters 12 and 13 whose first command entry is empty: no template stands in for it,
// so the grids leave its place empty. Without cursor memory each of their turns starts on
// the first button the list shows in its order, and the confirm there sends its command.
// Entries 1-3 hold defend, change row and the techniques; character 12 has the fixed
// entries 4-6 as well (defend, change row, equipment), character 13 none of them.
TEST_P(TurnStartLayouts, WithoutAFirstCommandCharacters12And13StartEachTurnOnAShownButton) {
    SetCharacter(0, 12);
    SetCharacter(1, 13);
    for (int slot = 0; slot < 2; ++slot) {
        SetCommandList(slot, 0, 255, 0, 0);
        SetCommandList(slot, 1, 21, 0, 0);
        SetCommandList(slot, 2, 20, 0, 0);
        SetCommandList(slot, 3, 7, 0, 0);
    }
    SetCursorMemory(false);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    // By layout, for slots 0 and 1: the classic list's row of entry 1; in setting 1 entry 2
    // at position 1; in setting 2 character 12's entry 4 at position 0, character 13's
    // entry 2 at position 2.
    struct Shown {
        int place, command;
    };
    static constexpr Shown kStarts[3][2] = {{{1, 21}, {1, 21}}, {{1, 20}, {1, 20}}, {{0, 21}, {2, 20}}};
    for (int turn = 0; turn < 2; ++turn) {
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", slot " << slot);
            const Shown& start = kStarts[GetParam()][slot];
            ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(slot, start.place));
            EXPECT_EQ(Send(slot), (std::vector<RingRecord>{{slot, start.command, 0, 0, 0, 0}}));
        }
        NextTurn();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TurnStartLayouts, ::testing::Values(0, 1, 2));

// In the grid, character 12's empty command entries 1-3 show its own command ids, and
// entry 0's place stays empty. With entries 0-3 empty, the first place the grid's order
// meets is entry 2's, showing its own command (magic, at position 1 in setting 1): each
// turn starts there, and the keys go on to defend, whose confirm sends it.
TEST_F(TurnStart, Character12StartsEachGridTurnOnItsOwnCommandShownFirst) {
    SetReady(1, false);
    SetCharacter(0, 12);
    for (int e = 0; e < 4; ++e) SetCommandList(0, e, 255, 0, 0);
    uint8_t* record = MenuGameData::Get()->Record(12);
    const std::array<uint8_t, 4> saved = {record[22], record[23], record[24], record[25]};
    const std::array<uint8_t, 4> ids = {0, 1, 2, 22};  // the first is never shown
    std::copy(ids.begin(), ids.end(), record + 22);
    SetCursorMemory(false);
    ASSERT_NO_FATAL_FAILURE(Start(1));
    std::copy(saved.begin(), saved.end(), record + 22);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(0, 1));
        EXPECT_EQ(Menu(0).model->buttons[1]->model->id, 2) << "its own magic command";
        ASSERT_NO_FATAL_FAILURE(MoveTo(0, Position(0, kEntry21)));
        EXPECT_EQ(Send(0), (std::vector<RingRecord>{{0, 21, 0, 0, 0, 0}}));
        Frames(5);
        GaugeFills(0);
        Frames(5);
    }
}

// Member 0, in front of the queue with member 1 waiting behind it, falls: while its
// command list is open, while it chooses the target of its attack, or once it has sent the
// attack and the battle has not yet taken it. Member 1's turn comes at once and again
// after its gauge refills: its first command under the pad's cursor with the focus on it,
// and the confirms there send its attack, once.
enum class FallsWhile { kChoosingCommand, kChoosingTarget, kCommandUntaken };

class FallAtFront : public TurnStart, public ::testing::WithParamInterface<std::tuple<int, FallsWhile>> {
protected:
    // As the battle has a member fall: no longer among those who act, its flags keeping
    // only its presence.
    static void Falls(int slot) {
        SetReady(slot, false);
        SetCombatantFlags(slot, kPresent);
    }
};

TEST_P(FallAtFront, TheNextMembersTurnsTakeTheKeysAndSendOneCommandEach) {
    const auto [setting, when] = GetParam();
    SetCursorMemory(false);
    ASSERT_NO_FATAL_FAILURE(Start(setting));
    ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(0, Position(0, 0)));
    if (when != FallsWhile::kChoosingCommand) {
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
    }
    if (when == FallsWhile::kCommandUntaken) {
        const int mask = Target().mask;
        Frame({kConfirm});
        Frame();  // the attack still waits in the ring
        Falls(0);
        Frame();
        EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{0, 0, 0, mask, 0, 0}})) << "member 0's attack";
    } else {
        Falls(0);
        Frame();
    }
    Frames(3);
    EXPECT_FALSE(Target().IsSelecting()) << "member 0's choice ends";
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(testing::Message() << "member 1's turn " << turn);
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(1, Position(1, 0)));
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "member 1's attack chooses its target";
        ASSERT_EQ(Target().ActingSlot(), 1);
        const int mask = Target().mask;
        EXPECT_EQ(Send(1), (std::vector<RingRecord>{{1, 0, 0, mask, 0, 0}})) << "member 1's attack";
        Frames(5);
        EXPECT_EQ(TakeRecords(), std::vector<RingRecord>{}) << "and nothing more";
        GaugeFills(1);
        Frames(5);
    }
}

std::string FallCaseName(const ::testing::TestParamInfo<std::tuple<int, FallsWhile>>& info) {
    static constexpr const char* kMoments[] = {"ChoosingCommand", "ChoosingTarget", "CommandUntaken"};
    return "Setting" + std::to_string(std::get<0>(info.param)) + kMoments[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndMoments, FallAtFront,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(FallsWhile::kChoosingCommand, FallsWhile::kChoosingTarget,
                                                              FallsWhile::kCommandUntaken)),
                         FallCaseName);

// Without cursor memory a member whose first command entry is empty (the classic list
// shows no button for it; attack is its second entry) starts each turn on the first
// command shown.
TEST_F(TurnStart, WithoutAFirstCommandEachTurnStartsOnTheFirstCommandShown) {
    for (int slot = 0; slot < 2; ++slot) {
        SetCommandList(slot, 0, 255, 0, 0);
        SetCommandList(slot, 1, 0, 0, 0);
    }
    SetCursorMemory(false);
    ASSERT_NO_FATAL_FAILURE(Start(0));
    for (int turn = 0; turn < 3; ++turn) {
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", slot " << slot);
            ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(slot, 1));
            if (turn < 2) {
                ASSERT_NO_FATAL_FAILURE(MoveTo(slot, kEntry20));
                ASSERT_EQ(Send(slot), (std::vector<RingRecord>{{slot, 20, 0, 0, 0, 0}}));
                continue;
            }
            Press(kConfirm);
            EXPECT_TRUE(Target().IsSelecting()) << "attack chooses its target";
            const int mask = Target().mask;
            EXPECT_EQ(Send(slot), (std::vector<RingRecord>{{slot, 0, 0, mask, 0, 0}})) << "the attack is sent";
        }
        NextTurn();
    }
}

// Members that control a monster choose from its spells; a spell entry left empty shows no
// button. Each turn starts on the first spell the list shows, in each layout and with or
// without cursor memory, and the confirm there casts it on the target chosen. Slot 0's
// monster has spells 30 and 31 in entries 1 and 2, slot 1's spell 40 in entry 2; the other
// entries are empty, the first among them.
struct SpellStart {
    int place;  // the classic list's entry, the grid's position
    int spell;
};

class ControlledTurnStart : public TurnStart, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        TurnStart::SetUp();
        constexpr uint32_t kControlBytes = 0x020032B8;
        for (int slot = 0; slot < 2; ++slot) {
            PlantMonster(1 + slot, 2 + slot, 150);
            SetB(kControlBytes + 2 * static_cast<uint32_t>(slot), static_cast<uint32_t>(5 + slot) << 1);
            SetSpells(slot, kSpells[slot]);
        }
        SetCursorMemory(std::get<1>(GetParam()));
    }
    static int Setting() { return std::get<0>(GetParam()); }
    static void SetSpells(int slot, const int (&spells)[4]) {
        constexpr uint32_t kSubLists = 0x0200205E;
        for (int e = 0; e < 4; ++e)
            SetB(kSubLists + 12 * static_cast<uint32_t>(slot) + 3 * static_cast<uint32_t>(e),
                 static_cast<uint32_t>(spells[e]));
    }
    // The slot's turn starts on its first spell, and the confirm there casts it.
    static void ExpectTurnOnFirstSpell(int slot) {
        // By layout, for slots 0 and 1: the classic list's first row; in the grids, where
        // entries 1 and 2 stand at positions 4 and 1 (setting 1) or 7 and 2 (setting 2),
        // the first of them in the grid's order.
        static constexpr SpellStart kStarts[3][2] = {{{1, 30}, {2, 40}}, {{1, 31}, {1, 40}}, {{2, 31}, {2, 40}}};
        ExpectTurnOnSpell(slot, kStarts[Setting()][slot]);
    }
    static void ExpectTurnOnSpell(int slot, const SpellStart& start) {
        ASSERT_EQ(Menu(slot).model->listMode, 4) << "the monster's spells";
        ASSERT_NO_FATAL_FAILURE(ExpectKeysOn(slot, start.place));
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "the spell chooses its target";
        EXPECT_EQ(Target().ActingSlot(), slot);
        const int mask = Target().mask;
        EXPECT_EQ(Send(slot), (std::vector<RingRecord>{{slot, 14, start.spell, mask, 0, 0}}));
    }
    static constexpr int kSpells[2][4] = {{255, 30, 31, 255}, {255, 255, 40, 255}};
};

TEST_P(ControlledTurnStart, AControlledMonstersTurnStartsOnItsFirstSpell) {
    ASSERT_NO_FATAL_FAILURE(Start(Setting()));
    for (int turn = 0; turn < 3; ++turn) {
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", slot " << slot);
            ASSERT_NO_FATAL_FAILURE(ExpectTurnOnFirstSpell(slot));
        }
        NextTurn();
    }
}

// A member that comes into the battle (its menu opened then) while controlling a monster
// starts on the first spell as well, at that turn and the next.
TEST_P(ControlledTurnStart, AMemberJoiningWithAControlledMonsterStartsOnItsFirstSpell) {
    SetReady(1, false);
    ASSERT_NO_FATAL_FAILURE(Start(Setting()));
    ASSERT_NO_FATAL_FAILURE(ExpectTurnOnFirstSpell(0));
    SetReady(1, true);
    Frames(5);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        ASSERT_NO_FATAL_FAILURE(ExpectTurnOnFirstSpell(1));
        Frames(5);
        GaugeFills(1);
        Frames(5);
    }
}

// A member alone in the battle controls a monster with spells in entries 0 and 2: each of
// its turns, the gauge emptied and filled again, starts on the first spell its list shows
// (the grids put entries 0 and 2 at positions 0 and 1 in setting 1, 3 and 2 in setting 2).
TEST_P(ControlledTurnStart, AMemberAloneStartsEachTurnOnAShownSpell) {
    SetReady(1, false);
    SetSpells(0, {30, 255, 31, 255});
    ASSERT_NO_FATAL_FAILURE(Start(Setting()));
    static constexpr SpellStart kStarts[3] = {{0, 30}, {0, 30}, {2, 31}};
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        ASSERT_NO_FATAL_FAILURE(ExpectTurnOnSpell(0, kStarts[Setting()]));
        Frames(5);
        GaugeFills(0);
        Frames(5);
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndMemory, ControlledTurnStart,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool()));

}  // namespace turn_start_keys_test
