// Common lists on row screens of their own, with layouts written by tools/flb_writer.py
// (the tap fixture: a TAP_Ins0000 in every row, 40 x 20 cells, the list's touch area
// (0, 11)-(480, 211)). The rows are the game's item rows, made by their screen-table row.
#include <initializer_list>
#include <string>
#include <vector>

#include "store/buttons.h"
#include "sound/sound_bridge.h"
#include "touch_support.h"
#include "ui/common_list.h"
#include "ui/tap_group.h"
#include "ui_mgr_support.h"

namespace common_list_test {

namespace {

using touch_test::Ev;
using uimgr_test::ManagerTest;

constexpr int kRowId = 15;     // the item rows
constexpr int kCursorId = 14;  // a plain screen
constexpr const char* kListPath = "Flb/Ui/Test/CommonList.flb";

class TestList : public cUiFlbCommonListBase {};

std::vector<std::vector<int>> g_selects;  // code, item
std::vector<std::vector<int>> g_refills;  // slot, columns, first item
void OnSelectCb(int code, int item, int, int32_t) { g_selects.push_back({code, item}); }
void OnRefill(int slot, int columns, int first, int32_t) { g_refills.push_back({slot, columns, first}); }

class CommonListTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Put(kListPath, "taps");
        Put(UiScreenTable[kRowId].layoutPath, "taps");
        Put(UiScreenTable[kCursorId].layoutPath, "screen");
        touch_test::ClearTouches();
        g_selects.clear();
        g_refills.clear();
    }
    void TearDown() override {
        touch_test::ClearTouches();
        ManagerTest::TearDown();
    }

    TestList* Make(int items, int columns, int visible) {
        h = mgr->CreateScreen(new TestList(), -1, nullptr, kListPath, 10);
        auto* list = dynamic_cast<TestList*>(UiGetScreen(h));
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(list->listActive, 0);
        const UiCommonListSetup setup{h,       "Clip_Ins0000", h,         "TAP_Ins0000", h,       nullptr,
                                      "Clip_Ins0000", visible, columns, items / columns, columns, nullptr,
                                      kRowId,  kCursorId,      nullptr,   nullptr,       nullptr};
        list->Create(-1, h, setup);
        list->selectCallback = OnSelectCb;
        list->refillCallback = OnRefill;
        return list;
    }
    void Frame(Ev ev, float x = 0.0f, float y = 0.0f) {
        touch_test::Touch(ev, x, y);
        UiUpdateScreens();
    }
    // The centre of the tap of the row shown at visible position r (unscrolled).
    float RowY(int r) { return static_cast<float>(20 + 20 * r); }

    int h = -1;
};

TEST_F(CommonListTest, TenItemsMakeTenRowsThatMoveWithTheScroll) {
    TestList* list = Make(10, 1, 4);
    EXPECT_EQ(list->RowCount(), 10);
    EXPECT_FALSE(list->RingMode());
    EXPECT_EQ(list->listActive, 1);
    EXPECT_EQ(list->drawEnabled, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list->IndexOfRow(i), i);
        EXPECT_EQ(list->RowOfIndex(i, false), i);
    }
    list->scrollY = -30.0f;
    UiUpdateScreens();
    // The scroll position is taken as truncate(y + 0.5): -29.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list->RowScreen(i)->offsetY, 20 * i - 29) << i;
    EXPECT_FALSE(list->ScrollDownToShow(2));  // in view: no scroll
    EXPECT_EQ(list->topRow, 1);
    EXPECT_FALSE(list->ScrollUpToShow(1));  // the top row is in view
    EXPECT_EQ(list->topRow, 1);
    EXPECT_TRUE(list->ScrollUpToShow(0));  // above it: it becomes the top row
    EXPECT_EQ(list->topRow, 0);
    EXPECT_EQ(list->SetItemEnabled(3, false), 0);  // the row is hidden and no longer drawn
    EXPECT_EQ(list->RowScreen(3)->flags & kUiScreenShown, 0u);
    EXPECT_EQ(list->RowScreen(3)->drawEnabled, 0);
    EXPECT_EQ(list->SetItemEnabled(3, true), 0);
    EXPECT_NE(list->RowScreen(3)->flags & kUiScreenShown, 0u);
    EXPECT_EQ(list->RowScreen(3)->drawEnabled, 1);
    EXPECT_TRUE(list->IsItemEnabled(3));
    EXPECT_EQ(list->SetItemEnabled(30, true), -1);
    list->SetItemCount(12);  // the enabled bits follow the count
    EXPECT_TRUE(list->IsItemEnabled(3));
    EXPECT_FALSE(list->IsItemEnabled(11));
    list->RemoveAllItems();  // no rows: no item has a row, with or without wrapping
    EXPECT_EQ(list->RowOfIndex(0, false), -1);
    EXPECT_EQ(list->RowOfIndex(0, true), -1);
}

