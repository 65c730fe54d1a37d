// One mode-7 battle frame of the native hand-over: NBtlLatchVideoRegisters (with the
// mode-7 tiles changed, so 8 KB go to VRAM and 2 KB are cleared), NBtlLatchFrameBuffers,
// NBtlConvertBattleSprites (32 listed sprites, the animated object tiles and a ROM tile
// request) and NBtlServeFrameTransfers (every transfer requested). Its baseline moves the
// same bytes through the same accessors (EmuCopy, EmuFill, the byte and halfword readers
// and writers) without the routines' decisions, in the same run; the target is within 20x.
// The frame must allocate nothing. After the benchmarks, prints
// "battle frame latch: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "machine/bios.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/cpu_state.h"
#include "native/battle_display.h"
#include "native/battle_video.h"
#include "native/battle_sprites.h"

namespace {

void SetUpBattle() {
    EmuScreenMode = kScreenModeBattle;
    EmuMapWrite8(0x02008943, 7);     // BG mode 7
    EmuMapWrite8(0x02006250, 100);   // the selector with the most products
    EmuMapWrite16(0x0200E999, 0x0100);
    EmuMapWrite16(0x0200E99F, 0x0100);
    for (uint32_t i = 0; i < 128; ++i) {
        EmuMapWrite8(0x02000300 + 4 * i, i);
        EmuMapWrite8(0x02000300 + 4 * i + 1, 40 + i % 100);
    }
    EmuMapWrite8(0x02006258, 0);  // rows not held
}

void RequestEverything() {
    BattleVideoState.mode7Dirty = 1;
    for (uint32_t k = 0; k < 32; ++k) {
        BattleSpriteList.binding[k] = -1;
        BattleSpriteList.entry[k] = static_cast<uint8_t>(16 + k);
    }
    BattleSpriteList.count = 32;
    EmuMapWrite8(0x0200648E, 1);  // ROM tiles
    EmuMapWrite8(0x0200648B, 1);  // tile animation A
    EmuMapWrite8(0x02007B8E, 1);  // tile animation B
    EmuMapWrite16(0x02007B91, 0x3000);
    EmuMapWrite8(0x02007B7C, 1);  // map transfer
    EmuMapWrite16(0x02007B7D, 0x5000);
    EmuMapWrite8(0x02007B6F, 1);  // marker rows
    EmuMapWrite8(0x020062E9, 1);  // object rows
    EmuMapWrite16(0x020062EA, 0x0400);
    EmuMapWrite8(0x02000098, EmuMapRead8(0x02000098) + 1);
}

void Frame(benchmark::State& state) {
    SetUpBattle();
    auto frame = [] {
        RequestEverything();
        NBtlLatchVideoRegisters();
        NBtlLatchFrameBuffers();
        NBtlConvertBattleSprites();
        NBtlServeFrameTransfers();
    };
    // Neighbours not built yet answer through the pending call log, which allocates until
    // it is full: the warm-up fills it.
    for (int i = 0; i < 70000; ++i) frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

void CopyBytes(uint32_t source, uint32_t destination, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) EmuMapWrite8(destination + i, EmuMapRead8(source + i));
}

// The same traffic: 13 register bytes, the shadow's affine words, the mode-7 tiles and
// their cleared tail, the palette, 128 sprites read and 48 handheld entries written, the
// object tiles, four ROM pieces, and the frame transfers.
void Baseline(benchmark::State& state) {
    SetUpBattle();
    for (auto _ : state) {
        RequestEverything();
        CopyBytes(0x0200E9CE, 0x03007100, 1);
        CopyBytes(0x02008943, 0x03007105, 4);
        CopyBytes(0x0200894F, 0x03007109, 4);
        CopyBytes(0x0200895F, 0x0300712A, 4);
        for (uint32_t i = 0; i < 6; ++i) EmuDisplayShadow::Write16(kShadowBg2Pa + 2 * i, EmuMapRead16(0x0200E999 + 2 * i));
        EmuCopy(0x02033480, 0x06000000, 0x2000);
        EmuFill(0, 0x06002000, 0x800);
        EmuCopy(0x02007DD4, 0x02021E00, 160);
        EmuCopy(0x0200EBE6, 0x02021EA0, 96);
        EmuCopy(0x02007ED4, 0x02021F00, 256);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < 128; ++i) sum += EmuMapRead8(0x02000300 + 4 * i) + EmuMapRead8(0x02000300 + 4 * i + 1);
        for (uint32_t i = 0; i < 48; ++i) {
            EmuMapWrite16(0x07000000 + 8 * i, sum + i);
            EmuMapWrite16(0x07000002 + 8 * i, i);
            EmuMapWrite16(0x07000004 + 8 * i, i);
        }
        EmuCopy(0x0201A400, 0x06010800, 128);
        EmuCopy(0x0201A000, 0x06010000, 512);
        EmuCopy(0x0201A200, 0x06010400, 512);
        for (uint32_t k = 0; k < 4; ++k) EmuCopy(0x086F1500 + 0x80 * k, 0x06014180 + 1024 * k, 128);
        EmuCopy(0x020091E8, 0x0600D280, 64);
        EmuCopy(0x02000000, 0x06006000, 64);
        EmuCopy(0x02005E4E, 0x0600A000, 128);
        for (uint32_t m = 0; m < 3; ++m) {
            EmuCopy(0x02005C52, 0x0600B072 + 0x200 * m, 12);
            EmuCopy(0x02005C0E, 0x0600B06A + 0x200 * m, 8);
        }
        EmuCopy(0x02006084, 0x06011000, 128);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle frame latch", Frame);
    benchmark::RegisterBenchmark("battle frame latch/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle frame latch", "battle frame latch", "battle frame latch/baseline");
    return 0;
}
