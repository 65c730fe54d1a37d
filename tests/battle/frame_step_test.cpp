// The per-frame battle logic step: its pacing against the frame counter and the input
// pause, the turn and wait gauges with what a full gauge hands on, the escape hold and the
// battle meter countdown.
#include "frame_step_support.h"
#include "game/battle/frame_step.h"
#include "support/command_interface_state.h"

namespace frame_step_test {

namespace {

// Runs the battle logic step at chosen frame numbers and checks what it leaves in memory, the
// rings and the queues. Combatant data sits at even indexes, so a combatant at x has its party or
// slot number at x / 2 and a second flag byte at x + 1. RunAt sets the frame counter and makes one
// call; Clocks moves two frames on from the last call, the smallest distance at which the gauges
// advance. A turn gauge that fills makes its combatant ready, after which the wait gauge runs
// until the actions are due.
constexpr uint32_t kFrameCounter = 0x0200000E;
constexpr uint32_t kLastStepFrame = 0x02003A6C;
constexpr uint32_t kStepCounter = 0x02003A3E;
constexpr uint32_t kFlags = 0x02003AA0;
constexpr uint32_t kTurnGauge = 0x02003218;
constexpr uint32_t kIncrement = 0x02003AC8;
constexpr uint32_t kWaitGauge = 0x02003AB4;
// The high byte of the wait gauge is measured against this byte, and 0xFF is what it holds again
// once the actions are due.
constexpr uint32_t kValueSum = 0x0200322C;
constexpr uint32_t kSecondRequest = 0x02003205;
constexpr uint32_t kBattleFlags2 = 0x020000B1;
constexpr uint32_t kSlotArgument = 0x02000010;
constexpr uint32_t kMeterOwner = 0x02003EE2;
constexpr uint32_t kMeterCountdown = 0x02003F30;
constexpr uint32_t kMeterStep = 0x02003F32;

class FrameStepTest : public ClockTest {
protected:
    void RunAt(uint32_t frame) {
        // The counter is one byte, so the frame is cut to match it and Clocks can carry on past
        // 0xFF.
        frame_ = frame & 0xFF;
        SetB(kFrameCounter, frame_);
        BtlRunFrameStep();
    }
    // One step that advances the clocks.
    void Clocks() { RunAt(frame_ + 2); }
    static uint16_t Steps() { return W(kStepCounter); }
    // The wait gauge and the value sum are left as they were; a test that depends on them has to
    // set them itself.
    static void Combatant(uint32_t x, uint32_t flags, uint32_t gauge, uint32_t increment) {
        SetB(kFlags + x, flags);
        SetW(kTurnGauge + x, gauge);
        SetW(kIncrement + x, increment);
    }

