// Line measurement and the line set-up commands: directions and distances, the figure points
// of actor and target, the slot's reference points, and the points handed to the aim.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/line_window_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/render.h"

namespace line_setup_commands_test {

using namespace line_window_fixture;
using namespace wram;

// Slot fields are read at field + slot, and slots lie 16 bytes apart, so this is slot 9 as a byte
// offset.
constexpr uint32_t kSlot = 9 * 16;

class LineSetUpCommands : public LineWindowTest {
protected:
    // The slot's line bytes A9-B0.
    static std::vector<uint8_t> SlotLine() { return Bytes(kAnimSlotVarA9 + kSlot, 8); }
};

TEST_F(LineSetUpCommands, MeasureGivesDirectionsAndDistances) {
    struct Case {
        uint8_t x0, y0, x1, y1;
        std::vector<uint8_t> result;  // step x, step y, distance x, distance y
    };
    // Distances are unsigned bytes, so the full span from 0 to 255 still fits; the direction is
    // kept apart as 0x01, 0xFF for -1, or 0 when the ends are equal.
    const Case cases[] = {
        {50, 60, 50, 60, {0, 0, 0, 0}},
        {200, 10, 10, 200, {0xFF, 0x01, 190, 190}},
        {10, 200, 200, 10, {0x01, 0xFF, 190, 190}},
        {0, 255, 255, 0, {0x01, 0xFF, 255, 255}},
    };
    for (const Case& c : cases) {
        // With stale 0x77 in the four results, the equal-ends case passes only if its zeros are
        // really written.
        Fill(kAnimLineStepX.address, 4, 0x77);
        kAnimLineX0.Set(c.x0);
        kAnimLineY0.Set(c.y0);
        kAnimLineX1.Set(c.x1);
        kAnimLineY1.Set(c.y1);
        // X goes in non-zero because the routine must come back with X = 0.
        emu::Put<16>(emu::kX, 0x1234);
        BAnimMeasureLine();
        EXPECT_EQ(Bytes(kAnimLineStepX.address, 4), c.result) << int(c.x0) << "," << int(c.y0);
        EXPECT_EQ(emu::Get<16>(emu::kX), 0u);
    }
}

TEST_F(LineSetUpCommands, ActorToTargetLineIsStoredInTheSlot) {
    SetPartyPoint(2, 40, 100);
    SetMonsterPoint(0, 200, 253);  // target y + 4 wraps to 1
    SetSlotB(kAnimSlotActor, kSlot, 0x02);
    SetSlotB(kAnimSlotTarget, kSlot, 0x84);
    // The fill shows that all eight line bytes are replaced, including the error term, which would
    // otherwise shift where the minor axis steps.
    Fill(kAnimSlotVarA9 + kSlot, 8, 0x55);
    EXPECT_EQ(Run(BAnimCommandE4, kSlot, {0xE4}), 1);
    // Only the target's y gains 4, so y runs from 100 to the wrapped 1: direction 0xFF, distance
    // 99.
    EXPECT_EQ(Bytes(kAnimLineX0.address, 4), (std::vector<uint8_t>{40, 100, 200, 1}));
    // error 0, distance left 160 (high byte 0), total 160, directions, distances
    EXPECT_EQ(SlotLine(), (std::vector<uint8_t>{0, 160, 0, 160, 0x01, 0xFF, 160, 99}));
}

TEST_F(LineSetUpCommands, MonsterIndexBelowFourReadsBelowTheTable) {
    SetPartyPoint(1, 100, 100);
    SetMonsterPoint(0xF8, 120, 90);  // index 0x80: monster 0xFC, offset 0xF8
    SetSlotB(kAnimSlotActor, kSlot, 0x80);
    SetSlotB(kAnimSlotTarget, kSlot, 0x01);
    Run(BAnimCommandE4, kSlot, {0xE4});
    // Here the party member is the target, so its y becomes 104 while the acting monster keeps 90,
    // giving a y distance of 14.
    EXPECT_EQ(Bytes(kAnimLineX0.address, 4), (std::vector<uint8_t>{120, 90, 100, 104}));
    // the longer distance is the total
    EXPECT_EQ(SlotLine(), (std::vector<uint8_t>{0, 20, 0, 20, 0xFF, 0x01, 20, 14}));
}

TEST_F(LineSetUpCommands, ReferencePointLineEndsHigherWhileTheFlagIsSet) {
    // Only the low bytes reach the line: 0x0130 and 0x0030 both give x 0x30, hence x step and
    // distance 0.
    SetSlotW(kAnimSlotFromX, kSlot, 0x0130);
    SetSlotW(kAnimSlotFromY, kSlot, 0x0050);
    SetSlotW(kAnimSlotToX, kSlot, 0x0030);
    SetSlotW(kAnimSlotToY, kSlot, 0x020A);
    // The flag lifts the end by 24: 10 - 24 wraps to 242, so y now grows from 80 instead of
    // shrinking.
    for (auto [flag, endY] : {std::pair{0, 10}, std::pair{1, 242}}) {
        SetB(kMovingCopyTall.address, flag);
        EXPECT_EQ(Run(BAnimCommandE7, kSlot, {0xE7}), 1);
        EXPECT_EQ(Bytes(kAnimLineX0.address, 4), (std::vector<uint8_t>{0x30, 0x50, 0x30, uint8_t(endY)}));
    }
    EXPECT_EQ(SlotLine(), (std::vector<uint8_t>{0, 162, 0, 162, 0x00, 0x01, 0, 162}));
}

TEST_F(LineSetUpCommands, AimTakesTheToPointFirst) {
    SetSlotW(kAnimSlotFromX, kSlot, 0x0111);
    SetSlotW(kAnimSlotFromY, kSlot, 0x0122);
    SetSlotW(kAnimSlotToX, kSlot, 0x0133);
    SetSlotW(kAnimSlotToY, kSlot, 0x0144);
    // The command is called without Run, so X and the current slot must be set by hand.
    emu::Put<16>(emu::kX, kSlot);
    wram::kAnimCurrentSlot.Set(kSlot);
    BAnimCommandF2();
    EXPECT_EQ(Bytes(btl::kMotionStartX.address, 4), (std::vector<uint8_t>{0x33, 0x44, 0x11, 0x22}));
}

}  // namespace line_setup_commands_test
