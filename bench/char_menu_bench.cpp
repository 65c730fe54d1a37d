// 1,000 frames of the command tree's update with four classic character menus in their
// command lists (mode 0): each frame every menu pushes its values, rebuilds its list from
// the slot's command entries (availability tests, control byte, status bytes), keeps its
// cursor on a shown row, and target selection and the palette run their frame. No UI
// manager exists, so the menus' screens are missing and only the decisions are measured.
// Its baseline makes as many reads of the same work-RAM places through the same accessors
// (EmuMapRead8/16) as the update does, without the menus' decisions, in the same run; the
// target is within 20x. After the
// benchmarks, prints "character menus: <ratio>x baseline".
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
constexpr uint32_t kCommandLists = 0x0200202E;
constexpr uint32_t kCombatantFlags = 0x02003AA0;
constexpr uint32_t kControlBytes = 0x020032B8;
constexpr uint32_t kGauges = 0x02003218;

void PlantBattle() {
    BenchPlantParty();
    static constexpr uint8_t kCommands[4] = {0, 2, 1, 5};
    for (uint32_t s = 0; s < 4; ++s) {
        EmuMapWrite16(kCombatantFlags + 2 * s, 0x0F);
        EmuMapWrite8(kControlBytes + 2 * s, 255);
        for (uint32_t e = 0; e < 4; ++e) EmuMapWrite8(kCommandLists + 12 * s + 3 * e, kCommands[e]);
    }
}

void Frames(benchmark::State& state) {
    PlantBattle();
    BenchEnterRounds();
    cBattleCommand* tree = BCmdGetCommand();
    if (tree == nullptr) {
        state.SkipWithError("no command tree");
        return;
    }
    for (auto _ : state) {
        for (uint32_t f = 0; f < kFrames; ++f) {
            EmuMapWrite16(kGauges + 2 * (f & 3), f & 0x1FF);
            tree->Update();
        }
        benchmark::ClobberMemory();
        PendingReset();
    }
    BenchLeaveBattle();
}

// One frame's traffic, read by read as the menus make it: per slot the gauge and the
// pending target, the combatant flags of its three readiness tests, the control byte,
// the seven command entries, the two status pairs that each present command's
// availability reads, the formation side for each button's tap style and the character.
uint32_t Traffic(uint32_t f) {
    uint32_t sum = 0;
    EmuMapWrite16(kGauges + 2 * (f & 3), f & 0x1FF);
    for (uint32_t s = 0; s < 4; ++s) {
        sum += EmuMapRead16(kGauges + 2 * s);
        sum += EmuMapRead8(0x02003404) + EmuMapRead8(0x02003402);
        for (uint32_t test = 0; test < 3; ++test)
            for (uint32_t bit = 0; bit < 5; ++bit) sum += EmuMapRead16(kCombatantFlags + 2 * s) >> bit & 1;
        sum += EmuMapRead8(kControlBytes + 2 * s) + EmuMapRead8(kControlBytes + 2 * s);
        for (uint32_t e = 0; e < 7; ++e)
            for (uint32_t b = 0; b < 3; ++b) sum += EmuMapRead8(kCommandLists + 12 * s + 3 * (e & 3) + b);
        for (uint32_t e = 0; e < 7; ++e) {
            sum += EmuMapRead8(0x02002EBE + 32 * s) + EmuMapRead8(0x02002EC2 + 32 * s);
            sum += EmuMapRead8(0x02002EBD + 32 * s) + EmuMapRead8(0x02002EC1 + 32 * s);
        }
        for (uint32_t b = 0; b < 10; ++b) sum += EmuMapRead8(0x0200201F);
        sum += EmuMapRead8(0x02003ED8 + 2 * s) + EmuMapRead8(0x02003ED8 + 2 * s);
    }
    sum += EmuMapRead8(0x02003EBB);
    return sum;
}

void Baseline(benchmark::State& state) { BenchBaselineFrames(state, kFrames, PlantBattle, Traffic); }

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("character menus", Frames);
    benchmark::RegisterBenchmark("character menus/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("character menus", "character menus", "character menus/baseline");
    return 0;
}
