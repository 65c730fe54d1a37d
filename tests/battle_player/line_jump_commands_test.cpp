// The jumps along the slot's line: monsters (0xE2, 0xE3) and party figures (0xE5, 0xE6)
// walked and lifted on the arc, the count of the distance left, the repeated stretch and the
// end; and a jump that never uses its line up ended by the step's command budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/anim_frame_log.h"
#include "battle_player/line_window_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/battle_animation_player.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace line_jump_commands_test {

using namespace line_window_fixture;
using namespace wram;

constexpr uint32_t kSlot = 4 * 16;
constexpr uint32_t kMonster = 2;  // monster 1 (actor 0x85): entries 2 bytes apart
constexpr uint32_t kFigure = 32;  // party member 1: records 32 bytes apart

int16_t Signed(uint16_t v) { return static_cast<int16_t>(v); }

class MonsterJump : public LineWindowTest {
protected:
    void SetUp() override {
        LineWindowTest::SetUp();
        SetSlotB(kAnimSlotActor, kSlot, 0x85);
        SetSlotW(kAnimSlotBaseX, kSlot, 150);
        SetSlotW(kAnimSlotBaseY, kSlot, 80);
    }
    static int16_t DispX() { return Signed(W(kMonFigDispX + kMonster)); }
    static int16_t DrawnX() { return Signed(W(kMonsterScreenX + kMonster)); }
    static int16_t DrawnY() { return Signed(W(kMonsterScreenY + kMonster)); }
};

TEST_F(MonsterJump, ForwardJumpRunsUntilTheCountGoesNegative) {
    SetLine(kSlot, 0x01, 0x01, 10, 0, 10, 10);
    const std::vector<uint8_t> jump = {0xE2, 5, 3};
    // distance left 10 -> 5: arc about 0 at the start
    EXPECT_EQ(Run(BAnimCommandE2, kSlot, jump), -1);
    EXPECT_EQ(DispX(), 5);
    EXPECT_EQ(DrawnX(), 155);
    EXPECT_EQ(DrawnY(), 80);
    // 5 -> 0 goes on (0 does not finish): mid-way the arc is about -31
    EXPECT_EQ(Run(BAnimCommandE2, kSlot, jump), -1);
    EXPECT_NEAR(DrawnY(), 80 - 31, 1);
    EXPECT_EQ(SlotW(kAnimSlotVarAA, kSlot), 0);
    // 0 -> -5 finishes: 15 steps walked, drawn without the arc, the count reloaded
    EXPECT_EQ(Run(BAnimCommandE2, kSlot, jump), 3);
    EXPECT_EQ(DispX(), 15);
    EXPECT_EQ(DrawnX(), 165);
    EXPECT_EQ(DrawnY(), 80);
    EXPECT_EQ(SlotW(kAnimSlotVarAA, kSlot), 10);
}

TEST_F(MonsterJump, BackwardJumpSnapsToTheBaseAndKeepsTheDisplacement) {
    SetLine(kSlot, 0x01, 0x01, 10, 4, 3, 10);
    SetW(kMonFigDispX + kMonster, 10);
    SetW(kMonFigDispY + kMonster, 4);
    EXPECT_EQ(Run(BAnimCommandE3, kSlot, {0xE3, 5, 3}), 3);
    EXPECT_EQ(DispX(), 5);
    EXPECT_EQ(Signed(W(kMonFigDispY + kMonster)), 2);
    EXPECT_EQ(DrawnX(), 150);
    EXPECT_EQ(DrawnY(), 80);
    EXPECT_EQ(Signed(SlotW(kAnimSlotVarAA, kSlot)), -2);  // not reloaded
}

// Run while the count is still negative, a forward jump finishes at once and reloads it.
TEST_F(MonsterJump, NegativeCountFinishesAtOnce) {
    SetLine(kSlot, 0x01, 0x01, 10, 0, 0xFFFE, 10);
    EXPECT_EQ(Run(BAnimCommandE2, kSlot, {0xE2, 2, 3}), 3);
    EXPECT_EQ(DispX(), 2);
    EXPECT_EQ(SlotW(kAnimSlotVarAA, kSlot), 10);
}

class FigureJump : public LineWindowTest {
protected:
    void SetUp() override {
        LineWindowTest::SetUp();
        SetSlotB(kAnimSlotActor, kSlot, 0x01);
        SetLine(kSlot, 0x01, 0xFF, 100, 50, 100, 100);
    }
    static int16_t DispX() { return Signed(W(kPartyFigureOffsetX + kFigure)); }
    static int16_t DispY() { return Signed(W(kPartyFigureOffsetY + kFigure)); }
    static int16_t Arc() { return Signed(W(kPartyFigureHeight + kFigure)); }
};

TEST_F(FigureJump, ArcRisesToTheHeightMidWayAndTheSlotFollows) {
    EXPECT_EQ(Run(BAnimCommandE5, kSlot, {0xE5, 10, 3, 16}), -1);
    EXPECT_EQ(DispX(), 10);
    EXPECT_EQ(DispY(), -5);
    EXPECT_EQ(Arc(), 0);
    EXPECT_EQ(Signed(SlotW(kAnimSlotOffsetX, kSlot)), 10);
    EXPECT_EQ(Signed(SlotW(kAnimSlotOffsetY, kSlot)), -5);
    SetSlotW(kAnimSlotVarAA, kSlot, 50);
    Run(BAnimCommandE5, kSlot, {0xE5, 10, 3, 16});
    EXPECT_NEAR(Arc(), -16, 1);
    EXPECT_EQ(Signed(SlotW(kAnimSlotOffsetY, kSlot)), DispY() + Arc());
}

