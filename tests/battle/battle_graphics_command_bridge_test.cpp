// The bridge from the battle logic into the battle display.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/wram.h"
#include "machine/cpu_ops.h"

namespace battle_graphics_command_bridge_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using BridgeTest = battletest::BattleTest;

// A display command that changes every register and flag, and leaves A = 0x0077.
void BusyDisplay() {
    EmuSetX(0xDEAD);
    EmuSetY(0xF00D);
    EmuFlags ^= 3u;
    EmuZeroSource = 0;
    EmuSetA(0x0077);
}

TEST_F(BridgeTest, EveryCommandButAHeldRequestReachesTheDisplayAndTheCallerKeepsXYAndStatus) {
    // X, Y and the carry are junk of 16 bits that must come back; A's high byte is junk
    // that must not reach the display.
    const Contract contract =
        Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry);
    for (const bool busy : {false, true})
        for (const uint8_t flags2 : {0x00, 0x7F, 0x80, 0xFF})
            for (uint32_t command = 0; command <= 13; ++command) {
                SCOPED_TRACE(testing::Message() << "command " << command << ", flags 0x" << std::hex << int{flags2}
                                                << (busy ? ", busy display" : ""));
                PendingReset();
                if (busy) PendingSetAction("BGfxRunCommand", BusyDisplay);
                wram::btl::kBattleFlags2.Set(flags2);
                const battletest::After after = CallUnderContract(BtlRunGraphicsCommand, Regs(command), contract);
                EXPECT_TRUE(after.negative) << "the negative flag of the caller comes back";

                const bool held = command == 2 && (flags2 & 0x80) != 0;
                if (held) {
                    EXPECT_EQ(PendingCallCount("BGfxRunCommand"), 0);
                    EXPECT_EQ(after.regs.a, flags2) << "A holds the flag byte, high byte 0";
                    continue;
                }
                ASSERT_EQ(PendingCallCount("BGfxRunCommand"), 2) << "once in each run";
                EXPECT_EQ(PendingCallLog()[0].args, std::vector<int64_t>{command}) << "A's high byte is 0";
                EXPECT_EQ(after.regs.a, busy ? 0x0077 : command) << "A as the display leaves it";
            }
}

}  // namespace

}  // namespace battle_graphics_command_bridge_test
