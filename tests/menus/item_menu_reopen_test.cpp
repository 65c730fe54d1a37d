// The touch item menu run through its runner over layouts of its screens, with the
// player's keys reaching it through host frames: the Use list reopened while it shows a
// row far down its inventory (here by Sort, with the cursor position remembered) shows
// the entries of that row in the rows of its window, the rows above its top too, and one
// whose first item lies below the first page opens at a page that shows it; the last of an
// item used far down, or a Sort that empties the remembered entry, brings the list back to
// its top on the first item; the Rare page has a row for every rare item and opens with its
// remembered entry in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "list_player_input.h"
#include "menus/interrupt.h"
#include "menus/item_menu.h"
#include "menus/item_screen.h"
#include "screens/common_item.h"
#include "store/menu_game_data.h"
#include "support/rom_image.h"
#include "menu_run_beats.h"
#include "touch_menu_fixture.h"
#include "ui/flb_shape.h"

namespace item_menu_reopen_test {

namespace {

namespace keys = listinput::keys;
using menurun::Beats;
using screenlayout::Names;

constexpr uint32_t kItems = 0x0862CC64;  // the item records, 30 bytes each
constexpr int kFingerRow = 216;
// The keyboard slots of the tab-switch keys (the third and fourth face buttons).
constexpr int kSwitchToRare = 2, kSwitchToUse = 3;

cItemMenu* Menu() { return dynamic_cast<cItemMenu*>(cInterrupt::Current()); }
cUiFlbCommonItem* List() { return Menu()->ItemScreen()->ItemList(); }

class ItemMenuReopenTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        Layouts({{cUiFlbFieldMenuItem::kScreenId,
                  Names({"TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0001", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Item_Ins0000", "COMMON_Common_ItemInfo_Ins0000",
                         "COMMON_Common_CharaSelect_Ins0000", "COMMON_Common_CharaSelect_Ins0001",
                         "MES_CC_hcamp_str_table1_Ins0000", "MES_LT_h_itm2_mes_Ins0000", "IMG_Btn_006_Ac_Ins0000",
                         "IMG_Btn_006_Ac_Ins0001", "IMG_Btn_006_Ac_Ins0002", "AREA_Ins0000", "AREA_Ins0001",
                         "SCISSOR_Ins0000", "SCISSOR_Ins0001", "IMG_Scrollbar_00_Ins0000"})},
                 {UiGetBackgroundScreenId(), {}},
                 {183, {}},
                 {cUiFlbCommonItem::kScreenId, Names({"AREA_Ins0000", "MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000"})},
                 {cUiFlbCommonItem::kCursorScreenId, {}},
                 {cUiFlbCommonItemInfo::kScreenId, Names({"MES_RC_num_Ins0004", "MES_RC_num_Ins0005"})},
                 {cUiFlbCommonCharaSelect::kScreenId, Places()},
                 {cUiFlbCommonCharaSelectStatus::kScreenId, {}},
                 {kFingerRow, {}}});
        Beats::Reset();
        AppSetConfirmStyle(2);
        SetFrameAction(&OnFrame);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        Beats::End();
        listinput::HoldKeys({});
        AppSetConfirmStyle(-1);
        MenuTouchTest::TearDown();
    }

