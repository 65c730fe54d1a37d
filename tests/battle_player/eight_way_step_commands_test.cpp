// Eight-way steps of figures and slots: one table over the direction codes for a party
// figure, a monster and a mirrored slot, the point that moves along, the pacing hook, the
// hop forward and the facing test of 0x8F.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "render/battle_effect_state.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace eight_way_step_commands_test {

using motion_fixture::MotionTest;

// Checks how commands 0x86, 0x87, 0x88 and 0x8F move figures, monsters, slots and their from and
// to points. A step operand holds a direction in bits 5 to 7 and the distance less one in bits 0
// to 4; kSteps lists the expected signs, and two tests run the whole table on different movers.
// The fixture selects kPacedEffect and zeroes the frame counter, so Paced() tells how many steps
// went through the pacing hook. That counter is shared by all runs within a test, so loops compare
// it with a value read just before.
constexpr uint32_t kSlot = 9;
constexpr uint32_t kPacedEffect = 89;

class EightWayStepTest : public MotionTest {
protected:
    // The effect state is a global outside the fixture, so the whole record is saved after the
    // base set-up and put back before the base tear-down.
    void SetUp() override {
        MotionTest::SetUp();
        saved_ = BattleEffectState;
        BattleEffectState.effectType = kPacedEffect;
        BattleEffectState.effectFrameCounter = 0;
    }
    void TearDown() override {
        BattleEffectState = saved_;
        MotionTest::TearDown();
    }
    static int Paced() { return BattleEffectState.effectFrameCounter; }
    // Combatant 1 ready to step, its figure and its slot `slot` at (100, 50).
    static void PlaceSteppingFigure(uint32_t slot) {
        SetB(wram::kAnimSlotActor, slot, 1);
        // Each combatant has one mark byte, and command 0x88 does nothing for an actor whose mark
        // is 0.
        EmuMapWrite8(wram::kFigureStepMarks.address + 1, 1);
        SetFig(wram::kPartyFigureSecondX, 1, 100);
        SetFig(wram::kPartyFigureOffsetY, 1, 50);
        SetW(wram::kAnimSlotX, slot, 100);
        SetW(wram::kAnimSlotY, slot, 50);
    }

private:
    BattleEffectStateRecord saved_{};
};

// One operand with its expected direction. A diagonal moves the full distance on both axes, so one
// pair of signs times the distance gives the whole change.
struct StepCase {
    uint8_t operand;
    int dx, dy;  // per pixel of distance, as seen (after mirroring)
    bool mirrored;
};
// Positions are 16-bit words, so a sum below zero wraps: At(0, -4) is 0xFFFC.
uint16_t At(int base, int change) { return static_cast<uint16_t>(base + change); }

// The first eight rows take the direction codes 0 to 7 in order, with 0x1F also giving the longest
// step, 32. The mirrored rows reverse dx and keep dy: 0x41 is code 2 with distance 2 and goes to
// (+2, +2), or to (-2, +2) when mirrored.
constexpr StepCase kSteps[] = {
    {0x1F, -1, 1, false}, {0x20, 0, 1, false},  {0x41, 1, 1, false},  {0x62, -1, 0, false},
    {0x83, 1, 0, false},  {0xA4, -1, -1, false}, {0xC5, 0, -1, false}, {0xE6, 1, -1, false},
    {0x1F, 1, 1, true},   {0x41, -1, 1, true},  {0x80, -1, 0, true},  {0x60, 1, 0, true},
    {0xA4, 1, -1, true},  {0xC5, 0, -1, true},
};

TEST_F(EightWayStepTest, Command86StepsTheActorAndTheFromPoint) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.operand) << (c.mirrored ? " mirrored" : ""));
        SetB(wram::kAnimSlotActor, kSlot, 1);
        SetB(wram::kAnimSlotFlip, kSlot, c.mirrored ? 0x40 : 0);
        SetFig(wram::kPartyFigureSecondX, 1, 100);
        SetFig(wram::kPartyFigureOffsetY, 1, 50);
        SetW(wram::kAnimSlotFromX, kSlot, 200);
        SetW(wram::kAnimSlotFromY, kSlot, 120);
        SetW(wram::kAnimSlotToX, kSlot, 7);
        // 0xA4 has 4 in its low five bits, so the distance is 5: the figure goes from (100, 50) to
        // (95, 45) and the from-point from (200, 120) to (195, 115). The to-point must stay at 7.
        const int d = (c.operand & 0x1F) + 1;
        const int before = Paced();
        EXPECT_EQ(Run({0x86, c.operand}, kSlot), 2);
        EXPECT_EQ(Fig(wram::kPartyFigureSecondX, 1), At(100, c.dx * d));
        EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, 1), At(50, c.dy * d));
        EXPECT_EQ(W(wram::kAnimSlotFromX, kSlot), At(200, c.dx * d));
        EXPECT_EQ(W(wram::kAnimSlotFromY, kSlot), At(120, c.dy * d));
        EXPECT_EQ(W(wram::kAnimSlotToX, kSlot), 7);
        // The figure and its from-point move together but count as one paced step.
        EXPECT_EQ(Paced(), before + 1);
    }
}

