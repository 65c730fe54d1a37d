// Cost of the field's colour work: one palette step of command 0x52 over the 128 colours of
// the second half (raise toward white), and one frame of the field's palette animation
// with two records (a 16-colour brightness pulse and a 16-colour rotation), each against a
// baseline that does the same arithmetic on plain arrays. Each should stay within 3x of
// its baseline and allocate nothing.
//
// After the benchmarks, prints each ratio: "BM_SecondHalfStep: <ratio>x baseline", ...
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>

#include "game/events/palette_commands.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kReference = 0x02007200;
constexpr uint32_t kCurrent = 0x02007400;
constexpr uint32_t kRecords = 0x020010E7;

uint16_t g_reference[256];
uint16_t g_current[256];

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    EmuMapWrite16(0x02000002, 0xFFFF);
    for (uint32_t i = 0; i < 256; ++i) {
        const uint16_t c = static_cast<uint16_t>((i * 0x1234u) & 0x7FFF);
        EmuMapWrite16(kReference + 2 * i, c);
        EmuMapWrite16(kCurrent + 2 * i, c);
        g_reference[i] = g_current[i] = c;
    }
    // Record 0: pulse of colours 16-31 every frame; record 1: rotation of colours 32-47.
    const uint8_t records[16] = {0, 1, 0, 0x30 | 15, 32, 30, 0, 0, 0, 1, 0, 0x11, 64, 30, 0, 0};
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite8(kRecords + i, records[i]);
    EmuMapWrite8(0x0200053A, 1);
}

void BM_SecondHalfStep(benchmark::State& st) {
    long allocations = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        EmuMapWrite8(0x020000DF, 0);
        EmuMapWrite8(0x020000E0, 0);
        EmuMapWrite8(0x020000EB, 0x3F);
        EvtDecodeColourArgument();
        EvtPaletteRaiseToTargetSecondHalf();
        benchmark::ClobberMemory();
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/step"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * 128);
}

void BM_SecondHalfStepBaseline(benchmark::State& st) {
    for (auto _ : st) {
        for (uint32_t i = 128; i < 256; ++i) {
            const uint32_t c = g_current[i];
            uint32_t red = c & 0x1F, blue = (c >> 8) & 0x7C, green = c & 0x3E0;
            if (red < 0x1F) red += 1;
            if (blue < 0x7C) blue += 4;
            if (green < 0x3E0) green += 0x20;
            g_current[i] = static_cast<uint16_t>(green | blue << 8 | red);
        }
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 128);
}

void BM_AnimationFrame(benchmark::State& st) {
    long allocations = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        FldAnimatePalettes();
        benchmark::ClobberMemory();
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_AnimationFrameBaseline(benchmark::State& st) {
    uint8_t step = 0;
    for (auto _ : st) {
        static constexpr uint8_t kBrightness[15] = {0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0,
                                                    0xF0, 0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x90};
        step = static_cast<uint8_t>((step + 1) % 15);
        const uint32_t m = kBrightness[step];
        for (uint32_t i = 16; i < 32; ++i) {
            const uint32_t s = g_reference[i];
            const uint32_t red = ((s & 0x1F) * m >> 8) & 0x1F;
            const uint32_t blue = (((s >> 8) & 0x7C) * m >> 8) & 0x7C;
            const uint32_t green = (((((s & 0x3E0) >> 2) * m) >> 8) & 0xF8) << 2;
            g_current[i] = static_cast<uint16_t>(red | green | blue << 8);
        }
        const uint16_t first = g_current[32];
        for (uint32_t i = 32; i < 47; ++i) g_current[i] = g_current[i + 1];
        g_current[47] = first;
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_SecondHalfStep);
BENCHMARK(BM_SecondHalfStepBaseline);
BENCHMARK(BM_AnimationFrame);
BENCHMARK(BM_AnimationFrameBaseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("BM_SecondHalfStep", "BM_SecondHalfStep", "BM_SecondHalfStepBaseline");
    reporter.PrintRatio("BM_AnimationFrame", "BM_AnimationFrame", "BM_AnimationFrameBaseline");
    return 0;
}
