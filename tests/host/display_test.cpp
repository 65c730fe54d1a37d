// View geometry and touch slots (no window needed).
#include <gtest/gtest.h>

#include <string>

#include "store/buttons.h"
#include "store/display.h"

namespace display_test {

namespace {

// Checks how a 480 x 320 virtual screen is fitted into a window, and how four touch slots turn
// queued events into per-update states. The geometry tests store a window size, recompute the view
// from it, then read the view back or map window points through it. The touch tests queue events,
// call AppUpdateTouches to move the slots on one step, and then query them. Both kinds of state
// outlive a single test, so tests that depend on a window size set their own, and the touch
// fixture resets the slots around each test.
struct GeometryCase {
    int windowWidth, windowHeight;
    int viewWidth, viewHeight;
    int x, y;
};

class DisplayGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(DisplayGeometry, LetterboxesTheLargest32AreaAndCentresIt) {
    const GeometryCase& c = GetParam();
    // The size must be stored before AppComputeViewSize runs, because the view is worked out from
    // the stored size.
    AppSetGeometryWindowSize(c.windowWidth, c.windowHeight);
    AppComputeViewSize();
    // Starting from -1 makes the 0 x 0 case meaningful: its expected zeros can only come from the
    // call writing them.
    int x = -1, y = -1, w = -1, h = -1;
    AppGetViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, c.viewWidth);
    EXPECT_EQ(h, c.viewHeight);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(AppGetViewportOffsetX(), c.x);
    EXPECT_EQ(AppGetViewportOffsetY(), c.y);
    // The scales come from the truncated view size, so the two axes can differ slightly: 800 x 600
    // gives 800/480 = 1.6667 across but 533/320 = 1.6656 down.
    EXPECT_FLOAT_EQ(AppGetViewScaleX(), static_cast<float>(c.viewWidth) / 480.0f);
    EXPECT_FLOAT_EQ(AppGetViewScaleY(), static_cast<float>(c.viewHeight) / 320.0f);
    int vw = -1, vh = -1;
    AppGetViewSize(&vw, &vh);
    EXPECT_EQ(vw, c.viewWidth);
    EXPECT_EQ(vh, c.viewHeight);
}

// The smaller of width/480 and height/320 sets the size, and fractions are cut off. For 800 x 600
// that is 1.667, so the height is 533.3, cut to 533, and the margin (600 - 533) / 2 = 33.5 becomes
// 33.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, DisplayGeometry,
    testing::Values(GeometryCase{1920, 1080, 1620, 1080, 150, 0},   // wide: bars left and right
                    GeometryCase{1366, 768, 1152, 768, 107, 0},     // odd margin truncates
                    GeometryCase{800, 600, 800, 533, 0, 33},        // tall: bars top and bottom
                    GeometryCase{480, 320, 480, 320, 0, 0},         // exactly 3:2
                    GeometryCase{640, 480, 640, 426, 0, 27},
                    GeometryCase{1024, 768, 1024, 682, 0, 43},
                    GeometryCase{300, 900, 300, 200, 0, 350},       // portrait
                    GeometryCase{2, 1, 1, 1, 0, 0},                 // tiny: unit 0.5
                    GeometryCase{0, 0, 0, 0, 0, 0}),                // minimised window
    [](const testing::TestParamInfo<GeometryCase>& info) {
        return std::to_string(info.param.windowWidth) + "x" + std::to_string(info.param.windowHeight);
    });

TEST(DisplayGeometry, OutputsAreOptional) {
    AppSetGeometryWindowSize(1920, 1080);
    AppComputeViewSize();
    int w = 0;
    AppGetViewport(nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, 1620);
    AppGetViewport(nullptr, nullptr, nullptr, nullptr);
    int lx = -5;
    // Window x 150 is the left edge of the 1620-wide view, so it maps to 0; starting from -5 shows
    // that lx is written even though the y output is null.
    EXPECT_EQ(AppWindowToLogical(&lx, nullptr, 150, 0), 0);
    EXPECT_EQ(lx, 0);
}

struct LogicalCase {
    int windowWidth, windowHeight;
    int wx, wy;
    int lx, ly;
};

class DisplayWindowToLogical : public testing::TestWithParam<LogicalCase> {};

TEST_P(DisplayWindowToLogical, MapsWindowPointsIntoTheVirtualScreen) {
    const LogicalCase& c = GetParam();
    AppSetGeometryWindowSize(c.windowWidth, c.windowHeight);
    AppComputeViewSize();
    // Neither value is an expected result, so the 0 x 0 window must really write zeros rather than
    // leave the outputs alone.
    int x = 12345, y = 12345;
    EXPECT_EQ(AppWindowToLogical(&x, &y, c.wx, c.wy), 0);
    EXPECT_EQ(x, c.lx);
    EXPECT_EQ(y, c.ly);
}

