// 1,000 ground-view frames of the party walking right across a map whose trigger table
// holds 200 entries (none on the walked row), against a same-run baseline that makes the
// same work-RAM and ROM accesses directly: the per-frame tile lookup and integration, and
// on each arrival the control's tile reads and the scan of the 200 trigger entries and
// the exit table. The target is within 10x, with no allocation. The screen hooks and the
// party sprite routine the frame calls are still pending neighbours; their calls count in
// the frame. Prints "walk: <ratio>x baseline" after the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "common/pending_call.h"
#include "game/worldmap/ground_travel.h"
#include "game/worldmap/terrain_table.h"
#include "machine/memory_map.h"

namespace {

constexpr int kFrames = 1000;
constexpr uint32_t kTriggers = 200;
constexpr uint32_t kRow = 0x40;

void Put8(uint32_t at, uint32_t v) { EmuMemory::Rom()[at - kEmuRomBase] = static_cast<uint8_t>(v); }
void Put16(uint32_t at, uint32_t v) {
    Put8(at, v);
    Put8(at + 1, v >> 8);
}

void SetUpWorld() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    // Map 0: 200 triggers on other rows; no exits.
    Put16(kWmEventTriggerTable, 4);
    Put16(kWmEventTriggerTable + 2, 4 + 5 * kTriggers);
    for (uint32_t i = 0; i < kTriggers; ++i) {
        const uint32_t at = kWmEventTriggerTable + 4 + 5 * i;
        Put8(at, i);
        Put8(at + 1, kRow + 1 + (i & 7));
        Put16(at + 2, 0x1000 + i);
        Put8(at + 4, 0);
    }
    Put16(kWmMapExitTable, 4);
    Put16(kWmMapExitTable + 2, 4);
    EmuMapWrite8(0x020000F3, 0x10);
}

void PlaceParty() {
    EmuMapWrite16(0x020000DF, 0x1000);
    EmuMapWrite16(0x020000E1, kRow << 8);
    EmuMapWrite16(0x02000034, 0x100);
    EmuMapWrite16(0x02000038, kRow * 16);
    EmuMapWrite16(0x020000E3, 0);
    EmuMapWrite16(0x020000E5, 0);
    EmuMapWrite8(0x020000E7, 0);
    EmuMapWrite16(0x02000004, 0x0100);  // right held
}

void Walk(benchmark::State& state) {
    SetUpWorld();
    // One walk first, so that the pending calls' log has its records; each walk then
    // starts from an emptied log, as the tests' resets do.
    PlaceParty();
    for (int f = 0; f < kFrames; ++f) WmUpdateGroundTravel();
    PendingReset();
    const long before = g_allocations.load();
    for (auto _ : state) {
        PendingReset();  // part of the pending neighbours' cost
        PlaceParty();
        for (int f = 0; f < kFrames; ++f) WmUpdateGroundTravel();
        benchmark::ClobberMemory();
    }
    if (EmuMapRead16(0x020000DF) == 0x1000) state.SkipWithError("the party did not walk");
    if (g_allocations.load() != before) state.SkipWithError("the ground frame allocated memory");
}

// The same accesses made directly.
void Baseline(benchmark::State& state) {
    SetUpWorld();
    volatile uint32_t sink = 0;
    for (auto _ : state) {
        PlaceParty();
        for (int f = 0; f < kFrames; ++f) {
            const uint32_t px = EmuMapRead16(0x02000034), py = EmuMapRead16(0x02000038);
            const uint32_t tile = EmuMapRead8(0x02010000 + ((((py << 4) & 0xFF00) + (px >> 4)) & 0xFFFF));
            EmuMapWrite16(0x020000C4, tile);
            EmuMapWrite16(0x020000C2, WmTerrainTable()[tile]);
            EmuMapWrite16(0x020000C6, px);
            EmuMapWrite16(0x020000C8, py);
            uint32_t x = EmuMapRead16(0x020000DF);
            if ((x & 0xFF) == 0) {
                const uint32_t column = x >> 8;
                sink = sink + EmuMapRead8(0x02010000 + kRow * 256 + column);
                const uint32_t start = EmuMapRead16(kWmEventTriggerTable), end = EmuMapRead16(kWmEventTriggerTable + 2);
                for (uint32_t o = start; o + 5 <= end; o += 5)
                    if (EmuMapRead8(kWmEventTriggerTable + o) == column && EmuMapRead8(kWmEventTriggerTable + o + 1) == kRow)
                        sink = sink + 1;
                sink = sink + EmuMapRead16(kWmMapExitTable) + EmuMapRead16(kWmMapExitTable + 2);
                sink = sink + EmuMapRead8(0x02010000 + kRow * 256 + ((column + 1) & 0xFF));
                EmuMapWrite16(0x020000E3, 0x10);
                EmuMapWrite8(0x020000E7, EmuMapRead8(0x020000E7) | 2);
            }
            const uint32_t vx = EmuMapRead16(0x020000E3);
            x = (x + vx) & 0xFFFF;
            EmuMapWrite16(0x020000DF, x);
            EmuMapWrite16(0x020000E1, EmuMapRead16(0x020000E1) + EmuMapRead16(0x020000E5));
            EmuMapWrite16(0x0200003C, EmuMapRead16(0x0200003C) + (vx << 4));
            EmuMapWrite16(0x02000034, (x >> 4) & 0xFFF);
            EmuMapWrite16(0x02000038, (EmuMapRead16(0x020000E1) >> 4) & 0xFFF);
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint8_t> rom(EmuMemory::Rom(), EmuMemory::Rom() + kEmuRomSize);
    std::memset(EmuMemory::Rom(), 0, kEmuRomSize);
    benchmark::RegisterBenchmark("walk", Walk);
    benchmark::RegisterBenchmark("walk/baseline", Baseline);
    CollectingReporter reporter;
    const bool ok = RunCollecting(&argc, argv, reporter);
    std::memcpy(EmuMemory::Rom(), rom.data(), kEmuRomSize);
    if (!ok) return 1;
    reporter.PrintRatio("walk (target 10x)", "walk", "walk/baseline");
    return 0;
}
