// The opening cinematic: entry, main loop and scene states.
#include "game/demos/opening.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/demo_frame.h"
#include "game/demos/demo_scene_loop.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/demos.h"
#include "game/demos/opening_ambient.h"
#include "game/demos/opening_figures.h"
#include "game/demos/opening_picture.h"
#include "game/demos/scene_palette_fades.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "game/worldmap/worldmap_work.h"
#include "store/pacing.h"
#include "store/virtual_pad.h"
#include "machine/cpu_ops.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/fade_controls.h"
#include "render/mosaic.h"
#include "render/opening_layers.h"
#include "render/scanline_layers.h"
#include "render/texture_slots.h"
#include "screens/screen_factories.h"
#include "ui/opening_credits.h"
#include "wram/demos.h"
#include "wram/sound.h"

using namespace wram::demo;

namespace {

// Plays the opening cinematic from set-up to clean-up. DemoRunOpening runs OpeningBody inside the
// register bracket, then releases the floor, sprites and snow it created and puts the frame rate
// back. Within it, DemoRunOpeningLoop calls one scene state a frame through kStates, then the
// tasks, then the frame step. The states watch kDemoFrameTimer and move kDemoSceneState on; the
// motion on screen comes from the tasks that SetUpScene and Intro create. The loop ends once bit 7
// of kDemoSceneState is set or button A is newly pressed.
constexpr int kFrameRate20 = 3;
constexpr int kPacingMode = 2;
constexpr int kFloorTextureSlot = 156;
constexpr uint32_t kOpeningMusic = 4;
constexpr uint32_t kMusicCommand = 0x10;
constexpr uint32_t kButtonA = 0x80;

constexpr uint32_t kM7X = 0x0300711F;
constexpr uint32_t kM7Y = 0x03007120;
constexpr uint32_t kLayer2Horizontal = kEmuDemoScrollWords + 4;
constexpr uint32_t kLayer2Vertical = kEmuDemoScrollWords + 6;

// The start palette's colours and the rows it goes into.
constexpr uint32_t kStartColours = 0x0837;
// Rows lie 0x20 bytes apart, so 0x30E0 is row 7 and 0x3100 is row 8. All ten begin with the same
// 16 colours; 0x3000 is the one row here without an entry in kRowFades.
constexpr uint16_t kStartRows[] = {0x3100, 0x3120, 0x3160, 0x3180, 0x31A0, 0x3000, 0x3020, 0x3040, 0x3060, 0x30E0};

// The period is the number of frames between two fade steps. A fade takes 31 steps, so with period
// 6 the last step comes 180 frames after the first.
struct RowFade {
    uint8_t period;
    uint16_t row, target;
};
constexpr RowFade kRowFades[] = {{1, 0x3120, 0x07EF}, {2, 0x3160, 0x07EF}, {4, 0x3180, 0x07EF},
                                 {6, 0x31A0, 0x07EF}, {3, 0x3100, 0x07CF}, {2, 0x3020, 0x076F},
                                 {2, 0x3040, 0x078F}, {2, 0x3060, 0x07AF}, {4, 0x30E0, 0x0503}};

constexpr uint8_t kAnchorsX[3] = {0x68, 0x48, 0x78};
constexpr uint8_t kAnchorsY[3] = {0xC0, 0x80, 0x90};

struct Rise {
    uint8_t delay, moving;
    uint16_t velocity;
};
// Velocities are negative 8.8 numbers: 0xFFA0 is -96/256 pixel a frame. Over 90 frames figure 0
// climbs 33.75 pixels, which takes its anchor from 0xC0 (192) to 158.
constexpr Rise kRises[3] = {{1, 90, 0xFFA0}, {10, 40, 0xFF60}, {7, 45, 0xFF80}};

void SetUpScene() {
    AppDisableVirtualPad();
    DemoInitOpeningMode7();
    DemoSetOpeningScreenLayers();
    emu::CallNative([] { EmuSetupDemoFloor(1); });

    // The data bank is kept on the emulated stack, so the calls before the pull must leave that
    // stack balanced. It has to be back in place before the palette rows are copied, because
    // DemoCopyPaletteRow writes through it.
    emu::Push<8>(scene::DataBank());
    scene::SetDataBank(0);
    // Saved before DemoComputeOpeningPerspective overwrites the world map's ground position;
    // DemoRunOpeningLoop gives the block back after the fade-out.
    emu::CallNative(WmSaveWorkBlock);
    DemoComputeOpeningPerspective();
    scene::SetDataBank(emu::PullRaw<8>());

    // The sprite layer expects the figures' third pieces at kDemoFigureSlots, which holds only if
    // group 2 is empty when they are spawned, so the task table is set up again before the first
    // task is created.
    DemoInitTasks();
    for (uint16_t row : kStartRows) {
        EmuSetX(row);
        EmuSetY(kStartColours);
        DemoCopyPaletteRow();
    }
    for (uint32_t i = 0; i < 3; ++i) {
        EmuMapWrite8(kDemoFigureAnchorX + i, kAnchorsX[i]);
        EmuMapWrite8(kDemoFigureAnchorY + i, kAnchorsY[i]);
    }
    EmuMapWrite16(kLayer2Horizontal, 0);
    EmuMapWrite16(kLayer2Vertical, 0x0038);
    kDemoFigureOffsetX.Set(0);
    kDemoFigureOffsetY.Set(0);

    DemoCreateTaskIn(0, kDemoFigureBobTag, &DemoOpeningBobTask);
    for (uint32_t figure = 0; figure < 3; ++figure) {
        EmuSetA(figure);
        DemoSpawnOpeningFigure();
    }

    GfxFadeIn(0, 16);
    GfxDisableBlankCheck();
    GfxDisableBrightnessOverlay();
    GfxDisallowFadeCancel();

    // The fades read the rows' present colours at each step, so the start palette has to be in
    // place before they run.
    for (const RowFade& fade : kRowFades) {
        EmuSetA(fade.period);
        EmuSetX(fade.row);
        EmuSetY(fade.target);
        DemoStartPaletteFade();
    }

    DemoCreateTaskIn(0, kDemoSnowSpawnTag, &DemoOpeningSnowSpawnTask);
    DemoCreateTaskIn(0, kDemoOpeningScrollTag, &DemoOpeningScrollTask);
    for (uint32_t figure = 0; figure < 3; ++figure) {
        const uint32_t slot = DemoCreateTaskIn(0, kDemoFigureRiseTag, &DemoOpeningRiseTask);
        // Without a free slot the figure is still shown, but it stays at its starting anchor.
        if (slot == kNoTaskSlot) continue;
        EmuMapWrite8(kDemoTaskFade + slot + 1, figure);
        EmuMapWrite16(kDemoTaskCounter + slot, kRises[figure].delay);
        EmuMapWrite8(kDemoTaskFade + slot, kRises[figure].moving);
        EmuMapWrite16(kDemoTaskVelY + slot, kRises[figure].velocity);
    }

    kDemoSceneState.Set(1);
    kDemoBrightness.Set(1);
    DemoFrameStep();
    // Loaded after the extra frame step, so that step, shown at brightness 1, still sees the old
    // timer value.
    kDemoFrameTimer.Set(kDemoOpeningIntroFrames);
    kDemoBrightness.Set(0x0F);
}

// The credits and twinkle tasks are created in the same pass that moves the state to 2, so they
// are created once. The centre is latched before the tasks run, so a scroll made by
// DemoOpeningScrollTask reaches the registers one frame later.
void Intro() {
    if (kDemoFrameTimer.Get() == 0) {
        kDemoSceneState.Set(2);
        kDemoFrameTimer.Set(kDemoOpeningCreditsFrames);
        DemoCreateTaskIn(0, kDemoOpeningCreditsTag, &DemoOpeningCreditsTask);
        DemoStartOpeningTwinkle();
    }
    DemoLatchMode7Centre();
}

// The timer alone ends this state, after 2280 frames or 114 seconds at 20 a second; whether the
// credits task is still running is not asked.
void Credits() {
    if (kDemoFrameTimer.Get() == 0) kDemoSceneState.Set(3);
    DemoLatchMode7Centre();
}

// 0xFF has bit 7 set, which ends the loop, though the tasks and the frame step still run once in
// this pass. A cleared kDemoSkipped tells a full run from a skip, which stores 0xFF.
void Finish() {
    kDemoSceneState.Set(0xFF);
    kDemoSkipped.Set(0);
}

// The order is the state numbering: DemoRunOpeningState indexes this table with kDemoSceneState.
constexpr void (*kStates[4])() = {&SetUpScene, &Intro, &Credits, &Finish};

// Steps 3 to 7 of the entry, inside the register bracket.
void OpeningBody() {
    DemoSetupOpening();
    GfxCreateMode7Floor();
    GfxLoadMode7FloorTexture(kDemoOpeningFloorPicture);
    GfxSetMode7FloorEnabled(1);
    AppSetFrameRate(kFrameRate20, kPacingMode);
    DemoOpeningSpriteLayer = 1;
    GfxCreateOpeningSprites();
    GfxCreateOpeningSnow();
    GfxEnableTapToAdvance();
    DemoRunOpeningLoop();
}

}  // namespace

