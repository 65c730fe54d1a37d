// The homing flight 0xC6 with its turn step, the to-point 0xD2 and the shape centre 0xC3,
// 0xD3.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace homing_flight_commands_test {

using motion_fixture::MotionTest;
using motion_fixture::Sine;

// Steers a party figure towards the slot's to-point and sets the centre of a shape. A run of 0xC6
// aims from the figure's position at the to-point, turns the slot's heading by a limited step,
// then moves the figure's offsets along that heading or, once the point is near, finishes without
// moving. The turn limit is a shared variable and not a slot field, so a limit changed by one run
// still holds in the next. 0xD2 writes the to-point, and 0xC3 and 0xD3 centre the shape on that
// point or on the actor.
constexpr uint32_t kSlot = 4;
constexpr uint32_t kMember = 1;
constexpr uint32_t kF = 32 * kMember;

class HomingFlightTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        // The commands find the figure to move through the slot's actor, so it must be set before
        // a script runs.
        SetB(wram::kAnimSlotActor, kSlot, kMember);
    }
    void PlaceFigure(uint32_t homeX, uint32_t homeY) {
        SetFig(wram::kPartyFigureRecord, kMember, homeX);
        SetFig(wram::kPartyFigureGroundY, kMember, homeY);
    }
};

TEST_F(HomingFlightTest, TurnStepLimitsTheTurnAndRampsTheLimit) {
    wram::kAnimTurnLimit.Set(8);
    wram::kAnimTurnRampCount.Set(0);
    SetB(wram::kAnimSlotVarAE, kSlot, 0);
    SetDp(0x85, 0x80);
    std::vector<uint32_t> limits;
    for (int i = 0; i < 40; ++i) {
        Current(kSlot);
        SetDp(0x24, 3);
        BAnimComputeTurnStep();
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot * 16);
        limits.push_back(wram::kAnimTurnLimit.Get());
    }
    EXPECT_EQ(Dp(0x22), 16);
    // With 3 at 0x24 the limit grows on every fourth run: 9 at index 3, 10 at index 7. It reaches
    // 16 on the 32nd run, and the last eight runs show that it stops there.
    EXPECT_EQ(limits[2], 8u);
    EXPECT_EQ(limits[3], 9u);
    EXPECT_EQ(limits[7], 10u);
    EXPECT_EQ(limits.back(), 16u);
    SetDp(0x85, 0x05);
    Current(kSlot);
    BAnimComputeTurnStep();
    // A difference below the limit is taken whole, so the turn does not overshoot. The slot's
    // heading is still 0 after 41 calls, as the step is only computed here and not applied.
    EXPECT_EQ(Dp(0x22), 5);
}

TEST_F(HomingFlightTest, AimUsesTheFigurePositionWithBit8OffScreen) {
    PlaceFigure(0x0100, 0x0200);
    SetFig(wram::kPartyFigureSecondX, kMember, 5);
    SetW(wram::kAnimSlotToX, kSlot, 0x30);
    SetW(wram::kAnimSlotToY, kSlot, 0x40);
    Current(kSlot);
    BAnimAimActorAtToPoint();
    // Home 0x0100 has bit 8 set and becomes 0xFF, while y 0x0200 has only bit 9 set and is cut to
    // its low byte.
    EXPECT_EQ(Dp(0x7D), 0xFF);
    EXPECT_EQ(Dp(0x7E), 0x00);
    EXPECT_EQ(Dp(0x7F), 0x30);
    EXPECT_EQ(Dp(0x80), 0x40);
    EXPECT_EQ(wram::kAnimCurrentFigureOffset.Get(), kF);
}

