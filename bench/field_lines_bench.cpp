// Cost of one field frame's line work: the circle window of radius 60 built, its window
// copy, the three layer waves, mosaic and the message band written into the frame's line
// tables, and the display-register conversion; against a plain loop that writes the same
// 160 scroll and window records, the per-line display control and 208 window lines in
// host memory. The line work should stay within 3x of the baseline and allocate nothing.
//
// After the benchmarks, prints "field lines: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdint>
#include <cstring>

#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/field_mode.h"

namespace {

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    EmuInitLineTables();
    EmuMapWrite16(0x02000002, 0xFFFF);
    EmuMapWrite16(0x02000803, 0);
    EmuMapWrite8(0x0200086A, 112);  // the leader mid-screen
    EmuMapWrite8(0x0200086D, 100);
    EmuMapWrite8(0x0200077C, 60);
    EmuMapWrite8(0x020011F0, 1);     // a mosaic effect runs
    EmuMapWrite8(0x03007106, 0x37);
    EmuMapWrite8(0x02000568, 0x01);  // a message window shows at the bottom
    EmuMapWrite8(0x03007100, 0x0C);
    EmuMapWrite8(0x0300712C, 0x13);
    EmuMapWrite8(0x0300712D, 0x04);
    EmuMapWrite8(0x03007131, 0x04);
    MessageBandMode = 4;
    MessageBandOff = 0;
}

void BM_FieldLines(benchmark::State& st) {
    long allocations = 0;
    bool full = true;
    for (auto _ : st) {
        const long before = g_allocations.load();
        EmuMapWrite8(0x0200077B, 0x80 | 30);  // circle on, radius 60 kept
        EmuLineTables.scrollPresent = 0x1D;   // all three waves
        NFldUpdateCircleWindow();
        NFldWindowHideLayer3Inside();
        EmuMapWrite8(0x02000046, EmuMapRead8(0x02000046) + 1);
        NFldApplyLineEffects();
        NFldConvertFieldDisplay();
        allocations += g_allocations.load() - before;
        full = full && EmuMapRead8(0x0200077C) == 60 && EmuMapRead16(EmuLineTables.dispcntBuffer + 2 * 120) == 0x1900;
    }
    if (!full) st.SkipWithError("not the full frame");
    st.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

struct Plain {
    uint16_t scroll[160][12];
    uint16_t window[160][12];
    uint16_t dispcnt[160];
    uint16_t lines[208];
    uint8_t halfWidths[64];
};
Plain g_plain;

void BM_Baseline(benchmark::State& st) {
    for (uint32_t d = 0; d < 64; ++d) g_plain.halfWidths[d] = static_cast<uint8_t>(60 - d);
    long allocations = 0;
    uint32_t frame = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        ++frame;
        for (uint32_t i = 0; i < 208; ++i) {
            const uint32_t d = i < 100 ? 100 - i : i - 100;
            const uint32_t h = d < 60 ? g_plain.halfWidths[d] : 0;
            g_plain.lines[i] = static_cast<uint16_t>((120 - h) << 8 | (120 + h));
        }
        for (uint32_t i = 0; i < 160; ++i) {
            uint16_t* s = g_plain.scroll[i];
            uint16_t* w = g_plain.window[i];
            for (uint32_t k = 0; k < 12; ++k) s[k] = static_cast<uint16_t>(frame + i + k);
            for (uint32_t k = 0; k < 12; ++k) w[k] = static_cast<uint16_t>(g_plain.lines[32 + i] + k);
            g_plain.dispcnt[i] = 0x1900;
            benchmark::ClobberMemory();
        }
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_FieldLines);
BENCHMARK(BM_Baseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("field lines", "BM_FieldLines", "BM_Baseline");
    return 0;
}
