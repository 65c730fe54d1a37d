// The heading and distance between two points on the 8 x 8 cell grid, the angle table, the
// slot's aim and command 0x8D.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"

namespace heading_aim_commands_test {

using motion_fixture::Distance;
using motion_fixture::MotionTest;

// Checks how two points become a heading of 256 steps to the circle, with 0x00 right, 0x40 down,
// 0x80 left and 0xC0 up, and a distance taken from the grid cell of their differences. The points
// go into direct page 0x7D-0x80 and the results come back in the bytes after them, so each set has
// to be read before the next lookup overwrites it. BAnimAimSlot works from the same four bytes and
// keeps its result in the current slot, while command 0x8D takes the start from the slot's
// from-point and the end from its operands.
class HeadingTest : public MotionTest {
protected:
    void Heading(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) {
        SetDp(0x7D, x1);
        SetDp(0x7E, y1);
        SetDp(0x7F, x2);
        SetDp(0x80, y2);
        BAnimComputeHeading();
    }
};

TEST_F(HeadingTest, QuadrantsDistanceAndCell) {
    struct Case {
        uint32_t x1, y1, x2, y2;
        uint8_t heading;
        uint32_t row, column;
    };
    // Differences are cut to whole cells before the angle is looked up: 50 to 100 gives 50 / 8 =
    // 6, and 50,50 to 53,70 gives row 2, column 0, so the 3 pixels across are lost and the heading
    // is straight down. Identical points head up, because cell 0 holds 0x40 and equal ys count as
    // not below.
    const Case cases[] = {
        {50, 50, 50, 50, 0xC0, 0, 0},   {50, 50, 50, 100, 0x40, 6, 0}, {50, 100, 50, 50, 0xC0, 6, 0},
        {50, 50, 100, 50, 0x00, 0, 6},  {100, 50, 50, 50, 0x80, 0, 6}, {50, 50, 53, 70, 0x40, 2, 0},
        {10, 10, 42, 42, 0x20, 4, 4},   {42, 42, 10, 10, 0xA0, 4, 4},  {10, 42, 42, 10, 0xE0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        Heading(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Dp(0x85), c.heading);
        EXPECT_EQ(DpW(0x8C), c.row * 32 + c.column);
        EXPECT_EQ(emu::Get<16>(emu::kX), c.row * 32 + c.column);
        EXPECT_EQ(DpW(0x86), Distance(c.row, c.column));
    }
}

TEST_F(HeadingTest, DifferencesAndSigns) {
    Heading(200, 10, 10, 10);
    EXPECT_EQ(Dp(0x81), 190);
    EXPECT_EQ(Dp(0x82), 0x00);
    EXPECT_EQ(DpW(0x88), 190);
    EXPECT_EQ(Dp(0x83), 0);
    EXPECT_EQ(Dp(0x84), 0x00) << "equal ys: not below";
    EXPECT_EQ(DpW(0x8A), 0);
    Heading(10, 10, 200, 30);
    // The byte is start minus end modulo 256, 10 - 200 + 256 = 66; the borrow sets the sign byte
    // and the word at 0x88 keeps the magnitude.
    EXPECT_EQ(Dp(0x81), 66);
    EXPECT_EQ(Dp(0x82), 0xFF);
    EXPECT_EQ(DpW(0x88), 190);
    EXPECT_EQ(Dp(0x83), 236);
    EXPECT_EQ(Dp(0x84), 0xFF);
    EXPECT_EQ(DpW(0x8A), 20);
    Heading(10, 30, 10, 30);  // equal: no borrow, so no sign
    EXPECT_EQ(Dp(0x81), 0);
    EXPECT_EQ(Dp(0x82), 0x00);
    EXPECT_EQ(Dp(0x83), 0);
    EXPECT_EQ(Dp(0x84), 0x00);
}

TEST_F(HeadingTest, AngleTableWithinOneStepOfTheExactAngle) {
    const uint8_t* t = anim_motion::AnimAtanTable();
    // No single rounding rule gives these entries: 1 over 6 is 6.73 steps and 1 over 7 is 5.78,
    // yet both are stored as 6.
    const uint8_t row1[] = {0x40, 0x20, 0x12, 0x0D, 0x0A, 0x08, 0x06, 0x06};
    const uint8_t row3[] = {0x40, 0x32, 0x28, 0x20, 0x1A, 0x15, 0x12, 0x10};
    for (uint32_t c = 0; c < 8; ++c) {
        EXPECT_EQ(t[32 + c], row1[c]) << c;
        EXPECT_EQ(t[96 + c], row3[c]) << c;
    }
    EXPECT_EQ(t[31 * 32 + 30], 0x20);
    EXPECT_EQ(t[31 * 32 + 31], 0x20);
    EXPECT_EQ(t[0], 0x40);
    for (uint32_t i = 1; i < 32; ++i) {
        EXPECT_EQ(t[i], 0) << "row 0 column " << i;
        EXPECT_EQ(t[i * 32], 0x40) << "row " << i;
    }
    for (uint32_t r = 1; r < 32; ++r)
        for (uint32_t c = 1; c < 32; ++c) {
            const double exact = std::atan2(double(r), double(c)) * 128 / 3.14159265358979323846;
            // The kept entry of row 3, column 5 lies a hair past a whole step (21 for 22.02).
            EXPECT_LE(std::fabs(t[r * 32 + c] - exact), 1.02) << r << "," << c;
        }
}

TEST_F(HeadingTest, AimSlotStoresTheAimAndStepsThePointerBack) {
    anim_command_driver::SetPointer(0x1234);
    Current(5);
    // Starts non-zero so that the 0 expected below must come from the aim.
    SetW(wram::kAnimSlotVarAC, 5, 0x1234);
    SetDp(0x7D, 10);
    SetDp(0x7E, 10);
    SetDp(0x7F, 42);
    SetDp(0x80, 42);
    BAnimAimSlot();
    EXPECT_EQ(B(wram::kAnimSlotVarAA, 5), 32);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, 5), 0x20);
    EXPECT_EQ(W(wram::kAnimSlotVarAF, 5), Distance(4, 4));
    EXPECT_EQ(W(wram::kAnimSlotVarAC, 5), 0);
    EXPECT_EQ(anim_command_driver::PointerOffset(), 0x1233u);
    EXPECT_EQ(anim_command_driver::PointerBank(), anim_command_driver::kScriptBank);
    EXPECT_EQ(emu::Get<16>(emu::kX), 5u * 16);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

TEST_F(HeadingTest, Command8DTakesBit8AsOffScreenAndConsumesTwoOperands) {
    SetW(wram::kAnimSlotFromX, 3, 0x0120);
    SetW(wram::kAnimSlotFromY, 3, 0x0040);
    EXPECT_EQ(Run({0x8D, 0x40, 0x40, 0x01}, 3), 3);
    EXPECT_EQ(Dp(0x7D), 0xFF);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, 3), 0x80);
    // The x difference after the replacement: 0xFF - 0x40.
    EXPECT_EQ(B(wram::kAnimSlotVarAA, 3), 0xBF);
    // Bit 8 is clear here, so x is just its low byte 0x00, now left of the target, and the heading
    // flips to the right.
    SetW(wram::kAnimSlotFromX, 3, 0x0200);
    EXPECT_EQ(Run({0x8D, 0x40, 0x40, 0x01}, 3), 3);
    EXPECT_EQ(Dp(0x7D), 0x00);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, 3), 0x00);
}

}  // namespace heading_aim_commands_test
