// The world-map loop's holds between views and scenes: counted whole world-map frames
// while the display keeps running.
#include <cstdio>

#include "game/worldmap/worldmap_core.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "native/wram.h"
#include "sound/sound_bridge.h"

namespace {

constexpr uint32_t kBgMode = 0x03007105, kCgadsub = 0x03007131, kVerticalIrqLine = 0x03007209;

uint32_t DestinationMapByte() { return wram::kDestinationMap.Low().Get(); }

// End of the game frame, the display shadow, then the world-map frame interrupt.
void FrameStep() {
    EmuEndFrame();
    emu::CallNative(NFldUpdateMode7Matrix);
    WmRunFrameInterrupt();
}

// Frame steps (each after the camera, if any) until the frame interrupt has done its
// work. A flag that never rises ends the wait after kWmFrameWaitLimit steps.
void FrameWait(void (*camera)()) {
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
        if (camera) emu::CallNative(camera);
        FrameStep();
        ++steps;
        // The rail ride's VBlank state never counts the tick: one pass is the frame there.
        if (wram::wm::kWmFrameTick.Get() == 0 && (wram::wm::kWmSecondTransferSelector.Get() & 0x7F) == 4) {
            static bool saidRail = false;
            if (!saidRail) {
                saidRail = true;
                std::fprintf(stderr, "[worldmap] a frame wait in the rail ride's frame state ends after one pass\n");
            }
            break;
        }
    } while (wram::wm::kWmFrameTick.Get() == 0);
    wram::wm::kWmFrameTick.Set(0);
}

void ViewReset() {
    EmuMapWrite8(kBgMode, 2);
    EmuMapWrite8(kCgadsub, DestinationMapByte() == 2 ? 0x83 : 0x03);
    EmuMapWrite16(kVerticalIrqLine, 224 - wram::wm::kWmHorizonLines.Get());
}

void CountDown(uint32_t by) {
    const uint32_t c = wram::wm::kWmBrightness.Get();
    wram::wm::kWmBrightness.Set(c > by ? c - by : 0);
}

void EndWait() { wram::wm::kWmGroundRequests.Set(wram::wm::kWmGroundRequests.Get() & 0x7F); }

void GroundCountdown(uint32_t by) {
    do {
        CountDown(by);
        FrameWait(NFldSetGroundCamera);
    } while (wram::wm::kWmBrightness.Get() != 0);
    EndWait();
}

}  // namespace

extern "C" {

void WmRunAerialCountdown() {
    FrameWait(NFldSetAerialCamera);
    do {
        ViewReset();
        CountDown(2);
        FrameWait(nullptr);
    } while (wram::wm::kWmBrightness.Get() != 0);
    EndWait();
}

void WmRunGroundCountdownFast() { GroundCountdown(2); }

void WmRunGroundCountdown() { GroundCountdown(1); }

void WmRunFlashOrAerialCountdown() {
    EmuMapWrite8(0x02001302, 0x80);
    EmuMapWrite8(0x02001301, 0xC1);
    EmuMapWrite8(0x02001300, 0x18);
    SndProcessSoundCommand();
    const uint32_t destination = DestinationMapByte();
    if (destination != 1 && destination != 2) {
        emu::CallNative(NFldStartScreenFlash);
        int running = 0;
        emu::CallNative([&] { running = NFldStepScreenFlash(); });
        while (running != 0) {
            FrameStep();
            emu::CallNative([&] { running = NFldStepScreenFlash(); });
        }
    } else {
        wram::wm::kWmStreamCount.Low().Set(20);
        do {
            ViewReset();
            CountDown(1);
            FrameWait(NFldSetAerialCamera);
            wram::wm::kWmStreamCount.Low().Set(wram::wm::kWmStreamCount.Low().Get() - 1);
        } while (wram::wm::kWmStreamCount.Low().Get() != 0);
    }
    EndWait();
}

}  // extern "C"
