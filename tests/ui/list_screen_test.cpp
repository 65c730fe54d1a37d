// The list screen base on a screen of the manager with the tap fixture's layout: cell
// size, hit rectangle and pitch from instances, the scroll bar along its track, and the
// movement reports of scripted drags.
#include <cmath>
#include <vector>

#include "touch_support.h"
#include "ui/list_screen.h"
#include "ui_mgr_support.h"

namespace list_screen_test {

namespace {

using touch_test::Ev;
using uimgr_test::ManagerTest;

constexpr const char* kPath = "Flb/Ui/Test/List.flb";

std::vector<int> g_reports;  // 1 at rest, 0 moving
void Report(bool atRest, int32_t user) {
    (void)user;
    g_reports.push_back(atRest ? 1 : 0);
}

class ListBaseTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Put(kPath, "taps");
        touch_test::ClearTouches();
        g_reports.clear();
        h = mgr->CreateScreen(new cUiFlbListBase(), -1, nullptr, kPath, 0);
        list = dynamic_cast<cUiFlbListBase*>(UiGetScreen(h));
        ASSERT_NE(list, nullptr);
        // Rows of 20 pixels (a TAP_ box is 40 x 20) in the clip instance (0, 11)-(480, 211).
        list->SetCellSizeFromInstance(h, "TAP_Ins0000");
        list->SetRowPitchFromInstance(h, "TAP_Ins0000");
        list->SetHitRectFromInstance(h, "Clip_Ins0000");
        // The thumb is TAP_Ins0063; its track the clip instance, 200 long.
        list->SetScrollBar(h, "TAP_Ins0063", "Clip_Ins0000");
    }
    void TearDown() override {
        touch_test::ClearTouches();
        ManagerTest::TearDown();
    }
    void Frame(Ev ev, float x = 0.0f, float y = 0.0f) {
        touch_test::Touch(ev, x, y);
        UiUpdateScreens();
    }
    int ThumbHeight() {
        int top = 0, bottom = 0;
        UiGetInstanceBounds(h, "TAP_Ins0063", nullptr, &top, nullptr, &bottom);
        return bottom - top;
    }

    int h = -1;
    cUiFlbListBase* list = nullptr;
};

TEST_F(ListBaseTest, SizesComeFromInstances) {
    EXPECT_EQ(list->rowHeight, 20);
    EXPECT_EQ(list->columnWidth, 40);
    EXPECT_EQ(list->rowPitch, 20.0f);
    EXPECT_EQ(list->hitY, 11);
    EXPECT_EQ(list->hitHeight, 200);
    EXPECT_EQ(list->trackTop, 11);
    EXPECT_EQ(list->trackBottom, 211);
    // Until it is sized, the list has one row and one column, visible and in all.
    EXPECT_EQ(list->visibleRows, 1);
    EXPECT_EQ(list->totalRows, 1);
    EXPECT_EQ(list->visibleColumns, 1);
    EXPECT_EQ(list->totalColumns, 1);
    list->SetCellSizeFromInstance(h, "Nowhere");  // a missing instance changes nothing
    list->SetCellSizeFromInstance(h, nullptr);
    EXPECT_EQ(list->rowHeight, 20);
}

