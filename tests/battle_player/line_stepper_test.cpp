// The line stepper: the longer axis moved by the whole count, the shorter one walked with the
// slot's error term, forwards and backwards, in one call or in pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "battle_player/line_window_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace line_stepper_test {

using namespace line_window_fixture;
using namespace wram;

constexpr uint32_t kSlot = 5 * 16;
constexpr uint32_t kX = 0x02000010, kY = 0x02000012, kSteps = 0x02000026;

class LineStepper : public LineWindowTest {
protected:
    // The point (x, y) walked `steps` steps; X must come back unchanged.
    static std::pair<uint16_t, uint16_t> Walk(uint16_t x, uint16_t y, uint16_t steps, bool backwards = false) {
        SetW(kX, x);
        SetW(kY, y);
        SetW(kSteps, steps);
        emu::Put<16>(emu::kX, kSlot);
        backwards ? BAnimStepLineBackward() : BAnimStepLineForward();
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
        return {W(kX), W(kY)};
    }
    static void Line(uint8_t stepX, uint8_t stepY, uint8_t distX, uint8_t distY, uint8_t error = 0) {
        SetLine(kSlot, stepX, stepY, distX, distY, 0, 0);
        SetSlotB(kAnimSlotVarA9, kSlot, error);
    }
};

TEST_F(LineStepper, MajorAxisMovesByTheCountMinorByTheErrorTerm) {
    Line(0x01, 0x01, 10, 10);  // 45 degrees: x major, y moves every step
    EXPECT_EQ(Walk(100, 50, 4), (std::pair<uint16_t, uint16_t>{104, 54}));
    Line(0x01, 0x01, 10, 5);  // error 5, then 10: one crossing in two steps
    EXPECT_EQ(Walk(100, 50, 2), (std::pair<uint16_t, uint16_t>{102, 51}));
    EXPECT_EQ(SlotB(kAnimSlotVarA9, kSlot), 0);
    Line(0xFF, 0x80, 3, 10);  // y major, both shrinking (only bit 7 counts)
    EXPECT_EQ(Walk(100, 50, 10), (std::pair<uint16_t, uint16_t>{97, 40}));
    Line(0x00, 0x01, 3, 10);  // walked back: both reversed
    EXPECT_EQ(Walk(100, 50, 10, true), (std::pair<uint16_t, uint16_t>{97, 40}));
    Line(0xFF, 0x00, 0, 0);   // zero length: x moves, y stays
    EXPECT_EQ(Walk(5, 7, 3), (std::pair<uint16_t, uint16_t>{2, 7}));
    Line(0xFF, 0x00, 20, 0);  // coordinates wrap at 16 bits
    EXPECT_EQ(Walk(0, 7, 3), (std::pair<uint16_t, uint16_t>{0xFFFD, 7}));
}

TEST_F(LineStepper, HorizontalLineLeavesErrorAndCount) {
    Line(0x01, 0x01, 20, 0, 7);
    emu::Put<16>(emu::kY, 0x4444);
    EXPECT_EQ(Walk(10, 30, 3), (std::pair<uint16_t, uint16_t>{13, 30}));
    EXPECT_EQ(SlotB(kAnimSlotVarA9, kSlot), 7);
    EXPECT_EQ(W(kSteps), 3);
}

TEST_F(LineStepper, PiecesEndWhereOneWalkEnds) {
    for (uint8_t dx : {7, 30, 200, 255}) {
        for (uint8_t dy : {1, 13, 90, 254}) {
            for (bool back : {false, true}) {
                Line(0x01, 0xFF, dx, dy);
                const auto whole = Walk(300, 300, 60, back);
                Line(0x01, 0xFF, dx, dy);
                SetW(kX, 300);
                SetW(kY, 300);
                for (int piece = 0; piece < 12; ++piece) {
                    SetW(kSteps, 5);
                    emu::Put<16>(emu::kX, kSlot);
                    back ? BAnimStepLineBackward() : BAnimStepLineForward();
                }
                EXPECT_EQ((std::pair<uint16_t, uint16_t>{W(kX), W(kY)}), whole)
                    << int(dx) << "/" << int(dy) << (back ? " back" : "");
            }
        }
    }
}

// A count of 0 runs the walk 65,536 times; the major axis does not move.
TEST_F(LineStepper, CountZeroWalksTheMinorAxis65536Times) {
    Line(0x01, 0x01, 255, 1);
    EXPECT_EQ(Walk(100, 0, 0), (std::pair<uint16_t, uint16_t>{100, 257}));
    EXPECT_EQ(SlotB(kAnimSlotVarA9, kSlot), 1);
    EXPECT_EQ(W(kSteps), 0);
}

}  // namespace line_stepper_test