// Each point has the view offset subtracted and is then divided by the scale. At 1920 x 1080 the
// scale is 3.375: x 1769 gives 1619 / 3.375 = 479.7, cut to 479, and x 100 gives -50 / 3.375 =
// -14.8, cut to -14. Points in the bars are therefore not clamped to the screen.
INSTANTIATE_TEST_SUITE_P(
    Points, DisplayWindowToLogical,
    testing::Values(LogicalCase{1920, 1080, 150, 0, 0, 0},          // top-left of the view
                    LogicalCase{1920, 1080, 1769, 1079, 479, 319},  // bottom-right of the view
                    LogicalCase{1920, 1080, 960, 540, 240, 160},    // centre
                    LogicalCase{1920, 1080, 100, 10, -14, 2},       // in the left bar: truncates toward 0
                    LogicalCase{800, 600, 400, 33, 240, 0},
                    LogicalCase{0, 0, 10, 10, 0, 0}),               // no view: no division by zero
    [](const testing::TestParamInfo<LogicalCase>& info) {
        // Several cases share one window size, and gtest needs unique names, so the index is
        // appended.
        return std::to_string(info.param.windowWidth) + "x" + std::to_string(info.param.windowHeight) + "At" +
               std::to_string(info.index);
    });

TEST(DisplayGeometry, LogicalEdgesAreTheVirtualScreen) {
    EXPECT_FLOAT_EQ(AppGetLogicalLeft(), 0.0f);
    EXPECT_FLOAT_EQ(AppGetLogicalRight(), 480.0f);
}

// ---- touch slots ----------------------------------------------------------------------

class DisplayTouch : public testing::Test {
protected:
    // The order matters: clearing drops queued events but leaves positions, and the update that
    // follows finds nothing queued and resets the positions to -1000. Updating first would consume
    // a leftover event instead.
    void SetUp() override {
        AppClearTouches();
        AppUpdateTouches();
    }
    void TearDown() override {
        AppClearTouches();
        AppUpdateTouches();
    }
};

TEST_F(DisplayTouch, WithoutEventsEverySlotReadsNoTouch) {
    for (int slot = 0; slot < 4; ++slot) {
        AppUpdateTouches();
        EXPECT_EQ(AppGetTouchState(slot), 0);
        int x = 7, y = 7;
        EXPECT_EQ(AppGetTouchPress(slot, &x, &y), 0);
        EXPECT_EQ(AppGetTouchStartIfDown(slot, &x, &y), 0);
        EXPECT_EQ(AppGetTouchDrag(slot, &x, &y), 0);
        EXPECT_EQ(x, 7);  // untouched by the queries that fail
        EXPECT_EQ(AppGetTouchRelease(slot, &x, &y), 0);
        EXPECT_EQ(x, -1000);  // release writes the end position, "none"
        EXPECT_EQ(y, -1000);
    }
}

TEST_F(DisplayTouch, SlotsAboveThreeAnswerNone) {
    int x = 3, y = 4;
    EXPECT_FALSE(AppQueueTouchEvent(4, kAppTouchEventDown, 1, 1));
    EXPECT_EQ(AppGetTouchState(4), 0);
    EXPECT_EQ(AppGetTouchState(-1), 0);
    EXPECT_EQ(AppGetTouchPress(4, &x, &y), 0);
    // Unlike a release query on an idle valid slot, which writes -1000, an out-of-range slot
    // leaves the outputs alone.
    EXPECT_EQ(AppGetTouchRelease(4, &x, &y), 0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST_F(DisplayTouch, DownMoveUpFollowTheStates) {
    // The fractions show truncation: 10.9 reads back as 10, where rounding would give 11.
    ASSERT_TRUE(AppQueueTouchEvent(1, kAppTouchEventDown, 10.9f, 20.2f));
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(1), kAppTouchStateDown);
    int x = 0, y = 0;
    EXPECT_EQ(AppGetTouchPress(1, &x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(AppGetTouchRelease(1, &x, &y), kAppTouchStateDown);  // still down: the state, outputs kept

    ASSERT_TRUE(AppQueueTouchEvent(1, kAppTouchEventMove, 30, 40));
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(1), kAppTouchStateMove);
    // A press is reported only in the update that took the down, not while the touch goes on.
    EXPECT_EQ(AppGetTouchPress(1, &x, &y), 0);
    EXPECT_EQ(AppGetTouchDrag(1, &x, &y), 2);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(AppGetTouchStartIfDown(1, &x, &y), 1);
    EXPECT_EQ(x, 10);  // the start stays where the touch went down
    EXPECT_EQ(y, 20);

    ASSERT_TRUE(AppQueueTouchEvent(1, kAppTouchEventUp, 50, 60));
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(1), kAppTouchStateUp);
    EXPECT_EQ(AppGetTouchStartIfDown(1, &x, &y), 0);
    // Zero means the slot is not held, which is also the answer for an idle slot; only the
    // position, 50 and 60 here against -1000 later, tells the two apart.
    EXPECT_EQ(AppGetTouchRelease(1, &x, &y), 0);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);

    AppUpdateTouches();  // nothing queued: back to none, positions cleared
    EXPECT_EQ(AppGetTouchState(1), 0);
    EXPECT_EQ(AppGetTouchRelease(1, &x, &y), 0);
    EXPECT_EQ(x, -1000);
}

