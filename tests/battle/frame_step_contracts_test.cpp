// Register contracts of the clock, intake, timer and reserved-item routines: what each
// takes, gives back unchanged and leaves as its result, checked with junk in every other
// part of the registers.
#include "battle_fixture.h"
#include "frame_step_support.h"
#include "game/battle/frame_step.h"
#include "machine/item_scratch.h"

namespace frame_step_contracts_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using battletest::kA;
using battletest::kAHi;
using battletest::kALo;
using battletest::kCarry;
using battletest::kX;
using battletest::kXLo;
using battletest::kY;
using battletest::kYLo;

using FrameStepContractTest = ClockTest;

// A routine for one combatant in X that keeps X and may leave A, Y and the carry changed.
const Contract kPerCombatant = Contract().Reads(kXLo).Keeps(kXLo).Undefined(kA | kY | kCarry);

// Calls the frame-step routines through CallUnderContract, which takes the input registers and a
// contract naming the parts that are read, kept or undefined. A part that a contract leaves out of
// all three is a result, and the test checks its value afterwards. Memory is set up first so that
// a call reaches the path meant, and a later call in the same test often works on what an earlier
// one left. Inserting or reordering calls can therefore change the later expectations.
TEST_F(FrameStepContractTest, FlagOrsAnswerTheNewByteInALo) {
    SetB(0x02003AA0 + 4, 0x10);
    SetB(0x02003AA1 + 4, 0x01);
    const Contract c = Contract().Reads(kALo | kXLo).Keeps(kAHi | kX | kY | kCarry);
    // The two calls share a contract but act on neighbouring bytes: 0x10 | 0x03 gives 0x13 in the
    // first flag byte, 0x01 | 0x80 gives 0x81 in the second. Bit 7 of that second result is what
    // sets the negative flag.
    After after = CallUnderContract(BtlOrCombatantFlags, Regs(0x0003, 4), c);
    EXPECT_EQ(after.regs.a & 0xFF, 0x13);
    after = CallUnderContract(BtlOrCombatantFlags2, Regs(0x0080, 4), c);
    EXPECT_EQ(after.regs.a & 0xFF, 0x81);
    EXPECT_TRUE(after.negative);
}

TEST_F(FrameStepContractTest, FrameStepLeavesAZeroAndTheCarry) {
    SetB(0x0200000E, 9);
    SetB(0x02002BAE, 1);  // one command for slot 1
    SetB(0x02002BAF, 0x05);
    for (uint32_t x = 0; x < 20; x += 2) {
        SetB(0x02003AA0 + x, x == 6 ? 0x03 : 0x01);
        // The starting gauges rise with the index, so the ten combatants are at different
        // distances from full. Those at 12 and 14 start at 0xFC00 and 0xFE00, where a single
        // addition of 0x0400 carries.
        SetW(0x02003218 + x, 0xF000 + 0x100 * x);
        SetW(0x02003AC8 + x, 0x0400);
    }
    SetB(0x02003205 + 6, 0x80);
    const After after =
        CallUnderContract(BtlRunFrameStep, Regs(), Contract().Keeps(kCarry).Undefined(kX | kY));
    // A is in neither the kept nor the undefined set because its full 16-bit zero is the routine's
    // result.
    EXPECT_EQ(after.regs.a, 0);
    EXPECT_TRUE(after.zero);
    EXPECT_FALSE(RingA().empty()) << "the case reaches the ready paths";
}

