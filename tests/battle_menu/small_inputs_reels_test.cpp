/*
 * Checks the reel command: states 50 and 57 open its window, state 8 spins and stops three reels,
 * and state 7 starts the closing through 58, 1, 52 and 51. Positions are bytes that fall by 4 a
 * frame and wrap; a reel stops where the low four bits are zero, so the high four bits number its
 * 16 stops. An accepted press requests one reel's stop and may set a target symbol for it, and the
 * press after the third stop writes the score. The Reels fixture runs the opening first, so its
 * tests begin in state 8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/small_inputs_support.h"
#include "game/battle/battle_menu_inputs.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/random_table.h"

namespace small_inputs_reels_test {

using namespace smallinputs;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSlide = 0x02007B56;
constexpr uint32_t kDisplayMode1 = 0x02007B68;
constexpr uint32_t kDisplayMode2 = 0x02007B6A;
constexpr uint32_t kWindowShown = 0x02007B5E;
constexpr uint32_t kWindowOpened = 0x02008966;
constexpr uint32_t kLineEffect = 0x02007FE2;
constexpr uint32_t kLineOffset = 0x02007B5D;
constexpr uint32_t kSlideOffsets = 0x02007E24;
constexpr uint32_t kDisplays[3] = {0x02005FCE, 0x02005FD8, 0x02005FE2};
constexpr uint32_t kPositions = 0x02007B5F;
constexpr uint32_t kStopped = 0x02007B62;
constexpr uint32_t kRequests = 0x02007B65;
constexpr uint32_t kLuck = 0x0200614C;
constexpr uint32_t kTarget2 = 0x0200614E;
constexpr uint32_t kTarget3 = 0x0200614F;
constexpr uint32_t kExtraStops = 0x02006150;
constexpr uint32_t kBattleFlags = 0x02002F49;
constexpr uint32_t kScoreSymbols = 0x02000036;

// ---- the reel window states ------------------------------------------------------------

class ReelWindow : public SmallInputsTest {};

TEST_F(ReelWindow, SetUpSlidesInOverEightFramesBeforeTheReels) {
    SetB(kLineEffect, 0x85);
    // The nine bytes from kPositions on are the three positions, the three stopped flags and the
    // three stop requests.
    for (uint32_t i = 0; i < 9; ++i) SetB(kPositions + i, 0x77);
    SetStateQueue({50, 57, 8, 0, 0, 0, 0, 0});
    BMenuRunState();  // frame 1
    for (uint32_t display : kDisplays)
        for (uint32_t w = 0; w < 4; ++w) {
            EXPECT_EQ(B(display + 2 * w), 0x4C);
            EXPECT_EQ(B(display + 2 * w + 1), 0);
        }
    EXPECT_EQ((Bytes{B(kDisplayMode1), B(kDisplayMode2), B(kWindowShown), B(kWindowOpened)}), (Bytes{1, 1, 1, 1}));
    // 0x80 marks a slide not yet begun: state 57 takes it as 0x1C, so frame 2 leaves 0x18 and
    // frame 9 leaves 0xFC.
    EXPECT_EQ(B(kSlide), 0x80);
    EXPECT_EQ(B(kLineEffect), 0x05);
    EXPECT_EQ(B(kLineOffset), 0x0C);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(B(kPositions + i), 0);
    EXPECT_EQ(StateQueue(), (Bytes{57, 8, 0, 0, 0, 0, 0, 0}));
    // Frames 2 to 9 slide in: the slide step sees 0x1C down to 0.
    for (uint32_t frame = 2; frame <= 9; ++frame) {
        EXPECT_EQ(B(kStateByte), 57) << "frame " << frame;
        BMenuRunState();
        EXPECT_EQ(B(kSlide), uint8_t(0x1C - 4 * (frame - 2) - 4));
    }
    EXPECT_EQ(B(kStateByte), 8);  // the reels run in frame 10
}

TEST_F(ReelWindow, LeavingSlidesOutWaitsAndPutsTheDisplayBack) {
    SetB(kSlide, 0x0C);
    SetB(kLineEffect, 0x83);
    SetB(kLineOffset, 0x0C);
    SetB(kWindowShown, 1);
    for (uint32_t i = 0; i < 16; ++i) SetB(kSlideOffsets + i, 0x5A);
    SetStateQueue({7, 0, 0, 0, 0, 0, 0, 0});
    BMenuRunState();
    EXPECT_EQ(StateQueue(), (Bytes{58, 1, 52, 0, 0, 0, 0, 0}));
    // Here the same 0x80 mark starts the slide at 0, not at the old 0x0C; eight steps of 4 end at
    // 0x20.
    EXPECT_EQ(B(kSlide), 0x80);
    for (uint32_t frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(B(kStateByte), 58);
        BMenuRunState();
        EXPECT_EQ(B(kSlide), 4 * frame + 4);
    }
    EXPECT_EQ(StateQueue(), (Bytes{1, 52, 0, 0, 0, 0, 0, 0}));
    SetB(kWindowMode, 4);
    BMenuRunState();  // the wait holds while a window mode runs
    EXPECT_EQ(B(kStateByte), 1);
    SetB(kWindowMode, 0);
    BMenuRunState();
    EXPECT_EQ(B(kStateByte), 52);
    BMenuRunState();
    EXPECT_EQ(B(kStateByte), 51);
    EXPECT_EQ((Bytes{B(kDisplayMode1), B(kDisplayMode2), B(kWindowShown), B(kLineOffset)}), (Bytes{2, 2, 0, 0}));
    EXPECT_EQ(B(kLineEffect), 0x03);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(B(kSlideOffsets + i), 0);
    BMenuRunState();
    EXPECT_EQ(B(kWindowMode), 6);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
}

// ---- the reel selection ----------------------------------------------------------------

// The byte the next draw of the animation random sequence gives: its index byte is set on
// the table entry that holds it before every frame.
uint8_t randomByte = 0;
// Several entries may match, and the last one wins; with no match the index byte stays as it was.
void NextRandomIsRandomByte() {
    for (uint32_t i = 0; i < 256; ++i)
        if (RandomTable[i] == randomByte) EmuMapWrite8(0x02000072, i);
}

// The first stop of `reel` that shows `symbol`.
uint32_t StopOf(int reel, uint32_t symbol) {
    for (uint32_t stop = 0; stop < 16; ++stop)
        if (BMenuReelSymbolStrips[reel][stop] == symbol) return stop;
    return 16;
}

class Reels : public SmallInputsTest {
protected:
    void SetUp() override {
        SmallInputsTest::SetUp();
        randomByte = 0;
        Acting(1, 0);
        SetStateQueue({50, 57, 8, 0, 0, 0, 0, 0});
        // One frame of state 50 and eight of state 57 bring state 8 to the front of the queue.
        for (int i = 0; i < 9; ++i) BMenuRunState();
    }
    // One frame of the reels, confirm or cancel pressed or not.
    static void Frame(bool confirm = false, bool cancel = false) {
        SetB(kPadLow, confirm ? 0x80 : 0);
        SetB(kPadCancel, cancel ? 0x80 : 0);
        NextRandomIsRandomByte();
        BMenuRunState();
    }
    static uint32_t Position(int r) { return B(kPositions + r); }
    static bool Stopped(int r) { return B(kStopped + r) != 0; }
    // Reel r stopped on `stop` with its stop requested.
    static void StoppedAt(int r, uint32_t stop) {
        SetB(kPositions + r, 16 * stop);
        SetB(kStopped + r, 1);
        SetB(kRequests + r, 1);
    }
    // Frames until reel r stops; the frames run.
    static int UntilStopped(int r) {
        int frames = 0;
        // A full turn is 256 / 4 = 64 frames, so 200 frames span more than three turns; the cap
        // keeps a reel that never stops from hanging the test.
        while (!Stopped(r) && frames < 200) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(Reels, DisplayShowsThePositionBeforeTheFramesMove) {
    ASSERT_EQ(B(kStateByte), 8);
    for (uint32_t frame = 0; frame < 20; ++frame) {
        Frame();
        // The display value is 0x4C plus the position before the move: in frame 0 it is 0x4C while
        // the position becomes 0xFC.
        const uint8_t shown = uint8_t(0x4C - 4 * frame);
        for (uint32_t display : kDisplays)
            for (uint32_t w = 0; w < 4; ++w) ASSERT_EQ(B(display + 2 * w), shown) << "frame " << frame;
        for (int r = 0; r < 3; ++r) ASSERT_EQ(Position(r), uint8_t(-4 * int(frame + 1)));
    }
    EXPECT_EQ(B(kCursorShown), 0);
}

TEST_F(Reels, AStopLandsOnTheFirstAlignedPositionFromThePress) {
    Frame();
    Frame(true);  // position 0xF8: reel 1 stops at 0xF0, two frames on
    EXPECT_FALSE(Stopped(0));
    Frame();
    EXPECT_FALSE(Stopped(0));
    Frame();
    EXPECT_TRUE(Stopped(0));
    EXPECT_EQ(Position(0), 0xF0);
    Frame();
    EXPECT_EQ(Position(0), 0xF0);
    EXPECT_EQ(Position(1), 0xEC);
    EXPECT_EQ(B(kConfirmSound), 1);
}

TEST_F(Reels, APressInTheAligningFrameStopsAtOnce) {
    for (int i = 0; i < 3; ++i) Frame();
    // Three frames leave 0xF4, and this frame moves to 0xF0. The stop is tested after the press
    // and the move, so no further frame is needed.
    Frame(true);
    EXPECT_TRUE(Stopped(0));
    EXPECT_EQ(Position(0), 0xF0);
}

TEST_F(Reels, APressBeforeItsReelIsReadyOnlySounds) {
    Frame(true);   // reel 1 requested, stops three frames on
    Frame(true);   // reel 1 still spinning: nothing but the sound
    EXPECT_EQ(B(kRequests + 1), 0);
    EXPECT_EQ(B(kConfirmSound), 2);
}

TEST_F(Reels, ScoresOfTheThreeSymbols) {
    // Three equal symbols score symbol + 1. Symbol 0 on the first two reels but not on the third
    // scores 0, and the other mixed rows here score 7.
    const struct {
        uint8_t s1, s2, s3, score;
    } cases[] = {{3, 3, 3, 4}, {0, 0, 0, 1}, {5, 5, 5, 6}, {0, 0, 2, 0}, {0, 2, 0, 7}, {2, 0, 0, 7}, {1, 1, 2, 7}};
    for (const auto& c : cases) {
        SetB(kScoreSymbols, c.s1);
        SetB(kScoreSymbols + 1, c.s2);
        SetB(kScoreSymbols + 2, c.s3);
        BMenuScoreReels();
        EXPECT_EQ(EmuGetA() & 0xFF, c.score) << int(c.s1) << int(c.s2) << int(c.s3);
    }
}

TEST_F(Reels, TheFourthConfirmWritesTheScoreAndClosesTheMenu) {
    StoppedAt(0, StopOf(0, 3));
    StoppedAt(1, StopOf(1, 3));
    StoppedAt(2, StopOf(2, 3));
    const uint32_t record = Record();
    Frame(true);
    EXPECT_EQ(B(record + 2), 4);
    EXPECT_EQ(B(record + 0), 1);
    EXPECT_EQ(B(record + 1), 0xEE);
    EXPECT_EQ(B(kCounter), 1);
    EXPECT_EQ(B(kCloseRequest), 1);
    EXPECT_EQ(B(kDisplays[0]), 0x4C);  // the reels are not updated in this frame
    // The confirm only raised the close request; the next frame finds it and goes to state 7.
    Frame();
    EXPECT_EQ(StateQueue(), (Bytes{7, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Reels, AnAssistedReelPassesFourStopsAtMost) {
    randomByte = 0;  // every symbol helped
    // Four moves of 4 reach 0xF0 in the frame of the press, so the reel stops at once on stop 15.
    for (int i = 0; i < 4; ++i) Frame(i == 3);  // reel 1 stops on 0xF0: symbol 1
    ASSERT_TRUE(Stopped(0));
    ASSERT_EQ(BMenuReelSymbolStrips[0][15], 1);
    Frame(true);
    EXPECT_EQ(B(kTarget2), 1);
    UntilStopped(1);
    // Reel 2 from 0xEC: stops 14, 13, 12, 11 show 2, 3, 4, 5; the fifth stop is taken.
    EXPECT_EQ(Position(1), 0xA0);
    // The allowance starts at 4 and drops with each stop passed over: 0xE0, 0xD0, 0xC0 and 0xB0
    // use it up, so 0xA0 is taken whatever it shows.
    EXPECT_EQ(B(kExtraStops), 0);
}

TEST_F(Reels, AnAssistedReelStopsOnItsTarget) {
    randomByte = 0;
    StoppedAt(0, StopOf(0, 5));  // symbol 5: always helped
    // One move turns 0x84 into 0x80, so stop 8 is tested in the press frame itself; passing it
    // lowers the allowance from 4 to 3.
    SetB(kPositions + 1, 0x84);  // the next stop is 8 (symbol 4), then 7 (symbol 5)
    Frame(true);
    UntilStopped(1);
    EXPECT_EQ(Position(1), 0x70);
    EXPECT_EQ(B(kExtraStops), 3);
}

TEST_F(Reels, AnUnluckyMatchMakesReelThreeAvoidTheRow) {
    randomByte = 0x1F;  // helps only symbols 4 and 5
    for (uint32_t symbol = 0; symbol < 4; ++symbol)
        for (uint32_t start = 0; start < 16; ++start) {
            SetB(kLuck, 0x1F);
            StoppedAt(0, StopOf(0, symbol));
            StoppedAt(1, StopOf(1, symbol));
            // The extra 4 is used up by the press frame, so `start` is the first stop tested.
            SetB(kPositions + 2, 16 * start + 4);
            SetB(kStopped + 2, 0);
            SetB(kRequests + 2, 0);
            SetB(kCloseRequest, 0);
            Frame(true);
            // Bit 7 turns the target into a symbol to avoid: 0x82 makes reel 3 pass over symbol 2.
            ASSERT_EQ(B(kTarget3), 0x80 | symbol);
            UntilStopped(2);
            const uint32_t stop = Position(2) >> 4;
            EXPECT_NE(BMenuReelSymbolStrips[2][stop], symbol) << "symbol " << symbol << " from " << start;
            // Stops run downwards, so the one after `start` is start - 1; adding 15 modulo 16
            // takes 0 to 15.
            EXPECT_TRUE(stop == start || stop == ((start + 15) & 15));  // one extra stop at most
        }
}

TEST_F(Reels, AHelpedMatchMakesReelThreeCompleteTheRow) {
    SetB(kLuck, 0);
    StoppedAt(0, StopOf(0, 4));
    StoppedAt(1, StopOf(1, 4));
    SetB(kPositions + 2, 0x44);  // stops 4 (2), 3 (4)
    Frame(true);
    // Without bit 7 the target is a symbol to reach, so stop 4 is passed and stop 3 taken.
    EXPECT_EQ(B(kTarget3), 4);
    UntilStopped(2);
    EXPECT_EQ(Position(2), 0x30);
}

TEST_F(Reels, DifferentSymbolsLetReelThreeStopAnywhere) {
    SetB(kLuck, 0);
    StoppedAt(0, StopOf(0, 4));
    StoppedAt(1, StopOf(1, 5));
    SetB(kPositions + 2, 0x44);
    Frame(true);
    // 0xFF means no target, so the first aligned stop, 0x40, is taken.
    EXPECT_EQ(B(kTarget3), 0xFF);
    UntilStopped(2);
    EXPECT_EQ(Position(2), 0x40);
}

TEST_F(Reels, BattleFlagBitTwoNeverHelpsSymbolZero) {
    randomByte = 0;
    SetB(kBattleFlags, 0x04);
    Frame(true);
    EXPECT_EQ(B(kLuck), 0x3C);
    for (uint32_t symbol = 0; symbol < 6; ++symbol) {
        StoppedAt(0, StopOf(0, symbol));
        // Freeing reel 2 again makes the next press ask for its stop and set its target anew.
        SetB(kStopped + 1, 0);
        SetB(kRequests + 1, 0);
        Frame(true);
        EXPECT_EQ(B(kTarget2), symbol == 0 ? 0xFF : symbol) << "symbol " << symbol;
    }
}

TEST_F(Reels, CancelWorksOnlyBeforeTheFirstPress) {
    Frame(true);
    Frame(false, true);
    EXPECT_EQ(B(kStateByte), 8);
    EXPECT_EQ(B(kConfirmSound), 1);
    ClearWorkRam();
    // With the requests cleared no press has been made yet, so the same cancel now leaves, through
    // the queue that state 7 would also set.
    SetStateQueue({8, 0, 0, 0, 0, 0, 0, 0});
    Frame(false, true);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(StateQueue(), (Bytes{58, 1, 52, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kSlide), 0x80);
    EXPECT_EQ(B(kPositions), 0);  // no turn in the leaving frame
}

TEST_F(Reels, ACloseRequestLeavesWithoutARecord) {
    Frame(true);
    SetB(kCloseRequest, 1);
    const uint32_t record = Record();
    Frame(true);
    EXPECT_EQ(B(kStateByte), 7);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(B(record + i), 0xEE);
    EXPECT_EQ(B(kCounter), 0);
    // Still 1 from the first press: the close request is handled before the confirm can sound.
    EXPECT_EQ(B(kConfirmSound), 1);
}

}  // namespace small_inputs_reels_test
