// Animation opcodes as the player hands them over: 10,000 dispatches of command 0 with
// opcode 0x6D (a counter), 0x72 (a skip on the slot's flag byte, taken), 0x9B (the
// four-way branch on the arrangement) and 0x86 (a sound request), each through
// BAnimRunOpcode with whatever handler is linked. Each baseline makes the same work-RAM
// traffic through the same accessors (the player's pointer steps and register loads, the
// handler's reads and writes as the finished opcode makes them) without the dispatch; the
// target is within 20x. The dispatches must allocate nothing. After the benchmarks, prints
// "<opcode>: <ratio>x baseline" for each.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace {

constexpr int kDispatches = 10000;
constexpr uint32_t kSlot = 0x30;
constexpr uint32_t kBank = 0xE2;  // a ROM bank
constexpr uint32_t kScript = 0x4000;
constexpr uint32_t kBankBase = kEmuRomBase + (kBank & 0x7F) * 0x10000;

constexpr uint32_t kPointer = 0x0200005B, kPointerBank = 0x0200005D;
constexpr uint32_t kCurrentSlot = 0x02007AC9;
constexpr uint32_t kCounter = 0x0200625E;       // counted by 0x6D
constexpr uint32_t kSlotFlags = 0x02006F5B;     // + slot: bit 7 stops 0x72's skip
constexpr uint32_t kArrangement = 0x0200201F;   // 0x9B's choice
constexpr uint32_t kSlotSoundParam = 0x02006F51;  // + slot: 0x86's second parameter
constexpr uint32_t kHitParam = 0x0200E9BC;
constexpr uint32_t kSoundRequest = 0x0200E9BD;  // command, effect, parameter, count

void Plant(uint32_t opcode) {
    const uint8_t script[][10] = {
        {0x00, 0x6D},
        {0x00, 0x72, 0x02, 0x01, 0x01},
        {0x00, 0x9B, 0x00, 0x50, 0x00, 0x51, 0x00, 0x52, 0x00, 0x53},
        {0x00, 0x86, 0x05},
    };
    const int row = opcode == 0x6D ? 0 : opcode == 0x72 ? 1 : opcode == 0x9B ? 2 : 3;
    for (uint32_t i = 0; i < 10; ++i) EmuMemory::Rom()[kBankBase + kScript + i - kEmuRomBase] = script[row][i];
    EmuMapWrite8(kSlotFlags + kSlot, 0);
    EmuMapWrite8(kArrangement, 1);
    EmuMapWrite8(kSlotSoundParam + kSlot, 0x20);
    EmuMapWrite8(kPointerBank, kBank);
}

// The player's command 0 around a handler (the interpreter, or the baseline's traffic), and
// its step after it.
template <typename F>
void Dispatch(F handler) {
    EmuMapWrite16(kPointer, kScript);
    EmuMapWrite16(kCurrentSlot, kSlot);
    EmuMapWrite16(kPointer, (EmuMapRead16(kPointer) + 1) & 0xFFFF);
    const uint32_t opcode = EmuMapRead8(kBankBase + EmuMapRead16(kPointer));
    emu::Put<16>(emu::kX, opcode * 2);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, 1);
    handler();
    emu::Put<16>(emu::kX, EmuMapRead16(kCurrentSlot));
    EmuMapWrite16(kPointer, (EmuMapRead16(kPointer) + 1) & 0xFFFF);
}

template <uint32_t Opcode>
void Measured(benchmark::State& state) {
    Plant(Opcode);
    // Handlers not built yet log through the pending call log, which allocates until it
    // is full: the warm-up fills it.
    for (int i = 0; i < 7 * kDispatches; ++i) Dispatch(BAnimRunOpcode);
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (int i = 0; i < kDispatches; ++i) Dispatch(BAnimRunOpcode);
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the dispatches allocated memory");
}

template <uint32_t Opcode>
void Baseline(benchmark::State& state) {
    Plant(Opcode);
    for (auto _ : state) {
        for (int i = 0; i < kDispatches; ++i) {
            Dispatch([] {
                if constexpr (Opcode == 0x6D) {
                    EmuMapWrite8(kCounter, EmuMapRead8(kCounter) + 1);
                } else if constexpr (Opcode == 0x72) {
                    EmuMapWrite16(kPointer, EmuMapRead16(kPointer) + 1);
                    const uint32_t slot = EmuMapRead16(kCurrentSlot);
                    if ((EmuMapRead8(kSlotFlags + slot) & 0x80) == 0) {
                        const uint32_t d = EmuMapRead8(kBankBase + EmuMapRead16(kPointer));
                        EmuMapWrite16(kPointer, EmuMapRead16(kPointer) + d);
                    }
                } else if constexpr (Opcode == 0x9B) {
                    const uint32_t k = EmuMapRead8(kArrangement) & 3;
                    EmuMapWrite16(0x02000022, 2 * k);
                    const uint32_t at = (EmuMapRead16(kPointer) + 1 + 2 * k) & 0xFFFF;
                    const uint32_t target = EmuMapRead8(kBankBase + at) | EmuMapRead8(kBankBase + at + 1) << 8;
                    EmuMapWrite16(kPointer, (target - 1) & 0xFFFF);
                } else {
                    const uint32_t slot = EmuMapRead16(kCurrentSlot);
                    EmuMapWrite8(0x02000010, EmuMapRead8(kSlotSoundParam + slot));
                    uint32_t effect = EmuMapRead8(kBankBase + EmuMapRead16(kPointer) + 1);
                    if (effect == 0) effect = EmuMapRead8(kHitParam);
                    EmuMapWrite8(kSoundRequest + 1, effect);
                    EmuMapWrite8(kSoundRequest + 2, EmuMapRead8(0x02000010));
                    EmuMapWrite8(kSoundRequest, 0x18);
                    EmuMapWrite8(kSoundRequest + 3, EmuMapRead8(kSoundRequest + 3) + 1);
                    EmuMapWrite16(kPointer, EmuMapRead16(kPointer) + 1);
                }
            });
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("opcode 0x6D", Measured<0x6D>);
    benchmark::RegisterBenchmark("opcode 0x6D/baseline", Baseline<0x6D>);
    benchmark::RegisterBenchmark("opcode 0x72", Measured<0x72>);
    benchmark::RegisterBenchmark("opcode 0x72/baseline", Baseline<0x72>);
    benchmark::RegisterBenchmark("opcode 0x9B", Measured<0x9B>);
    benchmark::RegisterBenchmark("opcode 0x9B/baseline", Baseline<0x9B>);
    benchmark::RegisterBenchmark("opcode 0x86", Measured<0x86>);
    benchmark::RegisterBenchmark("opcode 0x86/baseline", Baseline<0x86>);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("0x6D", "opcode 0x6D", "opcode 0x6D/baseline");
    reporter.PrintRatio("0x72", "opcode 0x72", "opcode 0x72/baseline");
    reporter.PrintRatio("0x9B", "opcode 0x9B", "opcode 0x9B/baseline");
    reporter.PrintRatio("0x86", "opcode 0x86", "opcode 0x86/baseline");
    return 0;
}