TEST_F(CommonListTest, AHundredItemsRecycleARingOf42Rows) {
    TestList* list = Make(100, 1, 4);
    EXPECT_EQ(list->RowCount(), kUiListRing);
    ASSERT_TRUE(list->RingMode());
    EXPECT_EQ(list->ringBase, -2);
    // The two rows above the first item hold no item and are hidden.
    for (int item : {-2, -1}) {
        const int slot = list->RowOfIndex(item, false);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(list->RowScreen(slot)->flags & kUiScreenShown, 0u) << item;
    }
    UiUpdateScreens();
    list->ScrollToRow(1);
    EXPECT_EQ(list->topRow, 1);
    EXPECT_EQ(g_refills, (std::vector<std::vector<int>>{{0, 1, 40}}));  // slot 0 now shows item 40
    EXPECT_EQ(list->ringBase, -1);
    EXPECT_EQ(list->ringStart, 1);
    EXPECT_EQ(list->IndexOfRow(0), 40);
    for (int slot = 0; slot < kUiListRing; ++slot) {
        EXPECT_EQ(list->RowOfIndex(list->IndexOfRow(slot), false), slot);
        EXPECT_EQ(list->RowOfIndex(list->IndexOfRow(slot) + 3 * kUiListRing, true), slot);
    }
    UiUpdateScreens();
    list->ScrollToRow(-1);  // back up to the top
    EXPECT_EQ(list->ringBase, -2);
    EXPECT_EQ(list->ringStart, 0);
    EXPECT_EQ(g_refills.back(), (std::vector<int>{0, 1, -2}));  // the ring end: the slot of item 40
    EXPECT_EQ(list->RowScreen(0)->flags & kUiScreenShown, 0u);  // item -2: hidden
    // Further down the list the rows follow.
    UiUpdateScreens();
    list->ScrollToRow(10);
    EXPECT_EQ(list->ringBase, 8);
    EXPECT_TRUE(list->ScrollDownToShow(20));
    EXPECT_EQ(list->topRow, 17);  // item 20 is the last visible row
}

// The ring's rows show the items of its window only (from the ring base on, as many as
// there are rows); an item outside it has no row, however near, so the operations on
// items reach no row for it and leave the rows of the items shown as they are. The
// item's enabled bit is its own and follows.
TEST_F(CommonListTest, AnItemOutsideTheRingsWindowHasNoRowAndLeavesTheRowsShownAlone) {
    TestList* list = Make(100, 1, 4);
    ASSERT_TRUE(list->RingMode());
    for (int i = 0; i < 40; ++i) list->SetItemEnabled(i, true);
    UiUpdateScreens();
    struct RowLook {
        uint32_t flags;
        int draw;
        int32_t tapSound;
        bool operator==(const RowLook& o) const {
            return flags == o.flags && draw == o.draw && tapSound == o.tapSound;
        }
    };
    const auto looks = [&] {
        std::vector<RowLook> out;
        for (int slot = 0; slot < list->RowCount(); ++slot)
            out.push_back({list->RowScreen(slot)->flags & (kUiScreenShown | kUiScreenInput),
                           list->RowScreen(slot)->drawEnabled, list->GetRow(slot)->tapSound});
        return out;
    };
    const auto outside = [&](std::initializer_list<int> items) {
        const std::vector<RowLook> before = looks();
        for (int item : items) {
            SCOPED_TRACE(testing::Message() << "item " << item << ", window from " << list->ringBase);
            EXPECT_EQ(list->RowOfIndex(item, false), -1);
            EXPECT_EQ(list->SetItemEnabled(item, false), -1);
            list->SetRowInputEnabled(item, false);
            EXPECT_EQ(list->SetRowTapSound(item, 300), -1);
            EXPECT_EQ(list->SetRowTapSounds(item, 300, 301), -1);
        }
        EXPECT_TRUE(looks() == before) << "the rows of the items shown are as they were";
    };
    // The window: items -2 to 39. One ring of rows past either end, and further.
    outside({40, 42, 50, 81, -3, -44, 82, 200});
    // Its enabled bit follows all the same: the pad reaches the item later.
    EXPECT_EQ(list->SetItemEnabled(50, true), -1);
    EXPECT_TRUE(list->IsItemEnabled(50));
    EXPECT_EQ(list->SetItemEnabled(50, false), -1);
    EXPECT_FALSE(list->IsItemEnabled(50));

    // Further down the window has moved: items 9 to 50.
    list->ScrollToRow(11);
    ASSERT_EQ(list->ringBase, 9);
    outside({51, 60, 92, 8, 0, -2});
    const int slot = list->RowOfIndex(50, false);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(list->IndexOfRow(slot), 50);
    EXPECT_EQ(list->SetItemEnabled(50, false), 0);
    EXPECT_EQ(list->RowScreen(slot)->flags & kUiScreenShown, 0u) << "the row of an item in the window follows it";
}

