// Cost of the worst field frame for the priority maps and the tile-map transfers: four
// priority strips built and copied (columns and rows of both layers, combined mode), one
// whole 256-cell priority-map rebuild, four 2 KB tile-map copies and the game's four
// strips, against plain loops doing the same lookups and stores on host arrays, in the
// same run. The native routines should stay within 3x of the plain loops and allocate
// nothing. The times are printed before they are judged.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "allocation_counter.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/overlap_sprites.h"
#include "native/priority_strips.h"

namespace {

constexpr double kLimit = 3.0;

// ---- the emulated side ---------------------------------------------------------------------

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    std::mt19937 rng(5);
    for (uint32_t a = 0x02010000; a < 0x02018000; ++a) EmuMapWrite8(a, rng());          // layer maps
    for (uint32_t a = 0x0201C000; a < 0x0201D000; a += 2) EmuMapWrite16(a, rng());     // formations
    for (uint32_t a = 0x02020000; a < 0x02020800; ++a) EmuMapWrite8(a, rng() % 3 == 0); // quadrant flags
    for (uint32_t a = 0x02020900; a < 0x02020B00; ++a) EmuMapWrite8(a, rng());          // strip lists
    for (int layer = 0; layer < 2; ++layer) {
        EmuMapWrite8(0x02000086 + 2 * layer, 0x3F);
        EmuMapWrite8(0x02000087 + 2 * layer, 0x3F);
        EmuMapWrite8(0x02021C04 + 2 * layer, 20);
        EmuMapWrite8(0x02021C05 + 2 * layer, 30);
    }
    EmuMapWrite8(0x02000543, 20);
    EmuMapWrite8(0x02000544, 30);
    const uint16_t words[] = {0x0410, 0x0411, 0x0800, 0x0801, 0x0000, 0x0400, 0x0800};
    const uint32_t places[] = {0x02000093, 0x02000095, 0x02000099, 0x0200009B, 0x02000091, 0x02000097, 0x0200009D};
    for (int i = 0; i < 7; ++i) EmuMapWrite16(places[i], words[i]);
    EmuMapWrite16(0x02021C00, 0x1040);
    EmuMapWrite16(0x02021C02, 0x1440);
    FieldDisplayModes.separatePriorityMaps = 0;
    FieldDisplayModes.layer1PriorityOn = FieldDisplayModes.layer2PriorityOn = 1;
    FieldDisplayModes.dropLayer2UnderEmpty = FieldDisplayModes.priorityMapWithRowBelow = 0;
    NFldResetOverlapSprites();
}

// One worst frame: every strip listed, a layer-1 rebuild asked, all three layer maps dirty.
void NativeFrame() {
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(0x02000585 + i, 2);
    EmuMapWrite8(0x0200055A, 1);
    EmuMapWrite8(0x0200005A, 6);
    NFldBuildScrollStrips();
    NFldFlushBgTilemaps();
    NFldFlushTileTransfers();  // the columns (the rows wait behind the layer-2 column)
    NFldFlushTileTransfers();  // the rows
}

// ---- the plain side ------------------------------------------------------------------------

struct Plain {
    uint8_t map[2][64 * 256];
    uint16_t words[2][4][256];
    uint8_t flags[2][4][256];
    uint8_t lists[4][16];
    uint16_t stripBuffers[4][64];
    uint16_t priority[1024];
    uint16_t vramMaps[4][1024];
    uint16_t images[3][1024];
    uint16_t gameStrips[4][64];
};
Plain g_plain;

void PreparePlain() {
    std::mt19937 rng(5);
    for (auto& m : g_plain.map)
        for (auto& b : m) b = static_cast<uint8_t>(rng());
    for (int l = 0; l < 2; ++l)
        for (int q = 0; q < 4; ++q)
            for (int m = 0; m < 256; ++m) {
                g_plain.words[l][q][m] = static_cast<uint16_t>(rng());
                g_plain.flags[l][q][m] = rng() % 3 == 0;
            }
    for (auto& l : g_plain.lists)
        for (auto& b : l) b = static_cast<uint8_t>(rng());
}

inline uint16_t Front(int l, int q, uint32_t m) {
    const uint16_t w = g_plain.words[l][q][m];
    return g_plain.flags[l][q][m] != 0 && (w & 0x3FF) != 0 ? w : 0;
}

