/*
 * Checks the gauge run by state 55, where a counter rises and its top three bits are the level
 * shown. Each test sets the top level, counter and frame counter, runs one or more steps, and
 * reads the cells, the fill strip or the command record. Confirming stores the level and raises a
 * close request; the following step sees that request and leaves through state 54. Cancelling
 * closes the gauge at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/small_inputs_support.h"

namespace small_inputs_gauge_test {

using namespace smallinputs;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTop = 0x02002020;
constexpr uint32_t kGaugeCounter = 0x02007B55;
constexpr uint32_t kGaugeFrames = 0x02007B54;
constexpr uint32_t kFrameCounter = 0x0200000E;
constexpr uint32_t kCells = 0x02005DDB;  // + 2k
constexpr uint32_t kStrip = 0x02007A46;  // eight {tile, attribute}
constexpr uint32_t kBusy = 0x02002F41;

class Gauge : public SmallInputsTest {
protected:
    static Bytes Cells() {
        Bytes cells;
        for (uint32_t k = 0; k < 8; ++k) cells.push_back(B(kCells + 2 * k));
        return cells;
    }
    static Bytes StripTiles() {
        Bytes tiles;
        for (uint32_t k = 0; k < 8; ++k) tiles.push_back(B(kStrip + 2 * k));
        return tiles;
    }
    // The cells expected for top level n with `level` shown.
    static Bytes Expected(uint32_t n, uint32_t level) {
        Bytes cells;
        // Three bands: up to the shown level, up to the top level, and above it. Expected(3, 2)
        // gives three cells of 0x21, one of 0x01 and four of 0x11.
        for (uint32_t k = 0; k < 8; ++k) cells.push_back(k <= level ? 0x21 : k <= n ? 0x01 : 0x11);
        return cells;
    }
};

TEST_F(Gauge, TopLevelZeroStartsAgainAtThirtyTwo) {
    Acting(0, 0);
    SetB(kTop, 0);
    // The step moves the counter to 32, which would be level 1. That is above the top level 0, so
    // the counter starts again at 0.
    SetB(kGaugeCounter, 31);
    Step(55);
    EXPECT_EQ(B(kGaugeCounter), 0);
    EXPECT_EQ(Cells(), Expected(0, 0));
    EXPECT_EQ(B(kStateByte), 55);
}

TEST_F(Gauge, TopLevelSevenRunsEveryCounterValue) {
    Acting(0, 0);
    SetB(kTop, 7);
    SetB(kGaugeCounter, 0);
    SetB(kBusy, 1);
    SetB(kStateByte, 55);
    for (uint32_t step = 1; step <= 256; ++step) {
        // Multiples of four let the counter move on each step, and they stay multiples of four
        // when the byte wraps.
        SetB(kFrameCounter, 4 * step);
        StepAgain();
        const uint32_t counter = step & 0xFF;
        ASSERT_EQ(B(kGaugeCounter), counter);
        ASSERT_EQ(Cells(), Expected(7, counter >> 5)) << "counter " << counter;
    }
    EXPECT_EQ(B(kGaugeFrames), 0);  // 256 frames: the frame count wrapped
    EXPECT_EQ(B(kBusy), 0);
}

// The frame counter's low two bits must be 0 for the gauge counter to move, while the gauge's own
// frame count rises on each step.
TEST_F(Gauge, CounterMovesOnlyOnEveryFourthFrame) {
    Acting(0, 0);
    SetB(kTop, 7);
    for (uint32_t frame = 1; frame < 4; ++frame) {
        SetB(kFrameCounter, frame);
        Step(55);
    }
    EXPECT_EQ(B(kGaugeCounter), 0);
    EXPECT_EQ(B(kGaugeFrames), 3);
}

TEST_F(Gauge, CellsShowTheLevelTheTopAndAboveIt) {
    Acting(0, 0);
    SetB(kTop, 3);
    // Frame 1 holds the counter still, so 0x40 stays at level 2, as 0x40 >> 5 is 2.
    SetB(kFrameCounter, 1);
    SetB(kGaugeCounter, 0x40);
    Step(55);
    EXPECT_EQ(Cells(), (Bytes{0x21, 0x21, 0x21, 0x01, 0x11, 0x11, 0x11, 0x11}));
    // A top level above 7 is taken as 7.
    SetB(kTop, 9);
    Step(55);
    EXPECT_EQ(Cells(), Expected(7, 2));
}

// Bit 7 of the counter chooses the half. 0x04 and 0x84 have the same low bits, so the same partial
// tile 0x12 appears in cell 0 and then in cell 4, with the four cells below it full at 0x18.
TEST_F(Gauge, FillStripMovesInItsLowerOrUpperHalf) {
    Acting(0, 0);
    SetB(kTop, 7);
    SetB(kFrameCounter, 1);
    SetB(kGaugeCounter, 0x04);
    Step(55);
    EXPECT_EQ(StripTiles(), (Bytes{0x12, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}));
    SetB(kGaugeCounter, 0x84);
    Step(55);
    EXPECT_EQ(StripTiles(), (Bytes{0x18, 0x18, 0x18, 0x18, 0x12, 0x10, 0x10, 0x10}));
    for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(B(kStrip + 2 * k + 1), 0x21);
}

// The frame would otherwise carry the counter from 31 to 32. With the confirm it stays at 31, and
// the record gets level 31 >> 5 = 0. Byte 1 keeps its 0xEE because this step does not write it.
// The state is still 55, since the close request was raised only in this step.
TEST_F(Gauge, ConfirmTakesTheLevelShownBeforeTheCounterMoves) {
    Acting(3, 1);
    SetB(kTop, 0);
    SetB(kGaugeCounter, 31);
    SetB(kPadLow, 0x80);
    const uint32_t record = Record();
    Step(55);
    EXPECT_EQ(B(kGaugeCounter), 31);
    EXPECT_EQ(B(record + 2), 0);
    EXPECT_EQ(B(record + 0), 3);
    EXPECT_EQ(B(record + 1), 0xEE);
    EXPECT_EQ(B(kCounter), 2);
    EXPECT_EQ(B(kCloseRequest), 1);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kStateByte), 55);
}

// The request is already pending, so the step moves to state 54, yet the confirm is still
// honoured: level 0xE0 >> 5 = 7 is stored and the request count rises to 2.
TEST_F(Gauge, CloseRequestWithConfirmStillWritesTheRecord) {
    Acting(1, 0);
    SetB(kTop, 7);
    SetB(kGaugeCounter, 0xE0);
    SetB(kCloseRequest, 1);
    SetB(kPadLow, 0x80);
    const uint32_t record = Record();
    Step(55);
    EXPECT_EQ(B(kStateByte), 54);
    EXPECT_EQ(B(record + 2), 7);
    EXPECT_EQ(B(record + 0), 1);
    EXPECT_EQ(B(kCounter), 1);
    EXPECT_EQ(B(kCloseRequest), 2);
}

// The frame is finished first, so the counter still moves to 1. The window mode and state queue
// change only in the next step, run by state 54.
TEST_F(Gauge, CloseRequestAloneLeavesAfterTheFrame) {
    Acting(0, 0);
    SetB(kTop, 7);
    SetB(kCloseRequest, 1);
    Step(55);
    EXPECT_EQ(B(kStateByte), 54);
    EXPECT_EQ(B(kGaugeCounter), 1);
    StepAgain();
    EXPECT_EQ(B(kWindowMode), 38);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
}

// Unlike a close request, a cancel queues the closing in the same step without passing state 54.
// The counter stays at 5 and the level byte of the record is not written.
TEST_F(Gauge, CancelClosesTheGauge) {
    Acting(0, 0);
    SetB(kTop, 7);
    SetB(kPadCancel, 0x80);
    SetB(kGaugeCounter, 5);
    Step(55);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kWindowMode), 38);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kGaugeCounter), 5);
    EXPECT_EQ(B(Record() + 2), 0xEE);
}

}  // namespace small_inputs_gauge_test
