// The command hand-off: records reach the game's ring where the battle's intake takes them.
#include <gtest/gtest.h>

#include "battle_ui/battle_cmd.h"
#include "battle_ram_fixture.h"
#include "battle_ui/parts/battle_views.h"
#include "native/battle_command_port.h"
#include "render/battle_state.h"

namespace command_handoff_test {

using battleram::BattleRamTest;
using battleram::RingRecord;

class CommandHandoff : public BattleRamTest {};

TEST_F(CommandHandoff, RecordIsWrittenByteByByte) {
    BCmdPushCommand(2, 0x02, 0x1234, 0x0301, 0x1FF, 0xABCD);
    // Arguments are cut to their low byte, 0x1234 to 0x34 and 0x1FF to 0xFF, while the target
    // masks keep all 16 bits.
    EXPECT_EQ(Record(0), (RingRecord{2, 2, 0x34, 0x0301, 0xFF, 0xABCD}));
    EXPECT_EQ(BCmdPushedTargetMasks[2], 0x0301);
    // Records are 8 bytes long, and 0xFF in the first byte marks an empty one.
    EXPECT_EQ(B(battleram::kRing + 8), 0xFF) << "the next record stays empty";
}

TEST_F(CommandHandoff, GuardedCommandBecomesDefendUnderStatus) {
    const uint32_t statusWord = 0x02003EE4 + 2 * 1;  // the member's battle status halfword
    const uint32_t statusSet = 0x0200331C + 2 * 1;   // whose bits 0x2002 an action sets aside
    SetW(statusWord, 0x2000);
    BCmdPushCommand(1, 9, 5, 0x100, 0, 0);
    // The replacement drops the argument 5 but keeps the target mask 0x100.
    EXPECT_EQ(Record(0), (RingRecord{1, 21, 0, 0x100, 0, 0}));

    SetW(statusWord, 0);
    SetW(statusSet, 0x2002 | 0x0010);
    BCmdPushCommand(1, 9, 5, 0x100, 0, 0);
    EXPECT_EQ(Record(1), (RingRecord{1, 9, 5, 0x100, 0, 0}));
    EXPECT_EQ(W(statusSet), 0x0010) << "bits 0x2002 suppressed for the action";
    // Sets slot 1's suppressed bits back to 0 so that they do not carry over into later tests.
    GfxSuppressBattlerStatusBits(1, 0);
}

TEST_F(CommandHandoff, FivePushesBeforeOneReadAllArriveInOrder) {
    for (int i = 0; i < 5; ++i) BCmdPushCommand(i % 4, i, 0, 0, 0, 0);
    EXPECT_EQ(BCmdPendingCommandCount(), 1) << "a full ring keeps the fifth";
    std::vector<RingRecord> taken = TakeRecords();
    ASSERT_EQ(taken.size(), 4u);
    // The fifth command waits outside the four-record ring, so the flush has to follow the read
    // that makes room for it.
    BCmdFlushPendingCommands();
    for (const RingRecord& r : TakeRecords()) taken.push_back(r);
    ASSERT_EQ(taken.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(taken[i].command, i) << i;
}

TEST_F(CommandHandoff, WritesWhereTheReaderLooks) {
    // The reader has moved on to record 2 while the writer would count from 0.
    SetB(battleram::kReadPosition, 16);
    // The read position is a byte offset, 16 / 8 = record 2. The three pushes therefore fill
    // records 2 and 3 and then wrap to 0, and must still be read in push order.
    BCmdPushCommand(0, 7, 0, 0, 0, 0);
    BCmdPushCommand(1, 8, 0, 0, 0, 0);
    BCmdPushCommand(2, 6, 0, 0, 0, 0);
    const std::vector<RingRecord> taken = TakeRecords();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].command, 7);
    EXPECT_EQ(taken[1].command, 8);
    EXPECT_EQ(taken[2].command, 6);
}

TEST_F(CommandHandoff, EscapeHeldAndBusyByte) {
    SetB(battleram::kHeldButtons, 0x81);
    BCmdSetEscapeHeld();
    // Bits 0x30 are added and the buttons already held stay: 0x81 | 0x30 = 0xB1.
    EXPECT_EQ(B(battleram::kHeldButtons), 0xB1);
    // A nonzero value is stored as 1, not as given.
    BCmdWriteBusy(5);
    EXPECT_EQ(B(battleram::kBusyByte), 1);
    BCmdWriteBusy(0);
    EXPECT_EQ(B(battleram::kBusyByte), 0);
}

}  // namespace command_handoff_test
