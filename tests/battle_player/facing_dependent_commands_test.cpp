// The commands that depend on the party target's facing, run through the playback loop
// where the step's end matters, and the counted loop start with the battle graphics count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/anim_frame_log.h"
#include "battle_player/switch_command_driver.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace facing_dependent_commands_test {

using anim_frame_log::AnimPlayerTest;
using namespace switch_command_driver;

constexpr uint32_t kN = 4;  // the slot the scripts run in
constexpr uint32_t kAt = 0x1000;

// The slot's base position before a script: a step moves it from here.
constexpr uint16_t kBase = 100;

class FacingDependentPlayback : public AnimPlayerTest {
protected:
    void SetUp() override {
        AnimPlayerTest::SetUp();
    }
    // The script at kAt played in slot kN for target `target` (facing `facing`) to its end;
    // the frames shown, one per step.
    std::vector<uint32_t> Play(const std::vector<uint8_t>& script, uint8_t target, uint8_t facing = 0) {
        log.clear();
        Plant(kAt, script);
        StartSlot(kN, kAt);
        SetSlotW(wram::kAnimSlotX, kN, kBase);
        SetSlotW(wram::kAnimSlotY, kN, kBase);
        SetSlotB(wram::kAnimSlotTarget, kN, target);
        if (target < 0x80) EmuMapWrite8(wram::btl::kPartyNumberFlip + target, facing);
        BAnimPlay();
        std::vector<uint32_t> shown;
        for (const auto& r : log)
            if (Spr(r, wram::kAnimSprShown, kN) != 0) shown.push_back(Spr(r, wram::kAnimSprFrame, kN));
        return shown;
    }
};

// A party target facing the normal way: the slot steps (o AND 0x1F) + 1 pixels in the
// direction of bits 5-7 of o, and the script goes on at P + 2 in the same step.
TEST_F(FacingDependentPlayback, StepUnlessMirroredMovesForANormalPartyTarget) {
    struct Case { uint8_t o; int dx, dy; };
    for (const Case& c : {Case{0x1F, -32, 32}, {0x00, -1, 1}, {0xE5, 6, -6}}) {
        EXPECT_EQ(Play({0x9C, c.o, 0x05, 0xFF}, kMember2), (std::vector<uint32_t>{0x05})) << int(c.o);
        EXPECT_EQ(SlotW(wram::kAnimSlotX, kN), static_cast<uint16_t>(kBase + c.dx)) << int(c.o);
        EXPECT_EQ(SlotW(wram::kAnimSlotY, kN), static_cast<uint16_t>(kBase + c.dy)) << int(c.o);
    }
}

TEST_F(FacingDependentPlayback, StepUnlessMirroredLeavesOthersAlone) {
    struct Case { uint8_t target, facing; };
    for (const Case& c : {Case{kMember2, 1}, {kMonster0, 0}, {kNobody, 0}}) {
        EXPECT_EQ(Play({0x9C, 0x1F, 0x05, 0xFF}, c.target, c.facing), (std::vector<uint32_t>{0x05})) << int(c.target);
        EXPECT_EQ(SlotW(wram::kAnimSlotX, kN), kBase) << int(c.target);
        EXPECT_EQ(SlotW(wram::kAnimSlotY, kN), kBase) << int(c.target);
    }
}

// The chosen frame ends the step (through the frame base); the next step resumes at P + 3.
TEST_F(FacingDependentPlayback, FrameByFacingEndsTheStep) {
    EXPECT_EQ(Play({0x9D, 0x11, 0x22, 0x05, 0xFF}, kMember1, 0), (std::vector<uint32_t>{0x11, 0x05}));
    EXPECT_EQ(Play({0x9D, 0x11, 0x22, 0x05, 0xFF}, kMember1, 1), (std::vector<uint32_t>{0x22, 0x05}));
    SetSlotB(wram::kAnimSlotFrameBase, kN, 1);
    EXPECT_EQ(Play({0x9D, 0x11, 0x22, 0x05, 0xFF}, kMember1, 0), (std::vector<uint32_t>{0x12, 0x06}));
}

