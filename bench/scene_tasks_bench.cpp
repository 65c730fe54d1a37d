// One frame of each scene task engine: DemoRunTasks with 128 moving actors (DemoActorTask)
// and EndRunTasks with 64 drawing tasks, each showing 4-piece frames of a two-frame script,
// so that the sprite table fills and the later tasks only step their animations. Their
// baselines do the same work-RAM and ROM traffic through the same accessors (the byte
// and word readers and writers of the memory map) without the engines' decisions, in the
// same run; the target is within 20x. A frame must allocate nothing. After the
// benchmarks, prints "demo tasks: <ratio>x baseline" and "ending tasks: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/demos/demo_tasks.h"
#include "game/ending/ending_tasks.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/demos.h"
#include "wram/ending.h"

namespace {

constexpr uint32_t kEndBank = 0xC8;
constexpr uint32_t kPieces = 4;

uint32_t RomAt(uint32_t bank, uint32_t offset) { return kEmuRomBase + (bank - 0x80) * 0x10000 + offset; }

// Two 4-piece frames at 0x1000 and 0x1020 and a script at 0x1100 showing each for two
// frames, then starting over.
void PlantAnimation(uint32_t bank) {
    for (uint32_t f = 0; f < 2; ++f) {
        const uint32_t frame = RomAt(bank, 0x1000 + 0x20 * f);
        EmuMapWrite8(frame, kPieces);
        for (uint32_t p = 0; p < kPieces; ++p) {
            EmuMapWrite8(frame + 1 + 4 * p, 8 * p | (p == 1 ? 0x80 : 0));
            EmuMapWrite8(frame + 2 + 4 * p, 4 * p);
            EmuMapWrite8(frame + 3 + 4 * p, 10 + p + f);
            EmuMapWrite8(frame + 4 + 4 * p, 0x30);
        }
    }
    const uint32_t script = RomAt(bank, 0x1100);
    const uint8_t records[] = {0x00, 0x10, 2, 0x20, 0x10, 2, 0x00, 0x00, 0xFF};
    for (uint32_t i = 0; i < sizeof records; ++i) EmuMapWrite8(script + i, records[i]);
}

void SetUpDemo() {
    std::memset(EmuMemory::WorkRam(), 0, 0x10000);
    EmuResetCpuState();
    PlantAnimation(kDemoScriptBank);
    DemoInitTasks();
    for (uint32_t i = 0; i < 128; ++i) {
        EmuSetA(i / 16);
        EmuSetY(0x1000 + i);
        EmuContinuation = &DemoActorTask;
        DemoCreateTask();
        const uint32_t x = EmuGetX();
        EmuMapWrite16(wram::demo::kDemoTaskScript + x, 0x1100);
        EmuMapWrite16(wram::demo::kDemoTaskPosX + x, i << 9);
        EmuMapWrite16(wram::demo::kDemoTaskVelX + x, 0x0080);
        EmuMapWrite16(wram::demo::kDemoTaskVelY + x, 0x0040);
    }
}

void EndBody() {
    if ((EmuGetA() & 0xFF) == 0) {
        EmuMapWrite8(wram::end::kEndTaskState + EmuGetX(), 1);
        EndStartAnimation();
    }
    EndDrawTaskSprite();
    EmuFlags |= 1;
}

void SetUpEnding() {
    std::memset(EmuMemory::WorkRam(), 0, 0x10000);
    EmuResetCpuState();
    PlantAnimation(kEndBank);
    EmuMapWrite32(kEndSizeBitTable, 0x02082080);
    EndInitTasks();
    for (uint32_t i = 0; i < 64; ++i) {
        EmuSetA(i / 8);
        EmuSetY(0x2000 + i);
        EmuContinuation = &EndBody;
        EndCreateTask();
        const uint32_t x = EmuGetX();
        EmuMapWrite16(wram::end::kEndTaskScript + x, 0x1100);
        EmuMapWrite16(wram::end::kEndTaskBank + x, kEndBank << 8);
        EmuMapWrite16(wram::end::kEndTaskPosX + x, i << 10);
        EmuMapWrite16(wram::end::kEndTaskAttr + x, i & 1 ? 0x0A : 0);
    }
}

template <void (*SetUp)(), void (*Run)()>
void Frame(benchmark::State& state) {
    SetUp();
    for (int i = 0; i < 100; ++i) Run();
    const long before = g_allocations.load();
    for (auto _ : state) {
        Run();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

// The traffic of one task's turn in the run loop and of one animation step: the slot's
// tag, state and current-task words, the script pointer and the record's timer.
uint32_t SlotTraffic(uint32_t tag, uint32_t state, uint32_t script, uint32_t anim, uint32_t x, uint32_t bank) {
    uint32_t sum = EmuMapRead16(tag + x) + EmuMapRead8(state + x);
    EmuMapWrite16(0x0200001D, x);
    EmuMapWrite16(0x020000EB, EmuMapRead16(script + x));
    EmuMapWrite8(0x020000ED, bank);
    const uint32_t timer = EmuMapRead8(anim + x + 1);
    sum += EmuMapRead8(RomAt(bank, 0x1102 + EmuMapRead8(anim + x)));
    EmuMapWrite8(anim + x + 1, timer ^ 1);
    EmuMapWrite16(0x020000E7, EmuMapRead16(RomAt(bank, 0x1100)));
    return sum + EmuMapRead8(RomAt(bank, 0x1000)) + EmuMapRead16(0x02000021) + EmuMapRead8(state + x + 1);
}

// One piece: its four ROM bytes, the size bit and the high-table byte, the task's
// position and attribute bytes, the scratch bytes, the entry and the four counters.
void PieceTraffic(uint32_t bank, uint32_t p, uint32_t posX, uint32_t posY, uint32_t attr, uint32_t x,
                  uint32_t entry) {
    const uint32_t piece = RomAt(bank, 0x1001 + 4 * p);
    const uint32_t xb = EmuMapRead8(piece);
    EmuMapWrite8(0x02000024, EmuMapRead8(0x02000024) | EmuMapRead8(0x02000023));
    EmuMapWrite8(0x02000500 + entry / 4, EmuMapRead8(0x02000024) + EmuMapRead16(0x0200000C));
    EmuMapWrite8(0x020000E0, xb + EmuMapRead8(posX + x + 1));
    EmuMapWrite8(0x020000E1, EmuMapRead8(piece + 1) + EmuMapRead8(posY + x + 1));
    EmuMapWrite8(0x020000E2, EmuMapRead8(piece + 2));
    EmuMapWrite8(0x020000E3, EmuMapRead8(piece + 3) + EmuMapRead8(attr + x));
    EmuMapWrite8(0x02000023, EmuMapRead8(0x02000023) - 1);
    const uint32_t at = 0x02000000 + EmuMapRead16(0x0200000A);
    for (uint32_t b = 0; b < 4; ++b) EmuMapWrite8(at + b, EmuMapRead8(0x020000E0 + b));
    EmuMapWrite16(0x0200000A, 0x0300 + 4 * (entry + 1));
    EmuMapWrite16(0x02000021, EmuMapRead16(0x02000021) - 1);
    EmuMapWrite8(0x020000E6, EmuMapRead8(0x020000E6) - 1);
}

void DemoBaseline(benchmark::State& state) {
    SetUpDemo();
    using namespace wram::demo;
    for (auto _ : state) {
        uint32_t sum = 0;
        EmuMapWrite16(0x02000021, 128);
        for (uint32_t x = 0; x < 0x100; x += 2) {
            sum += SlotTraffic(kDemoTaskTag, kDemoTaskState, kDemoTaskScript, kDemoTaskAnimIndex, x, kDemoScriptBank);
            sum += EmuMapRead8(0x02000033);
            for (uint32_t a : {kDemoTaskPosX, kDemoTaskPosY})
                EmuMapWrite16(a + x, EmuMapRead16(a + x) + EmuMapRead16(a + 0x400 + x));
            if (x < 64)
                for (uint32_t p = 0; p < kPieces; ++p)
                    PieceTraffic(kDemoScriptBank, p, kDemoTaskPosX, kDemoTaskPosY, kDemoTaskAttr, x, 2 * x + p);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}

void EndingBaseline(benchmark::State& state) {
    SetUpEnding();
    using namespace wram::end;
    for (auto _ : state) {
        uint32_t sum = 0;
        EmuMapWrite16(0x02000021, 128);
        for (uint32_t x = 0; x < 0x80; x += 2) {
            sum += SlotTraffic(kEndTaskTag, kEndTaskState, kEndTaskScript, kEndTaskAnimIndex, x, kEndBank);
            sum += EmuMapRead8(kEndTaskBank + x + 1);
            if (x < 64)
                for (uint32_t p = 0; p < kPieces; ++p)
                    PieceTraffic(kEndBank, p, kEndTaskPosX, kEndTaskPosY, kEndTaskAttr, x, 2 * x + p);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("demo tasks", Frame<&SetUpDemo, &DemoRunTasks>);
    benchmark::RegisterBenchmark("demo tasks/baseline", DemoBaseline);
    benchmark::RegisterBenchmark("ending tasks", Frame<&SetUpEnding, &EndRunTasks>);
    benchmark::RegisterBenchmark("ending tasks/baseline", EndingBaseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("demo tasks", "demo tasks", "demo tasks/baseline");
    reporter.PrintRatio("ending tasks", "ending tasks", "ending tasks/baseline");
    return 0;
}
