// The battle that the command-interface benchmarks run in: four party slots planted in
// work RAM, and the manager taken into its rounds and out of the battle again.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "battle_ui/battle_cmd.h"
#include "machine/memory_map.h"

// Work RAM cleared, the command ring empty, four present party slots with HP and gauges,
// every slot's command ready.
inline void BenchPlantParty() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(0x02002BAE + i, 0xFF);
    for (uint32_t s = 0; s < 4; ++s) {
        EmuMapWrite8(0x02003ED8 + 2 * s, s + 1);
        EmuMapWrite16(0x02002EB5 + 32 * s, 500 + s);
        EmuMapWrite16(0x02002EB7 + 32 * s, 999);
        EmuMapWrite16(0x02003218 + 2 * s, 100 * s);
    }
    EmuMapWrite8(0x02003A74, 0x0F);
}

// The battle entered and its rounds begun (the manager's state 3 when all went well).
inline void BenchEnterRounds() {
    BCmdSetMode(1);
    BCmdUpdate();
    BCmdSetMode(2);
    BCmdUpdate();
}

inline void BenchLeaveBattle() {
    BCmdSetMode(0);
    BCmdUpdate();
}

// A baseline: `frames` frames of work-RAM traffic (each frame's reads summed, so that none
// can be left out) after `plant`, per iteration.
template <class Plant, class Traffic>
void BenchBaselineFrames(benchmark::State& state, uint32_t frames, Plant plant, Traffic traffic) {
    plant();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t f = 0; f < frames; ++f) sum += traffic(f);
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}
