// The world map's per-frame line work: the perspective scale tables (224 divisions) and
// the aerial camera in screen mode 13 (160 primary and secondary line records with
// windows and blending). Its baseline is a plain loop over host arrays doing the same
// divisions, products and record fields, in the same run; the target is within 2x.
// After the benchmarks, prints "lines: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/worldmap_view.h"

namespace {

void SetUpWorldMap() {
    EmuInitLineTables();
    EmuSetLineRecordSize(46);
    EmuScreenMode = kScreenModeWorldScene13;
    // These five values are repeated as the volatile inputs of PlainLines. Change both together,
    // or the two benchmarks no longer do the same work.
    EmuMapWrite16(0x02000087, 170);  // 20 sky lines
    EmuMapWrite16(0x02000073, 123);
    EmuMapWrite16(0x0200008B, 0x9000);
    EmuMapWrite16(0x0200008D, 0x8FFF);
    EmuMapWrite16(0x0200008F, 0xFFFF);
    // Every fifth entry is 0x00FF, and the rest hold two bounds, such as 0x2081 for m = 1. From m
    // = 128 the sum carries into the high byte (0x2100), so the low byte becomes the smaller
    // bound.
    for (uint32_t m = 0; m < 160; ++m) EmuMapWrite16(0x020062CE + 4 * m, m % 5 ? 0x2080 + m : 0x00FF);
}

void Lines(benchmark::State& state) {
    SetUpWorldMap();
    NFldBuildPerspectiveScales();
    NFldSetAerialCamera();
    // Counting starts after one full round of both calls, so one-time allocations made there are
    // not held against the loop.
    const long before = g_allocations.load();
    for (auto _ : state) {
        NFldBuildPerspectiveScales();
        NFldSetAerialCamera();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the line work allocated memory");
}

void PlainLines(benchmark::State& state) {
    std::vector<uint16_t> pa(224), pb(224), pc(224), primary(160 * 20), secondary(160 * 12), window(160 * 2);
    for (uint32_t m = 0; m < 160; ++m) window[2 * m] = m % 5 ? 0x2080 + m : 0x00FF;
    const uint8_t* sine = WmSineTable();
    // Volatile makes each iteration reload the inputs; with plain constants the compiler could
    // work out or hoist the divisions being measured.
    volatile uint32_t horizon = 170, heading = 123, t = 0x9000, start = 0x8FFF, end = 0xFFFF;
    for (auto _ : state) {
        const uint32_t n = horizon, h = heading % 180, m = sine[h], u = sine[184 + h];
        // 0x7000 / 170 truncates to 168, so o rises from 0x8FFF to 0xFEE7 on the last line without
        // wrapping. The quotient q falls from 36864 / 143 = 257 to 36864 / 254 = 145.
        const uint16_t step = static_cast<uint16_t>((int32_t(end) - int32_t(start)) / int32_t(n));
        uint16_t o = static_cast<uint16_t>(start);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t q = t / (o >> 8);
            o = static_cast<uint16_t>(o + step);
            const uint16_t s = static_cast<uint16_t>((m * q) >> 8), c = static_cast<uint16_t>((u * q) >> 8);
            pa[i] = static_cast<uint16_t>(-c), pb[i] = s, pc[i] = static_cast<uint16_t>(-s);
        }
        const uint32_t sky = 190 - horizon;
        for (uint32_t k = 0; k < sky; ++k) {
            primary[20 * k + 3] = 0xB28D;
            secondary[12 * k + 6] = 3;
        }
        // The 20 sky lines leave 140 ground lines, so only the first 140 of the 170 scales and
        // window pairs are read.
        for (uint32_t g = 0; sky + g < 160; ++g) {
            uint16_t* r = &primary[20 * (sky + g)];
            // The scales are stored as 16-bit words; the casts bring back the sign of the negated
            // ones before the 32-bit products.
            const int32_t a = int16_t(pa[g]), b = int16_t(pb[g]), c = int16_t(pc[g]), l = int32_t(64 + sky + g);
            r[2] = 0x1C0A, r[3] = 0xB28D, r[12] = pa[g], r[13] = pb[g], r[14] = pc[g], r[15] = pa[g];
            const int32_t x = a * -124 + b * (l - 192) + 0x1000, y = c * -124 + a * (l - 192) + 0x2000;
            r[16] = uint16_t(x), r[17] = uint16_t(x >> 16), r[18] = uint16_t(y), r[19] = uint16_t(y >> 16);
            uint16_t* w = &secondary[12 * g];
            const uint32_t v = window[2 * g];
            // Tested first, because the sorting below would take 0x00FF for the bounds 0 and 255.
            if (v == 0x00FF) {
                w[1] = 0xF0, w[4] = 0x1F00, w[5] = 0x1F;
            } else {
                // Puts the smaller bound in the high byte: 0x2100 becomes 0x0021. Equal bounds are
                // widened by one, so 0x4040 would give 0x4041.
                const uint32_t lo = std::min(v & 0xFF, v >> 8), hi = std::max(v & 0xFF, v >> 8);
                w[1] = uint16_t(lo << 8 | (hi == lo ? lo + 1 : hi)), w[4] = 0x3F00, w[5] = 0x1F, w[8] = 0x86, w[10] = 9;
            }
            secondary[12 * (sky + g) + 6] = 3;
        }
        // Nothing reads the arrays afterwards, so without these barriers the compiler could drop
        // the stores.
        benchmark::DoNotOptimize(primary.data());
        benchmark::DoNotOptimize(secondary.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("lines", Lines);
    benchmark::RegisterBenchmark("lines/baseline", PlainLines);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The lookups use the registered names. A filter that leaves out either benchmark suppresses
    // the ratio, and a ratio over the target does not change the exit code.
    auto r = reporter.best.find("lines");
    auto b = reporter.best.find("lines/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nlines: %.2fx baseline (target 2x)\n", r->second / b->second);
    return 0;
}