    // The character selections' four member places, in a row below everything else.
    static std::vector<screenlayout::Instance> Places() {
        std::vector<screenlayout::Instance> places;
        for (int p = 0; p < 4; ++p) places.push_back({"TAP_Ins000" + std::to_string(p), 40 * p, 200, 30, 30});
        return places;
    }
    static void OnFrame() {
        FinishFade();
        if (Menu() == nullptr) return;
        listinput::HoldKeys({});
        Beats::Step(20);
    }
    static void Then(std::function<void()> beat) { Beats::Then(std::move(beat)); }
    // A key held for one frame, and frames for the menu to act on it.
    static void Press(int key, int after = 3) {
        Then([key] { listinput::HoldKeys({key}); });
        for (int frame = 0; frame < after; ++frame) Then([] {});
    }
    // The number text of the row that shows list entry n ("" without such a row).
    static std::string RowNumber(int n) {
        cUiFlbCommonListBase* row = List()->RowScreen(UiListSlotOf(List(), n));
        const CFlbShapeRecord* record = row != nullptr ? row->FindInstance("MES_RC_num_Ins0000") : nullptr;
        return record != nullptr ? record->instanceName + FlbMesLabelStart(record->instanceName) : "";
    }
    // Up held for a frame, then a frame without keys, while the cursor stands past entry n
    // (at most `presses` times; a press that wakes the pad moves nothing).
    static void UpTo(int n, int presses) {
        for (int i = 0; i < presses; ++i) {
            Then([n] {
                if (List()->cursorIndex > n) listinput::HoldKeys({keys::kUp});
            });
            Then([] {});
        }
        Then([n] { ASSERT_EQ(List()->cursorIndex, n); });
    }
    // The rows of the six visible list rows from the list's top row on: a held position's
    // row shown, drawn, placed in the band at its own row and carrying the count its
    // position holds; an empty position's row not drawn.
    static void ExpectPageShown(int top) {
        cUiFlbCommonItem* list = List();
        ASSERT_EQ(list->topRow, top);
        // The top row's entries at the top of the band (0 <= y < half a row), each next row
        // one row height further down.
        const cUiFlbBase* first = list->RowScreen(UiListSlotOf(list, 3 * top));
        ASSERT_NE(first, nullptr) << "no row shows entry " << 3 * top;
        const int topY = first->offsetY;
        EXPECT_GE(topY, 0);
        EXPECT_LT(topY, list->rowHeight / 2);
        for (int n = 3 * top; n < 3 * top + 18; ++n) {
            SCOPED_TRACE(testing::Message() << "entry " << n);
            const int slot = UiListSlotOf(list, n);
            ASSERT_GE(slot, 0) << "no row shows it";
            const cUiFlbBase* row = list->RowScreen(slot);
            ASSERT_NE(row, nullptr);
            if (AppGetInventoryCount(n) == 0) {
                EXPECT_FALSE(UiIsScreenShown(list->GetRowHandle(slot)) == 1 && row->drawEnabled == 1)
                    << "an empty position shows a row";
                continue;
            }
            EXPECT_EQ(UiIsScreenShown(list->GetRowHandle(slot)), 1);
            EXPECT_EQ(row->drawEnabled, 1);
            EXPECT_EQ(row->offsetY, topY + (n / 3 - top) * list->rowHeight);
            EXPECT_EQ(row->offsetX, n % 3 * list->columnWidth);
            EXPECT_EQ(RowNumber(n), std::to_string(AppGetInventoryCount(n)));
        }
    }
    // The Rare page with the cursor, the pad's cursor and the menu's position on entry n,
    // the list at top row `top`: the entry's row shown inside the six visible rows, the
    // cursor drawn on it and the help line shown.
    static void ExpectRareCursorShown(int n, int top) {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuRareList);
        cUiFlbCommonItem* list = List();
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), n);
        EXPECT_EQ(list->cursorIndex, n);
        EXPECT_EQ(Menu()->Position(), n);
        EXPECT_EQ(list->topRow, top);
        const int slot = UiListSlotOf(list, n);
        const cUiFlbBase* row = list->RowScreen(slot);
        ASSERT_NE(row, nullptr) << "no row shows entry " << n;
        EXPECT_EQ(UiIsScreenShown(list->GetRowHandle(slot)), 1);
        EXPECT_EQ(row->drawEnabled, 1);
        // Within the six visible rows (a scroll lays rows at up to half a row below theirs).
        EXPECT_GE(row->offsetY, 0);
        EXPECT_LT(row->offsetY, 5 * list->rowHeight + list->rowHeight / 2);
        EXPECT_EQ(row->offsetX, n % 3 * list->columnWidth);
        const cUiFlbBase* cursor = UiGetScreen(list->cursorScreen);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(UiIsScreenShown(list->cursorScreen), 1);
        EXPECT_EQ(cursor->offsetX, row->offsetX + list->cursorOffsetX);
        EXPECT_EQ(cursor->offsetY, row->offsetY + list->cursorOffsetY);
        EXPECT_TRUE(Visible(Menu()->ItemScreen(), "MES_LT_h_itm2_mes_Ins0000"));
    }
    // The text of the help line.
    static std::string HelpText() {
        const CFlbShapeRecord* record = Menu()->ItemScreen()->FindInstance("MES_LT_h_itm2_mes_Ins0000");
        return record != nullptr ? record->instanceName + FlbMesLabelStart(record->instanceName) : "";
    }
};

