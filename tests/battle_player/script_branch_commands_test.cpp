// The table jumps chosen by a slot variable, the target or the actor, and the wait for the
// ordinary slots, run from planted scripts as the player runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/script_flow_driver.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace script_branch_commands_test {

using namespace script_flow_driver;

constexpr uint32_t kSlot = 4 * 16;
constexpr uint32_t kScript = 0x4000;

class ScriptBranches : public ScriptFlowTest {
protected:
    // Five entries 0x1000, 0x2000, ... 0x5000 after the command byte.
    void PlantFiveWayTable(uint8_t command) {
        Plant(kRamBank, kScript, {command, 0x00, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40, 0x00, 0x50});
        SetPointer(kRamBank, kScript);
    }
};

TEST_F(ScriptBranches, ActorAndTargetChooseTheirEntry) {
    struct Case { uint8_t code; uint32_t next; };
    const Case cases[] = {{0x00, 0x1000}, {0x02, 0x3000}, {0x03, 0x4000}, {0x06, 0x3000}, {0x80, 0x5000}, {0x85, 0x5000}};
    for (const Case& c : cases) {
        SetB(wram::kAnimSlotActor + kSlot, c.code);
        SetB(wram::kAnimSlotTarget + kSlot, 0x01);
        PlantFiveWayTable(0xF3);
        RunCommandAtPointer(kSlot);
        EXPECT_EQ(PointerOffset(), c.next) << "actor " << int(c.code);

        SetB(wram::kAnimSlotTarget + kSlot, c.code);
        SetB(wram::kAnimSlotActor + kSlot, 0x01);
        PlantFiveWayTable(0xF0);
        RunCommandAtPointer(kSlot);
        EXPECT_EQ(PointerOffset(), c.next) << "target " << int(c.code);
        EXPECT_EQ(PointerBank(), kRamBank);
    }
}

// Entry i lies 2i bytes after the command byte + 1, also far past any real table.
TEST_F(ScriptBranches, SlotVariableChoosesTheEntry) {
    Plant(kRamBank, kScript, {0xEB, 0x78, 0x56});
    Plant(kRamBank, kScript + 1 + 400, {0x34, 0x12});
    for (auto [index, next] : {std::pair{0u, 0x5678u}, std::pair{200u, 0x1234u}}) {
        SetB(wram::kAnimSlotVar09 + kSlot, index);
        SetPointer(kRamBank, kScript);
        RunCommandAtPointer(kSlot);
        EXPECT_EQ(PointerOffset(), next) << "index " << index;
    }
}

// While any of slots 0-80 runs, the script goes back to the byte after its loop's count;
// slots 81-84 are not waited for, and the slot itself counts when it is one of 0-80.
TEST_F(ScriptBranches, WaitReturnsToTheMarkWhileOrdinarySlotsRun) {
    struct Case { uint32_t slot; uint32_t runningSlot; bool back; };
    const Case cases[] = {
        {82 * 16, 80 * 16, true},
        {82 * 16, 0, true},
        {82 * 16, 83 * 16, false},
        {82 * 16, 82 * 16, false},
        {84 * 16, 81 * 16, false},
        {12 * 16, 12 * 16, true},
    };
    for (const Case& c : cases) {
        for (uint32_t s = 0; s < 85; ++s) SetB(wram::kAnimSlotKind + s * 16, 0);
        SetB(wram::kAnimSlotKind + c.runningSlot, 0x21);
        Plant(kRamBank, kScript, {0x89, 0x00, 0xF5, 0x07, 0xFF});
        SetW(wram::kAnimSlotVar5C + c.slot, kScript + 1);
        SetPointer(kRamBank, kScript + 2);
        RunCommandAtPointer(c.slot);
        EXPECT_EQ(PointerOffset(), c.back ? kScript + 2 : kScript + 3)
            << "slot " << c.slot / 16 << " running " << c.runningSlot / 16;
    }
}

}  // namespace script_branch_commands_test
