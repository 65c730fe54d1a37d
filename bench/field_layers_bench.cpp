// Cost of the worst field frame for the background layers: the three whole-map refresh
// halves (384 cells) and four strips (the layer-3 column, the layer-1 column and the rows
// of layers 1 and 2: 64 cells), against a baseline that composes the same tile words from
// plain arrays. The layer routines should stay within 4x of the baseline and allocate
// nothing.
//
// After the benchmarks, prints "layers: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "game/field/field_game.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kCells = 3 * 128 + 4 * 16;

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    std::mt19937 rng(3);
    for (uint32_t a = 0x02010000; a < 0x0201D000; ++a) EmuMapWrite8(a, rng());
    for (uint32_t k = 0; k < 3; ++k) {
        EmuMapWrite8(0x02000086 + 2 * k, 0x3F);
        EmuMapWrite8(0x02000087 + 2 * k, 0x3F);
        EmuMapWrite8(0x02000541 + 2 * k, 20 + k);
        EmuMapWrite8(0x02000542 + 2 * k, 30 + k);
        EmuMapWrite16(0x0200058B + 2 * k, 0x0800 + 0x400 * k);
    }
}

void AskWorstFrame() {
    for (uint32_t k = 0; k < 3; ++k) EmuMapWrite8(0x0200055A + k, 4);
    const uint8_t requests[6] = {1, 1, 1, 0, 0, 1};  // rows and column of layer 1, row of layer 2, layer-3 column
    for (uint32_t i = 0; i < 6; ++i) EmuMapWrite8(0x02000585 + i, requests[i]);
}

void BM_Layers(benchmark::State& st) {
    long allocations = 0;
    bool worst = true;
    for (auto _ : st) {
        const long before = g_allocations.load();
        AskWorstFrame();  // nine byte writes, the asks of the frame
        FldRefreshLayer1Tilemap();
        FldRefreshLayer2Tilemap();
        FldRefreshLayer3Tilemap();
        FldBuildPendingStrips();
        allocations += g_allocations.load() - before;
        worst = worst && EmuMapRead8(0x0200055C) == 3 && EmuMapRead8(0x02000587) == 2;
    }
    if (!worst) st.SkipWithError("not the worst frame");
    st.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * kCells);
}

// The same number of cells: a byte from a plain map, four words from plain quadrant tables
// (or composed as layer 3 does), four words stored.
struct Plain {
    uint8_t map[3][64 * 256];
    uint16_t quadrants[2][4][256];
    uint8_t attributes[64];
    uint16_t out[3][1024 + 128];
};
Plain g_plain;

void BM_Baseline(benchmark::State& st) {
    std::mt19937 rng(3);
    for (auto& m : g_plain.map)
        for (auto& b : m) b = static_cast<uint8_t>(rng());
    for (auto& t : g_plain.quadrants)
        for (auto& q : t)
            for (auto& w : q) w = static_cast<uint16_t>(rng());
    long allocations = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        for (uint32_t n = 0; n < kCells; ++n) {
            const uint32_t k = n % 3, r = (n / 16) & 63, c = n & 255;
            const uint8_t cell = g_plain.map[k][r * 256 + c];
            uint16_t* o = &g_plain.out[k][(n * 4) & 1023];
            if (k < 2) {
                for (uint32_t q = 0; q < 4; ++q) o[q] = g_plain.quadrants[k][q][cell];
            } else {
                const uint32_t g = cell & 0x3F;
                const uint16_t a = static_cast<uint16_t>(((g_plain.attributes[g] & 0x70) | 0x80 | ((cell & 0xC0) >> 4)) << 8 | 0x100);
                for (uint32_t p = 0; p < 4; ++p) o[p] = static_cast<uint16_t>(a | (4 * g + (p ^ ((cell >> 6) & 3))));
            }
            benchmark::ClobberMemory();
        }
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * kCells);
}

}  // namespace

BENCHMARK(BM_Layers);
BENCHMARK(BM_Baseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("layers", "BM_Layers", "BM_Baseline");
    return 0;
}