// With the cursor position remembered the Use list opens at row 18 of 50. The tab-switch
// keys take it to the rare items, whose list the pad scrolls down, and back: the Use list
// is built again at row 18 in the frame after.
TEST_F(ItemMenuReopenTest, TheUseListReopenedAtARowFarDownShowsThatRowsEntries) {
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
    for (int b = 0; b < 4; ++b) BlockAt(2234 + b)[0] = 0xFF;  // all 32 rare items: 11 rows
    MenuGameData* data = MenuGameData::Get();
    data->SetOption(kMenuOptCursorMemory, 1);
    data->CursorMemory()[3] = 1;
    data->CursorMemory()[4] = 20;
    data->CursorMemory()[5] = 18;

    Then([] {});
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ASSERT_TRUE(List()->RingMode());
        ExpectPageShown(18);
    });
    Press(kSwitchToRare);
    Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuRareList); });
    for (int row = 0; row < 8; ++row) Press(keys::kDown, 1);  // the first press wakes the pad
    Then([] { ASSERT_GT(List()->topRow, 0) << "the rare list scrolled"; });
    Press(kSwitchToUse);
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ExpectPageShown(18);
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// With the cursor position remembered the pad takes the cursor down the Use list to row
// 20 of 50, which scrolls the list to row 15; Back takes the pad to the tabs and Back again
// leaves the menu. Opened again, the list shows row 15 on with the cursor on the entry the
// player left, in view.
constexpr int kLeftAt = 60, kLeftTop = 15;

