// The start logo: its fade in, hold and fade out, each step one frame through the real
// end of frame and host frame (no window); a fake wall clock keeps the pacing from waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/start_logo.h"
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "platform/clock.h"
#include "store/pacing.h"
#include "store/run_state.h"
#include "support/hook_screens.h"
#include "support/paced_machine.h"

namespace start_logo_test {

namespace {

using StartLogoTest = pacedmachine::PacedMachineTest;

// Whether the logo's screen was alive at each end of frame.
const hookscreens::Screens* g_hookScreens = nullptr;
std::vector<bool> g_liveAtFrameEnd;
int SeeLogo() {
    g_liveAtFrameEnd.push_back(g_hookScreens->Live(hookscreens::kLogoRow));
    return 0;
}

TEST_F(StartLogoTest, FadesInHoldsAndFadesOut) {
    struct Case {
        uint8_t inidisp;
        uint32_t frames;
    } const cases[] = {{0, 15 + 180 + 15 + 1}, {10, 5 + 180 + 15 + 1}, {15, 180 + 15 + 1}};
    hookscreens::Screens screens;
    for (const Case& c : cases) {
        g_hookScreens = &screens;
        g_liveAtFrameEnd.clear();
        EmuEndFrameHook = &SeeLogo;
        ppu::kInidisp.Set(c.inidisp);
        EmuDisplayShadow::Write16(kShadowDispcnt, 0x1F40);
        const int64_t start = fakeclock::nowMs;
        const uint32_t counter = EmuFrameCounter;
        EmuRunStartLogo();

        EXPECT_EQ(EmuFrameCounter - counter, c.frames) << "from INIDISP " << int(c.inidisp);
        EXPECT_NEAR((fakeclock::nowMs - start) / 1000.0, c.frames / 60.0, 0.002);
        EXPECT_EQ(ppu::kInidisp.Get(), 0);
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0);
        EmuEndFrameHook = nullptr;
        // The logo is up through every frame and destroyed after the last.
        EXPECT_EQ(g_liveAtFrameEnd, std::vector<bool>(c.frames, true)) << "from INIDISP " << int(c.inidisp);
        EXPECT_FALSE(screens.Live(hookscreens::kLogoRow));
    }
}

// The brightness of each frame, read while the frame's pacing sleeps.
std::vector<int> g_levels;
void RecordingSleep(uint32_t ms) {
    if (g_levels.size() < EmuFrameCounter + 1) g_levels.resize(EmuFrameCounter + 1, -1);
    g_levels[EmuFrameCounter] = ppu::kInidisp.Get();
    fakeclock::Sleep(ms);
}

TEST_F(StartLogoTest, BrightnessMovesOneStepAFrame) {
    ppu::kInidisp.Set(0);
    g_levels.clear();
    platform::SetSleepHook(&RecordingSleep);
    const uint32_t first = EmuFrameCounter + 1;
    EmuRunStartLogo();
    ASSERT_EQ(g_levels.size(), first + 211);
    const std::vector<int> levels(g_levels.begin() + first, g_levels.end());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[i], i + 1) << i;
    for (int i = 15; i < 195; ++i) ASSERT_EQ(levels[i], 15) << i;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[195 + i], 14 - i) << i;
    EXPECT_EQ(levels[210], 0);
}

}  // namespace

}  // namespace start_logo_test
