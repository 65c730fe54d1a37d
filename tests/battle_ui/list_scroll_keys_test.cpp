// A battle list that the keys left scrolled down one row, opened again with cursor memory
// after the battle made it shorter: it fits its window now (three rows, or two) and shows
// its first row at the top, every entry drawn and the pad on one of them, not its first
// row hidden with a blank one below. The throw list (one item thrown each turn, more used up by the battle), the
// equipment candidates (items used up) and the list of command 16 (entries the battle
// takes away); two members, two turns each, in each layout.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_views.h"
#include "support/item_rom_builder.h"
#include "ui/tap_group.h"
#include "wram/battle.h"

namespace list_scroll_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kRight;
using battleram::RingRecord;

constexpr int kThrow = 8;
constexpr int kCommand16 = 16;
constexpr int kEquip = 30;
constexpr int kDefend = 21;
constexpr uint8_t kCursorMemoryBit = 0x40;
// Twelve entries: four rows of three in a window of three rows.
constexpr int kEntries = 12;

struct Case {
    const char* name;
    int layout;
    int command;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ShrunkenList : public BattleKeys, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        BattleKeys::SetUp();
        const uint8_t config = wram::kConfigByte1.Get();
        wram::kConfigByte1.Set(static_cast<uint8_t>(config | kCursorMemoryBit));
        // Items 1-12 in the inventory, each once, every one of them for throwing; both
        // hands of every member empty, so that the equipment candidates are the empty
        // hand and the twelve items.
        for (int n = 0; n < kEntries; ++n) {
            itemrom::ItemRecord().Byte(0, 0x10).Plant(1 + n);
            Item(n, 1 + n);
        }
        const uint8_t empty[5] = {0xFF, 0, 0, 0, 0};
        for (int s = 0; s < 4; ++s) {
            std::memcpy(BCmdHandItemA(s), empty, 5);
            std::memcpy(BCmdHandItemB(s), empty, 5);
        }
        for (uint32_t i = 0; i < 256; ++i) SetB(wram::kCommand10Kinds + i, i < kEntries ? i : 0xFF);
        for (const int slot : {0, 1}) SetCommandList(slot, 3, GetParam().command == kEquip ? kThrow : GetParam().command, 0, 0);
        // Members 2 and 3 wait with their gauges filling: members 0 and 1 take turns.
        for (const int slot : {2, 3}) SetCombatantFlags(slot, 0x07);
    }
    // The menu entry of the command: equipment is the third, the others the fourth.
    int Entry() const { return GetParam().command == kEquip ? 2 : 3; }
    // The battle uses up what the list holds beyond its first `left` entries.
    void ShortenTheList(int left) const {
        if (GetParam().command == kCommand16) {
            for (uint32_t i = static_cast<uint32_t>(left); i < 256; ++i) SetB(wram::kCommand10Kinds + i, 0xFF);
            return;
        }
        // The throw list keeps `left` items; the equipment list the empty hand and one less.
        const int items = GetParam().command == kEquip ? left - 1 : left;
        int kept = 0;
        for (int n = 0; n < 288; ++n) {
            if (BCmdItemEntry(n)[0] == 0xFF) continue;
            if (++kept > items) Item(n, 0xFF);
        }
    }
    // Slot's menu opens the list with the keys, up to the frame the list opens in.
    void OpenTheList(int slot) const {
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const int position = Tree().model->charMenus[static_cast<size_t>(slot)]->PositionOf(Entry());
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i)
            Press(GetParam().layout != 0 ? kRight : kDown);
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), position);
        Frame({kConfirm});
        for (int i = 0; i < 12 && !List().IsOpen(); ++i) Frame();
        ASSERT_TRUE(List().IsOpen()) << "the confirm opens the list";
    }
    // The list's entry under the pad decided and its target confirmed, or, on the equipment
    // list, the list left and the member defending: what the battle received.
    std::vector<RingRecord> EndTheTurn(int slot) const {
        if (GetParam().command == kEquip) {
            for (int i = 0; i < 3 && List().IsOpen(); ++i) Press(kCancel, 12);
            EXPECT_FALSE(List().IsOpen()) << "the cancel leaves the list";
            const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
            const int defend = Tree().model->charMenus[static_cast<size_t>(slot)]->PositionOf(4);
            for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != defend; ++i)
                Press(GetParam().layout != 0 ? kRight : kDown);
        } else {
            Press(kConfirm);
            EXPECT_TRUE(Target().IsSelecting()) << "the entry chooses its target";
        }
        Press(kConfirm, 12);
        const std::vector<RingRecord> sent = RecordsOver(10);
        SetCombatantFlags(slot, 0x07);  // its command taken: its gauge fills again
        Frames(3);
        return sent;
    }
    // One command of the member: the list's, or defend after the equipment list.
    void ExpectSent(const std::vector<RingRecord>& sent, int slot) const {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].slot, slot);
        EXPECT_EQ(sent[0].command, GetParam().command == kEquip ? kDefend : GetParam().command);
    }
    // What the player sees of the list: its top row, every entry on a drawn row, and the
    // pad on one of them.
    static void ExpectWholeListShown(int top, const char* when) {
        SCOPED_TRACE(when);
        const cUiFlbCommonMultiFlickItem& list = *List().list;
        EXPECT_EQ(list.topRow, top) << "the list's top row";
        for (int n = 0; n < List().itemCount; ++n) {
            const int row = UiListSlotOf(List().list, n);
            const cUiFlbBase* screen = List().list->RowScreen(row);
            EXPECT_TRUE(screen != nullptr && UiIsScreenShown(List().list->GetRowHandle(row)) == 1 &&
                        screen->drawEnabled != 0)
                << "entry " << n << " drawn";
        }
        const int pad = UiGetTapGroupCtrl()->GetGroupCursor(battlekeys::kListGroup);
        EXPECT_TRUE(pad >= 0 && pad < List().itemCount) << "the pad on entry " << pad;
        EXPECT_EQ(list.cursorIndex, pad) << "the list's cursor under the pad";
    }
};

