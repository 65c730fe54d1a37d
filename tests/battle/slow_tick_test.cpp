// The slow tick: how often a combatant ticks by its speed factor, the timer byte, the hold
// countdown, the periodic marks and actions, the countdown bytes, escape, and the
// battle-wide jobs.
#include "frame_step_support.h"
#include "game/battle/frame_step.h"

namespace slow_tick_test {

namespace {

// Drives BtlRunSlowTick call by call and checks the queues and counters it changes. The low four
// bits of the slot counter choose the work of a call: a low slot s serves the combatant at index 2
// s, while slots 10, 11 and 15 do the pending timer request, the battle time and the escape. A
// combatant's turn adds its speed factor to its accumulator, and the periodic work runs when that
// sum overflows. The steps behind the tick are also called directly, with the combatant's index in
// X.
constexpr uint32_t kSlotCounter = 0x02003A91;
constexpr uint32_t kFlags = 0x02003AA0;
constexpr uint32_t kFlags2 = 0x02003AA1;
// Accumulator and speed factor are neighbouring bytes, and the next combatant's pair follows two
// bytes on. Indexes are therefore even, and an odd one would reach the partner byte.
constexpr uint32_t kAccumulator = 0x02003ADC;
constexpr uint32_t kSpeedFactor = 0x02003ADD;
constexpr uint32_t kTickCounter = 0x02003AF0;
constexpr uint32_t kHoldCountdown = 0x02003AF1;
constexpr uint32_t kTimerByte = 0x02003B05;
constexpr uint32_t kTurnFlags = 0x02003E4C;
constexpr uint32_t kStatus1 = 0x02003EE4;
constexpr uint32_t kEscapeRequest = 0x02002F45;
constexpr uint32_t kEscapeReady = 0x02003A38;
constexpr uint32_t kEscapeThreshold = 0x02003A3B;
constexpr uint32_t kEscapeProgress = 0x02003D70;
constexpr uint32_t kBattleFlags = 0x020000B0;
constexpr uint32_t kBattleFlags2 = 0x020000B1;

class SlowTickTest : public ClockTest {
protected:
    // Runs the tick until slot s has come up `turns` times.
    static void RunSlot(uint32_t s, int turns = 1) {
        for (int t = 0; t < turns; ++t) {
            // Only the low bits are replaced, because the escape job in slot 15 also looks at the
            // upper ones.
            SetB(kSlotCounter, (B(kSlotCounter) & 0xF0) | s);
            BtlRunSlowTick();
        }
    }
    // A present combatant that ticks on its next turn.
    static void Ticking(uint32_t x, uint32_t flags = 0x01) {
        SetB(kFlags + x, flags);
        SetB(kSpeedFactor + x, 0x40);
        // 0xC0 + 0x40 overflows at once and leaves 0, so a test that wants another tick must
        // refill the accumulator first.
        SetB(kAccumulator + x, 0xC0);
    }
};

TEST_F(SlowTickTest, SpeedFactorSetsHowOftenTheCombatantTicks) {
    struct Case {
        uint32_t factor;
        // The ticks are turns x factor / 256: 64 x 0x40 gives 16, 64 x 0x20 gives 8, and 64 x 0x54
        // = 5376 gives 21.
        int turns, ticks;
    } const cases[] = {{0x40, 64, 16}, {0x20, 64, 8}, {0x54, 64, 21}};
    for (const Case& c : cases) {
        SetB(kFlags + 4, 0x01);
        SetB(kSpeedFactor + 4, c.factor);
        SetB(kAccumulator + 4, 0);
        SetB(kTickCounter + 4, 0);
        int first = -1;
        for (int t = 0; t < c.turns; ++t) {
            RunSlot(2);
            // Turns count from 0 here, so the fourth turn, where 4 x 0x40 reaches 256, is recorded
            // as 3.
            if (first < 0 && B(kTickCounter + 4) == 1) first = t;
        }
        EXPECT_EQ(B(kTickCounter + 4), c.ticks) << std::hex << c.factor;
        if (c.factor == 0x40) {
            EXPECT_EQ(first, 3) << "a tick every fourth turn of the slot, every 64 steps";
        }
    }
}

TEST_F(SlowTickTest, EveryCallServesTheNextSlotAndEndsWithXAtTheSlotsCombatant) {
    // The counter is used before it is stepped: 0xFE serves slot 14 and 0xFF slot 15, and then it
    // wraps to 0.
    SetB(kSlotCounter, 0xFE);
    Ticking(0);
    BtlRunSlowTick();  // slot 14
    BtlRunSlowTick();  // slot 15
    EXPECT_EQ(B(kSlotCounter), 0x00);
    BtlRunSlowTick();  // slot 0
    EXPECT_EQ(B(kTickCounter + 0), 1);
    EXPECT_EQ(EmuGetX(), 0);
    Ticking(6);
    RunSlot(3);
    EXPECT_EQ(EmuGetX(), 6);
}

TEST_F(SlowTickTest, TimerByteOf2QueuesTheTimerActionOnceAndStaysAt1) {
    for (const uint32_t start : {0u, 1u, 2u}) {
        TearDown();
        SetUp();
        Ticking(8);
        SetB(kTimerByte + 8, start);
        SetW(0x020000B8, 0x0700);
        RunSlot(4);
        // A second tick would queue the action again if the timer byte had stayed at 2.
        SetB(kAccumulator + 8, 0xC0);
        RunSlot(4);
        EXPECT_EQ(B(kTimerByte + 8), start == 2 ? 1 : start);
        // The action word has the combatant's index above the action number 0x26. In the second
        // word, 0x07 is the byte that stood at 0x020000B9.
        const std::vector<Queued> expected = start == 2 ? std::vector<Queued>{{0x0826, 0x070D, 0}} : std::vector<Queued>{};
        EXPECT_EQ(GlobalQueue(), expected) << start;
    }
}

TEST_F(SlowTickTest, HoldCountdownRunningOutQueuesOnlyTheExpiry) {
    // Flag bit 0 makes the combatant present and bit 4 puts it on hold.
    Ticking(2, 0x11);
    SetB(kHoldCountdown + 2, 1);
    SetB(kTimerByte + 2, 5);
    SetB(0x02003F0C + 2, 1);  // a countdown byte that runs out in the same call
    SetB(kTurnFlags + 2, 0x10);
    SetW(kStatus1 + 2, 0x0004);
    SetW(0x020000B8, 0x0300);
    RunSlot(1);
    EXPECT_EQ(B(kHoldCountdown + 2), 0);
    // One action reports both expiries: bit 0 for the hold and bit 1 for the countdown byte at
    // 0x02003F0C make the low 0x03. The upper 0x03 comes from 0x020000B9.
    EXPECT_EQ(GlobalQueue(), (std::vector<Queued>{{0x0229, 0x0303, 0}}));
    EXPECT_EQ(B(kTimerByte + 2), 5);
    EXPECT_EQ(B(kTickCounter + 2), 0);
    EXPECT_TRUE(FollowUps(2).empty()) << "no periodic action on a hold tick";

    SetB(kAccumulator + 2, 0xC0);
    RunSlot(1);
    EXPECT_EQ(B(kTimerByte + 2), 5) << "the hold bit with a countdown of 0 still holds";
    EXPECT_EQ(GlobalQueue().size(), 1u);
}

TEST_F(SlowTickTest, HoldCountdownAboveOneOnlyCountsDown) {
    Ticking(2, 0x11);
    SetB(kHoldCountdown + 2, 3);
    RunSlot(1);
    EXPECT_EQ(B(kHoldCountdown + 2), 2);
    EXPECT_TRUE(GlobalQueue().empty());
}

TEST_F(SlowTickTest, PeriodicMarksFollowTheTickCounter) {
    SetB(kFlags2 + 4, 0x10);  // a periodic action is waiting: marks stay
    std::vector<int> marks;
    for (int t = 0; t < 8; ++t) {
        Ticking(4);
        SetB(kFlags2 + 4, 0x10);
        // Clearing the marks before each tick makes each entry show what that tick alone added.
        // The tick counter is left to run on.
        SetB(kTurnFlags + 4, 0);
        RunSlot(2);
        marks.push_back(B(kTurnFlags + 4));
    }
    // Counting ticks from 1, tick 2 sets bit 4 and ticks 4 and 8 set bit 3, while tick 6 sets
    // neither.
    EXPECT_EQ(marks, (std::vector<int>{0, 0x10, 0, 0x08, 0, 0, 0, 0x08}));
}

TEST_F(SlowTickTest, PeriodicActionsOneAtATime) {
    struct Case {
        const char* what;
        // A linked value of 0xFF means nobody. 0x0C is combatant 12, whose target bit 0x0400
        // becomes the target of the queued action.
        uint32_t turnFlags, status1, turnFlags2, status2, linked;
        std::vector<Queued> followUps;
        uint32_t turnFlagsAfter;
        bool marked;
    } const cases[] = {
        {"bit 4 with status bit 2", 0x10, 0x0004, 0, 0, 0xFF, {{0x0422, 0x0300, 0}}, 0x00, true},
        {"bit 4 without status bit 2", 0x10, 0x0000, 0, 0, 0xFF, {}, 0x00, false},
        {"bit 4 before bit 3", 0x18, 0x0004, 0, 0, 0xFF, {{0x0422, 0x0300, 0}}, 0x08, true},
        {"bit 3 with status bit 14", 0x08, 0x4000, 0, 0, 0xFF, {{0x4022, 0x0300, 0}}, 0x00, true},
        {"bit 3 with the second turn flag bit 6", 0x08, 0, 0x40, 0x02, 0xFF, {{0x4022, 0x0300, 0}}, 0x00, true},
        {"bit 3 with status 2 bit 1", 0x08, 0, 0, 0x02, 0xFF, {{0x0222, 0x0300, 0}}, 0x00, true},
        {"bit 3 with nothing", 0x08, 0, 0, 0, 0x0C, {}, 0x00, false},
        {"linked combatant", 0x00, 0, 0, 0, 0x0C, {{0x002D, 0x0400, 0}}, 0x00, true},
        {"nothing", 0x00, 0, 0, 0, 0xFF, {}, 0x00, false},
    };
    // A call spends at most one mark, bit 4 first, so 0x18 leaves 0x08 for later. A mark is spent
    // even when no status backs it, and the call then ends without looking at the linked
    // combatant, as "bit 3 with nothing" shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SetW(0x020000B8, 0x0300);
        SetB(kTurnFlags + 6, c.turnFlags);
        SetB(kTurnFlags + 7, c.turnFlags2);
        SetW(kStatus1 + 6, c.status1);
        SetB(0x02003EF8 + 6, c.status2);
        SetB(0x02003358 + 6, c.linked);
        EmuSetX(6);
        BtlQueuePeriodicAction();
        EXPECT_EQ(FollowUps(6), c.followUps);
        EXPECT_EQ(B(kTurnFlags + 6), c.turnFlagsAfter);
        // Bit 4 of the second flags says that an action is waiting. It may be set only when
        // something was queued, or later periodic actions would be held back for nothing.
        EXPECT_EQ(B(kFlags2 + 6), c.marked ? 0x10 : 0x00);
        EXPECT_EQ(Ring(2), c.followUps.empty() ? std::vector<int>{} : std::vector<int>{6});
    }
}

TEST_F(SlowTickTest, AWaitingPeriodicActionKeepsTheMarks) {
    SetB(kFlags2 + 6, 0x10);
    SetB(kTurnFlags + 6, 0x18);
    SetW(kStatus1 + 6, 0x0004);
    EmuSetX(6);
    BtlQueuePeriodicAction();
    EXPECT_TRUE(FollowUps(6).empty());
    // The marks must outlast the wait, or the periodic action they stand for would be lost.
    EXPECT_EQ(B(kTurnFlags + 6), 0x18);
}

TEST_F(SlowTickTest, CountdownBytesSetTheirExpiryBits) {
    struct Case {
        uint32_t a, b, c, initial;
        uint32_t mask;
        // The countdowns a, b and c give expiry bits 1, 2 and 3 when they step from 1 to 0. A
        // countdown already at 0 gives none, so {2, 0, 1} yields 0x08 alone.
        bool queued;
    } const cases[] = {
        {1, 1, 1, 0, 0x0E, true}, {2, 0, 1, 0, 0x08, true}, {0, 0, 0, 1, 0x01, true}, {3, 2, 0, 0, 0x00, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SetB(kFlags + 10, 0x21);
        SetB(0x02003F0C + 10, c.a);
        SetB(0x02003F0D + 10, c.b);
        SetB(0x02003CF9 + 10, c.c);
        SetW(0x020000B8, 0x0500);
        EmuSetX(10);
        // A brings in expiry bits found earlier, such as bit 0 for the hold. Such a bit is enough
        // to queue the action without any countdown running out.
        EmuSetA(c.initial);
        BtlStepCombatantCountdowns();
        EXPECT_EQ(B(0x020000B8), c.mask);
        EXPECT_EQ(B(0x020000B9), 0x05);
        EXPECT_EQ(GlobalQueue().size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(GlobalQueue()[0].action, 0x0A29);
        }
        EXPECT_EQ(B(kFlags + 10), c.b == 1 ? 0x01 : 0x21) << "bit 5 goes with the second countdown";
        EXPECT_EQ(EmuGetX(), 10);
    }
}

TEST_F(SlowTickTest, EscapeWithAThresholdOf0QueuesTheEscapeOnce) {
    SetB(kEscapeRequest, 1);
    for (uint32_t s = 0; s < 4; ++s) Ticking(2 * s);
    for (uint32_t s = 0; s < 4; ++s) RunSlot(s);
    EXPECT_EQ(B(kEscapeReady), 0x0F);
    // Slot 0 is ready first and queues with X = 0. Bit 2 of kBattleFlags then keeps the other
    // three from queueing again.
    EXPECT_EQ(Actions(GlobalQueue()), (std::vector<uint16_t>{0x002A}));
    EXPECT_EQ(B(kBattleFlags) & 0x04, 0x04);
}

TEST_F(SlowTickTest, EscapeProgressGrowsAndWrapsInEightBits) {
    struct Case {
        // The growth is 1 plus bound x draw / 256, for example 0x80 x 0xF4 / 256 = 0x7A. The
        // threshold is compared with the wrapped sum, so 0x110 counts as 0x10 and is not ready at
        // 0x20.
        uint32_t progress, bound, threshold, randomIndex, after;
        bool ready;
    } const cases[] = {
        {0xF0, 0x00, 0x20, 0, 0xF1, true},
        {0xF0, 0x80, 0x20, 0x3F, 0x6B, true},   // draws 0xF4: 0xF0 + 1 + 0x7A wraps to 0x6B
        {0xF0, 0x20, 0x20, 0x37, 0x10, false},  // draws 0xFF: 0xF0 + 1 + 0x1F wraps to 0x10
        {0xFF, 0x00, 0x20, 0, 0x00, false},
        {0x10, 0x00, 0x20, 0, 0x11, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SetB(kEscapeRequest, 1);
        SetB(kEscapeProgress + 4, c.progress);
        SetB(kEscapeProgress + 5, c.bound);
        SetB(kEscapeThreshold, c.threshold);
        SetB(0x020000BE, c.randomIndex);
        EmuSetX(4);
        BtlStepEscapeProgress();
        EXPECT_EQ(B(kEscapeProgress + 4), c.after) << std::hex << c.progress;
        EXPECT_EQ(B(kEscapeReady), c.ready ? 0x04 : 0x00) << std::hex << c.progress;
        EXPECT_EQ(EmuGetX(), 4);
    }
}

TEST_F(SlowTickTest, EscapeProgressOnlyForOrdinaryPartyMembers) {
    SetB(kEscapeRequest, 1);
    SetB(0x02003A39, 0x01);  // member 0 has escaped
    SetB(0x02003A40, 0x02);  // member 2 counts on the monsters' side
    // Index 8 is the first monster, which makes no escape progress of its own.
    for (const uint32_t x : {0u, 2u, 8u}) {
        EmuSetX(x);
        BtlStepEscapeProgress();
        EXPECT_EQ(B(kEscapeProgress + x), 0) << x;
    }
    EXPECT_EQ(B(kEscapeReady), 0);
}

TEST_F(SlowTickTest, EscapeSlotQueuesOnEvery128thCallOrAtOnceWithoutProgress) {
    SetB(kEscapeRequest, 1);
    SetB(kEscapeReady, 0x01);
    for (const uint32_t counter : {0x1F, 0x8F, 0xFF, 0x7F}) {
        // The flag left by one queued escape would block the next counter value, so it is cleared
        // each time.
        SetB(kBattleFlags, 0);
        SetB(kSlotCounter, counter);
        BtlRunSlowTick();
        // All four counters serve slot 15, but only 0x7F and 0xFF have their low seven bits set,
        // which happens once in 128 calls.
        EXPECT_EQ((B(kBattleFlags) & 0x04) != 0, counter == 0xFF || counter == 0x7F) << std::hex << counter;
    }
    EXPECT_EQ(Actions(GlobalQueue()), (std::vector<uint16_t>{0x0A2A, 0x0A2A})) << "X = 10 as the argument";

    SetB(kBattleFlags2, 0x02);  // escape without progress
    SetB(kEscapeReady, 0);
    SetB(kBattleFlags, 0);
    // The counter becomes 0x8F here, a value that queued nothing above, so the third entry comes
    // from the flag alone.
    RunSlot(15);
    RunSlot(15);
    EXPECT_EQ(Actions(GlobalQueue()).size(), 3u) << "queued once while bit 2 of 0x020000B0 stays set";
}

TEST_F(SlowTickTest, NoEscapeCommandWhileForbiddenOrNobodyIsReady) {
    SetB(kEscapeRequest, 1);
    SetB(kEscapeReady, 0x01);
    SetB(0x02003A97, 1);
    EmuSetX(2);
    BtlQueueEscapeCommand();
    // The first call had somebody ready but was forbidden. This one turns it round, so each
    // condition is tested by itself.
    SetB(0x02003A97, 0);
    SetB(kEscapeReady, 0);
    BtlQueueEscapeCommand();
    EXPECT_TRUE(GlobalQueue().empty());
    EXPECT_EQ(B(kBattleFlags), 0);
}

TEST_F(SlowTickTest, PendingTimerRequestQueuesTheTimerActionOfItsCombatant) {
    SetW(0x02002F42, 0x0400);  // monster slot 2
    SetW(0x020000B8, 0x0100);
    RunSlot(10);
    // 0xFFFF marks that no request is pending. It is written back even when the request's bit
    // belongs to nobody.
    EXPECT_EQ(W(0x02002F42), 0xFFFF);
    EXPECT_EQ(GlobalQueue(), (std::vector<Queued>{{0x0C26, 0x010D, 0}}));
}

TEST_F(SlowTickTest, PendingTimerRequestForNoCombatantIsDropped) {
    // Party members use bits 0-3 and monsters start at bit 8, so bit 4 lies in the gap.
    SetW(0x02002F42, 0x0010);  // a bit that belongs to no combatant
    RunSlot(10);
    EXPECT_EQ(W(0x02002F42), 0xFFFF);
    EXPECT_TRUE(GlobalQueue().empty());
}

TEST_F(SlowTickTest, BattleTimeAndTheTimeCountersOfFreeCombatants) {
    SetW(0x02003A44, 0x00FF);
    SetB(kFlags + 0, 0x01);
    SetB(kFlags + 2, 0x01);
    // This status bit stops the time counter of combatant 2, although it is present.
    SetW(kStatus1 + 2, 0x0040);
    SetB(kFlags + 18, 0x01);
    SetW(0x02003DC0 + 18, 0x01FF);
    // One call in slot 11 steps the battle time and the free combatants' counters together. Both
    // are 16 bits wide: 0x00FF carries to 0x0100.
    RunSlot(11);
    EXPECT_EQ(W(0x02003A44), 0x0100);
    EXPECT_EQ(W(0x02003DC0 + 0), 1);
    EXPECT_EQ(W(0x02003DC0 + 2), 0);
    EXPECT_EQ(W(0x02003DC0 + 4), 0) << "absent";
    EXPECT_EQ(W(0x02003DC0 + 18), 0x0200);
}

}  // namespace

}  // namespace slow_tick_test
