// The take-off camera: over 32 frames the mode-7 perspective rises from the low ground
// camera to the flight camera, by a table of per-frame steps that sum exactly to the
// distance between the two.
#include <cstdio>

#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "game/worldmap/wram.h"
#include "native/wram.h"

namespace {

using namespace wram::wm;

constexpr uint32_t kBgMode = 0x03007105, kCgadsub = 0x03007131, kVerticalIrqLine = 0x03007209;

struct CameraStep {
    uint16_t scale, near;
    uint8_t far, horizon, spare;
};
// The seventh byte belongs to the landing scene that reads the table backwards.
constexpr CameraStep kCameraSteps[32] = {
    {0x000E, 0x0012, 0, 0, 0},  {0x003A, 0x0049, 0, 0, 0},  {0x0081, 0x00A1, 1, 0, 0},
    {0x00E1, 0x0119, 2, 1, 0},  {0x0155, 0x01AA, 3, 1, 0},  {0x01DA, 0x0250, 5, 2, 0},
    {0x026A, 0x0304, 6, 2, 0},  {0x0300, 0x03BF, 8, 3, 0},  {0x0396, 0x047B, 10, 4, 0},
    {0x0426, 0x052F, 11, 4, 0}, {0x04AB, 0x05D5, 13, 5, 0}, {0x051F, 0x0666, 14, 5, 0},
    {0x057F, 0x06DE, 15, 6, 0}, {0x05C6, 0x0736, 16, 6, 0}, {0x05F1, 0x076D, 16, 6, 0},
    {0x0600, 0x0780, 16, 6, 0}, {0x05F1, 0x076D, 16, 6, 0}, {0x05C6, 0x0736, 16, 6, 0},
    {0x057F, 0x06DE, 15, 6, 0}, {0x051F, 0x0666, 14, 5, 0}, {0x04AB, 0x05D5, 13, 5, 0},
    {0x0426, 0x052F, 11, 4, 0}, {0x0396, 0x047B, 10, 4, 0}, {0x0300, 0x03C0, 8, 3, 0},
    {0x026A, 0x0304, 6, 2, 0},  {0x01DA, 0x0250, 5, 2, 0},  {0x0155, 0x01AA, 3, 1, 0},
    {0x00E1, 0x0119, 2, 1, 0},  {0x0081, 0x00A1, 1, 0, 0},  {0x003A, 0x0049, 0, 0, 0},
    {0x000E, 0x0012, 0, 0, 0},  {0x0002, 0x000F, 0, 0, 0},
};

// The horizon base shares its place with the rotation's y byte of other views.
constexpr EmuWord kHorizonBase = kWmRotationY.Word();

// One world-map frame: end of frame, display shadow, frame interrupt, until the interrupt
// has raised the frame flag (a flag that never rises ends the wait, said once).
void WorldMapFrame() {
    int steps = 0;
    do {
        if (steps == kWmFrameWaitLimit) {
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "[worldmap] the frame flag did not rise in %d frames; the wait ends\n",
                             kWmFrameWaitLimit);
            }
            break;
        }
        EmuEndFrame();
        emu::CallNative(NFldUpdateMode7Matrix);
        WmRunFrameInterrupt();
        ++steps;
    } while (kWmFrameFlag.Get() == 0);
    kWmFrameFlag.Set(0);
}

}  // namespace

extern "C" void WmRunCameraIntro() {
    kWmDistanceNumerator.Set(0x9000);
    kWmDistanceStart.Set(0x8FFF);
    kWmDistanceEnd.Set(0xFFFF);
    kWmHorizonHeight.Set(0x00F2);
    kWmScreenOriginY.Set(0x0070);
    kHorizonBase.Set(0x00E0);
    kWmHorizon.Set(0x00E0);
    kWmObjectSlot0.Set(7);
    kWmSceneWord12.Set(0x0640);
    kWmSceneWord14.Set(0x0001);
    WorldMapFrame();

    for (const CameraStep& step : kCameraSteps) {
        if ((kWmHorizonHeight.Get() & 0xFF) >= 0xE0) {
            EmuMapWrite8(kVerticalIrqLine, 1);
            EmuMapWrite8(kBgMode, 7);
        } else {
            EmuMapWrite8(kVerticalIrqLine, (0xE0 - (kWmHorizon.Get() & 0xFF)) & 0xFF);
            EmuMapWrite8(kBgMode, 2);
        }
        EmuMapWrite8(kCgadsub, 0x23);
        kWmHorizon.Set(kHorizonBase.Get());
        WmUpdateAerialView();
        WmUpdateObjects();
        WmBuildScreenSprites();
        WmAnimateTiles();
        kWmDistanceNumerator.Set(kWmDistanceNumerator.Get() - step.scale);
        kWmDistanceStart.Set(kWmDistanceStart.Get() - step.near);
        kWmDistanceEnd.Set(kWmDistanceEnd.Get() - step.far);
        const uint16_t horizon = static_cast<uint16_t>(kWmHorizonHeight.Get() - step.horizon);
        kWmHorizonHeight.Set(horizon);
        kHorizonBase.Set(horizon >= 0xE0 ? 0xE0 : horizon);
        kWmScreenOriginY.Set(kWmScreenOriginY.Get() + step.horizon);
        WorldMapFrame();
        const uint8_t brightness = kWmCountdown.Get(), target = kWmBrightnessTarget.Get();
        if (brightness != target) kWmCountdown.Set(brightness < target ? brightness + 1 : brightness - 1);
        ppu::kInidisp.Set(kWmCountdown.Get() == 0 ? 0x80 : kWmCountdown.Get());
    }
    kWmStateFlags.Set(kWmStateFlags.Get() & ~0x10);
}
