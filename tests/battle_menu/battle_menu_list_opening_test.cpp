/*
 * Opens battle menu windows by placing a state number in the queue and running the menu one frame
 * at a time. A list state prepares one band of rows a frame for four frames, then writes the
 * window mode and puts the next script at the head of the queue. RunStateFrame also stands in for
 * the transfer: it logs and clears a waiting request before it runs the state, so a band prepared
 * in frame n is logged in frame n + 1. Single-frame windows and the helper routines are called
 * directly, and the last test runs a whole opening through MenuFrameDriver.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace battle_menu_list_opening_test {

using menutest::MenuFrameDriver;
using menutest::MenuTest;
using menutest::RowTransfer;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kStateByte = 0x02007B95;
constexpr uint32_t kWindowMode = 0x02007BC4;
// kStep is 0 when no opening is under way. During one it has bit 7 set and the bands done in the
// low bits, 0x81 to 0x83, and the fourth band returns it to 0.
constexpr uint32_t kStep = 0x02007B78, kNextRow = 0x02007B79;
// The request byte is counted up by each request, while the address holds only the latest one.
constexpr uint32_t kRowRequest = 0x02007B7C, kRowAddress = 0x02007B7D;
constexpr uint32_t kRowBuffer = 0x02005E4E;
constexpr uint32_t kSlideOffsets = 0x02007E24;
constexpr uint32_t kRemembered = 0x020088E3;

class ListOpening : public MenuTest {
protected:
    // The window-mode handler is left out: these tests look at the modes the states write.
    void RunStateFrame() {
        ++frame_;
        if (B(kRowRequest) != 0) {
            sent.push_back({frame_, W(kRowAddress)});
            SetB(kRowRequest, 0);
        }
        BMenuRunState();
    }
    bool RowBufferBlank() const {
        // The buffer is 0x80 bytes, 64 map words, or two rows of 32 cells.
        for (uint32_t i = 0; i < 0x80; i += 2)
            if (W(kRowBuffer + i) != 0x01FF) return false;
        return true;
    }
    std::vector<RowTransfer> sent;
    int frame_ = 0;
};

TEST_F(ListOpening, ItemListOpensFromItsRememberedTopOverFourFrames) {
    SetW(0x0200629D, 2);
    SetB(kRemembered + 0x38 + 2, 5);  // item list top of slot 2
    SetB(0x02007AD5, 1);
    SetB(0x020088E0, 1);
    // The four 7s lie beyond the script, which replaces only the first four bytes of the queue,
    // and must come through unchanged.
    SetStateQueue({9, 0, 0, 0, 7, 7, 7, 7});
    for (int f = 1; f <= 4; ++f) {
        RunStateFrame();
        EXPECT_EQ(B(kNextRow), 5 + f) << "frame " << f;  // row 4 + f was drawn
        if (f < 4) {
            EXPECT_EQ(B(kStateByte), 9);
            EXPECT_EQ(B(kWindowMode), 0);
            EXPECT_EQ(B(kStep), 0x80 + f);
        }
    }
    EXPECT_EQ(B(0x02007AD5), 0);
    EXPECT_EQ(B(0x020088E0), 0);
    EXPECT_EQ(B(kWindowMode), 7);
    EXPECT_EQ(StateQueue(), (Bytes{1, 10, 0, 0, 7, 7, 7, 7}));
    EXPECT_EQ(B(kStep), 0);
    EXPECT_EQ(B(kNextRow), 9);
    // A fifth frame is needed because the fourth band, prepared in frame 4, is logged only at the
    // start of the next.
    RunStateFrame();
    EXPECT_EQ(sent, (std::vector<RowTransfer>{{2, 0x5C00}, {3, 0x5C40}, {4, 0x5C80}, {5, 0x5CC0}}));
}

// The first row, the mode and the script of each list; the lists without remembered tops
// open at row 0.
TEST_F(ListOpening, EachListOpensWithItsRowModeAndScript) {
    // For the lists with remembered tops, firstRow is the offset of the byte read: state 9 reads
    // offset 0x38 + slot 1 = 0x39, which holds 0x39. A wrong table or slot would therefore give a
    // different row.
    const struct {
        uint8_t state;
        uint8_t firstRow;
        uint8_t mode;
        uint8_t handler;
    } cases[] = {{9, 0x39, 7, 10},  {13, 0x05, 11, 14}, {25, 0x11, 17, 27}, {28, 0x1D, 19, 30},
                 {31, 0, 21, 33},   {40, 0, 27, 42},    {6, 0, 4, 50}};
    for (const auto& c : cases) {
        SetW(0x0200629D, 1);
        for (uint32_t i = 0; i < 92; ++i) SetB(kRemembered + i, i);  // slot 1's bytes hold offset + 1
        SetStateQueue({c.state});
        SetB(kStep, 0);
        SetB(kWindowMode, 0);
        RunStateFrame();
        EXPECT_EQ(B(kNextRow), c.firstRow + 1) << "state " << int(c.state);
        RunStateFrame();
        RunStateFrame();
        RunStateFrame();
        EXPECT_EQ(B(kWindowMode), c.mode) << "state " << int(c.state);
        EXPECT_EQ(StateQueue()[1], c.handler) << "state " << int(c.state);
        EXPECT_EQ(B(kStep), 0);
    }
}

TEST_F(ListOpening, ReelWindowOpeningClearsTheSlideOffsetsAndDrawsNoRow) {
    for (uint32_t i = 0; i < 16; ++i) SetB(kSlideOffsets + i, 0xA5);
    SetB(kSlideOffsets + 16, 0xA5);
    SetStateQueue({6});
    RunStateFrame();
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(B(kSlideOffsets + i), 0);
    EXPECT_EQ(B(kSlideOffsets + 16), 0xA5);
    // The next-row byte still advances for this window, so the blank buffer is what shows that no
    // row was drawn.
    EXPECT_TRUE(RowBufferBlank());
    RunStateFrame();
    RunStateFrame();
    RunStateFrame();
    EXPECT_EQ(B(kWindowMode), 4);
    EXPECT_EQ(StateQueue(), (Bytes{1, 50, 57, 8, 0, 0, 0, 0}));
}

TEST_F(ListOpening, TheFirstFrameShowsTheValueOfTheEntryUnderTheCursor) {
    // Member 1's cursor on the third entry of the three-column list (column 2), on the
    // third entry of the two-column list (row 1): both entries 8 bytes into the member's
    // block, which starts 356 bytes on.
    const struct {
        uint8_t state;
        uint32_t columns, rows;
        uint8_t column, row;
        uint32_t values;
    } cases[] = {{13, 0x020088EB, 0x020088EF, 2, 0, 0x02002095}, {25, 0x020088F7, 0x020088FB, 0, 1, 0x02002195}};
    for (const auto& c : cases) {
        ClearWorkRam();
        SetW(0x0200629D, 1);
        SetB(c.columns + 1, c.column);
        SetB(c.rows + 1, c.row);
        // Column 2 of row 0 in three columns, and column 0 of row 1 in two columns, are both entry
        // 2. At 4 bytes an entry that is + 8, after member 1's 0x164.
        SetB(c.values + 0x164 + 8, 42);
        SetB(0x0200614B, 0);
        SetB(kStep, 0);
        SetStateQueue({c.state});
        RunStateFrame();
        EXPECT_EQ(B(0x0200614B), 42) << "state " << int(c.state);
        SetB(0x0200614B, 0);
        RunStateFrame();
        EXPECT_EQ(B(0x0200614B), 0);  // only on the first frame
    }
}

// An opening left half-way is finished by the next one, from the row it had reached.
TEST_F(ListOpening, AnOpeningEnteredHalfWayDrawsOnWithoutItsFirstFrameWork) {
    SetW(0x0200629D, 0);
    SetB(kRemembered + 0x38, 20);
    for (uint32_t i = 0; i < 0x80; ++i) SetB(kRowBuffer + i, 0x5A);
    // Two bands are already done, so the opening goes on with the third, at 0x5C80, and needs two
    // more frames. The remembered top of 20 is not read, because that belongs to the first frame.
    SetB(kStep, 0x82);
    SetB(kNextRow, 7);
    SetStateQueue({9});
    RunStateFrame();
    EXPECT_EQ(B(kNextRow), 8);
    // Row 7 was drawn over the buffer's first 30 cells of each row (its first four blank),
    // and the two cells after them were not blanked.
    EXPECT_EQ(W(kRowBuffer + 0x40), 0x01FF);
    // Cells 30 and 31 of both rows keep the filler. The blanking done on a first frame would have
    // made them 0x01FF.
    for (uint32_t cell : {0x3Cu, 0x3Eu, 0x7Cu, 0x7Eu}) EXPECT_EQ(W(kRowBuffer + cell), 0x5A5A) << cell;
    EXPECT_EQ(B(kWindowMode), 0);
    RunStateFrame();
    EXPECT_EQ(B(kNextRow), 9);
    EXPECT_EQ(B(kWindowMode), 7);
    EXPECT_EQ(StateQueue()[1], 10);
    RunStateFrame();
    EXPECT_EQ(sent, (std::vector<RowTransfer>{{2, 0x5C80}, {3, 0x5CC0}}));
}

TEST_F(ListOpening, OneLineWindowsGoInOneFrame) {
    SetStateQueue({11});
    // Starting from 2 shows that the request is added to the count, giving 3, and not simply set
    // to 1.
    SetB(kRowRequest, 2);
    BMenuRunState();
    EXPECT_EQ(W(kRowAddress), 0x5E40);
    EXPECT_EQ(B(kRowRequest), 3);
    EXPECT_EQ(B(kWindowMode), 9);
    EXPECT_EQ(StateQueue(), (Bytes{1, 12, 0, 0, 0, 0, 0, 0}));

    SetStateQueue({14, 0, 0, 0, 6});
    SetB(kRowRequest, 0);
    BMenuOpenHeaderLine();
    EXPECT_EQ(W(kRowAddress), 0x5B80);
    EXPECT_EQ(B(kRowRequest), 1);
    EXPECT_EQ(B(kWindowMode), 13);
    EXPECT_EQ(StateQueue(), (Bytes{1, 22, 0, 0, 6, 0, 0, 0}));
}

TEST_F(ListOpening, FillTilemapBlanksTheRowBufferOnly) {
    SetB(kRowBuffer - 1, 0x77);
    SetB(kRowBuffer + 0x80, 0x77);
    // Non-zero registers make the exit values meaningful: A ends at 0 and X at 0x80, the number of
    // bytes filled.
    EmuSetX(0x1234);
    EmuSetA(0xBEEF);
    BMenuFillTilemap();
    for (uint32_t i = 0; i < 0x80; i += 2) {
        ASSERT_EQ(B(kRowBuffer + i), 0xFF) << i;
        ASSERT_EQ(B(kRowBuffer + i + 1), 0x01) << i;
    }
    EXPECT_EQ(B(kRowBuffer - 1), 0x77);
    EXPECT_EQ(B(kRowBuffer + 0x80), 0x77);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetX(), 0x80);
}

TEST_F(ListOpening, AdvanceSendsFourBandsAndSetsTheCarryOnTheLast) {
    SetB(kStep, 0x80);
    SetB(kNextRow, 3);
    // The bands are 0x40 apart, the number of words in the row buffer.
    const uint16_t bands[] = {0x5C00, 0x5C40, 0x5C80, 0x5CC0};
    for (int i = 0; i < 4; ++i) {
        BMenuAdvanceWindowOpening();
        EXPECT_EQ(emu::Carry(), i == 3) << i;
        EXPECT_EQ(W(kRowAddress), bands[i]);
    }
    // Nothing serves the requests between these calls, so the count reaches 4.
    EXPECT_EQ(B(kRowRequest), 4);
    EXPECT_EQ(B(kNextRow), 7);
    EXPECT_EQ(B(kStep), 0);
}

TEST_F(ListOpening, ClearSlideOffsetsTouchesSixteenBytes) {
    // Eighteen bytes from one before the offsets: the sixteen to clear and a guard byte on each
    // side.
    for (uint32_t i = 0; i < 18; ++i) SetB(kSlideOffsets - 1 + i, 0xC3);
    EmuSetA(0xFFFF);
    BMenuClearSlideOffsets();
    EXPECT_EQ(B(kSlideOffsets - 1), 0xC3);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(B(kSlideOffsets + i), 0);
    EXPECT_EQ(B(kSlideOffsets + 16), 0xC3);
    EXPECT_EQ(EmuGetA() & 0xFF, 0);
    EXPECT_EQ(EmuGetX(), 16);
}

// The driven frame: the bands leave at the start of the frames after they were drawn.
TEST_F(ListOpening, DrivenItemListOpeningSendsItsBandsInFramesTwoToFive) {
    SetW(0x0200629D, 2);
    SetB(kRemembered + 0x38 + 2, 5);
    for (uint32_t s = 0; s < 4; ++s) SetB(0x02004001 + s, 0xFF);
    SetStateQueue({9});
    MenuFrameDriver driver;
    driver.RunFrames(8);
    EXPECT_EQ(driver.rows, (std::vector<RowTransfer>{{2, 0x5C00}, {3, 0x5C40}, {4, 0x5C80}, {5, 0x5CC0}}));
    EXPECT_EQ(driver.ModesServed(), (Bytes{7}));
    // State 9 is listed once although it runs for four frames. The script it leaves then runs
    // state 1, followed by handler 10.
    EXPECT_EQ(driver.StatesRun(), (Bytes{9, 1, 10}));
    EXPECT_EQ(B(0x02007B6B), 0);
}

}  // namespace battle_menu_list_opening_test
