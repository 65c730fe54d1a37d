// Counted loops run from planted scripts as the player walks them: the body's passes, the
// frame base of the counting form, and the finished loop end's step back inside the bank.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/script_flow_driver.h"
#include "wram/battle.h"

namespace script_loop_commands_test {

using namespace script_flow_driver;

constexpr uint32_t kSlot = 3 * 16;
constexpr uint32_t kScript = 0x4000;

class ScriptLoops : public ScriptFlowTest {};

TEST_F(ScriptLoops, BodyRunsOncePlusTheCount) {
    for (uint32_t n : {0u, 1u, 2u, 255u}) {
        Plant(kRamBank, kScript, {0x89, static_cast<uint8_t>(n), 0x05, 0x8A, 0x06, 0xFF});
        SetPointer(kRamBank, kScript);
        const std::vector<uint32_t> frames = WalkFrames(kSlot);
        std::vector<uint32_t> expected(n + 1, 0x05);
        expected.push_back(0x06);
        EXPECT_EQ(frames, expected) << "n " << n;
        EXPECT_EQ(B(wram::kAnimSlotVar5E + kSlot), 0) << "n " << n;
        // The mark stays on the count byte after the loop ends.
        EXPECT_EQ(W(wram::kAnimSlotVar5C + kSlot), kScript + 1) << "n " << n;
    }
}

// Each pass shows the next frames; the base is 0 again after the loop, also when it reached
// 255 on the last of 256 passes.
TEST_F(ScriptLoops, CountingLoopStepsTheFrameBase) {
    for (uint32_t n : {0u, 2u, 255u}) {
        SetB(wram::kAnimSlotFrameBase + kSlot, 0x40);  // a stale base the loop start clears
        Plant(kRamBank, kScript, {0x8B, static_cast<uint8_t>(n), 0x01, 0x8C, 0x02, 0xFF});
        SetPointer(kRamBank, kScript);
        const std::vector<uint32_t> frames = WalkFrames(kSlot);
        std::vector<uint32_t> expected;
        for (uint32_t pass = 0; pass <= n; ++pass) expected.push_back(0x01 + pass);
        expected.push_back(0x02);
        EXPECT_EQ(frames, expected) << "n " << n;
        EXPECT_EQ(B(wram::kAnimSlotFrameBase + kSlot), 0) << "n " << n;
    }
}

// A loop end in a cleared slot finds the count 0 and falls through; a loop in another slot
// keeps its own mark and count.
TEST_F(ScriptLoops, LoopEndWithoutStartFallsThroughAndSlotsAreSeparate) {
    constexpr uint32_t kOther = 7 * 16;
    SetW(wram::kAnimSlotVar5C + kOther, 0x1234);
    SetB(wram::kAnimSlotVar5E + kOther, 9);
    Plant(kRamBank, kScript, {0x03, 0x8A, 0x04, 0x8C, 0x05, 0xFF});
    SetPointer(kRamBank, kScript);
    EXPECT_EQ(WalkFrames(kSlot), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(W(wram::kAnimSlotVar5C + kOther), 0x1234);
    EXPECT_EQ(B(wram::kAnimSlotVar5E + kOther), 9);
}

// The finished loop end steps back over its missing operand in the address word only.
TEST_F(ScriptLoops, FinishedLoopEndStepsBackInsideTheBank) {
    struct Case { uint32_t bank; uint32_t entry; uint32_t left; };
    const Case cases[] = {{0xC2, 0x1000, 0x0FFF}, {0xC2, 0x0000, 0xFFFF}};
    for (const Case& c : cases) {
        for (auto command : {BAnimCommand8A, BAnimCommand8C}) {
            SetPointer(c.bank, c.entry);
            wram::kAnimCurrentSlot.Set(kSlot);
            command();
            EXPECT_EQ(PointerOffset(), c.left);
            EXPECT_EQ(PointerBank(), c.bank);
        }
    }
}

// A repeating loop end returns to the mark in the script's own bank, whatever the bank.
TEST_F(ScriptLoops, LoopInRomBankRepeatsInThatBank) {
    Plant(0xC2, 0x0FFD, {0x89, 0x01, 0x0A, 0x8A, 0x0B, 0xFF});
    SetPointer(0xC2, 0x0FFD);
    EXPECT_EQ(WalkFrames(kSlot), (std::vector<uint32_t>{0x0A, 0x0A, 0x0B}));
    EXPECT_EQ(PointerBank(), 0xC2u);
}

}  // namespace script_loop_commands_test
