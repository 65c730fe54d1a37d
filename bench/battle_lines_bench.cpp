// One battle frame of the line effects: NBtlBuildScrollTables (the four window tables
// copied, four effect-layer groups and the background's two) and NBtlBuildBattleLines with
// the wave window on and three line-transfer channels (BG1 per line then static, BG2 two
// static runs that the cache keeps, BG3 per line), the line tables swapped between frames.
// Its baseline moves the same halfwords through the same accessors (EmuMapRead16,
// EmuMapWrite16, EmuMapRead8) without the routines' decisions, in the same run; the
// target is within 20x. The frame must allocate nothing. After the benchmarks, prints
// "battle lines: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "native/battle_line_effects.h"

namespace {

constexpr uint32_t kTables = 0x0200C000;  // bank 0x7E, one 256-byte table per channel
constexpr uint32_t kData = 0x0200C400;

void Channel(uint32_t n, uint8_t target, std::initializer_list<std::pair<uint8_t, uint16_t>> runs) {
    const uint32_t d = 0x03007300 + 16 * n;
    EmuMapWrite8(d + 1, target);
    EmuMapWrite16(d + 2, (kTables + 0x100 * n) & 0xFFFF);
    EmuMapWrite8(d + 4, 0x7E);
    EmuMapWrite8(d + 7, 0x7E);
    uint32_t at = kTables + 0x100 * n;
    for (const auto& [count, offset] : runs) {
        EmuMapWrite8(at, count);
        EmuMapWrite16(at + 1, offset);
        at += 3;
    }
    EmuMapWrite8(at, 0);
}

void SetUpBattle() {
    EmuInitLineTables();
    for (uint32_t i = 0; i < 256; ++i) {
        EmuMapWrite16(kData + 4 * i, 1000 + i);
        EmuMapWrite16(kData + 4 * i + 2, 2000 + i);
    }
    Channel(0, 13, {{0x80 | 100, 0xC400}, {100, 0xC400 + 400}});
    Channel(1, 15, {{112, 0xC400 + 40}, {112, 0xC400 + 80}});
    Channel(2, 17, {{0x80 | 127, 0xC400}, {0x80 | 73, 0xC400 + 4 * 127}});
    EmuMapWrite8(0x0300720C, 0x07);
    for (uint32_t i = 0; i < 119; ++i) {
        EmuMapWrite8(0x020099F6 + 4 * i, 20 + i % 50);
        EmuMapWrite8(0x020099F7 + 4 * i, 180 - i % 40);
    }
    EmuMapWrite8(0x0200616A, 1);  // the window tables are refreshed
    EmuMapWrite8(0x02007FE0, 8);  // four effect-layer groups
    EmuMapWrite8(0x02008961, 0x17);
    BattleLineEffectState.waveFlags = 0x81;
    BattleLineEffectState.waveAngle = 40;
    BattleLineEffectState.waveBaseX = 120;
    BattleLineEffectState.waveCentreLine = 60;
}

void Frame(benchmark::State& state) {
    SetUpBattle();
    auto frame = [] {
        NBtlBuildScrollTables();
        NBtlBuildBattleLines();
        EmuSwapLineTables();
    };
    for (int i = 0; i < 100; ++i) frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

void Copy16(uint32_t from, uint32_t to) { EmuMapWrite16(to, EmuMapRead16(from)); }

// The same traffic: the scroll tables (152 halfwords copied, 64 + 32 entries of two reads
// and two writes), the window records of 119 lines (two shape bytes read, five fields
// written, the wave's edge, masks and blend read and written), 160 display lines and two
// read back, the layer words of 119 lines, the three tables walked and the per-line
// scratch read, and the scrolls written: BG1 on the 68 lines above its static run (the
// run is kept), BG3 into two fields on 160 lines, BG2 not at all (its runs are kept).
void Baseline(benchmark::State& state) {
    SetUpBattle();
    for (auto _ : state) {
        for (uint32_t t = 0; t < 4; ++t)
            for (uint32_t n = 0; n < 38; ++n) Copy16(0x020099F6 + 0x98 * t + 4 * n, 0x02009EF6 + 0x98 * t + 4 * n);
        for (uint32_t n = 0; n < 64; ++n) {
            Copy16(0x02006383 + 4 * n, 0x020043F6 + 4 * n);
            Copy16(0x02006384 + 4 * n, 0x020043F8 + 4 * n);
        }
        for (uint32_t n = 0; n < 32; ++n) {
            Copy16(0x02006303 + 4 * n, 0x02004776 + 4 * n);
            Copy16(0x02006304 + 4 * n, 0x02004778 + 4 * n);
        }
        const uint32_t window = EmuLineTables.windowBuffer, layer = EmuLineTables.scrollBuffer;
        const uint32_t display = EmuLineTables.dispcntBuffer;
        for (uint32_t line = 0; line < 119; ++line) {
            const uint32_t w = window + 24 * line;
            const uint32_t shape = EmuMapRead8(0x02009F76 + 4 * line) + EmuMapRead8(0x02009F77 + 4 * line);
            EmuMapWrite16(w, shape);
            EmuMapWrite16(w + 4, 0xFF);
            EmuMapWrite16(w + 8, 0x3F);
            EmuMapWrite16(w + 10, 0x3F);
            EmuMapWrite16(w + 12, 0);
            EmuMapWrite16(w + 0, shape + line);
            EmuMapWrite16(w + 4, 0xFF);
            EmuMapWrite16(w + 8, 0x3F);
            EmuMapWrite16(w + 10, 0x1D);
            EmuMapWrite16(w + 16, EmuMapRead16(w + 16) | 0x3F02);
        }
        for (uint32_t line = 0; line < 160; ++line) EmuMapWrite16(display + 2 * line, 0x9E00);
        for (uint32_t line = 117; line < 119; ++line) EmuMapWrite16(display + 2 * line, EmuMapRead16(display + 2 * line) | 0x200);
        for (uint32_t line = 0; line < 119; ++line) {
            const uint32_t l = layer + 24 * line;
            if (line < 24) EmuMapWrite16(l, 0x1234);
            EmuMapWrite16(l + 2, line);
            EmuMapWrite16(l + 4, line);
            EmuMapWrite16(l + 6, line);
        }
        uint32_t sum = 0;
        for (uint32_t n = 0; n < 3; ++n)
            for (uint32_t e = 0; e < 3; ++e) sum += EmuMapRead8(kTables + 0x100 * n + 3 * e) + EmuMapRead16(kTables + 0x100 * n + 3 * e + 1);
        for (uint32_t i = 0; i < 100 + 200; ++i) sum += EmuMapRead16(kData + 4 * (i % 200)) + EmuMapRead16(kData + 4 * (i % 200) + 2);
        for (uint32_t line = 0; line < 160; ++line) {
            const uint32_t l = layer + 24 * line;
            if (line < 68) {
                EmuMapWrite16(l + 12, sum + line);
                EmuMapWrite16(l + 14, line);
            }
            EmuMapWrite16(l + 8, sum + line);
            EmuMapWrite16(l + 10, line);
            EmuMapWrite16(l + 20, sum + line);
            EmuMapWrite16(l + 22, line);
        }
        EmuSwapLineTables();
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle lines", Frame);
    benchmark::RegisterBenchmark("battle lines/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle lines", "battle lines", "battle lines/baseline");
    return 0;
}