// The owner fills a re-used row by its item (the row operations look the slot up by the
// item it shows), so the ring has moved when the refill runs: inside the callback the
// slot it names already shows the first item it names.
TEST_F(CommonListTest, ARowDraggedIntoViewIsRefilledWhereTheRingAlreadyShowsItsNewItem) {
    TestList* list = Make(100, 2, 4);
    ASSERT_TRUE(list->RingMode());
    static std::vector<std::vector<int>> s_seen;  // slot, columns, first; slot of first, item of slot
    s_seen.clear();
    list->refillUser = h;
    list->refillCallback = [](int slot, int columns, int first, int32_t user) {
        const auto* self = dynamic_cast<TestList*>(UiGetScreen(user));
        s_seen.push_back({slot, columns, first, self->RowOfIndex(first, false), self->IndexOfRow(slot)});
    };
    UiUpdateScreens();
    const auto drag = [&](float dy) {
        Frame(Ev::kDown, 30, 100);
        for (int k = 1; k <= 4; ++k) Frame(Ev::kMove, 30, 100 + dy * static_cast<float>(k) / 4);
        Frame(Ev::kUp, 30, 100 + dy);
        for (int i = 0; i < 20; ++i) Frame(Ev::kNone);
    };
    // Two columns of 50 rows; the ring of 42 rows starts two grid rows (four items) above
    // the first item. The finger drags a row up and the list goes down a row: slot 0 takes
    // the two items past the ring's end, 38 and 39.
    drag(-20);
    ASSERT_EQ(list->topRow, 1);
    EXPECT_EQ(s_seen, (std::vector<std::vector<int>>{{0, 2, 38, 0, 38}}));
    // Dragged back down: the same slot goes back to the two items above the window.
    s_seen.clear();
    drag(20);
    ASSERT_EQ(list->topRow, 0);
    EXPECT_EQ(s_seen, (std::vector<std::vector<int>>{{0, 2, -4, 0, -4}}));
}

