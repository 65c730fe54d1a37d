// The battle list opened with the keys while cursor memory is on, for members whose lists
// hold nothing in their first entry: a member that never opened the list, a magic tab
// never visited and an item used up since the list was left bring the cursor to an entry
// the list shows (the first that can be chosen, else the first shown), on the list's page
// with the highlight drawn on it, and its confirm sends that entry. A remembered entry that
// is shown, also one that cannot be chosen now, takes the cursor again. Two members, two
// turns, in each layout.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_views.h"
#include "support/item_rom_builder.h"
#include "ui/tap_group.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace list_cursor_memory_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kListGroup;
using battlekeys::kRight;
using battlekeys::kTabGroup;
using battlekeys::kUp;
using battleram::RingRecord;

constexpr int kMagic = 2;
constexpr int kItem = 1;
constexpr uint8_t kCursorMemoryBit = 0x40;
// Spells of tab 0 by their position: 1 costs more MP than a member has, 4 and 7 cost 1;
// tab 2 holds spell 30 at its position 6. Position 0 of both tabs is empty.
constexpr int kDearSpell = 1;
constexpr int kSpell4 = 4;
constexpr int kSpell7 = 7;
constexpr int kTab2Spell = 30;
constexpr int kTab2Position = 6;
// Items for use in battle at inventory entries 2 (two of them) and 5 (one); entry 0 empty.
constexpr int kItemAt2 = 12;
constexpr int kItemAt5 = 15;

class RememberedListCursor : public BattleKeys, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        BattleKeys::SetUp();
        wram::kConfigByte1.Set(static_cast<uint8_t>(wram::kConfigByte1.Get() | kCursorMemoryBit));
        for (const int slot : {0, 1}) {
            SetSpell(slot, 1, kDearSpell, 0, 0x41, 99);
            SetSpell(slot, 2, kSpell4, 0, 0x41, 1);
            SetSpell(slot, 3, kSpell7, 0, 0x41, 1);
            SetSpell(slot, 4, kTab2Spell, 0, 0x41, 1);
            SetCommandList(slot, 3, kItem, 0, 0);
        }
        for (const int id : {kItemAt2, kItemAt5}) itemrom::ItemRecord().Byte(0, 0x20).Plant(id);
        Item(2, kItemAt2);
        Area()[5 * 2 + 3] = 2;
        Item(5, kItemAt5);
        // Members 2 and 3 wait with their gauges filling: members 0 and 1 take turns.
        for (const int slot : {2, 3}) SetTurn(slot, false);
    }
    static void Mp(int slot, int mp) {
        SetW(wram::kDisplayCurrentMp.address + 2 * static_cast<uint32_t>(slot), mp);
        SetW(wram::kDisplayMaximumMp.address + 2 * static_cast<uint32_t>(slot), 50);
    }
    // Slot's menu opens the command's list with the keys: its cursor walked to the entry
    // (magic the second, the item command the fourth), then the confirm.
    void OpenTheList(int slot, int command) const {
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const int position = Tree().model->charMenus[static_cast<size_t>(slot)]->PositionOf(command == kMagic ? 1 : 3);
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i)
            Press(GetParam() != 0 ? kRight : kDown);
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), position);
        Frame({kConfirm});
        for (int i = 0; i < 12 && !List().IsOpen(); ++i) Frame();
        ASSERT_TRUE(List().IsOpen()) << "the confirm opens the list";
        Frames(3);
    }
    // What the player sees: the list has the keys, the pad and the list's cursor on the
    // entry, which can be taken by the pad, its row drawn on the list's page and the
    // highlight drawn over it.
    static void ExpectCursorOn(int entry, const char* when) {
        SCOPED_TRACE(when);
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const cUiFlbCommonMultiFlickItem& list = *List().list;
        EXPECT_EQ(groups.GetCurrentGroup(), kListGroup) << "the list has the keys";
        EXPECT_EQ(groups.GetGroupCursor(kListGroup), entry) << "the pad's cursor";
        EXPECT_EQ(list.cursorIndex, entry) << "the list's cursor";
        const cTapGroupCtrl::cTapGroup* group = groups.Group(kListGroup);
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->IsEntrySelectable(entry)) << "an entry the pad can rest on";
        EXPECT_TRUE(list.topRow <= entry / 3 && entry / 3 < list.topRow + 3) << "on the page, top row " << list.topRow;
        const int slot = UiListSlotOf(List().list, entry);
        const cUiFlbBase* row = List().list->RowScreen(slot);
        ASSERT_NE(row, nullptr) << "no row shows entry " << entry;
        EXPECT_EQ(UiIsScreenShown(List().list->GetRowHandle(slot)), 1) << "its row is shown";
        EXPECT_NE(row->drawEnabled, 0);
        const cUiFlbBase* cursor = UiGetScreen(list.cursorScreen);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(UiIsScreenShown(list.cursorScreen), 1) << "the highlight is drawn";
        EXPECT_EQ(cursor->offsetX, row->offsetX + list.cursorOffsetX) << "over the entry";
        EXPECT_EQ(cursor->offsetY, row->offsetY + list.cursorOffsetY) << "over the entry";
    }
    // The confirm on the list's entry and on its target: what the battle received.
    static std::vector<RingRecord> SendTheEntry(int slot) {
        Press(kConfirm);
        EXPECT_TRUE(Target().IsSelecting()) << "the entry chooses its target";
        Press(kConfirm, 12);
        const std::vector<RingRecord> sent = RecordsOver(10);
        SetTurn(slot, false);  // its command taken: its gauge fills again
        Frames(3);
        return sent;
    }
    static void ExpectSent(const std::vector<RingRecord>& sent, int slot, int command, int argument) {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].slot, slot);
        EXPECT_EQ(sent[0].command, command);
        EXPECT_EQ(sent[0].argument, argument);
    }
    static void NextTurn(int slot) {
        SetTurn(slot, true);
        Frames(3);
    }
};

