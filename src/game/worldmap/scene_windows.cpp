// The two window scenes: the circle scene of flight-script opcode 0xF9 (a wedge, then
// nine growing circles, for ever) and the dome scene of opcode 0xF8 (two growing domes of
// light over a dimming palette, then a fade to black).
#include <cstdint>

#include "game/worldmap/scene_frame.h"
#include "game/worldmap/scene_programs.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/worldmap_view.h"
#include "render/event_effects.h"
#include "wram/worldmap.h"

namespace wm = wram::wm;
using namespace wmscene;

namespace {

// Line-group pointers of the window channel for each table.
constexpr uint32_t kShowTableTop = 0x620E, kShowTableBottom = 0x63FE;
// The bottom pointer is the top one plus 124 lines of 4 bytes: 0x658E + 0x1F0 = 0x677E.
constexpr uint32_t kShowTable2Top = 0x658E, kShowTable2Bottom = 0x677E;

// Points the window channel at one table and answers the byte offset (from the first
// table) of the other one, the table to draw into: odd steps show the second table.
uint32_t SwapWindowTables(uint32_t step) {
    // Step 1 shows the second table and returns 0, so drawing goes to the first; step 2 shows that
    // one and returns 0x380. The table on the screen is thus not the one being changed.
    if (step & 1) {
        wm::kWmWindowLinePointers[0].Set(kShowTable2Top);
        wm::kWmWindowLinePointers[1].Set(kShowTable2Bottom);
        return 0;
    }
    wm::kWmWindowLinePointers[0].Set(kShowTableTop);
    wm::kWmWindowLinePointers[1].Set(kShowTableBottom);
    return wm::kWmWindowTableBytes;
}

// Each word is one window on one line, left edge in the low byte and right edge in the high byte;
// the loop covers both windows on all 224 lines.
void FillTable(uint32_t offset, uint32_t word) {
    for (uint32_t i = 0; i < wm::kWmWindowTableBytes; i += 2) EmuMapWrite16(wm::kWmWindowTable + offset + i, word);
}

// Uses the half-widths already in place, so WmBuildCircleHalfWidths must have run for the same
// radius. The radius is in whole pixels here, while that routine takes it as 8.8. Adding 2 to the
// offset draws into window 2.
void DrawCircle(uint32_t x, uint32_t line, uint32_t offset, uint32_t radius) {
    EmuMapWrite16(wm::kWmArgs + 0, x);
    EmuMapWrite16(wm::kWmArgs + 2, line);
    EmuMapWrite16(wm::kWmArgs + 4, offset);
    EmuMapWrite16(wm::kWmArgs + 6, radius);
    WmBuildCircleWindowLines();
}

void SetPerspective() {
    wm::kWmHorizonBase.Set(0x00E0);
    wm::kWmHorizonLines.Set(0x00E0);
    wm::kWmPerspectiveScale.Set(0x7000);
    wm::kWmNearDistance.Set(0x3000);
    wm::kWmFarDistance.Set(0xFFFF);
}

// ---- the circle scene ----------------------------------------------------------------------
// The wedge words (8.8): tip x, tip line, left foot x on line 223, foot width, drop of the
// right edge's top below the tip.
constexpr uint32_t kTipX = 0x0200B660, kTipY = 0x0200B662, kFootX = 0x0200B664;
// These words occupy the same memory as the first circle record, so the wedge must be finished
// before the records are loaded.
constexpr uint32_t kFootWidth = 0x0200B666, kDrop = 0x0200B668;

// Nine circle records of six words: centre x, centre line, radius, growth, maximum radius
// (8.8), delay in steps.
constexpr uint16_t kWmCircleStartTable[9][6] = {
    {0xFE, 0xC0, 0x0100, 0x0200, 0x2000, 1},  {0xD8, 0xA0, 0x0100, 0x0200, 0x1D00, 6},
    {0xB0, 0x90, 0x0100, 0x0200, 0x1E00, 10}, {0x90, 0x78, 0x0100, 0x0200, 0x1800, 14},
    {0x78, 0x60, 0x0100, 0x0200, 0x1600, 18}, {0x58, 0x48, 0x0100, 0x0200, 0x1500, 22},
    {0x42, 0x3C, 0x0100, 0x0200, 0x1000, 26}, {0x2E, 0x28, 0x0100, 0x0200, 0x0E00, 26},
    {0x20, 0x20, 0x0100, 0x0200, 0x0D00, 30},
};

uint32_t High(uint32_t address) { return EmuMapRead8(address + 1); }

void DrawWedge() {
    EmuMapWrite16(wm::kWmArgs + 8, 0);
    EmuMapWrite8(wm::kWmArgs + 0, High(kTipX));
    EmuMapWrite8(wm::kWmArgs + 1, High(kTipY));
    EmuMapWrite8(wm::kWmArgs + 2, High(kFootX));
    EmuMapWrite8(wm::kWmArgs + 3, 0xDF);
    WmRasteriseWindowEdge();
    EmuMapWrite8(wm::kWmArgs + 0, High(kTipX));
    EmuMapWrite8(wm::kWmArgs + 1, (High(kTipY) + High(kDrop)) & 0xFF);
    EmuMapWrite8(wm::kWmArgs + 2, (High(kFootX) + High(kFootWidth)) & 0xFF);
    EmuMapWrite8(wm::kWmArgs + 3, 0xDF);
    EmuMapWrite8(wm::kWmArgs + 8, 1);
    WmRasteriseWindowEdge();
}

// One step of the wedge stage; answers true when the stage is over.
bool WedgeStep() {
    const uint32_t tip = EmuMapRead16(kTipX);
    // The first comparison prevents an unsigned wrap in the second. From 0xFF00 the tip makes 13
    // moves and rests at 0x2FD0, because another would give 0x1FE0, below 0x2000. Tip line and
    // foot move only along with it, ending at 0x3E00 and 0x5580.
    if (tip >= 0x0FF0 && tip - 0x0FF0 >= 0x2000) {
        EmuMapWrite16(kTipX, tip - 0x0FF0);
        EmuMapWrite16(kTipY, EmuMapRead16(kTipY) - 0x0A00);
        EmuMapWrite16(kFootX, EmuMapRead16(kFootX) - 0x0C80);
    }
    DrawWedge();
    WmWaitFrameTick();
    WmStepBrightness();
    WmShowBrightness();
    // Holds the width until the tip is past the middle of the picture, which happens on step 8 at
    // 0x7F80.
    if (EmuMapRead16(kTipX) >= 0x8800) return false;
    const uint32_t width = EmuMapRead16(kFootWidth);
    // 0x0400 is a multiple of 0x20, so the width reaches exactly 0 after 32 steps and cannot wrap.
    if (width != 0) {
        EmuMapWrite16(kFootWidth, width - 0x20);
        return false;
    }
    const uint32_t drop = (EmuMapRead16(kDrop) + 0x0200) & 0xFFFF;
    EmuMapWrite16(kDrop, drop);
    // The equality test works because 0x0200 divides 0x4000; another step size could miss it and
    // the stage would not end.
    return drop == 0x4000;
}

// Draws all nine circles afresh into the hidden table, which the next step then shows.
// Even-numbered circles go to window 1 and odd ones to window 2.
void CircleStep() {
    const uint8_t bank = DataBank();
    // The data bank is changed only for the drawing; it is put back before the frame wait.
    DataBank() = 0x7E;
    const uint32_t step = (wm::kWmSceneWord0.Get() + 1) & 0xFFFF;
    wm::kWmSceneWord0.Set(step);
    const uint32_t offset = SwapWindowTables(step);
    wm::kWmWindowDrawOffset.Set(offset);
    FillTable(offset, 0);
    wm::kWmSceneWord2.Set(0);
    for (uint32_t n = 0; n < 9; ++n) {
        const uint32_t record = wm::kWmSceneRecords + 12 * n;
        const uint32_t delay = EmuMapRead16(record + 10);
        // A delay of d means the first drawing on step d + 1: the first circle, with delay 1,
        // appears on step 2.
        if (delay != 0) {
            EmuMapWrite16(record + 10, delay - 1);
        } else {
            uint32_t radius = EmuMapRead16(record + 4);
            const uint32_t grown = radius + EmuMapRead16(record + 6);
            // The maximum itself is not reached. The first circle grows from 0x0100 by 0x0200 to
            // 0x1F00, as 0x2100 would not be below 0x2000, and is then redrawn at radius 31.
            if (grown < EmuMapRead16(record + 8)) {
                radius = grown;
                EmuMapWrite16(record + 4, radius);
            }
            // The half-widths are rebuilt for each circle because the radii differ. DrawCircle
            // reuses the same argument bytes, so this call has to come first.
            EmuMapWrite16(wm::kWmArgs, radius);
            WmBuildCircleHalfWidths();
            const uint32_t window = (wm::kWmSceneWord2.Get() & 1) ? 2 : 0;
            DrawCircle(EmuMapRead16(record), EmuMapRead16(record + 2), offset + window, radius >> 8);
        }
        // Also counts circles that are still waiting, so each one keeps its window from step to
        // step.
        wm::kWmSceneWord2.Set(wm::kWmSceneWord2.Get() + 1);
    }
    DataBank() = bank;
    WmWaitFrameTick(nullptr, 2);
}

}  // namespace

