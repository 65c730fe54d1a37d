/*
 * Runs the two side windows, states 36 and 39, through confirm, backing out and staying, with one
 * table giving the values for both. The layout byte decides what keeps a window open: the list
 * layout (0) stays until a cancel value arrives, the cross layout (1) only while the window's own
 * side button is held without the other. A confirm is tested before either and only raises the
 * close request, so the window closes over the following frames. Work RAM is cleared before each
 * case, so that none sees the state of the one before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/small_inputs_support.h"

namespace small_inputs_side_test {

using namespace smallinputs;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kLayout = 0x02002F2E;
constexpr uint32_t kCommandCursor = 0x020088E3;

// One row per window. `backValue` is the cancel byte that backs out of the list layout besides
// 0x80, `keep` the held button that keeps the window open in the cross layout, and `mode` the
// window mode that both ways of closing set.
struct Side {
    uint8_t state, command, closing, mode, backValue, keep, listX, crossX;
};
constexpr Side kSides[] = {
    {36, 0x14, 35, 24, 1, 0x20, 0x08, 0x10},
    {39, 0x15, 38, 26, 2, 0x10, 0x38, 0x70},
};

class SideWindows : public SmallInputsTest {};

TEST_F(SideWindows, ConfirmEntersTheSideCommandAndClosesNextFrame) {
    for (const Side& s : kSides) {
        for (uint32_t layout : {0u, 1u}) {
            ClearWorkRam();
            Acting(2, 5);
            SetB(kLayout, layout);
            SetB(kPadLow, 0x80);
            SetB(kPadCancel, 0x80);  // backing out as well: confirm is tested first
            SetB(kPadHeld, 0x30);
            // Counter 5 selects record 5 & 3 = 1; the address is taken now, since the confirm
            // raises the counter to 6.
            const uint32_t record = Record();
            Step(s.state);
            EXPECT_EQ(B(record + 1), s.command);
            EXPECT_EQ(B(record + 0), 2);
            for (uint32_t i = 2; i < 8; ++i) EXPECT_EQ(B(record + i), 0xEE) << "byte " << i;
            EXPECT_EQ(B(kCounter), 6);
            EXPECT_EQ(B(kCloseRequest), 1);
            EXPECT_EQ(B(kCursorSound), 1);
            EXPECT_EQ(B(kStateByte), s.state);
            EXPECT_EQ(B(kWindowMode), 0);
            EXPECT_EQ(B(kCursorShown), 0);
            StepAgain();
            EXPECT_EQ(StateQueue(), (Bytes{s.closing, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(B(kCursorShown), 0);
            StepAgain();  // the closing state: its window mode, script 0
            EXPECT_EQ(B(kWindowMode), s.mode);
            EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
        }
    }
}

TEST_F(SideWindows, BackingOutReturnsToTheCommandWindow) {
    struct Case {
        uint32_t layout, cancel, held;
    };
    for (const Side& s : kSides) {
        // For state 36 the last case holds 0x20 ^ 0x30 = 0x10, the button that keeps state 39
        // open.
        const Case cases[] = {
            {0, 0x80, 0},            // cancel
            {0, s.backValue, 0},     // the state's back value
            {1, 0, 0x30},            // both side buttons held
            {1, 0, 0x00},            // none held
            {1, 0, uint32_t(s.keep ^ 0x30)},  // the other side's button
        };
        for (const Case& c : cases) {
            ClearWorkRam();
            Acting(1, 0);
            SetB(kLayout, c.layout);
            SetB(kPadCancel, c.cancel);
            SetB(kPadHeld, c.held);
            Step(s.state);
            EXPECT_EQ(B(kWindowMode), s.mode) << int(s.state) << " " << c.layout << " " << c.cancel << " " << c.held;
            EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(B(kCursorSound), 1);
            EXPECT_EQ(B(kCursorShown), 0);
            for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(B(Record() + i), 0xEE);
        }
    }
}

TEST_F(SideWindows, StayingShowsTheCursorBesideTheWindow) {
    for (const Side& s : kSides) {
        // List layout: the cancel byte 3 is neither cancel nor a back value.
        for (uint32_t position = 0; position < 4; ++position) {
            ClearWorkRam();
            Acting(3, 0);
            // 3 has the bits of both back values, 1 and 2, so staying shows that the whole byte is
            // compared.
            SetB(kPadCancel, 3);
            SetB(kCommandCursor + 3, position);
            Step(s.state);
            EXPECT_EQ(B(kStateByte), s.state);
            EXPECT_EQ(B(kCursorShown), 1);
            EXPECT_EQ(B(kCursorX), s.listX);
            EXPECT_EQ(B(kCursorY), 0x9C + 8 * position);
            EXPECT_EQ(B(kCursorSound), 0);
        }
        ClearWorkRam();
        Acting(0, 0);
        SetB(kLayout, 1);
        // Only bits 4 and 5 decide: 0x20 | 0x0F = 0x2F still counts as the one button held.
        SetB(kPadHeld, s.keep | 0x0F);
        SetB(kPadCancel, 0x80);  // not read in the cross layout
        Step(s.state);
        EXPECT_EQ(B(kStateByte), s.state);
        EXPECT_EQ(B(kCursorShown), 1);
        EXPECT_EQ(B(kCursorX), s.crossX);
        EXPECT_EQ(B(kCursorY), 0x9C);
    }
}

}  // namespace small_inputs_side_test
