// Monster pictures built for the game side: BGfxLoadMonsterImages for six monsters of 16 x 16
// tiles each (no picture files exist, so the renderer side only fails to open them), and one
// BGfxShowMode7Monster of 8 x 7 tiles for the rotating layer. Each baseline moves the same
// bytes through the same accessors (canvas cleared, records and masks read, every tile
// copied from the ROM into the canvas; for the rotating layer the tiles packed with their
// map bytes and expanded to pixel bytes) without the routines' decisions, in the same run;
// the target is within 20x. After the benchmarks, prints "monster images: <ratio>x
// baseline" and "mode-7 monster: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kRecords = 0x086E7004;   // 6 bytes a graphics record
constexpr uint32_t kMasks = 0x086EAA90;     // + mask offset
constexpr uint32_t kTileBase = 0x0858FF64;  // + 16 x tile offset
constexpr uint32_t kLayouts = 0x086203B4;   // pointer into bank E2 per layout
constexpr uint32_t kLayoutBank = 0x08620000;
constexpr uint32_t kLayoutNumber = 0x02002000;
constexpr uint32_t kPictureWords = 0x02002001;
constexpr uint32_t kCanvas = 0x0200AE14;
constexpr uint32_t kCanvasBytes = 8192;
constexpr uint32_t kTileBytes = 32;

constexpr uint32_t kMonsters = 6;
constexpr uint16_t kFirstRecord = 0x20;
constexpr uint16_t kTiles = 0x0400;         // tile offset of every monster's tiles
constexpr uint16_t kWideMask = 0x0100;      // 16 rows of 16 tiles
constexpr uint32_t kSide = 16;
constexpr uint16_t kMode7Record = 0x30;
constexpr uint16_t kMode7Mask = 0x0200;     // 7 rows of 8 tiles
constexpr uint32_t kMode7Columns = 8, kMode7Rows = 7;
constexpr uint16_t kLayoutPointer = 0x5000;

void Rom8(uint32_t at, uint8_t value) { EmuMemory::Rom()[at - kEmuRomBase] = value; }
void Rom16(uint32_t at, uint16_t value) {
    Rom8(at, value & 0xFF);
    Rom8(at + 1, value >> 8);
}

void Record(uint16_t r, uint16_t tiles, uint8_t format, uint16_t mask) {
    const uint32_t at = kRecords + 6u * r;
    Rom16(at, tiles);
    Rom16(at + 2, static_cast<uint16_t>(0x123 << 4 | format));
    Rom16(at + 4, mask);
}

void SetUp() {
    for (uint16_t r = 0; r < kMonsters; ++r) Record(kFirstRecord + r, kTiles, 1, kWideMask);
    for (uint32_t row = 0; row < kSide; ++row) Rom16(kMasks + kWideMask + 2 * row, 0xFFFF);
    Record(kMode7Record, kTiles, 0, kMode7Mask);
    for (uint32_t row = 0; row < kMode7Rows; ++row) Rom8(kMasks + kMode7Mask + row, 0xFF);
    for (uint32_t i = 0; i < kSide * kSide * kTileBytes; ++i)
        Rom8(kTileBase + 16u * kTiles + i, static_cast<uint8_t>(i * 7 + 1));
    // Layouts 2 (the six monsters, all at the canvas head) and 6 (the large picture).
    for (uint8_t layout : {2, 6}) {
        Rom16(kLayouts + 2 * layout, kLayoutPointer);
        for (uint32_t s = 0; s < kMonsters; ++s) {
            Rom16(kLayoutBank + kLayoutPointer + 4 * s, 0);
            Rom8(kLayoutBank + kLayoutPointer + 4 * s + 2, kSide);
            Rom8(kLayoutBank + kLayoutPointer + 4 * s + 3, kSide);
        }
    }
    EmuMapWrite8(kLayoutNumber, 2);
    for (uint32_t s = 0; s < kMonsters; ++s) EmuMapWrite16(kPictureWords + 2 * s, kFirstRecord + s);
}

template <typename F>
void Measured(benchmark::State& state, F run) {
    SetUp();
    // The warm-up fills the log of neighbours not built yet and the renderer's one-time
    // messages about missing picture files.
    for (int i = 0; i < 50; ++i) run();
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
}

void LoadImages(benchmark::State& state) { Measured(state, [] { BGfxLoadMonsterImages(); }); }

