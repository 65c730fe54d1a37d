// A frame of a 300-object layout through the OpenGL drawer: stepping the layout and
// flushing its commands into xpFlbDrawer, compared in the same run with the same step
// into a drawer that forgets them, and rendering the drawer's primitives in a GL window
// (skipped without a display). Counts heap allocations per frame once the layout has run
// through its frames: a frame must make none.
#include <SDL.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"

namespace {

class NullDrawer : public CFlbDrawer {
public:
    void Flush() override { ClearQueue(); }
    void Render() override {}
    int32_t NewPrimitiveId(int32_t, const float*) override { return nextId++; }
    void RemovePrimitive(int32_t) override {}
    uint32_t AddRectPrimitive(const int16_t*) override { return 1; }
    void RemovePrimitiveRef(uint32_t) override {}
    void SetPrimitiveTexture(int32_t, int32_t) override {}
    int32_t nextId = 1;
};

// Loads the layout on the drawer and runs it through its frames.
bool Warm(CFlb& layout, CFlbDrawer& drawer, const std::vector<uint8_t>& file) {
    if (file.empty() || layout.Load(file.data(), file.size(), &drawer, 128) != 0) return false;
    for (int i = 0; i < 16; ++i) {
        layout.Step();
        drawer.Flush();
    }
    return true;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One iteration: a frame into the null drawer, then a frame into xpFlbDrawer, each timed.
void BM_StepAndFlushAgainstNullDrawer(benchmark::State& state) {
    UiPrimitivePoolInit();
    const std::vector<uint8_t> file = ReadBenchLayout("many");
    NullDrawer null;
    xpFlbDrawer xp(128);
    CFlb nullLayout, xpLayout;
    if (!Warm(nullLayout, null, file) || !Warm(xpLayout, xp, file)) {
        state.SkipWithError("tests/data/flb/layouts/many.flb did not load");
        return;
    }
    double nullSeconds = 0, xpSeconds = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        nullLayout.Step();
        null.Flush();
        auto t1 = std::chrono::steady_clock::now();
        xpLayout.Step();
        xp.Flush();
        auto t2 = std::chrono::steady_clock::now();
        nullSeconds += Seconds(t1 - t0);
        xpSeconds += Seconds(t2 - t1);
    }
    const long allocations = g_allocations.load() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["null_us"] = nullSeconds / frames * 1e6;
    state.counters["xp_us"] = xpSeconds / frames * 1e6;
    state.counters["xp/null"] = nullSeconds > 0 ? xpSeconds / nullSeconds : 0;
    state.counters["primitives"] = static_cast<double>(xp.Primitives().size());
    state.counters["allocations/frame"] = static_cast<double>(allocations) / frames;
    if (allocations != 0) state.SkipWithError("a frame allocated memory");
}
BENCHMARK(BM_StepAndFlushAgainstNullDrawer);

// Step, flush and render into a small GL window.
void BM_StepFlushAndRender(benchmark::State& state) {
    BenchGlWindow gl("flb draw bench", state);
    if (!gl.Ready()) return;
    UiPrimitivePoolInit();
    {
        const std::vector<uint8_t> file = ReadBenchLayout("many");
        xpFlbDrawer xp(128);
        CFlb layout;
        if (!Warm(layout, xp, file)) {
            state.SkipWithError("tests/data/flb/layouts/many.flb did not load");
        } else {
            xp.Render();
            glFinish();
            const long before = g_allocations.load();
            for (auto _ : state) {
                layout.Step();
                xp.Flush();
                UiResetMaskDepth();
                xp.Render();
                glFinish();
            }
            const long allocations = g_allocations.load() - before;
            state.counters["allocations/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
            if (allocations != 0) state.SkipWithError("a frame allocated memory");
        }
    }
}
BENCHMARK(BM_StepFlushAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
