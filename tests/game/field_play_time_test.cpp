// The play-time clock: its carries, its stop at 99:59:00 and its register result.
#include "field_frame_test_support.h"

namespace field_play_time_test {

namespace {

using field_frame_test::FieldTest;

// Memberwise equality compares the four bytes of the clock at once. Under FldTickPlayTime f runs
// from 1 to 60, so a frame of 0 is only a start value.
struct Clock {
    uint8_t h, m, s, f;
    bool operator==(const Clock&) const = default;
};

void Set(Clock c) {
    wram::kPlayTimeClockHours.Set(c.h);
    wram::kPlayTimeClockMinutes.Set(c.m);
    wram::kPlayTimeClockSeconds.Set(c.s);
    wram::kPlayTimeClockFrames.Set(c.f);
}
Clock Get() { return {wram::kPlayTimeClockHours.Get(), wram::kPlayTimeClockMinutes.Get(), wram::kPlayTimeClockSeconds.Get(), wram::kPlayTimeClockFrames.Get()}; }

class FieldPlayTimeTest : public FieldTest {};

TEST_F(FieldPlayTimeTest, OneTickCarriesAndStopsAtNinetyNineFiftyNine) {
    struct Case {
        Clock before, after;
    } const cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 1}},
        {{0, 0, 0, 59}, {0, 0, 0, 60}},  // the carry waits for the next tick
        {{0, 0, 0, 60}, {0, 0, 1, 1}},
        {{0, 0, 59, 60}, {0, 1, 0, 1}},
        {{1, 59, 59, 60}, {2, 0, 0, 1}},
        {{98, 59, 59, 60}, {99, 0, 0, 1}},
        {{99, 58, 59, 60}, {99, 59, 0, 1}},
        {{99, 59, 0, 60}, {99, 59, 0, 1}},  // stopped
        {{99, 59, 0, 30}, {99, 59, 0, 31}},
        {{99, 59, 42, 5}, {99, 59, 0, 6}},  // seconds never show at 99:59
    };
    for (const Case& c : cases) {
        Set(c.before);
        // A starts nonzero so that the 0 expected below must come from the tick and not from an
        // earlier value.
        EmuSetA(0x1234);
        FldTickPlayTime();
        const Clock got = Get();
        EXPECT_TRUE(got == c.after) << int(c.before.h) << ":" << int(c.before.m) << ":" << int(c.before.s) << "/"
                                    << int(c.before.f) << " -> " << int(got.h) << ":" << int(got.m) << ":"
                                    << int(got.s) << "/" << int(got.f);
        EXPECT_EQ(EmuGetA(), 0);
    }
}

TEST_F(FieldPlayTimeTest, AnHourOfTicksAndTheEndHolds) {
    Set({0, 0, 0, 0});
    // After n ticks from zero the clock shows (n - 1) / 60 seconds and frame (n - 1) % 60 + 1. For
    // n = 216000 that is 3599 seconds and frame 60, one tick short of the hour.
    for (int i = 0; i < 60 * 60 * 60; ++i) FldTickPlayTime();
    EXPECT_TRUE(Get() == (Clock{0, 59, 59, 60}));  // the last carry comes with the next tick
    FldTickPlayTime();
    EXPECT_TRUE(Get() == (Clock{1, 0, 0, 1}));

    Set({99, 58, 59, 1});
    // Ten minutes of ticks. The first 59 bring the frame to 60, the next carries into 99:59:00,
    // and the remaining ones must leave hour, minute and second alone. The frame byte still runs
    // there, so it is not checked.
    for (int i = 0; i < 10 * 60 * 60; ++i) FldTickPlayTime();
    EXPECT_EQ(wram::kPlayTimeClockHours.Get(), 99);
    EXPECT_EQ(wram::kPlayTimeClockMinutes.Get(), 59);
    EXPECT_EQ(wram::kPlayTimeClockSeconds.Get(), 0);
}

}  // namespace

}  // namespace field_play_time_test
