// Slot placement and motion opcodes: the fixed base, the random steered flight with its carry,
// the vertical sine offset, the anchor beside the target figure, the previous slot's state,
// the saved point and the straight motion from it, the frame add and the base on the figure.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/figure_opcode_fixture.h"

namespace slot_placement_opcodes_test {

using namespace figure_opcode_fixture;

// Runs placement opcodes with their operand bytes through the fixture's Run and checks the slot's
// words, the shared turn and saved-point bytes, and the value Run returns, which equals the number
// of operand bytes given. Inputs are chosen so that byte sums wrap and high bytes hold markers,
// which tells byte stores from word stores. Some opcodes hand state on through fixed memory: 0x4C
// leaves a point that 0x4D picks up, and 0x44 reads the slot 16 bytes earlier.
constexpr uint32_t kTurnLimit = 0x02006080, kTurnRamp = 0x02006081;
constexpr uint32_t kSavedX = 0x02006127, kSavedY = 0x02006128;
// Coordinates lie two bytes apart: party target 2 is read at + 4, and so is monster target 0x86,
// the third monster.
constexpr uint32_t kPartyX = 0x02008007, kPartyY = 0x02008017, kMonsterAnchorX = 0x02007FE3,
                   kMonsterAnchorY = 0x02007FFB;

class SlotPlacement : public FigureOpcodeTest {};

// The operands are zero-extended, not signed: 0xFF becomes 0x00FF.
TEST_F(SlotPlacement, Opcode2ESetsTheBaseAndClearsTheOffsets) {
    SetSlotW(kOffsetX, 0x1234);
    SetSlotW(kOffsetY, 0x5678);
    EXPECT_EQ(Run(0x2E, {0x00, 0xFF}), 2u);
    EXPECT_EQ(SlotW(kBaseX), 0x0000);
    EXPECT_EQ(SlotW(kBaseY), 0x00FF);
    EXPECT_EQ(SlotW(kOffsetX), 0);
    EXPECT_EQ(SlotW(kOffsetY), 0);
}

TEST_F(SlotPlacement, Opcode2FStartsARandomHeadingWithTheCarryOfItsFirstSum) {
    struct Case {
        uint8_t flags, b1, b2, heading;
    };
    for (const Case& c : {Case{0x00, 0x90, 0x55, 0x13}, Case{0x01, 0x00, 0x05, 0x08}, Case{0x80, 0x00, 0x00, 0x04}}) {
        // Both bytes start at 0x33, so the 8 and the 0 checked below must have been written by
        // this run.
        SetB(kTurnLimit, 0x33);
        SetB(kTurnRamp, 0x33);
        SetSlotB(kFlags, c.flags);
        NextRandomLowBits(7);
        EXPECT_EQ(Run(0x2F, {c.b1, c.b2}), 2u);
        EXPECT_EQ(SlotB(kOrbitAngle), c.heading) << int(c.flags);
        EXPECT_EQ(B(kTurnLimit), 8);
        EXPECT_EQ(B(kTurnRamp), 0);
    }
}

// The offset uses the angle from before the step. The operand is the step: four times 0x40 is
// 0x100, which wraps the byte from 0x10 through 0x50, 0x90 and 0xD0 back to 0x10.
TEST_F(SlotPlacement, Opcode31SetsTheOffsetBeforeStepsAndTurnsBackAfterFour) {
    SetSlotB(kWaveAngle, 0x10);
    for (int i = 0; i < 4; ++i) {
        const uint8_t angle = SlotB(kWaveAngle);
        EXPECT_EQ(Run(0x31, {0x40}), 1u);
        EXPECT_EQ(SlotW(kOffsetY), Signed(ScaledSine(angle, 0x50))) << i;
    }
    EXPECT_EQ(SlotB(kWaveAngle), 0x10);
}

TEST_F(SlotPlacement, Opcode3DAnchorsBesideAPartyTarget) {
    struct Case {
        uint8_t flags, x0, anchor;
    };
    // Flag bit 6 picks the side: clear adds 0x18 to the target's X, set subtracts it. The results
    // 0x08 (from 0xF0) and 0x18 (from 0x30) are refused and the target's own X is used, while 0x58
    // and the wrapped 0xF8 stand.
    for (const Case& c : {Case{0x00, 0xF0, 0xF0}, Case{0x00, 0x40, 0x58}, Case{0x40, 0x30, 0x30}, Case{0x40, 0x10, 0xF8}}) {
        SetSlotB(kFigure, 0);
        SetSlotB(kTarget, 0x02);
        SetSlotB(kFlags, c.flags);
        SetSlotW(kAnchorX, 0xAB00);
        SetSlotW(kAnchorY, 0xCD00);
        SetB(kPartyX + 4, c.x0);
        SetB(kPartyY + 4, 0x04);
        SetB(kTurnLimit, 9);
        SetB(kTurnRamp, 9);
        EXPECT_EQ(Run(0x3D), 0u);
        // Only the low bytes of the anchor are written, so 0xAB and 0xCD stay. Y is 0x04 - 8 =
        // 0xFC with no borrow into the high byte.
        EXPECT_EQ(SlotW(kAnchorX), 0xAB00 | c.anchor) << int(c.x0);
        EXPECT_EQ(SlotW(kAnchorY), 0xCDFC) << "8 above, wrapping";
        EXPECT_EQ(SlotB(kOrbitAngle), static_cast<uint8_t>(B(kHeading) + 0x28)) << "heading + 0x28";
        EXPECT_EQ(B(kTurnLimit), 4);
        EXPECT_EQ(B(kTurnRamp), 0);
    }
}

TEST_F(SlotPlacement, Opcode3DAnchorsBesideAMonsterWithoutTheEdgeTest) {
    SetSlotB(kTarget, 0x86);
    SetB(kMonsterAnchorX + 4, 0xF0);
    SetB(kMonsterAnchorY + 4, 0x50);
    Run(0x3D);
    // 0xF0 + 0x18 wraps to 0x08 and is kept here, where a party target would fall back to 0xF0.
    EXPECT_EQ(SlotB(kAnchorX), 0x08);
    EXPECT_EQ(SlotB(kAnchorY), 0x48);
    EXPECT_EQ(SlotB(kOrbitAngle), static_cast<uint8_t>(B(kHeading) + 0x28));
}

TEST_F(SlotPlacement, Opcode44CopiesThePreviousSlotsNineWords) {
    const uint32_t fields[] = {kFromX, kFromY, kAnchorX, kAnchorY, kFlags, kBaseX, kBaseY, kOffsetX, kOffsetY};
    uint16_t v = 0x1111;
    // The value grows by 0x0101 before each store, so all nine words differ and a swapped pair
    // would show.
    for (uint32_t f : fields) SetW(f + kSlot - 16, v += 0x0101);
    SetB(kFrameAdd + kSlot - 16, 0x77);
    EXPECT_EQ(Run(0x44), 0u);
    for (uint32_t f : fields) EXPECT_EQ(SlotW(f), W(f + kSlot - 16)) << std::hex << f;
    EXPECT_EQ(SlotB(kFrameAdd), 0) << "the frame add is not among them";
}

// Slot 0 has no slot before it, and the opcode makes no exception: it still reads 16 bytes below
// each field, and whatever lies there becomes the slot's state.
TEST_F(SlotPlacement, Opcode44InSlot0ReadsTheBytesBeforeEachPlane) {
    SetW(kFromX - 16, 0x2222);
    SetW(kOffsetY - 16, 0x3333);
    SetW(kBaseX - 16, 0x4444);
    wram::kAnimCurrentSlot.Set(0);
    anim_command_driver::PlaceScript(kScriptAt, {0x00, 0x44});
    anim_command_driver::SetPointer(kScriptAt);
    anim_command_driver::RunCommand0(0);
    EXPECT_EQ(W(kFromX), 0x2222);
    EXPECT_EQ(W(kOffsetY), 0x3333);
    EXPECT_EQ(W(kBaseX), 0x4444);
}

// 0x4C keeps only the low byte of base + offset: 0xF0 + 0x20 = 0x110 is saved as 0x10, and 0x40 +
// 0xFFF8 as 0x38. 0x4D depends on those bytes, so it has to run after 0x4C.
TEST_F(SlotPlacement, Opcodes4CAnd4DStartAStraightMotionFromTheSavedPoint) {
    SetSlotW(kBaseX, 0x00F0);
    SetSlotW(kOffsetX, 0x0020);
    SetSlotW(kBaseY, 0x0040);
    SetSlotW(kOffsetY, 0xFFF8);
    EXPECT_EQ(Run(0x4C), 0u);
    EXPECT_EQ(B(kSavedX), 0x10);
    EXPECT_EQ(B(kSavedY), 0x38);
    SetSlotW(kAnchorX, 0x0180);
    SetSlotW(kAnchorY, 0x0290);
    EXPECT_EQ(Run(0x4D), 0u) << "left on the opcode byte";
    EXPECT_EQ(SlotW(kFromX), 0x0010);
    EXPECT_EQ(SlotW(kFromY), 0x0038);
    // The four bytes are the start point followed by the low bytes of the anchor, 0x0180 and
    // 0x0290.
    EXPECT_EQ(Bytes(0x0200007D, 4), (std::vector<uint8_t>{0x10, 0x38, 0x80, 0x90}));
}

TEST_F(SlotPlacement, Opcode4EClearsTheFrameAdd) {
    SetSlotB(kFrameAdd, 5);
    EXPECT_EQ(Run(0x4E), 0u);
    EXPECT_EQ(SlotB(kFrameAdd), 0);
}

TEST_F(SlotPlacement, Opcode4FPutsTheBaseOnTheSlotsOwnFigure) {
    struct Case {
        uint8_t figure;
        uint32_t record;
    };
    // The record offset is the figure code times 32 in 8 bits, so 0x88 gives 0x1100 and reaches
    // record 0.
    for (const Case& c : {Case{1, 32}, Case{0x88, 0}}) {
        SetW(kPosX + c.record, 0x0060);
        SetW(kDispX + c.record, 0xFFFC);
        SetW(kSecondX + c.record, 0x0002);
        SetW(kPosY + c.record, 0x0070);
        SetW(kDispY + c.record, 0x0010);
        SetSlotB(kFigure, c.figure);
        EXPECT_EQ(Run(0x4F), 0u);
        // The X displacement is subtracted and the second X word added: 0x60 + 4 + 2 = 0x66. The Y
        // displacement is added: 0x70 + 0x10 = 0x80.
        EXPECT_EQ(SlotW(kBaseX), 0x0066) << int(c.figure);
        EXPECT_EQ(SlotW(kBaseY), 0x0080) << int(c.figure);
    }
}

}  // namespace slot_placement_opcodes_test
