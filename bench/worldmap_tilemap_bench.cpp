// The world map's per-frame tile work: streaming a new metatile row or column of the
// mode-7 tile map (rows and columns in turn) and one frame of the animated tiles. The
// streaming's baseline is a plain loop expanding the same 64 metatiles of a row or a
// column from host arrays into host buffers, in the same run; the target is within 30x.
// After the benchmarks, prints "stream: <ratio>x baseline" and the animation's time a call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/memory_map.h"

namespace {

uint8_t* Wr(uint32_t a) { return EmuMemory::WorkRam() + (a - kEmuWorkRamBase); }

uint8_t Cell(uint32_t i) { return static_cast<uint8_t>(i * 37 + (i >> 8) * 11); }

void SetUpMap() {
    for (uint32_t i = 0; i < 0x10000; ++i) Wr(0x02010000)[i] = Cell(i);
    for (uint32_t i = 0; i < 1024; ++i) Wr(0x02006F50)[i] = static_cast<uint8_t>(i * 97 + 5);
    EmuMapWrite16(0x02000034, 0x6A5);
    EmuMapWrite16(0x02000038, 0x3C2);
}

void Stream(benchmark::State& state) {
    SetUpMap();
    const long before = g_allocations.load();
    bool row = true;
    for (auto _ : state) {
        EmuMapWrite16(row ? 0x02000040 : 0x0200003C, 0x1000);
        WmStreamMapTiles();
        row = !row;
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("streaming allocated memory");
}

void PlainStream(benchmark::State& state) {
    std::vector<uint8_t> map(0x10000), table(1024), rows(256), columns(256);
    for (uint32_t i = 0; i < 0x10000; ++i) map[i] = Cell(i);
    for (uint32_t i = 0; i < 1024; ++i) table[i] = static_cast<uint8_t>(i * 97 + 5);
    volatile uint32_t originX = 0x4A5, originY = 0x1C2;
    bool row = true;
    for (auto _ : state) {
        const uint32_t ox = originX, oy = originY;
        if (row) {
            const uint32_t start = ((oy << 4) + 0x3F00) & 0xFF00;
            uint32_t x = (ox >> 3) & 0x7E, y = (ox >> 4) & 0xFF;
            for (int i = 0; i < 64; ++i) {
                const uint8_t* m = &table[4u * map[start + y]];
                rows[x] = m[0], rows[x + 1] = m[1], rows[x + 0x80] = m[2], rows[x + 0x81] = m[3];
                y = (y + 1) & 0xFF, x = (x + 2) & 0x7F;
            }
        } else {
            const uint32_t column = ((ox >> 4) + 0x3F) & 0xFF;
            uint32_t x = (oy >> 3) & 0x7E, y = (oy << 4) & 0xFF00;
            for (int i = 0; i < 64; ++i) {
                const uint8_t* m = &table[4u * map[(column + y) & 0xFFFF]];
                columns[x] = m[0], columns[x + 0x80] = m[1], columns[x + 1] = m[2], columns[x + 0x81] = m[3];
                y = (y + 0x100) & 0xFF00, x = (x + 2) & 0x7F;
            }
        }
        row = !row;
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(columns.data());
        benchmark::ClobberMemory();
    }
}

void Animate(benchmark::State& state) {
    for (uint32_t i = 0; i < 16; ++i) Wr(0x0200B850)[i] = static_cast<uint8_t>(i * 0x10);
    EmuMapWrite16(0x02001F64, 0);
    const long before = g_allocations.load();
    for (auto _ : state) {
        WmAnimateTiles();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the tile animation allocated memory");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("stream", Stream);
    benchmark::RegisterBenchmark("stream/baseline", PlainStream);
    benchmark::RegisterBenchmark("animate", Animate);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("stream");
    auto b = reporter.best.find("stream/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nstream: %.2fx baseline (target 30x)\n", r->second / b->second);
    auto a = reporter.best.find("animate");
    if (a != reporter.best.end()) std::printf("animate: %.1f ns a call\n", a->second);
    return 0;
}