extern "C" {

void WmRunCircleScene() {
    StartScene();
    WmHideSceneSprites();
    FillWindowTables(0);
    SetPerspective();
    EmuMapWrite16(kTipX, 0xFF00);
    EmuMapWrite16(kTipY, 0xC000);
    EmuMapWrite16(kFootX, 0xF800);
    EmuMapWrite16(kFootWidth, 0x0400);
    EmuMapWrite16(kDrop, 0x0000);
    EmuMapWrite8(kBgMode, 7);
    EmuMapWrite8(kWindowMask12, 0);
    EmuMapWrite8(kWindowMask34, 0);
    // Selects both windows for colour, and maths control 0x10 limits the colour addition to the
    // area inside them.
    EmuMapWrite8(kColourWindow, 0xA0);
    EmuMapWrite8(kSubLayers, 0);
    EmuMapWrite8(kSubWindowMask, 0);
    EmuMapWrite8(kColourMathsControl, 0x10);
    EmuMapWrite8(kFixedColour, 0xF0);
    wm::kWmHdmaFlags.Set(wm::kWmHdmaFlags.Get() | 2);
    EmuMapWrite8(kInterruptEnable, 0x81);
    Native(EmuDisableJoypadRead);
    WmWaitFrameTick();
    WmUpdateAerialView();

    while (!WedgeStep()) {
    }

    // Overwrites the wedge words, which are no longer needed once WedgeStep has answered true.
    for (uint32_t n = 0; n < 9; ++n)
        for (uint32_t w = 0; w < 6; ++w) EmuMapWrite16(wm::kWmSceneRecords + 12 * n + 2 * w, kWmCircleStartTable[n][w]);
    wm::kWmSceneWord0.Set(0);
    // The three writes set red 31, green 16 and blue 0, replacing the even 16 of the wedge stage.
    EmuMapWrite8(kFixedColour, 0x3F);
    EmuMapWrite8(kFixedColour, 0x50);
    EmuMapWrite8(kFixedColour, 0x80);
    // The circles stay on the screen until the program is closed; the host frame inside
    // every wait still serves input, drawing and the close request.
    for (;;) CircleStep();
}

// The first 16 passes only count down. After that each pass dims the palette, draws both domes
// into the hidden table and grows their shared radius by 2 pixels, until the radius brings the
// brightness down to 0.
void WmRunDomeScene() {
    StartScene();
    Native([] { NFldSetScreenMode(14); });
    WmHideSceneSprites();
    // Left 0xFF with right 0 is an empty window, so nothing is lit before the domes are drawn.
    FillWindowTables(0x00FF);
    wm::kWmSceneWord0.Set(0);
    wm::kWmSceneWord2.Set(0);
    wm::kWmSceneWord4.Set(0);
    wm::kWmSceneWord8.Set(0x00F0);
    wm::kWmSceneWordA.Set(0x0010);
    SetPerspective();
    WmUpdateAerialView();
    EmuMapWrite8(kBgMode, 7);
    EmuMapWrite8(kWindowMask12, 0);
    EmuMapWrite8(kWindowMask34, 0);
    EmuMapWrite8(kColourWindow, 0xA0);
    EmuMapWrite8(kSubLayers, 0);
    EmuMapWrite8(kSubWindowMask, 0);
    EmuMapWrite8(kColourMathsControl, 0x10);
    EmuMapWrite8(kFixedColour, 0x3F);
    EmuMapWrite8(kFixedColour, 0xD4);
    wm::kWmHdmaFlags.Set(wm::kWmHdmaFlags.Get() | 2);
    wm::kWmBrightness.Set(3);
    // Has to run before the first WmScaleFadeColours. Each rebuild starts from these kept
    // components, so the dimming does not build up rounding losses.
    WmSplitPaletteColours();
    EnableInterrupts(0x81);
    Native(EmuDisableJoypadRead);
    WmWaitFrameTick();
    Native(GfxStartDomeEffect);

    const EmuByte countdown = wm::kWmSceneWordA.Low();
    const EmuByte radiusPixels{wm::kWmSceneWord0.address + 1};
    do {
        if (countdown.Get() != 0) {
            const uint32_t left = countdown.Get() - 1;
            // The sound starts on pass 16, one pass before the first dome is drawn.
            if (left == 0) PlaySoundEffect(0x74);
            countdown.Set(left);
        } else {
            const uint32_t factor = (wm::kWmSceneWord8.Get() - 0x0C) & 0xFFFF;
            // The factor falls from 0xF0 by 0x0C and stays at 0x84, since 0x78 is refused. Colours
            // are rebuilt only down to 0x90, so eight rebuilds leave them at 0x90 / 256, about 56
            // percent.
            if (factor >= 0x80) wm::kWmSceneWord8.Set(factor);
            if (wm::kWmSceneWord8.Get() >= 0x90) {
                EmuMapWrite16(wm::kWmArgs, wm::kWmSceneWord8.Get());
                WmScaleFadeColours();
            }
            const uint32_t pass = (wm::kWmSceneWord4.Get() + 1) & 0xFFFF;
            wm::kWmSceneWord4.Set(pass);
            const uint32_t offset = SwapWindowTables(pass);
            FillTable(offset, 0x00FF);
            wm::kWmWindowDrawOffset.Set(offset);
            // The 16-bit read takes the high byte of kWmSceneWord0 as the radius and the low byte
            // of kWmSceneWord2 above it, so that second word must stay 0.
            const uint32_t radius = EmuMapRead16(radiusPixels.address);
            DrawCircle(0x30, 0x90, offset, radius);
            DrawCircle(0xA0, 0x60, offset + 2, radius);
            wm::kWmSceneWord0.Set(wm::kWmSceneWord0.Get() + 0x0200);
            // Builds the half-widths for the radius just stored, which the next pass draws with.
            EmuMapWrite16(wm::kWmArgs, wm::kWmSceneWord0.Get());
            WmBuildCircleHalfWidths();
        }
        WmWaitFrameTick(NFldSetAerialCamera, 2);
        WmStepBrightness();
    WmShowBrightness();
        const uint32_t r = radiusPixels.Get();
        // Ties the fade to the radius: 0xE0 gives 15, 0xE2 gives 14 and 0xFE gives 0. If the
        // radius then wraps to 0 this test fails, and the target stays at 0 until the loop ends.
        if (r >= 0xE0) wm::kWmTargetBrightness.Set((0xFF - r) / 2);
    } while (wm::kWmBrightness.Get() != 0);

    Native(GfxStopEventEffect);
    EmuMapWrite8(kHdmaEnable, 0);
    Native(EmuDisableJoypadRead);
}

}  // extern "C"