TEST_F(FrameStepContractTest, GaugeAndMeterStepsKeepX) {
    SetB(0x02003AA0 + 10, 0x03);
    // 0xFF00 + 0x0200 carries out of 16 bits, so this call takes the full-gauge path and not just
    // the plain addition.
    SetW(0x02003218 + 10, 0xFF00);
    SetW(0x02003AC8 + 10, 0x0200);
    SetW(0x02003AB4 + 10, 0xFF00);
    CallUnderContract(BtlAdvanceTurnGauge, Regs(0, 10), kPerCombatant);
    CallUnderContract(BtlAdvanceWaitGauge, Regs(0, 10), kPerCombatant);
    SetB(0x02003205 + 2, 0x80);
    CallUnderContract(BtlRequestCommandInput, Regs(0, 2), kPerCombatant);
    SetB(0x02003EE2, 4);
    for (uint32_t k = 0; k < 3; ++k) SetB(0x02002EC2 + 16 * 4 + k, 0);  // no status holds the meter
    // A countdown of 0x0010 is smaller than one step of 0x0100, so a single call runs it out and
    // clears the owner to 0xFF.
    SetW(0x02003F30, 0x0010);
    SetW(0x02003F32, 0x0100);
    CallUnderContract(BtlRunMeterCountdown, Regs(0, 4), kPerCombatant);
    EXPECT_EQ(B(0x02003EE2), 0xFF) << "the case reaches the meter's end";
}

TEST_F(FrameStepContractTest, IntakeRoutines) {
    SetB(0x02002BAE + 8, 0);
    SetW(0x02002BAE + 8 + 3, 0x0304);
    SetW(0x02002BAE + 8 + 6, 0x0506);
    After after = CallUnderContract(BtlLoadInputTargets, Regs(0, 0, 8), Contract().Reads(kYLo).Keeps(kX | kY | kCarry).Undefined(kA));
    EXPECT_EQ(W(0x020000B8), 0x0304);
    // The targets are read three bytes past the offset in Y, so raising Y from 8 to 11 reaches the
    // word at 8 + 6 of the same record.
    CallUnderContract(BtlLoadInputTargets, Regs(0, 0, 11), Contract().Reads(kYLo).Keeps(kX | kY | kCarry).Undefined(kA));
    EXPECT_EQ(W(0x020000B8), 0x0506);

    // Fixing the draw index makes the adjusted argument repeatable: 0x1C in the high byte becomes
    // 0x22 while command 0x19 in the low byte stays.
    SetB(0x020000BE, 0);
    after = CallUnderContract(BtlAdjustInputCommand, Regs(0x1C19, 2), Contract().Reads(kA | kXLo).Keeps(kX | kY).Undefined(kCarry));
    EXPECT_EQ(after.regs.a, 0x2219);

    // With this status word the staged targets come out as 0, although 0x0102 was waiting. The
    // action word is stored as given and A still holds it on return.
    SetW(0x02003EE4 + 2, 0x2000);
    SetW(0x020000B8, 0x0102);
    CallUnderContract(BtlStageInputCommand, Regs(0x3405, 2), Contract().Reads(kA | kXLo).Keeps(kA | kX | kY | kCarry));
    EXPECT_EQ(W(0x02003A7A), 0x3405);
    EXPECT_EQ(W(0x020000B8), 0);

    // The lookup goes through two tables: argument 0x10 selects the byte at 0x02003084 + 0x10, and
    // X selects the base 0x5000. The byte found comes back in A with a high byte of 0.
    SetB(0x02003A7A, 0x02);
    SetB(0x02003A7B, 0x10);
    SetB(0x02003084 + 0x10, 1);
    SetW(0x0200302C + 2, 0x5000);
    SetB(0x02005007, 0x66);
    after = CallUnderContract(BtlGetActionEntryByte, Regs(0, 2), Contract().Reads(kXLo).Keeps(kX | kY | kCarry));
    EXPECT_EQ(after.regs.a, 0x66);

    // Intake starts at offset 8, where the record planted at the top of this test names slot 0;
    // that gives combatant index 0 in ring A.
    SetB(0x02003A6A, 8);
    CallUnderContract(BtlTakeCommandInputs, Regs(), Contract().Undefined(kA | kX | kY | kCarry));
    EXPECT_EQ(RingA(), (std::vector<int>{0}));
}