TEST_F(ItemMenuReopenTest, TheUseListLeftAfterAPadScrollReopensAtTheRowThePlayerLeft) {
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
    MenuGameData::Get()->SetOption(kMenuOptCursorMemory, 1);

    Then([] {});
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ExpectPageShown(0);
    });
    for (int row = 0; row <= kLeftAt / 3; ++row) Press(keys::kDown, 1);  // the first press wakes the pad
    Then([] {
        ASSERT_EQ(List()->cursorIndex, kLeftAt);
        ASSERT_EQ(List()->topRow, kLeftTop) << "the pad scrolled the list";
    });
    Press(keys::kBack);
    Then([] { ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuItem::kTabGroup); });
    Press(keys::kBack);
    EXPECT_EQ(MenuRunItem(0), 0x02010000u) << "Back from the tabs leaves to the main menu";

    Then([] {});
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ASSERT_NO_FATAL_FAILURE(ExpectPageShown(kLeftTop));
        cUiFlbCommonItem* list = List();
        EXPECT_EQ(list->cursorIndex, kLeftAt);
        EXPECT_EQ(Menu()->Position(), kLeftAt);
        // The cursor stands on the entry's row, where the player sees it.
        const cUiFlbBase* row = list->RowScreen(UiListSlotOf(list, kLeftAt));
        ASSERT_NE(row, nullptr);
        const cUiFlbBase* cursor = UiGetScreen(list->cursorScreen);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(UiIsScreenShown(list->cursorScreen), 1);
        EXPECT_EQ(cursor->offsetX, row->offsetX + list->cursorOffsetX);
        EXPECT_EQ(cursor->offsetY, row->offsetY + list->cursorOffsetY);
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// Opened at its remembered row 18, Back pressed before the pad is awake (no cursor moved,
// the list keeps the keys' cursor off), and the menu ended by countdown timer 0: opened
// again, the list is at row 18 still, with the cursor on the remembered entry.
TEST_F(ItemMenuReopenTest, TheUseListLeftWithoutAMoveKeepsItsRememberedRow) {
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
    MenuGameData* data = MenuGameData::Get();
    data->SetOption(kMenuOptCursorMemory, 1);
    data->CursorMemory()[3] = 1;
    data->CursorMemory()[4] = 20;
    data->CursorMemory()[5] = 18;

    Then([] {});
    Then([] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(18)); });
    Press(keys::kBack);
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), -1);
        EmuMapWrite8(menurun::kTimer0, 0x10);
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EmuMapWrite8(menurun::kTimer0, 0);

    Then([] {});
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ASSERT_NO_FATAL_FAILURE(ExpectPageShown(18));
        EXPECT_EQ(List()->cursorIndex, 61);
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The pad takes the cursor down to a weapon at row 20, which scrolls the list to row 15,
// and decides it: its detail view opens; Back closes it and shows the list at row 15 again
// with the cursor on the weapon.
TEST_F(ItemMenuReopenTest, BackFromTheDetailOfAnItemThePadScrolledToShowsItsRowsAgain) {
    RomImageSandbox rom;
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
    RomImageSandbox::At(kItems + 30u * kLeftAt) = 0x01;  // the item at entry 60 is a weapon

    Then([] {});
    for (int row = 0; row <= kLeftAt / 3; ++row) Press(keys::kDown, 1);  // the first press wakes the pad
    Then([] { ASSERT_EQ(List()->topRow, kLeftTop) << "the pad scrolled the list"; });
    Press(keys::kConfirm);
    Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuDetail); });
    Press(keys::kBack);
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
        ASSERT_NO_FATAL_FAILURE(ExpectPageShown(kLeftTop));
        EXPECT_EQ(List()->cursorIndex, kLeftAt);
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The list's window holds two rows above the top row. Opened at its remembered row 18,
// the pad takes the cursor up from row 20 to row 16: the two rows that were above the top
// come into view with their entries. Left with Back twice and opened again at row 16, the
// pad takes the cursor up to row 14, with the same result.
TEST_F(ItemMenuReopenTest, TheRowsAboveTheRememberedTopShowTheirEntriesWhenThePadGoesUp) {
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
    MenuGameData* data = MenuGameData::Get();
    data->SetOption(kMenuOptCursorMemory, 1);
    data->CursorMemory()[3] = 1;
    data->CursorMemory()[4] = 20;
    data->CursorMemory()[5] = 18;

    Then([] {});
    Then([] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(18)); });
    UpTo(49, 6);
    Then([] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(16)); });
    Press(keys::kBack);
    Press(keys::kBack);
    EXPECT_EQ(MenuRunItem(0), 0x02010000u) << "Back from the tabs leaves to the main menu";

    Then([] {});
    Then([] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(16)); });
    UpTo(43, 4);
    Then([] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(14)); });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// Two of every item, unsorted, and the cursor position remembered: the pad scrolls the
