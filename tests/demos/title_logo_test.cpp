// The title logo from its entry without its layout screen: that counts as a skip at the
// first poll, and the fade, the music and the pad and tap settings follow as after any end.
#include "game/demos/demos.h"

#include <vector>

#include "demo_test_support.h"
#include "game/demos/wram.h"
#include "host/virtual_pad.h"
#include "machine/screen_mode.h"
#include "render/fade_controls.h"
#include "sound/wram.h"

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

}  // namespace

}  // namespace title_logo_test