TEST_F(CommonListTest, APressThenADragSelectsButDoesNotConfirm) {
    TestList* list = Make(10, 1, 4);
    Frame(Ev::kDown, 30, RowY(1));
    Frame(Ev::kMove, 30, RowY(1) + 10);
    Frame(Ev::kMove, 30, RowY(1) + 30);
    Frame(Ev::kMove, 30, RowY(1) + 40);
    Frame(Ev::kUp, 30, RowY(1) + 40);
    for (int i = 0; i < 40; ++i) Frame(Ev::kNone);
    EXPECT_EQ(g_selects, (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(list->cursorIndex, 1);

    // A tap confirms.
    g_selects.clear();
    Frame(Ev::kDown, 30, RowY(2) + static_cast<float>(list->RowScreen(0)->offsetY));
    Frame(Ev::kUp, 30, RowY(2) + static_cast<float>(list->RowScreen(0)->offsetY));
    Frame(Ev::kNone);
    Frame(Ev::kNone);
    EXPECT_EQ(g_selects, (std::vector<std::vector<int>>{{0, 2}, {1, 2}}));
}

TEST_F(CommonListTest, InSelectMode2ASecondDecideOfAnItemReportsCode2WithTheRestoreSound) {
    TestList* list = Make(10, 1, 4);
    list->SetSelectMode(2);
    EXPECT_EQ(list->SetRowTapSounds(1, 300, 301), 301);
    SndResetChannels();
    const auto tap = [&] {
        Frame(Ev::kDown, 30, RowY(1));
        Frame(Ev::kUp, 30, RowY(1));
        Frame(Ev::kNone);
        Frame(Ev::kNone);
    };
    SndChannelOfSound(300)->soundId = -1;
    tap();
    EXPECT_EQ(SndChannelOfSound(300)->soundId, 300);
    SndChannelOfSound(301)->soundId = -1;
    tap();
    EXPECT_EQ(SndChannelOfSound(301)->soundId, 301);
    EXPECT_EQ(g_selects, (std::vector<std::vector<int>>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(CommonListTest, InSelectMode3TheCursorFollowsTheScrollAndTheBarCountsRowsOnce) {
    TestList* list = Make(10, 1, 4);
    list->SetSelectMode(3);
    EXPECT_EQ(list->upperMargin, 60.0f);  // the last item can reach the top row
    list->UpdateScrollBar();
    list->UpdateScrollBar();
    EXPECT_EQ(list->totalRows, 13);  // 4 visible + 10 rows - 1, however often it runs
    // More than half a row past the top of the band: the cursor moves down a row.
    list->scrollY = -15.0f;
    UiUpdateScreens();
    EXPECT_EQ(list->currentIndex, 1);
    EXPECT_EQ(list->cursorIndex, 1);
    // Sized again in this mode, the scroll range is one row short of the total rows
    // (13 again, with the rows of the cursor band).
    list->SetListSize(4, 1, 10, 1);
    EXPECT_EQ(list->totalRows, 13);
    EXPECT_EQ(list->extentY, 12 * list->rowHeight);
}

// A ring list scrolled right after it was sized or positioned, in the frame after it
// showed another row, recycles its rows from the row it was left at (a sized list is at
// row 0), not from the row of the frame before: the rows in view show the items of the
// new top row, placed from the top of the band. Two scrolls in one frame go on from each
// other.
TEST_F(CommonListTest, ARingListScrolledAfterItWasSizedShowsTheItemsOfItsNewTopRow) {
    const struct {
        const char* what;
        void (*steps)(TestList*);
        int top;
    } cases[] = {
        {"sized, then scrolled back to the row it showed",
         [](TestList* l) {
             l->SetListSize(4, 1, 100, 1);
             l->ScrollToRow(50);
         },
         50},
        {"positioned further down, then scrolled up",
         [](TestList* l) {
             l->SetScrollPos(60, 0);
             l->ScrollToRow(-10);
         },
         50},
        {"sized, scrolled down and back to the top",
         [](TestList* l) {
             l->SetListSize(4, 1, 100, 1);
             l->ScrollToRow(50);
             l->ScrollToRow(-l->topRow);
         },
         0},
        {"scrolled up and down again in one frame",
         [](TestList* l) {
             l->ScrollToRow(-45);
             l->ScrollToRow(40);
         },
         45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestList* list = Make(100, 1, 4);
        ASSERT_TRUE(list->RingMode());
        UiUpdateScreens();
        list->ScrollToRow(50);
        UiUpdateScreens();  // a frame at row 50
        c.steps(list);
        ASSERT_EQ(list->topRow, c.top);
        UiUpdateScreens();
        // The top row's item at the top of the band (0 <= y < half a row), the next below it.
        int topY = -1000;
        for (int item = c.top; item < c.top + 4; ++item) {
            const int slot = list->RowOfIndex(item, false);
            if (slot < 0) {
                ADD_FAILURE() << "no row shows item " << item;
                continue;
            }
            const cUiFlbCommonListBase* row = list->RowScreen(slot);
            EXPECT_NE(row->flags & kUiScreenShown, 0u) << item;
            EXPECT_EQ(row->drawEnabled, 1) << item;
            if (item == c.top) {
                topY = row->offsetY;
                EXPECT_GE(topY, 0);
                EXPECT_LT(topY, list->rowHeight / 2);
            }
            EXPECT_EQ(row->offsetY, topY + (item - c.top) * list->rowHeight) << item;
        }
        mgr->DestroyScreen(h, true);
    }
}

// Sized again for another content, a select-mode-3 list counts the rows it is given
// (visible rows + rows - 1 once it is longer than a page), whatever it held before: the
// bar's thumb (TAP_Ins0063, 20 high, on a 200-pixel track) and step and the scroll range
// follow that count.
TEST_F(CommonListTest, InSelectMode3ASizedListCountsTheRowsItIsGiven) {
    constexpr const char* kBarPath = "Flb/Ui/Test/Bar.flb";
    constexpr const char* kThumb = "TAP_Ins0063";
    Put(kBarPath, "taps");
    const int bar = mgr->CreateScreen(new cUiFlbBase(), -1, nullptr, kBarPath, 5);
    h = mgr->CreateScreen(new TestList(), -1, nullptr, kListPath, 10);
    auto* list = dynamic_cast<TestList*>(UiGetScreen(h));
    ASSERT_NE(list, nullptr);
    const UiCommonListSetup setup{h,  "Clip_Ins0000", h,       "TAP_Ins0000", bar,     kThumb,  "Clip_Ins0000", 4, 1,
                                  10, 1,              nullptr, kRowId,        kCursorId, nullptr, nullptr,        nullptr};
    list->Create(-1, h, setup);
    list->SetSelectMode(3);
    const struct {
        int rows;         // given to the sizing
        int totalRows;    // counted by the list
        int thumbHeight;  // 20 x visible / total, at most 20
        float step;       // travel / (total - visible)
    } sizes[] = {
        {2, 2, 20, 0.0f},                                   // a short list after a long one: fits
        {10, 13, 6, (200.0f - 200.0f * 4 / 13) / 9},        // a long one after a short one
        {30, 33, 2, (200.0f - 200.0f * 4 / 33) / 29},       // a longer one after it
        {10, 13, 6, (200.0f - 200.0f * 4 / 13) / 9},        // and a shorter again
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << "sized to " << s.rows << " rows");
        list->SetListSize(4, 1, s.rows, 1);
        EXPECT_EQ(list->totalRows, s.totalRows);
        UiUpdateScreens();  // the layouts take the thumb's new scale
        int top = 0, bottom = 0;
        UiGetInstanceBounds(bar, kThumb, nullptr, &top, nullptr, &bottom);
        EXPECT_EQ(bottom - top, s.thumbHeight);
        EXPECT_FLOAT_EQ(list->barStep, s.step);
        // The last reachable top row is one short of the rows counted.
        EXPECT_EQ(list->extentY, (s.totalRows - 1) * list->rowHeight);
    }
    mgr->DestroyScreen(h, true);
    mgr->DestroyScreen(bar, true);
}

// The bar lies on a screen of its own, so that only the calls under test place its thumb
// (TAP_Ins0063, 40 x 20) along its track (Clip_Ins0000, 200 long). The list itself is
// held still: its own update would place the thumb every frame.
TEST_F(CommonListTest, RefreshingTheScrollBarFollowsTheTopRowOnlyForAListLongerThanAPage) {
    constexpr const char* kBarPath = "Flb/Ui/Test/Bar.flb";
    constexpr const char* kThumb = "TAP_Ins0063";
    Put(kBarPath, "taps");
    const struct {
        int items;
        int selectMode;
        int totalRows;   // after the refresh
        int thumbHeight;
        int offset;      // of the thumb with row 3 at the top
    } cases[] = {
        {10, 1, 10, 8, 60},  // 120 pixels of travel over 6 rows
        {10, 3, 13, 6, 46},  // the rows past the last item count: 138 over 9 rows
        {4, 1, 4, 10, 37},   // fits: the thumb stays where an earlier layout left it
        {4, 3, 4, 10, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, select mode " << c.selectMode);
        const int bar = mgr->CreateScreen(new cUiFlbBase(), -1, nullptr, kBarPath, 5);
        h = mgr->CreateScreen(new TestList(), -1, nullptr, kListPath, 10);
        auto* list = dynamic_cast<TestList*>(UiGetScreen(h));
        ASSERT_NE(list, nullptr);
        const UiCommonListSetup setup{h, "Clip_Ins0000", h, "TAP_Ins0000", bar, kThumb, "Clip_Ins0000", 4, 1,
                                      c.items, 1, nullptr, kRowId, kCursorId, nullptr, nullptr, nullptr};
        list->Create(-1, h, setup);
        list->SetSelectMode(c.selectMode);
        list->updateEnabled = 0;
        const auto thumb = [&] {
            UiUpdateScreens();
            int x = 0, y = 0, top = 0, bottom = 0;
            EXPECT_EQ(UiGetInstancePos(bar, kThumb, &x, &y), 0);
            UiGetInstanceBounds(bar, kThumb, nullptr, &top, nullptr, &bottom);
            return std::vector<int>{y, bottom - top};
        };
        const int y0 = thumb()[0];
        // What an earlier, longer content left on the bar (a position is an offset from
        // where the layout places the thumb).
        UiSetInstancePos(bar, kThumb, 0.0f, 37.0f);
        UiSetInstanceScale(bar, kThumb, 1.0f, 0.5f);
        list->barStep = 4.5f;
        list->barMax = 99;

        list->SetScrollPos(3, 0);
        list->RefreshScrollBar();
        EXPECT_EQ(list->totalRows, c.totalRows);
        EXPECT_EQ(thumb(), (std::vector<int>{y0 + c.offset, c.thumbHeight}));
        if (c.totalRows <= 4) {
            EXPECT_EQ(list->barStep, 4.5f);
            EXPECT_EQ(list->barMax, 99);
        }
        mgr->DestroyScreen(h, true);
        mgr->DestroyScreen(bar, true);
    }
}

TEST_F(CommonListTest, RowsOfAnotherClassTakeNoPart) {
    h = mgr->CreateScreen(new cUiFlbCommonListBase(), -1, nullptr, kListPath, 10);
    auto* list = dynamic_cast<cUiFlbCommonListBase*>(UiGetScreen(h));
    const UiCommonListSetup setup{h, "Clip_Ins0000", h, "TAP_Ins0000", h, nullptr, "Clip_Ins0000", 4, 1, 3, 1,
                                  nullptr, 225, kCursorId, nullptr, nullptr, nullptr};  // row 225: a tap screen
    EXPECT_EQ(list->Create(-1, h, setup), 3);
    EXPECT_EQ(list->RowScreen(0), nullptr);
    EXPECT_NE(list->GetRowHandle(0), -1);
    UiUpdateScreens();
    Frame(Ev::kDown, 30, RowY(0));
    Frame(Ev::kUp, 30, RowY(0));
    Frame(Ev::kNone);
    EXPECT_EQ(list->RemoveAllItems(), 0);
    EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(CommonListTest, AListTableScrollsItsListSoThatTheCursorsRowIsTheLastVisible) {
    TestList* list = Make(10, 1, 4);
    for (int i = 0; i < 10; ++i) list->SetItemEnabled(i, true);
    UiUpdateScreens();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ctrl->DeleteAllGroups();
    auto* g = UiNewTapGroupListTable(1, 1);
    g->BindList(list);
    EXPECT_EQ(g->GetEntryCount(), 10);
    EXPECT_EQ(g->itemCount, 10);
    list->SetCursor(3);  // without key input the group follows the list's cursor
    ctrl->SetGroup(0, g);
    ctrl->SelectGroup(0, 3);
    g->SetReady();
    // The host refreshes the buttons from its input core; none runs here.
    auto* buttons = const_cast<ButtonState*>(AppGetButtonState());
    *buttons = ButtonState{kButtonDown, kButtonDown, 0, kButtonDown};
    UiTapGroupCtrlUpdate();
    *buttons = ButtonState{};
    EXPECT_EQ(g->GetCursor(), 4);
    EXPECT_EQ(list->topRow, 1);  // rows 1 to 4 in view
    EXPECT_EQ(mgr->FindTap(list->GetRowHandle(4), list->GetRow(4)->tapId)->eventWord, kUiTapEventReset);
    // A disabled item is passed over.
    list->SetItemEnabled(5, false);
    list->SetCursor(4);
    *buttons = ButtonState{kButtonDown, kButtonDown, 0, kButtonDown};
    UiTapGroupCtrlUpdate();
    *buttons = ButtonState{};
    EXPECT_EQ(g->GetCursor(), 6);
    // A disabled group does not move; enabled again, it does.
    for (bool enabled : {false, true}) {
        ctrl->SetGroupEnabled(0, enabled);
        EXPECT_EQ(g->IsEnabled(), enabled);
        list->SetCursor(0);
        *buttons = ButtonState{kButtonDown, kButtonDown, 0, kButtonDown};
        UiTapGroupCtrlUpdate();
        *buttons = ButtonState{};
        EXPECT_EQ(g->GetCursor(), enabled ? 1 : 6);
    }
    ctrl->DeleteAllGroups();
}

}  // namespace

}  // namespace common_list_test
