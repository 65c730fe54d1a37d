// Cost of one field sprite list frame with 128 game sprites under the raise pass (every
// pair of entries tested for overlap: 128 x 127 / 2 tests), against a plain nested loop
// doing the same overlap tests and priority carries on a host array. The frame should stay
// within 3x of the baseline and allocate nothing.
//
// Prints both times, then "sprite list: <ratio>x baseline" and the verdict.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdio>
#include <cstring>

#include "native/sprite_table.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/sprite_list.h"
#include "render/field_sprites.h"

namespace {

constexpr int kSprites = 128;
constexpr double kTarget = 3.0;

// Game sprite n: on a 16 x 8 grid 12 pixels apart (neighbours overlap), priorities
// mixed, none hidden; the high table says small sprites with x bit 8 clear.
uint8_t SpriteX(int n) { return static_cast<uint8_t>(16 + 12 * (n % 16)); }
uint8_t SpriteY(int n) { return static_cast<uint8_t>(40 + 12 * (n / 16)); }
uint8_t SpriteAttr(int n) { return static_cast<uint8_t>(((n * 7) % 4) << 4); }

void Prepare() {
    std::memset(g_emuArena, 0, kEmuMemorySize);
    GfxResetObjTileImages();
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite16(wram::kOverlapSpriteList + 8 * i, 0x8000);
    for (int n = 0; n < kSprites; ++n) {
        const uint32_t at = 0x02000300 + 4 * static_cast<uint32_t>(n);
        EmuMapWrite8(at, SpriteX(n));
        EmuMapWrite8(at + 1, SpriteY(n));
        EmuMapWrite8(at + 2, static_cast<uint8_t>(n));
        EmuMapWrite8(at + 3, SpriteAttr(n));
    }
    EmuObjSizeSelect = 0;
    FieldDisplayModes.fieldWindowSpritesOn = 0;
    FieldDisplayModes.fieldSpriteFixType = 1;
}

void BM_SpriteListFrame(benchmark::State& st) {
    NFldBuildSpriteList();
    if (EmuMapRead16(wram::kFieldOamBuffer + 8 * 127) == 0x00E0 && EmuMapRead16(wram::kFieldOamBuffer + 8 * 127 + 4) == 0x00E0)
        st.SkipWithError("the list is not full");
    long allocations = 0;
    for (auto _ : st) {
        const long before = g_allocations.load();
        NFldBuildSpriteList();
        allocations += g_allocations.load() - before;
    }
    st.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

struct HostSprite {
    uint16_t x;
    uint8_t y, p;
};

// The same raise walk over a host array: every pair tested once.
void BM_Baseline(benchmark::State& st) {
    HostSprite source[kSprites], s[kSprites];
    const uint8_t remap[4] = {3, 3, 2, 1};
    for (int n = 0; n < kSprites; ++n)
        source[n] = {static_cast<uint16_t>((SpriteX(n) - 8) & 0x1FF), static_cast<uint8_t>(SpriteY(n) - 31),
                     remap[(SpriteAttr(n) >> 4) & 3]};
    for (auto _ : st) {
        std::memcpy(s, source, sizeof s);
        benchmark::ClobberMemory();
        for (int n = kSprites - 1; n >= 1; --n)
            for (int v = n - 1; v >= 0; --v)
                if (s[n].p < s[v].p && ((s[n].y - s[v].y + 15) & 0xFF) < 31 &&
                    static_cast<uint16_t>(s[n].x - s[v].x + 15) < 31)
                    s[v].p = s[n].p;
        benchmark::DoNotOptimize(s);
    }
}

}  // namespace

BENCHMARK(BM_SpriteListFrame);
BENCHMARK(BM_Baseline);

int main(int argc, char** argv) {
    Prepare();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    auto frame = reporter.best.find("BM_SpriteListFrame");
    auto base = reporter.best.find("BM_Baseline");
    if (frame == reporter.best.end() || base == reporter.best.end() || base->second <= 0) return 0;
    std::printf("sprite list frame: %.0f ns, baseline: %.0f ns\n", frame->second, base->second);
    reporter.PrintRatio("sprite list", "BM_SpriteListFrame", "BM_Baseline");
    const double ratio = frame->second / base->second;
    std::printf("%s (target %.0fx)\n", ratio <= kTarget ? "within target" : "OVER TARGET", kTarget);
    return 0;
}
