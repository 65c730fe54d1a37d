// The action records for the battle display and the party display block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battle_harness_support.h"
#include "game/battle/action_records_and_party_display_copy.h"
#include "wram/battle.h"

namespace action_records_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
namespace dp = wram::btl;

std::vector<uint8_t> Bytes(uint32_t at, uint32_t n) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < n; ++i) out.push_back(EmuMapRead8(at + i));
    return out;
}

// Fixture for the record routines. The routines work on emulated memory and registers, so each
// test plants bytes, calls through CallUnderContract or directly, and compares the memory
// afterwards.
class ActionRecordTest : public battletest::BattleTest {};

// The record head is six bytes: flags, actor, then the target mask twice. Flag 0x80 marks an actor
// from offset 8 up, 0x40 a mask with monster bits and no party bits, 0x10 a battle flag bit 4 that
// was clear, and 0x02 a repeat with both counter and grants nonzero. A monster on 0x0101 therefore
// gets 0x80 and not 0xC0. Targeting flags of 0 become 2, other values stay, and a repeat adds
// 0x60: 0x00 ends as 0x62.
TEST_F(ActionRecordTest, TheRecordHeadNamesTheActorItsTargetsAndTheSides) {
    struct Case {
        const char* what;
        uint8_t x;
        uint16_t targets;
        uint8_t battleFlags, repeat, grants, targeting;
        uint8_t flag, slot, targetingAfter;
    } const cases[] = {
        {"a party member on monsters", 2, 0x0300, 0x10, 0, 0, 0x00, 0x40, 1, 0x02},
        {"a monster on the party", 8, 0x0005, 0x10, 0, 0, 0x00, 0x80, 4, 0x02},
        {"a monster on a monster", 18, 0x2000, 0x10, 0, 0, 0x01, 0xC0, 9, 0x01},
        {"a monster on both sides", 10, 0x0101, 0x10, 0, 0, 0x00, 0x80, 5, 0x02},
        {"a party member on the party", 6, 0x000F, 0x10, 0, 0, 0x80, 0x00, 3, 0x80},
        {"the first record of an action", 0, 0x0100, 0x00, 0, 0, 0x00, 0x50, 0, 0x02},
        {"other battle flags stay", 0, 0x0100, 0xEF, 0, 0, 0x00, 0x50, 0, 0x02},
        {"a repeated attack", 2, 0x0100, 0x10, 1, 3, 0x00, 0x42, 1, 0x62},
        {"a repeat counter alone", 2, 0x0100, 0x10, 1, 0, 0x00, 0x40, 1, 0x02},
        {"repeats to grant alone", 2, 0x0100, 0x10, 0, 3, 0x00, 0x40, 1, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each byte gets its own filler, so a byte the routine leaves alone can be told from one
        // it wrote: byte 6 must still be 0xA6 and byte 15 0xAF.
        for (uint32_t i = 0; i < 16; ++i) SetB(dp::kActionRecord + i, 0xA0 + i);
        dp::kTargetMask.Set(c.targets);
        dp::kBattleFlags.Set(c.battleFlags);
        wram::kRepeatCounter.Set(c.repeat);
        wram::kRepeatGrants.Set(c.grants);
        dp::kTargetingFlags.Set(c.targeting);
        const battletest::After after =
            CallUnderContract(BtlSetActionRecordFlags, Regs(0, c.x),
                              Contract()
                                  .Reads(battletest::kXLo)
                                  .Keeps(battletest::kX | battletest::kY | battletest::kCarry)
                                  .Undefined(battletest::kA));
        EXPECT_TRUE(after.negative) << "the status register is restored";
        // The actor's offset is halved to a slot number, so 18 becomes 9. The mask goes in low
        // byte first: 0x0300 is stored as 00 03 00 03.
        const std::vector<uint8_t> head = {c.flag,
                                           c.slot,
                                           static_cast<uint8_t>(c.targets),
                                           static_cast<uint8_t>(c.targets >> 8),
                                           static_cast<uint8_t>(c.targets),
                                           static_cast<uint8_t>(c.targets >> 8)};
        EXPECT_EQ(Bytes(dp::kActionRecord, 6), head);
        EXPECT_EQ(B(dp::kActionRecord + 6), 0xA6) << "the rest is the battle actions'";
        EXPECT_EQ(B(dp::kActionRecord + 15), 0xAF);
        EXPECT_EQ(dp::kTargetingFlags.Get(), c.targetingAfter);
        // The bit reaches the record inverted: 0x10 before the call leaves record flag 0x10 clear,
        // while 0x00 or 0xEF sets it. The other seven battle flags must come through unchanged.
        EXPECT_EQ(dp::kBattleFlags.Get(), c.battleFlags & ~0x10) << "bit 4 is handed on to the record";
    }
}

TEST_F(ActionRecordTest, ClearingTheRecordTouchesItsSixteenBytesAndNoRegister) {
    // The range is eighteen bytes, the sixteen of the record with one guard byte on either side,
    // so a clear that starts early or runs long shows up.
    for (uint32_t a = 0x0200009F; a <= 0x020000B0; ++a) SetB(a, 0x5A);
    CallUnderContract(BtlClearActionRecord, Regs(),
                      Contract().Keeps(battletest::kA | battletest::kX | battletest::kY | battletest::kCarry));
    EXPECT_EQ(Bytes(dp::kActionRecord, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(B(0x0200009F), 0x5A);
    EXPECT_EQ(B(0x020000B0), 0x5A);
}

TEST_F(ActionRecordTest, RecordsFillTheDisplayQueueInTurnAndTheSeventeenthWrapsToTheFirst) {
    for (uint32_t n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        // The pattern depends on the record number too, so a record copied into the wrong slot
        // does not match.
        for (uint32_t i = 0; i < 16; ++i) SetB(dp::kActionRecord + i, n * 16 + i + 1);
        const battletest::After after = CallUnderContract(
            BtlQueueActionRecord, Regs(),
            Contract().Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
        EXPECT_TRUE(after.negative) << "the status register is kept";
        EXPECT_EQ(Bytes(wram::kBattleActionDisplayQueue + 16 * n, 16), Bytes(dp::kActionRecord, 16));
        // The offset counts bytes and wraps at 256: after the sixteenth record 16 * 15 + 16 = 256
        // becomes 0, which sends the next record to the first slot.
        EXPECT_EQ(wram::kActionRecordOffset.Get(), (16 * n + 16) & 0xFF);
    }
    EXPECT_EQ(B(wram::kBattleActionDisplayQueue + 256), 0xFF) << "nothing past the last record";

    // Without a reset the seventeenth takes the first slot and the eighteenth the second.
    for (uint32_t n = 16; n < 18; ++n) {
        // These bytes start at 0xD0 and 0xD1, unlike the 0x01 and 0x11 that the first round left
        // in the two slots, so an overwrite that did not happen is noticed.
        for (uint32_t i = 0; i < 16; ++i) SetB(dp::kActionRecord + i, 0xC0 + n + i);
        BtlQueueActionRecord();
        EXPECT_EQ(Bytes(wram::kBattleActionDisplayQueue + 16 * (n - 16), 16), Bytes(dp::kActionRecord, 16));
    }
    // Eighteen records make 0x120 bytes, of which the wrapped offset keeps 0x20.
    EXPECT_EQ(wram::kActionRecordOffset.Get(), 0x20);
    EXPECT_EQ(B(wram::kBattleActionDisplayQueue + 0x20), 0x21) << "the third record stays";
}

TEST_F(ActionRecordTest, ThePartyDisplayBlockCopiesTheFourMembersSixValues) {
    // The order matters: it is the order in which the six groups follow each other in the display
    // block.
    const EmuWord sources[6] = {wram::kCurrentHp, wram::kMaximumHp,   wram::kCurrentMp,
                                wram::kMaximumMp, wram::kStatusWord1, wram::kStatusWord2};
    // All ten combatant offsets are filled, though only the first four belong in the block. Among
    // those four no two values are alike: the second source at offset 6 holds 0x2611.
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t x = 0; x <= 18; x += 2) SetW(sources[k].address + x, 0x1000 * (k + 1) + 0x100 * x + 0x11);
    // Covers the 48 bytes of the block and one guard word on each side, at 0x02002E76 and
    // 0x02002EA8.
    for (uint32_t a = 0x02002E76; a < 0x02002EAA; ++a) SetB(a, 0xEE);
    CallUnderContract(BtlCopyPartyDisplayValues, Regs(),
                      Contract().Keeps(battletest::kY | battletest::kCarry).Undefined(battletest::kA | battletest::kX));
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t slot = 0; slot < 4; ++slot) {
            // A group is four words, one per member, so a group takes 8 bytes. For k = 1 and slot
            // 3 the address is 0x02002E86 and the value 0x2611; the source offset is twice the
            // slot, hence 0x200 per slot.
            EXPECT_EQ(W(0x02002E78 + 8 * k + 2 * slot), 0x1000 * (k + 1) + 0x200 * slot + 0x11) << k << " " << slot;
        }
    EXPECT_EQ(W(0x02002E76), 0xEEEE);
    EXPECT_EQ(W(0x02002EA8), 0xEEEE);
}

// A battle's first party action: the member's ready turn puts its command's record in the
// first slot and plays it at once; the action then starts the queue over, and its own record
// goes over that shown one. Nothing went wrong, so nothing is said.
class FirstPartyAction : public battletest::BattleHarnessTest {};

TEST_F(FirstPartyAction, TheActionsRecordGoesOverTheReadyTurnsShownOneWithoutALine) {
    // Combatants are named by even offsets, the party from 0 and the monsters from 8; the record
    // holds half of that.
    constexpr uint32_t kMember = 0, kMonster = 8;
    constexpr uint16_t kQueuedTargets = 0x0100;  // the monster
    constexpr uint8_t kOnItself = 0x15;          // a command the member performs on itself
    SetB(0x02003AA0 + kMember, 0x01);            // both present
    SetB(0x02003AA0 + kMonster, 0x01);
    battletest::PlantList(0x020032CC + kMember, {{127, kOnItself, 0, kQueuedTargets}});
    battletest::PlantRing(0x02003720, 0x02003A65, {kMember});  // ring A: the member is ready
    SetB(0x02003406, kMember);                                 // and its turn goes on
    GoOnUntilPass(3);
    // The first slot and the write offset at the frames after the ready turn and the action.
    static std::vector<uint8_t> first[2];
    // Static, because the frame callback captures nothing and can only reach variables with static
    // storage. The vectors are emptied before use since statics outlive one run of the test.
    static uint8_t offset[2];
    first[0].clear();
    first[1].clear();
    OnFrame([](int pass) {
        // Passes 2 and 3 are stored at indexes 0 and 1; other passes are ignored.
        if (pass != 2 && pass != 3) return;
        first[pass - 2] = Bytes(wram::kBattleActionDisplayQueue, 6);
        offset[pass - 2] = wram::kActionRecordOffset.Get();
    });
    // Capturing has to begin before the battle runs, or a message printed during it would escape
    // the check at the end.
    testing::internal::CaptureStderr();
    RunBattle();
    const std::string said = testing::internal::GetCapturedStderr();

    ASSERT_GE(passes.size(), 1u);
    EXPECT_EQ(passes[0].work, std::vector<std::string>{"BGfxRunCommand(4)"}) << "the ready turn plays its record";
    // 0x50 is 0x40 for a mask with monsters only plus 0x10; the mask 0x0100 then follows twice,
    // low byte first.
    EXPECT_EQ(first[0], (std::vector<uint8_t>{0x50, kMember / 2, 0x00, 0x01, 0x00, 0x01}))
        << "the ready turn's record: the queued targets, flag bit 4 as no action has begun";
    EXPECT_EQ(offset[0], 0x10);
    ASSERT_GE(passes.size(), 2u);
    EXPECT_TRUE(passes[1].Did("BtlActPerformAction(" + std::to_string(kMember) + ")"));
    // The vector stays empty if pass 3 was never reached, so its size is checked before its bytes
    // are read.
    ASSERT_EQ(first[1].size(), 6u);
    // Had the action appended to the queue instead, the offset would be 0x20 here.
    EXPECT_EQ(offset[1], 0x10) << "the action started the queue over and queued one record";
    EXPECT_EQ(first[1][1], kMember / 2);
    EXPECT_EQ(first[1][0] & 0x10, 0) << "the action's record, built after the action began";
    // Only this one message is ruled out; other text on stderr does not fail the test.
    EXPECT_EQ(said.find("[battle] an action record was written over"), std::string::npos) << said;
}

}  // namespace

}  // namespace action_records_test
