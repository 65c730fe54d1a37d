// The world-destruction cinematic: entry and scene states.
#include "game/demos/world_destruction.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/demo_frame.h"
#include "game/demos/demo_scene_loop.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/demos.h"
#include "game/demos/scene_palette_fades.h"
#include "game/ending/ending_tasks.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/fade_controls.h"
#include "render/mosaic.h"
#include "screens/destruction_screen.h"
#include "wram/demos.h"

using namespace wram::demo;

namespace {

// Runs a cinematic of five states over three palette rows and a set of sprite tasks. The body
// prepares video memory, tasks and graphics and opens the destruction screen before the loop
// begins. The first state creates the fades and the drifting sprites, later ones wait on the
// shared frame timer, try random spawns on each step and start the trail or the fade back. The
// last state writes the end value to the scene state.
constexpr uint32_t kStartColours = 0x0837;
constexpr uint32_t kRows[3] = {0x3000, 0x3180, 0x31A0};  // rows 0, 12 and 13
constexpr uint32_t kSceneColours[3] = {0x01BB, 0x01FB, 0x021B};
constexpr uint32_t kFadeInPeriod = 4;
constexpr uint32_t kFadeBackPeriod = 8;
constexpr uint32_t kDriftGroup = 2;

// The two drifting sprites: script, velocity Y, velocity X, delay, x pixel, y pixel.
struct Drifter {
    uint16_t script, velocityY, velocityX, delay;
    uint8_t x, y;
};
// Velocities are 16-bit with the pixel in the high byte, so 0x0004 is 1/64 pixel a frame and
// 0xFFFC is the same distance backwards. The delay of 360 frames counts against the task's life of
// 660, leaving 300 frames of movement: 300 x 4 / 256, or about 4.7 pixels.
constexpr Drifter kDrifters[2] = {{0x00B8, 0xFFFC, 0x0004, 0x0168, 0x72, 0x80},
                                  {0x00E4, 0x0004, 0xFFFE, 0x0168, 0x50, 0xA0}};

void Advance() { kDemoSceneState.Set(kDemoSceneState.Get() + 1); }

void Spawn() {
    DemoMaybeSpawnScatteredSprite();
    DemoMaybeSpawnAnchoredSprite();
}

void SetUp() {
    // Restarts the random draws at the same place in the table for each showing.
    kDemoRandomIndex.Set(0);
    kDemoRandomValue.Set(0x80);
    for (uint32_t row : kRows) {
        EmuSetX(row);
        EmuSetY(kStartColours);
        DemoCopyPaletteRow();
    }
    // At a period of 4 the 31 steps take about 124 frames, so the fades finish within the 180
    // frames set below.
    for (uint32_t i = 0; i < 3; ++i) {
        EmuSetA(kFadeInPeriod);
        EmuSetX(kRows[i]);
        EmuSetY(kSceneColours[i]);
        DemoStartPaletteFade();
    }
    for (const Drifter& d : kDrifters) {
        const uint32_t slot = DemoCreateTaskIn(kDriftGroup, kDemoDriftingSpriteTag, &DemoDriftingSpriteTask);
        // With no free slot the sprite is left out and set-up goes on; writing with the failure
        // value would land outside the task arrays.
        if (slot == kNoTaskSlot) continue;
        EmuMapWrite16(kDemoTaskScript + slot, d.script);
        EmuMapWrite16(kDemoTaskVelY + slot, d.velocityY);
        EmuMapWrite16(kDemoTaskVelX + slot, d.velocityX);
        EmuMapWrite16(kDemoTaskCounter + slot, d.delay);
        // The pixel goes into the high byte of the position word; the low byte is the fraction.
        EmuMapWrite8(kDemoTaskPosX + slot + 1, d.x);
        EmuMapWrite8(kDemoTaskPosY + slot + 1, d.y);
    }
    kDemoSceneState.Set(1);
    kDemoBrightness.Set(0x0F);
    kDemoFrameTimer.Set(180);
}

void Darkening() {
    // The trail is created once, on the step that leaves this state. The spawns below run on that
    // step too.
    if (kDemoFrameTimer.Get() == 0) {
        Advance();
        kDemoFrameTimer.Set(660);
        DemoCreateTaskIn(0, kDemoSpriteTrailTag, &DemoSpriteTrailTask);
    }
    Spawn();
}

void Destruction() {
    if (kDemoFrameTimer.Get() == 0) {
        Advance();
        kDemoFrameTimer.Set(180);
        // The trail has long ended by now, within about 145 of the 660 frames, so row 12 fades
        // back from the final colours it left there.
        for (uint32_t row : kRows) {
            EmuSetA(kFadeBackPeriod);
            EmuSetX(row);
            EmuSetY(kStartColours);
            DemoStartPaletteFade();
        }
    }
    Spawn();
}

void Aftermath() {
    // The timer is not reloaded, as Close does not wait.
    if (kDemoFrameTimer.Get() == 0) Advance();
    Spawn();
}

void Close() {
    kDemoSceneState.Set(0xFF);
    kDemoSkipped.Set(0);
}

constexpr void (*kStates[5])() = {&SetUp, &Darkening, &Destruction, &Aftermath, &Close};

void WorldDestructionBody() {
    DemoResetVideoRegisters();
    DemoSetupWorldDestructionVideo();
    DemoResetFrameState();
    emu::CallNative(EmuClearVram);
    DemoInitTasks();
    DemoLoadWorldDestructionGraphics();
    GfxFadeIn(0, 16);
    GfxDisableBlankCheck();
    GfxOpenDestructionScreen();
    DemoWorldDestructionLoop();
}

}  // namespace

extern "C" {

void DemoRunWorldDestruction() {
    DemoRunInBracket(DemoBracketKind::RegistersFirst, &EmuSetupDemoScreen, &WorldDestructionBody);
    // Done after the bracket instead of in the Close state, so it also happens when the loop ends
    // before that state is reached.
    GfxEnableBlankCheck();
    GfxCloseDestructionScreen();
}

void DemoWorldDestructionScene() {
    // X is twice the state; an index above 4 falls back to SetUp and never reads past the table.
    const uint32_t index = (EmuGetX() & 0xFF) >> 1;
    kStates[index <= 4 ? index : 0]();
}

void DemoSetupWorldDestructionVideo() {
    DemoWithDataBankZero([] {
        ppu::kObsel.Set(3);
        ppu::kCgwsel.Set(0x82);
        ppu::kCgadsub.Set(0x50);
        ppu::kTm.Set(0x17);
        ppu::kTs.Set(0x01);
        ppu::kColdata.Set(0xE0);
    });
}

}  // extern "C"
