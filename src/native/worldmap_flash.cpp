// The screen flash of a world-map transition: two white flashes, a fade back, the ground
// floor warped into a zoom while the camera closes in and the screen whitens again, then
// a dark screen.
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/worldmap_view.h"
#include "render/battle_swirl.h"
#include "render/world_scene.h"
#include "wram/native.h"

extern "C" {

WmFlashStateRecord WmFlashState = {};

void NFldStartScreenFlash() {
    WmFlashState = {};
    WmFlashState.step = 4;
    WmFlashActive = 1;
}

int NFldStepScreenFlash() {
    WmFlashStateRecord& f = WmFlashState;
    GfxFadeCueA(f.state, f.level, f.counter);
    switch (f.state) {
    case 0:
        f.level = static_cast<int8_t>(f.level + f.step);
        if (f.level <= 15) {
            EmuSetWhiteFade(1, static_cast<uint32_t>(f.level));
            return 1;
        }
        f.level = 0;
        f.counter = static_cast<int8_t>(f.counter + 1);
        if (f.counter <= 1) {
            EmuSetWhiteFade(1, 0);
            return 1;
        }
        f.level = 15;
        f.state = 1;
        EmuMapWrite16(wram::wm::kWmPaletteWork, 0x7FFF);
        EmuSetWhiteFade(1, 15);
        return 1;
    case 1:
        f.level = static_cast<int8_t>(f.level - f.step);
        if (f.level < 0) {
            f.state = 2;
            f.level = 0;
            f.counter = 0;
            EmuLineTables.windowPresent = 0;
            EmuSetWhiteFade(0, 0);
        } else {
            EmuSetWhiteFade(1, static_cast<uint32_t>(f.level));
        }
        return 1;
    case 2:
        f.counter = static_cast<int8_t>(f.counter + 1);
        if (f.counter >= 15) {
            f.state = 3;
            return 1;
        }
        // Shown lines 32-191 of the PA table shrink, more towards the top of the floor.
        for (uint32_t k = 0; k < 160; ++k) {
            const uint32_t at = wram::wm::kWmScaleTables.pa + 64 + 2 * k;
            EmuMapWrite16(at, EmuMapRead16(at) - (((160 - k) >> 2) + 8u * static_cast<uint32_t>(f.counter)));
        }
        NFldSetGroundCamera();
        if (f.counter > 8) f.level = static_cast<int8_t>(f.level + 2);
        EmuSetWhiteFade(1, static_cast<uint32_t>(f.level));
        GfxWorld3dZoomStep();
        return 1;
    case 3:
        f.state = 4;
        return 1;
    case 4:
        EmuMapWrite8(0x03007100, 0);
        EmuSetWhiteFade(0, 0);
        f.state = 5;
        return 1;
    case 5:
        return 0;
    default:
        return 1;
    }
}

}  // extern "C"
