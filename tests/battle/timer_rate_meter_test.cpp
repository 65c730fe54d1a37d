// The combatant timer byte, the speed factor and turn increment, and the battle meter's
// start, end and spending.
#include "frame_step_support.h"
#include "game/battle/frame_step.h"

namespace timer_rate_meter_test {

namespace {

constexpr uint32_t kTimerByte = 0x02003B05;
constexpr uint32_t kSpeedFactor = 0x02003ADD;
constexpr uint32_t kIncrement = 0x02003AC8;
constexpr uint32_t kSpeedByte = 0x02003B19;
constexpr uint32_t kStatus2 = 0x02003EF8;
constexpr uint32_t kMeterOwner = 0x02003EE2;
constexpr uint32_t kCountdown = 0x02003F30;
constexpr uint32_t kMeterStep = 0x02003F32;
constexpr uint32_t kBattleFlagByte = 0x02003EBB;
constexpr uint32_t kMagicPointReserve = 0x02001CF6;
constexpr uint32_t kMenus = 0x0200202E;
constexpr uint32_t kFlags = 0x02003AA0;
constexpr uint32_t kMenuRedrawSet = 0x02003A58;

using TimerRateMeterTest = ClockTest;

// The spread is p plus a random part, p * byte >> 8, kept in one byte. For p = 200 and byte 0x8F
// that is 200 + 111 = 311, which wraps to 55 and gives 81 - 55 = 26. From a spread of 61 on, the
// floor of 20 holds.
TEST_F(TimerRateMeterTest, TimerIsMax20Or81MinusTheSpread) {
    struct Case {
        uint32_t p, randomIndex, e, timer;
    } const cases[] = {
        {0, 0x00, 0, 81},      // no spread
        {59, 0xFF, 60, 21},    // draws 0x07: 59 + 1
        {60, 0xFF, 61, 20},
        {61, 0x00, 61 + 43, 20},
        {127, 0x00, (127 + 90) & 0xFF, 20},
        {200, 0x10, 55, 26},   // draws 0x8F: 200 + 111 wraps to 55
    };
    for (const Case& c : cases) {
        SetB(0x020011AF, c.p);
        SetB(0x020000BE, c.randomIndex);
        EmuSetX(6);
        BtlSetCombatantTimer();
        EXPECT_EQ(B(kTimerByte + 6), c.timer) << c.p;
        EXPECT_EQ(B(0x020000EE), c.e) << c.p;
    }
}

TEST_F(TimerRateMeterTest, TurnRateFromStatusSpeedAndTheMonstersScale) {
    // The increment is one and a half times the factor, times the speed byte plus 20, over 16:
    // factor 0x40 and speed 30 give 96 * 50 / 16 = 300. The sum with 20 is a byte, so 236 wraps to
    // 0 and 240 to 4. For monsters it is first scaled by scale / 256: 50 * 0x80 / 256 = 25, and
    // 255 * 0xFF / 256 = 254.
    struct Case {
        const char* what;
        uint32_t x, status2, speed, scale;
        uint32_t factor, increment;
    } const cases[] = {
        {"member", 2, 0x0000, 30, 0, 0x40, 96 * 50 / 16},
        {"member, status bit 3", 2, 0x0008, 30, 0, 0x54, 126 * 50 / 16},
        {"member, bits 2 and 3: bit 2 wins", 2, 0x000C, 30, 0, 0x20, 48 * 50 / 16},
        {"member, speed byte wraps", 2, 0x0000, 236, 0, 0x40, 0},
        {"member, speed byte 240", 2, 0x0000, 240, 0, 0x40, 96 * 4 / 16},
        {"monster", 10, 0x0000, 30, 0x80, 0x40, 96 * 25 / 16},
        {"monster, large scale", 10, 0x0000, 235, 0xFF, 0x40, 96 * 254 / 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetW(kStatus2 + c.x, c.status2);
        SetB(kSpeedByte + c.x, c.speed);
        SetB(0x02003A90, c.scale);
        EmuSetX(c.x);
        // Both low flag bits, the carry among them, go in set and have to come back set.
        EmuFlags = 3;
        BtlCalcTurnRate();
        EXPECT_EQ(B(kSpeedFactor + c.x), c.factor);
        EXPECT_EQ(W(kIncrement + c.x), c.increment);
        EXPECT_EQ(EmuFlags & 3, 3u);
        EXPECT_EQ(EmuGetX(), c.x);
    }
}

// The steps fit 0x2000 divided by the meter byte, rounded up and held to 0x800: 0x40 gives 0x80,
// 0xFF gives 0x21, and 0 also gives the limit. Bit 0x02 of the battle flags halves the step.
TEST_F(TimerRateMeterTest, MeterStartsWithAStepFromTheMeterByte) {
    struct Case {
        uint32_t meterByte, battleFlags, step;
    } const cases[] = {{1, 0, 0x800}, {0, 0, 0x800}, {0x40, 0, 0x80}, {0x40, 0x02, 0x40}, {0xFF, 0, 0x21}};
    for (const Case& c : cases) {
        // The case before left member 2 as owner, and the meter starts only while the owner is
        // 0xFF.
        SetB(kMeterOwner, 0xFF);
        SetB(kMagicPointReserve, c.meterByte);
        SetB(kBattleFlagByte, c.battleFlags);
        SetW(kStatus2 + 2, 0x0800);
        EmuSetX(2);
        BtlUpdateMeterStatus();
        EXPECT_EQ(B(kMeterOwner), 2);
        EXPECT_EQ(W(kCountdown), 0xFFFF);
        EXPECT_EQ(W(kMeterStep), c.step) << c.meterByte << " " << c.battleFlags;
        EXPECT_EQ(EmuGetX(), 2);
    }
}

TEST_F(TimerRateMeterTest, MeterStartsOnlyWithoutOwnerAndWhenAllowed) {
    SetW(kStatus2 + 2, 0x0800);
    SetB(kMeterOwner, 4);
    SetW(kCountdown, 0x1234);
    EmuSetX(2);
    BtlUpdateMeterStatus();
    EXPECT_EQ(B(kMeterOwner), 4);
    EXPECT_EQ(W(kCountdown), 0x1234);
    SetB(kMeterOwner, 0xFF);
    // Bit 0x04 of the battle flags forbids the start even though nobody owns the meter.
    SetB(kBattleFlagByte, 0x04);
    BtlUpdateMeterStatus();
    EXPECT_EQ(B(kMeterOwner), 0xFF);
}

TEST_F(TimerRateMeterTest, MeterEndSpendsWhatTheCountdownLeaves) {
    SetB(kMeterOwner, 2);
    // The meter byte is scaled by the countdown over 0x10000: with 0x8000 left, 0x40 becomes 0x20.
    SetW(kCountdown, 0x8000);
    SetB(kMagicPointReserve, 0x40);
    SetB(0x02003B04 + 2, 0x80);
    EmuSetX(2);
    BtlUpdateMeterStatus();
    EXPECT_EQ(B(kMagicPointReserve), 0x20);
    EXPECT_EQ(B(kMeterOwner), 0xFF);
    EXPECT_EQ(B(0x02003B04 + 2), 0);
    EXPECT_EQ(W(kCountdown), 0);
    EXPECT_EQ(B(kMenuRedrawSet), 0x02) << "member 2's menu availability is computed again";
    EXPECT_EQ(EmuGetX(), 2);

    SetB(kMenuRedrawSet, 0);
    // Offset 10 is a monster, so the meter may end but no redraw bit may appear.
    SetB(kMeterOwner, 10);
    EmuSetX(10);
    BtlUpdateMeterStatus();
    EXPECT_EQ(B(kMenuRedrawSet), 0) << "monsters have no battle menu";
}

TEST_F(TimerRateMeterTest, MenusSwapCommands3And4ByTheStatusBit) {
    // A party slot has 12 bytes of menu, four entries of 3 bytes, and slot 1 belongs to combatant
    // offset 2.
    const uint32_t menu = kMenus + 12 * 1;  // party slot 1
    for (const bool set : {true, false}) {
        const uint8_t entries[4] = {3, 4, 3, 1};
        for (int i = 0; i < 4; ++i) SetB(menu + 3 * i, entries[i]);
        // It holds the very command that the swap would change, so a loop running one entry too
        // far would show.
        SetB(menu + 12, set ? 3 : 4);  // the next slot's first entry
        SetW(kStatus2 + 2, set ? 0x0800 : 0);
        EmuSetX(2);
        BtlUpdateMeterStatus();
        const std::vector<int> got{B(menu), B(menu + 3), B(menu + 6), B(menu + 9)};
        EXPECT_EQ(got, set ? (std::vector<int>{4, 4, 4, 1}) : (std::vector<int>{3, 3, 3, 1}));
        EXPECT_EQ(B(menu + 12), set ? 3 : 4) << "only the member's own four entries";
    }
}

TEST_F(TimerRateMeterTest, MonstersLeaveTheMenuVariablesBehindThePartyMenusAlone) {
    // The range begins 4 * 12 bytes after the first menu and is 6 * 12 bytes long, which is where
    // offsets 8 to 18 would land if monsters were treated as slots 4 to 9. Bytes of 3 and 4
    // alternate, so a swap in either direction would be seen.
    for (uint32_t a = 0x0200205E; a <= 0x020020A5; ++a) SetB(a, 3 + (a & 1));
    const std::vector<uint8_t> before(EmuMemory::WorkRam() + 0x205E, EmuMemory::WorkRam() + 0x20A6);
    for (uint32_t x = 8; x < 20; x += 2) {
        for (const uint32_t status : {0x0800u, 0u}) {
            SetW(kStatus2 + x, status);
            EmuSetX(x);
            BtlUpdateMeterStatus();
        }
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), EmuMemory::WorkRam() + 0x205E));
}

TEST_F(TimerRateMeterTest, AStoppedGaugeMarksTheTurnReady) {
    // The turn is marked, with 0x88 added to the flag byte, only when the gauge's high byte is 0
    // and bit 0 of 0x020000B1 is clear; the last two cases break one condition each.
    struct Case {
        uint32_t gaugeHigh, battleFlags2, flagsAfter;
    } const cases[] = {{0, 0, 0x89}, {1, 0, 0x01}, {0, 1, 0x01}};
    for (const Case& c : cases) {
        SetB(kFlags + 4, 0x01);
        SetB(0x02003219 + 4, c.gaugeHigh);
        SetB(0x020000B1, c.battleFlags2);
        EmuSetX(4);
        BtlUpdateMeterStatus();
        EXPECT_EQ(B(kFlags + 4), c.flagsAfter);
    }
}

TEST_F(TimerRateMeterTest, SpendingWithoutOwnerLeavesTheMeterByte) {
    SetB(kMagicPointReserve, 0x40);
    SetW(kCountdown, 0x1000);
    BtlSpendMeter();
    EXPECT_EQ(B(kMagicPointReserve), 0x40);
    // Offset 0 is a real owner, the first party member; no owner is 0xFF. Now the spending takes
    // effect: 0x40 * 0x1000 / 0x10000 = 4.
    SetB(kMeterOwner, 0);
    BtlSpendMeter();
    EXPECT_EQ(B(kMagicPointReserve), 0x04);
}

}  // namespace

}  // namespace timer_rate_meter_test
