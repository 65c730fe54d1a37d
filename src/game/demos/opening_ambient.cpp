// The opening's snow, scroll, credits and twinkle tasks.
#include "game/demos/opening_ambient.h"

#include "bridges/screen_setup.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/scene_palette_fades.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/random_table.h"
#include "wram/demos.h"

using namespace wram::demo;

namespace {

// Runs the opening's background effects as tasks: falling snow, the scrolling field, the credits
// text and a flickering palette row. The carry flag tells the task engine whether a body lives on;
// the spawner, scroll and twinkle set it on every path, while the credits task clears it once its
// text runner answers 0. The frame counter paces the scroll and twinkle, picks the snowflake
// scripts and feeds the random bytes.
constexpr uint32_t kSnowflakeScripts = 0x0713;  // eight script addresses
constexpr uint32_t kSnowTaskLimit = 64;
constexpr uint32_t kTwinkleRow = 0x30E0;        // palette row 7
constexpr uint32_t kTwinkleOdd = 0x07F7;
constexpr uint32_t kTwinkleEven = 0x0503;
constexpr uint32_t kLayer1Vertical = kEmuDemoScrollWords + 2;
constexpr uint32_t kLayer2Vertical = kEmuDemoScrollWords + 6;

uint32_t RandomByte() {
    DemoRandomByte();
    return EmuGetA() & 0xFF;
}

}  // namespace

extern "C" {

// The index moves on at each call, so two calls in one frame read neighbouring entries. The sum
// wraps at 8 bits: counter 0xFE and new index 4 read entry 2.
void DemoRandomByte() {
    kDemoRandomIndex.Set((kDemoRandomIndex.Get() + 1) & 0xFF);
    EmuSetA(RandomTable[(kDemoFrameCounter.Get() + kDemoRandomIndex.Get()) & 0xFF]);
}

void DemoOpeningSnowSpawnTask() {
    scene::SetCarry(true);
    if ((kDemoLiveTasks.Get() & 0xFF) >= kSnowTaskLimit) return;
    // DemoActorTask ends when bit 6 is set, so the bit is cleared before a flake is created.
    kDemoControl.Set(kDemoControl.Get() & ~0x40u);
    const uint32_t slot = DemoCreateTaskIn(0, kDemoSnowflakeTag, &DemoActorTask);
    if (slot != kNoTaskSlot) {
        EmuMapWrite16(kDemoTaskScript + slot,
                      scene::ReadLong16(kDemoScriptBank, kSnowflakeScripts + 2 * (kDemoFrameCounter.Get() & 7)));
        // Two random bytes fill six fields. With r1 = 0x3A and r2 = 0x47 the flake starts at pixel
        // (0x3A, 0x47) with vertical speed 0x0B47, about 11.3 pixels a frame, and horizontal speed
        // 0x0404, just over 4.
        const uint32_t r1 = RandomByte();
        EmuMapWrite8(kDemoTaskPosX + slot + 1, r1);
        EmuMapWrite8(kDemoTaskVelY + slot + 1, (r1 & 0x0F) + 1);
        const uint32_t r2 = RandomByte();
        EmuMapWrite8(kDemoTaskPosY + slot + 1, r2);
        EmuMapWrite8(kDemoTaskVelY + slot, r2);
        EmuMapWrite8(kDemoTaskVelX + slot, (r2 & 3) + 1);
        EmuMapWrite8(kDemoTaskVelX + slot + 1, (r2 & 3) + 1);
    }
    scene::SetCarry(true);
}

void DemoOpeningScrollTask() {
    const uint32_t counter = kDemoFrameCounter.Get();
    if ((counter & 3) == 0) {
        kDemoViewCentreY.Set(kDemoViewCentreY.Get() - 1);
        EmuMapWrite16(kLayer1Vertical, EmuMapRead16(kLayer1Vertical) - 1);
    }
    if ((counter & 0x3F) == 0) EmuMapWrite16(kLayer2Vertical, EmuMapRead16(kLayer2Vertical) + 1);
    scene::SetCarry(true);
}

void DemoOpeningCreditsTask() {
    EmuSetX(kDemoCurrentTask.Get());
    uint32_t running = 0;
    emu::CallNative([&running] { running = EmuRunCreditsText(); });
    scene::SetCarry(running != 0);
}

void DemoStartOpeningTwinkle() {
    DemoCreateTaskIn(0, kDemoTwinkleTag, &DemoOpeningTwinkleTask);
}

void DemoOpeningTwinkleTask() {
    EmuSetX(kTwinkleRow);
    // 0x0503 is also the row that 0x30E0 fades to during the intro, so the flicker alternates
    // between that finished row and a second one.
    EmuSetY((kDemoFrameCounter.Get() & 1) ? kTwinkleOdd : kTwinkleEven);
    DemoCopyPaletteRow();
    scene::SetCarry(true);
}

}  // extern "C"
