// The bridge from the battle logic into the battle display.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace battle_graphics_command_bridge_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using BridgeTest = battletest::BattleTest;

constexpr uint32_t kQueue = 0x02004001;  // ready queue position of member m at + m

// The commands are seen by what they do: a ready member (2) joins the ready queue with its
// command window flag, a member (3) leaves it, a member's position (13) comes back in A.
TEST_F(BridgeTest, EveryCommandButAHeldRequestReachesTheDisplayAndTheCallerKeepsXYAndStatus) {
    // X, Y and the carry are junk of 16 bits that must come back; A's high byte is junk
    // that must not reach the display.
    const Contract contract =
        Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry);
    for (const uint8_t flags2 : {0x00, 0x7F, 0x80, 0xFF})
        for (const uint32_t command : {2u, 3u, 13u}) {
            SCOPED_TRACE(testing::Message() << "command " << command << ", flags 0x" << std::hex << int{flags2});
            wram::btl::kBattleFlags2.Set(flags2);
            SetB(wram::btl::kSlotArgument.address, 0x81);  // member 1, command window flag set
            for (uint32_t m = 0; m < 4; ++m) SetB(kQueue + m, 0xFF);
            SetB(0x020062A0, 0);
            if (command != 2) SetB(kQueue + 1, 0x00);
            const battletest::After after = CallUnderContract(BtlRunGraphicsCommand, Regs(command), contract);
            EXPECT_TRUE(after.negative) << "the negative flag of the caller comes back";

            const bool held = command == 2 && (flags2 & 0x80) != 0;
            if (held) {
                EXPECT_EQ(B(kQueue + 1), 0xFF) << "no member joined";
                EXPECT_EQ(B(0x020062A0), 0);
                EXPECT_EQ(after.regs.a, flags2) << "A holds the flag byte, high byte 0";
                continue;
            }
            if (command == 2) {
                EXPECT_EQ(B(kQueue + 1), 0x03) << "member 1 joined the queue";
                EXPECT_EQ(B(0x020062A0), 1);
            }
            if (command == 3) {
                EXPECT_EQ(B(kQueue + 1), 0xFF) << "member 1 left the queue";
            }
            if (command == 13) {
                EXPECT_EQ(after.regs.a, 0x0000) << "member 1's position, A's high byte 0";
            }
        }
}

}  // namespace

}  // namespace battle_graphics_command_bridge_test