void ShowMode7(benchmark::State& state) {
    Measured(state, [] {
        emu::Put<16>(emu::kX, kMode7Record);
        BGfxShowMode7Monster();
    });
}

void ClearCanvas() {
    for (uint32_t x = 0; x < kCanvasBytes; ++x) EmuMapWrite8(kCanvas + x, 0);
}

// Reads a graphics record and a mask of `rows` rows into the mask buffer, returns the tiles.
void ReadRecordAndMask(uint16_t record, uint32_t rows) {
    const uint32_t at = kRecords + 6u * record;
    EmuMapWrite16(0x02000010, EmuMapRead16(at) + EmuMapRead16(at + 2) + EmuMapRead16(at + 4));
    for (uint32_t r = 0; r < 16; ++r) {
        EmuMapWrite8(0x02008201 + 2 * r, r < rows ? EmuMapRead8(kMasks + kWideMask + 2 * r + 1) : 0);
        EmuMapWrite8(0x02008202 + 2 * r, r < rows ? EmuMapRead8(kMasks + kWideMask + 2 * r) : 0);
    }
    for (uint32_t r = 0; r < rows; ++r) EmuMapRead16(0x02008201 + 2 * r);
}

void CopyTile(uint32_t from, uint32_t to) {
    for (uint32_t i = 0; i < kTileBytes; ++i) EmuMapWrite8(to + i, EmuMapRead8(from + i));
}

// Canvas cleared, palette numbers reset; per monster: its record, layout place and mask
// read, every one of its 256 tiles copied into the canvas, its palette and size stored.
void LoadImagesBaseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        ClearCanvas();
        for (uint32_t x = 0; x < 2 * kMonsters; ++x) {
            EmuMapWrite8(0x020080EB + x, 0xFF);
            EmuMapWrite8(0x020080F7 + x, 0xFF);
        }
        for (uint32_t s = 0; s < kMonsters; ++s) {
            const uint16_t record = EmuMapRead16(kPictureWords + 2 * s);
            const uint32_t place = EmuMapRead16(kLayouts + 2 * EmuMapRead8(kLayoutNumber)) + 4 * s;
            EmuMapWrite16(0x02000012, EmuMapRead16(kLayoutBank + place) + EmuMapRead16(kLayoutBank + place + 2));
            ReadRecordAndMask(record, kSide);
            for (uint32_t tile = 0; tile < kSide * kSide; ++tile)
                CopyTile(kTileBase + 16u * kTiles + kTileBytes * tile, kCanvas + kTileBytes * tile);
            EmuMapWrite16(0x020080EB + 2 * s, 0x123);
            EmuMapWrite16(0x02008103 + 2 * s, kSide << 8 | kSide);
        }
        benchmark::ClobberMemory();
    }
}

// Canvas cleared, record and mask read; per tile: copied into the canvas, its map byte
// written; then every tile's 32 bytes expanded into 64 pixel bytes.
void ShowMode7Baseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        ClearCanvas();
        ReadRecordAndMask(kMode7Record, kMode7Rows);
        uint32_t tile = 0;
        for (uint32_t row = 0; row < kMode7Rows; ++row)
            for (uint32_t column = 0; column < kMode7Columns; ++column, ++tile) {
                CopyTile(kTileBase + 16u * kTiles + kTileBytes * tile, kCanvas + kTileBytes * tile);
                EmuMapWrite8(0x0201C500 + 0x100 * row + 2 * column, static_cast<uint8_t>(tile));
            }
        for (uint32_t t = 0; t < 63; ++t)
            for (uint32_t i = 0; i < kTileBytes; ++i) {
                const uint8_t b = EmuMapRead8(kCanvas + kTileBytes * t + i);
                EmuMapWrite8(0x0200CE14 + 2 * (kTileBytes * t + i), b & 0x0F);
                EmuMapWrite8(0x0200CE15 + 2 * (kTileBytes * t + i), b >> 4);
            }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("monster images", LoadImages);
    benchmark::RegisterBenchmark("monster images/baseline", LoadImagesBaseline);
    benchmark::RegisterBenchmark("mode-7 monster", ShowMode7);
    benchmark::RegisterBenchmark("mode-7 monster/baseline", ShowMode7Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("monster images", "monster images", "monster images/baseline");
    reporter.PrintRatio("mode-7 monster", "mode-7 monster", "mode-7 monster/baseline");
    return 0;
}
