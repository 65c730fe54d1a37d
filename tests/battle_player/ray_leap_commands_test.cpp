// Ray leaps 0xA0, 0xA1 with the figure placed on the ray and lifted on its jump arc, and
// the slot steered home by 0xED.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace ray_leap_commands_test {

using motion_fixture::MotionTest;
using motion_fixture::Sine;

// This is a slot index; the player's X register holds it times 16, as PlaceAt checks. Party figure
// records are 32 bytes apart.
constexpr uint32_t kSlot = 16;
constexpr uint32_t kMember = 2;

class RayLeapTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        // The actor code selects the party figure that the leap moves, so without it the figure
        // checks would look at the wrong record.
        SetB(wram::kAnimSlotActor, kSlot, kMember);
    }
    uint16_t Height() { return Fig(wram::kPartyFigureHeight, kMember); }
    uint16_t PlaceAt(uint32_t radius, uint32_t distance) {
        SetW(wram::kAnimSlotVarAC, kSlot, radius);
        SetW(wram::kAnimSlotVarAF, kSlot, distance);
        Current(kSlot);
        BAnimPlaceFigureOnRay();
        // The routine must hand back X as the slot's offset and Y as the figure's offset.
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot * 16);
        EXPECT_EQ(emu::Get<16>(emu::kY), 32 * kMember);
        return Height();
    }
};

TEST_F(RayLeapTest, FigureOnTheRayRisesAboutThirtyTwoMidWay) {
    SetB(wram::kAnimSlotVarAE, kSlot, 0x40);
    EXPECT_EQ(PlaceAt(0, 64), 0);
    PlaceAt(32, 64);
    EXPECT_EQ(DpW(0x28), Height());
    // Heights are negative upwards. Half way, 32 of 64, the arc's phase is 0xBF, one short of the
    // sine's lowest point at 0xC0, so the figure is lifted by nearly the full 32.
    EXPECT_EQ(static_cast<int16_t>(Height()), static_cast<int16_t>(Sine(0xBF, 32)));
    EXPECT_LE(static_cast<int16_t>(Height()), -30);
    // The heading itself gives the y part and the heading plus 0x40 the x part, so heading 0x40
    // puts the whole radius on y.
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, kMember), Sine(0x40, 32));
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), Sine(0x40, 32));
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), W(wram::kAnimSlotOffsetX, kSlot));
    // A distance of 256 or more divides by 255 whatever its low byte.
    EXPECT_EQ(PlaceAt(100, 0x0100), PlaceAt(100, 0x00FF));
    EXPECT_EQ(PlaceAt(100, 0x01FF), PlaceAt(100, 0x00FF));
}

TEST_F(RayLeapTest, CommandA0LeapsOutAndEndsAtTheDistanceOnTheGround) {
    SetB(wram::kAnimSlotVarAE, kSlot, 0x80);  // to the left
    SetW(wram::kAnimSlotVarAF, kSlot, 64);
    SetW(wram::kAnimSlotVarAC, kSlot, 0);
    EXPECT_EQ(Run({0xA0, 16, 3}, kSlot), -1);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), 0);  // the first step shows it home
    // Each run places the figure at the current radius and only then adds 16, which is why home is
    // shown while the radius already reads 16.
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 16);
    int runs = 1;
    int16_t highest = 0;
    while (Run({0xA0, 16, 3}, kSlot) == -1) {
        // The smallest value is the highest point, because up is negative.
        highest = std::min<int16_t>(highest, static_cast<int16_t>(Height()));
        ASSERT_LT(++runs, 20);
    }
    // The runs show radius 0, 16, 32, 48 and 64. The fifth finds the distance reached and ends the
    // command; the loop does not count that run, hence the + 1.
    EXPECT_EQ(runs + 1, 5);
    EXPECT_LE(highest, -30);
    EXPECT_EQ(Height(), 0);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), Sine(0xC0, 64));
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), Sine(0x80, 64));
}

