// What a confirmed slot of the main command list starts: its record, then target selection,
// a list window or the button-sequence input, by the command number.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/memory_map.h"

namespace command_dispatch_test {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSlot = 1;
constexpr uint32_t kMainList = 0x0200202E;
constexpr uint32_t kCommandCursors = 0x020088E3;
constexpr uint32_t kActing = 0x0200629D;
constexpr uint32_t kCounter = 0x02007B53;
constexpr uint32_t kRecords = 0x02002BAE;
constexpr uint32_t kTargetKind = 0x02007A57, kArgument = 0x02007A58;
constexpr uint32_t kStateByte = 0x02007B95, kReturnState = 0x02007A56;
constexpr uint32_t kWindowMode = 0x02007BC4;
constexpr uint32_t kOpenStep = 0x02007B78, kNextRow = 0x02007B79, kRowRequest = 0x02007B7C;
constexpr uint32_t kInputBusy = 0x02002F41, kTwoPart = 0x02007ABB;
constexpr uint32_t kPadWord = 0x0200000A;
constexpr uint32_t kSequenceCount = 0x0200E9B6, kSequenceLast = 0x0200E9B7, kSequenceIdle = 0x0200E9B9;
constexpr uint32_t kSequenceInputs = 0x0200E9D3;
constexpr uint32_t kItemListTops = 0x0200891B;
constexpr uint32_t kHeldFlag = 0x02007AD5, kHeldHandView = 0x020088E0;

class CommandDispatch : public menutest::MenuTest {
protected:
    // Member 1 in the command window with its cursor on slot 2, which holds `command`, and
    // record 2 of the ring being filled.
    static void Choose(uint8_t command, uint8_t targeting = 0x80) {
        Arrange(command, targeting);
        BMenuRunChosenCommand();
    }
    static void Arrange(uint8_t command, uint8_t targeting) {
        ClearWorkRam();
        SetW(kActing, kSlot);
        SetB(kCommandCursors + kSlot, 2);
        SetB(kMainList + 12 * kSlot + 6, command);
        SetB(kMainList + 12 * kSlot + 6 + 2, targeting);
        SetB(kCounter, 6);
        for (uint32_t i = 0; i < 8; ++i) SetB(Record() + i, 0x5A);
        SetB(kStateByte, 5);
        SetB(kInputBusy, 1);  // the command window counted the confirm
    }
    static uint32_t Record() { return kRecords + 16; }
};

TEST_F(CommandDispatch, TheRecordTakesTheWholeCommandByte) {
    Choose(0x81, 0x33);
    EXPECT_EQ(B(Record() + 1), 0x81);
    const Bytes rest = {B(Record()), B(Record() + 2), B(Record() + 3), B(Record() + 4), B(Record() + 5),
                        B(Record() + 6), B(Record() + 7)};
    EXPECT_EQ(rest, (Bytes{0x5A, 0xFF, 0, 0, 0xFF, 0, 0}));
    EXPECT_EQ(B(kArgument), 0xFF);
    EXPECT_EQ(B(kTargetKind), 0x33);
    EXPECT_EQ(B(kStateByte), 9);  // as command 1: the item list opens
}

// Where each command number leaves the menu after the first frame of its continuation.
TEST_F(CommandDispatch, EveryCommandNumberHasItsPath) {
    const Bytes targetSelection = {0, 3, 4, 5, 6, 11, 13, 14, 17, 18, 22, 24, 25, 26, 27, 28};
    for (uint8_t n : targetSelection) {
        Choose(n);
        EXPECT_EQ(B(kStateByte), 56) << "command " << int(n);
        EXPECT_EQ(B(kReturnState), 5) << "command " << int(n);
    }
    // The list windows run their first frame at once: the opening has begun.
    const struct {
        uint8_t command, state;
    } openings[] = {{1, 9}, {2, 13}, {12, 25}, {15, 6}, {16, 28}, {19, 31}, {23, 13}, {29, 40}};
    for (const auto& o : openings) {
        Choose(o.command);
        EXPECT_EQ(B(kStateByte), o.state) << "command " << int(o.command);
        EXPECT_EQ(B(kOpenStep), 0x81) << "command " << int(o.command);
    }
    // The small windows queue their handler behind the wait state.
    const struct {
        uint8_t command, mode, next;
    } windows[] = {{7, 37, 55}, {20, 23, 36}, {21, 25, 39}};
    for (const auto& w : windows) {
        Choose(w.command);
        EXPECT_EQ(B(kWindowMode), w.mode) << "command " << int(w.command);
        EXPECT_EQ(StateQueue(), (Bytes{1, w.next, 0, 0, 0, 0, 0, 0})) << "command " << int(w.command);
    }
    // The long lists build their entries first.
    for (uint8_t n : {8, 9}) {
        Choose(n);
        EXPECT_EQ(B(kStateByte), n == 8 ? 43 : 46) << "command " << int(n);
    }
}

TEST_F(CommandDispatch, OnlyCommandZeroClearsTheConfirmCount) {
    for (uint8_t n : {0, 3, 11}) {
        Choose(n);
        EXPECT_EQ(B(kInputBusy), n == 0 ? 0 : 1) << "command " << int(n);
    }
}

TEST_F(CommandDispatch, CommandTwentyThreeAsksForItsSecondPart) {
    for (uint8_t n : {2, 23}) {
        Choose(n);
        EXPECT_EQ(B(kTwoPart), n == 23 ? 1 : 0) << "command " << int(n);
        EXPECT_EQ(B(kStateByte), 13) << "command " << int(n);
    }
}

TEST_F(CommandDispatch, ButtonSequenceCommandsPrepareTheInputAndTargetTheMember) {
    for (uint8_t command : {0x0A, 0x1E, 0x7F, 0xFF, 0x8A}) {
        Arrange(command, 0x41);
        SetW(kPadWord, 0x8040);
        SetB(kSequenceCount, 7);
        SetB(kSequenceIdle, 3);
        for (uint32_t i = 0; i < 34; ++i) SetB(kSequenceInputs + i, 0x55);
        BMenuRunChosenCommand();
        const auto where = ::testing::Message() << "command " << int(command);
        EXPECT_EQ(B(Record() + 1), command) << where;
        EXPECT_EQ(W(kSequenceLast), 0x8040) << where;
        EXPECT_EQ(B(kSequenceIdle), 0xFF) << where;
        EXPECT_EQ(B(kSequenceCount), 0) << where;
        for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(B(kSequenceInputs + i), 0) << where << " byte " << i;
        EXPECT_EQ(B(kSequenceInputs + 32), 0x55) << where;
        EXPECT_EQ(B(kTargetKind), 2) << where;
        EXPECT_EQ(B(kStateByte), 61) << where;
        EXPECT_EQ(B(kReturnState), 5) << where;
    }
}

// The item list draws its four visible rows from the remembered top, one a frame, then
// hands over to its handler.
TEST_F(CommandDispatch, AWindowOpensOverFourFramesFromTheRememberedTop) {
    ClearWorkRam();
    SetB(kItemListTops + kSlot, 5);
    SetB(kHeldFlag, 1);
    SetB(kHeldHandView, 1);
    SetW(kActing, kSlot);
    SetB(kCommandCursors + kSlot, 0);
    SetB(kMainList + 12 * kSlot, 1);
    SetB(kStateByte, 5);
    BMenuRunChosenCommand();
    EXPECT_EQ(B(kHeldFlag), 0);
    EXPECT_EQ(B(kHeldHandView), 0);
    EXPECT_EQ(B(kNextRow), 6);  // row 5 drawn

    for (int frame = 1; frame < 4; ++frame) {
        EXPECT_EQ(B(kWindowMode), 0) << "frame " << frame;
        BMenuRunState();
    }
    EXPECT_EQ(B(kNextRow), 9);
    EXPECT_EQ(B(kOpenStep), 0);
    EXPECT_EQ(B(kRowRequest), 4);  // one row upload asked for each frame
    EXPECT_EQ(W(kRowRequest + 1), 0x5CC0);  // the fourth band
    EXPECT_EQ(B(kWindowMode), 7);
    EXPECT_EQ(StateQueue(), (Bytes{1, 10, 0, 0, 0, 0, 0, 0}));
}

}  // namespace command_dispatch_test
