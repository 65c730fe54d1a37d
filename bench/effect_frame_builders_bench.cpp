// Effect frames expanded before an effect plays: BFxBuildEffectTilemap over 16 frames of
// 64 cells and BFxBuildEffectSpriteTables over 24 frames of 20 cells, from cell lists
// planted in the ROM image. Each baseline moves the same bytes through the same accessors
// (the ROM cells and offsets read, the entries written, the sprite tables cleared) without
// the builders' decisions, in the same run; the target is within 20x. The builds must
// allocate nothing. After the benchmarks, prints "effect tilemap: <ratio>x baseline" and
// "effect sprite tables: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kOffsets = 0x0863F7F9;  // frame cell list offsets, bank E3
constexpr uint32_t kCells = 0x08630000;
constexpr uint32_t kTilemapFrame = 0x10;
constexpr uint32_t kTilemapFrames = 16, kTilemapCells = 64;
constexpr uint32_t kSpriteFrame = 0x40;
constexpr uint32_t kSpriteFrames = 24, kSpriteCells = 20;

void PlantFrames(uint32_t first, uint32_t frames, uint32_t cells, uint32_t at) {
    for (uint32_t f = 0; f <= frames; ++f) {
        const uint32_t offset = at + 2 * cells * f;
        EmuMemory::Rom()[kOffsets + 2 * (first + f) - kEmuRomBase] = offset & 0xFF;
        EmuMemory::Rom()[kOffsets + 2 * (first + f) + 1 - kEmuRomBase] = offset >> 8;
        if (f == frames) break;
        for (uint32_t c = 0; c < cells; ++c) {
            EmuMemory::Rom()[kCells + offset + 2 * c - kEmuRomBase] = static_cast<uint8_t>(c * 37);
            EmuMemory::Rom()[kCells + offset + 2 * c + 1 - kEmuRomBase] = static_cast<uint8_t>(c * 11);
        }
    }
}

// The header the layer set-up loads before each build (the build uses it up).
void Header(uint32_t frames, uint32_t first) {
    EmuMapWrite8(0x02007ABD, frames);
    EmuMapWrite16(0x02007ABF, first);
    EmuMapWrite16(0x02007AC1, 0x0304);
}

void SetUp() {
    PlantFrames(kTilemapFrame, kTilemapFrames, kTilemapCells, 0x1000);
    PlantFrames(kSpriteFrame, kSpriteFrames, kSpriteCells, 0x4000);
}

template <typename F>
void Measured(benchmark::State& state, F build) {
    SetUp();
    // Neighbours not built yet answer through the pending call log, which allocates until
    // it is full: the warm-up fills it.
    for (int i = 0; i < 600; ++i) build();
    const long before = g_allocations.load();
    for (auto _ : state) {
        build();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the build allocated memory");
}

void Tilemap(benchmark::State& state) {
    Measured(state, [] {
        Header(kTilemapFrames, kTilemapFrame);
        emu::Put<16>(emu::kA, 0x2C);
        BFxBuildEffectTilemap();
    });
}

void SpriteTables(benchmark::State& state) {
    Measured(state, [] {
        Header(kSpriteFrames, kSpriteFrame);
        BFxBuildEffectSpriteTables();
    });
}

// Per frame: two offsets read and the target moved on; per cell: two ROM bytes read, the
// entry's two bytes written.
void TilemapBaseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        Header(kTilemapFrames, kTilemapFrame);
        for (uint32_t f = 0; f < kTilemapFrames; ++f) {
            const uint32_t start = EmuMapRead16(kOffsets + 2 * (kTilemapFrame + f));
            const uint32_t end = EmuMapRead16(kOffsets + 2 * (kTilemapFrame + f) + 2);
            EmuMapWrite16(0x02000010, start);
            EmuMapWrite16(0x0200001A, end);
            const uint32_t target = 0x0201C400 + 0x200 * f;
            for (uint32_t cell = start; cell != end; cell += 2) {
                const uint32_t place = EmuMapRead8(kCells + cell);
                const uint32_t source = EmuMapRead8(kCells + cell + 1);
                const uint32_t entry = target + (place & 15) * 32 + (place >> 4) * 2;
                EmuMapWrite8(entry, source);
                EmuMapWrite8(entry + 1, source ^ 0x2C);
            }
            EmuMapWrite16(0x02000014, target + 0x200);
            EmuMapWrite16(0x02007ABF, EmuMapRead16(0x02007ABF) + 1);
            EmuMapWrite8(0x02007ABD, EmuMapRead8(0x02007ABD) - 1);
        }
        benchmark::ClobberMemory();
    }
}

// Both tables cleared word by word; per frame: two offsets read, the end marks written;
// per cell: two ROM bytes read, four bytes written to each table.
void SpriteTablesBaseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        Header(kSpriteFrames, kSpriteFrame);
        for (uint32_t x = 0; x < 0xA80; x += 2) {
            EmuMapWrite16(0x0200CE14 + x, 0xFFFF);
            EmuMapWrite16(0x0200D894 + x, 0xFFFF);
        }
        for (uint32_t f = 0; f < kSpriteFrames; ++f) {
            const uint32_t start = EmuMapRead16(kOffsets + 2 * (kSpriteFrame + f));
            const uint32_t end = EmuMapRead16(kOffsets + 2 * (kSpriteFrame + f) + 2);
            const uint32_t t1 = 0x0200CE14 + 0x54 * f, t2 = 0x0200D894 + 0x54 * f;
            uint32_t y = 0;
            for (uint32_t cell = start; cell != end; cell += 2, y += 4) {
                const uint32_t place = EmuMapRead8(kCells + cell);
                const uint32_t source = EmuMapRead8(kCells + cell + 1);
                for (uint32_t k = 0; k < 4; ++k) {
                    EmuMapWrite8(t1 + y + k, place + k);
                    EmuMapWrite8(t2 + y + k, source + k);
                }
            }
            EmuMapWrite8(t1 + y, 0xFF);
            EmuMapWrite8(t2 + y, 0xFF);
            EmuMapWrite8(0x02007ABD, EmuMapRead8(0x02007ABD) - 1);
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("effect tilemap", Tilemap);
    benchmark::RegisterBenchmark("effect tilemap/baseline", TilemapBaseline);
    benchmark::RegisterBenchmark("effect sprite tables", SpriteTables);
    benchmark::RegisterBenchmark("effect sprite tables/baseline", SpriteTablesBaseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("effect tilemap", "effect tilemap", "effect tilemap/baseline");
    reporter.PrintRatio("effect sprite tables", "effect sprite tables", "effect sprite tables/baseline");
    return 0;
}
