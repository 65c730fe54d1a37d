// One battle frame's party figure work: four BGfxStageFigurePose (two of them wiping, with
// the overlay strip on one), one BGfxUpdateFigureSheet (no reload, no wipe to start), and
// one BGfxBuildFigureSheet. Its baseline moves the same work-RAM bytes through the same
// accessors (the halfword and byte readers and writers) without the routines' decisions,
// in the same run; the target is within 20x. The frame must allocate nothing. After the
// benchmarks, prints "party figures: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint8_t kCountdowns[4] = {0, 30, 0, 14};

void SetUpParty() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    for (uint32_t n = 0; n < 4; ++n) {
        EmuMapWrite8(0x02002EAE + 32 * n, n);  // graphic n, as loaded
        EmuMapWrite8(0x02007B3F + n, n);
        EmuMapWrite8(0x020061A0 + 32 * n, 0);
    }
    EmuMapWrite8(0x0200202A + 3, 1);  // figure 3 shows the overlay strip
    EmuMapWrite16(0x0200E9A7 + 6, 0x9F00);
}

void FigureFrame() {
    for (uint32_t n = 0; n < 4; ++n) {
        EmuMapWrite8(0x02000037, 4 + n);
        EmuMapWrite16(0x0200003A, kCountdowns[n]);
        emu::Put<16>(emu::kA, n);
        emu::Put<16>(emu::kX, 32 * n);
        BGfxStageFigurePose();
    }
    EmuMapWrite8(0x02007B4B, 0);  // figure 0: no wipe running
    BGfxUpdateFigureSheet();
    EmuMapWrite8(0x02000010, 1);
    emu::Put<16>(emu::kA, 7);
    emu::Put<16>(emu::kX, 0x2000);
    BGfxBuildFigureSheet();
}

void Frame(benchmark::State& state) {
    SetUpParty();
    for (int i = 0; i < 1000; ++i) FigureFrame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        FigureFrame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

void CopyWords(uint32_t source, uint32_t destination, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 2) EmuMapWrite16(destination + i, EmuMapRead16(source + i));
}

// The same traffic: four 256-byte poses into the staging tiles, the overlay strip, the
// status bytes read and written, the 8 KB sheet from the ROM image, its two 64-byte blocks
// rewritten, 24 colour bytes and the staged-pose byte.
void Baseline(benchmark::State& state) {
    SetUpParty();
    for (auto _ : state) {
        for (uint32_t n = 0; n < 4; ++n)
            for (uint32_t k = 0; k < 4; ++k)
                CopyWords(0x02010000 + 0x2000 * n + 0x100 * (4 + n) + 0x40 * k, 0x0201A000 + 0x80 * n + 0x40 * k, 64);
        CopyWords(0x02019F00, 0x0201A180, 64);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < 8; ++i) sum += EmuMapRead8(0x02002EBD + i);
        EmuMapWrite8(0x02006192, sum);
        EmuMapWrite8(0x020061A2, sum);
        CopyWords(0x02002EBD, 0x02002EC1, 4);
        CopyWords(0x08769E60, 0x02012000, 0x2000);
        for (const uint32_t block : {0x020123C0u, 0x020130C0u})
            for (uint32_t i = 0; i < 64; ++i) EmuMapWrite8(block + i, EmuMapRead8(block + 63 - i));
        for (uint32_t i = 0; i < 24; ++i) EmuMapWrite8(0x020081A1 + i, EmuMapRead8(0x0879E956 + i));
        EmuMapWrite8(0x020061B7, EmuMapRead8(0x020061B7) + 1);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("party figures", Frame);
    benchmark::RegisterBenchmark("party figures/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("party figures", "party figures", "party figures/baseline");
    return 0;
}
