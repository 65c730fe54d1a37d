// The sub-script call and return of a slot and the jump chosen by the shared counter, run
// from planted scripts as the player walks them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/script_flow_driver.h"
#include "wram/battle.h"

namespace sub_script_commands_test {

using namespace script_flow_driver;

constexpr uint32_t kSlot = 5 * 16;
constexpr uint32_t kCounter = 0x0200607F;  // the counter every slot's 0xC5 advances

class SubScriptCommands : public ScriptFlowTest {};

TEST_F(SubScriptCommands, CallRemembersItsOperandAndReturnResumesAfterIt) {
    Plant(0xD1, 0x8010, {0xBF, 0x00, 0x90, 0x03, 0xFF});
    Plant(0xD1, 0x9000, {0x01, 0x02, 0xC0});
    SetPointer(0xD1, 0x8010);
    RunCommandAtPointer(kSlot);
    EXPECT_EQ(W(wram::kAnimSlotReturnAddr + kSlot), 0x8011);
    EXPECT_EQ(PointerOffset(), 0x9000u);
    EXPECT_EQ(PointerBank(), 0xD1u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(WalkFrames(kSlot), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(PointerOffset(), 0x8014u);  // the end byte after the frame at D1:8013
    // The return alone: onto the call's second operand, then the step past the call.
    SetPointer(0xD1, 0x9002);
    RunCommandAtPointer(kSlot);
    EXPECT_EQ(PointerOffset(), 0x8013u);
}

// A return in a cleared slot continues at address 2 of the script's bank.
TEST_F(SubScriptCommands, ReturnWithoutCallInClearedSlot) {
    Plant(0xD1, 0x8010, {0xC0});
    SetPointer(0xD1, 0x8010);
    RunCommandAtPointer(kSlot);
    EXPECT_EQ(PointerOffset(), 0x0002u);
    EXPECT_EQ(PointerBank(), 0xD1u);
}

// The counter picks entry min(counter, n) and goes on by one, 255 wrapping to 0.
TEST_F(SubScriptCommands, CounterBranchTakesTheCountedEntry) {
    struct Case { uint8_t counter; uint32_t next; uint8_t after; };
    const Case cases[] = {
        {0, 0x1111, 1}, {1, 0x2222, 2}, {2, 0x3333, 3}, {3, 0x3333, 4}, {200, 0x3333, 201}, {255, 0x3333, 0},
    };
    Plant(0xD1, 0x8010, {0xC5, 0x02, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33});
    for (const Case& c : cases) {
        SetB(kCounter, c.counter);
        SetPointer(0xD1, 0x8010);
        RunCommandAtPointer(kSlot);
        EXPECT_EQ(PointerOffset(), c.next) << "counter " << int(c.counter);
        EXPECT_EQ(PointerBank(), 0xD1u);
        EXPECT_EQ(B(kCounter), c.after) << "counter " << int(c.counter);
    }
}

TEST_F(SubScriptCommands, SingleEntryBranchAlwaysTakesIt) {
    Plant(kRamBank, 0x4000, {0xC5, 0x00, 0x34, 0x12});
    for (uint8_t counter : {0, 1, 90}) {
        SetB(kCounter, counter);
        SetPointer(kRamBank, 0x4000);
        RunCommandAtPointer(kSlot);
        EXPECT_EQ(PointerOffset(), 0x1234u);
        EXPECT_EQ(B(kCounter), counter + 1);
    }
}

// The counter is one for all slots: a second slot sees the first one's count.
TEST_F(SubScriptCommands, SlotsShareTheCounter) {
    Plant(kRamBank, 0x4000, {0xC5, 0x01, 0x00, 0x50, 0x00, 0x60});
    SetPointer(kRamBank, 0x4000);
    RunCommandAtPointer(1 * 16);
    EXPECT_EQ(PointerOffset(), 0x5000u);
    SetPointer(kRamBank, 0x4000);
    RunCommandAtPointer(9 * 16);
    EXPECT_EQ(PointerOffset(), 0x6000u);
}

}  // namespace sub_script_commands_test
