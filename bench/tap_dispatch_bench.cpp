// The touch dispatch of the tap registry over 160 registrations (the most it keeps) on
// three tap screens of the tap fixture, with a finger down on one of the taps, against
// 160 plain rectangle tests of the same TAP_ objects timed in the same iterations. A
// dispatch must allocate nothing and cost at most three times the plain tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "store/display.h"
#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

namespace {

constexpr const char* kPath = "Flb/Ui/tap_bench.flb";

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Registers 64 + 64 + 32 taps; their TAP_ objects go to `objects`.
bool MakeTaps(std::vector<const CFlbShapeRecord*>* objects) {
    const std::vector<uint8_t> file = ReadBenchLayout("taps");
    if (file.empty()) return false;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cUiMgr* mgr = UiGetMgr();
    auto* bytes = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(bytes, file.data(), file.size());
    mgr->CacheLayout(kPath, bytes, static_cast<uint32_t>(file.size()));
    for (int count : {64, 64, 32}) {
        const int h = mgr->CreateScreen(new cUiFlbTapBase(), -1, nullptr, kPath, 0);
        if (h <= 0) return false;
        for (int i = 0; i < count; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "TAP_Ins%04d", i);
            if (mgr->AddTap(h, name, -1, -1) <= 0) return false;
        }
    }
    objects->clear();
    for (const UiTapRecord& r : mgr->TapRecords()) {
        const UiTapArea* area = r.screen->FindTapArea(r.tapId);
        if (area == nullptr) return false;
        objects->push_back(r.screen->TapObject(*area));
    }
    return objects->size() == static_cast<size_t>(kUiMaxTapRecords);
}

void Teardown() {
    if (UiGetMgr() != nullptr) {
        while (!UiGetMgr()->Records().empty()) UiDestroyScreen(UiGetMgr()->Records().front().handle);
    }
    UiMgrShutdown();
    AppClearTouches();
    AppUpdateTouches();
}

void BM_DispatchAgainstPlainRectangleTests(benchmark::State& state) {
    std::vector<const CFlbShapeRecord*> objects;
    if (!MakeTaps(&objects)) {
        state.SkipWithError("the taps could not be made");
        Teardown();
        return;
    }
    cUiMgr* mgr = UiGetMgr();
    // The finger goes down on the tap at (30, 20) and stays there, moving.
    AppQueueTouchEvent(0, kAppTouchEventDown, 30.0f, 20.0f);
    AppUpdateTouches();
    mgr->DispatchTouch();
    double dispatchSeconds = 0.0, plainSeconds = 0.0;
    long allocations = 0;
    int hits = 0;
    for (auto _ : state) {
        AppQueueTouchEvent(0, kAppTouchEventMove, 30.0f, 20.0f);
        AppUpdateTouches();
        const long before = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        mgr->DispatchTouch();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += g_allocations.load() - before;
        for (const CFlbShapeRecord* object : objects) {
            int left = 0, top = 0, right = 0, bottom = 0;
            cUiFlbTapBase::GetObjectBounds(object, &left, &top, &right, &bottom);
            hits += (left <= 30 && 30 <= right && top <= 20 && 20 <= bottom) ? 1 : 0;
        }
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(hits);
        dispatchSeconds += Seconds(t1 - t0);
        plainSeconds += Seconds(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["registrations"] = static_cast<double>(mgr->TapRecords().size());
    state.counters["dispatch us"] = dispatchSeconds / n * 1e6;
    state.counters["plain tests us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = dispatchSeconds / plainSeconds;
    state.counters["allocations/dispatch"] = static_cast<double>(allocations) / n;
    if (allocations != 0) state.SkipWithError("the dispatch allocated memory");
    if (dispatchSeconds > 3.0 * plainSeconds) state.SkipWithError("the dispatch cost more than 3 plain tests a tap");
    Teardown();
}
// A fixed count: the budget is judged on warm runs, not on the first short probe.
BENCHMARK(BM_DispatchAgainstPlainRectangleTests)->Unit(benchmark::kMicrosecond)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
