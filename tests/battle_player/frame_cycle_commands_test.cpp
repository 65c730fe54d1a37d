// The frame base cycled at a pace, the palette bits, the flip and the sprite pass taken
// from the target's facing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/switch_command_driver.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace frame_cycle_commands_test {

using namespace switch_command_driver;

class FrameCycleCommands : public SwitchCommandTest {
protected:
    // The frame base after each of `runs` runs of 0x98 c m, the countdown starting at 1 as
    // the slot set-up leaves it.
    std::vector<uint32_t> Cycle(uint8_t c, uint8_t m, uint8_t base, int runs) {
        SetSlot(wram::kAnimSlotVar60, 1);
        SetSlot(wram::kAnimSlotFrameBase, base);
        std::vector<uint32_t> bases;
        for (int i = 0; i < runs; ++i) {
            Run({0x98, c, m});
            EXPECT_EQ(Left(), 2);
            EXPECT_EQ(X(), kSlot);
            bases.push_back(Slot(wram::kAnimSlotFrameBase));
        }
        return bases;
    }
};

TEST_F(FrameCycleCommands, FrameBaseCyclesAtThePaceOfTheFirstOperand) {
    EXPECT_EQ(Cycle(1, 0x25, 2, 5), (std::vector<uint32_t>{3, 4, 2, 3, 4}));
    EXPECT_EQ(Cycle(3, 0x25, 2, 7), (std::vector<uint32_t>{3, 3, 3, 4, 4, 4, 2}));
    EXPECT_EQ(Cycle(1, 0x03, 2, 2), (std::vector<uint32_t>{0, 1}));
    // A base above the end value counts on through 255 and 0.
    EXPECT_EQ(Cycle(1, 0x13, 0xFE, 4), (std::vector<uint32_t>{0xFF, 0, 1, 2}));
}

TEST_F(FrameCycleCommands, CountZeroChangesEvery256thRun) {
    const std::vector<uint32_t> bases = Cycle(0, 0x0F, 0, 513);
    EXPECT_EQ(bases[0], 1u);
    EXPECT_EQ(bases[255], 1u);
    EXPECT_EQ(bases[256], 2u);
    EXPECT_EQ(bases[511], 2u);
    EXPECT_EQ(bases[512], 3u);
}

TEST_F(FrameCycleCommands, PaletteBitsAreTheOperand) {
    Run({0x99, 0x0A});
    EXPECT_EQ(Slot(wram::kAnimSlotPalette), 0x0A);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(X(), kSlot);
}

// Party: bit 0 of the facing byte; monster k: its two facing bytes at 2k differ (0) or agree
// (mirrored). Every other flip bit is cleared, and nothing is consumed.
TEST_F(FrameCycleCommands, FlipFollowsTheTargetsFacing) {
    struct Case { uint8_t target, facing, flipA, flipB, flip; };
    const Case cases[] = {
        {kMember1, 1, 0, 0, 0x40}, {kMember1, 2, 0, 0, 0x00}, {kMember1, 0, 0, 0, 0x00},
        {kMonster0, 0, 1, 1, 0x40}, {kMonster0, 0, 1, 0, 0x00},
        {kMonster5, 0, 3, 2, 0x00}, {kMonster5, 0, 2, 2, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.target) << " " << int(c.facing) << int(c.flipA) << int(c.flipB));
        const uint32_t m = c.target == kMonster5 ? 10 : 0;
        SetB(wram::btl::kPartyNumberFlip + (c.target & 0x7F), c.facing);
        SetB(wram::btl::kMonsterFlipA + m, c.flipA);
        SetB(wram::kMonsterFlip + m, c.flipB);
        SetSlot(wram::kAnimSlotTarget, c.target);
        SetSlot(wram::kAnimSlotFlip, 0xBF);
        Run({0x9A, 0x55});
        EXPECT_EQ(Slot(wram::kAnimSlotFlip), c.flip);
        EXPECT_EQ(Left(), 0);
        EXPECT_EQ(X(), kSlot);
        SetB(wram::btl::kMonsterFlipA + m, 0);
        SetB(wram::kMonsterFlip + m, 0);
    }
}

TEST_F(FrameCycleCommands, SpritePassFollowsTheTargetsFacing) {
    struct Case { uint8_t target, facing, f, pass; };
    const Case cases[] = {
        {kMonster0, 0, 0x80, 0x5A}, {kNobody, 0, 0x01, 0x5A},
        {kMember1, 0, 0x80, 0x80}, {kMember1, 1, 0x41, 0x00},
        {kMember1, 0, 0x01, 0x01}, {kMember1, 1, 0x01, 0x00}, {kMember1, 1, 0x00, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.target) << " " << int(c.facing) << " f " << int(c.f));
        if (c.target < 0x80) SetFacing(c.target, c.facing);
        SetSlot(wram::kAnimSlotTarget, c.target);
        SetSlot(wram::kAnimSprPass, 0x5A);
        Run({0x9B, c.f});
        EXPECT_EQ(Slot(wram::kAnimSprPass), c.pass);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

}  // namespace frame_cycle_commands_test
