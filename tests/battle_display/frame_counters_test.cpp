// The bookkeeping of a battle frame: the button-pair request, the frame counters, the
// opening band and brightness, the timer row's tiles and the division they use.
#include <gtest/gtest.h>

#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "native/battle_pointers.h"

namespace frame_counters_test {

using frame_steps_test::FrameStepsTest;

// Calls the frame steps one at a time on planted bytes and counts how many calls an effect or a
// wait takes. The timer goes through two stages, frames to seconds and seconds to minutes, before
// its digits become tiles. The opening effect keeps its state in the running flag, the two band
// edges and the brightness, so a test plants these first and then steps until the flag drops.
// Loops that wait for that flag also stop at 1000 calls, so an effect that never ends fails the
// test instead of hanging it.
constexpr uint32_t kRequest = 0x02002F45, kPad = 0x0200000A;
constexpr uint32_t kRunning = 0x0200E9CB, kUpper = 0x0200E9CC, kLower = 0x0200E9CD, kBrightness = 0x0200E9CE;
// Both line tables use two bytes a line. The second starts 154 bytes after the first, so kLinesA +
// 154 and kLinesB + 0 are the same byte.
constexpr uint32_t kLinesA = 0x0200EA06, kLinesB = 0x0200EAA0;
constexpr uint32_t kRowFlags = 0x0200ECC4, kWait = 0x02006262, kTimer = 0x02001189, kTiles = 0x02006263;

class FrameCounters : public FrameStepsTest {
protected:
    static std::vector<uint8_t> Tiles() {
        std::vector<uint8_t> t;
        // Each tile takes two bytes in the row; only the first of each pair is compared.
        for (uint32_t i = 0; i < 5; ++i) t.push_back(B(kTiles + 2 * i));
        return t;
    }
    // Packs both results into one value, quotient in the upper 16 bits and remainder in the lower,
    // so one comparison covers both.
    static uint32_t Divide(uint16_t dividend, uint16_t divisor) {
        SetW(0x0200002C, dividend);
        SetW(0x0200002E, divisor);
        BGfxDivide16();
        return W(0x02000030) << 16 | W(0x02000032);
    }
};

TEST_F(FrameCounters, ButtonPairRequestNeedsBothButtonsAndNoHold) {
    struct Case {
        const char* what;
        uint32_t place;
        uint8_t value;
        uint8_t pad;
        uint8_t request;
    };
    const Case cases[] = {
        {"free", 0, 0, 0x30, 1},           {"both and more", 0, 0, 0xF3, 1},
        {"one button", 0, 0, 0x10, 0},     {"battle flag bit 0", 0x02002F4B, 0x01, 0x30, 0},
        {"other flag bits", 0x02002F4B, 0xFE, 0x30, 1}, {"own hold", 0x0200626D, 0x01, 0x30, 0},
        {"battle hold", 0x0200E9C4, 0x01, 0x30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the hold and flag bytes of the case before back, which would otherwise block this
        // request.
        SetUp();
        if (c.place) SetB(c.place, c.value);
        SetB(kPad, c.pad);
        // 7 is neither answer, so the call must write the 0 as well as the 1.
        SetB(kRequest, 7);
        BGfxUpdateFrameCounters();
        EXPECT_EQ(B(kRequest), c.request);
    }
}

TEST_F(FrameCounters, CountersMoveOnceAFrameAndWrap) {
    SetW(0x0200000E, 0xFFFF);
    SetB(0x02000047, 9);
    // The port's own counter is compared with its value before the call, so the test does not
    // depend on where it starts.
    const uint16_t port = *BattlePortFrameCounter;
    BGfxUpdateFrameCounters();
    EXPECT_EQ(W(0x0200000E), 0);
    EXPECT_EQ(*BattlePortFrameCounter, static_cast<uint16_t>(port + 1));
    EXPECT_EQ(B(0x02000047), 0);
    BGfxUpdateFrameCounters();
    EXPECT_EQ(W(0x0200000E), 1);
}

TEST_F(FrameCounters, TimerTilesShowMinutesAndSeconds) {
    struct Case {
        uint16_t frames;
        std::vector<uint8_t> tiles;
    };
    // 7199 frames / 60 is 119 seconds, or 1:59. A digit's tile is 0x53 plus the digit, so 1, 5, 9
    // become 0x54, 0x58, 0x5C; 0xCF stands between minutes and seconds, and a leading zero in the
    // minutes becomes 0xFF.
    const Case cases[] = {
        {7199, {0xFF, 0x54, 0xCF, 0x58, 0x5C}},
        {36000, {0x54, 0x53, 0xCF, 0x53, 0x53}},
        {59, {0xFF, 0x53, 0xCF, 0x53, 0x53}},
        {65535, {0x54, 0x5B, 0xCF, 0x54, 0x55}},  // 18:12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        SetB(kRowFlags, 0x40);
        SetB(kWait, 0);
        SetW(kTimer, c.frames);
        BGfxUpdateTimerDigits();
        EXPECT_EQ(Tiles(), c.tiles);
        EXPECT_EQ(B(kWait), 60);
    }
}

TEST_F(FrameCounters, TimerTilesAreRebuiltEvery61FramesWhileTheRowShows) {
    SetW(kTimer, 7199);
    BGfxUpdateTimerDigits();
    EXPECT_EQ(Tiles(), std::vector<uint8_t>(5, 0)) << "row hidden";
    SetB(kRowFlags, 0x40);
    BGfxUpdateTimerDigits();
    SetW(kTimer, 36000);
    // The rebuild set the wait to 60, so these 60 calls only count it down and the old 1:59 stays;
    // the next call finds it at 0 and builds 10:00.
    for (int f = 0; f < 60; ++f) BGfxUpdateTimerDigits();
    EXPECT_EQ(Tiles(), (std::vector<uint8_t>{0xFF, 0x54, 0xCF, 0x58, 0x5C}));
    BGfxUpdateTimerDigits();
    EXPECT_EQ(Tiles(), (std::vector<uint8_t>{0x54, 0x53, 0xCF, 0x53, 0x53}));
}

TEST_F(FrameCounters, Divide16KeepsXAndLeavesAZero) {
    struct Case {
        uint16_t dividend, divisor, quotient, remainder;
    };
    for (const Case c : {Case{7199, 60, 119, 59}, Case{0, 60, 0, 0}, Case{7199, 0, 0, 0}, Case{65535, 1, 65535, 0},
                         Case{1000, 7, 142, 6}, Case{5, 9, 0, 5}}) {
        SCOPED_TRACE(c.dividend);
        emu::Put<16>(emu::kX, 0xBEEF);
        emu::Put<16>(emu::kA, 0x1234);
        // Planted so that the zero results for a zero dividend or divisor must be written, not
        // left over.
        SetW(0x02000030, 0x5555);
        SetW(0x02000032, 0x5555);
        EXPECT_EQ(Divide(c.dividend, c.divisor), uint32_t{c.quotient} << 16 | c.remainder);
        EXPECT_EQ(EmuGetX(), 0xBEEF);
        EXPECT_EQ(EmuGetA(), 0);
    }
    // Nothing to divide: the dividend stays as it was.
    Divide(0, 60);
    EXPECT_EQ(W(0x0200002C), 0);
    Divide(77, 0);
    EXPECT_EQ(W(0x0200002C), 77);
}

TEST_F(FrameCounters, OpeningStepRaisesTheBrightness) {
    struct Case {
        uint8_t before, after;
    };
    // 0x80 becomes 0x01, so bit 7 goes as the level rises. A level of 15 is the top: 0x0F and 0x8F
    // both stay, the latter with its bit 7.
    for (const Case c : {Case{0x80, 0x01}, Case{0x0E, 0x0F}, Case{0x0F, 0x0F}, Case{0x8F, 0x8F}}) {
        SCOPED_TRACE(c.before);
        SetB(kRunning, 1);
        SetB(kUpper, 76);
        SetB(kBrightness, c.before);
        BGfxStepOpeningEffect();
        EXPECT_EQ(B(kBrightness), c.after);
    }
    SetB(kRunning, 0);
    SetB(kBrightness, 0x80);
    BGfxStepOpeningEffect();
    EXPECT_EQ(B(kBrightness), 0x80) << "no effect running";
}

TEST_F(FrameCounters, TheOpeningBandFrom76And0EndsIn38Frames) {
    SetB(kRunning, 1);
    SetB(kUpper, 76);
    SetB(kLower, 0);
    // The upper edge 76 gives byte index 152, and each turn of the loop moves 4 bytes outward and
    // adds one. Index 4 would reach 0xE0 + 37, past a byte, so the value holds at 0xFF.
    BGfxStepOpeningEffect();
    // Inner edges get 0xE0, one more per line outward.
    EXPECT_EQ(B(kLinesA + 152), 0xE0);
    EXPECT_EQ(B(kLinesA + 154), 0xE0);
    EXPECT_EQ(B(kLinesA + 148), 0xE1);
    EXPECT_EQ(B(kLinesA + 4), 0xFF);
    EXPECT_EQ(B(kLinesB + 0), 0xE0);
    EXPECT_EQ(B(kLinesB + 2), 0xE0);
    EXPECT_EQ(B(kLinesB + 4), 0xE1);
    EXPECT_EQ(B(kLinesB + 148), 0xFF);
    EXPECT_EQ(B(kLinesA), 0) << "the loop stops before index 0";
    EXPECT_EQ(B(kUpper), 74);
    EXPECT_EQ(B(kLower), 2);
    int frames = 1;
    while (B(kRunning) != 0 && frames < 1000) {
        BGfxStepOpeningEffect();
        ++frames;
    }
    // The upper edge falls by 2 a call, so 76 takes 38 calls to reach 0.
    EXPECT_EQ(frames, 38);
    EXPECT_EQ(B(kUpper), 0);
}

TEST_F(FrameCounters, AnOddBandEdgeStillEnds) {
    SetB(kRunning, 1);
    SetB(kUpper, 5);
    SetB(kLower, 0);
    BGfxStepOpeningEffect();
    EXPECT_EQ(B(kLinesA + 10), 0xE0);
    EXPECT_EQ(B(kLinesA + 6), 0xE1);
    EXPECT_EQ(B(kLinesA + 2), 0) << "no whole step of 4 is left below";
    int frames = 1;
    while (B(kRunning) != 0 && frames < 1000) {
        BGfxStepOpeningEffect();
        ++frames;
    }
    // The edge goes 5, 3, 1 and then below zero, which must end the effect although it never
    // equals 0.
    EXPECT_EQ(frames, 3);
}

}  // namespace frame_counters_test
