// One battle frame of colour opcodes: 0x80 (the blend levels stepped, three runs of 16
// sprite colours darkened, the monster fade) and 0x71 (the last three palette rows rebuilt
// from the copy), each called as the interpreter calls it. The level step, still pending,
// does its work through a stand-in of the same work, so the frame moves what it will move
// once it is built. The baseline moves
// the same bytes through the same accessors (operands and levels read, 48 colours read from
// the copy and written, the prepared amounts, 96 bytes of the last rows) without the
// opcodes' calls and decisions, in the same run; the target is within 20x. The frame must
// allocate nothing. After the benchmarks, prints "colour opcodes: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "common/pending_call.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kWork = 0x02007DD4, kCopy = 0x02007BD4;
constexpr uint32_t kLevels = 0x0200889F;
constexpr uint32_t kScript = 0x08408000;  // bank 0xC0, offset 0x8000
constexpr uint32_t kRunColours = 16;

// Red one step down: the levels stay at 0 after the first frames.
constexpr uint8_t kFade[4] = {0x80, 0x91, kRunColours, 0x00};

void StepTint() {
    const uint32_t level = EmuMapRead8(kLevels);
    const uint32_t next = level >= 1 ? level - 1 : 0;
    EmuMapWrite8(kLevels, next);
    EmuMapWrite8(0x02000014, next);
    EmuMapWrite8(0x02000016, EmuMapRead8(kLevels + 1));
    EmuMapWrite8(0x02000018, EmuMapRead8(kLevels + 2));
}

void SetUp() {
    for (uint32_t i = 0; i < 4; ++i) EmuMemory::Rom()[kScript + i - kEmuRomBase] = kFade[i];
    EmuMemory::Rom()[kScript + 4 - kEmuRomBase] = 0x71;
    for (uint32_t n = 0; n < 256; ++n) EmuMapWrite16(kCopy + 2 * n, 0x7FFF - n);
    PendingSetAction("BAnimStepTint", StepTint);
}

void Call(void (*handler)(), uint32_t opcode, uint32_t at) {
    EmuMapWrite16(0x0200005B, at);
    EmuMapWrite8(0x0200005D, 0xC0);
    EmuMapWrite16(0x02007AC9, 0x30);
    emu::Put<16>(emu::kX, 2 * opcode);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, 1);
    handler();
}

void Frame() {
    Call(BAnimOpcode80, 0x80, 0x8000);
    Call(BAnimOpcode71, 0x71, 0x8004);
}

void ColourOpcodes(benchmark::State& state) {
    SetUp();
    // The pending level step answers through the call log, which allocates until it is
    // full (65536 calls, one a frame): the warm-up fills it.
    for (int i = 0; i < 66000; ++i) Frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        Frame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

uint32_t ScriptByte(uint32_t pointer) { return EmuMapRead8(0x08400000 + (pointer & 0xFFFF)); }

void ColourOpcodesBaseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        EmuMapWrite16(0x0200005B, 0x8001);
        const uint32_t control = ScriptByte(EmuMapRead16(0x0200005B));
        const uint32_t level = EmuMapRead8(kLevels);
        const uint32_t next = (control & 0x10) && level >= 1 ? level - 1 : level;
        EmuMapWrite8(kLevels, next);
        EmuMapWrite8(0x02000014, next);
        EmuMapWrite8(0x02000016, EmuMapRead8(kLevels + 1));
        EmuMapWrite8(0x02000018, EmuMapRead8(kLevels + 2));
        for (uint32_t group = 0; group < 0x60; group += 0x20) {
            const uint32_t count = ScriptByte(0x8002), start = ScriptByte(0x8003);
            EmuMapWrite8(0x02000010, (start + group) & 0xFF);
            EmuMapWrite8(0x02000011, 1);
            EmuMapWrite8(0x02000012, count);
            EmuMapWrite16(0x02000022, next);
            EmuMapWrite16(0x02000024, 0);
            EmuMapWrite16(0x02000026, 0);
            const uint32_t offset = EmuMapRead16(0x02000010);
            for (uint32_t n = 0; n < count; ++n) {
                const uint32_t c = EmuMapRead16(kCopy + offset + 2 * n);
                EmuMapWrite16(kWork + offset + 2 * n, c - next);
            }
        }
        EmuMapWrite16(0x0200005B, 0x8003);
        for (uint32_t k = 0; k < 96; ++k) {
            EmuMapWrite8(kWork + 0x1A0 + k, 0);
            if (k % 32 >= 24) EmuMapWrite8(kWork + 0x1A0 + k, EmuMapRead8(kCopy + 0x1A0 + k));
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("colour opcodes", ColourOpcodes);
    benchmark::RegisterBenchmark("colour opcodes/baseline", ColourOpcodesBaseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("colour opcodes", "colour opcodes", "colour opcodes/baseline");
    return 0;
}
