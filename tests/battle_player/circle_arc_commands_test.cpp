// Commands 0x92-0x97: growing radius, set radius, scattered, exact and overshooting aims,
// and the arc steps; a growth that never ends is stopped by the step budget.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/anim_frame_log.h"
#include "battle_player/motion_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "native/random_table.h"

namespace circle_arc_commands_test {

using motion_fixture::Distance;
using motion_fixture::MotionTest;
using motion_fixture::Sine;

// Runs motion commands 0x92-0x97 one at a time on a single slot and compares the slot's fields
// with values worked out here. The aiming commands 0x94, 0x95 and 0x97 store an angle, a distance
// and a span and set the radius to 0. Command 0x92 then grows that radius up to the distance, and
// 0x96 steps a phase whose pace depends on the span. Run answers how far the script moved, or -1
// while the command loops back. The last test plays whole scripts through BAnimPlay instead.
constexpr uint32_t kSlot = 6;
// Direct-page index into RandomTable; 0x94 moves it from 7 to 9, two draws per aim, even when the
// scatter settings allow no spread.
constexpr uint32_t kRandomIndex = 0x72;

class CircleArcTest : public MotionTest {};

TEST_F(CircleArcTest, Command92ShowsTheRadiusThenGrowsItUntilTheDistance) {
    SetW(wram::kAnimSlotVarAF, kSlot, 25);
    SetW(wram::kAnimSlotVarAC, kSlot, 0);
    // Each run shows the old radius before adding the step, so the offset lags one run behind: 0
    // is shown and 10 stored, then 10 shown and 20 stored, then 30 reaches the distance 25 and the
    // command goes on.
    EXPECT_EQ(Run({0x92, 10, 3}, kSlot), -1);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 10);
    EXPECT_EQ(B(wram::kAnimSlotVarAB, kSlot), 10);
    EXPECT_EQ(Run({0x92, 10, 3}, kSlot), -1);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), Sine(0x40, 10));
    EXPECT_EQ(Run({0x92, 10, 3}, kSlot), 3);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 30);
    // n = 0 goes on below the distance; distance 0 grows once and goes on.
    SetW(wram::kAnimSlotVarAC, kSlot, 0);
    EXPECT_EQ(Run({0x92, 10, 0}, kSlot), 3);
    SetW(wram::kAnimSlotVarAF, kSlot, 0);
    EXPECT_EQ(Run({0x92, 5, 3}, kSlot), 3);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 15);
}

