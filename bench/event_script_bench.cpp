// Cost of the event interpreter's command loop: one call runs a script of about 10,000
// flag, loop and call commands that never wait, against a baseline that makes the same
// flag reads and writes through the memory-map accessors. The interpreter should stay
// within 50x of the baseline and allocate nothing in the call.
//
// A neighbour of the interpreter that still answered through the pending mechanism would
// be counted and logged on every call: the "pending calls" counter shows whether any does
// (none should), and the allocations counter includes what their log would take.
//
// After the benchmarks, prints "interpreter: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "../tools/event_script_asm.h"
#include "common/pending_call.h"
#include "game/events/event_script.h"
#include "game/events/touch_rules.h"
#include "machine/cpu_state.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kOrigin = 0xFA4000;

// 6 outer runs of 256 inner runs of seven commands (two flag commands, a call, two flag
// commands in the called script, its return, the inner loop end): 10,765 commands.
constexpr const char* kScript =
    "B0 06\n"
    "outer: B0 00\n"
    "inner: D0 01\n"
    "D1 01\n"
    "B2 @sub\n"
    "B1\n"
    "B1\n"
    "end: FF\n"
    "sub: D8 02\n"
    "D9 02\n"
    "FE\n";
constexpr uint32_t kInnerRuns = 6 * 256;
constexpr uint32_t kCommands = 1 + 6 * (1 + 256 * 7 + 1) + 1;

evtasm::Program g_program;

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    wram::kCurrentParty.Set(1);
    EmuMapWriteByte(wram::kFieldObjectRecords, 0x41);
    wram::kEventCallCounter.Set(1);
    g_program = evtasm::AssembleAndPlant(kOrigin, kScript);
}

void BM_Interpreter(benchmark::State& st) {
    long allocations = 0;
    long pending = 0;
    for (auto _ : st) {
        st.PauseTiming();
        EvtSetScriptPointer(kOrigin);
        wram::kEventDepthOffset.Set(0);
        wram::kEventCallCounter.Set(1);
        PendingReset();
        st.ResumeTiming();
        const long before = g_allocations.load();
        benchmark::DoNotOptimize(EvtRunEventScript());
        allocations += g_allocations.load() - before;
        st.PauseTiming();
        if (static_cast<uint32_t>(EvtGetScriptPointer()) != g_program["end"]) st.SkipWithError("the script did not end");
        pending += static_cast<long>(PendingCallLog().size());
        st.ResumeTiming();
    }
    st.counters["allocations/call"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.counters["pending calls/call"] = benchmark::Counter(static_cast<double>(pending), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * kCommands);
}

// The same flag bytes read and written the same number of times, with the stack bytes of
// the loops and calls, through the accessors.
void BM_Baseline(benchmark::State& st) {
    long allocations = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        // Each read-modify-write is one access of its own, as the commands make them: the
        // compiler may neither merge them nor drop the ones that cancel out.
        auto change = [](uint32_t address, auto op) {
            EmuMapWrite8(address, op(EmuMapRead8(address)));
            benchmark::ClobberMemory();
        };
        for (uint32_t run = 0; run < kInnerRuns; ++run) {
            change(0x02001E80, [](uint8_t b) { return b | 0x02; });
            change(0x02001E80, [](uint8_t b) { return b & 0xFD; });
            change(0x02001F00, [](uint8_t b) { return b | 0x04; });
            change(0x02001F00, [](uint8_t b) { return b & 0xFB; });
            change(0x020005C4 + 6, [](uint8_t b) { return b - 1; });
            change(0x020005C4 + 9, [](uint8_t b) { return b - 1; });
        }
        benchmark::ClobberMemory();
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/call"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * kCommands);
}

// The touch-control rules alone, over every command byte on maps whose rules mark, hold
// and drop releases: they keep the interpreter's pace and allocate nothing.
void BM_TouchRules(benchmark::State& st) {
    static constexpr uint16_t kMaps[] = {0x01, 0x12D, 0x7E, 0x189, 0x106, 0x37};
    long allocations = 0;
    long pending = 0;
    for (auto _ : st) {
        st.PauseTiming();
        PendingReset();
        st.ResumeTiming();
        const long before = g_allocations.load();
        for (uint16_t map : kMaps) {
            wram::kFieldMapNumber.Set(map);
            for (int index = 0; index < kEvtCommandCount; ++index) EvtApplyTouchRules(index);
        }
        allocations += g_allocations.load() - before;
        st.PauseTiming();
        pending += static_cast<long>(PendingCallLog().size());
        st.ResumeTiming();
    }
    st.counters["allocations/call"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.counters["pending calls/call"] = benchmark::Counter(static_cast<double>(pending), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * std::size(kMaps) * kEvtCommandCount);
}

}  // namespace

BENCHMARK(BM_Interpreter);
BENCHMARK(BM_Baseline);
BENCHMARK(BM_TouchRules);

int main(int argc, char** argv) {
    Prepare();
    if (!g_program.ok()) {
        std::fprintf(stderr, "script: %s\n", g_program.error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto i = reporter.best.find("BM_Interpreter");
    auto b = reporter.best.find("BM_Baseline");
    if (i != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\ninterpreter: %.1fx baseline\n", i->second / b->second);
    return 0;
}
