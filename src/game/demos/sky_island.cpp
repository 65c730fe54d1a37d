// The sky-island cinematic: entry and scene states.
#include "game/demos/sky_island.h"

#include <cstdint>
#include <initializer_list>

#include "bridges/port_bridges.h"
#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/demo_frame.h"
#include "game/demos/demo_scene_loop.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/demos.h"
#include "game/demos/scene_palette_fades.h"
#include "machine/cpu_ops.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/fade_controls.h"
#include "wram/demos.h"
#include "wram/events.h"

using namespace wram::demo;

namespace {

// Runs a cinematic as six states picked by a number in work RAM. The body resets registers, video
// memory and tasks, loads the graphics and enters the loop; the first state then sets the view and
// palette and starts the tasks. The wait states test the shared frame timer and reload it for
// their successor, without counting it down themselves. The drift task changes the view matrix in
// work RAM, and the wait states copy it to the port's view.
constexpr uint32_t kOamAddress = 0x03007102;
constexpr uint32_t kStartColours = 0x0837;
constexpr uint32_t kTargetColours = 0x0098;
constexpr uint32_t kRow0 = 0x3000;
constexpr uint32_t kRow8 = 0x3100;
constexpr uint32_t kFadePeriod = 2;
constexpr uint32_t kFadeInFrames = 16;

void Advance() { kDemoSceneState.Set(kDemoSceneState.Get() + 1); }

void SetUp() {
    DemoInitContinentView();
    // The start colours must be in place before the fades begin, because a fade steps from
    // whatever the row holds.
    for (uint32_t row : {kRow8, kRow0}) {
        EmuSetX(row);
        EmuSetY(kStartColours);
        DemoCopyPaletteRow();
    }
    // With 31 steps at a period of 2, each row takes about 62 frames, well beyond the 16-frame
    // fade-in started below.
    for (uint32_t row : {kRow8, kRow0}) {
        EmuSetA(kFadePeriod);
        EmuSetX(row);
        EmuSetY(kTargetColours);
        DemoStartPaletteFade();
    }
    DemoCreateTaskIn(0, kDemoContinentDriftTag, &DemoContinentDriftTask);
    kDemoSceneState.Set(1);
    kDemoBrightness.Set(0x0F);
    kDemoFrameTimer.Set(kFadeInFrames);
    GfxFadeIn(0, kFadeInFrames);
    // Close turns the blank check back on and closes the flash opened next.
    GfxDisableBlankCheck();
    EmuOpenSkyIslandFlash();
}

// A wait state: the next state and its timer once this one's timer has run out.
void Wait(uint32_t nextTimer, bool createGlow = false) {
    if (kDemoFrameTimer.Get() == 0) {
        Advance();
        // A timer of 0 means the next state needs none, as with the step into Close.
        if (nextTimer != 0) kDemoFrameTimer.Set(nextTimer);
        if (createGlow) DemoCreateTaskIn(0, kDemoContinentGlowTag, &DemoContinentGlowTask);
    }
    // Sent on the step that advances as well, so a matrix change made by the drift task still
    // reaches the port there.
    DemoSendContinentView();
}

void Close() {
    GfxEnableBlankCheck();
    EmuCloseSkyIslandFlash();
    kDemoSceneState.Set(0xFF);
    kDemoSkipped.Set(0);
}

// The position in the table is the scene state. Each Wait argument is the length of the following
// state: state 1 waits out the 16 frames from SetUp, then gives state 2 its 600, state 3 gets 60
// and state 4 gets 1.
constexpr void (*kStates[6])() = {
    &SetUp, [] { Wait(600, true); }, [] { Wait(60); }, [] { Wait(1); }, [] { Wait(0); }, &Close,
};

void SkyIslandBody() {
    DemoResetVideoRegisters();
    DemoSetupSkyIslandVideo();
    DemoResetFrameState();
    emu::CallNative(EmuClearVram);
    DemoInitTasks();
    DemoLoadSkyIslandGraphics();
    DemoSkyIslandLoop();
}

}  // namespace

extern "C" {

void DemoRunSkyIsland() { DemoRunInBracket(DemoBracketKind::RegistersFirst, &EmuSetupDemoScreen, &SkyIslandBody); }

void DemoSkyIslandScene() {
    // X holds twice the state, so X = 4 selects entry 2. An index past the table falls back to
    // SetUp instead of reading beyond it.
    const uint32_t index = (EmuGetX() & 0xFF) >> 1;
    kStates[index <= 5 ? index : 0]();
}

void DemoSetupSkyIslandVideo() {
    DemoWithDataBankZero([] {
        ppu::kObsel.Set(3);
        EmuMapWrite16(kOamAddress, wram::kZeroWord.Get());
        ppu::kBgMode.Set(7);
        ppu::kM7Sel.Set(0x80);
    });
}

void DemoInitContinentView() {
    kDemoViewCentreX.Set(0x0040);
    kDemoViewCentreY.Set(0x0020);
    kDemoViewMatrixA.Set(1);
    kDemoViewMatrixB.Set(0);
    kDemoViewMatrixC.Set(0);
    kDemoViewMatrixD.Set(1);
    // As signed words these start at -96 and -64; the drift task raises the second one.
    EmuMapWrite16(kEmuDemoScrollWords, 0xFFA0);
    EmuMapWrite16(kEmuDemoScrollWords + 2, 0xFFC0);
}

void DemoSendContinentView() {
    // The casts keep the sign of the 16-bit words, so 0xFFFF reaches the port as -1.
    EmuPpuRegisters.centreY = static_cast<int16_t>(kDemoViewCentreY.Get());
    EmuPpuRegisters.centreX = static_cast<int16_t>(kDemoViewCentreX.Get());
    EmuPpuRegisters.pd = static_cast<int16_t>(kDemoViewMatrixD.Get());
    EmuPpuRegisters.pc = static_cast<int16_t>(kDemoViewMatrixC.Get());
    EmuPpuRegisters.pb = static_cast<int16_t>(kDemoViewMatrixB.Get());
    EmuPpuRegisters.pa = static_cast<int16_t>(kDemoViewMatrixA.Get());
}

}  // extern "C"
