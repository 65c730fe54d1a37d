// Opcodes that build the per-line tables and the transform matrix through which an animation
// bends, stretches and masks the battle picture: random line offsets (0x50, 0x56), a stretch
// that slides the picture down line by line (0x55), a window letterbox (0x59), a vertical
// colour gradient (0x5F), a field of falling lines (0x5A-0x5C), a ramp over the line shifts
// (0x6E), a constant fill (0x70) and a rotating, shrinking matrix (0x5E). They only write
// work RAM; the native line builder draws the tables each frame.
#include <algorithm>
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/random_table.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kLines = 151;
constexpr uint32_t kLineOffsetsA = wram::kBtlLayerScrollTable;     // 4-byte line entries
constexpr uint32_t kLineOffsetsB = wram::kEffectLayer2OffsetX.address;
constexpr uint32_t kWindowEdges = wram::kBattleWindowLineRecords + 2;  // left, right; 4 bytes a line
constexpr uint32_t kColourBytes = wram::kColourLineTable + 2;         // 4 bytes a line
constexpr uint32_t kLineShifts = wram::kBtlLayerScrollSource;         // 64 entries, 4 bytes apart
constexpr uint32_t kShiftEntries = 64;
constexpr uint32_t kFallingLines = 32;

// Direct page scratch.
constexpr EmuWord kFirstAmount{0x02000010};   // random offsets: for a negative random word
constexpr EmuWord kSecondAmount{0x02000012};  // for a positive one
constexpr EmuWord kOffsetsDone{0x02000014};
constexpr EmuWord kLetterboxLines{0x02000010};  // 4 n
constexpr EmuByte kGradientLoop{0x02000010};
constexpr EmuByte kGradientLevel{0x02000012};
constexpr EmuByte kMatrixAngle{0x02000012};
constexpr EmuWord kRampAccumulator{0x02000022};
constexpr EmuWord kRampWhole{0x02000023};  // the accumulator's high byte and the byte above it
constexpr EmuWord kRampStep{0x02000026};
constexpr EmuByte kSineFactor{0x02000024};
constexpr EmuWord kScaledSine{0x02000028};

constexpr uint16_t kOpenWindow = 0xF708;   // edges 8 and 247
constexpr uint16_t kClosedWindow = 0x00FF;  // left 255, right 0: nothing shows
constexpr uint32_t kLetterboxPairs = 76;    // (0, 151), (1, 150) ... (75, 76)
constexpr uint16_t kStretchReset = 32;

uint32_t FirstWord(uint32_t table, uint32_t k) { return table + 4 * k; }
uint32_t SecondWord(uint32_t table, uint32_t k) { return table + 4 * k + 2; }

bool SlotUnmirrored() { return EmuMapRead8(wram::kAnimSlotFlip + wram::kAnimCurrentSlot.Get()) == 0; }

// Random line offsets into the first word of every entry of `table`; the amounts come from
// the frame count, and the pattern from fixed places of the random table.
void RandomLineOffsets(uint32_t table, bool negateWhenUnmirrored) {
    const uint32_t w = wram::btl::kFrameCounter.Word().Get();
    uint32_t a = (2 * w) & 0xFFFF, b = (8 * w) & 0xFFFF;
    if (SlotUnmirrored()) {
        if (negateWhenUnmirrored) {
            a = (0x10000 - a) & 0xFFFF;
            b = (0x10000 - b) & 0xFFFF;
        } else {
            a = (a + 1) & 0xFFFF;
            b = (b + 1) & 0xFFFF;
        }
    }
    kFirstAmount.Set(b);
    kSecondAmount.Set(a);
    for (uint32_t i = 0; i < kLines; ++i) {
        const uint32_t r = RandomTable[i] | RandomTable[i + 1] << 8;
        EmuMapWrite16(FirstWord(table, i), r - ((r & 0x8000) ? b : a));
    }
}

}  // namespace