TEST_F(DisplayTouch, ARunOfMovesCollapsesToItsNewest) {
    AppQueueTouchEvent(2, kAppTouchEventMove, 1, 1);
    AppQueueTouchEvent(2, kAppTouchEventMove, 2, 2);
    AppQueueTouchEvent(2, kAppTouchEventMove, 5, 6);
    AppUpdateTouches();
    int x = 0, y = 0;
    EXPECT_EQ(AppGetTouchDrag(2, &x, &y), 2);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // A move without a down takes its own position as the start.
    EXPECT_EQ(AppGetTouchStartIfDown(2, &x, &y), 1);
    EXPECT_EQ(x, 5);
    // One update used up all three moves; had it taken just one, the slot would still read as
    // moving here.
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(2), 0);
}

TEST_F(DisplayTouch, MovesBeforeAnotherEventAreDroppedButTheOtherEventIsKept) {
    // The first update drops the move, takes the up and stops, leaving the down for the second.
    // Taking at most one such event per update keeps a quick up and down from hiding each other.
    AppQueueTouchEvent(0, kAppTouchEventMove, 1, 1);
    AppQueueTouchEvent(0, kAppTouchEventUp, 9, 8);
    AppQueueTouchEvent(0, kAppTouchEventDown, 4, 4);
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(0), kAppTouchStateUp);
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(0), kAppTouchStateDown);  // the down waited its turn
}

TEST_F(DisplayTouch, ClearEmptiesTheQueuesAndKeepsPositions) {
    AppQueueTouchEvent(3, kAppTouchEventDown, 11, 12);
    AppUpdateTouches();
    // No update follows before the clear, so this up never reaches the slot and its position is
    // never stored.
    AppQueueTouchEvent(3, kAppTouchEventUp, 13, 14);
    AppClearTouches();
    EXPECT_EQ(AppGetTouchState(3), 0);
    int x = 0, y = 0;
    EXPECT_EQ(AppGetTouchRelease(3, &x, &y), 0);
    EXPECT_EQ(x, -1000);  // end position was never set for this touch
    AppUpdateTouches();
    EXPECT_EQ(AppGetTouchState(3), 0);  // the queued up is gone
}

TEST_F(DisplayTouch, QueueRefusesBadTypesAndOverflow) {
    EXPECT_FALSE(AppQueueTouchEvent(0, 4, 0, 0));
    EXPECT_FALSE(AppQueueTouchEvent(0, -1, 0, 0));
    int accepted = 0;
    // Downs are not merged and no update drains the queue, so exactly 64 of the 100 fit. The count
    // also shows that the two refused types above took up no room.
    for (int i = 0; i < 100; ++i) accepted += AppQueueTouchEvent(0, kAppTouchEventDown, 0, 0) ? 1 : 0;
    EXPECT_EQ(accepted, 64);
}

TEST_F(DisplayTouch, ADownTakesTheUiOutOfKeyInputMode) {
    AppCreateInputObjects();
    AppSetKeyInputMode(1);
    // Without this check the final zero could pass merely because the mode was never switched on.
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    AppQueueTouchEvent(0, kAppTouchEventMove, 3, 3);
    AppUpdateTouches();
    EXPECT_EQ(AppIsKeyInputMode(), 1);  // a move alone does not
    // The down arrives on a different slot from the move, so leaving key input mode is not tied to
    // slot 0.
    AppQueueTouchEvent(2, kAppTouchEventDown, 3, 3);
    AppUpdateTouches();
    EXPECT_EQ(AppIsKeyInputMode(), 0);
}

}  // namespace

}  // namespace display_test
