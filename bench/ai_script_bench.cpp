// Cost of one monster AI script run: BtlRunAiScript over a section of 20 conditions that
// hold and 20 attacks, queued on the owner's action queue, against a baseline that makes
// the run's work-RAM traffic (the fetches into the instruction buffer, the pointer and
// section bytes, the conditions' reads, the staged action and the queue's entry and link
// writes with the walk to the list's tail) through the same memory-map accessors. The run
// should stay within 20x of the baseline.
//
// Neighbours that still answer through the pending mechanism (the action preparation and
// the queue's entry byte) are counted and logged on every call; the "pending calls"
// counter shows how many a run makes, and the allocations counter includes their log.
//
// After the benchmarks, prints "script run: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/battle/monsters.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kScriptArea = 0x08728326;
constexpr uint16_t kOffset = 0x0400;
constexpr uint32_t kOwner = 10;
constexpr uint32_t kInstructions = 40;

// Conditions that all hold in the prepared battle (4 bytes each), paired with attacks.
constexpr uint8_t kConditions[][4] = {
    {0xFC, 0x0D, 0x00, 0x00},  // variable 0 at least 0
    {0xFC, 0x17, 0x38, 0x00},  // some monster to aim at
    {0xFC, 0x10, 0x00, 0x00},  // at most one kind left
    {0xFC, 0x13, 0x01, 0x06},  // at most six monsters
    {0xFC, 0x06, 0x38, 0xFF},  // a monster's first pool at most 0xFF x 128
    {0xFC, 0x08, 0x38, 0x03},  // a monster with status bit 3
    {0xFC, 0x1B, 0x00, 0x00},  // formation 0
};

std::vector<uint8_t> g_script;

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    for (uint32_t a = 0x02002000; a <= 0x0200341F; ++a) EmuMapWrite8(a, 0xFF);
    for (uint32_t x = 0; x <= 18; x += 2)
        EmuMapWrite16(0x02003018 + x, 1u << (x < 8 ? x / 2 : 8 + (x - 8) / 2));
    for (uint32_t y = 8; y <= 18; y += 2) EmuMapWrite16(0x02001FF9 + y, 0x0001);
    EmuMapWrite16(0x02003EE4 + 14, 0x0008);
    for (uint32_t i = 0; i < kInstructions / 2; ++i) {
        const uint8_t* c = kConditions[i % std::size(kConditions)];
        g_script.insert(g_script.end(), c, c + 4);
        g_script.push_back(static_cast<uint8_t>(0x10 + i));
    }
    g_script.push_back(0xFE);
    g_script.push_back(0xFF);
    std::memcpy(EmuMemory::Rom() + (kScriptArea - kEmuRomBase) + kOffset, g_script.data(), g_script.size());
}

// Frees the owner's queue and the pool entries the run took.
void FreeQueue() {
    for (uint32_t e = 0; e < 128; ++e) EmuMapWrite8(0x02003184 + e, 0xFF);
    EmuMapWrite8(0x020032CC + kOwner, 0xFF);
}

void StartRun() {
    EmuMapWrite16(0x020000F0, kOffset);
    EmuMapWrite8(0x020000F4, 0xFF);
    EmuMapWrite16(0x020000B8, 0x0003);
    EmuSetX(kOwner);
}

void BM_ScriptRun(benchmark::State& st) {
    long allocations = 0;
    long pending = 0;
    for (auto _ : st) {
        st.PauseTiming();
        FreeQueue();
        StartRun();
        PendingReset();
        st.ResumeTiming();
        const long before = g_allocations.load();
        BtlRunCombatantScript();
        allocations += g_allocations.load() - before;
        st.PauseTiming();
        if (EmuMapRead8(0x020000F5) != 0xFF || EmuMapRead8(0x020032CC + kOwner) == 0xFF)
            st.SkipWithError("the run did not queue its section");
        pending += static_cast<long>(PendingCallLog().size());
        st.ResumeTiming();
    }
    st.counters["allocations/call"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.counters["pending calls/call"] = benchmark::Counter(static_cast<double>(pending), benchmark::Counter::kAvgIterations);
    st.SetItemsProcessed(st.iterations() * kInstructions);
}

void BM_Baseline(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        FreeQueue();
        StartRun();
        st.ResumeTiming();
        uint32_t tail = 0xFF;
        uint32_t entry = 127;
        uint32_t queued = 0;
        for (uint32_t i = 0; i < g_script.size() - 1; ) {
            // The fetch: pointer, four script bytes into the buffer, section and pause bytes,
            // the pointer advanced, the mode byte.
            const uint16_t p = EmuMapRead16(0x020000F0);
            for (uint32_t b = 0; b < 4; ++b) EmuMapWrite8(0x02003A2C + b, EmuMapRead8(kScriptArea + p + b));
            const uint8_t op = EmuMapRead8(0x02003A2C);
            benchmark::DoNotOptimize(EmuMapRead8(0x020000F5) == EmuMapRead8(0x020000F4));
            const uint32_t length = op == 0xFC ? 4 : 1;
            EmuMapWrite16(0x020000F0, p + length);
            benchmark::DoNotOptimize(EmuMapRead8(0x020000F8));
            i += length;
            if (op == 0xFE) break;
            if (op == 0xFC) {
                // Parameters, a combatant's words and sets, the default targets.
                uint32_t sum = EmuMapRead8(0x02003A2E) + EmuMapRead8(0x02003A2F);
                for (uint32_t y = 8; y <= 18; y += 2) sum += EmuMapRead16(0x02003018 + y) + EmuMapRead16(0x02003EE4 + y);
                EmuMapWrite16(0x020000FC, sum);
                continue;
            }
            // An attack: owner's status, default targets into the mask, the staged action,
            // a pool entry linked behind the queue's tail, the entry's three fields.
            benchmark::DoNotOptimize(EmuMapRead16(0x02003EE4 + kOwner));
            EmuMapWrite16(0x020000B8, EmuMapRead16(0x020000FC));
            EmuMapWrite8(0x02003A7A, 0x02);
            EmuMapWrite8(0x02003A7B, op);
            benchmark::DoNotOptimize(EmuMapRead8(0x02003184 + entry));
            EmuMapWrite8(0x02003184 + entry, entry);
            if (tail == 0xFF) {
                EmuMapWrite8(0x020032CC + kOwner, entry);
            } else {
                uint32_t e = EmuMapRead8(0x020032CC + kOwner);
                for (uint32_t k = 0; k < queued && EmuMapRead8(0x02003184 + e) != e; ++k) e = EmuMapRead8(0x02003184 + e);
                EmuMapWrite8(0x02003184 + e, entry);
            }
            EmuMapWrite16(0x02003420 + 2 * entry, EmuMapRead8(0x02003A7A) | EmuMapRead8(0x02003A7B) << 8);
            EmuMapWrite16(0x02003520 + 2 * entry, EmuMapRead16(0x020000B8));
            EmuMapWrite8(0x02003620 + 2 * entry, 0);
            tail = entry--;
            ++queued;
            benchmark::ClobberMemory();
        }
        EmuMapWrite8(0x020000F5, 0xFF);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * kInstructions);
}

}  // namespace

BENCHMARK(BM_ScriptRun);
BENCHMARK(BM_Baseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("script run", "BM_ScriptRun", "BM_Baseline");
    return 0;
}
