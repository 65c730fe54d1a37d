// Event timers: the field's count and time display, expiry one timer a frame, the map
// fix-ups, and the battle's count with its status bits.
#include <string>
#include <utility>
#include <vector>

#include "native/sprite_table.h"
#include "bridges/ui_bridges.h"
#include "field_test_support.h"
#include "machine/line_tables.h"
#include "support/field_buttons_screens.h"

namespace field_timers_test {

namespace {

using namespace fieldtest;

// A timer record is six bytes: flags at 0, the count word at 1, the script's offset word at 3 and
// its bank byte at 5. Timer 2's count is therefore at 0x02001188 + 12 + 1.
uint32_t T(uint32_t timer, uint32_t field) { return 0x02001188 + 6 * timer + field; }
// The script bank is relative: expiry adds 0xFA, so bank 2 runs in 0xFC. Offset 0 together with
// bank 0 means no script.
void Arm(uint32_t timer, uint8_t flags, uint16_t count, uint16_t script, uint8_t bank) {
    W8(T(timer, 0), flags);
    W16(T(timer, 1), count);
    W16(T(timer, 3), script);
    W8(T(timer, 5), bank);
}

class TimerTest : public FieldTest {
protected:
    // The leader stands exactly on a tile and no event runs, so an expiry is held back only by
    // what a test changes itself.
    void SetUp() override {
        FieldTest::SetUp();
        PlaceLeader(41, 40, 44);
        W16(0x020000DA, 82);  // the interpreter's current object
        W8(Obj(82, 21), 0x02);
    }
};

TEST_F(TimerTest, TimerZeroCountsShowsItsTimeAndClosesTheFrameAfterZero) {
    fieldbuttons::Buttons buttons;
    // The frames left, as minutes and seconds.
    Arm(0, 0x40, 3662, 0, 0);
    // The tick leaves 3661 frames, which at 60 a second is 61 whole seconds, shown as 01:01.
    FldTickTimers();
    UiPlayTimeUpdate();
    ASSERT_NE(buttons.Time(), nullptr);
    EXPECT_EQ(fieldbuttons::Buttons::TextOf(buttons.Time(), "MES_LC_num_time_Ins0000"), "01:01");
    // Closed here so that the screen checked below must have been opened by the ticks that follow.
    UiPlayTimeClose();

    Arm(0, 0x40, 2, 0, 0);
    FldTickTimers();
    EXPECT_EQ(R16(T(0, 1)), 1);
    FldTickTimers();
    EXPECT_EQ(R16(T(0, 1)), 0);
    EXPECT_NE(buttons.Time(), nullptr) << "the time shows down to 0";
    // The count reaches 0 on the second tick with the time still up; it takes this third tick to
    // close it.
    FldTickTimers();
    EXPECT_EQ(R16(T(0, 1)), 0) << "a count of 0 stays";
    EXPECT_EQ(buttons.Time(), nullptr) << "the frame after 0 closes it";

    // Without flag bit 6 the count goes on unseen; the others count too, at zero they stay.
    PendingReset();
    Arm(0, 0x00, 5, 0, 0);
    Arm(1, 0, 3, 0, 0);
    Arm(2, 0, 0, 0, 0);
    Arm(3, 0, 1, 0, 0);
    FldTickTimers();
    EXPECT_EQ(R16(T(0, 1)), 4);
    EXPECT_EQ(R16(T(1, 1)), 2);
    EXPECT_EQ(R16(T(2, 1)), 0);
    EXPECT_EQ(R16(T(3, 1)), 0);
    EXPECT_EQ(buttons.Time(), nullptr) << "not shown";
}

// Timer 1 is at 0 with a script and would fire at once if the focus were held. Neither the count
// nor the expiry may go on without it.
TEST_F(TimerTest, NothingCountsOrExpiresWithoutTheFocus) {
    Arm(0, 0x40, 10, 0, 0);
    Arm(1, 0, 0, 0x1234, 1);
    AppFocusState = kAppFocusLost;
    FldTickTimers();
    FldCheckTimerExpiry();
    EXPECT_EQ(R16(T(0, 1)), 10);
    EXPECT_EQ(R16(0x020000E5), 0);
    EXPECT_TRUE(PendingCallLog().empty());
}

TEST_F(TimerTest, AnExpiredTimerStartsItsScriptOnce) {
    W16(0x02000082, 0x0010);
    // Count 0 with a script is what makes a timer due. Bank 2 turns into event bank 0xFC.
    Arm(1, 0, 0, 0x4321, 2);
    W8(0x02000745, 1);  // the map's name plate is up
    // Nonzero values planted in the display state, so the resets checked below can be seen.
    EmuObjSizeSelect = 5;
    EmuLineTables.dispcntPresent = 1;
    FldCheckTimerExpiry();
    EXPECT_EQ(R16(0x020000E5), 0x4321);
    EXPECT_EQ(R8(0x020000E7), 0xFC);
    EXPECT_EQ(R16(0x020005F4), 0x4321);
    EXPECT_EQ(R8(0x020005F6), 0xFC);
    // The idle event's address is kept here as the place to return to when the timer's script
    // ends.
    EXPECT_EQ(R16(0x02000594), 0);
    EXPECT_EQ(R8(0x02000596), 0xFA);
    EXPECT_EQ(R8(0x020005C7), 1);
    EXPECT_EQ(R16(0x020000E8), 3);
    // The object's control byte 2 from SetUp moves into the saved field 22 before field 21 is set
    // to 4.
    EXPECT_EQ(R8(Obj(82, 22)), 0x02) << "the interpreter's object is held";
    EXPECT_EQ(R8(Obj(82, 21)), 4);
    // The count stays 0 after firing, so clearing the script's offset and bank is what keeps the
    // timer from starting it again.
    EXPECT_EQ(R16(T(1, 3)), 0);
    EXPECT_EQ(R8(T(1, 5)), 0);
    // The window line tables are restored: the name plate goes.
    EXPECT_EQ(R8(0x02000745), 0);
    EXPECT_EQ(R8(0x020000CC), 9);
    EXPECT_EQ(EmuObjSizeSelect, 0u) << "the window end refreshed the display modes";
    EXPECT_EQ(EmuLineTables.dispcntPresent, 0) << "the window end dropped the per-line screen writes";
    EXPECT_NE(UiFlags & 0x10, 0u) << "classified as a trigger start";

    // With the event idle again, a running script no longer holds the timer back; just the cleared
    // script does.
    SetIdleEvent();
    PendingReset();
    FldCheckTimerExpiry();
    EXPECT_EQ(R16(0x020000E5), 0) << "the timer fired once";
    EXPECT_TRUE(PendingCallLog().empty());
}

// Each case starts from a timer ready to fire and spoils one condition with a single byte. The
// leader's x is 40 * 16 = 0x0280, so a low byte of 0x83 puts it 3 pixels past the tile; y is
// 0x02C0, and 0xC4 means 4 pixels past.
TEST_F(TimerTest, ExpiryWaits) {
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
    } const cases[] = {
        {"still counting", T(0, 1), 1},     {"event running", 0x020000E5, 5},
        {"event bank", 0x020000E7, 0xFB},  {"between tiles (x)", Obj(41, 3), 0x83},
        {"between tiles (y)", Obj(41, 6), 0xC4},
    };
    for (const Case& c : cases) {
        PendingReset();
        SetIdleEvent();
        PlaceLeader(41, 40, 44);
        Arm(0, 0, 0, 0x4321, 0);
        W8(c.address, c.value);
        // The block compared holds the timers, the event address and the object records, so a
        // waiting expiry must not write even part of its start.
        const Bytes before = Read(0x02000000, 0x2000);
        FldCheckTimerExpiry();
        EXPECT_EQ(Read(0x02000000, 0x2000), before) << c.what;
    }
    // No script: never fires. A fraction byte does not hold the expiry back.
    PendingReset();
    SetIdleEvent();
    Arm(0, 0, 0, 0, 0);
    FldCheckTimerExpiry();
    EXPECT_TRUE(PendingCallLog().empty());
    Arm(0, 0, 0, 0x0000, 1);  // offset 0 with a bank byte is a script
    PlaceLeader(41, 40, 44);
    // A sub-pixel fraction still counts as standing on the tile; just the low bits of the pixel
    // position matter.
    W8(Obj(41, 2), 0x40);
    FldCheckTimerExpiry();
    EXPECT_EQ(R8(0x020000E7), 0xFB);
}

// Starting a script makes the event address differ from idle, which blocks timer 2. It keeps its
// script and fires at the first check after the event is idle again.
TEST_F(TimerTest, TheLowerIndexFiresFirstTheOtherWaits) {
    Arm(1, 0, 0, 0x1111, 0);
    Arm(2, 0, 0, 0x2222, 0);
    FldCheckTimerExpiry();
    EXPECT_EQ(R16(0x020000E5), 0x1111);
    FldCheckTimerExpiry();  // the first timer's script runs
    EXPECT_EQ(R16(T(2, 3)), 0x2222);
    SetIdleEvent();
    FldCheckTimerExpiry();
    EXPECT_EQ(R16(0x020000E5), 0x2222);
}

TEST_F(TimerTest, Map280FixUps) {
    // Flags 437, 447 and 497 by the leader's tile when a timer runs out on map 280.
    constexpr uint32_t kFlags = 0x02001E80;
    // Flag n is bit n & 7 of byte n / 8: flag 437 is bit 5 of byte 54, 447 bit 7 of byte 55 and
    // 497 bit 1 of byte 62. They lie in three different bytes, so the whole-byte writes below do
    // not disturb one another.
    auto flag = [&](uint32_t n) { return (R8(kFlags + n / 8) >> (n & 7)) & 1; };
    // The leader's tile picks the flag change: lists A, B and C set 437, 447 and 497, list D
    // clears 497, and any other tile or map leaves the flags alone. The script starts in every
    // case.
    struct Case {
        const char* where;
        uint16_t map;
        uint8_t x, y;
        bool set497Before;
        int f437, f447, f497;
    } const cases[] = {
        {"list A", 280, 40, 44, false, 1, 0, 0},   {"list B", 280, 35, 47, false, 0, 1, 0},
        {"list C", 280, 25, 49, false, 0, 0, 1},   {"list D clears 497", 280, 53, 49, true, 0, 0, 0},
        {"list D, 497 clear", 280, 53, 49, false, 0, 0, 0}, {"list C keeps 497", 280, 25, 49, true, 0, 0, 1},
        {"elsewhere", 280, 10, 10, true, 0, 0, 1},  {"another map", 281, 40, 44, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SetIdleEvent();
        for (uint32_t n : {437u, 447u, 497u}) W8(kFlags + n / 8, 0);
        if (c.set497Before) W8(kFlags + 497 / 8, 1 << (497 & 7));
        W16(0x02000082, c.map);
        PlaceLeader(41, c.x, c.y);
        Arm(0, 0, 0, 0x1234, 0);
        FldCheckTimerExpiry();
        EXPECT_EQ(R16(0x020000E5), 0x1234) << "the script starts";
        EXPECT_EQ(flag(437), c.f437);
        EXPECT_EQ(flag(447), c.f447);
        EXPECT_EQ(flag(497), c.f497);
    }
}

TEST_F(TimerTest, EveryMap280PositionFixesItsFlag) {
    constexpr uint32_t kFlags = 0x02001E80;
    auto flag = [&](uint32_t n) { return (R8(kFlags + n / 8) >> (n & 7)) & 1; };
    // Neighbouring tiles can act in opposite ways: (53, 48) sets flag 497 and (53, 49) clears it,
    // so a position off by one row shows up.
    struct List {
        uint32_t flag;
        int after;  // the flag after a timer ran out there (497 set before for list D)
        std::vector<std::pair<uint8_t, uint8_t>> positions;
    } const lists[] = {
        {437, 1, {{30, 42}, {35, 46}, {41, 44}, {46, 48}, {46, 49}, {47, 48}, {47, 49}, {50, 43}, {49, 43},
                  {54, 45}, {53, 45}, {34, 46}, {40, 42}, {40, 43}, {40, 44}, {40, 45}, {40, 46}}},
        {447, 1, {{54, 46}, {35, 47}, {30, 43}, {50, 44}, {53, 46}, {34, 47}}},
        {497, 1, {{25, 49}, {26, 49}, {27, 48}, {53, 48}, {54, 48}, {55, 48}}},
        {497, 0, {{53, 49}, {54, 49}, {55, 49}, {25, 50}, {26, 50}, {27, 49}}},
    };
    for (const List& l : lists) {
        for (const auto& [x, y] : l.positions) {
            SCOPED_TRACE(std::to_string(l.flag) + " at " + std::to_string(x) + "," + std::to_string(y));
            SetIdleEvent();
            for (uint32_t n : {437u, 447u, 497u}) W8(kFlags + n / 8, 0);
            // A cleared flag proves nothing unless it was set first.
            if (l.after == 0) W8(kFlags + 497 / 8, 1 << (497 & 7));
            W16(0x02000082, 280);
            PlaceLeader(41, x, y);
            Arm(0, 0, 0, 0x1234, 0);
            FldCheckTimerExpiry();
            EXPECT_EQ(flag(l.flag), l.after);
        }
    }
}

// Expiry normally copies the control byte into the saved field, which would replace a saved 3 by 4
// when the object is already held. On map 398, type 0x3A with a saved 3 keeps it; changing the
// map, the type or the saved value brings the ordinary copy back.
TEST_F(TimerTest, Map398FixUp) {
    struct Case {
        uint16_t map;
        uint8_t type, saved, control;
        uint8_t savedAfter;
    } const cases[] = {
        {398, 0x3A, 3, 4, 3}, {398, 0x3B, 3, 4, 4}, {398, 0x3A, 2, 4, 4}, {397, 0x3A, 3, 4, 4},
    };
    for (const Case& c : cases) {
        SetIdleEvent();
        W16(0x02000082, c.map);
        W8(Obj(82, 18), c.type);
        W8(Obj(82, 22), c.saved);
        W8(Obj(82, 21), c.control);
        Arm(0, 0, 0, 0x1234, 0);
        FldCheckTimerExpiry();
        EXPECT_EQ(R8(Obj(82, 22)), c.savedAfter) << c.map << " " << int(c.type) << " " << int(c.saved);
        EXPECT_EQ(R8(Obj(82, 21)), 4);
    }
}

// The battle's update does both jobs in one call: it counts the timers that are not frozen (flag
// 0x80) and reports those with flag 0x20 that stand at 0.
TEST_F(TimerTest, BattleCountsFrozenTimersNotAndReportsExpiry) {
    fieldbuttons::Buttons buttons;
    // The field's time screen is opened first, so the check that it closes has something to close.
    UiPlayTimeShow(5);
    Arm(0, 0x10, 3600, 0, 0);  // keeps its battle time screen
    Arm(1, 0x80, 7, 0, 0);     // frozen
    Arm(2, 0x20, 1, 0, 0);     // reports its expiry
    Arm(3, 0xA0, 0, 0, 0);     // frozen: reports nothing
    // Bit 5 is timer 2's report. It starts set, so the first frame has to clear it, while bit 0
    // must come through unchanged.
    W8(0x02001DD1, 0x61);
    // Recognisable register values: the routine has to hand back the low byte of A, X, Y and the
    // data bank as it found them.
    EmuSetA(0xABCD);
    EmuSetX(0x1357);
    EmuSetY(0x2468);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;

    FldUpdateTimerDisplay();
    EXPECT_EQ(R16(T(0, 1)), 3599);
    // 3599 frames are one short of a minute, and the seconds round down.
    EXPECT_STREQ(EmuGetCountdownText(), "00:59");
    EXPECT_EQ(R16(T(1, 1)), 7);
    EXPECT_EQ(R16(T(2, 1)), 0);
    EXPECT_EQ(R8(0x02001DD1), 0x41) << "timer 2 reached 0 this frame: reported from the next";
    EXPECT_EQ(buttons.Time(), nullptr) << "the field's time screen is closed";
    EXPECT_EQ(EmuGetA() & 0xFF, 0xCD);
    EXPECT_EQ(EmuGetX(), 0x1357);
    EXPECT_EQ(EmuGetY(), 0x2468);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);

    FldUpdateTimerDisplay();
    EXPECT_EQ(R8(0x02001DD1), 0x61);
    FldUpdateTimerDisplay();
    EXPECT_EQ(R8(0x02001DD1), 0x61) << "reported on every frame while at 0";

    Arm(0, 0x00, 3601, 0, 0);
    FldUpdateTimerDisplay();
    // Timer 0 no longer has flag 0x10, and status bit 6 is clear with it.
    EXPECT_EQ(R8(0x02001DD1) & 0x40, 0);
    // The count drops from 3601 to 3600 before the text is made, which is exactly one minute.
    EXPECT_STREQ(EmuGetCountdownText(), "01:00");
    Arm(0, 0x00, 60, 0, 0);
    FldUpdateTimerDisplay();
    EXPECT_STREQ(EmuGetCountdownText(), "00:00") << "59 frames";
    EmuCloseCountdown();
}

// Unlike the field's tick, the battle's count goes on while the focus is lost.
TEST_F(TimerTest, BattleTimersCountWithoutTheFocus) {
    Arm(1, 0, 5, 0, 0);
    AppFocusState = kAppFocusLost;
    FldUpdateTimerDisplay();
    EXPECT_EQ(R16(T(1, 1)), 4);
}

// The answer is flag bit 6 of timer 0 in the low byte of A, with the high byte kept: 0xD7 has the
// bit, so 0x12FF becomes 0x1240; 0xBF has all the others, giving 0x1200.
TEST_F(TimerTest, IsTimerShown) {
    EmuSetA(0x12FF);
    W8(T(0, 0), 0xD7);
    FldIsTimerShown();
    EXPECT_EQ(EmuGetA(), 0x1240);
    W8(T(0, 0), 0xBF);
    FldIsTimerShown();
    EXPECT_EQ(EmuGetA(), 0x1200);
}

}  // namespace

}  // namespace field_timers_test
