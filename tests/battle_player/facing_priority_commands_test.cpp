// The sprite pass from the actor's facing, the sprite priority bits, and the home point.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/switch_command_driver.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace facing_priority_commands_test {

using namespace switch_command_driver;

class FacingPriorityCommands : public SwitchCommandTest {};

struct PassCase {
    uint8_t actor, facing, facingXor, b;
    uint8_t pass;     // AnimSprPass after (0x5A: unchanged)
    uint8_t scratch;  // direct page 0x10 after (0x77: unchanged)
};

TEST_F(FacingPriorityCommands, SpritePassFollowsTheActorsFacing) {
    const PassCase cases[] = {
        {kMember2, 1, 0, 0x01, 0x00, 0x01},  // mirrored: 1 XOR 1
        {kMember2, 0, 0, 0x01, 0x01, 0x01},
        {kMember2, 0, 1, 0x00, 0x01, 0x00},  // the slot inverts the facing
        {kMember2, 3, 1, 0x00, 0x00, 0x00},  // only bit 0 of the XOR counts
        {kMember2, 1, 0, 0x40, 0x00, 0x00},  // bit 6: 0 whatever the facing
        {kMember2, 0, 0, 0x81, 0x81, 0x01},  // bit 7: the operand itself
        {kMonster0, 1, 0, 0x81, 0x5A, 0x77},
        {kNobody, 0, 0, 0x01, 0x5A, 0x77},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.actor) << " " << int(c.facing) << int(c.facingXor) << " b " << int(c.b));
        SetSlot(wram::kAnimSlotActor, c.actor);
        if (c.actor < 0x80) SetFacing(c.actor, c.facing);
        SetSlot(wram::kAnimSlotFacingXor, c.facingXor);
        SetSlot(wram::kAnimSprPass, 0x5A);
        SetB(0x02000010, 0x77);
        Run({0x8E, c.b});
        EXPECT_EQ(Slot(wram::kAnimSprPass), c.pass);
        EXPECT_EQ(B(0x02000010), c.scratch);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(FacingPriorityCommands, PriorityBitsTakeTheWholeOperand) {
    struct Case { uint8_t mode, b, after; };
    for (const Case& c : {Case{0x31, 0x20, 0x21}, {0x00, 0x01, 0x01}, {0x33, 0x00, 0x03}, {0x02, 0xF0, 0xF2}}) {
        SetSlot(wram::kAnimSlotMode, c.mode);
        Run({0x90, c.b});
        EXPECT_EQ(Slot(wram::kAnimSlotMode), c.after) << int(c.mode) << " " << int(c.b);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

// The from-point of slot 8i (i = actor AND 0x7F) becomes this slot's from-point and base
// position; nothing is consumed.
TEST_F(FacingPriorityCommands, HomePointComesFromTheActorsHomeSlot) {
    struct Case { uint8_t actor; uint32_t home; };
    for (const Case& c : {Case{0x00, 0x000}, {kMember2, 0x100}, {kMonster0, 0x200}, {kMonster5, 0x480}, {0x8B, 0x580}}) {
        SCOPED_TRACE(int(c.actor));
        SetW(wram::kAnimSlotFromX + c.home, 0x0123 + c.home);
        SetW(wram::kAnimSlotFromY + c.home, 0xFF80 - c.home);
        SetSlot(wram::kAnimSlotActor, c.actor);
        Run({0x91, 0x33});
        EXPECT_EQ(SlotWord(wram::kAnimSlotFromX), 0x0123 + c.home);
        EXPECT_EQ(SlotWord(wram::kAnimSlotX), 0x0123 + c.home);
        EXPECT_EQ(SlotWord(wram::kAnimSlotFromY), 0xFF80 - c.home);
        EXPECT_EQ(SlotWord(wram::kAnimSlotY), 0xFF80 - c.home);
        EXPECT_EQ(Left(), 0);
        EXPECT_EQ(X(), kSlot);
    }
}

// In its own home slot the command keeps the from-point and moves the base onto it.
TEST_F(FacingPriorityCommands, HomePointInTheOwnHomeSlot) {
    constexpr uint32_t kHome = 0x180;  // member 3's
    SetB(wram::kAnimSlotActor + kHome, 3);
    SetW(wram::kAnimSlotFromX + kHome, 0x0040);
    SetW(wram::kAnimSlotFromY + kHome, 0x0050);
    SetW(wram::kAnimSlotX + kHome, 0x0999);
    Run({0x91}, kHome);
    EXPECT_EQ(W(wram::kAnimSlotFromX + kHome), 0x0040);
    EXPECT_EQ(W(wram::kAnimSlotX + kHome), 0x0040);
    EXPECT_EQ(W(wram::kAnimSlotY + kHome), 0x0050);
    EXPECT_EQ(X(), kHome);
}

// Combatants 12 and above have no home slot: the slot stays as it is (no read past the table).
TEST_F(FacingPriorityCommands, HomePointWithoutAHomeSlotLeavesTheSlot) {
    for (uint8_t actor : {uint8_t{0x0C}, uint8_t{0x8C}, kNobody}) {
        SetSlot(wram::kAnimSlotActor, actor);
        SetSlotWord(wram::kAnimSlotFromX, 0x1111);
        SetSlotWord(wram::kAnimSlotX, 0x2222);
        SetSlotWord(wram::kAnimSlotFromY, 0x3333);
        SetSlotWord(wram::kAnimSlotY, 0x4444);
        Run({0x91});
        EXPECT_EQ(SlotWord(wram::kAnimSlotFromX), 0x1111) << int(actor);
        EXPECT_EQ(SlotWord(wram::kAnimSlotX), 0x2222);
        EXPECT_EQ(SlotWord(wram::kAnimSlotFromY), 0x3333);
        EXPECT_EQ(SlotWord(wram::kAnimSlotY), 0x4444);
        EXPECT_EQ(Left(), 0);
    }
}

}  // namespace facing_priority_commands_test