TEST_F(FrameStepContractTest, SlowTickRoutines) {
    for (uint32_t s = 0; s < 16; ++s) {
        // The remainder keeps the writes within the ten combatants when s runs from 10 to 15. For
        // those values the X left behind is undefined and goes unchecked.
        SetB(0x02003AA0 + 2 * (s % 10), 0x01);
        SetB(0x02003ADD + 2 * (s % 10), 0x80);
        SetB(0x02003ADC + 2 * (s % 10), 0x80);
        SetB(0x02003A91, s);
        const After after = CallUnderContract(BtlRunSlowTick, Regs(), Contract().Undefined(kA | kX | kY | kCarry));
        if (s < 10) {
            EXPECT_EQ(after.regs.x, 2 * s) << s;
        }
    }
    SetB(0x02002F45, 1);
    SetB(0x02003A38, 1);
    // These two do not load X at all: both of its bytes come back.
    const Contract keepsX = Contract().Reads(kXLo).Keeps(kX).Undefined(kA | kY | kCarry);
    CallUnderContract(BtlQueueEscapeCommand, Regs(0, 4), keepsX);
    CallUnderContract(BtlMarkEscapeReady, Regs(0, 2), keepsX);
    SetB(0x02003A3B, 0x80);
    SetB(0x02003D71 + 6, 0x10);
    CallUnderContract(BtlStepEscapeProgress, Regs(0, 6), kPerCombatant);
    CallUnderContract(BtlQueueTimerAction, Regs(0, 8), kPerCombatant);
    SetB(0x02003E4C + 8, 0x10);
    SetW(0x02003EE4 + 8, 0x0004);
    CallUnderContract(BtlQueuePeriodicAction, Regs(0, 8), kPerCombatant);
    SetB(0x02003F0C + 8, 1);
    CallUnderContract(BtlStepCombatantCountdowns, Regs(0, 8), Contract().Reads(kALo | kXLo).Keeps(kXLo).Undefined(kA | kY | kCarry));
    // The count covers all the calls above, since nothing empties the global queue between them.
    EXPECT_EQ(GlobalQueue().size(), 3u) << "escape, timer and expiry reached the queue";
}

TEST_F(FrameStepContractTest, TimerRateAndMeterRoutines) {
    SetB(0x020011AF, 30);
    CallUnderContract(BtlSetCombatantTimer, Regs(0, 4), Contract().Reads(kXLo).Keeps(kXLo).Undefined(kA | kY | kCarry));
    CallUnderContract(BtlCalcTurnRate, Regs(0, 10), Contract().Reads(kXLo).Keeps(kXLo | kCarry).Undefined(kA | kY));
    SetW(0x02003EF8 + 2, 0x0800);
    SetB(0x02001CF6, 0x20);
    CallUnderContract(BtlUpdateMeterStatus, Regs(0, 2), Contract().Reads(kXLo).Keeps(kXLo).Undefined(kA | kY | kCarry));
    // The update has made combatant 2 the meter owner, so the spending call that follows runs with
    // an owner in place.
    EXPECT_EQ(B(0x02003EE2), 2);
    CallUnderContract(BtlSpendMeter, Regs(), Contract().Keeps(kX | kY).Undefined(kA | kCarry));
}

TEST_F(FrameStepContractTest, ReservedItemRoutines) {
    SetB(0x02003A8C, 0x02);
    SetB(0x020032F4 + 2, 0x10);
    After after = CallUnderContract(BtlRunPendingPartyEvents, Regs(), Contract().Keeps(kY).Undefined(kA | kCarry));
    // X ends two below 0 in eight bits, so a caller that needs its own X has to load it again.
    EXPECT_EQ(after.regs.x, 0xFE);
    ItemIdScratch().Set(0x0012);
    // The item number comes from the scratch and not from a register. X carries a value above 0xFF
    // to show that both of its bytes survive.
    CallUnderContract(BtlBuildItemListEntry, Regs(0, 0x0123), Contract().Keeps(kX | kY | kCarry).Undefined(kA));
    EXPECT_EQ(B(0x02002E72), 0x12);
}

}  // namespace

}  // namespace frame_step_contracts_test
