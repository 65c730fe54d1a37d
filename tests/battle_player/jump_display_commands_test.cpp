// The unconditional and flag-chosen jumps, the display byte stored for the slot's actor or
// target, the command that skips a byte, and jumps to address 0 of a bank.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/script_flow_driver.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace jump_display_commands_test {

using namespace script_flow_driver;

constexpr uint32_t kSlot = 6 * 16;
constexpr uint32_t kScript = 0x4000;
constexpr uint32_t kVariantFlag = 0x0200648D;
constexpr uint32_t kDisplayBytes = 0x0200649F;

class JumpDisplayCommands : public ScriptFlowTest {};

TEST_F(JumpDisplayCommands, JumpStaysInTheScriptsBank) {
    Plant(0xD0, 0x8000, {0xFA, 0x34, 0x12});
    Plant(0xD0, 0x1234, {0x09, 0xFF});
    SetPointer(0xD0, 0x8000);
    EXPECT_EQ(WalkFrames(kSlot), (std::vector<uint32_t>{9}));
    EXPECT_EQ(PointerBank(), 0xD0u);
}

TEST_F(JumpDisplayCommands, FlagChoosesTheJump) {
    for (auto [flag, next] : {std::pair{0x00u, 0x1234u}, std::pair{0x80u, 0x5678u}, std::pair{0x01u, 0x5678u}}) {
        SetB(kVariantFlag, flag);
        Plant(kRamBank, kScript, {0xF8, 0x34, 0x12, 0x78, 0x56});
        SetPointer(kRamBank, kScript);
        RunCommandAtPointer(kSlot);
        EXPECT_EQ(PointerOffset(), next) << "flag " << flag;
    }
}

// Every jump to 0x0000 leaves 0xFFFF for the player's step and so lands on 0x0000 of the
// same bank.
TEST_F(JumpDisplayCommands, JumpsToAddressZeroWrapInsideTheBank) {
    const std::vector<std::vector<uint8_t>> scripts = {
        {0xFA, 0x00, 0x00},       {0xF8, 0x00, 0x00, 0x11, 0x11}, {0xBF, 0x00, 0x00},
        {0xC5, 0x00, 0x00, 0x00}, {0xEB, 0x00, 0x00},
    };
    for (const auto& script : scripts) {
        Plant(0xD1, 0x8010, script);
        SetPointer(0xD1, 0x8010);
        const auto command = Commands().at(script[0]);
        wram::kAnimCurrentSlot.Set(kSlot);
        StepPointer();
        command();
        EXPECT_EQ(PointerOffset(), 0xFFFFu) << "command " << std::hex << int(script[0]);
        StepPointer();
        EXPECT_EQ(PointerOffset(), 0x0000u);
        EXPECT_EQ(PointerBank(), 0xD1u);
    }
}

TEST_F(JumpDisplayCommands, DisplayByteGoesToTheChosenCombatant) {
    struct Case { uint8_t selector, index, actor, target; int entry; };  // entry -1: nothing
    const Case cases[] = {
        {0, 0x82, 0x01, 0x00, 2},  // an index with bit 7 names the entry, whatever the actor
        {1, 0x00, 0x01, 0x85, -1}, // the target is a monster: none
        {1, 0x00, 0x01, 0x06, 2},
        {0, 0x00, 0x03, 0x06, 3},
        {0, 0x7F, 0x81, 0x02, -1}, // bit 7 clear: only that bit is looked at
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 4; ++i) SetB(kDisplayBytes + i, 0xEE);
        SetB(wram::kAnimSlotActor + kSlot, c.actor);
        SetB(wram::kAnimSlotTarget + kSlot, c.target);
        Plant(kRamBank, kScript, {0xF9, 0x07, c.selector, c.index, 0x0C, 0xFF});
        SetPointer(kRamBank, kScript);
        EXPECT_EQ(WalkFrames(kSlot), (std::vector<uint32_t>{0x0C}));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(B(kDisplayBytes + i), i == c.entry ? 7 : 0xEE)
                << "selector " << int(c.selector) << " index " << int(c.index) << " byte " << i;
    }
}

// The byte after 0xF7 is skipped, never run (the walk would refuse 0x9F).
TEST_F(JumpDisplayCommands, NoEffectCommandSkipsItsByte) {
    Plant(kRamBank, kScript, {0xF7, 0x9F, 0x05, 0xFF});
    SetPointer(kRamBank, kScript);
    const uint32_t flags = EmuFlags;
    EXPECT_EQ(WalkFrames(kSlot), (std::vector<uint32_t>{5}));
    EXPECT_EQ(EmuFlags, flags);
}

}  // namespace jump_display_commands_test
