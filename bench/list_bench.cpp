// One frame of a 100-item common list (its 42 row screens and its cursor placed from the
// scroll position, callbacks idle) with one update of the tap groups (a list table bound
// to it), against 42 bare screen moves of the same row screens timed in the same
// iterations. The frame must allocate nothing and cost at most three times the bare moves.
//
// Why three: the frame runs about 5,400 instructions (callgrind), the 42 rows' own work
// (position from the ring slot, draw band, cursor and press tests) around 43 screen moves
// of 48 instructions each, and the tap-group update; the bare moves run about 2,300 (42
// moves and their loop). That is 2.3x the instructions, and the best blocks take 2.2-2.4x
// the time. Looking each row's screen up again every frame instead takes it to about 10x.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "common/pending_call.h"
#include "host/display.h"
#include "ui/common_list.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kRowId = 15;     // the game's row class: answered here through its pending factory
constexpr int kCursorId = 14;  // a plain screen
constexpr const char* kListPath = "Flb/Ui/list_bench.flb";

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each benchmark iteration is a block of 1000 frames followed by 1000 rounds of bare moves,
// so the clock is read twice a block; the judgement uses the best block of each, which a
// busy machine disturbs least.
constexpr int kBlock = 1000;

class BenchList : public cUiFlbCommonListBase {
public:
    int AddItem(int id, const char* name) override {
        PendingSetAnswerFor("UiNewCommonItem", reinterpret_cast<intptr_t>(new cUiFlbCommonListBase()), 1);
        return cUiFlbCommonListBase::AddItem(id, name);
    }
};

void Cache(cUiMgr* mgr, const char* path, const std::vector<uint8_t>& file) {
    auto* bytes = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(bytes, file.data(), file.size());
    mgr->CacheLayout(path, bytes, static_cast<uint32_t>(file.size()));
}

BenchList* MakeList() {
    const std::vector<uint8_t> taps = ReadBenchLayout("taps");
    const std::vector<uint8_t> screen = ReadBenchLayout("screen");
    if (taps.empty() || screen.empty()) return nullptr;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cUiMgr* mgr = UiGetMgr();
    Cache(mgr, kListPath, taps);
    Cache(mgr, UiScreenTable[kRowId].layoutPath, taps);
    Cache(mgr, UiScreenTable[kCursorId].layoutPath, screen);
    const int h = mgr->CreateScreen(new BenchList(), -1, nullptr, kListPath, 10);
    auto* list = dynamic_cast<BenchList*>(UiGetScreen(h));
    if (list == nullptr) return nullptr;
    const UiCommonListSetup setup{h,       "Clip_Ins0000", h,         "TAP_Ins0000", h,       nullptr,
                                  "Clip_Ins0000", 8,       1,         100,           1,       nullptr,
                                  kRowId,  kCursorId,      nullptr,   nullptr,       nullptr};
    list->Create(-1, h, setup);
    for (int i = 0; i < 100; ++i) list->SetItemEnabled(i, true);
    auto* group = UiNewTapGroupListTable(1, 1);
    group->BindList(list);
    UiGetTapGroupCtrl()->SetGroup(0, group);
    UiGetTapGroupCtrl()->SelectGroup(0, 0);
    return list->RowCount() == kUiListRing ? list : nullptr;
}

void Teardown() {
    if (UiGetTapGroupCtrl() != nullptr) UiGetTapGroupCtrl()->DeleteAllGroups();
    if (UiGetMgr() != nullptr) {
        while (!UiGetMgr()->Records().empty()) UiDestroyScreen(UiGetMgr()->Records().front().handle);
    }
    UiMgrShutdown();
}

void BM_ListFrameAgainstBareMoves(benchmark::State& state) {
    BenchList* list = MakeList();
    if (list == nullptr) {
        state.SkipWithError("the list could not be made");
        Teardown();
        return;
    }
    std::vector<cUiFlbBase*> rows;
    for (int slot = 0; slot < list->RowCount(); ++slot) rows.push_back(list->RowScreen(slot));
    list->scrollY = -45.0f;
    for (int i = 0; i < 4; ++i) {
        list->UpdateRows();
        UiTapGroupCtrlUpdate();
    }
    double frameSeconds = 0.0, bareSeconds = 0.0;
    double bestFrame = 1e30, bestBare = 1e30;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kBlock; ++k) {
            list->UpdateRows();
            UiTapGroupCtrlUpdate();
        }
        const auto t1 = std::chrono::steady_clock::now();
        allocations += g_allocations.load() - before;
        for (int k = 0; k < kBlock; ++k)
            for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetPosition(0, static_cast<int>(i) * 20 - 45);
        const auto t2 = std::chrono::steady_clock::now();
        const double frame = Seconds(t1 - t0), bare = Seconds(t2 - t1);
        frameSeconds += frame;
        bareSeconds += bare;
        if (frame < bestFrame) bestFrame = frame;
        if (bare < bestBare) bestBare = bare;
    }
    const double n = static_cast<double>(state.iterations()) * kBlock;
    state.counters["frame us"] = frameSeconds / n * 1e6;
    state.counters["bare moves us"] = bareSeconds / n * 1e6;
    state.counters["best ratio"] = bestFrame / bestBare;
    state.counters["allocations/frame"] = static_cast<double>(allocations) / n;
    // Said before judging: a skipped run shows no counters.
    std::fprintf(stderr, "list frame %.3f us, bare moves %.3f us (means); best blocks %.3f us and %.3f us: %.2fx\n",
                 frameSeconds / n * 1e6, bareSeconds / n * 1e6, bestFrame / kBlock * 1e6, bestBare / kBlock * 1e6,
                 bestFrame / bestBare);
    if (allocations != 0) state.SkipWithError("the list frame allocated memory");
    if (bestFrame > 3.0 * bestBare) state.SkipWithError("the list frame cost more than three times the bare moves");
    Teardown();
}
// A fixed count: the budget is judged on warm runs, not on the first short probe.
BENCHMARK(BM_ListFrameAgainstBareMoves)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
