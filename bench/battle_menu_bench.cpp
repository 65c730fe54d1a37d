// 1,000 battle frames of the menu sequencer: each frame one step of BMenuRunState and one
// run of BMenuRunWindowMode. The states are list scrolls (down and up, each two steps, the
// last popping into a state-2 pop in the same frame) and the modes the command tile-set
// choices, plain pops and a wait, so every frame moves the window line table and both
// queues. Its baseline moves the same work-RAM bytes and words through the same accessors
// (EmuMapRead8/16, EmuMapWrite8/16) without the routines' decisions, in the same run; the
// target is within 20x. The frames must allocate nothing. After the benchmarks, prints
// "battle menu: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle/battle_menu.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kFrames = 1000;
constexpr uint32_t kStateByte = 0x02007B95, kWindowModes = 0x02007BC4;
constexpr uint32_t kLineTable = 0x02000100, kDisplayCopy = 0x02004D64;
constexpr uint32_t kCounter = 0x02007B7B;

void SetUpMenu() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    EmuResetCpuState();
    for (uint32_t r = 0; r < 16; ++r)
        for (uint32_t k = 0; k < 4; ++k) EmuMapWrite16(kLineTable + 16 * r + 4 * k + 2, 0x60 + 4 * r);
    EmuMapWrite8(0x02007B82, 1);  // the held marker moves with the rows
}

// A new scroll when the menu is idle, new modes when the handler is.
void Feed(uint32_t frame) {
    if (EmuMapRead8(kStateByte) == 0) {
        EmuMapWrite8(kStateByte, (frame & 2) ? 24 : 23);
        EmuMapWrite8(kStateByte + 1, 2);
        EmuMapWrite8(kCounter, 3);
    }
    if (EmuMapRead8(kWindowModes) == 0) {
        const uint8_t modes[] = {41, 16, 42, 1};
        for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(kWindowModes + i, modes[i]);
    }
}

void Frames(benchmark::State& state) {
    SetUpMenu();
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (uint32_t f = 0; f < kFrames; ++f) {
            Feed(f);
            BMenuRunState();
            BMenuRunWindowMode();
        }
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frames allocated memory");
}

void PopBytes(uint32_t head, uint32_t n) {
    EmuMapWrite8(head + n - 1, 0);
    for (uint32_t i = 0; i + 1 < n; ++i) EmuMapWrite8(head + i, EmuMapRead8(head + 1 + i));
}

// One scroll step's traffic: the wrap value, ten rows read and written, the copy of
// twelve rows, the counter and the marker.
void ScrollTraffic() {
    EmuMapWrite16(0x02007AD1, EmuMapRead16(kLineTable + 2));
    for (uint32_t r = 0; r < 10; ++r) {
        const uint32_t v = EmuMapRead16(kLineTable + 16 * ((r + 1) % 10) + 2) + 4;
        for (uint32_t k = 0; k < 4; ++k) EmuMapWrite16(kLineTable + 16 * r + 4 * k + 2, v);
    }
    for (uint32_t i = 0; i < 48; ++i) EmuMapWrite16(kDisplayCopy + 4 * i, EmuMapRead16(kLineTable + 2 + 4 * i));
    EmuMapWrite8(kCounter, EmuMapRead8(kCounter) - 1);
    if (EmuMapRead8(0x02007B82) != 0) EmuMapWrite16(0x02007B84, EmuMapRead16(0x02007B84) - 3);
}

void Baseline(benchmark::State& state) {
    SetUpMenu();
    for (auto _ : state) {
        for (uint32_t f = 0; f < kFrames; ++f) {
            Feed(f);
            // The state step: dispatch, a scroll step; every second frame the pop, the
            // popped state 2 and its pop.
            EmuMapRead8(kStateByte);
            ScrollTraffic();
            if (f & 1) {
                PopBytes(kStateByte, 8);
                EmuMapRead8(kStateByte);
                PopBytes(kStateByte, 8);
            }
            // The window mode: the transfer flag, the order word, the head, its work, a pop.
            EmuMapRead8(0x02007B8E);
            EmuMapWrite16(0x02000010, EmuMapRead16(0x02000000));
            const uint32_t mode = EmuMapRead8(kWindowModes);
            if (mode == 41) EmuMapWrite8(0x0200648B, EmuMapRead8(0x0200629F) ? 3 : EmuMapRead8(0x02002F2E) ? 1 : 2);
            if (mode == 1) EmuMapWrite8(0x02007B6B, EmuMapRead8(0x02007BA5) | EmuMapRead8(0x02007BB1));
            PopBytes(kWindowModes, 16);
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle menu", Frames);
    benchmark::RegisterBenchmark("battle menu/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle menu", "battle menu", "battle menu/baseline");
    return 0;
}
