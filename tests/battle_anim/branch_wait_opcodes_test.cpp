// The two-way jump on the slot's flag byte (0x32) and the wait for slot 80 to reach the
// slot's column (0x3F), run from assembled scripts as the player runs them.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"
#include "wram/battle.h"

namespace branch_wait_opcodes_test {

using namespace anim_command_driver;
using anim_script_assembler::AssembleAnimScript;

constexpr uint32_t kSlot = 0x70;        // slot 7
constexpr uint32_t kSlot80 = 80 * 16;   // the slot 0x3F watches
constexpr uint32_t kScript = 0x4000;

class BranchWaitOpcodes : public AnimOpcodeTest {};

// The flag byte chooses the address; the player's next fetch is the target itself, in the
// same bank, and a target at the bank's start leaves 0xFFFF in the pointer until the step.
TEST_F(BranchWaitOpcodes, JumpTakesTheAddressTheFlagByteChooses) {
    struct Case { uint8_t flag; const char* line; uint32_t next; };
    const Case cases[] = {
        {0x00, "op 32 1234 5678", 0x1234},
        {0x40, "op 32 1234 5678", 0x5678},
        {0x01, "op 32 1234 5678", 0x5678},
        {0x00, "op 32 0000 5678", 0x0000},
    };
    for (const Case& c : cases) {
        const auto script = AssembleAnimScript({c.line});
        ASSERT_TRUE(script.ok()) << script.error;
        PlaceScript(kScript, script.bytes);
        SetB(wram::kAnimSlotFlip + kSlot, c.flag);
        SetPointer(kScript);
        RunCommand0(kSlot);
        EXPECT_EQ(PointerOffset(), c.next) << c.line << " flag " << int(c.flag);
        EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);
    }
}

// A one-byte player command (0x41 here), then command 0 with 0x3F: while the condition
// fails the player's next fetch is that command again, once it holds the byte after 0x3F.
TEST_F(BranchWaitOpcodes, WaitHoldsTheScriptUntilSlot80ReachesTheColumn) {
    struct Case { uint8_t column; uint16_t slot80X; uint8_t arrangement; bool passes; };
    const Case cases[] = {
        {0x40, 0x0048, 0, true},    // (0x48 - 8) / 8 = 8 = 0x40 / 8
        {0x40, 0x0040, 0, false},   // column 7
        {0x40, 0x0040, 2, true},    // the middle arrangement takes no 8 off
        {0x40, 0x0040, 6, true},    // only the low two bits count
        {0x40, 0x00C8, 0, true},    // column 24 = (256 - 0x40) / 8, the mirrored column
        {0x40, 0x0148, 0, false},   // 256 or more never passes
        {0x00, 0x0008, 0, true},    // both columns 0
        {0x00, 0x0010, 0, false},
    };
    const auto script = AssembleAnimScript({"db 41", "op 3F", "db 42"});
    ASSERT_TRUE(script.ok()) << script.error;
    for (const Case& c : cases) {
        PlaceScript(kScript, script.bytes);
        SetB(wram::kAnimSlotFromX + kSlot, c.column);
        SetB(wram::kAnimSlotKind + kSlot80, 1);
        SetW(wram::kAnimSlotX + kSlot80, c.slot80X);
        wram::kArrangementCode.Set(c.arrangement);
        SetPointer(kScript + 1);
        RunCommand0(kSlot);
        EXPECT_EQ(PointerOffset(), c.passes ? kScript + 3 : kScript)
            << "column " << int(c.column) << " slot 80 at " << c.slot80X << " arrangement " << int(c.arrangement);
        EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);
    }
}

// A slot 80 that is not running never moves, so a wait on it would hold the script for
// ever: it passes at once.
TEST_F(BranchWaitOpcodes, WaitOnASlot80ThatIsNotRunningPasses) {
    const auto script = AssembleAnimScript({"db 41", "op 3F", "db 42"});
    ASSERT_TRUE(script.ok()) << script.error;
    PlaceScript(kScript, script.bytes);
    SetB(wram::kAnimSlotFromX + kSlot, 0x40);
    SetW(wram::kAnimSlotX + kSlot80, 0x0040);  // column 7: would wait
    SetPointer(kScript + 1);
    RunCommand0(kSlot);
    EXPECT_EQ(PointerOffset(), kScript + 3u);
}

}  // namespace branch_wait_opcodes_test