extern "C" {

void BAnimSetWindowLetterbox() {
    // The pairs run from both ends to the middle: more than 76 would pass it and write
    // beyond the table, so a larger count closes the whole window.
    const uint32_t n = std::min<uint32_t>(anim_script::Operand(1), kLetterboxPairs);
    if (n == 0) {
        for (uint32_t k = 0; k < kLines; ++k) EmuMapWrite16(kWindowEdges + 4 * k, kOpenWindow);
    } else {
        kLetterboxLines.Set(4 * n);
        for (uint32_t i = 0; i < kLetterboxPairs; ++i) {
            const uint16_t edges = i < n ? kClosedWindow : kOpenWindow;
            EmuMapWrite16(kWindowEdges + 4 * i, edges);
            EmuMapWrite16(kWindowEdges + 4 * (kLines - i), edges);
        }
    }
    anim_script::Advance(1);
    wram::kBtlLineTableCopy.Set(wram::kBtlLineTableCopy.Get() + 1);
}

void BAnimStepFallingLines() {
    for (uint32_t k = 0; k < kFallingLines; ++k) {
        const uint32_t delay = wram::kFallingDelays + 4 * k, speed = wram::kFallingSpeeds + 4 * k;
        if (EmuMapRead16(delay) != 0) {
            EmuMapWrite16(delay, EmuMapRead16(delay) - 1);
            continue;
        }
        const uint32_t v = (EmuMapRead16(speed) - 8) & 0xFFFF;
        EmuMapWrite16(speed, v);
        EmuMapWrite16(FirstWord(kLineShifts, k), EmuMapRead16(FirstWord(kLineShifts, k)) + v);
    }
}

void BAnimSeedFallingLines() {
    for (uint32_t k = 0; k < kFallingLines; ++k) {
        EmuMapWrite16(wram::kFallingDelays + 4 * k, RandomTable[4 * k] & 31);
        EmuMapWrite16(wram::kFallingSpeeds + 4 * k, 0);
    }
}

void BAnimClearFallingLines() {
    for (uint32_t table : {wram::kFallingDelays, wram::kFallingSpeeds, kLineShifts})
        for (uint32_t i = 0; i < 128; i += 2) EmuMapWrite16(table + i, 0);
}

void BAnimSetColourGradient() {
    const uint32_t level = (wram::kColourLineLevel.Get() + anim_script::Operand(1)) & 0xFF;
    wram::kColourLineLevel.Set(level);
    kGradientLevel.Set(level);
    EmuMapWrite8(kColourBytes, 0xE0);
    for (uint32_t i = 0; i < kLetterboxPairs; ++i) {
        kGradientLoop.Set(i);
        uint32_t v = ((i >> 2) - level) & 0xFF;
        if (v & 0x80) v = 0;
        EmuMapWrite8(kColourBytes + 4 * (1 + i), v | 0x80);
        EmuMapWrite8(kColourBytes + 4 * (kLines - i), v | 0x80);
    }
    kGradientLoop.Set(kLetterboxPairs);
    anim_script::Advance(1);
    wram::kColourLinePhase.Set(wram::kColourLinePhase.Get() + 1);
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
}

// Adds the whole part of a growing accumulator to each line shift: a linear ramp whose step
// is whatever an earlier opcode left in the step word.
void BAnimAddLineRamp() {
    kRampAccumulator.Set(0);
    for (uint32_t k = 0; k < kShiftEntries; ++k) {
        const uint32_t entry = FirstWord(kLineShifts, k);
        EmuMapWrite16(entry, EmuMapRead16(entry) + kRampWhole.Get());
        kRampAccumulator.Set(kRampAccumulator.Get() + kRampStep.Get());
    }
}

void BAnimFillLineTableBWord2() {
    const uint32_t value = wram::kEffectLayer2ReferenceY.Get() - wram::kEffectLayer2ScreenY.Get();
    for (uint32_t k = 0; k < 32; ++k) EmuMapWrite16(SecondWord(kLineOffsetsB, k), value);
    emu::Put<16>(emu::kX, emu::Get<8>(emu::kX));
    emu::Put<16>(emu::kY, emu::Get<8>(emu::kY));
}

void BAnimOpcode50() {
    RandomLineOffsets(kLineOffsetsB, false);
    kOffsetsDone.Set(0);
    anim_script::Advance(1);  // the operand is stepped over, never read
}

void BAnimOpcode55() {
    if (anim_script::Operand(1) == 0) {
        wram::kLineStretchCount.Set(kStretchReset);
        anim_script::Advance(1);
        return;
    }
    // The count belongs to 1-150; outside it the lines still stop at the table's end.
    const uint32_t n = wram::kLineStretchCount.Get();
    const uint32_t v = wram::kEffectLayer1OffsetY.Get(), h = wram::kEffectLayer1OffsetX.Get();
    for (uint32_t k = 0; k < kLines; ++k) EmuMapWrite16(SecondWord(kLineOffsetsA, k), k < n ? v : v - (k - n));
    if (n == 0 || n > kLines - 1) {
        static bool said = false;
        btl::LogOnce(said, "a line stretch ran with a line count outside 1-150: drawn up to the last line");
    }
    wram::kLineStretchCount.Set(n + 1);
    for (uint32_t k = 0; k < kLines; ++k) EmuMapWrite16(FirstWord(kLineOffsetsA, k), h);
    anim_script::Advance(1);
}

void BAnimOpcode56() { RandomLineOffsets(kLineOffsetsA, true); }

void BAnimOpcode59() { BAnimSetWindowLetterbox(); }
void BAnimOpcode5A() { BAnimStepFallingLines(); }
void BAnimOpcode5B() { BAnimSeedFallingLines(); }
void BAnimOpcode5C() { BAnimClearFallingLines(); }

// The matrix turns with the frame count and shrinks by 2 each run.
void BAnimOpcode5E() {
    const uint32_t theta = (0x100 - 2 * wram::btl::kFrameCounter.Get()) & 0xFF;
    kMatrixAngle.Set(theta);
    kSineFactor.Set(wram::kEffectMatrixRadius.Get());
    emu::Put<16>(emu::kA, theta);
    BAnimScaledSine();
    const uint32_t s = kScaledSine.Get();
    wram::kBtlMode7MatrixA.Set(s);
    wram::kBtlMode7MatrixD.Set(s);
    kSineFactor.Set(wram::kEffectMatrixRadius.Get());
    emu::Put<16>(emu::kA, (theta + 0x40) & 0xFF);
    BAnimScaledSine();
    const uint32_t c = kScaledSine.Get();
    wram::kBtlMode7MatrixB.Set(c);
    wram::kBtlMode7MatrixC.Set(0x10000 - c);
    wram::kEffectMatrixRadius.Set(wram::kEffectMatrixRadius.Get() - 2);
}

void BAnimOpcode5F() { BAnimSetColourGradient(); }
void BAnimOpcode6E() { BAnimAddLineRamp(); }
void BAnimOpcode70() { BAnimFillLineTableBWord2(); }

}  // extern "C"