// list to row 15, Back takes it to the tabs and Sort (chosen with the pad) merges the
// pairs. The list comes back at row 15 and the pad takes the cursor up to row 13: the rows
// the window held above the top show the sorted entries, not the ones from before the
// sort. Sorted again from row 13, the list comes back at row 13 and shows row 11 up.
TEST_F(ItemMenuReopenTest, AfterSortTheRowsAboveTheTopShowTheSortedEntries) {
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, 149 - p % 75, p % 9 + 1);
    MenuGameData::Get()->SetOption(kMenuOptCursorMemory, 1);

    Then([] {});
    for (int row = 0; row <= kLeftAt / 3; ++row) Press(keys::kDown, 1);  // the first press wakes the pad
    Then([] { ASSERT_EQ(List()->topRow, kLeftTop) << "the pad scrolled the list"; });
    for (const int top : {kLeftTop, kLeftTop - 2}) {
        Press(keys::kBack);
        Press(keys::kDown);  // from Use to Sort
        Then([] {
            ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuItem::kTabGroup);
            ASSERT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kTabGroup), 1);
        });
        Press(keys::kConfirm);
        Then([top] {
            ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
            ASSERT_EQ(AppGetInventoryCount(75), 0) << "the pairs were merged";
            ASSERT_NO_FATAL_FAILURE(ExpectPageShown(top));
        });
        UpTo(3 * (top - 2), 8);
        Then([top] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(top - 2)); });
    }
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// Row 20 holds a weapon and rows 13 and 14 only one item each. The pad takes the cursor
// down to the weapon (the list scrolls to row 15) and decides it; Back closes the detail
// view, and the pad takes the cursor up to row 13: the empty positions of the rows the
// window held above the top show no row. Twice.
TEST_F(ItemMenuReopenTest, BackFromADetailViewShowsNoRowAtTheEmptyPositionsAboveTheTop) {
    RomImageSandbox rom;
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
    for (int p : {40, 41, 43, 44}) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
    RomImageSandbox::At(kItems + 30u * kLeftAt) = 0x01;  // the item at entry 60 is a weapon

    Then([] {});
    Press(keys::kDown, 1);  // wakes the pad
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < 20; ++row) Press(keys::kDown, 1);
        Then([] {
            ASSERT_EQ(List()->cursorIndex, kLeftAt);
            ASSERT_EQ(List()->topRow, kLeftTop) << "the pad scrolled the list";
        });
        Press(keys::kConfirm);
        Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuDetail); });
        Press(keys::kBack);
        Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList); });
        UpTo(39, 8);
        Then([] { ASSERT_NO_FATAL_FAILURE(ExpectPageShown(13)); });
        UpTo(0, 14);
    }
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// A short inventory (two rows) and all thirty rare items (ten rows). Select opens the Rare
// page: every rare entry has a row of its own, and the pad takes the cursor down to the
// last row, the list scrolling with it, the cursor and help on the entry. Start and Select
// open the page again, and the pad goes down again.
TEST_F(ItemMenuReopenTest, TheRarePageOfAShortInventoryHasARowForEveryRareItem) {
    for (int p = 0; p < 4; ++p) AppSetInventoryEntry(p, p, 1);
    for (int b = 0; b < 4; ++b) BlockAt(2234 + b)[0] = 0xFF;  // flags 0-29: thirty rare items

    Then([] {});
    for (int pass = 1; pass <= 2; ++pass) {
        Press(kSwitchToRare);
        Then([pass] {
            ASSERT_EQ(Menu()->StateWord(), kItemMenuRareList) << "pass " << pass;
            cUiFlbCommonItem* list = List();
            ASSERT_EQ(list->itemCount, 30);
            std::vector<int> slots;
            for (int n = 0; n < 30; ++n) {
                const int slot = UiListSlotOf(list, n);
                EXPECT_GE(slot, 0) << "entry " << n << " has no row";
                EXPECT_EQ(std::count(slots.begin(), slots.end(), slot), 0) << "entry " << n << " shares a row";
                slots.push_back(slot);
            }
        });
        // Down to row 9, the last (the first press of the run wakes the pad).
        for (int row = 0; row < 10; ++row) {
            Then([] {
                if (List()->cursorIndex < 27) listinput::HoldKeys({keys::kDown});
            });
            Then([] {});
        }
        Then([pass] {
            cUiFlbCommonItem* list = List();
            ASSERT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), 27) << "pass " << pass;
            EXPECT_EQ(list->cursorIndex, 27) << "pass " << pass;
            EXPECT_EQ(Menu()->Position(), 27) << "pass " << pass;
            EXPECT_EQ(list->topRow, 4) << "the list scrolled down with the cursor";
            const int slot = UiListSlotOf(list, 27);
            const cUiFlbBase* row = list->RowScreen(slot);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(UiIsScreenShown(list->GetRowHandle(slot)), 1);
            EXPECT_EQ(row->drawEnabled, 1);
            // On the last visible row (the scroll lays rows at up to half a row below it).
            EXPECT_GE(row->offsetY, 5 * list->rowHeight);
            EXPECT_LT(row->offsetY, 5 * list->rowHeight + list->rowHeight / 2);
            const cUiFlbBase* cursor = UiGetScreen(list->cursorScreen);
            ASSERT_NE(cursor, nullptr);
            EXPECT_EQ(cursor->offsetY, row->offsetY + list->cursorOffsetY);
        });
        Press(kSwitchToUse);
    }
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// With the cursor position remembered the pad takes the Rare page's cursor down to entry
// 27, on row 9 of 10, which scrolls the list to row 4. Start and Select bring the page
// back with that entry's row in view, the cursor and the pad on it, its help shown. Up
// moves to entry 24; left with Back twice and opened again, Select shows row 8 in view.
TEST_F(ItemMenuReopenTest, TheRarePageComesBackWithItsRememberedEntryInView) {
    for (int p = 0; p < 4; ++p) AppSetInventoryEntry(p, p, 1);
    for (int b = 0; b < 4; ++b) BlockAt(2234 + b)[0] = 0xFF;  // flags 0-29: thirty rare items
    MenuGameData::Get()->SetOption(kMenuOptCursorMemory, 1);
    static std::string help;

    Then([] {});
    Press(kSwitchToRare);
    for (int row = 0; row < 10; ++row) {  // the first press of the run wakes the pad
        Then([] {
            if (List()->cursorIndex < 27) listinput::HoldKeys({keys::kDown});
        });
        Then([] {});
    }
    Then([] {
        ASSERT_NO_FATAL_FAILURE(ExpectRareCursorShown(27, 4));
        help = HelpText();
    });
    Press(kSwitchToUse);
    Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList); });
    Press(kSwitchToRare);
    Then([] {
        ASSERT_NO_FATAL_FAILURE(ExpectRareCursorShown(27, 4));
        EXPECT_EQ(HelpText(), help);
    });
    Press(keys::kUp);
    Then([] {
        ASSERT_NO_FATAL_FAILURE(ExpectRareCursorShown(24, 4));
        help = HelpText();
    });
    Press(keys::kBack);
    Press(keys::kBack);
    EXPECT_EQ(MenuRunItem(0), 0x02010000u) << "Back from the tabs leaves to the main menu";

    Then([] {});
    Press(kSwitchToRare);
    Then([] {
        ASSERT_NO_FATAL_FAILURE(ExpectRareCursorShown(24, 3));
        EXPECT_EQ(HelpText(), help);
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// A remembered rare entry opens the Rare page scrolled to its top when its row is among
// the first six, else with its row at the bottom; one past the rare items held puts the
// cursor on the last of them. Select shows it, twice with Start between; then the pad
// wakes on that entry and Up moves the cursor one row up from it. With no rare item held
// the page opens on entry 0, without help.
TEST_F(ItemMenuReopenTest, TheRarePageOpensOnARememberedEntryThatItShows) {
    const struct {
        uint8_t flags[4];
        int remembered, entry, top;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, 17, 17, 0},  // row 5, the last of the first page
        {{0xFF, 0xFF, 0xFF, 0xFF}, 18, 18, 1},  // row 6
        {{0x7F, 0x00, 0x00, 0x00}, 20, 6, 0},   // seven rare items
    };
    for (int p = 0; p < 4; ++p) AppSetInventoryEntry(p, p, 1);
    MenuGameData* data = MenuGameData::Get();
    data->SetOption(kMenuOptCursorMemory, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "remembered " << c.remembered);
        for (int b = 0; b < 4; ++b) BlockAt(2234 + b)[0] = c.flags[b];
        data->CursorMemory()[6] = static_cast<uint8_t>(c.remembered);
        AppSetKeyInputMode(0);

        Then([] {});
        for (int pass = 0; pass < 2; ++pass) {
            Press(kSwitchToRare);
            Then([c] { ASSERT_NO_FATAL_FAILURE(ExpectRareCursorShown(c.entry, c.top)); });
            Press(kSwitchToUse);
        }
        Press(kSwitchToRare);
        Press(keys::kUp);  // wakes the pad
        Then([c] { ASSERT_NO_FATAL_FAILURE(ExpectRareCursorShown(c.entry, c.top)); });
        Press(keys::kUp);
        Then([c] {
            EXPECT_EQ(List()->cursorIndex, c.entry - 3);
            EXPECT_EQ(Menu()->Position(), c.entry - 3);
        });
        EXPECT_EQ(MenuRunItem(0), 0x02000000u);
        EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
        EmuMapWrite8(menurun::kTimer0, 0);
        Beats::Reset();
    }
    for (int b = 0; b < 4; ++b) BlockAt(2234 + b)[0] = 0;
    data->CursorMemory()[6] = 5;
    Then([] {});
    Press(kSwitchToRare);
    Then([] {
        ASSERT_EQ(Menu()->StateWord(), kItemMenuRareList);
        EXPECT_EQ(List()->itemCount, 0);
        EXPECT_EQ(List()->cursorIndex, 0);
        EXPECT_EQ(Menu()->Position(), 0);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), 0);
        EXPECT_FALSE(Visible(Menu()->ItemScreen(), "MES_LT_h_itm2_mes_Ins0000"));
    });
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The rows above the first item empty, items from it on to position 149. The Use list
// opens with its cursor on the first item, without the cursor position remembered and with
// it when the remembered position is empty: the list shows the page whose last row holds
// the first item, with the cursor and the pad on it. Each opened twice.
TEST_F(ItemMenuReopenTest, TheUseListOpensWithItsFirstItemInViewWhenItLiesBelowThePage) {
    const struct {
        int first, top;
    } cases[] = {{18, 1}, {60, 15}};  // row 6, the first below the first page; row 20
    MenuGameData* data = MenuGameData::Get();
    for (const auto& c : cases) {
        for (int p = 0; p < 150; ++p) {
            const bool held = p >= c.first;
            AppSetInventoryEntry(p, held ? p : kMenuEmptyItem, held ? p % 9 + 1 : 0);
        }
        for (const bool remember : {false, true}) {
            SCOPED_TRACE(testing::Message() << "first item " << c.first
                                            << (remember ? ", remembered position empty" : ""));
            data->SetOption(kMenuOptCursorMemory, remember ? 1 : 0);
            for (int b : {3, 4, 5}) data->CursorMemory()[b] = 0;
            for (int pass = 0; pass < 2; ++pass) {
                Then([] {});
                Then([c] {
                    ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
                    ASSERT_NO_FATAL_FAILURE(ExpectPageShown(c.top));
                    cUiFlbCommonItem* list = List();
                    EXPECT_EQ(list->cursorIndex, c.first);
                    EXPECT_EQ(Menu()->Position(), c.first);
                    EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), c.first);
                    const cUiFlbBase* row = list->RowScreen(UiListSlotOf(list, c.first));
                    const cUiFlbBase* cursor = UiGetScreen(list->cursorScreen);
                    ASSERT_NE(row, nullptr);
                    ASSERT_NE(cursor, nullptr);
                    EXPECT_EQ(cursor->offsetY, row->offsetY + list->cursorOffsetY);
                });
                EXPECT_EQ(MenuRunItem(0), 0x02000000u);
                EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
                EmuMapWrite8(menurun::kTimer0, 0);
                Beats::Reset();
            }
        }
    }
}

