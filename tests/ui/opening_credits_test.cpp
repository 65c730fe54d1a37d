// The opening's credits: the lines' live messages and the credit slides.
#include "ui/opening_credits.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include "../render/render_test_support.h"
#include "mes_test_support.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"

namespace opening_credits_test {

namespace {

class OpeningCreditsTest : public ::testing::Test {
protected:
    // A message manager without registered texts: every message is live but empty.
    void SetUp() override {
        GfxDestroyOpeningCredits();
        UiMesMgrShutdown();
        UiMesMgrInit();
    }
    void TearDown() override {
        GfxDestroyOpeningCredits();
        UiMesMgrShutdown();
    }
};

TEST_F(OpeningCreditsTest, LinesCreateMeasureAndKeepTheirMessages) {
    EXPECT_EQ(GfxSetOpeningCreditsLine(0, 1, 5), 0);  // no instance
    EXPECT_EQ(UiMesLiveCount(), 0);
    GfxCreateOpeningCredits();
    EXPECT_EQ(GfxSetOpeningCreditsLine(0, 1, 5), 1);
    const int first = GfxGetOpeningCreditsView().handle[0];
    ASSERT_NE(UiMesPeekMessage(first), nullptr);
    EXPECT_EQ(GfxSetOpeningCreditsLine(0, 1, 5), 1);  // same id and choice: kept
    EXPECT_EQ(GfxGetOpeningCreditsView().handle[0], first);
    EXPECT_EQ(UiMesLiveCount(), 1);
    EXPECT_EQ(GfxSetOpeningCreditsLine(1, 0, 5), 1);
    const int second = GfxGetOpeningCreditsView().handle[1];
    EXPECT_NE(UiMesPeekMessage(second), nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(UiMesLiveCount(), 2);
    EXPECT_EQ(GfxSetOpeningCreditsLine(0, 0, 5), 1);  // the other choice: replaced
    const int replaced = GfxGetOpeningCreditsView().handle[0];
    EXPECT_EQ(UiMesPeekMessage(first), nullptr);  // the old message is gone
    EXPECT_NE(UiMesPeekMessage(replaced), nullptr);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(UiMesLiveCount(), 2);
    EXPECT_EQ(GfxGetOpeningCreditsView().width[0], 0);  // an empty text measures 0
    for (int bad : {-1, 4}) EXPECT_EQ(GfxSetOpeningCreditsLine(bad, 0, 5), 0);
    EXPECT_EQ(UiMesLiveCount(), 2);
    GfxClearOpeningCredits();
    EXPECT_EQ(UiMesLiveCount(), 0);
    EXPECT_EQ(UiMesPeekMessage(replaced), nullptr);
    EXPECT_EQ(UiMesPeekMessage(second), nullptr);
    EXPECT_EQ(GfxGetOpeningCreditsView().handle[0], -1);
    EXPECT_EQ(GfxGetOpeningCreditsView().handle[1], -1);
}

TEST_F(OpeningCreditsTest, SlidesStepToTheirEndAndDrawInterlacedStrips) {
    ASSERT_TRUE(render_test::Open());
    GfxCreateOpeningCredits();
    GfxStepOpeningCredits();  // idle: nothing
    EXPECT_EQ(GfxGetOpeningCreditsView().offset, 0);
    EXPECT_EQ(GfxGetOpeningCreditsView().page, -1);
    GfxSetOpeningCreditsLine(2, 0, 7);
    const int line = GfxGetOpeningCreditsView().handle[2];
    GfxOpeningCreditsSlideIn();
    GfxOpeningCreditsSlideIn();  // already sliding in: no new page
    EXPECT_EQ(GfxGetOpeningCreditsView().page, 0);
    GfxStepOpeningCredits();
    GfxStepOpeningCredits();
    EXPECT_EQ(GfxGetOpeningCreditsView().offset, 48);

    render_test::BeginScene();
    GfxDrawOpeningCredits();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_NE(UiMesPeekMessage(line), nullptr);  // drawing keeps the line's message

    for (int i = 0; i < 20; ++i) GfxStepOpeningCredits();
    EXPECT_EQ(GfxGetOpeningCreditsView().offset, 384);
    GfxOpeningCreditsSlideOut();
    EXPECT_EQ(GfxGetOpeningCreditsView().mode, 2);
    EXPECT_EQ(GfxGetOpeningCreditsView().offset, 0);
    GfxStepOpeningCredits();
    EXPECT_EQ(GfxGetOpeningCreditsView().offset, 24);
    GfxDrawOpeningCredits();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    GfxDestroyOpeningCredits();
    EXPECT_EQ(UiMesPeekMessage(line), nullptr);  // destroying the credits destroys its messages
    EXPECT_EQ(UiMesLiveCount(), 0);
    EXPECT_FALSE(GfxGetOpeningCreditsView().exists);
    GfxDrawOpeningCredits();  // no instance: nothing
}

// With texts registered each line's message keeps the place of the last strip it drew:
// the text's 13th strip, 24 rows below the line's top, at the centre once slid in.
class OpeningCreditsTextTest : public mes_test::MesTest {
protected:
    void TearDown() override {
        GfxDestroyOpeningCredits();
        MesTest::TearDown();
    }
};

TEST_F(OpeningCreditsTextTest, EachLineDrawsItsStripsDownFromItsTop) {
    ASSERT_TRUE(render_test::Open());
    GfxCreateOpeningCredits();
    for (int n = 0; n < 4; ++n) ASSERT_EQ(GfxSetOpeningCreditsLine(n, 1, 1), 1);  // "Hello"
    GfxOpeningCreditsSlideIn();
    for (int i = 0; i < 16; ++i) GfxStepOpeningCredits();
    render_test::BeginScene();
    GfxDrawOpeningCredits();
    const int tops[4] = {10, 40, 62, 84};
    for (int n = 0; n < 4; ++n) {
        const OpeningCreditsView view = GfxGetOpeningCreditsView();
        const cSpMessage* m = UiMesPeekMessage(view.handle[n]);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->LineCount(), 1u) << n;
        EXPECT_EQ(m->Line(0).Y(), tops[n] + 2 * 12) << n;
        EXPECT_EQ(m->Line(0).X(), 240) << n;  // no font loaded: width 0, centred
        EXPECT_EQ(m->Line(0).Z(), 1) << n;
    }
}

}  // namespace

}  // namespace opening_credits_test
