// Messages: a three-line message drawn every frame through the message manager (the
// layout of its lines and their line elements; no font is loaded, so nothing reaches
// OpenGL), which must allocate nothing once it has been drawn; and a handle lookup
// among 512 live messages, beside a plain scan of 512 ints in the same run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "collecting_reporter.h"
#include "store/settings.h"
#include "ui/mes_data.h"
#include "ui/mes_mgr.h"

namespace {

// Unpacks one gzip file from tests/data/mes whole into memory. A file that cannot be opened gives
// an empty vector, not an error.
std::vector<uint8_t> ReadGz(const char* name) {
    const std::filesystem::path path =
        BenchRepoRoot() / "tests/data/mes" / (std::string(name) + ".gz");
    std::vector<uint8_t> out;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t chunk[65536];
    // gzread returns 0 at the end of the data and -1 on an error, and either one ends the loop.
    for (int n; (n = gzread(f, chunk, sizeof chunk)) > 0;) out.insert(out.end(), chunk, chunk + n);
    gzclose(f);
    return out;
}

// Both message benchmarks call this, but the work runs once per process. `done` is set before
// loading, so a failed load is not tried again and later calls return the same false.
bool Setup() {
    static bool done = false, ok = false;
    if (done) return ok;
    done = true;
    // Static, so the bytes behind the pointers given to UiMesRegisterData stay valid through every
    // benchmark and the UiMesMgrShutdown at the end of main.
    static const auto block = ReadGz("mes_block.bin"), labels = ReadGz("mes_labels.bin"),
                      game = ReadGz("mes_game_ids.bin"), menu = ReadGz("mes_menu_ids.bin"),
                      overrides = ReadGz("mes_overrides.bin");
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 1;
    ok = UiMesRegisterData(block.data(), block.size(), labels.data(), labels.size(), game.data(), game.size(),
                           menu.data(), menu.size(), overrides.data(), overrides.size()) == 0;
    UiMesMgrInit();
    return ok;
}

void BM_MesDrawThreeLines(benchmark::State& state) {
    if (!Setup()) return state.SkipWithError("tests/data/mes did not load");
    const int handle = UiMesCreateByIndex(5709);
    UiMesDrawAt(handle, 10, 10, 0);  // the first draw makes the line elements
    const long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(UiMesDrawAt(handle, 10, 10, 0));
    // Taken before the counter below is stored, because adding a map entry allocates by itself.
    const long allocations = g_allocations.load() - before;
    state.counters["allocations/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    UiMesDestroy(handle);
    // Tests the raw total, not the per-frame figure, so a single allocation in the whole run is
    // enough to fail.
    if (allocations != 0) state.SkipWithError("drawing a message allocated memory");
}
BENCHMARK(BM_MesDrawThreeLines);

void BM_MesLookupAmong512(benchmark::State& state) {
    if (!Setup()) return state.SkipWithError("tests/data/mes did not load");
    std::vector<int> handles;
    for (int i = 0; i < 512; ++i) handles.push_back(UiMesCreateByIndex(1));
    const int last = handles.back();  // the farthest in the scan
    // The lookup is timed through UiMesSetColour, so the figure also holds whatever that call does
    // once the handle is found.
    for (auto _ : state) benchmark::DoNotOptimize(UiMesSetColour(last, -1));
    // The library may call this function several times with growing iteration counts; without
    // this, messages from earlier calls would add to the 512.
    for (int h : handles) UiMesDestroy(h);
}
BENCHMARK(BM_MesLookupAmong512);

// The values 1, 8, 15 ... 3578 are all different, so the wanted last one is found only at index
// 511, after 512 comparisons.
void BM_PlainScanOf512Ints(benchmark::State& state) {
    std::vector<int> values(512);
    for (int i = 0; i < 512; ++i) values[size_t(i)] = i * 7 + 1;
    const int wanted = values.back();
    benchmark::DoNotOptimize(values.data());
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < 512; ++i) {
            if (values[size_t(i)] == wanted) {
                found = i;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        // With the array's address exposed above, this makes the compiler assume the values may
        // have changed, so each iteration must scan again.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainScanOf512Ints);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto lookup = reporter.best.find("BM_MesLookupAmong512");
    const auto scan = reporter.best.find("BM_PlainScanOf512Ints");
    // The keys must equal the registered names: adding an argument or a fixed iteration count to
    // either benchmark changes its reported name, and the ratio line would silently vanish.
    if (lookup != reporter.best.end() && scan != reporter.best.end() && scan->second > 0)
        std::printf("handle lookup among 512 live messages: %.1f x a plain scan of 512 ints\n",
                    lookup->second / scan->second);
    UiMesMgrShutdown();
    benchmark::Shutdown();
    return 0;
}