TEST_F(RayLeapTest, CommandA1LeapsHomeAndLeavesANegativeRadius) {
    SetB(wram::kAnimSlotVarAE, kSlot, 0x00);
    SetW(wram::kAnimSlotVarAF, kSlot, 64);
    SetW(wram::kAnimSlotVarAC, kSlot, 10);
    EXPECT_EQ(Run({0xA1, 16, 3}, kSlot), 3);
    // 10 - 16 = -6 is kept as 0xFFFA and not raised to 0.
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0xFFFA);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), 0);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, kMember), 0);
    EXPECT_EQ(Height(), 0);
    // The figure is put home, but the slot's own offset still shows the radius of 10 from before
    // the subtraction.
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), Sine(0x40, 10));
    // A later leap out finds the negative radius beyond any distance.
    EXPECT_EQ(Run({0xA0, 16, 3}, kSlot), 3);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0xFFFA);
}

TEST_F(RayLeapTest, CommandEDTurnsThenMovesTheBaseUntilNear) {
    SetW(wram::kAnimSlotX, kSlot, 100);
    SetW(wram::kAnimSlotY, kSlot, 100);
    SetW(wram::kAnimSlotToX, kSlot, 200);
    SetW(wram::kAnimSlotToY, kSlot, 100);
    SetB(wram::kAnimSlotVarAE, kSlot, 0x10);
    // A limit of 0xFF lets the heading turn from 0x10 straight to the target in one step, so the
    // move of 8 goes purely along x.
    wram::kAnimTurnLimit.Set(0xFF);
    EXPECT_EQ(Run({0xED, 8, 3}, kSlot), -1);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), static_cast<uint16_t>(100 + Sine(0x40, 8)));
    // Near: the heading turns, the base stays.
    SetW(wram::kAnimSlotToX, kSlot, W(wram::kAnimSlotX, kSlot) + 8);
    // The target is now 8 away, no more than the step, so the command ends. The heading starts off
    // target to show that the turn still happens in that last run.
    SetB(wram::kAnimSlotVarAE, kSlot, 0xF0);
    const uint16_t x = W(wram::kAnimSlotX, kSlot);
    EXPECT_EQ(Run({0xED, 8, 3}, kSlot), 3);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), x);
    // A base x with bit 8 set counts as 255; d = 252 never ends.
    SetW(wram::kAnimSlotX, kSlot, 0x0105);
    SetW(wram::kAnimSlotToX, kSlot, 250);
    EXPECT_EQ(Run({0xED, 252, 3}, kSlot), -1);
    // The base x 0x0105 was stored as 255, only 5 from the target at 250, and still the command
    // did not end.
    EXPECT_EQ(Dp(0x7D), 0xFF);
}

// A turn limit below 16 grows by one every eighth step (ramp mask 7).
TEST_F(RayLeapTest, CommandEDRaisesALowTurnLimitEveryEighthStep) {
    SetW(wram::kAnimSlotY, kSlot, 100);
    SetW(wram::kAnimSlotToX, kSlot, 200);
    SetW(wram::kAnimSlotToY, kSlot, 100);
    wram::kAnimTurnLimit.Set(2);
    wram::kAnimTurnRampCount.Set(0);
    for (uint32_t step = 1; step <= 16; ++step) {
        // The base and heading are put back before each step, so the slot stays 100 from its
        // target and no step can end the command early.
        SetW(wram::kAnimSlotX, kSlot, 100);
        SetB(wram::kAnimSlotVarAE, kSlot, 0);
        EXPECT_EQ(Run({0xED, 8, 3}, kSlot), -1) << step;
        EXPECT_EQ(wram::kAnimTurnRampCount.Get(), step);
        // The limit stays 2 through step 7, becomes 3 at step 8 and 4 at step 16.
        EXPECT_EQ(wram::kAnimTurnLimit.Get(), 2 + step / 8) << step;
    }
}

}  // namespace ray_leap_commands_test
