// The camp message: the camp screen's calls through the UI bridges, its poll results
// and the slow darkening.
#include "screens/camp_message.h"

#include <gtest/gtest.h>

#include "common/pending_call.h"
#include "store/display.h"
#include "store/run_state.h"
#include "../render/render_test_support.h"
#include "../ui/flb_test_support.h"
#include "../ui/ui_mgr_support.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "ui/ui_mgr.h"

namespace camp_message_test {

namespace {

// The camp message over a real UI manager and a data folder holding its layout.
class CampMessageTest : public uimgr_test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        GfxHideCampMessage();
        PendingReset();
        AppClearTouches();
        UiPrimitivePoolInit();
    }
    void TearDown() override {
        GfxHideCampMessage();
        ManagerTest::TearDown();
        PendingReset();
    }
    void PutLayout() { Put("Flb/TitleLogo/Demo_TitleLogo.flb.gz", "screen"); }
    cUiFlbBase* Screen() { return mgr->Records().empty() ? nullptr : UiGetScreen(mgr->Records().back().handle); }
    CFlbPlayer& Root() { return Screen()->Layout()->GetRootTimeline(); }
    static int Poll() {
        int result = -1;
        GfxPollCampMessage(&result);
        return result;
    }
};

TEST_F(CampMessageTest, ShowingTwiceLeavesOneScreenThatPlaysOnceAtScaleOne) {
    PutLayout();
    AppSetPlayState(0);
    EXPECT_EQ(GfxShowCampMessage(), 0);  // this layout has no camp text
    EXPECT_EQ(AppGetPlayState(), 5) << "the title presentation runs";
    AppSetPlayState(0);
    ASSERT_EQ(mgr->Records().size(), 1u);
    const int first = mgr->Records().back().handle;
    EXPECT_STREQ(Screen()->idString, "TITLE_DEMO_FLASH");
    EXPECT_EQ(Root().flags & CFlbPlayer::kLoop, 0u);
    EXPECT_FLOAT_EQ(Screen()->Layout()->overrideScaleX, 1.0f);
    EXPECT_FLOAT_EQ(Screen()->Layout()->overrideScaleY, 1.0f);
    // A second show replaces the first screen.
    GfxShowCampMessage();
    ASSERT_EQ(mgr->Records().size(), 1u);
    EXPECT_NE(mgr->Records().back().handle, first);
    GfxHideCampMessage();
    EXPECT_TRUE(mgr->Records().empty());
    GfxHideCampMessage();  // nothing left to close
    EXPECT_TRUE(mgr->Records().empty());
}

TEST_F(CampMessageTest, PollAnswersByScreenTouchAndLastFrame) {
    EXPECT_EQ(Poll(), 1);  // no screen

    PutLayout();
    GfxShowCampMessage();
    ASSERT_NE(Screen(), nullptr);
    Root().frameCount = 10;
    Root().currentFrame = 3;
    EXPECT_EQ(Poll(), 0);
    Root().currentFrame = CFlbPlayer::kNoFrame;  // not stepped yet: not at its end
    EXPECT_EQ(Poll(), 0);
    Root().currentFrame = 3;
    ASSERT_TRUE(AppQueueTouchEvent(0, 1, 10, 10));  // a touch down
    AppUpdateTouches();
    EXPECT_EQ(Poll(), 1);
    Root().currentFrame = 10;  // the last frame wins over the touch
    EXPECT_EQ(Poll(), 2);
    AppClearTouches();
    EXPECT_EQ(Poll(), 2);
    GfxHideCampMessage();
    EXPECT_EQ(Poll(), 1);
}

TEST(CampDarkening, DrawsOnEveryOtherCallAndBuildsUpToBlack) {
    ASSERT_TRUE(render_test::Open());
    // Find the phase: the counter runs over the whole process.
    render_test::BeginScene(1, 1, 1);
    GfxDrawCampDarkening();
    glDisable(GL_DEPTH_TEST);
    const bool firstDrew = render_test::Pixel(240, 160)[0] < 255;
    render_test::BeginScene(1, 1, 1);
    glDisable(GL_DEPTH_TEST);
    GfxDrawCampDarkening();
    const bool secondDrew = render_test::Pixel(240, 160)[0] < 255;
    EXPECT_NE(firstDrew, secondDrew);

    // 400 calls on one frame: 200 layers of alpha 0.005 darken white well below half.
    render_test::BeginScene(1, 1, 1);
    for (int i = 0; i < 400; ++i) GfxDrawCampDarkening();
    const int grey = render_test::Pixel(240, 160)[0];
    EXPECT_LT(grey, 128);
    EXPECT_GT(grey, 10);
    EXPECT_EQ(render_test::Pixel(0, 0), render_test::Pixel(479, 319));
}

}  // namespace

}  // namespace camp_message_test
