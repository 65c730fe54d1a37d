// The battle window line work: one triple-step frame (a list window's strips and band
// exchange set up, then the strip and exchange steps run three times, as the frame
// update runs them while the triple-step flag is set) and one BMenuInitLineTables. Each
// baseline moves the same work-RAM bytes through the same accessors (the halfword readers
// and writers, EmuCopy) without the routines' decisions, in the same run; the target is
// within 20x. Neither may allocate. After the benchmarks, prints
// "battle window steps: <ratio>x baseline" and "battle line tables: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle/battle_window_geometry.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

void SetUpBattle() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EmuMapWrite8(0x02007B8E, 0);
    BMenuInitLineTables();
    BMenuRestoreWindowLineTable();
}

void StepFrame(benchmark::State& state) {
    SetUpBattle();
    auto frame = [] {
        EmuMapWrite16(0x02000010, 0);
        emu::Put<8>(emu::kA, 3);
        BMenuSetUpScrollStrips();
        emu::Put<8>(emu::kA, 2);
        BMenuSetUpBandExchange();
        EmuMapWrite8(0x02007BA5, 1);
        EmuMapWrite8(0x02007BB1, 1);
        for (int step = 0; step < 3; ++step) {
            BMenuDrawScrollStrips();
            BMenuRunBandExchange();
        }
    };
    frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

// The same traffic: the request words written and read, 16 strips of four records into
// line table 2, the kept 224 bytes, 14 rows of 16 bytes each way and the kept bytes back.
void StepFrameBaseline(benchmark::State& state) {
    SetUpBattle();
    for (auto _ : state) {
        for (uint32_t a = 0x02007BA5; a < 0x02007BC3; a += 2) EmuMapWrite16(a, EmuMapRead16(a) + 1);
        const uint16_t first = EmuMapRead16(0x02007BA6), second = EmuMapRead16(0x02007BA8);
        for (uint32_t n = 151; n <= 214; ++n) {
            EmuMapWrite16(0x02004776 + 4 * n, first);
            EmuMapWrite16(0x02004776 + 4 * n + 2, second);
        }
        EmuCopy(0x02004D62, 0x020055D6, 224);
        for (uint32_t row = 1; row <= 14; ++row) EmuCopy(0x020051D6 + 16 * row, 0x02004D52 + 16 * row, 16);
        EmuCopy(0x020055D6, 0x020051E6, 224);
        for (uint32_t a = 0x02007BA5; a < 0x02007BC3; a += 2) EmuMapWrite16(a, EmuMapRead16(a) - 1);
        benchmark::ClobberMemory();
    }
}

void LineTables(benchmark::State& state) {
    SetUpBattle();
    const long before = g_allocations.load();
    for (auto _ : state) {
        BMenuInitLineTables();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the set-up allocated memory");
}

// The same traffic: every word of the tables written (some twice, as the steps do), the
// 160 words of line table 3 read for its copies and the 72 second values read again.
void LineTablesBaseline(benchmark::State& state) {
    SetUpBattle();
    for (auto _ : state) {
        for (uint32_t a = 0x02005F7E; a < 0x02005FFE; a += 2) EmuMapWrite16(a, 0);
        for (uint32_t a = 0x020043F6; a < 0x02004E76; a += 2) EmuMapWrite16(a, 0);
        for (uint32_t n = 151; n < 224 + 32 + 8 + 64; ++n) EmuMapWrite16(0x02004AF6 + 4 * (n % 224) + 2, n);
        for (uint32_t i = 0; i < 160; ++i) {
            const uint16_t w = EmuMapRead16(0x02004D52 + 2 * i);
            if (i < 128) EmuMapWrite16(0x02004E76 + 2 * i, w);
            if (i < 144) EmuMapWrite16(0x02004F76 + 2 * i, w);
            EmuMapWrite16(0x02005096 + 2 * i, w);
        }
        for (uint32_t r = 0; r < 48 + 16; ++r) {
            const uint16_t v = EmuMapRead16(0x02004D52 + 4 * r + 2);
            EmuMapWrite16(0x02004E76 + 4 * r + 2, v);
            EmuMapWrite16(0x02004F76 + 4 * r + 2, v);
            EmuMapWrite16(0x02005096 + 4 * r + 2, v);
        }
        for (uint32_t a = 0x020053D6; a < 0x02005536; a += 2) EmuMapWrite16(a, a);
        for (uint32_t a = 0x020051D6; a < 0x020052D6; a += 2) EmuMapWrite16(a, a);
        for (uint32_t a = 0x02004306; a < 0x020043F6; a += 2) EmuMapWrite16(a, a);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle window steps", StepFrame);
    benchmark::RegisterBenchmark("battle window steps/baseline", StepFrameBaseline);
    benchmark::RegisterBenchmark("battle line tables", LineTables);
    benchmark::RegisterBenchmark("battle line tables/baseline", LineTablesBaseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle window steps", "battle window steps", "battle window steps/baseline");
    reporter.PrintRatio("battle line tables", "battle line tables", "battle line tables/baseline");
    return 0;
}