// The first party member is short of HP. The pad takes the cursor down to the last potion
// of a row far down and uses it on the member: the list comes back at its top with the
// cursor on the first item, which the cursor memory holds, and Down moves it to the second
// row, the memory following. Twice in a menu run (rows 19 and 18), with the cursor position
// remembered and without.
TEST_F(ItemMenuReopenTest, TheLastOfAnItemUsedFarDownTakesTheListToTheFirstItemAtTheTop) {
    RomImageSandbox rom;
    RomImageSandbox::At(kItems + 30u * 232) = 0x46;  // a potion, used in the field
    RecordOf(0)[0] = 0;
    Join(0, 0);
    Put16(RecordOf(0) + 11, 100);
    MenuGameData* data = MenuGameData::Get();
    static bool s_remember = false;
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        s_remember = remember;
        for (int p = 0; p < 60; ++p) AppSetInventoryEntry(p, p, p % 9 + 1);
        AppSetInventoryEntry(57, 232, 1);
        AppSetInventoryEntry(54, 232, 1);
        data->SetOption(kMenuOptCursorMemory, remember ? 1 : 0);
        for (int b : {3, 4, 5}) data->CursorMemory()[b] = 0;
        AppSetKeyInputMode(0);

        Then([] {});
        Press(keys::kDown, 1);  // wakes the pad
        for (const int potion : {57, 54}) {
            for (int row = 0; row < potion / 3; ++row) Press(keys::kDown, 1);
            Then([potion] {
                ASSERT_EQ(List()->cursorIndex, potion);
                ASSERT_EQ(List()->topRow, potion / 3 - 5) << "the pad scrolled the list";
                Put16(RecordOf(0) + 9, 10);
            });
            Press(keys::kConfirm);
            Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuTarget); });
            Press(keys::kConfirm);
            Then([potion] {
                ASSERT_EQ(AppGetInventoryCount(potion), 0) << "the last potion was used";
                ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
                ASSERT_NO_FATAL_FAILURE(ExpectPageShown(0));
                cUiFlbCommonItem* list = List();
                EXPECT_EQ(list->cursorIndex, 0);
                EXPECT_EQ(Menu()->Position(), 0);
                EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuItem::kListGroup);
                EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), 0);
                const cUiFlbBase* row = list->RowScreen(UiListSlotOf(list, 0));
                const cUiFlbBase* cursor = UiGetScreen(list->cursorScreen);
                ASSERT_NE(row, nullptr);
                ASSERT_NE(cursor, nullptr);
                EXPECT_EQ(cursor->offsetY, row->offsetY + list->cursorOffsetY);
                const uint8_t* memory = MenuGameData::Get()->CursorMemory();
                if (s_remember) {
                    EXPECT_EQ((std::vector<int>{memory[3], memory[4], memory[5]}), (std::vector<int>{0, 0, 0}))
                        << "the memory holds the cursor shown";
                }
            });
            Press(keys::kDown, 1);
            Then([] {
                EXPECT_EQ(List()->cursorIndex, 3);
                EXPECT_EQ(Menu()->Position(), 3);
                EXPECT_EQ(List()->topRow, 0);
                const uint8_t* memory = MenuGameData::Get()->CursorMemory();
                if (s_remember) {
                    EXPECT_EQ((std::vector<int>{memory[3], memory[4], memory[5]}), (std::vector<int>{0, 1, 0}))
                        << "the column, row and top row the memory holds";
                }
            });
            UpTo(0, 2);
        }
        EXPECT_EQ(MenuRunItem(0), 0x02000000u);
        EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
        EmuMapWrite8(menurun::kTimer0, 0);
        Beats::Reset();
    }
}

