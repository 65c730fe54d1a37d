// One battle frame of line-table opcodes: 0x55 (the stretch: both words of the 151 line
// offsets), 0x50 (random offsets into the second layer's lines), 0x39 (the colour wave over
// the colour line bytes), 0x5F (the colour gradient from both ends) and 0x76 (the skew over
// 64 lines from the slot's line), each called as the interpreter calls it. The baseline makes
// the same work-RAM traffic through the same accessors (the operand reads and pointer steps,
// the counts, levels and phases read and stored, every line entry written, the scratch words)
// without the opcodes' calls and decisions, in the same run; the target is within 20x. The
// frame must allocate nothing. After the benchmarks, prints "line opcodes: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/random_table.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kSlot = 0x30;
constexpr uint32_t kBank = 0xC0;
constexpr uint32_t kScript = 0x08408000;  // bank 0xC0, offset 0x8000
constexpr uint32_t kLines = 151;
constexpr uint32_t kSkewLines = 64;
constexpr uint32_t kSlotLine = 120;  // the skew's lines 57-120 all inside the table

constexpr uint32_t kLineOffsetsA = wram::kBtlLayerScrollTable;
constexpr uint32_t kLineOffsetsB = wram::kEffectLayer2OffsetX.address;
constexpr uint32_t kColourBytes = wram::kColourLineTable + 2;

// Opcode and operand pairs, one after the other.
constexpr uint8_t kFrameScript[] = {0x55, 0x01, 0x50, 0x00, 0x39, 0x02, 0x5F, 0x01, 0x76, 0x03};

void SetUp() {
    for (uint32_t i = 0; i < sizeof kFrameScript; ++i) EmuMemory::Rom()[kScript + i - kEmuRomBase] = kFrameScript[i];
    wram::kLineStretchCount.Set(32);
    EmuMapWrite8(wram::kAnimSlotFlip + kSlot, 0);
    EmuMapWrite8(wram::kAnimSlotFromY + kSlot, kSlotLine);
    EmuMapWrite16(wram::kAnimSlotVarAC + kSlot, 0);
}

// The interpreter's entry around one handler (or the baseline's traffic in its place).
template <typename F>
void Call(F handler, uint32_t opcode, uint32_t at) {
    EmuMapWrite16(wram::btl::kAnimScriptPtr.address, at);
    EmuMapWrite8(wram::btl::kAnimScriptBank.address, kBank);
    EmuMapWrite16(wram::kAnimCurrentSlot.address, kSlot);
    emu::Put<16>(emu::kX, 2 * opcode);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, 1);
    handler();
}

void Frame() {
    Call(BAnimOpcode55, 0x55, 0x8000);
    Call(BAnimOpcode50, 0x50, 0x8002);
    Call(BAnimOpcode39, 0x39, 0x8004);
    Call(BAnimOpcode5F, 0x5F, 0x8006);
    Call(BAnimOpcode76, 0x76, 0x8008);
}

void LineOpcodes(benchmark::State& state) {
    SetUp();
    // The stretch count leaves 1-150 after 150 frames and says so once: the warm-up passes it.
    for (int i = 0; i < 1000; ++i) Frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        Frame();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the frame allocated memory");
}

// The operand after the pointer, read as a handler reads it.
uint32_t Operand() {
    const uint32_t base = EmuBankToRegionBase(EmuMapRead8(wram::btl::kAnimScriptBank.address));
    return EmuMapRead8(base + ((EmuMapRead16(wram::btl::kAnimScriptPtr.address) + 1) & 0xFFFF));
}

void Advance() {
    const uint32_t p = wram::btl::kAnimScriptPtr.address;
    EmuMapWrite16(p, EmuMapRead16(p) + 1);
}

void Stretch() {
    Operand();
    const uint32_t n = EmuMapRead16(wram::kLineStretchCount.address);
    const uint32_t v = EmuMapRead16(wram::kEffectLayer1OffsetY.address);
    const uint32_t h = EmuMapRead16(wram::kEffectLayer1OffsetX.address);
    for (uint32_t k = 0; k < kLines; ++k) EmuMapWrite16(kLineOffsetsA + 4 * k + 2, v - k);
    EmuMapWrite16(wram::kLineStretchCount.address, n + 1);
    for (uint32_t k = 0; k < kLines; ++k) EmuMapWrite16(kLineOffsetsA + 4 * k, h);
    Advance();
}

