// Cost of the leader's per-frame picture of its surroundings: one read of the twelve tiles
// around it, one build of the four overlay sprite entries (the pair case, walking right),
// and the mover's 24 calls of the deferred-priority check (one of them applying a held
// change), against as many work-RAM accesses through EmuMapRead8/EmuMapWrite8 as that work
// makes, timed in the same iterations. The work must allocate nothing and cost at most
// twice the bare accesses.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "allocation_counter.h"
#include "game/objects/leader_steps.h"
#include "native/object_record.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "native/object_motion.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

// Memory accesses of the work, each call of an accessor counted once whatever its width:
// the neighbourhood 48 (the leader, masks and position, 7 scratch writes, 12 tiles read
// and written, 4 property bytes with their tiles read and written), the overlay sprites 49
// (the leader, its control, position and the scroll 6, 2 scratch writes, the port set-up 5,
// 16 reads of the tile property, level, direction, tiles, overlay bytes and scroll speeds,
// 2 scratch writes, and the sixteen bytes through the port: its word read, 16 bytes
// written, its word written), the deferred check 3 (the one
// applying call; the other 23 compare host values only).
constexpr uint32_t kAccesses = 48 + 49 + 3;

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    wram::kLayer0WidthMask.Set(0x3F);
    wram::kLayer0HeightMask.Set(0x3F);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) EmuMapWrite8(wram::kLayerMap0 + x + 256 * y, (x + 3 * y) & 0xFF);
    for (uint32_t t = 0; t < 256; ++t) {
        EmuMapWrite8(wram::kMetatileAttrB + t, 0x01);
        EmuMapWrite8(wram::kTileProperties2 + t, 0x0F);
        EmuMapWrite8(wram::kMetatileAttrA + t, t % 3 == 0 ? 0xFF : t & 0x3F);
    }
    EmuMapWrite16(wram::kActiveLeader.address, 0);
    obj::Set8(0, obj::kControl, obj::kModePlayer);
    obj::Set16(0, obj::kX, 20 * 16);
    obj::Set16(0, obj::kY, 20 * 16 - 8);  // half across the tile above, where a held change applies
    obj::Set8(0, obj::kDirection, 2);
    EmuMapWrite8(wram::kMaskFlagB2, 1);
    wram::kLayer0ScrollX.Set(0x100);
    wram::kLayer0ScrollY.Set(0x100);
}

void Work() {
    // A change held back by a diagonal step up-right, as the step leaves it.
    ObjPendingPriorityChange.object = 0;
    ObjPendingPriorityChange.lower = 0x20;
    ObjPendingPriorityChange.upper = 0x30;
    ObjPendingPriorityChange.index = 5;
    ObjReadLeaderNeighbourhood();
    ObjBuildLeaderOverlaySprites();
    for (int i = 0; i < 24; ++i) ObjApplyDeferredGraphics(41 * i);
}

uint32_t Bare() {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kAccesses; i += 2) {
        const uint32_t a = 0x02000100 + ((i * 7) & 0xFF);
        sum += EmuMapRead8(a);
        EmuMapWrite8(a + 0x100, sum);
    }
    return sum;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each benchmark iteration is a block of 1000 frames of work followed by 1000 rounds of
// bare accesses, so the clock is read twice a block; the judgement uses the best block of
// each, which a busy machine disturbs least.
constexpr int kBlock = 1000;

void BM_LeaderSurroundingsAgainstBareAccesses(benchmark::State& state) {
    Prepare();
    long allocations = 0;
    double workSeconds = 0, bareSeconds = 0;
    double bestWork = 1e30, bestBare = 1e30;
    uint32_t sum = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) Work();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += g_allocations.load() - before;
        for (int i = 0; i < kBlock; ++i) sum += Bare();
        const auto t2 = std::chrono::steady_clock::now();
        const double work = Seconds(t1 - t0), bare = Seconds(t2 - t1);
        workSeconds += work;
        bareSeconds += bare;
        if (work < bestWork) bestWork = work;
        if (bare < bestBare) bestBare = bare;
    }
    benchmark::DoNotOptimize(sum);
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["work us"] = workSeconds / frames * 1e6;
    state.counters["bare accesses us"] = bareSeconds / frames * 1e6;
    state.counters["best ratio"] = bestWork / bestBare;
    state.counters["allocations/frame"] = static_cast<double>(allocations) / frames;
    // Said before judging: a skipped run shows no counters.
    std::fprintf(stderr,
                 "leader surroundings %.3f us, %u bare accesses %.3f us (means); best blocks %.3f us and %.3f us: "
                 "%.2fx\n",
                 workSeconds / frames * 1e6, kAccesses, bareSeconds / frames * 1e6, bestWork / kBlock * 1e6,
                 bestBare / kBlock * 1e6, bestWork / bestBare);
    if (obj::Get8(0, obj::kUpperAttribute) != 0x30) state.SkipWithError("the held change was not applied");
    if (allocations != 0) state.SkipWithError("the work allocated memory");
    if (bestWork > 2.0 * bestBare) state.SkipWithError("the work cost more than twice the bare accesses");
}
BENCHMARK(BM_LeaderSurroundingsAgainstBareAccesses)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