TEST_F(CircleArcTest, Command93SetsTheRadius) {
    SetW(wram::kAnimSlotOffsetX, kSlot, 9);
    // A value with a non-zero high byte shows that the whole radius word is replaced, not only its
    // low byte.
    SetW(wram::kAnimSlotVarAC, kSlot, 0x1234);
    EXPECT_EQ(Run({0x93, 0}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0);
    EXPECT_EQ(Run({0x93, 50}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), Sine(0x40, 50));
}

// The to-point x a scatter setting gives for the random byte at index `i`.
uint8_t Scattered(uint32_t setting, uint32_t toX, uint32_t i) {
    // Setting 8 gives v = 16, so the scaled random byte lies in 0-31 and the offset in -16 to 15;
    // settings 0 and 1 give v = 0 and no scatter.
    const int v = ((setting >> 1) << 2) & 0xFF;
    const int offset = ((((2 * v) & 0xFF) * RandomTable[i & 0xFF]) >> 8) - v;
    const int sum = int(toX) + offset;
    // Sums from -8 to -1 wrap to 0xF8-0xFF, and a sum outside the range becomes 0xF8: 0xF4 + 15 =
    // 259 and 4 - 16 = -12 both end there.
    return (sum >= -8 && sum <= 247) ? static_cast<uint8_t>(sum) : 0xF8;
}

TEST_F(CircleArcTest, Command94AimsAtAScatteredToPoint) {
    for (uint32_t setting : {0u, 1u}) {
        SetDp(kRandomIndex, 7);
        SetB(wram::kAnimSlotVarA5, kSlot, setting);
        SetB(wram::kAnimSlotVarA6, kSlot, setting);
        SetW(wram::kAnimSlotFromX, kSlot, 10);
        SetW(wram::kAnimSlotFromY, kSlot, 10);
        SetW(wram::kAnimSlotToX, kSlot, 42);
        SetW(wram::kAnimSlotToY, kSlot, 42);
        SetB(wram::kAnimSlotVarAA, kSlot, 0x77);
        SetW(wram::kAnimSlotVarAC, kSlot, 9);
        EXPECT_EQ(Run({0x94}, kSlot), 1);
        EXPECT_EQ(Dp(0x7F), 42);
        EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0x20);
        // Distances are looked up in units of 8 pixels: 42 - 10 = 32 on each axis gives 4 and 4.
        EXPECT_EQ(W(wram::kAnimSlotVarAF, kSlot), Distance(4, 4));
        EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0);
        EXPECT_EQ(B(wram::kAnimSlotVarAA, kSlot), 0x77);
        EXPECT_EQ(Dp(kRandomIndex), 9);
    }
    for (uint32_t i = 0; i < 256; i += 17) {
        for (uint32_t toX : {100u, 0xF4u, 0x04u}) {
            SetDp(kRandomIndex, i);
            SetB(wram::kAnimSlotVarA5, kSlot, 8);
            SetW(wram::kAnimSlotToX, kSlot, toX);
            Run({0x94}, kSlot);
            const int shift = int(int8_t(Dp(0x10)));
            EXPECT_GE(shift, -16);
            EXPECT_LE(shift, 15);
            EXPECT_EQ(Dp(0x7F), Scattered(8, toX, i)) << i << " " << toX;
        }
    }
}

TEST_F(CircleArcTest, Command95AimsExactly) {
    // From x lies beyond one byte and counts as 0xFF: 0xFF - 0x7F = 0x80 is the span, and the
    // angle 0x80 points left. The low byte 0x30 alone would put the start left of the target.
    SetW(wram::kAnimSlotFromX, kSlot, 0x0130);
    SetW(wram::kAnimSlotFromY, kSlot, 50);
    SetW(wram::kAnimSlotToX, kSlot, 0x7F);
    SetW(wram::kAnimSlotToY, kSlot, 50);
    SetW(wram::kAnimSlotVarAC, kSlot, 7);
    EXPECT_EQ(Run({0x95}, kSlot), 1);
    EXPECT_EQ(B(wram::kAnimSlotVarAA, kSlot), 0x80);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0x80);
    EXPECT_EQ(W(wram::kAnimSlotVarAF, kSlot), Distance(0, 16));
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0);
}

TEST_F(CircleArcTest, Command96TakesFortyThreeOrSixtyFourRunsAndDrawsTheBackHalfInPass2) {
    // The phase ends at 0x80 or above: a span below 0x80 steps it by 3 (43 x 3 = 129), a larger
    // one by 2 (64 x 2 = 128).
    for (const auto& [span, runs] : {std::pair{0x7Fu, 43}, std::pair{0x80u, 64}}) {
        SetB(wram::kAnimSlotVarAA, kSlot, span);
        SetB(wram::kAnimSlotVarAB, kSlot, 0);
        SetB(wram::kAnimSprPass, kSlot, 0);
        SetW(wram::kAnimSlotVarAF, kSlot, 40);
        int n = 1;
        while (Run({0x96, 3}, kSlot) == -1) {
            ++n;
            ASSERT_LT(n, 200);
            if (B(wram::kAnimSlotVarAB, kSlot) < 0x40) {
                EXPECT_EQ(B(wram::kAnimSprPass, kSlot), 0);
            }
        }
        EXPECT_EQ(n, runs) << span;
        EXPECT_EQ(B(wram::kAnimSprPass, kSlot), 1);
    }
    SetB(wram::kAnimSlotVarAA, kSlot, 0);
    // One step of 3 lands exactly on 0x80. The pass stays 0, so finishing does not by itself
    // select pass 2.
    SetB(wram::kAnimSlotVarAB, kSlot, 0x7D);
    SetB(wram::kAnimSprPass, kSlot, 0);
    EXPECT_EQ(Run({0x96, 3}, kSlot), 2);
    EXPECT_EQ(B(wram::kAnimSlotVarAB, kSlot), 0x80);
    EXPECT_EQ(B(wram::kAnimSprPass, kSlot), 0);
}

