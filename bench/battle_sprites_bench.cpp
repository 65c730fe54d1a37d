// One composed battle frame of sprites: the frame-start clear, the roulette step, the
// composition of ten figures in draw order (four party members, two drawn from their sheets,
// with status pictures, shadows and numbers; six monsters drawn from their pictures, two
// with numbers), every figure with a full group of eight animation slots, and the pointer
// entries with the turn marker. 112 sprites: every emitted entry is used. Its baseline
// moves the same work-RAM bytes through the same accessors (the byte readers and writers)
// and fills the list, without the routines' decisions, in the same run; the target is
// within 20x. The frame must allocate nothing. After the benchmarks, prints
// "battle sprites: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_pointers.h"
#include "native/battle_sprites.h"
#include "render/texture_slots.h"

namespace {

constexpr int kSlotsPerGroup = 8;
constexpr int kSprites = 112;
uint8_t g_picture[4];

void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v & 0xFF); }
void W16(uint32_t a, uint32_t v) {
    W8(a, v);
    W8(a + 1, v >> 8);
}

void SetUpBattle() {
    for (uint32_t n = 0; n < 128; ++n) {
        EmuMapWrite32(0x0200A154 + 4 * n, n / 4);
        W8(0x0200A754 + 4 * n, 1u << (2 * (n % 4)));
        W8(0x0200A554 + 4 * n, 3u << (2 * (n % 4)));
    }
    W8(0x0200EC8D, 0x21);
    W8(0x02007B11, 1);
    for (const uint32_t mask : {0x0200617Eu, 0x0200201Eu, 0x02006164u, 0x0200E9BBu, 0x020088A5u}) W8(mask, 0x3F);
    W8(0x0200617F, 0x0F);
    W8(0x0200201D, 0x0F);
    for (uint32_t p = 0; p < 4; ++p) {
        const uint32_t figure = 0x0200618A + 32 * p;
        W8(0x02002EAE + 32 * p, p);
        W16(figure, 150 + 20 * p);
        W16(figure + 2, 50 + 20 * p);
        W8(figure + 24, p + 1);  // status picture kind
        W16(0x02008007 + 2 * p, 140 + 20 * p);
        W8(0x02008017 + 2 * p, 40 + 20 * p);
    }
    for (uint32_t m = 0; m < 6; ++m) {
        W8(0x020080BC + 2 * m, 0xFF);
        W16(0x02008097 + 2 * m, 20 + 16 * m);
        W16(0x020080A3 + 2 * m, 40 + 10 * m);
        W8(0x0200888D + m, 4);
        W16(0x02007FE3 + 2 * m, 20 + 16 * m);
        W8(0x02007FFB + 2 * m, 30 + 10 * m);
        GfxGetTextureSlot(4 + m)->pixels = g_picture;
    }
    GfxGetTextureSlot(18)->pixels = g_picture;
    GfxGetTextureSlot(19)->pixels = g_picture;
    // Ten full slot groups, every slot in front of its figure.
    W8(0x02007AE1, kSlotsPerGroup);
    W8(0x02007AE2, kSlotsPerGroup);
    for (uint32_t s = 0; s < 10 * kSlotsPerGroup; ++s) {
        const uint32_t slot = 0x020064B1 + 16 * s;
        W8(slot, 1);
        W16(slot + 1, 20 + 2 * s);
        W16(slot + 3, 30 + s);
        W8(slot + 6, s);
    }
    // Draw order: monsters behind, the party in front.
    const int order[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (uint32_t r = 0; r < 10; ++r) W16(0x02007A1A + 4 * r + 2, order[r]);
    // The turn marker over party slot 2.
    W8(0x02006302, 1);
    W8(0x0200629D, 2);
}

// The numbers start again every frame: four party members and monsters 0 and 1.
void StartNumbers() {
    for (uint32_t f = 0; f < 6; ++f) {
        W8(0x02007B12 + f, 0x81);
        W8(0x02007B12 + 10 + f, 0);
    }
}

void Frame(benchmark::State& state) {
    SetUpBattle();
    auto frame = [] {
        StartNumbers();
        BattleSpriteList.count = 0;
        NBtlClearBattleSprites();
        W8(0x02000071, 16);
        NBtlUpdateTargetRoulette();
        NBtlComposeBattleSprites();
        NBtlBuildPointerSprites();
    };
    // Neighbours not built yet answer through the pending call log, which allocates until
    // it is full: the warm-up fills it.
    for (int i = 0; i < 2000; ++i) frame();
    if (BattleSpriteList.count != kSprites) state.SkipWithError("the frame did not emit every sprite");
    const long before = g_allocations.load();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

// The same traffic: the clear of 112 entries and the high table, the draw order, the
// party records and monster arrays read, each slot record and its cell record read, and
// 112 sprites written and listed.
void Baseline(benchmark::State& state) {
    SetUpBattle();
    for (auto _ : state) {
        StartNumbers();
        BattleSpriteList.count = 0;
        for (uint32_t a = 0x02000501; a <= 0x0200051C; ++a) W8(a, 0);
        for (uint32_t a = 0x02000340; a < 0x02000500; ++a) W8(a, 0xE0);
        uint32_t sum = 0;
        for (uint32_t a = 0x02007A1A; a < 0x02007A1A + 40; ++a) sum += EmuMapRead8(a);
        for (uint32_t a = 0x0200618A; a < 0x0200618A + 128; ++a) sum += EmuMapRead8(a);
        for (uint32_t a = 0x02002EAE; a < 0x02002EAE + 128; a += 2) sum += EmuMapRead8(a);
        for (uint32_t a = 0x02007FE3; a < 0x020080C3; a += 2) sum += EmuMapRead8(a);
        for (uint32_t s = 0; s < 10 * kSlotsPerGroup; ++s)
            for (uint32_t b = 0; b < 10; ++b) sum += EmuMapRead8(0x020064B1 + 16 * s + b) + EmuMapRead8(0x0200CE14 + b % 4);
        for (int k = 0; k < kSprites; ++k) {
            const uint32_t at = 0x02000300 + 4u * (16 + k);
            W8(at, sum + k);
            W8(at + 1, k);
            W8(at + 2, k);
            W8(at + 3, 0x30);
            BattleSpriteList.binding[k] = -1;
            BattleSpriteList.entry[k] = static_cast<uint8_t>(16 + k);
        }
        BattleSpriteList.count = kSprites;
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle sprites", Frame);
    benchmark::RegisterBenchmark("battle sprites/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle sprites", "battle sprites", "battle sprites/baseline");
    return 0;
}
