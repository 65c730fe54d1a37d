// The battle screen's fixed window maps and the actor info panel, frame by frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/window_cells.h"
#include "game/battle/battle_menu.h"
#include "game/battle_display/battle_screen_windows.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace screen_windows_test {

using window_cells::CellRow;
using window_cells::Row;
using window_cells::VramCells;

constexpr uint32_t kRowOne = 0x02005D16;
constexpr uint32_t kRowThree = 0x02005D24;
const Row kRow0Cells{0x0353, 0x0353, 0x0353, 0x03CE, 0x0353, 0x0353, 0x0353};
const Row kLabel{0x0377, 0x03C3, 0x0389, 0x0363, 0x03FF, 0x035D, 0x035F};

class ScreenWindows : public window_cells::WindowCellsTest {
protected:
    static uint8_t Shown() { return BMenuListCaptionFlag; }
    static uint8_t Sent() { return EmuRead8(wram::BattleInfoPanelSent(), 0); }
    static void SetShown(uint32_t v) { BMenuListCaptionFlag = static_cast<uint8_t>(v); }
    static void SetSent(uint32_t v) { EmuWrite8(wram::BattleInfoPanelSent(), v, 0); }
    void TearDown() override {
        SetShown(0);
        SetSent(0);
        WindowCellsTest::TearDown();
    }
};

TEST_F(ScreenWindows, FixedMapsReachVramAndThePanelBuffers) {
    SetShown(1);
    SetSent(7);
    BGfxSetUpFixedWindowMaps();
    for (uint32_t w = 0x5240; w < 0x52C0; ++w) {
        uint16_t want = 0x00BF;
        if (w >= 0x5257 && w <= 0x525D) want = kRow0Cells[w - 0x5257];
        if (w >= 0x5297 && w <= 0x529D) want = kLabel[w - 0x5297];
        EXPECT_EQ(VramCells(w, 1)[0], want) << std::hex << w;
    }
    EXPECT_EQ(VramCells(0x52C0, 1)[0], 0) << "only four rows are sent";
    EXPECT_EQ(CellRow(kRowOne, 7), kRow0Cells);
    EXPECT_EQ(CellRow(kRowThree, 7), Row(7, 0x00BF));
    EXPECT_EQ(Sent(), 1);
    EXPECT_EQ(Shown(), 0);
}

// The strip buffer is blanked, gets the caption text (window text 6) and goes to video
// memory whole: both rows of its 32 cells.
TEST_F(ScreenWindows, TheStripBufferIsSentWhole) {
    BGfxSetUpFixedWindowMaps();
    Row lower(32, 0x01FF);
    const uint8_t glyphs[][2] = {{4, 0x9F}, {5, 0x2D}, {6, 0x85}, {18, 0x63}, {19, 0x3F}, {20, 0xA9}, {21, 0x85}};
    for (const auto& g : glyphs) lower[g[0]] = static_cast<uint16_t>(0x0100 | g[1]);
    EXPECT_EQ(VramCells(0x5E00, 32), Row(32, 0x01FF));
    EXPECT_EQ(VramCells(0x5E20, 32), lower);
    EXPECT_EQ(VramCells(0x5E40, 1)[0], 0) << "nothing past the buffer";
}

TEST_F(ScreenWindows, ClearFillsTheStagingMap) {
    emu::Put<16>(emu::kA, 0x5555);
    BGfxClearWindowMapBuffer();
    EXPECT_EQ(window_cells::Cells(0x02005856, 32, 10, 64), std::vector<Row>(10, Row(32, 0x01EE)));
    EXPECT_EQ(EmuMapRead16(0x02005856 + 0x280), 0) << "nothing past the map";
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x280u);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x01EEu);
}

