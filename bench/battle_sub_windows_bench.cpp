// The decisions of the battle command sub-windows that run on a confirm or every frame:
// 1,000 special-move matches of a 31-entry pad input against all eight learned patterns
// (the worst case: every move walks until it fails) and 1,000 slot-reel results. Baseline:
// the same inputs compared entry by entry against one fixed sequence, in the same run; the
// target is within 20x. After the benchmarks, prints "special move match: <ratio>x
// baseline".
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "battle_ui/battle_slot.h"
#include "battle_ui/battle_special_move.h"
#include "collecting_reporter.h"

namespace {

constexpr int kRounds = 1000;

std::array<std::array<SpecialMoveInput, kSpecialMoveInputs>, 8> Inputs() {
    std::array<std::array<SpecialMoveInput, kSpecialMoveInputs>, 8> all{};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < kSpecialMoveInputs - 1; ++i) all[k][i] = SpecialMoveInput{(i + k) % 8, 1};
    return all;
}

void Match(benchmark::State& state) {
    const auto inputs = Inputs();
    for (auto _ : state) {
        int sum = 0;
        for (int r = 0; r < kRounds; ++r) {
            sum += SpecialMoveMatch(inputs[r & 7], 0xFF);
            sum += SlotReelResult(r % 6, (r / 6) % 6, (r / 36) % 6);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void Baseline(benchmark::State& state) {
    const auto inputs = Inputs();
    for (auto _ : state) {
        int sum = 0;
        for (int r = 0; r < kRounds; ++r) {
            const auto& in = inputs[r & 7];
            for (int i = 0; i < kSpecialMoveInputs; ++i) sum += in[i].code == (i & 7);
            sum += (r % 6) == ((r / 6) % 6);
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("special move match", Match);
    benchmark::RegisterBenchmark("special move match/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("special move match", "special move match", "special move match/baseline");
    return 0;
}