void RandomOffsets() {
    const uint32_t w = EmuMapRead16(wram::btl::kFrameCounter.address);
    EmuMapRead8(wram::kAnimSlotFlip + EmuMapRead16(wram::kAnimCurrentSlot.address));
    const uint32_t a = 2 * w + 1, b = 8 * w + 1;
    EmuMapWrite16(0x02000010, b);
    EmuMapWrite16(0x02000012, a);
    for (uint32_t i = 0; i < kLines; ++i) EmuMapWrite16(kLineOffsetsB + 4 * i, (RandomTable[i] | RandomTable[i + 1] << 8) - a);
    EmuMapWrite16(0x02000014, 0);
    Advance();
}

void Wave() {
    const uint32_t level = (EmuMapRead8(wram::kColourLineLevel.address) + Operand()) & 0xFF;
    EmuMapWrite8(wram::kColourLineLevel.address, level);
    EmuMapWrite8(kColourBytes, 0xE0);
    const uint32_t phase = EmuMapRead8(wram::kColourLinePhase.address);
    for (uint32_t j = 1; j <= 32; ++j)
        for (uint32_t copy = 0; copy < 4; ++copy) EmuMapWrite8(kColourBytes + 4 * (j + 32 * copy), (phase + j) & 0x8F);
    for (uint32_t line = 129; line < kLines; ++line) EmuMapWrite8(kColourBytes + 4 * line, EmuMapRead8(kColourBytes + 4 * (line - 128)));
    EmuMapWrite8(wram::kColourLinePhase.address, phase + 1);
    Advance();
}

void Gradient() {
    const uint32_t level = (EmuMapRead8(wram::kColourLineLevel.address) + Operand()) & 0xFF;
    EmuMapWrite8(wram::kColourLineLevel.address, level);
    EmuMapWrite8(0x02000012, level);
    EmuMapWrite8(kColourBytes, 0xE0);
    for (uint32_t i = 0; i < 76; ++i) {
        EmuMapWrite8(0x02000010, i);
        EmuMapWrite8(kColourBytes + 4 * (1 + i), ((i >> 2) - level) | 0x80);
        EmuMapWrite8(kColourBytes + 4 * (kLines - i), ((i >> 2) - level) | 0x80);
    }
    EmuMapWrite8(0x02000010, 76);
    Advance();
    EmuMapWrite8(wram::kColourLinePhase.address, EmuMapRead8(wram::kColourLinePhase.address) + 1);
    emu::Put<16>(emu::kX, EmuMapRead16(wram::kAnimCurrentSlot.address));
}

void Skew() {
    const uint32_t d = Operand();
    Advance();
    const uint32_t slot = EmuMapRead16(wram::kAnimCurrentSlot.address);
    const uint32_t s = (EmuMapRead16(wram::kAnimSlotVarAC + slot) + d) & 0xFFFF;
    EmuMapWrite16(wram::kAnimSlotVarAC + slot, s);
    EmuMapWrite16(0x02000010, s);
    EmuMapRead8(wram::kAnimSlotFlip + slot);
    uint32_t line = EmuMapRead8(wram::kAnimSlotFromY + slot), fraction = 0, sum = 0;
    for (uint32_t n = 0; n < kSkewLines; ++n, --line) {
        fraction += s;
        sum += (fraction >> 8) & 0xFF;
        fraction &= 0xFF;
        EmuMapWrite16(kLineOffsetsA + 4 * line, sum);
        EmuMapWrite16(0x02000018, kSkewLines - 1 - n);
    }
    EmuMapWrite16(0x02000012, fraction);
    EmuMapWrite8(0x02000014, 0);
    EmuMapWrite16(0x02000016, sum);
    emu::Put<16>(emu::kA, 0);
}

void LineOpcodesBaseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        Call(Stretch, 0x55, 0x8000);
        Call(RandomOffsets, 0x50, 0x8002);
        Call(Wave, 0x39, 0x8004);
        Call(Gradient, 0x5F, 0x8006);
        Call(Skew, 0x76, 0x8008);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("line opcodes", LineOpcodes);
    benchmark::RegisterBenchmark("line opcodes/baseline", LineOpcodesBaseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("line opcodes", "line opcodes", "line opcodes/baseline");
    return 0;
}