TEST_F(ScreenWindows, InfoRowsCopyTheOpenMembersCellsAndTheNumber) {
    // Member rows: row r's cells 7-13 hold tiles 0x80 + 8r + k; row 2 has a 0x15 and a 0x67.
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t k = 0; k < 7; ++k) EmuMapWrite16(0x02005CA6 + 28 * r + 14 + 2 * k, 0x2200 | (0x80 + 8 * r + k));
    EmuMapWrite8(0x02005CA6 + 28 * 2 + 14, 0x15);
    EmuMapWrite8(0x02005CA6 + 28 * 2 + 16, 0x67);
    SetBytes(0x020064A9, {3, 1, 0, 2});
    for (uint32_t k = 0; k < 7; ++k) EmuMapWrite16(kRowOne + 2 * k, 0x0300);
    struct Case { uint8_t member, number; Row rowOne; Row digits; };
    for (const Case& c : {Case{0, 255, Row{0x03CE, 0x03FF, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396}, Row{0x0355, 0x0358, 0x0358}},
                          Case{3, 7, Row{0x0380, 0x0381, 0x0382, 0x0383, 0x0384, 0x0385, 0x0386}, Row{0x0353, 0x0353, 0x035A}},
                          Case{9, 40, Row{0x0380, 0x0381, 0x0382, 0x0383, 0x0384, 0x0385, 0x0386}, Row{0x0353, 0x0357, 0x0353}}}) {
        EmuMapWrite8(0x0200629D, c.member);
        EmuMapWrite8(0x0200614B, c.number);
        BGfxBuildActorInfoRows();
        EXPECT_EQ(CellRow(kRowOne, 7), c.rowOne) << int(c.member);
        EXPECT_EQ(CellRow(kRowThree + 4, 3), c.digits) << int(c.number);
    }
}

// The panel's flag goes up and down over several frames; each frame runs the send step
// (its place early in the frame update) and then the build step.
TEST_F(ScreenWindows, PanelIsSentWhileShownAndBlankedOnceWhenHidden) {
    BGfxSetUpFixedWindowMaps();  // hidden, one blanking due
    const uint32_t rows[3] = {0x5297, 0x52B7, 0x52D7};
    auto frame = [] {
        BGfxSendActorInfoRows();
        BGfxBuildActorInfoRows();
    };
    auto fillVram = [&] {
        for (uint32_t w : rows)
            for (uint32_t k = 0; k < 7; ++k) EmuMapWrite16(kEmuVramBase + 2 * (w + k), 0x7777);
    };
    EmuMapWrite8(0x0200614B, 123);
    // Frame 1: hidden, the blanking runs once.
    fillVram();
    frame();
    for (uint32_t w : rows) EXPECT_EQ(VramCells(w, 7), Row(7, 0x03FF)) << std::hex << w;
    EXPECT_EQ(Sent(), 0);
    // Frame 2: still hidden, nothing sent; row one is rebuilt in work RAM all the same.
    fillVram();
    frame();
    for (uint32_t w : rows) EXPECT_EQ(VramCells(w, 7), Row(7, 0x7777));
    EXPECT_EQ(CellRow(kRowThree + 4, 3), (Row{0x0354, 0x0355, 0x0356}));
    // Frame 3: raised, rows one and three go out and the label once.
    SetShown(1);
    frame();
    EXPECT_EQ(VramCells(0x52B7, 7), kLabel);
    EXPECT_EQ(VramCells(0x52D7 + 2, 3), (Row{0x0354, 0x0355, 0x0356}));
    EXPECT_EQ(Sent(), 1);
    // Frame 4: the label is not sent again.
    fillVram();
    frame();
    EXPECT_EQ(VramCells(0x52B7, 7), Row(7, 0x7777));
    EXPECT_EQ(VramCells(0x5297, 7)[0] >> 8, 0x03) << "row one carries the label's attributes";
    // Lowered, then raised again: blanked once, label sent again.
    SetShown(0);
    fillVram();
    frame();
    EXPECT_EQ(VramCells(0x52B7, 7), Row(7, 0x03FF));
    SetShown(1);
    fillVram();
    frame();
    EXPECT_EQ(VramCells(0x52B7, 7), kLabel);
}

}  // namespace screen_windows_test
