// The battle window frames laid out at battle start: the nine VRAM blocks compared with a
// model of the frames, the snapshots, the flat bottom and the touch interface's case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <vector>

#include "battle_menu/window_cells.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "support/command_interface_state.h"

namespace window_text_layout_test {

using window_cells::Row;

// The layout buffer as the frames should leave it: 12 rows of 32 cells.
struct Grid {
    std::array<std::array<uint16_t, 32>, 12> cells;
    Grid() { Clear(); }
    void Clear() {
        for (auto& row : cells) row.fill(0x00BF);
    }
    void Put(int r, int c, uint32_t tile) { cells[r][c] = static_cast<uint16_t>(0xA000 | tile); }
    // A window as the frame routines describe it, at the layout buffer cell of `topLeft`.
    void Frame(uint16_t topLeft, int w, int h, bool flat) {
        const int off = (topLeft - 0x8CE8) / 2, r0 = off / 32, c0 = off % 32;
        static const uint8_t interior[4][4] = {
            {0xA3, 0xA0, 0xA1, 0xA2}, {0xA7, 0xA4, 0xA5, 0xA6}, {0xAB, 0xA8, 0xA9, 0xAA}, {0xAF, 0xAC, 0xAD, 0xAE}};
        for (int c = 0; c < w; ++c) {
            Put(r0, c0 + c, c % 2 ? 0xB1 : 0xB2);
            for (int k = 0; k < h - 2; ++k) Put(r0 + 1 + k, c0 + c, interior[k & 3][c & 3]);
            Put(r0 + h - 1, c0 + c, flat ? 0xBD : c % 2 ? 0xB9 : 0xBA);
        }
        for (int r = 0; r < h; ++r) {
            Put(r0 + r, c0, r % 2 ? 0xB4 : 0xB6);
            Put(r0 + r, c0 + w - 1, r % 2 ? 0xB5 : 0xB7);
        }
        Put(r0, c0, 0xB0);
        Put(r0, c0 + w - 1, 0xB3);
        Put(r0 + h - 1, c0, flat ? 0xBC : 0xB8);
        Put(r0 + h - 1, c0 + w - 1, flat ? 0xBE : 0xBB);
    }
    void Window(int index, bool flat = false) {
        static const struct { int w, h; uint16_t topLeft; } table[] = {
            {12, 5, 0x8CEA}, {18, 5, 0x8D02}, {9, 5, 0x8CEE}, {30, 5, 0x8CEA}, {30, 5, 0x8CEA},
            {9, 5, 0x8D14}, {30, 5, 0x8CEA}, {21, 5, 0x8CEA}, {30, 3, 0x8CEA}, {7, 2, 0x8CE8},
            {12, 4, 0x8CE8}, {}, {}, {17, 4, 0x8CEE}, {11, 5, 0x8CEE}};
        Frame(table[index].topLeft, table[index].w, table[index].h, flat);
    }
    void FillBlocks() {
        const uint16_t values[6] = {0x2A68, 0x2A78, 0x2A6C, 0x2A7C, 0xAA78, 0xAA68};
        for (int i = 0; i < 6; ++i)
            for (int c : {9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22}) cells[1 + i][c] = values[i];
    }
    Row Rows(int count) const {
        Row out;
        for (int r = 0; r < count; ++r) out.insert(out.end(), cells[r].begin(), cells[r].end());
        return out;
    }
};

// The nine blocks and three snapshots the layout should leave, frames drawn or not.
struct Expected {
    std::vector<Row> blocks;
    Row snapshotA, snapshotB, snapshotC;
};

Expected Model(bool frames) {
    Expected e;
    Grid g;
    auto window = [&](int index, bool flat = false) {
        if (frames) g.Window(index, flat);
    };
    window(0), window(1);
    e.blocks.push_back(g.Rows(8));
    window(2);
    e.snapshotB = g.Rows(6);
    e.snapshotB.resize(256, 0);
    window(0), window(1), window(14);
    e.snapshotC = g.Rows(8);
    window(0), window(1), window(13);
    e.snapshotA = g.Rows(8);
    e.blocks.push_back(g.Rows(8));
    window(3), g.FillBlocks();
    e.blocks.push_back(g.Rows(8));
    window(4);
    e.blocks.push_back(g.Rows(8));
    window(7), window(5);
    e.blocks.push_back(g.Rows(8));
    window(6);
    e.blocks.push_back(g.Rows(8));
    window(8);
    e.blocks.push_back(g.Rows(8));
    g.Clear(), window(9);
    e.blocks.push_back(g.Rows(8));
    g.Clear(), window(10, true);
    e.blocks.push_back(g.Rows(8));
    return e;
}

constexpr uint16_t kVramBlocks[9] = {0x6800, 0x6940, 0x6E00, 0x6B00, 0x6C00, 0x6D00, 0x6F00, 0x5000, 0x5100};

class WindowLayout : public window_cells::WindowCellsTest {
protected:
    void Check(const Expected& e) {
        for (int t = 0; t < 9; ++t) EXPECT_EQ(window_cells::VramCells(kVramBlocks[t], 256), e.blocks[t]) << "transfer " << t;
        EXPECT_EQ(window_cells::CellRow(0x02008FE8, 256), e.snapshotA);
        EXPECT_EQ(window_cells::CellRow(0x020091E8, 256), e.snapshotB);
        EXPECT_EQ(window_cells::CellRow(0x020093E8, 256), e.snapshotC);
        EXPECT_EQ(EmuMapRead8(0x0200610E), 10);
    }
};

TEST_F(WindowLayout, NineBlocksAndThreeSnapshots) {
    BMenuLayOutWindows();
    Check(Model(true));
    // 512 bytes each: the word past each block is untouched unless another block starts there.
    EXPECT_EQ(EmuMapRead16(0x02000036), 0x200);
    for (uint16_t block : kVramBlocks) {
        const uint16_t next = static_cast<uint16_t>(block + 256);
        if (std::find(std::begin(kVramBlocks), std::end(kVramBlocks), next) != std::end(kVramBlocks)) continue;
        EXPECT_EQ(window_cells::VramCells(next, 1), std::vector<uint16_t>{0}) << std::hex << next;
    }
}

TEST_F(WindowLayout, WithTheTouchInterfaceNoFrameIsDrawnButEverythingElseRuns) {
    cmdui::SetActive(true);
    EmuMapWrite8(0x02007B81, 0x55);
    BMenuLayOutWindows();
    Check(Model(false));
    EXPECT_EQ(EmuMapRead8(0x02007B81), 0x55);
    EXPECT_EQ(EmuMapRead8(0x020088A7), 0) << "the window record is not touched";
    cmdui::Reset();
}

TEST_F(WindowLayout, EffectFramesAfterTheLayoutGetTheFlatBottom) {
    BMenuLayOutWindows();
    for (uint32_t index : {11u, 12u}) {
        for (uint32_t i = 0; i < 3 * 32; ++i) EmuMapWrite16(0x0200AA56 + 2 * i, 0);
        emu::Put<16>(emu::kA, index);
        BMenuDrawWindowFrameEffect();
        Grid g;
        g.Frame(0x8CE8, 30, 3, true);
        Row want = g.Rows(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 30; c < 32; ++c) want[32 * r + c] = 0;
        EXPECT_EQ(window_cells::CellRow(0x0200AA56, 96), want) << index;
    }
    EXPECT_EQ(EmuMapRead8(0x02007B81), 0x28);
}

TEST_F(WindowLayout, FrameAttributeConversion) {
    struct Case { uint8_t in, out; };
    for (const Case& c : {Case{0xC4, 0x9C}, Case{0x2A, 0xA0}, Case{0x0A, 0xA0}, Case{0x28, 0xA0}, Case{0x03, 0x80}}) {
        emu::Put<16>(emu::kA, 0x1200 | c.in);
        BMenuConvertFrameAttribute();
        EXPECT_EQ(emu::Get<8>(emu::kA), c.out) << int(c.in);
    }
}

// An index past the fifteen windows would read past the layout table.
TEST_F(WindowLayout, IndexAboveFourteenDrawsNothing) {
    for (uint32_t i = 0; i < 0x300; i += 2) EmuMapWrite16(0x02008CE8 + i, 0x00BF);
    emu::Put<16>(emu::kA, 15);
    BMenuDrawWindowFrame();
    EXPECT_EQ(window_cells::CellRow(0x02008CE8, 384), Row(384, 0x00BF));
}

}  // namespace window_text_layout_test