TEST_P(ShrunkenList, AListReopenedAfterItShrankShowsItsFirstRow) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().layout));
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "first turn of slot " << slot);
        ASSERT_NO_FATAL_FAILURE(OpenTheList(slot));
        Frames(3);
        ASSERT_GE(List().itemCount, 10) << "four rows";
        for (int i = 0; i < 3; ++i) Press(kDown);
        ASSERT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(battlekeys::kListGroup), 9) << "the pad on the fourth row";
        ASSERT_EQ(List().list->topRow, 1) << "the list scrolled down one row";
        ASSERT_NO_FATAL_FAILURE(ExpectSent(EndTheTurn(slot), slot));
    }
    // Three rows, as many as the window shows, at the first member's second turn; two at
    // the second member's.
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "second turn of slot " << slot);
        const int left = slot == 0 ? 8 : 5;
        ShortenTheList(left);
        SetCombatantFlags(slot, 0x0F);  // its gauge is full again
        Frames(3);
        ASSERT_NO_FATAL_FAILURE(OpenTheList(slot));
        ASSERT_EQ(List().itemCount, left);
        ExpectWholeListShown(0, "the frame it opens in");
        Frames(3);
        ExpectWholeListShown(0, "a few frames on");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(EndTheTurn(slot), slot));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShrunkenList,
    ::testing::Values(Case{"ClassicThrow", 0, kThrow}, Case{"NewThrow", 1, kThrow}, Case{"MirroredThrow", 2, kThrow},
                      Case{"ClassicEquipment", 0, kEquip}, Case{"NewEquipment", 1, kEquip},
                      Case{"MirroredEquipment", 2, kEquip}, Case{"ClassicCommand16", 0, kCommand16},
                      Case{"NewCommand16", 1, kCommand16}, Case{"MirroredCommand16", 2, kCommand16}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The equipment list shrinks under its scroll while it is open: the keys take the last
// candidate of four rows into the second hand, whose item the inventory also holds, so the
// list loses a row. It comes to rest on its first row, every entry drawn, the pad on the
// item that left the hand. Two members in a row, in each layout.
class EquipmentShrinkingWhileOpen : public ShrunkenList {};

TEST_P(EquipmentShrinkingWhileOpen, TheListComesToRestInsideItsScrollRange) {
    // Items 1-9 for both members and item 10 for the second only (the first may not take
    // it); each member's second hand holds an item the inventory holds too (8, then 7).
    for (int n = 0; n < 288; ++n) Item(n, 0xFF);
    for (int n = 0; n < 10; ++n) Item(n, 1 + n);
    Area()[5 * 9 + 4] = 0x01;
    const int held[2] = {8, 7};
    for (const int slot : {0, 1}) {
        const uint8_t hand[5] = {static_cast<uint8_t>(held[slot]), 0, 0x43, 1, 0};
        std::memcpy(BCmdHandItemB(slot), hand, 5);
    }
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().layout));
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        ASSERT_NO_FATAL_FAILURE(OpenTheList(slot));
        Frames(3);
        Press(kCancel, 12);
        Press(kRight);
        Press(kConfirm);
        ASSERT_EQ(List().hand, 1) << "the second hand";
        ASSERT_EQ(List().itemCount, 10) << "the empty hand and nine items";
        for (int i = 0; i < 3; ++i) Press(kDown);
        ASSERT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(battlekeys::kListGroup), 9) << "the pad on the last candidate";
        ASSERT_EQ(List().list->topRow, 1);
        Press(kConfirm);
        ASSERT_EQ(BCmdHandItemB(slot)[0], slot == 0 ? 9 : 10) << "the last candidate went into the hand";
        ASSERT_EQ(List().itemCount, 9) << "three rows";
        ExpectWholeListShown(0, "after the confirm");
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(battlekeys::kListGroup), held[slot])
            << "the pad on the item that left the hand";
        ASSERT_NO_FATAL_FAILURE(ExpectSent(EndTheTurn(slot), slot));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EquipmentShrinkingWhileOpen,
                         ::testing::Values(Case{"Classic", 0, kEquip}, Case{"New", 1, kEquip}, Case{"Mirrored", 2, kEquip}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace list_scroll_keys_test