TEST_F(CircleArcTest, Command97OvershootsTheToPoint) {
    const struct {
        uint16_t fromX, toX;
        // The aim goes 0x20 past the to-point: 0x40 becomes 0x60, 0xF0 is held at 0xF8, and 0x10
        // wraps to 0xF0, whose byte distance from 0x80 is 0x70.
        uint8_t aimed, span;  // span: |from x - aimed x| (8-bit), on a level line
    } cases[] = {{0x20, 0xF0, 0xF8, 0xD8}, {0x80, 0x10, 0xF0, 0x70}, {0x20, 0x40, 0x60, 0x40}};
    for (const auto& c : cases) {
        SetB(wram::kAnimSlotVarA5, kSlot, 8);
        SetW(wram::kAnimSlotFromX, kSlot, c.fromX);
        SetW(wram::kAnimSlotToX, kSlot, c.toX);
        SetW(wram::kAnimSlotFromY, kSlot, 50);
        SetW(wram::kAnimSlotToY, kSlot, 50);
        SetW(wram::kAnimSlotVarAC, kSlot, 5);
        EXPECT_EQ(Run({0x97, 0x00}, kSlot), 2);
        EXPECT_EQ(Dp(0x7F), c.aimed) << c.toX;
        EXPECT_EQ(B(wram::kAnimSlotVarAA, kSlot), c.span) << c.toX;
        EXPECT_EQ(W(wram::kAnimSlotVarAF, kSlot), Distance(0, c.span >> 3)) << c.toX;
        EXPECT_EQ(B(wram::kAnimSlotVarAA, kSlot), Dp(0x88));
        EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), Dp(0x85));
        EXPECT_EQ(W(wram::kAnimSlotVarAF, kSlot), DpW(0x86));
        EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0);  // phase 0: radius 0
        EXPECT_EQ(B(wram::kAnimSlotVarAB, kSlot), 0);
    }
}

class RunawayMotionTest : public anim_frame_log::AnimPlayerTest {};

// Commands that loop back by 2 without progress never reach a frame byte: the budget ends
// each such slot.
TEST_F(RunawayMotionTest, LoopsWithoutProgressEndTheirSlots) {
    // This fixture does not build on MotionTest, so the test fills the distance table itself
    // before the scripts run.
    motion_fixture::FillDistanceTable();
    Plant(0x1000, {0x92, 0x00, 0x02, 0x01, 0xFF});  // radius step 0
    Plant(0x1100, {0xC6, 0x00, 0x02, 0x01, 0xFF});  // speed 0
    Plant(0x1200, {0xC1, 0x00, 0x02, 0x01, 0xFF});  // radius step 0
    StartSlot(2, 0x1000);
    // A distance above 0 is needed: with 0, command 0x92 would go on at once instead of looping.
    SetSlotW(wram::kAnimSlotVarAF, 2, 100);
    StartSlot(3, 0x1100);
    SetSlotW(wram::kAnimSlotToX, 3, 200);
    SetSlotW(wram::kAnimSlotToY, 3, 200);
    StartSlot(4, 0x1200);
    SetSlotW(wram::kAnimSlotVarAF, 4, 100);
    BAnimPlay();
    for (uint32_t n : {2u, 3u, 4u}) EXPECT_EQ(SlotB(wram::kAnimSlotKind, n), 0) << n;
    // Stops the test before log[0] is read from an empty log.
    ASSERT_FALSE(log.empty());
    for (uint32_t n : {2u, 3u, 4u}) EXPECT_EQ(Spr(log[0], wram::kAnimSprShown, n), 0) << n;
}

}  // namespace circle_arc_commands_test
