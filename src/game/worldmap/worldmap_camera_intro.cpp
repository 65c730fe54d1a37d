// The take-off camera: over 32 frames the mode-7 perspective rises from the low ground
// camera to the flight camera, by a table of per-frame steps that sum exactly to the
// distance between the two.
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_views.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

using namespace wram::wm;

// Applies one camera step per table entry and waits for one frame tick each time, so the length of
// kWmCameraSteps sets the running time. Each pass writes the display registers and updates the
// view from the current values, and only then applies the step, which shows in the next pass.
constexpr uint32_t kBgMode = 0x03007105, kCgadsub = 0x03007131, kVerticalIrqLine = 0x03007209;

}  // namespace

extern "C" void WmRunCameraIntro() {
    kWmPerspectiveScale.Set(0x9000);
    kWmNearDistance.Set(0x8FFF);
    kWmFarDistance.Set(0xFFFF);
    kWmHorizonHeight.Set(0x00F2);
    kWmScreenOriginY.Set(0x0070);
    kWmHorizonBase.Set(0x00E0);
    kWmHorizonLines.Set(0x00E0);
    kWmObjectSlot0.Set(7);
    kWmSceneWord12.Set(0x0640);
    kWmSceneWord14.Set(0x0001);
    WmWaitFrameTick();

    for (const WmCameraStep& step : kWmCameraSteps) {
        if ((kWmHorizonHeight.Get() & 0xFF) >= 0xE0) {
            EmuMapWrite8(kVerticalIrqLine, 1);
            EmuMapWrite8(kBgMode, 7);
        } else {
            EmuMapWrite8(kVerticalIrqLine, (0xE0 - (kWmHorizonLines.Get() & 0xFF)) & 0xFF);
            EmuMapWrite8(kBgMode, 2);
        }
        EmuMapWrite8(kCgadsub, 0x23);
        kWmHorizonLines.Set(kWmHorizonBase.Get());
        WmUpdateAerialView();
        WmUpdateObjects();
        WmBuildScreenSprites();
        WmAnimateTiles();
        kWmPerspectiveScale.Set((kWmPerspectiveScale.Get() - step.scale) & 0xFFFF);
        kWmNearDistance.Set((kWmNearDistance.Get() - step.near) & 0xFFFF);
        kWmFarDistance.Set((kWmFarDistance.Get() - step.far) & 0xFFFF);
        const uint16_t horizon = static_cast<uint16_t>(kWmHorizonHeight.Get() - step.height);
        kWmHorizonHeight.Set(horizon);
        // The height starts at 0xF2, so the base stays at 0xE0 until the height falls below that.
        kWmHorizonBase.Set(horizon >= 0xE0 ? 0xE0 : horizon);
        // The origin gains what the height loses, so their 16-bit sum stays 0x0162.
        kWmScreenOriginY.Set((kWmScreenOriginY.Get() + step.height) & 0xFFFF);
        WmWaitFrameTick();
        WmStepBrightness();
        WmShowBrightness();
    }
    kWmStateFlags.Set(kWmStateFlags.Get() & ~0x10);
}
