// The circle offsets, one arc frame, the motion points as screen bytes, the heading between
// them and the clamped offset.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"

namespace slot_motion_routines_test {

using motion_fixture::MotionTest;
using motion_fixture::Sine;

// Checks the routines that turn a slot's motion variables into offsets, screen bytes and a
// heading. The slot's words are planted, the slot is made current, the routine runs, and its
// results are read back from the slot, the direct page or the registers. Expected circle and arc
// offsets come from the fixture's own Sine. Here kSlot is a slot number, not an offset, so X is
// expected to come back as 12 x 16 = 192.
constexpr uint32_t kSlot = 12;

class SlotMotionTest : public MotionTest {};

TEST_F(SlotMotionTest, CircleOffsetsReplaceTheOffsetsByDirection) {
    const uint16_t r = Sine(0x40, 100), rn = Sine(0xC0, 100);
    const struct {
        // X reads the sine a quarter turn ahead of Y: direction 0x80 takes X from entry 0xC0 and Y
        // from entry 0x80, which is 0.
        uint8_t direction;
        uint16_t x, y;
    } cases[] = {{0x00, r, 0}, {0x40, 0, r}, {0x80, rn, 0}, {0xC0, 0, rn}};
    for (const auto& c : cases) {
        // Values other than 0 show that the offsets are overwritten, not added to.
        SetW(wram::kAnimSlotOffsetX, kSlot, 0x1111);
        SetW(wram::kAnimSlotOffsetY, kSlot, 0x2222);
        SetW(wram::kAnimSlotVarAC, kSlot, 100);
        SetB(wram::kAnimSlotVarAE, kSlot, c.direction);
        Current(kSlot);
        BAnimSetCircleOffsets();
        EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), c.x) << int(c.direction);
        EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), c.y) << int(c.direction);
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot * 16);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    }
    // Only the low byte of the radius counts: 256 acts as 0, although direction 0x20 lies between
    // the axes and would move both.
    SetW(wram::kAnimSlotVarAC, kSlot, 256);
    SetB(wram::kAnimSlotVarAE, kSlot, 0x20);
    BAnimSetCircleOffsets();
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), 0);
}

TEST_F(SlotMotionTest, ArcFrameRadiusFollowsThePhaseWithAVerticalSway) {
    // VarAF is the peak radius and VarAB the phase. At phase 0 the radius is 0, so what remains in
    // Y is the sway alone.
    SetW(wram::kAnimSlotVarAF, kSlot, 50);
    SetB(wram::kAnimSlotVarAB, kSlot, 0);
    Current(kSlot);
    BAnimStepArcMotion();
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), Sine(0x10, 24));
    SetB(wram::kAnimSlotVarAB, kSlot, 0x40);
    SetB(wram::kAnimSlotVarAE, kSlot, 0x40);
    BAnimStepArcMotion();
    const uint16_t radius = Sine(0x40, 50);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), radius);
    // The cast cuts the sum to the 16 bits of the offset word, because the sway from entry 0x90 is
    // negative and the addition wraps.
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), static_cast<uint16_t>(Sine(0x40, radius) + Sine(0x90, 24)));
    EXPECT_EQ(emu::Get<16>(emu::kX), kSlot * 16);
}

TEST_F(SlotMotionTest, MotionPointsTakeBit8AsOffScreenAndGiveTheHeading) {
    SetW(wram::kAnimSlotFromX, kSlot, 0x0100);
    SetW(wram::kAnimSlotFromY, kSlot, 0x0200);
    SetW(wram::kAnimSlotToX, kSlot, 0xFFF0);
    SetW(wram::kAnimSlotToY, kSlot, 0x0050);
    Current(kSlot);
    BAnimLoadMotionPoints();
    // 0x0100 and 0xFFF0 have bit 8 set and become 0xFF. 0x0200 does not, so its low byte 0x00
    // passes through.
    EXPECT_EQ(Dp(0x7D), 0xFF);
    EXPECT_EQ(Dp(0x7E), 0x00);
    EXPECT_EQ(Dp(0x7F), 0xFF);
    EXPECT_EQ(Dp(0x80), 0x50);
    SetW(wram::kAnimSlotFromX, kSlot, 10);
    SetW(wram::kAnimSlotFromY, kSlot, 10);
    SetW(wram::kAnimSlotToX, kSlot, 42);
    SetW(wram::kAnimSlotToY, kSlot, 42);
    // The points are loaded afresh here: the bytes left from above would head straight down, 0x40,
    // while 32 right and 32 down is an eighth of the circle, 0x20.
    BAnimGetMotionAngle();
    EXPECT_EQ(emu::Get<8>(emu::kA), 0x20);
}

TEST_F(SlotMotionTest, ClampedOffsetKeepsMinus8To247) {
    const struct {
        // c is unsigned and d signed: 0x10 + 0xEC is 16 - 20 = -4, kept as 0xFC. 2 - 11 = -9 falls
        // below the range and 0xF4 + 5 = 249 above it; both give 0xF8, while 0x14 keeps the
        // unclamped low byte, 0xF7 and 0xF9.
        uint8_t c, d, result, low;
    } cases[] = {{0x10, 0xEC, 0xFC, 0xFC}, {0x02, 0xF5, 0xF8, 0xF7}, {0xF0, 0x05, 0xF5, 0xF5},
                 {0xF4, 0x05, 0xF8, 0xF9}, {0xF0, 0x20, 0xF8, 0x10}, {0x00, 0x00, 0x00, 0x00}};
    for (const auto& c : cases) {
        SetDp(0x12, c.c);
        SetDp(0x10, c.d);
        BAnimAddClampedOffset();
        EXPECT_EQ(emu::Get<8>(emu::kA), c.result) << int(c.c) << " " << int(c.d);
        EXPECT_EQ(Dp(0x14), c.low);
    }
}

}  // namespace slot_motion_routines_test