// Sixty positions, the last ten holding again the items of the first ten. The pad takes
// the cursor down to row 19, Back takes it to the tabs and Sort merges the pairs into
// seventeen rows: the remembered entry is empty now, and the list comes back at its top
// with the cursor on the first item; Down moves it to the second row. Twice, with the
// cursor position remembered and without.
TEST_F(ItemMenuReopenTest, SortThatEmptiesTheRememberedEntryTakesTheListToTheFirstItemAtTheTop) {
    MenuGameData* data = MenuGameData::Get();
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        for (int p = 0; p < 60; ++p) AppSetInventoryEntry(p, p % 50, 1);
        data->SetOption(kMenuOptCursorMemory, remember ? 1 : 0);
        for (int b : {3, 4, 5}) data->CursorMemory()[b] = 0;
        AppSetKeyInputMode(0);

        Then([] {});
        for (int row = 0; row <= 19; ++row) Press(keys::kDown, 1);  // the first press wakes the pad
        Then([] {
            ASSERT_EQ(List()->cursorIndex, 57);
            ASSERT_EQ(List()->topRow, 14) << "the pad scrolled the list";
        });
        Press(keys::kBack);
        Press(keys::kDown);  // from Use to Sort
        Press(keys::kConfirm);
        Then([] {
            ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList);
            ASSERT_EQ(AppGetInventoryCount(50), 0) << "the pairs were merged";
            ASSERT_NO_FATAL_FAILURE(ExpectPageShown(0));
            EXPECT_EQ(List()->cursorIndex, 0);
            EXPECT_EQ(Menu()->Position(), 0);
            EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), 0);
        });
        Press(keys::kDown, 1);
        Then([] {
            EXPECT_EQ(List()->cursorIndex, 3);
            EXPECT_EQ(List()->topRow, 0);
        });
        EXPECT_EQ(MenuRunItem(0), 0x02000000u);
        EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
        EmuMapWrite8(menurun::kTimer0, 0);
        Beats::Reset();
    }
}

}  // namespace
}  // namespace item_menu_reopen_test
