// The CPU side of the effect layers' per-frame work.
//
// - Scanline layers: one frame of GfxRunScanlineLayers on two runs (the display control
//   changes at line 80) with the floor on: line tables read, runs split, 320 floor lines
//   built with their seams. Its baseline is a plain loop that fills 320 floor-line
//   records from the same per-line factors, in the same run; the target is within 3x.
// - Per-frame updates of the effect layers; each must allocate nothing, and the
//   benchmark reports an error when one does.
// After the benchmarks, prints "scanline layers: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "allocation_counter.h"
#include "bridges/scene_floor.h"
#include "collecting_reporter.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "render/battle_swirl.h"
#include "render/ending_fog.h"
#include "render/event_effects.h"
#include "render/mosaic.h"
#include "render/opening_layers.h"
#include "render/scanline_layers.h"
#include "ui/opening_credits.h"

namespace {

constexpr FloorPictureInfo kFloor{1, 256, 256};

void SetUpFrame() {
    EmuInitLineTables();
    EmuMapWrite16(0x04000000, 0x0401);  // mode 1, background 2 on
    EmuLineTables.dispcntPresent = 1;
    EmuLineTables.scrollPresent = 1;
    for (int k = 0; k < 160; ++k) {
        EmuMapWrite16(EmuLineTables.dispcntBuffer + 2 * k, k < 80 ? 0x0401 : 0x1401);
        for (int b = 0; b < EmuLineTables.recordSize; ++b)
            EmuMapWrite8(EmuLineTables.scrollBuffer + k * EmuLineTables.recordSize + b, b == 8 ? k : 0);
    }
    auto* lines = reinterpret_cast<EmuFloorLine*>(EmuHostPtr(EmuFloorLinesAddress()));
    for (int k = 0; k < 160; ++k)
        lines[k] = {int16_t(64 + k), int16_t(3 - k), int16_t(5), int16_t(16 + k % 7), 1000 * k, 256 * k};
}

void ScanlineLayers(benchmark::State& state) {
    SetUpFrame();
    GfxRunScanlineLayers(&kFloor, nullptr);
    const long before = g_allocations.load();
    for (auto _ : state) {
        GfxRunScanlineLayers(&kFloor, nullptr);
        benchmark::DoNotOptimize(GfxGetFloorLines());
    }
    if (g_allocations.load() != before) state.SkipWithError("the scanline layers allocated memory");
    state.SetItemsProcessed(state.iterations() * kFloorLineCount);
}

// 320 records filled from the same factors, without runs, tables or seams.
void PlainRecords(benchmark::State& state) {
    SetUpFrame();
    static FloorLine records[kFloorLineCount];
    const EmuFloorLine* lines = EmuFloorLines();
    for (auto _ : state) {
        for (int i = 0; i < kFloorLineCount; ++i) {
            const EmuFloorLine& l = lines[i / 2];
            FloorLine& r = records[i];
            r.texture = kFloor.texture;
            r.valid = 1;
            r.top[0] = (l.x * 2 / 256.0f + i * (l.pb / 256.0f)) / kFloor.width;
            r.top[1] = l.y * 2 / 256.0f / kFloor.height;
            r.top[2] = r.top[0] + 480 * (l.pa / 256.0f) / kFloor.width;
            r.top[3] = r.top[1] + 480 * (l.pc / 256.0f) / kFloor.height;
            for (int c = 0; c < 4; ++c) r.bottom[c] = r.top[c];
        }
        benchmark::DoNotOptimize(records);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFloorLineCount);
}

// The per-frame updates that need no GL (the layers' pictures are absent here, so
// nothing is uploaded): the opening's sprites (16 game sprites a frame, sorted, then the
// list emptied by the draw) and snow, the credits' slide, the event effect's frame
// count, the mosaic (idle), the ending fog's scroll.
void FrameUpdates(benchmark::State& state) {
    GfxCreateEndingFog();
    for (int layer = 0; layer < 3; ++layer) GfxSetEndingFogScroll(layer, 0.001f, 0.002f);
    GfxCreateOpeningSprites();
    GfxCreateOpeningSnow();
    GfxCreateOpeningCredits();
    GfxOpeningCreditsSlideIn();
    GfxStartLightBarEffect(0);
    auto frame = [] {
        for (int i = 0; i < 16; ++i) GfxAddOpeningSprite(i, ((i & 3) << 12) | 134, 15 - i, 0);
        GfxAddOpeningSprite(0, 0, 0, 68);
        GfxUpdateOpeningSprites();
        GfxDrawOpeningSprites();
        GfxUpdateOpeningSnow();
        GfxStepOpeningCredits();
        GfxCountEventEffectFrame();
        GfxUpdateMosaicEffect();
        GfxStepEndingFog();
    };
    frame();
    const long before = g_allocations.load();
    for (auto _ : state) frame();
    if (g_allocations.load() != before) state.SkipWithError("a per-frame update allocated memory");
    GfxStopEventEffect();
    GfxDestroyOpeningCredits();
    GfxDestroyOpeningSnow();
    GfxDestroyOpeningSprites();
    GfxDestroyEndingFog();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("scanline layers", ScanlineLayers);
    benchmark::RegisterBenchmark("scanline layers/baseline", PlainRecords);
    benchmark::RegisterBenchmark("frame updates", FrameUpdates);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("scanline layers");
    auto b = reporter.best.find("scanline layers/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nscanline layers: %.2fx baseline (target 3x)\n", r->second / b->second);
    return 0;
}

