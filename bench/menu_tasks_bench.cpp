// One menu VBlank's queued work through the task list: the palette upload (1 KB), five
// 2 KB tile copies, five 512-byte clears and a 16-register write task, queued and run as a
// menu's OnVBlank runs them. Its baseline moves the same bytes with EmuCopy, EmuFill and
// EmuMapWrite16 directly, in the same run. Queuing and running must allocate nothing.
// After the benchmarks, prints "menu tasks: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/vblank_tasks.h"

namespace {

constexpr uint32_t kWork = 0x02010000;

uint32_t Raw(uint32_t emulated) {
    if (emulated >= kEmuVramBase) return EmuHostAddress(EmuMemory::Vram() + (emulated - kEmuVramBase));
    if (emulated >= kEmuPaletteBase) return EmuHostAddress(EmuMemory::Palette() + (emulated - kEmuPaletteBase));
    return EmuHostAddress(EmuMemory::WorkRam() + (emulated - kEmuWorkRamBase));
}

void Tasks(benchmark::State& state) {
    cTaskList list;
    cDma32CpyTask palette;
    cDma16CpyTask tiles[5];
    cDma32ClrTask clears[5];
    cReg16SetTask regs;
    static cReg16SetTask::Record records[16];
    for (uint32_t i = 0; i < 16; ++i) records[i] = {0x04000010u + 2 * i, static_cast<uint16_t>(i)};
    regs.records = records;
    regs.count = 16;
    palette.Set(Raw(0x05000000), Raw(kWork), 1024);
    for (uint32_t k = 0; k < 5; ++k) {
        tiles[k].Set(Raw(0x06000000 + 0x800 * k), Raw(kWork + 0x400 + 0x800 * k), 0x800);
        clears[k].Set(Raw(0x06008000 + 0x200 * k), 0, 0x200);
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        list.Append(&palette);
        for (uint32_t k = 0; k < 5; ++k) {
            list.Append(&tiles[k]);
            list.Append(&clears[k]);
        }
        list.Append(&regs);
        list.Run();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the queue allocated memory");
}

void Baseline(benchmark::State& state) {
    for (auto _ : state) {
        EmuCopy(kWork, 0x05000000, 1024);
        for (uint32_t k = 0; k < 5; ++k) {
            EmuCopy(kWork + 0x400 + 0x800 * k, 0x06000000 + 0x800 * k, 0x800);
            EmuFill(0, 0x06008000 + 0x200 * k, 0x200);
        }
        for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(0x04000010u + 2 * i, i);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("menu tasks", Tasks);
    benchmark::RegisterBenchmark("menu tasks/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("menu tasks", "menu tasks", "menu tasks/baseline");
    return 0;
}
