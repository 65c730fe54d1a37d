// The world map's frame wait and brightness step, and the world-map loop's holds between
// views and scenes: counted whole world-map frames while the display keeps running.
#include <cstdio>

#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_graphics.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "sound/sound_bridge.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

constexpr uint32_t kBgMode = 0x03007105, kCgadsub = 0x03007131, kVerticalIrqLine = 0x03007209;

uint32_t DestinationMapByte() { return wram::kDestinationMap.Low().Get(); }

// End of the game frame, the display shadow, then the world-map frame interrupt.
void FrameStep() {
    EmuEndFrame();
    emu::CallNative(NFldUpdateMode7Matrix);
    WmRunFrameInterrupt();
}

// Each caller passes its own static flag, so a message appears once per place in the life of the
// process, even if the same wait gives up again and again.
void SayOnce(bool& said, const char* text) {
    if (said) return;
    said = true;
    std::fprintf(stderr, "[worldmap] %s\n", text);
}

void ViewReset() {
    EmuMapWrite8(kBgMode, 2);
    EmuMapWrite8(kCgadsub, DestinationMapByte() == 2 ? 0x83 : 0x03);
    // The 16-bit store also fills the high byte of the line register. With 96 horizon lines the
    // value is 224 - 96 = 128.
    EmuMapWrite16(kVerticalIrqLine, 224 - wram::wm::kWmHorizonLines.Get());
}

// Stops at 0 instead of wrapping: brightness 1 lowered by 2 gives 0. The ground and aerial
// countdowns loop until the brightness is exactly 0, so a wrapped value would keep them running.
void CountDown(uint32_t by) {
    const uint32_t c = wram::wm::kWmBrightness.Get();
    wram::wm::kWmBrightness.Set(c > by ? c - by : 0);
}

void EndWait() { wram::wm::kWmGroundRequests.Set(wram::wm::kWmGroundRequests.Get() & 0x7F); }

// The brightness is tested after the wait, so a start at 0 still runs one wait. From 15 it takes
// 15 waits in steps of 1, or 8 in steps of 2.
void GroundCountdown(uint32_t by) {
    do {
        CountDown(by);
        WmWaitFrameTick(NFldSetGroundCamera);
    } while (wram::wm::kWmBrightness.Get() != 0);
    EndWait();
}

}  // namespace

// Runs frames until the tick reaches `ticks`, at least one unless `limit` is 0. A negative limit
// never matches the frame count, so it sets no cap. However the loop ends, the tick is cleared
// afterwards in the width it was read, so the next wait counts from 0.
void WmWaitFrameTick(void (*beforeFrame)(), uint32_t ticks, bool wordTick, int limit) {
    const auto tick = [wordTick] {
        return wordTick ? uint32_t{EmuMapRead16(wram::wm::kWmFrameTick.address)} : wram::wm::kWmFrameTick.Get();
    };
    int frames = 0;
    do {
        if (frames == limit) {
            static bool said = false;
            SayOnce(said, "the frame tick did not rise; the frame wait ends");
            break;
        }
        if (beforeFrame) beforeFrame();
        FrameStep();
        EmptyFunction();
        ++frames;
        // Bit 7 of the selector is ignored. In state 4 a tick still short of its goal after the
        // first frame ends the wait, whatever the limit.
        if (tick() < ticks && (wram::wm::kWmSecondTransferSelector.Get() & 0x7F) == 4) {
            static bool said = false;
            SayOnce(said, "a frame wait in the rail ride's frame state ends after one pass");
            break;
        }
    } while (tick() < ticks);
    if (wordTick) {
        EmuMapWrite16(wram::wm::kWmFrameTick.address, 0);
    } else {
        wram::wm::kWmFrameTick.Set(0);
    }
}

void WmStepBrightness() {
    // Both tests use the values read here, so a call moves the brightness by at most 1 and cannot
    // undo its own step: 14 with target 15 becomes 15 and stays there.
    const uint8_t b = wram::wm::kWmBrightness.Get(), target = wram::wm::kWmTargetBrightness.Get();
    if (b < target) wram::wm::kWmBrightness.Set(b + 1);
    if (b > target) wram::wm::kWmBrightness.Set(b - 1);
}

void WmShowBrightness() {
    const uint8_t b = wram::wm::kWmBrightness.Get();
    // Bit 7 of INIDISP is forced blank, so brightness 0 turns the picture off instead of drawing
    // it black.
    ppu::kInidisp.Set(b == 0 ? 0x80 : b);
}

extern "C" {

void WmRunAerialCountdown() {
    WmWaitFrameTick(NFldSetAerialCamera);
    do {
        ViewReset();
        CountDown(2);
        WmWaitFrameTick();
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
        // The first step comes before any frame, so an answer of 0 here skips the loop entirely.
        emu::CallNative([&] { running = NFldStepScreenFlash(); });
        while (running != 0) {
            FrameStep();
            emu::CallNative([&] { running = NFldStepScreenFlash(); });
        }
    } else {
        // The pass count ends this loop, not the brightness: from 15 the brightness reaches 0
        // after 15 passes and the last 5 hold it there.
        wram::wm::kWmStreamCount.Low().Set(20);
        do {
            ViewReset();
            CountDown(1);
            WmWaitFrameTick(NFldSetAerialCamera);
            wram::wm::kWmStreamCount.Low().Set(wram::wm::kWmStreamCount.Low().Get() - 1);
        } while (wram::wm::kWmStreamCount.Low().Get() != 0);
    }
    EndWait();
}

}  // extern "C"