TEST_F(HomingFlightTest, CommandC6TurnsFliesAndLoopsUntilNear) {
    PlaceFigure(100, 100);
    SetW(wram::kAnimSlotToX, kSlot, 200);
    SetW(wram::kAnimSlotToY, kSlot, 100);
    SetB(wram::kAnimSlotVarAE, kSlot, 0x80);  // straight away from the point
    wram::kAnimTurnLimit.Set(8);
    EXPECT_EQ(Run({0xC6, 10, 3}, kSlot), -1);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0x78);
    // The x step is the sine a quarter turn ahead of the new heading, 0x78 + 0x40 = 0xB8; the y
    // step uses the heading itself.
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), Sine(0xB8, 10));
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, kMember), Sine(0x78, 10));
    wram::kAnimTurnLimit.Set(0xFF);
    SetFig(wram::kPartyFigureOffsetX, kMember, 0);
    SetFig(wram::kPartyFigureOffsetY, kMember, 0);
    Run({0xC6, 10, 3}, kSlot);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0x00);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), Sine(0x40, 10));
    // Near: the heading still turns, the figure stays.
    SetW(wram::kAnimSlotToX, kSlot, 100 + Fig(wram::kPartyFigureOffsetX, kMember) + 8);
    SetB(wram::kAnimSlotVarAE, kSlot, 0x10);
    const uint16_t x = Fig(wram::kPartyFigureOffsetX, kMember);
    // Near means closer than the speed plus 4: the point is 8 pixels off and the threshold is 10 +
    // 4 = 14.
    EXPECT_EQ(Run({0xC6, 10, 3}, kSlot), 3);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0x00);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), x);
}

TEST_F(HomingFlightTest, CommandC6OpensTheTurnOutsideTheBandAndThresholdWraps) {
    PlaceFigure(239, 100);
    SetW(wram::kAnimSlotToX, kSlot, 250);
    SetW(wram::kAnimSlotToY, kSlot, 100);
    wram::kAnimTurnLimit.Set(8);
    EXPECT_EQ(Run({0xC6, 2, 3}, kSlot), -1);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), 1);
    // The run moved x from 239 to 240, and there the limit of 8 is replaced by 0xFF.
    EXPECT_EQ(wram::kAnimTurnLimit.Get(), 0xFF);
    // v = 252: threshold 0, so even a point 8 pixels off is not near.
    PlaceFigure(100, 100);
    SetFig(wram::kPartyFigureOffsetX, kMember, 0);
    SetW(wram::kAnimSlotToX, kSlot, 108);
    EXPECT_EQ(Run({0xC6, 252, 3}, kSlot), -1);
    // v = 0 with the point within 4: done at once.
    SetFig(wram::kPartyFigureOffsetX, kMember, 0);
    SetFig(wram::kPartyFigureOffsetY, kMember, 0);
    SetW(wram::kAnimSlotToX, kSlot, 100);
    EXPECT_EQ(Run({0xC6, 0, 3}, kSlot), 3);
}

TEST_F(HomingFlightTest, CommandD2SetsTheToPointMirrored) {
    SetW(wram::kAnimSlotToX, kSlot, 0xFFFF);
    EXPECT_EQ(Run({0xD2, 0x10, 0x20}, kSlot), 3);
    EXPECT_EQ(W(wram::kAnimSlotToX, kSlot), 0x10);
    EXPECT_EQ(W(wram::kAnimSlotToY, kSlot), 0x20);
    SetB(wram::kAnimSlotFlip, kSlot, 0x40);
    Run({0xD2, 0x10, 0x20}, kSlot);
    // Mirrored across the 256-pixel width: 0xFF - 0x10.
    EXPECT_EQ(W(wram::kAnimSlotToX, kSlot), 0xEF);
}

TEST_F(HomingFlightTest, ShapeCentreOnTheToPointOrTheActor) {
    SetW(wram::kAnimSlotToX, kSlot, 0x0123);
    SetW(wram::kAnimSlotToY, kSlot, 0x0045);
    EXPECT_EQ(Run({0xC3}, kSlot), 1);
    EXPECT_EQ(wram::kAnimShapeX.Get(), 0x23);
    EXPECT_EQ(wram::kAnimShapeY.Get(), 0x45);
    PlaceFigure(240, 90);
    SetFig(wram::kPartyFigureOffsetX, kMember, 4);
    SetFig(wram::kPartyFigureSecondX, kMember, 6);
    SetFig(wram::kPartyFigureOffsetY, kMember, 10);
    EXPECT_EQ(Run({0xD3}, kSlot), 1);
    // The figure's x is 240 + 4 + 6 = 250; the centre lies 8 further right and wraps to a byte,
    // 258 - 256 = 2.
    EXPECT_EQ(wram::kAnimShapeX.Get(), 2);
    EXPECT_EQ(wram::kAnimShapeY.Get(), 100);
}

}  // namespace homing_flight_commands_test
