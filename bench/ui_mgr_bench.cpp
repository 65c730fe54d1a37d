// The UI manager's per-frame passes over 512 small screens (the most it keeps): the update
// pass against the same updates called from an array sorted beforehand, timed in the same
// iterations, and the draw pass in a GL window (skipped without a display). A frame of
// either pass (the touch dispatch and the tap groups included) must allocate nothing.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "store/display.h"
#include "ui/flb_gl_drawer.h"
#include "ui/ui_mgr.h"

namespace {

constexpr const char* kPath = "Flb/Ui/bench.flb.gz";

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A manager holding 512 screens of the screen-test layout with scattered priorities; the
// screens in ascending priority order are written to `sorted`.
bool MakeScreens(std::vector<cUiFlbBase*>* sorted) {
    const std::filesystem::path path =
        BenchRepoRoot() / "tests/data/flb/layouts/screen.flb";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty()) return false;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cUiMgr* mgr = UiGetMgr();
    auto* bytes = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(bytes, file.data(), file.size());
    mgr->CacheLayout(kPath, bytes, static_cast<uint32_t>(file.size()));
    for (int i = 0; i < kUiMaxScreens; ++i) {
        if (mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, kPath, static_cast<uint32_t>((i * 7919) % 97)) <= 0) return false;
    }
    sorted->clear();
    for (const auto& record : mgr->Records()) sorted->push_back(record.screen);
    std::stable_sort(sorted->begin(), sorted->end(), [](cUiFlbBase* a, cUiFlbBase* b) { return a->priority < b->priority; });
    return true;
}

void DestroyScreens() {
    if (UiGetMgr() != nullptr) {
        while (!UiGetMgr()->Records().empty()) UiDestroyScreen(UiGetMgr()->Records().front().handle);
    }
    UiMgrShutdown();
}

void BM_UpdatePassAgainstPresortedUpdates(benchmark::State& state) {
    std::vector<cUiFlbBase*> sorted;
    if (!MakeScreens(&sorted)) {
        state.SkipWithError("the screens could not be made");
        DestroyScreens();
        return;
    }
    for (int i = 0; i < 8; ++i) UiUpdateScreens();  // lists and queues at their sizes
    double managerSeconds = 0.0, presortedSeconds = 0.0;
    long allocations = 0;
    // A layout steps a frame of its timeline every second update, so each iteration runs
    // the two kinds of pass in the order manager, presorted, presorted, manager: both get
    // one update that steps and one that does not.
    const auto managerPass = [&] {
        const long before = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        UiUpdateScreens();
        managerSeconds += Seconds(std::chrono::steady_clock::now() - t0);
        allocations += g_allocations.load() - before;
    };
    const auto presortedPass = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        for (cUiFlbBase* screen : sorted) screen->Update();
        presortedSeconds += Seconds(std::chrono::steady_clock::now() - t0);
    };
    for (auto _ : state) {
        managerPass();
        presortedPass();
        presortedPass();
        managerPass();
    }
    const double frames = 2.0 * static_cast<double>(state.iterations());
    const double own = static_cast<double>(allocations) / frames;
    state.counters["screens"] = static_cast<double>(sorted.size());
    state.counters["manager us/frame"] = managerSeconds / frames * 1e6;
    state.counters["presorted us/frame"] = presortedSeconds / frames * 1e6;
    state.counters["ratio"] = managerSeconds / presortedSeconds;
    state.counters["own allocations/frame"] = own;
    if (own != 0.0) state.SkipWithError("the update pass allocated memory");
    if (managerSeconds > 2.0 * presortedSeconds) state.SkipWithError("collecting and sorting cost more than the updates");
    DestroyScreens();
}
BENCHMARK(BM_UpdatePassAgainstPresortedUpdates)->Unit(benchmark::kMicrosecond);

void BM_DrawPass(benchmark::State& state) {
    BenchGlWindow gl("ui draw bench", state);
    if (!gl.Ready()) return;
    std::vector<cUiFlbBase*> sorted;
    if (!MakeScreens(&sorted)) {
        state.SkipWithError("the screens could not be made");
    } else {
        for (int i = 0; i < 4; ++i) {
            UiUpdateScreens();
            UiResetMaskDepth();
            UiDrawScreens();
        }
        glFinish();
        const long before = g_allocations.load();
        for (auto _ : state) {
            UiResetMaskDepth();
            UiDrawScreens();
            glFinish();
        }
        const long allocations = g_allocations.load() - before;
        state.counters["screens"] = static_cast<double>(sorted.size());
        state.counters["allocations/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        if (allocations != 0) state.SkipWithError("the draw pass allocated memory");
    }
    DestroyScreens();
}
BENCHMARK(BM_DrawPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
