// One battle frame of the display steps around the host frame: the frame effect step (line
// channels, table serve, enable register), the figure masks and composition, the party
// pose refresh, one member's status look, the frame counters with a timer rebuild, the
// background stream (one 2 KB slice to VRAM) and the background animation of background 46
// (two 8-colour rotations). Its baseline moves the same work-RAM, ROM and register bytes
// through the same accessors (the byte and halfword readers and writers, EmuCopy) without
// the routines' decisions, in the same run; the target is within 20x. The frame must
// allocate nothing. After the benchmarks, prints "battle frame steps: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

void SetUpBattle() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EmuMapWrite8(0x0200201E, 0x3F);
    EmuMapWrite8(0x0200617E, 0x3F);
    EmuMapWrite8(0x0200607C, 0x3F);
    EmuMapWrite8(0x0200201D, 0x0F);
    EmuMapWrite8(0x0200617F, 0x0F);
    for (uint32_t i = 0; i < 4; ++i) {
        EmuMapWrite8(0x020062ED + i, 1);
        EmuMapWrite8(0x020062F1 + i, 4 + i);
        EmuMapWrite8(0x02006195 + 32 * i, 2);  // change-only poses
    }
    EmuMapWrite8(0x0200ECC4, 0x40);  // timer row shown
    EmuMapWrite16(0x02001189, 7199);
    EmuMapWrite8(0x0200009A, 1);      // stream on
    EmuMapWrite16(0x0200EC8D, 46);    // two rotations
    EmuMapWrite8(0x02007FE0, 0x83);
    EmuMapWrite8(0x02007FE1, 0x84);
    EmuMapWrite8(0x02007FE2, 0x85);
}

void PerFrame() {
    EmuMapWrite8(0x02006262, 0);  // the timer tiles are rebuilt every frame
    EmuMapWrite8(0x02007B68, 1);  // channel 3 reloads
}

void Steps() {
    PerFrame();
    BGfxStepFrameEffects();
    BGfxUpdateFigureMasks();
    BGfxRefreshPartyPoses();
    BGfxUpdateMemberStatusLook();
    BGfxUpdateFrameCounters();
    BGfxStreamBackgroundVram();
    BGfxAnimateBackground();
}

void Frame(benchmark::State& state) {
    SetUpBattle();
    // Neighbours not built yet answer through the pending call log, which allocates until
    // it is full: the warm-up fills it.
    for (int i = 0; i < 70000; ++i) Steps();
    const long before = g_allocations.load();
    for (auto _ : state) {
        Steps();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

void CopyBytes(uint32_t source, uint32_t destination, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) EmuMapWrite8(destination + i, EmuMapRead8(source + i));
}
uint32_t ReadBytes(uint32_t source, uint32_t n) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += EmuMapRead8(source + i);
    return sum;
}

// The same traffic: channel records and requests, masks and entries, pose records, the
// member's colours and status bytes, counters and timer tiles, the slice and the palettes.
void Baseline(benchmark::State& state) {
    SetUpBattle();
    for (auto _ : state) {
        PerFrame();
        uint32_t sum = 0;
        // Frame effects: channel 3 and 7 records, requests, shadow and enable register.
        CopyBytes(0x086205F6, 0x03007330, 5);
        CopyBytes(0x08620600, 0x03007370, 5);
        EmuMapWrite8(0x03007337, 0x7E);
        EmuMapWrite8(0x03007377, 0x7E);
        sum += ReadBytes(0x02007B68, 3);
        EmuMapWrite8(0x02007B68, 0);
        sum += ReadBytes(0x02007FE0, 3) + ReadBytes(0x02007B5D, 1);
        EmuMapWrite8(0x02007BC3, EmuMapRead8(0x02007BC3) | 0x80);
        EmuMapWrite8(0x0300720C, EmuMapRead8(0x02007BC3));
        // Masks and entries.
        sum += ReadBytes(0x0200201E, 1) + ReadBytes(0x0200617E, 1) + ReadBytes(0x0200607C, 1);
        EmuMapWrite8(0x020088A5, sum);
        sum += ReadBytes(0x020062ED, 8) + ReadBytes(0x0200201D, 1) + ReadBytes(0x0200617F, 1) + ReadBytes(0x02007B3A, 1);
        // Poses.
        for (uint32_t s = 0; s < 4; ++s) {
            sum += ReadBytes(0x020061A1 + 32 * s, 1) + ReadBytes(0x02006195 + 32 * s, 3);
            EmuMapWrite8(0x0200002C, s);
        }
        // Status look.
        CopyBytes(0x02008181, 0x02007F54, 24);
        sum += ReadBytes(0x020061A0, 1) + ReadBytes(0x02000098, 1);
        CopyBytes(0x02002EC1, 0x02000036, 4);
        sum += ReadBytes(0x02000036, 4);
        // Counters and timer tiles.
        EmuMapWrite8(0x02002F45, 0);
        sum += ReadBytes(0x0200E9CB, 1) + ReadBytes(0x02002F4B, 1) + ReadBytes(0x0200626D, 1) +
               ReadBytes(0x0200E9C4, 1) + ReadBytes(0x0200000A, 1);
        EmuMapWrite16(0x0200000E, EmuMapRead16(0x0200000E) + 1);
        sum += ReadBytes(0x0200ECC4, 1) + ReadBytes(0x02006262, 1);
        EmuMapWrite8(0x02006262, 60);
        for (int d = 0; d < 2; ++d) {
            EmuMapWrite16(0x0200002C, EmuMapRead16(0x02001189));
            EmuMapWrite16(0x0200002E, 60);
            EmuMapWrite16(0x02000030, sum);
            EmuMapWrite16(0x02000032, sum);
        }
        for (uint32_t t = 0; t < 5; ++t) EmuMapWrite8(0x02006263 + 2 * t, sum + t);
        EmuMapWrite8(0x02000047, 0);
        // Stream: one slice, through channel 7's registers.
        EmuMapWrite16(0x03007116, 0x3C00);
        EmuMapWrite8(0x03007374, 0x7E);
        EmuMapWrite16(0x03007372, 0xC614);
        EmuMapWrite16(0x03007375, 0x0800);
        EmuMapWrite8(0x03007370, 0x01);
        EmuMapWrite8(0x03007371, 0x18);
        EmuMapWrite8(0x0300720B, 0x80);
        EmuCopy(0x0200C614, 0x06007800, 0x800);
        // Animation: the palette copy and the two rotations.
        for (uint32_t x = 0; x < 96; x += 2) EmuMapWrite16(0x0200EBE6 + x, EmuMapRead16(0x02007E74 + x));
        for (uint32_t g = 0; g < 2; ++g) {
            for (uint32_t j = 0; j < 8; ++j) {
                const uint16_t c = EmuMapRead16(0x0200EBE8 + 64 * g + 2 * j);
                EmuMapWrite16(0x0200EC46 + 32 * g + 2 * j, c);
                EmuMapWrite16(0x0200EC56 + 32 * g + 2 * j, c);
            }
            for (uint32_t j = 0; j < 8; ++j)
                EmuMapWrite16(0x0200EBE8 + 64 * g + 2 * j, EmuMapRead16(0x0200EC46 + 32 * g + 2 * j + 2));
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle frame steps", Frame);
    benchmark::RegisterBenchmark("battle frame steps/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle frame steps", "battle frame steps", "battle frame steps/baseline");
    return 0;
}
