// The per-frame battle logic step with ten present combatants (half of them ready, so both
// gauges run) and one entered command a frame, against a baseline that does the same
// work-RAM reads and writes through the same memory-map accessors and nothing else.
//
// Neighbours that are not built yet answer through the pending mechanism, whose bookkeeping
// (a name lookup and a call log) the step pays for and the baseline does not; the program
// also times those calls alone and prints the ratio without them.
#include <benchmark/benchmark.h>

#include "collecting_reporter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/battle/frame_step.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kCombatants = 10;
constexpr uint32_t kQueue = 0x02002BAE;

// Work RAM as the battle set-up leaves it, with ten present combatants whose gauges run
// without ever filling (increment 0), the even ones ready with a wait gauge that is never due.
void SetUpBattle() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    std::memset(EmuMemory::WorkRam() + 0x2000, 0xFF, 0x1420);
    EmuResetCpuState();
    for (uint32_t x = 0; x < 2 * kCombatants; x += 2) {
        EmuMapWrite16(0x02003018 + x, x < 8 ? 1u << (x / 2) : 0x100u << ((x - 8) / 2));
        EmuMapWrite8(0x02003AA0 + x, (x / 2) % 2 ? 0x01 : 0x09);
        EmuMapWrite16(0x02003218 + x, 0x0100);
        EmuMapWrite16(0x02003AC8 + x, 0);
        EmuMapWrite8(0x0200322C + x, 0xFF);
        EmuMapWrite8(0x02003ADD + x, 0x40);
    }
    EmuMapWrite8(0x02003EE2, 0xFF);
    EmuMapWrite8(0x020033F8, 0xFF);
    EmuMapWrite16(0x02002F42, 0xFFFF);
}

// One command for party slot 1 at the read position.
void EnterCommand() {
    const uint32_t r = kQueue + EmuMapRead8(0x02003A6A);
    EmuMapWrite8(r, 1);
    EmuMapWrite8(r + 1, 0x05);
    EmuMapWrite8(r + 2, 0);
    EmuMapWrite16(r + 3, 0x0100);
}

// Gives the queued action's pool entry back, so that every frame queues into the same pool.
void FreeQueuedAction() {
    const uint32_t e = EmuMapRead8(0x020032CC + 2);
    EmuMapWrite8(0x02003184 + e, 0xFF);
    EmuMapWrite8(0x020032CC + 2, 0xFF);
}

void FrameStep(benchmark::State& st) {
    SetUpBattle();
    PendingReset();
    uint32_t frame = 0;
    for (auto _ : st) {
        EnterCommand();
        frame = (frame + 2) & 0xFF;
        EmuMapWrite8(0x0200000E, frame);
        BtlRunFrameStep();
        FreeQueuedAction();
        if (PendingCallLog().size() > 60000) PendingReset();  // keeps the log's growth out of the loop
        benchmark::ClobberMemory();
    }
}

