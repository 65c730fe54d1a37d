// Cost of the field objects' per-frame work: four object-pass calls over a full active
// list (every position visited once) plus one rebuild of the 49-entry list, against a
// baseline that reads the 49 records byte by byte through the memory-map accessors. The
// object work should stay within 5x of the baseline.
//
// While the native object motion (tile, speed, priority and scroll routines) still answers
// through the pending mechanism, each of its calls is counted and logged: the "pending
// calls" counter shows how many there were, and the allocations counter includes what
// their log takes.
//
// After the benchmarks, prints "objects: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>

#include "common/pending_call.h"
#include "native/object_record.h"
#include "game/objects/party_objects.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

// 16 characters of party 1 and 32 map objects, all in use, present and idle, each on a
// tile of its own of a 64 x 64 map; no event runs.
void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    for (uint32_t n = 0; n <= 48; ++n) EmuMapWrite16(wram::kObjectRecordOffsetTable + 2 * n, 41 * n);
    std::memset(EmuMemory::WorkRam() + (wram::kObjectGrid - kEmuWorkRamBase), 0xFF, wram::kObjectGridSize);
    wram::kLayer0WidthMask.Set(0x3F);
    wram::kLayer0HeightMask.Set(0x3F);
    wram::kEventAddressHigh.Set(0xFA);
    wram::kCurrentParty.Set(1);
    wram::kFieldMapNumber.Set(5);
    for (int k = 0; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, obj::kNullRecord);
    for (uint32_t n = 0; n < 48; ++n) {
        const uint32_t r = 41 * n;
        obj::Set8(r, obj::kStatus, n < 16 ? 0xC1 : 0xC0);
        obj::Set16(r, obj::kX, (2 + n) * 16);
        obj::Set16(r, obj::kY, 8 * 16);
        obj::Set8(r, obj::kTileX, 2 + n);
        obj::Set8(r, obj::kTileY, 8);
    }
    ObjRebuildPartyObjectList();
}

void RunFrames() {
    for (uint32_t frame = 0; frame < 4; ++frame) {
        wram::kEventCallCounter.Set(frame);
        ObjRunObjectScripts();
    }
    ObjRebuildPartyObjectList();
}

void BM_ObjectFrameWork(benchmark::State& st) {
    // One untimed run counts the pending calls; pausing the clock in every iteration
    // would cost more than the work measured, so the pending log is emptied in the timed
    // loop now and then instead.
    PendingReset();
    RunFrames();
    const size_t pending = PendingCallLog().size();
    if (wram::kActiveListLength.Get() != 98) st.SkipWithError("the list is not full");
    long allocations = 0;
    uint32_t sinceReset = 0;
    for (auto _ : st) {
        if (++sinceReset == 1000) {
            PendingReset();
            sinceReset = 0;
        }
        const long before = g_allocations.load();
        RunFrames();
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/call"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    st.counters["pending calls/call"] = static_cast<double>(pending);
}

// The 49 records read once, byte by byte, through the accessors.
void BM_Baseline(benchmark::State& st) {
    for (auto _ : st) {
        uint32_t sum = 0;
        for (uint32_t p = 0; p < 49; ++p) {
            const uint32_t r = EmuMapRead16(wram::kActiveLeader.address + 2 * p);
            for (uint32_t f = 0; f < 41; ++f) sum += EmuMapRead8(wram::kFieldObjectRecords + r + f);
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_ObjectFrameWork);
BENCHMARK(BM_Baseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("objects", "BM_ObjectFrameWork", "BM_Baseline");
    return 0;
}
