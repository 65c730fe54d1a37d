// The title logo from its entry: without its layout screen it counts as a skip at the
// first poll; with it, a touch, A or the layout's last frame end it, and the fade runs
// with the screen still open.
#include "game/demos/demos.h"

#include <vector>

#include "demo_screen_fixture.h"
#include "demo_test_support.h"
#include "store/display.h"
#include "ui/flb_layout.h"
#include "store/virtual_pad.h"
#include "machine/screen_mode.h"
#include "render/fade_controls.h"
#include "wram/demos.h"
#include "wram/sound.h"

namespace title_logo_test {

namespace {

using namespace demotest;
using namespace wram::demo;

std::vector<uint32_t> g_brightness;
std::vector<uint32_t> g_modes;
void RecordFrame() {
    g_brightness.push_back(kDemoBrightness.Get());
    g_modes.push_back(EmuScreenMode);
}

class TitleLogoTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        g_brightness.clear();
        g_modes.clear();
        g_onFrame = &RecordFrame;
        GfxClearBlackStartPending();
        AppVirtualPadState.active = 1;
    }
    void TearDown() override {
        GfxClearBlackStartPending();
        DemoTest::TearDown();
    }
};

TEST_F(TitleLogoTest, WithoutItsScreenTheLogoCountsAsSkippedAndStillFades) {
    kDemoSkipped.Set(0x12);
    W8(0x02001305, 0x07);  // another music playing
    EmuSetA(0x1234);
    DemoRunTitleLogo();
    EXPECT_EQ(kDemoSkipped.Get(), 0xFF);
    EXPECT_EQ(GfxIsBlackStartPending(), 1) << "a skip by the poll asks for a black start";
    EXPECT_EQ(g_brightness, (std::vector<uint32_t>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}))
        << "no logo frames, then the 15 fade frames";
    for (uint32_t mode : g_modes) EXPECT_EQ(mode, static_cast<uint32_t>(kScreenModeTitleDemo));
    EXPECT_EQ(R8(0x02001301), 2) << "music 2";
    EXPECT_EQ(R8(0x02001302), 0xFF) << "the second request at full volume";
    EXPECT_EQ(AppVirtualPadState.active, 0);
    EXPECT_EQ(EmuGetA(), 0x1234) << "the bracket gives the registers back";
    EXPECT_EQ(R8(0x03007100), 0x8F) << "blanked at the end";
}

// The logo over a real UI manager holding its layout: the host frame of a test ends the
// logo at a chosen frame by a touch, A or the layout's last frame.
enum class Ending { Touch, ButtonA, LastFrame };
Ending g_ending = Ending::LastFrame;
cUiMgr* g_mgr = nullptr;
std::vector<size_t> g_screensOpen;
cUiFlbBase* LogoScreen() { return g_mgr->Records().empty() ? nullptr : UiGetScreen(g_mgr->Records().back().handle); }
void EndAtFrameThree() {
    RecordFrame();
    g_screensOpen.push_back(g_mgr->Records().size());
    if (g_brightness.size() != 3) return;
    switch (g_ending) {
        case Ending::Touch:
            AppQueueTouchEvent(0, 1, 10, 10);
            AppUpdateTouches();
            break;
        case Ending::ButtonA:
            W16(0x03007218, 0x0080);
            break;
        case Ending::LastFrame:
            if (cUiFlbBase* screen = LogoScreen()) {
                CFlbPlayer& root = screen->Layout()->GetRootTimeline();
                root.currentFrame = root.GetFrameCount();
            }
            break;
    }
}

class TitleLogoScreenTest : public DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        AppClearTouches();
        Put("Flb/TitleLogo/Demo_TitleLogo.flb.gz", "frames");  // a root timeline of several frames
        g_mgr = mgr;
        g_brightness.clear();
        g_screensOpen.clear();
        g_onFrame = &EndAtFrameThree;
        GfxClearBlackStartPending();
    }
    void TearDown() override {
        AppClearTouches();
        W16(0x03007218, 0);
        GfxClearBlackStartPending();
        DemoScreenTest::TearDown();
    }
};

TEST_F(TitleLogoScreenTest, ATouchOrAEndsItAsASkipAndTheLastFrameWithoutOne) {
    struct Case {
        Ending ending;
        size_t logoFrames;  // frames of the loop before the fade
        uint8_t skipped;
        int blackStart;
    };
    for (const Case& c : {Case{Ending::Touch, 3, 0xFF, 1}, Case{Ending::ButtonA, 4, 0xFF, 0},
                          Case{Ending::LastFrame, 3, 0x12, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        g_ending = c.ending;
        g_brightness.clear();
        g_screensOpen.clear();
        AppClearTouches();
        W16(0x03007218, 0);
        GfxClearBlackStartPending();
        kDemoSkipped.Set(0x12);
        DemoRunTitleLogo();
        EXPECT_EQ(kDemoSkipped.Get(), c.skipped);
        EXPECT_EQ(GfxIsBlackStartPending(), c.blackStart);
        ASSERT_EQ(g_brightness.size(), c.logoFrames + 15);
        for (uint32_t k = 0; k < 15; ++k) EXPECT_EQ(g_brightness[c.logoFrames + k], 15 - k);
        for (size_t open : g_screensOpen) EXPECT_EQ(open, 1u) << "the screen stays open through the fade";
        EXPECT_TRUE(mgr->Records().empty()) << "closed at the end";
    }
}

}  // namespace

}  // namespace title_logo_test
