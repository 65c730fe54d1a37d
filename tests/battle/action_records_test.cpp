// The action records for the battle display and the party display block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/action_records_and_party_display_copy.h"
#include "wram/battle.h"

namespace action_records_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
namespace dp = wram::btl;

class ActionRecordTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BtlResetUnshownRecordOverwrites();
    }
    void TearDown() override {
        BtlResetUnshownRecordOverwrites();
        BattleTest::TearDown();
    }
    static std::vector<uint8_t> Bytes(uint32_t at, uint32_t n) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(B(at + i));
        return out;
    }
};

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
        EXPECT_EQ(dp::kBattleFlags.Get(), c.battleFlags & ~0x10) << "bit 4 is handed on to the record";
    }
}

TEST_F(ActionRecordTest, ClearingTheRecordTouchesItsSixteenBytesAndNoRegister) {
    for (uint32_t a = 0x0200009F; a <= 0x020000B0; ++a) SetB(a, 0x5A);
    CallUnderContract(BtlClearActionRecord, Regs(),
                      Contract().Keeps(battletest::kA | battletest::kX | battletest::kY | battletest::kCarry));
    EXPECT_EQ(Bytes(dp::kActionRecord, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(B(0x0200009F), 0x5A);
    EXPECT_EQ(B(0x020000B0), 0x5A);
}

TEST_F(ActionRecordTest, RecordsFillTheDisplayQueueInTurnAndTheSeventeenthWrapsToTheFirst) {
    testing::internal::CaptureStderr();
    for (uint32_t n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        for (uint32_t i = 0; i < 16; ++i) SetB(dp::kActionRecord + i, n * 16 + i + 1);
        const battletest::After after = CallUnderContract(
            BtlQueueActionRecord, Regs(),
            Contract().Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
        EXPECT_TRUE(after.negative) << "the status register is kept";
        EXPECT_EQ(Bytes(wram::kBattleActionDisplayQueue + 16 * n, 16), Bytes(dp::kActionRecord, 16));
        EXPECT_EQ(wram::kActionRecordOffset.Get(), (16 * n + 16) & 0xFF);
    }
    EXPECT_EQ(BtlGetUnshownRecordOverwrites(), 0u) << "the set-up's fill is no record";
    EXPECT_EQ(B(wram::kBattleActionDisplayQueue + 256), 0xFF) << "nothing past the last record";

    // The display has shown and cleared the first record; the seventeenth takes its place.
    for (uint32_t i = 0; i < 16; ++i) SetB(wram::kBattleActionDisplayQueue + i, 0);
    BtlQueueActionRecord();
    EXPECT_EQ(wram::kActionRecordOffset.Get(), 0x10);
    EXPECT_EQ(BtlGetUnshownRecordOverwrites(), 0u);
    // The next one writes over a record the display has not shown: kept, and said once.
    BtlQueueActionRecord();
    BtlQueueActionRecord();
    EXPECT_EQ(Bytes(wram::kBattleActionDisplayQueue + 16, 16), Bytes(dp::kActionRecord, 16));
    EXPECT_EQ(wram::kActionRecordOffset.Get(), 0x30);
    EXPECT_EQ(BtlGetUnshownRecordOverwrites(), 2u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[battle] an action record was written over before the display showed it\n");
}

TEST_F(ActionRecordTest, ThePartyDisplayBlockCopiesTheFourMembersSixValues) {
    const EmuWord sources[6] = {wram::kCurrentHp, wram::kMaximumHp,   wram::kCurrentMp,
                                wram::kMaximumMp, wram::kStatusWord1, wram::kStatusWord2};
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t x = 0; x <= 18; x += 2) SetW(sources[k].address + x, 0x1000 * (k + 1) + 0x100 * x + 0x11);
    for (uint32_t a = 0x02002E76; a < 0x02002EAA; ++a) SetB(a, 0xEE);
    CallUnderContract(BtlCopyPartyDisplayValues, Regs(),
                      Contract().Keeps(battletest::kY | battletest::kCarry).Undefined(battletest::kA | battletest::kX));
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(W(0x02002E78 + 8 * k + 2 * slot), 0x1000 * (k + 1) + 0x200 * slot + 0x11) << k << " " << slot;
        }
    EXPECT_EQ(W(0x02002E76), 0xEEEE);
    EXPECT_EQ(W(0x02002EA8), 0xEEEE);
}

}  // namespace

}  // namespace action_records_test