// The step's own reads and writes of work RAM, in the same order and through the same
// accessors, with no register file, no calls between routines and no decisions beyond
// what the data fixes.
void Baseline(benchmark::State& st) {
    SetUpBattle();
    uint32_t frame = 0;
    for (auto _ : st) {
        EnterCommand();
        frame = (frame + 2) & 0xFF;
        EmuMapWrite8(0x0200000E, frame);
        // the command record: ring A, flags, staging, the pool entry and its list
        const uint32_t y = EmuMapRead8(0x02003A6A);
        const uint32_t slot = EmuMapRead8(kQueue + y);
        const uint32_t wi = EmuMapRead8(0x02003A65);
        EmuMapWrite8(0x02003720 + wi, 2 * slot);
        EmuMapWrite8(0x02003A65, wi + 1);
        EmuMapWrite8(0x02003AA1 + 2, EmuMapRead8(0x02003AA1 + 2) & 0xFE);
        EmuMapWrite8(0x02003AA0 + 2, EmuMapRead8(0x02003AA0 + 2) & 0x7B);
        EmuMapWrite8(kQueue + y, 0xFF);
        EmuMapWrite8(0x02003A6A, (y + 8) & 0x18);
        EmuMapWrite16(0x020000B8, EmuMapRead16(kQueue + y + 3));
        const uint32_t word = EmuMapRead8(kQueue + y + 1) | EmuMapRead8(kQueue + y + 2) << 8;
        EmuMapWrite16(0x02003A7A, word);
        benchmark::DoNotOptimize(EmuMapRead16(0x02003EE4 + 2));
        benchmark::DoNotOptimize(EmuMapRead8(0x02003184 + 127));
        EmuMapWrite8(0x02003184 + 127, 127);
        EmuMapWrite8(0x020032CC + 2, 127);
        benchmark::DoNotOptimize(EmuMapRead8(0x020000B1));
        EmuMapWrite8(0x02003620 + 254, 0);
        EmuMapWrite16(0x02003420 + 254, EmuMapRead16(0x02003A7A));
        EmuMapWrite16(0x02003520 + 254, EmuMapRead16(0x020000B8));
        benchmark::DoNotOptimize(EmuMapRead8(kQueue + ((y + 8) & 0x18)));
        // pacing
        benchmark::DoNotOptimize(EmuMapRead8(0x0200000E) + EmuMapRead8(0x02003A6C) + EmuMapRead8(0x02002F41) +
                                 EmuMapRead8(0x02003A8F));
        EmuMapWrite16(0x02003A3E, EmuMapRead16(0x02003A3E) + 1);
        // the slow tick's slot
        const uint32_t s = EmuMapRead8(0x02003A91);
        EmuMapWrite8(0x02003A91, s + 1);
        if ((s & 0x0F) < kCombatants) {
            const uint32_t x = 2 * (s & 0x0F);
            EmuMapWrite8(0x02003ADC + x, EmuMapRead8(0x02003ADC + x) + EmuMapRead8(0x02003ADD + x) + EmuMapRead8(0x02003AA0 + x));
        }
        // the gauges
        for (int x = 18; x >= 0; x -= 2) {
            benchmark::DoNotOptimize(EmuMapRead8(0x02003EE2) + EmuMapRead8(0x020033F8));
            const uint32_t flags = EmuMapRead8(0x02003AA0 + x);
            if (flags & 0x08) {
                EmuMapWrite16(0x02003AB4 + x, EmuMapRead16(0x02003AB4 + x) + (EmuMapRead16(0x02003AC8 + x) >> 1));
                benchmark::DoNotOptimize(EmuMapRead8(0x0200322C + x));
            }
            if (EmuMapRead16(0x02003218 + x) >> 8)
                EmuMapWrite16(0x02003218 + x, EmuMapRead16(0x02003218 + x) + EmuMapRead16(0x02003AC8 + x));
        }
        EmuMapWrite8(0x02003A6C, EmuMapRead8(0x0200000E));
        EmuMapWrite8(0x02003184 + 127, 0xFF);
        EmuMapWrite8(0x020032CC + 2, 0xFF);
        benchmark::ClobberMemory();
    }
}

// The pending calls one step makes, by name and arguments.
std::vector<PendingCallRecord> g_stepCalls;

void RecordStepCalls() {
    SetUpBattle();
    PendingReset();
    EnterCommand();
    EmuMapWrite8(0x0200000E, 2);
    BtlRunFrameStep();
    g_stepCalls = PendingCallLog();
    PendingReset();
}

// The pending bookkeeping alone: the calls of one step made again, without the step.
void PendingOnly(benchmark::State& st) {
    PendingReset();
    for (auto _ : st) {
        for (const PendingCallRecord& r : g_stepCalls) {
            const std::vector<int64_t>& v = r.args;
            if (v.size() >= 2)
                benchmark::DoNotOptimize(PendingCall(r.name.c_str(), 0, {v[0], v[1]}));
            else if (v.size() == 1)
                benchmark::DoNotOptimize(PendingCall(r.name.c_str(), 0, {v[0]}));
            else
                benchmark::DoNotOptimize(PendingCall(r.name.c_str(), 0));
        }
        if (PendingCallLog().size() > 60000) PendingReset();
    }
}

}  // namespace

int main(int argc, char** argv) {
    RecordStepCalls();
    benchmark::RegisterBenchmark("frame step", FrameStep);
    benchmark::RegisterBenchmark("frame step/baseline", Baseline);
    benchmark::RegisterBenchmark("frame step/pending calls only", PendingOnly);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("frame step (10 combatants, one command; target 20x)", "frame step", "frame step/baseline");
    const auto step = reporter.best.find("frame step");
    const auto base = reporter.best.find("frame step/baseline");
    const auto pending = reporter.best.find("frame step/pending calls only");
    if (step != reporter.best.end() && base != reporter.best.end() && pending != reporter.best.end() && base->second > 0)
        std::printf("pending neighbour calls in one step: %zu; without their bookkeeping: %.1fx baseline\n",
                    g_stepCalls.size(), (step->second - pending->second) / base->second);
    return 0;
}
