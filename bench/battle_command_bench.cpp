// 1,000 host frames of the battle command manager's update in its running state with four
// ready party slots: each frame the character menus are brought in step with the battle
// (character, readiness, HP, MP, gauges), the tree's per-frame update runs (graphics idle,
// formation, status changes, corner buttons with escape held, tap regions, pause icon).
// Its baseline reads and writes the same work-RAM places through the same accessors
// (EmuMapRead8/16, EmuMapWrite8) without the manager's decisions, in the same run; the
// target is within 20x. The character menus, target selection and the palette run without
// screens (no UI manager exists). After the benchmarks, prints "battle command: <ratio>x
// baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_command_bench_support.h"
#include "collecting_reporter.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kFrames = 1000;

void PlantBattle() { BenchPlantParty(); }

void StartRounds() {
    BenchPlantParty();
    BenchEnterRounds();
}

void EndBattle() { BenchLeaveBattle(); }

void Frames(benchmark::State& state) {
    StartRounds();
    if (BCmdManagerGet()->state != 3) state.SkipWithError("the rounds did not start");
    for (auto _ : state) {
        for (uint32_t f = 0; f < kFrames; ++f) {
            EmuMapWrite16(0x02003218 + 2 * (f & 3), f & 0x1FF);
            BCmdUpdate();
        }
        benchmark::ClobberMemory();
        PendingReset();
    }
    EndBattle();
}

// One frame's traffic: per slot the readiness, character, the six values and the two
// status bytes; then the battle-wide bytes of the tree's update and the escape buttons.
// Every value read is kept, so that none of the reads can be left out.
uint32_t Traffic(uint32_t f) {
    uint32_t sum = 0;
    EmuMapWrite16(0x02003218 + 2 * (f & 3), f & 0x1FF);
    for (uint32_t s = 0; s < 4; ++s) {
        sum += EmuMapRead8(0x02003A74);
        sum += EmuMapRead8(0x02003ED8 + 2 * s);
        for (uint32_t w = 0; w < 4; ++w) sum += EmuMapRead16(0x02002EB5 + 32 * s + 2 * w);
        sum += EmuMapRead16(0x02003218 + 2 * s);
        sum += EmuMapRead8(0x02003ED8 + 2 * s);
        sum += EmuMapRead8(0x02002EBD + 32 * s);
        sum += EmuMapRead8(0x02002EC0 + 32 * s);
    }
    sum += EmuMapRead16(0x020011E0);
    sum += EmuMapRead8(0x0200E9C4);
    EmuMapWrite8(0x0200000A, EmuMapRead8(0x0200000A) | 0x30);
    for (uint32_t i = 0; i < 32; i += 8) sum += EmuMapRead8(0x02002BAE + i);
    return sum;
}

void Baseline(benchmark::State& state) { BenchBaselineFrames(state, kFrames, PlantBattle, Traffic); }

// What the pending neighbours cost alone: as many pending calls as one frame of the
// update makes (counted in the first frame), without the update.
void PendingOnly(benchmark::State& state) {
    StartRounds();
    PendingReset();
    BCmdUpdate();
    const int perFrame = static_cast<int>(PendingCallLog().size());
    EndBattle();
    state.counters["pending calls a frame"] = perFrame;
    for (auto _ : state) {
        for (uint32_t f = 0; f < kFrames; ++f)
            for (int i = 0; i < perFrame; ++i) PendingCall("cCharMenu::SetHp", 0, {1, 2});
        PendingReset();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle command", Frames);
    benchmark::RegisterBenchmark("battle command/baseline", Baseline);
    benchmark::RegisterBenchmark("battle command/pending calls alone", PendingOnly);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle command", "battle command", "battle command/baseline");
    return 0;
}