extern "C" {

void DemoRunOpening() {
    DemoRunInBracket(DemoBracketKind::SetUpFirst, &EmuSetupOpeningScreen, &OpeningBody);
    AppSetFrameRate(kAppFrameRate60, kPacingMode);
    GfxReleaseTextureSlot(kFloorTextureSlot);
    GfxDestroyMode7Floor();
    GfxSetMode7FloorEnabled(0);
    DemoOpeningSpriteLayer = 0;
    GfxDestroyOpeningSprites();
    GfxDestroyOpeningSnow();
    // SetUpScene switched the virtual pad off; a run started from the title switches it on again
    // here before going back to the title's cursor.
    if (GfxIsOpeningFromTitle() != 0) {
        AppEnableVirtualPad();
        GfxDisableTapToAdvance();
        GfxClearOpeningFromTitle();
        UiTitleSetCursor(-1);
    } else {
        GfxSetBlackStartPending();
    }
    GfxDestroyOpeningCredits();
}

void DemoSetupOpening() {
    DemoResetVideoRegisters();
    DemoSetOpeningVideoRegisters();
    wram::kSoundArgument2.Set(0xFF);
    wram::kSoundCommand.Set(kMusicCommand);
    wram::kSoundArgument1.Set(kOpeningMusic);
    emu::CallNative(EmuPostSoundCommand);
    DemoResetFrameState();
    DemoInitTasks();
    DemoLoadOpeningMode7Graphics();
}

void DemoRunOpeningLoop() {
    while ((kDemoSceneState.Get() & 0x80) == 0) {
        EmuSetX((kDemoSceneState.Get() << 1) & 0xFF);
        DemoRunOpeningState();
        if (kDemoPadNew.Get() & kButtonA) {
            kDemoSkipped.Set(0xFF);
            break;
        }
        DemoRunTasks();
        DemoFrameStep();
    }
    // Both ways out of the loop pass here. These three calls undo what SetUpScene turned off
    // around its fade-in, and they come before the fade-out.
    GfxEnableBrightnessOverlay();
    GfxEnableBlankCheck();
    GfxAllowFadeCancel();
    DemoRunFadeOut();
    emu::CallNative(WmRestoreWorkBlock);
}

void DemoRunOpeningState() {
    // X is a byte offset: 6 gives index 3, Finish, while 8 gives index 4 and falls back to
    // SetUpScene.
    const uint32_t index = (EmuGetX() & 0xFF) >> 1;
    kStates[index < 4 ? index : 0]();
}

// The mode-7 registers take a 16-bit value as two writes to one address, low byte first. The
// port's view needs it signed: the Y centre counts down from 0x0080 and passes zero during the
// credits, where 0xFFFF must become -1.
void DemoLatchMode7Centre() {
    const uint32_t x = kDemoViewCentreX.Get(), y = kDemoViewCentreY.Get();
    EmuMapWrite8(kM7X, x & 0xFF);
    EmuMapWrite8(kM7X, x >> 8);
    EmuMapWrite8(kM7Y, y & 0xFF);
    EmuMapWrite8(kM7Y, y >> 8);
    EmuPpuRegisters.centreX = static_cast<int16_t>(x);
    EmuPpuRegisters.centreY = static_cast<int16_t>(y);
}

}  // extern "C"
