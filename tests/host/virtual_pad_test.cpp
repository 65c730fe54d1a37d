// The virtual pad without a pad screen: flags and positions only, and the answers of a
// pad that has no screen.
#include <gtest/gtest.h>

#include "store/display.h"
#include "store/virtual_pad.h"

namespace virtual_pad_test {

namespace {

// Pad state and touches are global to the process, so the same reset runs on both sides of each
// test and a failed test leaves nothing behind for the next. AppUpdateTouches follows the clear
// because a change to the touches takes effect at the update, as the tap test relies on.
class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppResetVirtualPad();
        AppClearTouches();
        AppUpdateTouches();
    }
    void TearDown() override {
        AppResetVirtualPad();
        AppClearTouches();
        AppUpdateTouches();
    }
};

TEST_F(VirtualPadTest, StartsWithoutAScreen) {
    EXPECT_EQ(AppVirtualPadState.screen, nullptr);
    EXPECT_EQ(AppVirtualPadState.handle, -1);
    EXPECT_EQ(AppVirtualPadState.visible, 1);
    EXPECT_EQ(AppVirtualPadState.active, 0);
    EXPECT_EQ(AppVirtualPadState.hideCountdown, 0);
}

TEST_F(VirtualPadTest, ShowAnswersZeroAndChangesNothing) {
    // The middle 0 is the request to hide: visible stays 1 even then.
    for (int show : {1, 0, 1}) {
        EXPECT_EQ(AppShowVirtualPad(show), 0);
        EXPECT_EQ(AppVirtualPadState.visible, 1);
    }
}

TEST_F(VirtualPadTest, EnableThenDisableLeavesItInactive) {
    AppEnableVirtualPad();
    EXPECT_EQ(AppVirtualPadState.active, 1);
    // Planted by hand, so the 0 afterwards shows that disabling clears the countdown, not that it
    // was still zero from the reset.
    AppVirtualPadState.hideCountdown = 7;
    AppDisableVirtualPad();
    EXPECT_EQ(AppVirtualPadState.active, 0);
    EXPECT_EQ(AppVirtualPadState.hideCountdown, 0);
}

TEST_F(VirtualPadTest, SlotFlagKeepsOnlyWhetherItWasSet) {
    AppSetVirtualPadFlag(5);
    EXPECT_EQ(AppVirtualPadState.slot0Flag, 1);
    AppSetVirtualPadFlag(0);
    EXPECT_EQ(AppVirtualPadState.slot0Flag, 0);
}

TEST_F(VirtualPadTest, UpdateWithoutAScreenChangesNothing) {
    AppEnableVirtualPad();
    // Copied after enabling, so the comparisons cover the two updates alone.
    const AppVirtualPadStateRecord before = AppVirtualPadState;
    AppUpdateVirtualPad(kAppTouchStateDown, 300, 200);
    AppUpdateVirtualPad(kAppTouchStateUp, 10, 10);
    EXPECT_EQ(AppVirtualPadState.downX, before.downX);
    EXPECT_EQ(AppVirtualPadState.downY, before.downY);
    EXPECT_EQ(AppVirtualPadState.dragX, before.dragX);
    EXPECT_EQ(AppVirtualPadState.active, 1);
}

TEST_F(VirtualPadTest, TapIsAMoveLessThanFiftyUnitsFromWhereTheTouchWentDown) {
    // No touch: the move position is "none", far from the remembered (0, 0).
    EXPECT_EQ(AppIsVirtualPadTap(), 0);

    // Set directly, since an update without a screen records no touch position.
    AppVirtualPadState.downX = 100;
    AppVirtualPadState.downY = 100;
    // The limit of fifty is exclusive and measured in a straight line. From (100, 100), (130, 139)
    // is 30 and 39 away, about 49.2, a tap; (130, 140) is 30 and 40 away, exactly 50, no tap.
    struct Case {
        float x, y;
        int tap;
    } const cases[] = {{100, 100, 1}, {130, 139, 1}, {130, 140, 0}, {150, 100, 0}, {149, 100, 1}};
    for (const Case& c : cases) {
        AppClearTouches();
        ASSERT_TRUE(AppQueueTouchEvent(0, kAppTouchEventMove, c.x, c.y));
        AppUpdateTouches();
        EXPECT_EQ(AppIsVirtualPadTap(), c.tap) << c.x << ", " << c.y;
    }
}

}  // namespace

}  // namespace virtual_pad_test