TEST_F(EightWayStepTest, MonsterAndSlotStepsFollowTheSameTable) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.operand) << (c.mirrored ? " mirrored" : ""));
        const int d = (c.operand & 0x1F) + 1;
        SetB(wram::kAnimSlotActor, kSlot, 0x86);  // monster 2
        // The mirror flag is 1 here and 0x40 in the test above; both must reverse dx.
        SetB(wram::kAnimSlotFlip, kSlot, c.mirrored ? 1 : 0);
        // Monster positions are words, so monster 2 is found 4 bytes into each table.
        EmuMapWrite16(wram::kMonsterScreenX + 4, 150);
        EmuMapWrite16(wram::kMonsterScreenY + 4, 80);
        Run({0x86, c.operand}, kSlot);
        EXPECT_EQ(EmuMapRead16(wram::kMonsterScreenX + 4), At(150, c.dx * d));
        EXPECT_EQ(EmuMapRead16(wram::kMonsterScreenY + 4), At(80, c.dy * d));
        Current(kSlot);
        SetW(wram::kAnimSlotX, kSlot, 30);
        SetW(wram::kAnimSlotY, kSlot, 40);
        // BAnimMoveSlot() has no parameters: it takes the distance, already raised by one, as a
        // word at direct page 0x10 and the operand with the direction code at 0x12. It must leave
        // the slot's offset, 9 x 16, in X and 0 in A.
        SetDpW(0x10, d);
        SetDp(0x12, c.operand);
        BAnimMoveSlot();
        EXPECT_EQ(W(wram::kAnimSlotX, kSlot), At(30, c.dx * d));
        EXPECT_EQ(W(wram::kAnimSlotY, kSlot), At(40, c.dy * d));
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot * 16);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    }
}

TEST_F(EightWayStepTest, Command87StepsTheTargetAndTheToPointAndPositionsWrap) {
    SetB(wram::kAnimSlotTarget, kSlot, 2);
    SetFig(wram::kPartyFigureSecondX, 2, 0);
    SetW(wram::kAnimSlotToX, kSlot, 2);
    SetW(wram::kAnimSlotFromX, kSlot, 60);
    // Starting from 0 and 2, a step of 4 to the left passes zero and must wrap to 0xFFFC and
    // 0xFFFE, not stop at the edge. The from-point stays, since this command moves the target's
    // side.
    Run({0x87, 0x63}, kSlot);  // left 4
    EXPECT_EQ(Fig(wram::kPartyFigureSecondX, 2), 0xFFFC);
    EXPECT_EQ(W(wram::kAnimSlotToX, kSlot), 0xFFFE);
    EXPECT_EQ(W(wram::kAnimSlotFromX, kSlot), 60);
    EXPECT_EQ(wram::kAnimPointSelect.Get(), 4);
}

// Both refusals still return 2, as a step does, and the pacing count stays at 0 because no step is
// taken.
TEST_F(EightWayStepTest, Command88IsInertForAMonsterOrAnActorNotReady) {
    SetB(wram::kAnimSlotActor, kSlot, 0x84);
    SetW(wram::kAnimSlotX, kSlot, 100);
    EXPECT_EQ(Run({0x88, 0x00}, kSlot), 2);
    SetB(wram::kAnimSlotActor, kSlot, 1);
    wram::kFigureStepMarks.Set(1);  // member 0 ready, member 1 not
    EXPECT_EQ(Run({0x88, 0x00}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 100);
    EXPECT_EQ(Paced(), 0);
}

TEST_F(EightWayStepTest, Command88HopsTheFigureWithAHomeSlot) {
    constexpr uint32_t kHome = 8;  // combatant 1's home slot
    PlaceSteppingFigure(kHome);
    Run({0x88, 0x04}, kHome);
    EXPECT_EQ(Fig(wram::kPartyFigureSecondX, 1), 97);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, 1), 50);
    // Four steps are counted, against two for a phase above 7, although phase 4 leaves the height
    // at 50.
    EXPECT_EQ(Paced(), 4);
    // The phases 0 to 7 must add up to no change in height, so a full run lands at y 50 again.
    // Each run goes 3 pixels forward: with the one above that makes nine, or 27 in total, for the
    // figure, the slot and the from-point, which starts at 0.
    for (uint8_t p = 0; p < 8; ++p) Run({0x88, p}, kHome);
    EXPECT_EQ(Fig(wram::kPartyFigureSecondX, 1), 97 - 24);
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, 1), 50);
    EXPECT_EQ(W(wram::kAnimSlotX, kHome), 100 - 27);
    EXPECT_EQ(W(wram::kAnimSlotY, kHome), 50);
    EXPECT_EQ(W(wram::kAnimSlotFromX, kHome), static_cast<uint16_t>(-27));
}

