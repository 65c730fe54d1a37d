// Screen offsets and the camp message: offsets before and after creation, the camp
// screen's calls through the UI bridges, its poll results and the slow darkening.
#include "render/screen_offsets.h"

#include <gtest/gtest.h>

#include "common/pending_call.h"
#include "host/display.h"
#include "render_test_support.h"
#include "../ui/flb_test_support.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "ui/ui_mgr.h"

namespace {

TEST(ScreenOffsets, ZeroBeforeCreationAndOutsideTheFiveLayers) {
    GfxDestroyScreenOffsets();
    GfxSetScreenOffset(0, 5, 6);  // nothing without the array
    EXPECT_EQ(GfxGetScreenOffsetX(0), 0);
    EXPECT_EQ(GfxGetScreenOffsetY(0), 0);

    GfxCreateScreenOffsets();
    for (int layer = 0; layer < 5; ++layer) GfxSetScreenOffset(layer, layer - 2, -3 * layer);
    GfxCreateScreenOffsets();  // a second creation keeps the array
    for (int layer = 0; layer < 5; ++layer) {
        EXPECT_EQ(GfxGetScreenOffsetX(layer), layer - 2);
        EXPECT_EQ(GfxGetScreenOffsetY(layer), -3 * layer);
    }
    for (int bad : {-1, 5, 1000}) {
        GfxSetScreenOffset(bad, 9, 9);
        EXPECT_EQ(GfxGetScreenOffsetX(bad), 0);
        EXPECT_EQ(GfxGetScreenOffsetY(bad), 0);
    }
    GfxDestroyScreenOffsets();
    EXPECT_EQ(GfxGetScreenOffsetX(1), 0);
}

class CampMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        GfxHideCampMessage();
        PendingReset();
        AppClearTouches();
        UiPrimitivePoolInit();
        file_ = flbtest::Layout("screen");
        ASSERT_FALSE(file_.empty());
        const UiLayoutFile file{0, file_.data()};
        ASSERT_EQ(screen_.LoadLayout(&file, static_cast<uint32_t>(file_.size()), "Flb/TitleLogo/Demo_TitleLogo.flb.gz"),
                  0);
        Root().frameCount = 10;
        Root().currentFrame = 3;
    }
    void TearDown() override {
        GfxHideCampMessage();
        PendingReset();
    }
    CFlbPlayer& Root() { return screen_.Layout()->GetRootTimeline(); }
    // The UI manager answers handle 7 with our screen.
    void AnswerScreen() {
        PendingSetAnswer("UiCreateScreen", 7);
        PendingSetAnswer("UiGetScreen", reinterpret_cast<intptr_t>(&screen_));
    }
    static int Poll() {
        int result = -1;
        GfxPollCampMessage(&result);
        return result;
    }

    std::vector<uint8_t> file_;
    cUiFlbDummy screen_;
};

TEST_F(CampMessageTest, ShowingTwiceLeavesOneScreenThatPlaysOnceAtScaleOne) {
    AnswerScreen();
    screen_.Layout()->SetScale(2.0f, 3.0f);
    EXPECT_EQ(GfxShowCampMessage(), 0);  // this layout has no camp text
    EXPECT_EQ(Root().flags & CFlbPlayer::kLoop, 0u);
    EXPECT_FLOAT_EQ(screen_.Layout()->overrideScaleX, 1.0f);
    EXPECT_FLOAT_EQ(screen_.Layout()->overrideScaleY, 1.0f);
    GfxShowCampMessage();
    std::vector<std::string> calls;
    for (const auto& c : PendingCallLog())
        if (c.name == "UiCreateScreen" || c.name == "UiDestroyScreen") {
            std::string line = c.name;
            for (size_t i = 0; i < c.args.size() && i < 2; ++i) line += " " + std::to_string(c.args[i]);
            calls.push_back(line);
        }
    EXPECT_EQ(calls, (std::vector<std::string>{"UiCreateScreen 277 -1", "UiDestroyScreen 7", "UiCreateScreen 277 -1"}));
    GfxHideCampMessage();
    EXPECT_EQ(PendingCallCount("UiDestroyScreen"), 2);
    GfxHideCampMessage();  // nothing left to close
    EXPECT_EQ(PendingCallCount("UiDestroyScreen"), 2);
}

TEST_F(CampMessageTest, PollAnswersByScreenTouchAndLastFrame) {
    EXPECT_EQ(Poll(), 1);  // no screen
    GfxShowCampMessage();  // the manager answers 0: still none
    EXPECT_EQ(Poll(), 1);

    AnswerScreen();
    GfxShowCampMessage();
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
