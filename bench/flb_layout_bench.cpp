// One host frame of a layout: stepping 300 placed objects (60 animated sprites of 4 quads)
// and flushing the commands they queue into a drawer that draws nothing. Also counts the
// heap allocations a frame makes once the layout has run through its frames: a frame must
// make none, and the benchmark reports an error when one does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "ui/flb_layout.h"

namespace {

// Takes the commands and forgets them.
class NullDrawer : public CFlbDrawer {
public:
    void Flush() override {
        commands += static_cast<long>(queue_.size());
        ClearQueue();
    }
    void Render() override {}
    int32_t NewPrimitiveId(int32_t, const float*) override { return nextId++; }
    void RemovePrimitive(int32_t) override {}
    uint32_t AddRectPrimitive(const int16_t*) override { return 1; }
    void RemovePrimitiveRef(uint32_t) override {}
    void SetPrimitiveTexture(int32_t, int32_t) override {}

    int32_t nextId = 1;
    long commands = 0;
};

void BM_FlbStepAndFlush(benchmark::State& state) {
    std::vector<uint8_t> file = ReadBenchLayout("many");
    NullDrawer drawer;
    CFlb layout;
    const long allocationsAtLoad = g_allocations.load();
    if (file.empty() || layout.Load(file.data(), file.size(), &drawer, 128) != 0) {
        state.SkipWithError("tests/data/flb/layouts/many.flb did not load");
        return;
    }
    // Through every frame of every timeline a few times, so that the lists and the
    // command queue have reached their largest sizes.
    for (int i = 0; i < 16; ++i) {
        layout.Step();
        drawer.Flush();
    }
    // Loading and the first frames allocate (which shows that the count works).
    state.counters["allocations/load"] = static_cast<double>(g_allocations.load() - allocationsAtLoad);
    drawer.commands = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        layout.Step();
        drawer.Flush();
    }
    const long allocations = g_allocations.load() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(layout.GetObjectManager().objects.size());
    state.counters["commands/frame"] = static_cast<double>(drawer.commands) / frames;
    state.counters["allocations/frame"] = static_cast<double>(allocations) / frames;
    if (allocations != 0) state.SkipWithError("stepping a layout allocated memory");
}
BENCHMARK(BM_FlbStepAndFlush);

}  // namespace

BENCHMARK_MAIN();
