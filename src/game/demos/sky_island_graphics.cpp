// The sky island's graphics loader, map builder and its two tasks.
#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/sky_island.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/demos.h"
#include "wram/ending.h"

using namespace wram::demo;

namespace {

// Prepares the mode-7 picture of the continent and moves it once the scene runs. The loader
// unpacks one block into work RAM, converts its tiles, spreads its map over a wider buffer and
// uploads that. Afterwards the two tasks work only on shared state: one lightens a palette row at
// intervals, the other raises the matrix and the vertical scroll. The scene state and frame
// counter set the pace of the zoom.
constexpr uint32_t kPackedBank = 0xF2;
constexpr uint32_t kPackedOffset = 0x23A8;
constexpr uint32_t kTileBytes = 0x07C0;
constexpr uint32_t kSceneMap = 0x020107C0;
constexpr uint32_t kMapBuffer = 0x0201B800;
constexpr uint32_t kClearedBytes = 0x2000;  // map rows 0-31
constexpr uint32_t kMapRows = 10;
constexpr uint32_t kMapColumns = 32;
// One buffer row is 128 entries of 2 bytes; the scene map fills the first 32 entries, or 64 bytes.
constexpr uint32_t kMapRowBytes = 0x100;
constexpr uint32_t kGlowPeriod = 32;
constexpr uint32_t kLayer1Vertical = kEmuDemoScrollWords + 2;

// The map builder's counters.
constexpr EmuByte kRowsLeft = wram::scene::kScratchE0;
constexpr EmuByte kColumnsLeft = wram::scene::kScratchE1;
constexpr EmuWord kRowStart = wram::scene::kScratchE7;

// A and D change by the same amount, so both axes keep the same scale.
void AddToMatrix(uint32_t amount) {
    kDemoViewMatrixA.Set(kDemoViewMatrixA.Get() + amount);
    kDemoViewMatrixD.Set(kDemoViewMatrixD.Get() + amount);
}

}  // namespace

extern "C" {

void DemoLoadSkyIslandGraphics() {
    DemoUnpackToBank7F(kPackedBank, kPackedOffset);
    // The tiles take the first 0x07C0 bytes of the unpacked block, and the map that
    // DemoBuildContinentMap reads follows directly at kSceneMap.
    DemoCopyLongFrom(0x7F, 0x0000, 0x7F, 0x9800, kTileBytes);
    emu::CallNative(EmuConvertTilesTo8bppRow8);
    DemoBuildContinentMap();
    emu::CallNative(EmuUploadMode7MapA);
}

void DemoBuildContinentMap() {
    const uint8_t savedBank = scene::DataBank();
    scene::SetDataBank(0x7F);
    // Stepping by 2 clears just the even bytes, which hold the tile numbers; the odd bytes keep
    // their contents.
    for (uint32_t x = 0; x < kClearedBytes; x += 2) EmuMapWrite8(kMapBuffer + x, 0);
    uint32_t y = 0;
    kRowStart.Set(0);
    for (kRowsLeft.Set(kMapRows); kRowsLeft.Get() != 0; kRowsLeft.Set(kRowsLeft.Get() - 1)) {
        // Each row restarts from the saved row start, since x has moved only 64 bytes along a
        // 256-byte row. The source index y runs on without gaps and ends at 320, the value
        // returned in Y.
        uint32_t x = kRowStart.Get();
        for (kColumnsLeft.Set(kMapColumns); kColumnsLeft.Get() != 0; kColumnsLeft.Set(kColumnsLeft.Get() - 1)) {
            EmuMapWrite8(kMapBuffer + x, EmuMapRead8(kSceneMap + y));
            ++y;
            x += 2;
        }
        kRowStart.Set(kRowStart.Get() + kMapRowBytes);
    }
    EmuSetY(y);
    scene::SetDataBank(savedBank);
}

void DemoContinentGlowTask() {
    const uint32_t slot = EmuGetX();
    const uint32_t counter = kDemoTaskCounter + slot;
    // A low byte of 0 marks the task's first call. The counter is loaded with 32 and lowered in
    // that same call, so it reaches 0 at the end of run 32 and the next run lightens the row.
    if ((EmuGetA() & 0xFF) == 0) {
        EmuMapWrite8(kDemoTaskState + slot, EmuMapRead8(kDemoTaskState + slot) + 1);
        EmuMapWrite8(counter, kGlowPeriod);
    }
    if (EmuMapRead8(counter) == 0) {
        emu::CallNative(EmuLightenBackdropRow);
        EmuMapWrite8(counter, kGlowPeriod);
    }
    EmuMapWrite8(counter, EmuMapRead8(counter) - 1);
    // Carry set tells the task system to keep the task.
    scene::SetCarry(true);
}

void DemoAdvanceContinentZoom() {
    const uint32_t state = kDemoSceneState.Get();
    if (state == 3)
        AddToMatrix(1);
    else if (state == 4)
        AddToMatrix(2);
    else if ((kDemoFrameCounter.Get() & 1) == 0)
        AddToMatrix(1);
}

void DemoContinentDriftTask() {
    DemoAdvanceContinentZoom();
    // From the start value 0xFFC0 it takes 64 steps, or 512 frames, to climb to 0.
    if ((kDemoFrameCounter.Get() & 7) == 0) EmuMapWrite16(kLayer1Vertical, EmuMapRead16(kLayer1Vertical) + 1);
    scene::SetCarry(true);
}

}  // extern "C"
