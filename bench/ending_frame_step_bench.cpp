// One ending frame step with the palette upload and VRAM transfer B armed (the ending's
// start values: 512 colours and 0x1000 bytes of streamed map every frame, plus the
// sprite table). Its baseline does the same work-RAM traffic through the same accessors
// (the byte and word readers and writers of the memory map): the three transfers byte by
// byte, the frame's shadows, counters and registers. The target is within 20x. A frame
// must allocate nothing. After the benchmarks, prints "ending frame step: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "allocation_counter.h"
#include "bridges/screen_setup.h"
#include "collecting_reporter.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_startup.h"
#include "game/ending/ending_tasks.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"

namespace {

// The host frame is not part of what is measured.
int SkipHostFrame() { return 1; }

void SetUp() {
    EmuEndFrameHook = &SkipHostFrame;
    std::memset(EmuMemory::WorkRam(), 0, 0x20000);
    EmuResetCpuState();
    EmuSetupEndingScreen();
    EndResetWork();
    EndInitTasks();
    for (uint32_t i = 0; i < 0x200; i += 2) EmuMapWrite16(0x0200304A + i, i * 0x41);
    for (uint32_t i = 0; i < 0x1000; i += 2) EmuMapWrite16(0x0200784A + i, 0x8000 + i);
}

void FrameStep(benchmark::State& state) {
    SetUp();
    // Neighbours not built yet log their first 65536 calls; past that a frame allocates
    // nothing of its own.
    for (int i = 0; i < 70000; ++i) EndFrameStep();
    const long before = g_allocations.load();
    for (auto _ : state) {
        EndFrameStep();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

void Copy(uint32_t from, uint32_t to, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) EmuMapWrite8(to + i, EmuMapRead8(from + i));
}

void Baseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        EmuMapWrite8(0x03007200, 0x81);
        EmuMapWrite8(0x02000024, 0x81);
        for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(0x04000010 + 2 * i, EmuMapRead16(0x02000035 + 2 * i));
        Copy(0x02000300, 0x07000000, 0x220);
        Copy(0x0200304A, 0x02021E00, 0x200);
        Copy(0x0200784A, 0x0600C000, 0x1000);
        EmuMapWrite16(0x020000CF, EmuMapRead16(0x020000CF) + 1);
        EmuMapWrite8(0x02000023, EmuMapRead8(0x02000023) + 1);
        EmuMapWrite8(0x0200021E, EmuMapRead8(0x0200021E) + 1);
        EmuMapWrite8(0x02000024, 0);
        EmuMapWrite8(0x03007100, EmuMapRead8(0x02000044));
        EmuMapWrite8(0x0300720C, EmuMapRead8(0x02000043));
        EmuMapWrite8(0x03007106, EmuMapRead8(0x020000B5));
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ending frame step", FrameStep);
    benchmark::RegisterBenchmark("ending frame step/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("ending frame step", "ending frame step", "ending frame step/baseline");
    return 0;
}