TEST_P(RememberedListCursor, MagicOpensOnAShownSpellAndComesBackToTheOneLeft) {
    Mp(0, 50);
    Mp(1, 0);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    {
        SCOPED_TRACE("slot 0, first turn");
        ASSERT_NO_FATAL_FAILURE(OpenTheList(0, kMagic));
        ASSERT_EQ(List().magicTab, 0);
        ExpectCursorOn(kSpell4, "a member that never opened magic: the first spell it can cast");
        // Up to the spell it cannot afford, shown greyed: the confirm there does nothing,
        // and the list is left with the cursor on it.
        Press(kUp);
        ASSERT_EQ(List().list->cursorIndex, kDearSpell);
        Press(kConfirm);
        EXPECT_FALSE(Target().IsSelecting()) << "a spell it cannot afford is refused";
        Press(kCancel, 12);
        Press(kCancel, 12);
        ASSERT_FALSE(List().IsOpen());
        ASSERT_NO_FATAL_FAILURE(OpenTheList(0, kMagic));
        ExpectCursorOn(kDearSpell, "a remembered spell shown greyed");
        Press(kDown);
        Press(kDown);
        ExpectCursorOn(kSpell7, "the keys went down two rows");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(SendTheEntry(0), 0, kMagic, kSpell7));
    }
    {
        SCOPED_TRACE("slot 1, first turn, without MP");
        ASSERT_NO_FATAL_FAILURE(OpenTheList(1, kMagic));
        ExpectCursorOn(kDearSpell, "no spell it can cast: the first shown");
        // The tab of spell 30, never visited: its position 0 is empty too.
        Press(kCancel, 12);
        ASSERT_EQ(CurrentGroup(), kTabGroup);
        Press(kRight);
        Press(kRight);
        Press(kConfirm);
        ASSERT_EQ(List().magicTab, 2);
        ExpectCursorOn(kTab2Position, "a tab never visited");
        Press(kConfirm);
        EXPECT_FALSE(Target().IsSelecting()) << "without MP the spell is refused";
        Mp(1, 50);  // the battle gives the member its MP back while it chooses
        Frames(3);
        ExpectCursorOn(kTab2Position, "MP given back");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(SendTheEntry(1), 1, kMagic, kTab2Spell));
    }
    for (const auto& [slot, tab, position, spell] : {std::tuple{0, 0, kSpell7, kSpell7},
                                                      std::tuple{1, 2, kTab2Position, kTab2Spell}}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", second turn");
        NextTurn(slot);
        ASSERT_NO_FATAL_FAILURE(OpenTheList(slot, kMagic));
        EXPECT_EQ(List().magicTab, tab) << "the tab left";
        ExpectCursorOn(position, "the spell sent last turn");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(SendTheEntry(slot), slot, kMagic, spell));
    }
}

TEST_P(RememberedListCursor, AnItemUsedUpSinceGivesTheCursorToTheFirstItemLeft) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    {
        SCOPED_TRACE("slot 0, first turn");
        ASSERT_NO_FATAL_FAILURE(OpenTheList(0, kItem));
        ExpectCursorOn(2, "a member that never opened the items: the first it can use");
        Press(kDown);
        ExpectCursorOn(5, "the keys went down a row");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(SendTheEntry(0), 0, kItem, kItemAt5));
    }
    {
        SCOPED_TRACE("slot 1, first turn");
        ASSERT_NO_FATAL_FAILURE(OpenTheList(1, kItem));
        ExpectCursorOn(2, "a member that never opened the items");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(SendTheEntry(1), 1, kItem, kItemAt2));
    }
    {
        SCOPED_TRACE("slot 0, second turn");
        NextTurn(0);
        ASSERT_NO_FATAL_FAILURE(OpenTheList(0, kItem));
        ASSERT_EQ(BCmdItemEntry(5)[0], 0xFF) << "the item it used is gone";
        ExpectCursorOn(2, "the remembered item used up");
        ASSERT_NO_FATAL_FAILURE(ExpectSent(SendTheEntry(0), 0, kItem, kItemAt2));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RememberedListCursor, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Classic" : info.param == 1 ? "New" : "Mirrored");
                         });

}  // namespace list_cursor_memory_keys_test