TEST_F(FigureJump, MovingAloneLeavesTheSlotOffsets) {
    kAnimationFigureFlag.Set(1);
    SetSlotW(kAnimSlotOffsetX, kSlot, 0x1111);
    SetSlotW(kAnimSlotOffsetY, kSlot, 0x2222);
    SetSlotW(kAnimSlotVarAA, kSlot, 50);
    Run(BAnimCommandE5, kSlot, {0xE5, 10, 3, 16});
    Run(BAnimCommandE5, kSlot, {0xE5, 60, 3, 16});  // ends the line
    EXPECT_EQ(DispX(), 70);
    EXPECT_EQ(SlotW(kAnimSlotOffsetX, kSlot), 0x1111);
    EXPECT_EQ(SlotW(kAnimSlotOffsetY, kSlot), 0x2222);
    EXPECT_EQ(SlotW(kAnimSlotVarAA, kSlot), 100);
}

// A step larger than the distance left still moves in full, then ends: the arc dropped, the
// count reloaded, the script on after the command.
TEST_F(FigureJump, ForwardEndReloadsAndDropsTheArc) {
    SetSlotW(kAnimSlotVarAA, kSlot, 50);
    Run(BAnimCommandE5, kSlot, {0xE5, 10, 3, 16});
    EXPECT_EQ(Run(BAnimCommandE5, kSlot, {0xE5, 60, 3, 16}), 4);
    EXPECT_EQ(DispX(), 70);
    EXPECT_EQ(Arc(), 0);
    EXPECT_EQ(Signed(SlotW(kAnimSlotOffsetY, kSlot)), DispY());
    EXPECT_EQ(SlotW(kAnimSlotVarAA, kSlot), 100);
}

TEST_F(FigureJump, BackwardEndPutsTheFigureHome) {
    SetW(kPartyFigureOffsetX + kFigure, 30);
    SetW(kPartyFigureOffsetY + kFigure, 0xFFF0);
    SetSlotW(kAnimSlotOffsetX, kSlot, 0x0123);
    SetSlotW(kAnimSlotVarAA, kSlot, 20);
    EXPECT_EQ(Run(BAnimCommandE6, kSlot, {0xE6, 10, 3, 16}), -1);
    EXPECT_EQ(DispX(), 20);
    EXPECT_EQ(Run(BAnimCommandE6, kSlot, {0xE6, 30, 3, 16}), 4);
    EXPECT_EQ(DispX(), 0);
    EXPECT_EQ(DispY(), 0);
    EXPECT_EQ(Arc(), 0);
    EXPECT_EQ(SlotW(kAnimSlotOffsetY, kSlot), 0);
    EXPECT_EQ(SlotW(kAnimSlotOffsetX, kSlot), 0xFFF6);  // the last walk's x (-10), kept
    EXPECT_EQ(Signed(SlotW(kAnimSlotVarAA, kSlot)), -20);
}

TEST_F(FigureJump, ZeroTotalEndsAtOnceAndTwoBytesBackRerunsTheCommand) {
    SetLine(kSlot, 0x00, 0x00, 0, 0, 0, 0);
    EXPECT_EQ(Run(BAnimCommandE5, kSlot, {0xE5, 1, 2, 16}), 4);
    EXPECT_EQ(Arc(), 0);
    SetLine(kSlot, 0x01, 0x00, 50, 0, 50, 50);
    EXPECT_EQ(Run(BAnimCommandE5, kSlot, {0xE5, 1, 2, 16}), 0);
}

// A jump whose line is never used up, repeating itself with no frame byte between, never
// ends its step: the step's command budget ends the slot.
class RunawayJump : public anim_frame_log::AnimPlayerTest {};

TEST_F(RunawayJump, TheStepBudgetEndsTheSlot) {
    const std::vector<std::vector<uint8_t>> scripts = {{0xE5, 0x00, 0x02, 0x10, 0x01, 0xFF},
                                                       {0xE2, 0x00, 0x02, 0x01, 0xFF}};
    for (const auto& script : scripts) {
        Plant(0x1000, script);
        StartSlot(2, 0x1000);
        SetSlotB(kAnimSlotActor, 2, script[0] == 0xE5 ? 0x01 : 0x85);
        SetSlotB(kAnimSlotVarAF, 2, 10);
        SetSlotW(kAnimSlotVarAA, 2, 10);
        SetSlotB(kAnimSlotVarAC, 2, 10);
        SetSlotB(kAnimSprShown, 2, 1);
        BAnimPlay();
        EXPECT_EQ(SlotB(kAnimSlotKind, 2), 0) << std::hex << int(script[0]);
        EXPECT_EQ(SlotB(kAnimSprShown, 2), 0);
    }
}

}  // namespace line_jump_commands_test