// A chosen frame 0 yields nothing: f2 is the next byte and shows as a frame.
TEST_F(FacingDependentPlayback, FrameByFacingWithFrameZeroShowsTheSecond) {
    EXPECT_EQ(Play({0x9D, 0x00, 0x22, 0x05, 0xFF}, kMember1, 0), (std::vector<uint32_t>{0x22, 0x05}));
}

// Without a party target f2 is the next byte: a frame, or a command with its operands.
TEST_F(FacingDependentPlayback, FrameByFacingWithoutAPartyTargetRunsOnAtTheSecond) {
    EXPECT_EQ(Play({0x9D, 0x11, 0x22, 0x05, 0xFF}, kMonster0), (std::vector<uint32_t>{0x22, 0x05}));
    EXPECT_EQ(Play({0x9D, 0x11, 0x84, 0x03, 0x06, 0xFF}, kNobody), (std::vector<uint32_t>{0x06}));
    EXPECT_EQ(SlotB(wram::kAnimSlotFrameTime, kN), 3) << "0x84 ran with its operand";
}

// The count comes from the battle graphics code: 0 runs the body once. The mark is P + 1 and
// the frame base starts at 0.
TEST_F(FacingDependentPlayback, CountedLoopTakesTheGraphicsCount) {
    struct Case { uint8_t count; std::vector<uint32_t> frames; };
    for (const Case& c : {Case{0, {0x05, 0x06}}, {2, {0x05, 0x05, 0x05, 0x06}}}) {
        wram::kEffectSlotStamp.Set(c.count);
        SetSlotB(wram::kAnimSlotFrameBase, kN, 3);
        EXPECT_EQ(Play({0x9F, 0x99, 0x05, 0x8A, 0x06, 0xFF}, kMember1), c.frames) << int(c.count);
        EXPECT_EQ(SlotW(wram::kAnimSlotVar5C, kN), kAt + 1);
        EXPECT_EQ(SlotB(wram::kAnimSlotVar5E, kN), 0);
    }
}

class FacingDependentCommands : public SwitchCommandTest {};

TEST_F(FacingDependentCommands, FlipByFacingTogglesTheChosenMask) {
    struct Case { uint8_t target, facing, m1, m2, flip; };
    const Case cases[] = {
        {kMember1, 0, 0x40, 0x40, 0x41}, {kMember1, 1, 0x40, 0x40, 0x41},
        {kMember1, 0, 0x01, 0x02, 0x00}, {kMember1, 1, 0x01, 0x02, 0x03},
        {kMonster5, 0, 0x40, 0x40, 0x01}, {kNobody, 0, 0x40, 0x40, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.target) << " " << int(c.facing) << " " << int(c.m1) << int(c.m2));
        if (c.target < 0x80) SetFacing(c.target, c.facing);
        SetSlot(wram::kAnimSlotTarget, c.target);
        SetSlot(wram::kAnimSlotFlip, 0x01);
        Run({0x9E, c.m1, c.m2});
        EXPECT_EQ(Slot(wram::kAnimSlotFlip), c.flip);
        EXPECT_EQ(Left(), 2);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(FacingDependentCommands, FlipToggleHasNoCondition) {
    SetSlot(wram::kAnimSlotTarget, kNobody);
    SetSlot(wram::kAnimSlotFlip, 0x41);
    Run({0xA2, 0x42});
    EXPECT_EQ(Slot(wram::kAnimSlotFlip), 0x03);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(X(), kSlot);
}

TEST_F(FacingDependentCommands, FrameByFacingLeavesThePointerOnTheFirstFrame) {
    for (uint8_t target : {kMember1, kNobody}) {
        SetSlot(wram::kAnimSlotTarget, target);
        Run({0x9D, 0x11, 0x22});
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

}  // namespace facing_dependent_commands_test