    uint32_t frame_ = 0;
};

TEST_F(FrameStepTest, ClocksRunOnEverySecondFrameAndCommandsOnEveryCall) {
    SetB(kLastStepFrame, 0x10);
    std::vector<int> ran;
    // Starting from 0x10, frame 0x11 is one away and does nothing for the clocks, while 0x12 is
    // two away and runs them. That run records 0x12, so the count starts over from there.
    for (uint32_t f = 0x11; f <= 0x18; ++f) {
        const uint16_t before = Steps();
        RunAt(f);
        ran.push_back(Steps() - before);
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(B(kLastStepFrame), 0x18);

    // A second call in the same frame only takes the entered commands.
    SetB(0x02002BAE, 1);
    SetB(0x02002BAF, 0x05);
    RunAt(0x18);
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(B(0x02002BAE), 0xFF) << "the record was taken";
    EXPECT_EQ(RingA(), (std::vector<int>{2}));
}

TEST_F(FrameStepTest, FrameTestWorksModulo256) {
    // The clocks run when frame minus last, taken in eight bits, is at least 2. From 0xFF to 0x01
    // that is 2; from 0x40 to 0x3F it is 0xFF, so a counter that appears to go backwards also
    // counts as time passed.
    struct Case {
        uint32_t last, frame;
        int runs;
    } const cases[] = {{0xFF, 0x00, 0}, {0xFF, 0x01, 1}, {0xFE, 0xFF, 0}, {0xFE, 0x00, 1}, {0x40, 0x40, 0}, {0x40, 0x3F, 1}};
    for (const Case& c : cases) {
        SetW(kStepCounter, 0);
        SetB(kLastStepFrame, c.last);
        RunAt(c.frame);
        EXPECT_EQ(Steps(), c.runs) << std::hex << c.last << " " << c.frame;
    }
}

TEST_F(FrameStepTest, StepCounterCarriesIntoItsHighByte) {
    SetW(kStepCounter, 0x02FF);
    RunAt(5);
    EXPECT_EQ(W(kStepCounter), 0x0300);
}

TEST_F(FrameStepTest, BusyInputWithTheOptionOnPausesTheClocks) {
    SetB(0x02003A8F, 1);
    SetB(0x02002F41, 1);
    SetB(kLastStepFrame, 0);
    SetB(0x02002BAE, 0);  // a command for slot 0
    RunAt(5);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(B(kLastStepFrame), 5) << "the pause frame is recorded";
    EXPECT_EQ(RingA(), (std::vector<int>{0})) << "commands are still taken";
    SetB(0x02002F41, 0);
    // Frame 6 is one past the recorded pause frame 5, so the clocks stay still. Had the pause not
    // been recorded, the distance would be measured from 0 and they would run here.
    RunAt(6);
    EXPECT_EQ(Steps(), 0);
    RunAt(7);
    EXPECT_EQ(Steps(), 1) << "the clocks run again two frames after the last paused call";
}

TEST_F(FrameStepTest, WithTheOptionOffOnlyTheMemberWhoseMenuIsOpenStands) {
    SetB(0x02002F41, 1);
    Combatant(0, 0x01, 0x0100, 0x0100);
    // Bit 2 of the flags is what singles this member out: it has the same gauge and increment as
    // member 0, yet stays at 0x0100 while the other reaches 0x0200.
    Combatant(2, 0x01 | 0x04, 0x0100, 0x0100);  // its command request is out
    RunAt(2);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(W(kTurnGauge + 0), 0x0200);
    EXPECT_EQ(W(kTurnGauge + 2), 0x0100);
}

TEST_F(FrameStepTest, ReturnsWithAZeroAndTheStatusRegisterRestored) {
    // The cases cover the ways out of the step: paused by busy input, called twice in one frame,
    // and run in full with two different flag settings. A must be cleared in all 16 bits, and the
    // two low flag bits must come back as they went in.
    struct Case {
        uint32_t busy, last, frame, flags;
    } const cases[] = {{1, 0, 9, 3}, {0, 9, 9, 1}, {0, 0, 9, 2}, {0, 0, 9, 0}};
    SetB(0x02003A8F, 1);
    for (const Case& c : cases) {
        SetB(0x02002F41, c.busy);
        SetB(kLastStepFrame, c.last);
        EmuSetA(0x1234);
        EmuFlags = c.flags;
        RunAt(c.frame);
        EXPECT_EQ(EmuGetA(), 0);
        EXPECT_EQ(EmuFlags & 3, c.flags);
    }
}

// The touch interface's auto-battle button: on, the battle adds four gauge steps a frame.
void AutoBattle(bool on) { cmdui::BuildTree()->model->autoButton->on = on ? 1 : 0; }

TEST_F(FrameStepTest, TurnGaugeFillsInAtMostSixteenAdditionsAndFasterWithAutomaticBattle) {
    for (const int steps : {1, 4}) {
        PendingReset();
        AutoBattle(steps == 4);
        Combatant(8, 0x01, 0x0100, 0x1000);
        int calls = 0;
        // Fifteen additions of 0x1000 take 0x0100 to 0xF100 and the sixteenth carries. Becoming
        // ready then clears the high byte, which ends the loop; the limit of 40 stops a gauge that
        // fails to fill from hanging the test.
        while ((W(kTurnGauge + 8) >> 8) != 0 && calls < 40) {
            Clocks();
            ++calls;
        }
        EXPECT_EQ(calls, 16 / steps) << steps;
        EXPECT_EQ(W(kTurnGauge + 8), 0x0000);
    }
    // The button's state is held by the command interface and not in battle memory, so it is reset
    // here to keep automatic battle from reaching later tests.
    cmdui::Reset();
}

TEST_F(FrameStepTest, AdditionsStopAtTheOneThatFillsTheGauge) {
    // Becoming ready clears the gauge's high byte and keeps the low one. In the second case 0xFF00
    // + 0x0310 leaves 0x0210, hence 0x0010; further additions would have changed the low byte. In
    // the third, the second of four additions fills the gauge and the other two are dropped.
    struct Case {
        int steps;
        uint32_t gauge, increment, left;
    } const cases[] = {{1, 0xFF00, 0x0300, 0x0000}, {4, 0xFF00, 0x0310, 0x0010}, {4, 0xC000, 0x2000, 0x0000}};
    for (const Case& c : cases) {
        AutoBattle(c.steps == 4);
        Combatant(8, 0x01, c.gauge, c.increment);
        Clocks();
        EXPECT_EQ(W(kTurnGauge + 8), c.left) << std::hex << c.gauge << " " << c.increment;
        EXPECT_EQ(B(kFlags + 8) & 0x08, 0x08);
    }
    cmdui::Reset();
}

constexpr uint32_t kReadyQueue = 0x02004001;  // the display's queue position of member m at + m

TEST_F(FrameStepTest, AFullGaugeMakesTheCombatantReady) {
    // Flag bit 3 marks a ready combatant. Bit 1 makes it wait for input, which adds bit 7. A
    // member whose second request has bit 7 set is asked for a command and gains bit 2, unless bit
    // 7 of the battle flags turns requests off; it then enters no ring.
    struct Case {
        const char* what;
        uint32_t x, flags, secondRequest, battleFlags2;
        uint32_t flagsAfter;
        std::vector<int> ringA;
        bool request;
    } const cases[] = {
        {"member without input", 0, 0x01, 0x00, 0x00, 0x09, {0}, false},
        {"monster that waits for input", 10, 0x03, 0x00, 0x00, 0x8B, {10}, false},
        {"member that asks for a command", 2, 0x03, 0x80, 0x00, 0x8F, {}, true},
        {"member without the request bit", 2, 0x03, 0x00, 0x00, 0x8B, {}, false},
        {"member while requests are off", 2, 0x03, 0x80, 0x80, 0x8B, {}, false},
        {"member already ready", 4, 0x09, 0x80, 0x00, 0x8D, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set-up per case empties the rings and drops the flags and requests of the
        // previous combatant, which would otherwise show up in the checks.
        TearDown();
        SetUp();
        Combatant(c.x, c.flags, 0xFF00, 0x0100);
        SetW(kWaitGauge + c.x, 0x4444);
        SetB(kValueSum + c.x, 0xF0);  // a ready one's wait gauge is not due
        SetB(kSecondRequest + c.x, c.secondRequest);
        SetB(kBattleFlags2, c.battleFlags2);
        SetB(0x02003EF9 + c.x, 0x10);
        // Filling the positions with 0xFF lets the checks below tell a request written for one
        // member from the three that must stay untouched.
        for (uint32_t m = 0; m < 4; ++m) SetB(kReadyQueue + m, 0xFF);
        Clocks();
        EXPECT_EQ(B(kFlags + c.x), c.flagsAfter);
        EXPECT_EQ(RingA(), c.ringA);
        EXPECT_EQ(B(kTurnGauge + c.x + 1), 0);
        EXPECT_EQ(B(kWaitGauge + c.x + 1), 0);
        EXPECT_EQ(B(kValueSum + c.x), 0xFF);
        if (c.request) {
            EXPECT_EQ(B(0x0200629F + c.x / 2), 1) << "the argument's bit 7: the command window flag";
        }
        // The display's ready queue shows the command request (display command 2).
        for (uint32_t m = 0; m < 4; ++m)
            EXPECT_EQ(B(kReadyQueue + m), c.request && m == c.x / 2 ? 0x03 : 0xFF) << "member " << m;
    }
}

TEST_F(FrameStepTest, WaitGaugeRunsAtHalfTheRateUntilTheActionsAreDue) {
    // Half of the increment 0x0400 is added per step. Two steps give 0x0400, whose high byte 4 is
    // still below the value sum 5; the third gives 0x0600 and the actions become due, marked by
    // flag bit 5.
    Combatant(6, 0x09, 0x0000, 0x0400);
    SetW(kWaitGauge + 6, 0);
    SetB(kValueSum + 6, 5);
    Clocks();
    Clocks();
    EXPECT_EQ(W(kWaitGauge + 6), 0x0400);
    EXPECT_TRUE(RingB().empty());
    Clocks();
    EXPECT_EQ(RingB(), (std::vector<int>{6}));
    EXPECT_EQ(B(kFlags + 6), 0x29);
    EXPECT_EQ(B(kValueSum + 6), 0xFF);
    Clocks();
    EXPECT_EQ(W(kWaitGauge + 6), 0x0600) << "bit 5 stops both gauges";
}

TEST_F(FrameStepTest, AWaitGaugeThatCarriesMakesTheActionsDue) {
    Combatant(12, 0x09, 0x0000, 0x0200);
    // Adding half of 0x0200 wraps 0xFF80 to 0x0080. The high byte is then 0 and could not reach
    // the value sum of 0xFF, so the carry itself has to make the actions due.
    SetW(kWaitGauge + 12, 0xFF80);
    SetB(kValueSum + 12, 0xFF);
    Clocks();
    EXPECT_EQ(W(kWaitGauge + 12), 0x0080);
    EXPECT_EQ(RingB(), (std::vector<int>{12}));
}

TEST_F(FrameStepTest, EscapeHoldsOnlyOrdinaryPartyMembers) {
    SetB(0x02002F45, 1);
    for (uint32_t x : {0u, 2u, 4u, 6u, 8u}) {
        Combatant(x, 0x09, 0x0000, 0x0200);
        // A value sum of 0x80 is far above what one step can reach, so none of the gauges falls
        // due and the plain addition stays visible.
        SetB(kValueSum + x, 0x80);
    }
    SetW(0x02003EE4 + 2, 0x0002);  // status bit 1
    // The masks here and below use bit x / 2: 0x04 stands for the member at index 4 and 0x08 for
    // the one at index 6. Member 0 is left without an exception and is the one held.
    SetB(0x02003F2C, 0x04);        // member 4 suspended
    SetB(0x02003A40, 0x08);        // member 6 counted on the monsters' side
    Clocks();
    EXPECT_EQ(W(kWaitGauge + 0), 0x0000);
    for (uint32_t x : {2u, 4u, 6u, 8u}) EXPECT_EQ(W(kWaitGauge + x), 0x0100) << x;
}

TEST_F(FrameStepTest, SkippedAndAbsentCombatantsGetNoGaugeWorkButTheMeterRuns) {
    Combatant(2, 0x01, 0x0100, 0x0100);
    Combatant(4, 0x00, 0x0100, 0x0100);
    Combatant(6, 0x01, 0x0100, 0x0100);
    Combatant(8, 0x01, 0x0180, 0x0100);
    SetB(kFlags + 7, 0x01);  // member 3's second flag byte, which no clock reads
    // This names combatant 2 by its index as the one to skip, so its gauge stays put although its
    // flags say it is present.
    SetB(0x020033F8, 2);
    // The owner is the absent combatant 4, which shows that the countdown does not depend on the
    // owner getting gauge work. One step takes 0x8000 to 0x7F00, and the high byte 0x7F is copied
    // to the owner's own meter byte.
    SetB(kMeterOwner, 4);
    SetW(kMeterCountdown, 0x8000);
    SetW(kMeterStep, 0x0100);
    Clocks();
    EXPECT_EQ(W(kTurnGauge + 2), 0x0100);
    EXPECT_EQ(W(kTurnGauge + 4), 0x0100);
    EXPECT_EQ(W(kTurnGauge + 6), 0x0200);
    EXPECT_EQ(W(kTurnGauge + 8), 0x0280);
    EXPECT_EQ(W(kMeterCountdown), 0x7F00);
    EXPECT_EQ(B(0x02003B04 + 4), 0x7F);
}

TEST_F(FrameStepTest, MeterCountdownThatRunsOutEndsTheMeterUnlessTheEndTestHoldsIt) {
    for (const int answer : {0xFF, 0x00}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        // The end test holds the meter (answers 0) while the owner has a stopping status.
        for (uint32_t k = 0; k < 3; ++k) SetB(0x02002EC2 + 16 * 6 + k, 0);
        // Bit 7 alone decides the answer: 0x80 holds the meter, while 0x7F, with the other seven
        // bits set, lets it end.
        SetB(0x02003EE5 + 6, answer == 0 ? 0x80 : 0x7F);
        SetB(kMeterOwner, 6);
        // 0x0080 less 0x0100 would go below zero, so the countdown runs out on this step and its
        // high byte is left at 0 instead of wrapping.
        SetW(kMeterCountdown, 0x0080);
        SetW(kMeterStep, 0x0100);
        SetB(0x02001CF6, 0x40);
        SetB(0x02003B04 + 6, 0x55);
        SetB(0x02003A7B, 0x33);
        SetW(0x020000B8, 0x0102);
        Clocks();
        EXPECT_EQ(B(kMeterCountdown + 1), 0);
        EXPECT_EQ(B(0x02003B04 + 6), 0);
        if (answer != 0) {
            EXPECT_EQ(B(kMeterOwner), 0xFF);
            EXPECT_EQ(B(0x02001CF6), 0) << "nothing of the countdown was left";
            // The queued follow-up pairs command 0x04 with the argument 0x33 and the targets
            // 0x0102 that were already staged before the step.
            EXPECT_EQ(FollowUps(6), (std::vector<Queued>{{0x3304, 0x0102, 0}}));
        } else {
            // Holding affects the owner, the stored meter value and the queue; the countdown and
            // the owner's meter byte have reached 0 in this case too.
            EXPECT_EQ(B(kMeterOwner), 6);
            EXPECT_EQ(B(0x02001CF6), 0x40);
            EXPECT_TRUE(FollowUps(6).empty());
        }
    }
}

TEST_F(FrameStepTest, OrCombatantFlagsAnswersTheNewByteAndKeepsX) {
    SetB(kFlags + 10, 0x41);
    SetB(kFlags + 11, 0x02);
    EmuSetX(10);
    // The high byte 0x77 must survive, because the OR works on the low byte alone: 0x41 | 0x08
    // gives 0x49, so A reads 0x7749.
    EmuSetA(0x7708);
    BtlOrCombatantFlags();
    EXPECT_EQ(B(kFlags + 10), 0x49);
    EXPECT_EQ(EmuGetA(), 0x7749);
    EmuSetA(0x0080);
    BtlOrCombatantFlags2();
    EXPECT_EQ(B(kFlags + 11), 0x82);
    EXPECT_EQ(EmuGetA(), 0x0082);
    EXPECT_EQ(EmuFlags & 2, 2u) << "negative flag from the new byte";
    EXPECT_EQ(EmuGetX(), 10);
}

}  // namespace

}  // namespace frame_step_test
