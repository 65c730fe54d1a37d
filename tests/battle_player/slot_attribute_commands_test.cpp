// The effect layers' mode settings, the slot's picture channel bits, the target figure's
// priority, the target's bit in the figure masks and the sprite pass.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/switch_command_driver.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace slot_attribute_commands_test {

using namespace switch_command_driver;

// Runs single animation commands on one slot and compares the bytes they change with hand-worked
// results. Before a command runs, its target bytes are seeded with values that differ from the
// expected ones, so a missing write shows. The cases end by checking that one operand byte was
// consumed and that X still holds the slot offset, which the player needs to go on with the
// script.
class SlotAttributeCommands : public SwitchCommandTest {};

TEST_F(SlotAttributeCommands, LayerModeSettingsByTheirBits) {
    struct Case { uint8_t b, mode1, mode2; };
    // Bit 7 of the operand selects layer 1, bit 6 layer 2, and the low four bits are the mode.
    // 0x73 has bit 6 but not bit 7, so layer 2 takes 3 and layer 1 keeps the seeded 9; 0x05
    // selects neither.
    for (const Case& c : {Case{0xC5, 5, 5}, {0x05, 9, 9}, {0x8A, 0x0A, 9}, {0x73, 9, 3}}) {
        wram::kEffectLayer1Mode.Set(9);
        wram::kEffectLayer2Mode.Set(9);
        Run({0xEA, c.b});
        EXPECT_EQ(wram::kEffectLayer1Mode.Get(), c.mode1) << int(c.b);
        EXPECT_EQ(wram::kEffectLayer2Mode.Get(), c.mode2) << int(c.b);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(SlotAttributeCommands, PictureChannelBitsTakeTheWholeOperandAndResetTheFrameBase) {
    struct Case { uint8_t mode, b, after; };
    // The old mode loses its low two bits and the operand is ORed in unmasked: 0x33 with 0 leaves
    // 0x30, and 0x81 brings its bit 7 along into the mode.
    for (const Case& c : {Case{0x31, 0x02, 0x32}, {0x33, 0x00, 0x30}, {0x01, 0x81, 0x81}}) {
        SetSlot(wram::kAnimSlotMode, c.mode);
        SetSlot(wram::kAnimSlotFrameBase, 7);
        Run({0xEC, c.b});
        EXPECT_EQ(Slot(wram::kAnimSlotMode), c.after) << int(c.mode) << " " << int(c.b);
        EXPECT_EQ(Slot(wram::kAnimSlotFrameBase), 0);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

// A monster's byte is found from (target AND 0x7F) - 4, a member's from target x 32.
TEST_F(SlotAttributeCommands, PriorityOfTheTargetsFigure) {
    struct Case { uint8_t target, b; uint32_t at; uint8_t before, after; };
    // Bits 4-5 of the attribute are replaced and the rest stay: 0x1F becomes 0x0F, then 0x2F with
    // operand 0x20. Monster attributes lie two bytes apart, so target 0x85 is monster 1 at offset
    // 2.
    const Case cases[] = {
        {0x85, 0x20, wram::kMonsterAttribute + 2, 0x1F, 0x2F},
        {kMonster5, 0x30, wram::kMonsterAttribute + 10, 0xC1, 0xF1},
        {kMember2, 0x10, wram::kPartyFigureShadowAttribute + 0x40, 0xE7, 0xD7},
        {0x00, 0x00, wram::kPartyFigureShadowAttribute, 0xFF, 0xCF},
    };
    for (const Case& c : cases) {
        SetB(c.at, c.before);
        SetSlot(wram::kAnimSlotTarget, c.target);
        Run({0xEE, c.b});
        EXPECT_EQ(B(c.at), c.after) << int(c.target);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

// One run of command 0xF1: operand bit 7 names the monster side, bit 0 sets or clears the target's
// bit. Nothing changes when the side and the kind of target disagree.
struct MaskCase {
    uint8_t target, b;
    uint8_t partyBefore, monstersBefore;
    uint8_t party, monsters;
    int scratch;  // direct page 0x10 after; -1: unchanged
};

TEST_F(SlotAttributeCommands, FigureMasksOfTheTarget) {
    // Target 0x86 is monster 2, bit value 0x04: setting turns 0x01 into 0x05 and leaves 0x04 in
    // the scratch byte, clearing turns 0x05 into 0x01 and leaves the inverted mask 0xFB. Target
    // 0x83 gives 3 - 4 = -1, which has no bit.
    const MaskCase cases[] = {
        {0x86, 0x81, 0x00, 0x01, 0x00, 0x05, 0x04},
        {0x86, 0x80, 0x00, 0x05, 0x00, 0x01, 0xFB},
        {kMember1, 0x81, 0x00, 0x00, 0x00, 0x00, -1},  // monster side, party target
        {kMember1, 0x00, 0x0F, 0x00, 0x0D, 0x00, 0xFD},
        {kMember1, 0x01, 0x00, 0x00, 0x02, 0x00, 0x02},
        {kMonster0, 0x01, 0x00, 0x00, 0x00, 0x00, -1},  // party side, monster target
        {0x83, 0x81, 0x00, 0x00, 0x00, 0x00, -1},       // k outside 0-7: nothing
        {kNobody, 0x81, 0x00, 0x00, 0x00, 0x00, -1},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.target) << " b " << int(c.b));
        SetSlot(wram::kAnimSlotTarget, c.target);
        SetB(wram::kBattleSheetShown, c.partyBefore);
        wram::kMonsterFigureMask.Set(c.monstersBefore);
        // The seed 0x77 equals none of the masks in the table, so finding it afterwards proves
        // that no mask was built.
        SetB(0x02000010, 0x77);
        Run({0xF1, c.b});
        EXPECT_EQ(B(wram::kBattleSheetShown), c.party);
        EXPECT_EQ(wram::kMonsterFigureMask.Get(), c.monsters);
        EXPECT_EQ(B(0x02000010), c.scratch < 0 ? 0x77 : c.scratch);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(SlotAttributeCommands, SpritePassIsBitZero) {
    for (uint8_t b : {uint8_t{0xFF}, uint8_t{0xFE}, uint8_t{0x01}}) {
        SetSlot(wram::kAnimSprPass, 0x5A);
        Run({0xF4, b});
        EXPECT_EQ(Slot(wram::kAnimSprPass), b & 1) << int(b);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

}  // namespace slot_attribute_commands_test
