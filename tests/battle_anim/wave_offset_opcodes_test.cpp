// Wave-motion and offset opcodes: the eight-direction step, the wobble, the waves on either
// axis and their phase, the fixed vertical wave, the offsets cleared, the base height shifted
// and back, and the wave that picks the frame add.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/figure_opcode_fixture.h"

namespace wave_offset_opcodes_test {

using namespace figure_opcode_fixture;

class WaveOffset : public FigureOpcodeTest {};

TEST_F(WaveOffset, Opcode52StepsByTheFrameCountInEightDirections) {
    struct Case {
        uint8_t count;
        int dx, dy;
    };
    // Count 8 expects the same step as 0, so the direction repeats after eight counts. A straight
    // step is 7 and a diagonal one is 5 on each axis, close to 7 divided by the square root of 2.
    for (const Case& c : {Case{0, 0, 7}, Case{2, 7, 0}, Case{8, 0, 7}, Case{1, 5, 5}, Case{4, 0, -7}}) {
        SetB(0x0200000E, c.count);
        SetSlotW(kOffsetX, 0x0100);
        SetSlotW(kOffsetY, 0x0200);
        EXPECT_EQ(Run(0x52), 0u);
        EXPECT_EQ(SlotW(kOffsetX), Signed(0x0100 + c.dx)) << int(c.count);
        EXPECT_EQ(SlotW(kOffsetY), Signed(0x0200 + c.dy)) << int(c.count);
    }
}

TEST_F(WaveOffset, Opcode5DWobblesAndTurnsOnceIn64Runs) {
    SetSlotB(kPhase, 0x10);
    SetSlotW(kOffsetY, 0);
    int sum = 0;
    for (int i = 0; i < 64; ++i) {
        // The angle is four times the phase as it stands before the run steps it. It starts at
        // 0x10 x 4 = 0x40, and 64 runs later 0x50 x 4 = 0x140 keeps only 0x40, one full turn.
        sum += ScaledSine(((0x10 + i) * 4) & 0xFF, 24);
        Run(0x5D);
        EXPECT_EQ(SlotW(kOffsetY), Signed(sum)) << i;
    }
    EXPECT_EQ(SlotB(kPhase), 0x50);
    EXPECT_EQ(SlotB(kWaveAngle), 0) << "the second angle is not touched";
}

TEST_F(WaveOffset, Opcodes61And62ReplaceOneOffsetAndStepThePhase) {
    struct Case {
        uint8_t op, amplitude, step, bits, phase;
        uint32_t field, other;
    };
    // The bits are ORed into the phase, not added: 0x50 with 0x40 stays 0x50. Step 0xFF moves the
    // phase back by one, 0x20 to 0x1F, and amplitude 0 still overwrites the field.
    for (const Case& c : {Case{0x61, 40, 3, 0x00, 0x20, kOffsetY, kOffsetX}, Case{0x62, 40, 0xFF, 0x40, 0x20, kOffsetX, kOffsetY},
                          Case{0x61, 40, 1, 0x40, 0x50, kOffsetY, kOffsetX}, Case{0x61, 0, 9, 0x00, 0x30, kOffsetY, kOffsetX}}) {
        SetSlotB(kPhase, c.phase);
        SetSlotW(c.field, 0x1234);
        SetSlotW(c.other, 0x5678);
        EXPECT_EQ(Run(c.op, {c.amplitude, c.step, c.bits}), 3u);
        EXPECT_EQ(SlotW(c.field), Signed(ScaledSine(c.phase | c.bits, c.amplitude))) << int(c.op) << " " << int(c.bits);
        EXPECT_EQ(SlotW(c.other), 0x5678);
        EXPECT_EQ(SlotB(kPhase), static_cast<uint8_t>(c.phase + c.step));
    }
}

TEST_F(WaveOffset, Opcode63UsesTheSecondAngleAndStepZeroKeepsIt) {
    for (uint8_t step : {0x00, 0x10}) {
        SetSlotB(kWaveAngle, 0xC0);
        SetSlotB(kPhase, 0x33);
        // The wave reads the angle before stepping it, so both steps give -15. 126 x 32 = 4032
        // shifts down to 15 and is negated afterwards; shifting -4032 would give -16.
        EXPECT_EQ(Run(0x63, {step}), 1u);
        EXPECT_EQ(SlotW(kOffsetY), Signed(-15)) << "-((126 x 32) >> 8)";
        EXPECT_EQ(SlotB(kWaveAngle), static_cast<uint8_t>(0xC0 + step));
        EXPECT_EQ(SlotB(kPhase), 0x33);
    }
}

TEST_F(WaveOffset, Opcode66ClearsBothOffsets) {
    SetSlotW(kOffsetX, 0xFFF0);
    SetSlotW(kOffsetY, 0x0010);
    SetSlotW(kBaseX, 0x0077);
    EXPECT_EQ(Run(0x66), 0u);
    EXPECT_EQ(SlotW(kOffsetX), 0);
    EXPECT_EQ(SlotW(kOffsetY), 0);
    EXPECT_EQ(SlotW(kBaseX), 0x0077);
}

TEST_F(WaveOffset, Opcodes6AAnd6BShiftTheBaseHeightOneWayAndBack) {
    SetSlotW(kBaseY, 0x0005);
    SetSlotB(kD05, 3);
    SetSlotB(kSlotB02, 0x40);
    Run(0x6A);
    // 5 becomes -495, held as 0xFE11 in the 16-bit word, so opcode 6B has to come back across the
    // wrap below zero.
    EXPECT_EQ(SlotW(kBaseY), Signed(5 + 12 - 0x200));
    Run(0x6B);
    EXPECT_EQ(SlotW(kBaseY), 0x0005);
    EXPECT_EQ(W(0x02000010), 12);
    EXPECT_EQ(W(0x02000012), 0x200);
}

TEST_F(WaveOffset, Opcode75AddsTheWaveAndPicksTheFrameAdd) {
    struct Case {
        uint8_t phase, frameAdd;
    };
    // The results follow bits 4 and 5 of the phase: 00 gives 1, 01 gives 2, 10 and 11 give 0. The
    // phase is read before its step, since 0x8F would otherwise become 0x90 and give 2.
    for (const Case& c : {Case{0x00, 1}, Case{0x8F, 1}, Case{0x10, 2}, Case{0x9F, 2}, Case{0x20, 0}, Case{0xFF, 0}}) {
        SetSlotB(kPhase, c.phase);
        SetSlotW(kOffsetY, 0x0100);
        EXPECT_EQ(Run(0x75, {32, 1, 0x40}), 3u);
        EXPECT_EQ(SlotB(kFrameAdd), c.frameAdd) << int(c.phase);
        EXPECT_EQ(SlotW(kOffsetY), Signed(0x100 + ScaledSine(c.phase | 0x40, 32))) << int(c.phase);
        EXPECT_EQ(SlotB(kPhase), static_cast<uint8_t>(c.phase + 1)) << "wraps from 0xFF to 0";
    }
}

TEST_F(WaveOffset, Opcode75WithStepZeroAddsTheSameOffsetEveryRun) {
    SetSlotB(kPhase, 0x30);
    SetSlotW(kOffsetY, 0);
    // The runs add up because this opcode adds to the offset, where 61 and 62 replace it.
    for (int i = 1; i <= 3; ++i) {
        Run(0x75, {20, 0, 0x00});
        EXPECT_EQ(SlotW(kOffsetY), Signed(i * ScaledSine(0x30, 20)));
    }
    EXPECT_EQ(SlotB(kPhase), 0x30);
}

}  // namespace wave_offset_opcodes_test