// One record sets the hit rectangle, cell size, bounds, counts and bar; the answer is
// whether the list scrolls at all.
TEST_F(ListBaseTest, ASetUpRecordSizesTheListAndSaysWhetherItScrolls) {
    auto fresh = [this] {
        const int other = mgr->CreateScreen(new cUiFlbListBase(), -1, nullptr, kPath, 0);
        return dynamic_cast<cUiFlbListBase*>(UiGetScreen(other));
    };
    cUiFlbListBase* tall = fresh();
    ASSERT_NE(tall, nullptr);
    const UiCommonListSetup scrolls{h, "Clip_Ins0000", h, "TAP_Ins0000", h, "TAP_Ins0063", "Clip_Ins0000", 4, 2, 10, 3,
                                    nullptr, 0, 0, nullptr, nullptr, nullptr};
    EXPECT_TRUE(tall->SetupFromRecord(scrolls));
    EXPECT_EQ(tall->scrollEnabled, 1);
    EXPECT_EQ(tall->hitY, 11);
    EXPECT_EQ(tall->hitHeight, 200);
    EXPECT_EQ(tall->rowHeight, 20);
    EXPECT_EQ(tall->extentX, (3 - 2) * 40);
    EXPECT_EQ(tall->extentY, (10 - 4) * 20);
    EXPECT_EQ(tall->visibleRows, 4);
    EXPECT_EQ(tall->totalRows, 10);
    EXPECT_EQ(tall->visibleColumns, 2);
    EXPECT_EQ(tall->totalColumns, 3);
    EXPECT_EQ(tall->trackBottom, 211);

    cUiFlbListBase* shortList = fresh();
    ASSERT_NE(shortList, nullptr);
    const UiCommonListSetup fits{h, "Clip_Ins0000", h, "TAP_Ins0000", h, nullptr, "Clip_Ins0000", 5, 1, 5, 1,
                                 nullptr, 0, 0, nullptr, nullptr, nullptr};
    EXPECT_FALSE(shortList->SetupFromRecord(fits));
    EXPECT_EQ(shortList->scrollEnabled, 0);
    EXPECT_EQ(shortList->extentY, 0);
}

TEST_F(ListBaseTest, TheThumbIsScaledByVisibleOverTotalAndMovesAlongItsTrack) {
    list->SetListSize(4, 1, 10, 1);
    EXPECT_EQ(list->scrollEnabled, 1);
    EXPECT_EQ(list->extentY, 120);
    EXPECT_FLOAT_EQ(list->barStep, 20.0f);  // 120 pixels of travel over 6 rows
    EXPECT_EQ(list->barMax, 120);
    UiUpdateScreens();
    UiUpdateScreens();
    EXPECT_EQ(ThumbHeight(), 8);  // 20 x 4 / 10
    // The thumb's position is an offset from where the layout places it.
    int x = 0, y0 = 0, y = 0;
    EXPECT_EQ(UiGetInstancePos(h, "TAP_Ins0063", &x, &y0), 0);
    list->SetScrollPos(3, 0);
    EXPECT_EQ(list->topRow, 3);
    EXPECT_EQ(list->scrollY, -60.0f);
    UiUpdateScreens();
    UiUpdateScreens();
    EXPECT_EQ(UiGetInstancePos(h, "TAP_Ins0063", &x, &y), 0);
    EXPECT_EQ(y - y0, 60);

    // As many rows as fit: scale 1, the thumb at its minimum, nothing is NaN.
    list->SetListSize(4, 1, 4, 1);
    EXPECT_EQ(list->scrollEnabled, 0);
    EXPECT_EQ(list->barStep, 0.0f);
    EXPECT_FALSE(std::isnan(list->barStep));
    EXPECT_EQ(list->barMax, 0);
    list->SetScrollPos(2, 0);
    UiUpdateScreens();
    UiUpdateScreens();
    EXPECT_EQ(ThumbHeight(), 20);
    EXPECT_EQ(UiGetInstancePos(h, "TAP_Ins0063", &x, &y), 0);
    EXPECT_EQ(y, y0);
}

TEST_F(ListBaseTest, TheScrollCallbackHearsTheStartAndTheRestOnce) {
    list->SetListSize(4, 1, 30, 1);
    list->SetScrollCallback(Report, 7);
    Frame(Ev::kDown, 100, 150);
    Frame(Ev::kMove, 100, 140);  // a drag
    Frame(Ev::kMove, 100, 120);
    Frame(Ev::kMove, 100, 100);
    EXPECT_EQ(g_reports, std::vector<int>{0});
    Frame(Ev::kUp, 100, 100);
    for (int i = 0; i < 200 && list->state != CPartsFlick::kIdle; ++i) Frame(Ev::kNone);
    Frame(Ev::kNone);
    Frame(Ev::kNone);
    EXPECT_EQ(g_reports, (std::vector<int>{0, 1}));
    EXPECT_LT(list->scrollY, 0.0f);
    EXPECT_TRUE(list->IsOnRow());

    // A list that is not active does not move.
    list->listActive = 0;
    const float y = list->scrollY;
    Frame(Ev::kDown, 100, 150);
    Frame(Ev::kMove, 100, 100);
    EXPECT_EQ(list->scrollY, y);
}

}  // namespace

}  // namespace list_screen_test
