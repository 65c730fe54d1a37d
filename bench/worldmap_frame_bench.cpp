// The world map's frame interrupt in the flight views' VBlank state with a tile row
// pending, against the same DMA service calls made directly in the same run (row to the
// mode-7 map, palette, sprite table, animated tiles, leader tiles); the target is within
// 2x, with no allocation. Prints "frame: <ratio>x baseline" after the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"

namespace {

void SetUpFrame() {
    for (uint32_t i = 0; i < 512; ++i) EmuMapWrite8(0x0200E000 + i, i * 3);
    for (uint32_t i = 0; i < 544; ++i) EmuMapWrite8(0x02006B30 + i, i * 5);
    EmuMapWrite8(0x02001504, 1);
    EmuMapWrite8(0x02001500, 1);
    EmuMapWrite8(0x02000023, 15);
}

void Channel0(uint32_t port, uint32_t source, uint32_t count) {
    EmuMapWrite8(kEmuDmaChannels + 0, 0);
    EmuMapWrite8(kEmuDmaChannels + 1, port);
    EmuMapWrite16(kEmuDmaChannels + 2, source);
    EmuMapWrite8(kEmuDmaChannels + 4, 0x7E);
    EmuMapWrite16(kEmuDmaChannels + 5, count);
    EmuMapWrite8(kEmuMdmaen, 1);
}

void Frame(benchmark::State& state) {
    SetUpFrame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        EmuMapWrite16(0x02000044, 0x1000);
        WmRunFrameInterrupt();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame interrupt allocated memory");
}

void DirectCalls(benchmark::State& state) {
    SetUpFrame();
    for (auto _ : state) {
        EmuSetA(0);
        EmuSetX(0x6F00);
        WmUploadCharacterPoseTiles();
        EmuMapWrite16(kEmuVmadd, 0x1000);
        Channel0(0x18, 0x6D50, 0x100);
        EmuMapWrite8(kEmuVmain, 0);
        EmuRunMode7MapDma();
        EmuMapWrite8(kEmuCgadd, 0);
        Channel0(0x22, 0xE000, 0x200);
        EmuRunDmaChannels();
        Channel0(0x04, 0x6B30, 0x220);
        EmuRunDmaChannels();
        NFldRestoreVramPatches();
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("frame", Frame);
    benchmark::RegisterBenchmark("frame/baseline", DirectCalls);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("frame");
    auto b = reporter.best.find("frame/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nframe: %.2fx baseline (target 2x)\n", r->second / b->second);
    return 0;
}
