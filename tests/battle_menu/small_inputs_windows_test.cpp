/*
 * Checks one frame at a time how three small windows react to the pad: the pair window (state 12),
 * the header entry (state 22) and the option grid (state 33). Each case fills work RAM, runs Step
 * once and reads back such results as the cursor, the sounds, the state queue and the window mode.
 * Cursor places are kept per member, so the slot given to Acting is also the offset in the
 * addresses that follow. Moving on to another window sets a window mode and queues state 1 with
 * the next state behind it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/small_inputs_support.h"
#include "machine/memory_map.h"

namespace small_inputs_windows_test {

using namespace smallinputs;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPairPosition = 0x0200891F;
constexpr uint32_t kRefusal = 0x02006259;
constexpr uint32_t kPairConfirmed = 0x02002F30;
constexpr uint32_t kHeld = 0x02007AD5;
constexpr uint32_t kHeldPosition = 0x02007AD3;
constexpr uint32_t kPickMarker = 0x02007B88;
constexpr uint32_t kHeldView = 0x020088E0;
constexpr uint32_t kListMarker = 0x02007B82;
constexpr uint32_t kThreeColumnColumn = 0x020088EB;
constexpr uint32_t kHeader = 0x0200208E;
constexpr uint32_t kOptions = 0x0200271E;
constexpr uint32_t kGridColumn = 0x0200890B;
constexpr uint32_t kGridRow = 0x0200890F;

using SmallWindows = SmallInputsTest;

// ---- the pair window -------------------------------------------------------------------

TEST_F(SmallWindows, PairRightAtTheSecondPlaceWrapsAndLeavesForTheItemList) {
    Acting(1, 0);
    // Place 1 is the last of the two, so a step right wraps to 0 and also leaves the window.
    SetB(kPairPosition + 1, 1);
    SetB(kHeld, 1);  // an entry held in the item list stays held
    SetB(kPickMarker, 1);
    SetB(kPadHigh, 0x01);
    Step(12);
    EXPECT_EQ(B(kPairPosition + 1), 0);
    EXPECT_EQ(B(kCursorSound), 2);  // raised twice, one sound
    EXPECT_EQ(B(kWindowMode), 10);
    EXPECT_EQ(StateQueue(), (Bytes{1, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kPickMarker), 0);
    EXPECT_EQ(B(kHeld), 1);
    EXPECT_EQ(B(kCursorShown), 0);
}

TEST_F(SmallWindows, PairMovesOnlyOnASingleDirection) {
    // The whole pad byte has to match one direction: 0x05 is right and down together and does
    // neither, though 0x01 moves and 0x04 leaves when alone.
    const struct {
        uint8_t pad, from, to, sounds;
    } cases[] = {
        {0x01, 0, 1, 1}, {0x02, 1, 0, 1}, {0x02, 0, 0, 0}, {0x05, 0, 0, 0}, {0x05, 1, 1, 0}, {0x08, 1, 1, 0},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(0, 0);
        SetB(kPairPosition, c.from);
        SetB(kPadHigh, c.pad);
        Step(12);
        EXPECT_EQ(B(kPairPosition), c.to) << "pad " << int(c.pad) << " from " << int(c.from);
        EXPECT_EQ(B(kCursorSound), c.sounds);
        EXPECT_EQ(B(kStateByte), 12);
        EXPECT_EQ(B(kWindowMode), 0);
        EXPECT_EQ(B(kCursorShown), 1);
        EXPECT_EQ(B(kCursorX), c.to == 0 ? 0x10 : 0x80);
        EXPECT_EQ(B(kCursorY), 0xA4);
    }
}

TEST_F(SmallWindows, PairDownLeavesWithTheHeldEntryStillHeld) {
    Acting(0, 0);
    SetB(kHeld, 1);
    SetB(kHeldPosition, 2);
    SetB(kPadHigh, 0x04);
    Step(12);
    EXPECT_EQ(B(kHeld), 1);
    EXPECT_EQ(B(kPickMarker), 0);  // shown at the start of the frame, hidden on leaving
    EXPECT_EQ(B(kWindowMode), 10);
    EXPECT_EQ(StateQueue(), (Bytes{1, 10, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SmallWindows, PairConfirmAndCancelTogetherEndWithNothingHeld) {
    Acting(2, 0);
    SetB(kPairPosition + 2, 1);
    // Confirm runs first and takes hold of the entry, so cancel finds something to drop. In the
    // other order cancel would find nothing held and leave for the item list with window mode 10.
    SetB(kPadLow, 0x80);
    SetB(kPadCancel, 0x80);
    Step(12);
    EXPECT_EQ(B(kPairConfirmed + 2), 1);
    EXPECT_EQ(B(kHeld), 0);
    EXPECT_EQ(B(kHeldView), 0);
    EXPECT_EQ(B(kPickMarker), 0);
    EXPECT_EQ(B(kListMarker), 0);
    EXPECT_EQ(B(kConfirmSound), 2);
    EXPECT_EQ(StateQueue(), (Bytes{49, 12, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kWindowMode), 0);
    EXPECT_EQ(B(kCursorShown), 1);
    EXPECT_EQ(B(kCursorX), 0x80);
}

TEST_F(SmallWindows, PairHeldPositionShowsItsMarker) {
    Acting(0, 0);
    SetB(kHeld, 1);
    SetB(kHeldPosition, 2);
    Step(12);
    // The marker takes the held position, 2, and not the cursor's place.
    EXPECT_EQ(B(kPickMarker), 2);
    EXPECT_EQ(B(kStateByte), 12);
}

TEST_F(SmallWindows, PairRefusalByteGivesOnlyTheRefusalSound) {
    Acting(3, 0);
    // A nonzero byte for this member blocks the confirm before anything is held or marked as
    // confirmed.
    SetB(kRefusal + 3, 1);
    SetB(kPadLow, 0x80);
    Step(12);
    EXPECT_EQ(B(kRefusalSound), 1);
    EXPECT_EQ(B(kConfirmSound), 0);
    EXPECT_EQ(B(kPairConfirmed + 3), 0);
    EXPECT_EQ(B(kHeld), 0);
    EXPECT_EQ(B(kStateByte), 12);
    EXPECT_EQ(B(kCursorShown), 1);
}

TEST_F(SmallWindows, PairCancelWithNothingHeldGoesBackToTheItemList) {
    Acting(0, 0);
    SetB(kPadCancel, 0x80);
    Step(12);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kWindowMode), 10);
    EXPECT_EQ(StateQueue(), (Bytes{1, 10, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SmallWindows, CloseRequestLeavesEachWindowForItsClosingState) {
    const struct {
        uint8_t state, closing;
    } cases[] = {{12, 19}, {22, 21}, {33, 32}};
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(0, 0);
        SetB(kCloseRequest, 1);
        SetB(kCursorShown, 1);
        // A confirm is pressed as well: it makes no sound, so the close request is handled before
        // the pad.
        SetB(kPadLow, 0x80);
        Step(c.state);
        EXPECT_EQ(B(kStateByte), c.closing);
        EXPECT_EQ(B(kCursorShown), 0);
        EXPECT_EQ(B(kConfirmSound) + B(kRefusalSound), 0);
    }
}

// ---- the header entry ------------------------------------------------------------------

TEST_F(SmallWindows, HeaderLeavesOnlyOnDownRightOrBitSeven) {
    const struct {
        uint8_t pad;
        bool leaves;
        uint8_t column;  // the state-14 column afterwards (3 before)
        // The address of the sound byte to check; rows that stay put hold 0, which is not read.
        uint32_t sound;
    } cases[] = {
        {0x02, false, 3, 0}, {0x08, false, 3, 0}, {0x04, true, 3, kCursorSound},
        {0x01, true, 0, kCursorSound}, {0x80, true, 3, kConfirmSound}, {0x0A, false, 3, 0},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(1, 0);
        // Only right resets this column to 0; down and bit 7 leave the 3 in place.
        SetB(kThreeColumnColumn + 1, 3);
        SetB(kPadHigh, c.pad);
        Step(22);
        EXPECT_EQ(B(kThreeColumnColumn + 1), c.column) << "pad " << int(c.pad);
        if (c.leaves) {
            EXPECT_EQ(B(kWindowMode), 14);
            EXPECT_EQ(StateQueue(), (Bytes{1, 14, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(B(c.sound), 1);
            EXPECT_EQ(B(kCursorShown), 0);
        } else {
            EXPECT_EQ(B(kStateByte), 22);
            EXPECT_EQ(B(kCursorShown), 1);
            EXPECT_EQ(B(kCursorX), 0x38);
            EXPECT_EQ(B(kCursorY), 0xA0);
        }
    }
}

TEST_F(SmallWindows, HeaderConfirmEntersItsCommandForTargeting) {
    Acting(1, 2);
    // The blocks of two members lie 356 bytes apart, so this is the entry of slot 1. Its first
    // byte becomes the argument and its third the target kind.
    SetB(kHeader + 356, 0x42);
    // Bit 7 alone refuses an entry; 0x7F sets every other bit and is still accepted.
    SetB(kHeader + 356 + 1, 0x7F);
    SetB(kHeader + 356 + 2, 0x05);
    SetB(kPadLow, 0x80);
    Step(22);
    EXPECT_EQ(B(Record() + 1), 0x19);
    // Record() still finds the same record, so the counter has not moved; byte 0 is not filled in
    // at this step.
    EXPECT_EQ(B(Record() + 0), 0xEE);
    EXPECT_EQ(B(kArgument), 0x42);
    EXPECT_EQ(B(kTargetKind), 0x05);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kCursorShown), 0);
}

TEST_F(SmallWindows, HeaderNotSelectableIsRefused) {
    Acting(0, 0);
    SetB(kHeader + 1, 0x80);
    SetB(kPadLow, 0x80);
    Step(22);
    EXPECT_EQ(B(kRefusalSound), 1);
    EXPECT_EQ(B(Record() + 1), 0xEE);
    EXPECT_EQ(B(kStateByte), 22);
    EXPECT_EQ(B(kCursorShown), 1);
}

// ---- the option grid -------------------------------------------------------------------

TEST_F(SmallWindows, GridCursorStopsAtItsEdges) {
    // The grid has two columns and four rows: right from column 1, row 1 goes to column 0, row 2,
    // but after the last place in row 3 there is no next row and the cursor stays.
    const struct {
        uint8_t pad, column, row, toColumn, toRow;
    } cases[] = {
        {0x01, 1, 3, 1, 3},  // right at the last place
        {0x08, 0, 0, 0, 0},  // up in the top row
        {0x02, 0, 0, 0, 0},  // left at the first place
        {0x04, 1, 3, 1, 3},  // down in the bottom row
        {0x01, 1, 1, 0, 2},  // right wraps into the next row
        {0x04, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(2, 0);
        SetB(kGridColumn + 2, c.column);
        SetB(kGridRow + 2, c.row);
        SetB(kPadHigh, c.pad);
        Step(33);
        EXPECT_EQ(B(kGridColumn + 2), c.toColumn) << "pad " << int(c.pad);
        EXPECT_EQ(B(kGridRow + 2), c.toRow);
        EXPECT_EQ(B(kCursorShown), 1);
        EXPECT_EQ(B(kCursorX), c.toColumn == 0 ? 0x20 : 0x80);
        EXPECT_EQ(B(kCursorY), 0x9C + 8 * c.toRow);
        EXPECT_EQ(B(kStateByte), 33);
    }
}

TEST_F(SmallWindows, GridCancelBeatsConfirm) {
    Acting(0, 0);
    SetB(kPadLow, 0x80);
    SetB(kPadCancel, 0x80);
    // The argument keeps its 0x33, so no option is taken; the pair window handles the same two
    // buttons in the opposite order.
    SetB(kArgument, 0x33);
    Step(33);
    EXPECT_EQ(B(kWindowMode), 22);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kArgument), 0x33);
    EXPECT_EQ(B(kCursorShown), 0);
}

TEST_F(SmallWindows, GridConfirmTakesTheOptionOrRefusesIt) {
    // Bit 7 marks an option as refused whatever the other bits say, and 0x00 is a valid option
    // like 0x07. The argument starts at 0xFF so that storing 0 can be told from storing nothing.
    for (uint8_t option : {uint8_t(0x85), uint8_t(0x80), uint8_t(0x07), uint8_t(0x00)}) {
        ClearWorkRam();
        Acting(1, 0);
        SetB(kGridColumn + 1, 1);
        SetB(kGridRow + 1, 2);
        // Options are laid out row by row: row 2, column 1 is 2 * 2 + 1 = 5.
        SetB(kOptions + 5, option);
        SetB(kArgument, 0xFF);
        SetB(kPadLow, 0x80);
        Step(33);
        if (option & 0x80) {
            EXPECT_EQ(B(kRefusalSound), 1) << int(option);
            EXPECT_EQ(B(kArgument), 0xFF);
            EXPECT_EQ(B(kCursorShown), 1);
            EXPECT_EQ(B(kCursorX), 0x80);
            EXPECT_EQ(B(kCursorY), 0xAC);
        } else {
            EXPECT_EQ(B(kConfirmSound), 1) << int(option);
            EXPECT_EQ(B(kArgument), option);
            EXPECT_EQ(B(kTargetKind), 2);
            EXPECT_EQ(B(kCursorShown), 0);
        }
    }
}

}  // namespace small_inputs_windows_test
