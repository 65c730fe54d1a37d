// One frame of each of the world map's piece-heavy objects (the emerging figure, the
// shaking vehicle, the trail and the rising figure), with both piece banks full, against
// a baseline in the same run that does the same work-RAM traffic and the same special
// sprite calls as plain reads, writes and calls: the figure's or vehicle's variables, five
// pieces aged, moved and staged, one new piece's draws. The target is within 10x, with no
// allocation. Prints "<type>: <ratio>x baseline" after the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "common/pending_call.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kStage = 0x0200B5D0, kParams = 0x0200B650, kPieces = 0x0200B660;

// Both banks full: ten pieces in mid-life, with long periods so that each iteration sees
// the same ageing.
void FillBanks(uint8_t state) {
    for (uint32_t off = 0; off < 80; off += 8) {
        EmuMapWrite8(kPieces + off, state);
        EmuMapWrite8(kPieces + off + 1, 200);
        EmuMapWrite8(kPieces + off + 2, 200);
    }
}

void SetUp(int type) {
    for (uint32_t i = 0; i < 0x180; ++i) EmuMapWrite8(kStage + i, 0);
    for (uint32_t i = 0; i < 0x100; ++i) EmuMapWrite8(0x02000000 + i, 0);
    EmuMapWrite16(kParams + 2, 0x9000);  // figures low on the screen
    EmuMapWrite8(kParams + 1, 0x80);
    EmuMapWrite8(kParams + 3, 0x70);
    EmuMapWrite8(kParams + 0xB, 3);
    EmuMapWrite8(kParams + 6, 3);
    EmuMapWrite8(kParams + 2, 10);
    FillBanks(type == 17 ? 92 : 3);
    PendingReset();
}

void RunType(void (*routine)(), uint32_t type) {
    WmClearSpecialSpriteSlots();
    emu::Push<16>(0);
    emu::Put<16>(emu::kA, type * 2);
    emu::Put<16>(emu::kX, type * 2);
    routine();
    emu::PullRaw<16>();
}

template <void (*Routine)(), uint32_t Type>
void TypeFrame(benchmark::State& state) {
    SetUp(Type);
    // The pending call log of the slot services is full before the loop starts, so that
    // what is timed is the type's frame and not the log's growth.
    for (int i = 0; i < 20000; ++i) RunType(Routine, Type);
    const long before = g_allocations.load();
    for (auto _ : state) {
        FillBanks(Type == 17 ? 92 : 3);
        RunType(Routine, Type);
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the object frame allocated memory");
}

// The same traffic as plain accesses: `variables` reads and writes of the object's own
// variables, five pieces each aged, moved and staged and placed, one spawn of three draws.
template <uint32_t Type>
void Baseline(benchmark::State& state) {
    SetUp(Type);
    const uint32_t variables = Type == 17 ? 24 : Type == 22 ? 6 : 22;
    for (int i = 0; i < 70000; ++i) WmSetSpecialSprite(i & 7, 18, 0xEB00, 0, 0, 0.0f);
    for (auto _ : state) {
        FillBanks(Type == 17 ? 92 : 3);
        WmClearSpecialSpriteSlots();
        uint32_t sum = 0;
        for (uint32_t v = 0; v < variables; v += 2) {
            sum += EmuMapRead8(kParams + (v & 15));
            EmuMapWrite8(kParams + (v & 15), sum);
        }
        if (Type != 22) WmSetObjectSprite(239, sum & 0xFF, 0x80, 0x70, 0.0f);
        for (uint32_t off = 0; off < 40; off += 8) {
            const uint32_t p = kPieces + off, s = kStage + off;
            const uint8_t st = EmuMapRead8(p);
            const uint8_t timer = EmuMapRead8(p + 2) - 1;
            EmuMapWrite8(p + 2, timer);
            EmuMapWrite8(s, st + 1);
            const uint8_t y = EmuMapRead8(p + 3) + 3;
            EmuMapWrite8(p + 3, y);
            EmuMapWrite8(s + 4, y);
            const uint16_t x = EmuMapRead16(p + 4) + EmuMapRead16(kPieces + 6);
            EmuMapWrite16(p + 4, x);
            EmuMapWrite16(s + 2, x);
            WmSetSpecialSprite(off / 8, 18, 0xEB00 + EmuMapRead8(s), EmuMapRead16(s + 2), EmuMapRead8(s + 4), 0.0f);
            sum += EmuMapRead8(p);  // the spawn's search
        }
        EmuMapWrite8(0x02001F6D, EmuMapRead8(0x02001F6D) + 1);
        for (int d = 0; d < 3; ++d) {
            EmuMapWrite8(0x0200005A, EmuMapRead8(0x0200005A) + 1);
            sum += EmuMapRead8(kPieces + 1 + d);
        }
        EmuMapWrite8(kParams + 0xC, 40 - EmuMapRead8(kParams + 0xC));
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("type15", TypeFrame<WmUpdateEmergingFigureObject, 15>);
    benchmark::RegisterBenchmark("type15/baseline", Baseline<15>);
    benchmark::RegisterBenchmark("type17", TypeFrame<WmUpdateShakingVehicleObject, 17>);
    benchmark::RegisterBenchmark("type17/baseline", Baseline<17>);
    benchmark::RegisterBenchmark("type22", TypeFrame<WmUpdateTrailObject, 22>);
    benchmark::RegisterBenchmark("type22/baseline", Baseline<22>);
    benchmark::RegisterBenchmark("type24", TypeFrame<WmUpdateRisingFigureObject, 24>);
    benchmark::RegisterBenchmark("type24/baseline", Baseline<24>);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    for (const char* t : {"type15", "type17", "type22", "type24"}) {
        const std::string base = std::string(t) + "/baseline";
        reporter.PrintRatio(t, t, base.c_str());
    }
    std::printf("(target 10x)\n");
    return 0;
}
