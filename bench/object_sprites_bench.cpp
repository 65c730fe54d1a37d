// Cost of the objects' native per-frame work: the motion of 24 listed standard objects and
// the sprite frame that places, loads (already loaded: a name build and one compare) and
// binds them, against a baseline of 24 character-sheet name builds with one string compare
// each. The object work should stay within 3x of the baseline and allocate nothing.
//
// After the benchmarks, prints "object sprites: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>

#include "native/object_record.h"
#include "machine/cpu_state.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/object_sprites.h"
#include "render/texture_slots.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

uint8_t g_pixels[16];

// 24 walking objects 0-23 in a row of a 64 x 64 map, each with its sheet already in its
// slot under the name the draw routine builds.
void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    EmuResetCpuState();
    wram::kOnesWord.Set(0xFFFF);
    wram::kLayer0WidthMask.Set(0x3F);
    wram::kLayer0HeightMask.Set(0x3F);
    wram::kFieldMapNumber.Set(5);
    for (uint32_t k = 0; k < 256; ++k) {
        EmuMapWrite8(0x02007800 + k, k >> 4);
        EmuMapWrite8(0x02007900 + k, (0xFEFBEFBFu >> (8 * (3 - ((k >> 2) & 3)))) & 0xFF);
        EmuMapWrite8(0x02007A00 + k, 1u << (2 * ((k >> 2) & 3)));
    }
    for (uint32_t n = 0; n < 24; ++n) EmuMapWrite16(0x020010F7 + 2 * n, 41 * n);
    for (uint32_t n = 0; n < 24; ++n) {
        const uint32_t r = 41 * n;
        obj::Set8(r, obj::kStatus, 0xC0);
        obj::Set8(r, obj::kBehaviour, 0x01);
        obj::Set16(r, obj::kX, 48 + 5 * n);
        obj::Set16(r, obj::kY, 64 + 4 * n);
        obj::Set16(r, obj::kXSpeed, n % 2 == 0 ? 0x0100 : 0xFF00);
        obj::Set8(r, obj::kSpeedLevel, 2);
        obj::Set8(r, obj::kFacing, n % 4);
        obj::Set8(r, 18, n);
        obj::Set8(r, 40, 2 * n);
        EmuMapWrite16(wram::kActiveLeader.address + 2 * n, r);
        char name[128];
        EmuCharacterSheetPath(name, sizeof name, static_cast<int>(n), 0);
        TextureSlot* t = GfxGetTextureSlot(static_cast<int>(kObjectSheetSlotBase + n));
        std::strncpy(t->fileName, name, sizeof t->fileName - 1);
        t->pixels = g_pixels;
        t->width = 480;
        t->height = 288;
    }
    wram::kActiveListLength.Set(48);
}

uint32_t g_frame = 0;

// The walkers keep walking (a step ends on each tile boundary) and go back to their start
// every 64 frames, so every frame moves, animates and draws all 24.
void Frame() {
    for (uint32_t n = 0; n < 24; ++n) {
        const uint32_t r = 41 * n;
        if (g_frame % 64 == 0) obj::Set16(r, obj::kX, 48 + 5 * n);
        obj::Set16(r, obj::kXSpeed, n % 2 == 0 ? 0x0100 : 0xFF00);
    }
    ++g_frame;
    wram::kEventCallCounter.Set(g_frame & 0xFF);
    NFldMoveObjects();
    NFldDrawObjectSprites();
}

void BM_ObjectMotionAndSprites(benchmark::State& st) {
    Frame();
    if (EmuMapRead16(0x020000D4) != 0xA0 - 24 * 4) {
        std::fprintf(stderr, "band counter 0x%X\n", EmuMapRead16(0x020000D4));
        st.SkipWithError("not every object was placed");
    }
    long allocations = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        Frame();
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// 24 name builds, each compared once with its slot's name.
void BM_Baseline(benchmark::State& st) {
    for (auto _ : st) {
        int same = 0;
        for (uint32_t n = 0; n < 24; ++n) {
            char name[128];
            EmuCharacterSheetPath(name, sizeof name, static_cast<int>(n), 0);
            same += std::strcmp(name, GfxGetTextureSlot(static_cast<int>(kObjectSheetSlotBase + n))->fileName) == 0;
        }
        benchmark::DoNotOptimize(same);
    }
}

}  // namespace

BENCHMARK(BM_ObjectMotionAndSprites);
BENCHMARK(BM_Baseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("object sprites", "BM_ObjectMotionAndSprites", "BM_Baseline");
    return 0;
}