// The same lookups and stores: four strips of 16 metatiles from both layers, a window of
// 16 x 16 cells from both layers into a 32 x 32 map, four 2 KB copies, the strips copied
// into maps (columns 64 bytes apart, rows in a line).
void PlainFrame() {
    for (int s = 0; s < 2; ++s) {  // columns, then rows: layer 2 then layer 1 into one buffer
        uint16_t* buffer = g_plain.stripBuffers[s];
        std::memset(buffer, 0, 128);
        for (uint32_t k = 0; k < 16; ++k) {
            const uint32_t m2 = g_plain.lists[2 * s + 1][k], m1 = g_plain.lists[2 * s][k];
            for (int q = 0; q < 4; ++q)
                if (const uint16_t w = Front(1, q, m2)) buffer[(q & 1) * 32 + 2 * k + (q >> 1)] = w;
            for (int q = 0; q < 4; ++q)
                if (const uint16_t w = Front(0, q, m1)) buffer[(q & 1) * 32 + 2 * k + (q >> 1)] = w;
        }
    }
    std::memset(g_plain.priority, 0, sizeof g_plain.priority);
    for (uint32_t i = 0; i < 16; ++i)
        for (uint32_t j = 0; j < 16; ++j) {
            const uint32_t x = (13 + j) & 63, y = (23 + i) & 63;
            const uint32_t ring = 64 * (y & 15) + 2 * (x & 15);
            const uint32_t m1 = g_plain.map[0][256 * y + x], m2 = g_plain.map[1][256 * y + x];
            const uint32_t offs[4] = {0, 1, 32, 33};
            for (int q = 0; q < 4; ++q)
                if (const uint16_t w = Front(1, q, m2)) g_plain.priority[ring + offs[q]] = w;
            for (int q = 0; q < 4; ++q)
                if (const uint16_t w = Front(0, q, m1)) g_plain.priority[ring + offs[q]] = w;
        }
    std::memcpy(g_plain.vramMaps[0], g_plain.priority, 2048);
    for (int k = 0; k < 3; ++k) std::memcpy(g_plain.vramMaps[1 + k], g_plain.images[k], 2048);
    for (int s = 0; s < 2; ++s)
        for (uint32_t i = 0; i < 32; ++i) {
            g_plain.vramMaps[s][(0x41 + 32 * i) & 1023] = g_plain.stripBuffers[s][i];
            g_plain.vramMaps[s][(0x42 + 32 * i) & 1023] = g_plain.stripBuffers[s][32 + i];
            g_plain.vramMaps[2 + s][(0x20 + 32 * i) & 1023] = g_plain.gameStrips[s][i];
            g_plain.vramMaps[2 + s][(0x21 + 32 * i) & 1023] = g_plain.gameStrips[s][32 + i];
        }
    for (int s = 0; s < 2; ++s) std::memcpy(&g_plain.vramMaps[s][0x340], g_plain.gameStrips[2 + s], 128);
    benchmark::ClobberMemory();
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FieldTilesAgainstPlainLoops(benchmark::State& state) {
    Prepare();
    PreparePlain();
    for (int i = 0; i < 8; ++i) {
        NativeFrame();
        PlainFrame();
    }
    double nativeSeconds = 0.0, plainSeconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        NativeFrame();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += g_allocations.load() - before;
        PlainFrame();
        const auto t2 = std::chrono::steady_clock::now();
        nativeSeconds += Seconds(t1 - t0);
        plainSeconds += Seconds(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = nativeSeconds / plainSeconds;
    state.counters["frame us"] = nativeSeconds / n * 1e6;
    state.counters["plain us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["allocations/frame"] = static_cast<double>(allocations) / n;
    // Said before judging: a skipped run shows no counters.
    std::fprintf(stderr, "field tiles frame %.3f us, plain loops %.3f us: %.2fx (limit %.0fx)\n", nativeSeconds / n * 1e6,
                 plainSeconds / n * 1e6, ratio, kLimit);
    if (allocations != 0) state.SkipWithError("the field tiles frame allocated memory");
    if (ratio > kLimit) state.SkipWithError("the field tiles frame cost more than 3x the plain loops");
}
// A fixed count: the budget is judged on warm runs, not on the first short probe.
BENCHMARK(BM_FieldTilesAgainstPlainLoops)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