// Slot 9 is not combatant 1's home slot, so the figure stays at 100 while the slot alone moves 3
// forward and 3 up in phase 0. With kMovingCopyTall set, the same phase goes 1 forward and leaves
// the height alone.
TEST_F(EightWayStepTest, Command88MovesOnlyAnotherSlotAndTakesTheVariantStep) {
    SetB(wram::kAnimSlotActor, kSlot, 1);
    EmuMapWrite8(wram::kFigureStepMarks.address + 1, 1);
    SetFig(wram::kPartyFigureSecondX, 1, 100);
    SetW(wram::kAnimSlotX, kSlot, 100);
    SetW(wram::kAnimSlotY, kSlot, 50);
    Run({0x88, 0x00}, kSlot);
    EXPECT_EQ(Fig(wram::kPartyFigureSecondX, 1), 100);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 97);
    EXPECT_EQ(W(wram::kAnimSlotY, kSlot), 47);
    wram::kMovingCopyTall.Set(1);
    Run({0x88, 0x00}, kSlot);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 96);
    EXPECT_EQ(W(wram::kAnimSlotY, kSlot), 47);
}

TEST_F(EightWayStepTest, Command88PhaseAboveSevenTakesOnlyTheForwardStep) {
    constexpr uint32_t kHome = 8;
    for (uint8_t phase : {0x08, 0xFF}) {
        SCOPED_TRACE(int(phase));
        // Everything is placed again for each phase, because the pass before has moved the figure
        // and the slot.
        PlaceSteppingFigure(kHome);
        SetW(wram::kAnimSlotFromX, kHome, 200);
        SetW(wram::kAnimSlotFromY, kHome, 120);
        const int before = Paced();
        EXPECT_EQ(Run({0x88, phase}, kHome), 2);
        EXPECT_EQ(Fig(wram::kPartyFigureSecondX, 1), 97);
        EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, 1), 50);
        EXPECT_EQ(W(wram::kAnimSlotX, kHome), 97);
        EXPECT_EQ(W(wram::kAnimSlotY, kHome), 50);
        EXPECT_EQ(W(wram::kAnimSlotFromX, kHome), 197);
        EXPECT_EQ(W(wram::kAnimSlotFromY, kHome), 120);
        EXPECT_EQ(Paced(), before + 2) << "the figure's step and the slot's";
    }
}

// The actor's facing byte XOR the slot's kAnimSlotFacingXor must be 0 for the step to happen. With
// 1 and 0 nothing moves and nothing is paced, yet the command still returns 2.
TEST_F(EightWayStepTest, Command8FStepsTheSlotOnlyWhenTheActorFacesTheNormalWay) {
    SetB(wram::kAnimSlotActor, kSlot, 2);
    SetW(wram::kAnimSlotX, kSlot, 100);
    EmuMapWrite8(wram::btl::kPartyNumberFlip + 2, 1);
    EXPECT_EQ(Run({0x8F, 0x83}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 100);
    EXPECT_EQ(Paced(), 0);
    // Now 1 XOR 1 is 0, so 0x83, direction code 4 with distance 4, takes the slot from 100 to 104.
    SetB(wram::kAnimSlotFacingXor, kSlot, 1);
    EXPECT_EQ(Run({0x8F, 0x83}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 104);
    EXPECT_EQ(Paced(), 1);
    // The flip reverses the step but does not enter the facing test, so the same operand now
    // brings the slot back to 100.
    SetB(wram::kAnimSlotFlip, kSlot, 0x40);
    Run({0x8F, 0x83}, kSlot);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 100);
    // A monster actor steps nothing, even where its facing byte reads as the normal way.
    SetB(wram::kAnimSlotActor, kSlot, 0x82);
    SetB(wram::kAnimSlotFacingXor, kSlot, 0);
    EmuMapWrite8(wram::btl::kPartyNumberFlip + 0x82, 0);
    const int paced = Paced();
    EXPECT_EQ(Run({0x8F, 0x83}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 100);
    EXPECT_EQ(Paced(), paced);
}

}  // namespace eight_way_step_commands_test
