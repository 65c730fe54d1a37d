// The menus' utility functions: index wrapping, the paged list cursor, colour blends and
// fades, and the map rectangle copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/memory_map.h"
#include "menus/menu_utils.h"
#include "menu_fixture.h"

namespace menu_utils_test {
namespace {

using MenuUtilsTest = MenuTest;

TEST_F(MenuUtilsTest, WrapIndexClampsOrWraps) {
    struct Case {
        int value, count, delta, wrap, expected;
    };
    const Case cases[] = {
        {0, 5, -1, 1, 4}, {0, 5, -1, 0, 0}, {4, 5, 1, 1, 0}, {4, 5, 1, 0, 4},  {2, 5, 1, 0, 3},
        {1, 5, -7, 1, 4}, {3, 5, 12, 1, 0}, {3, 0, 1, 1, 3}, {3, 0, -1, 0, 3},
        // One entry: whatever the value, the answer is that entry.
        {2, 1, 1, 1, 0},  {2, 1, -1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuWrapIndex(c.value, c.count, c.delta, c.wrap), c.expected)
            << c.value << " " << c.count << " " << c.delta << " " << c.wrap;
}

TEST_F(MenuUtilsTest, PageListCursorMovesByRowsJumpsAtTheEndsAndReportsAMove) {
    // 20 items, 2 columns: rows 0-9.
    struct Case {
        uint16_t index, remembered, row;
        int delta;
        uint16_t index2, remembered2, row2;
        int answer;
    };
    const Case cases[] = {
        {3, 1, 1, 3, 9, 1, 4, 1},       // three rows down
        {3, 5, 5, 3, 7, 5, 7, 1},       // stops at the last page row: L = 10 - 3 = 7
        {5, 7, 7, 3, 19, 255, 7, 1},    // at L: the same column in the last row
        {6, 3, 3, -2, 2, 3, 1, 1},      // two rows up
        {6, 2, 2, -3, 2, 2, 0, 1},      // up to the top row
        {7, 0, 0, -3, 1, 255, 0, 1},    // at the top: the first row
        {1, 0, 0, -1, 1, 0, 0, 0},      // already first: no change, remembered := row
        {4, 9, 2, 0, 4, 2, 2, 0},       // no delta
    };
    for (const Case& c : cases) {
        uint16_t index = c.index, remembered = c.remembered, row = c.row;
        EXPECT_EQ(MenuPageListCursor(&index, &remembered, &row, 20, c.delta, 2), c.answer) << c.index << " " << c.delta;
        EXPECT_EQ(index, c.index2) << c.index << " " << c.delta;
        EXPECT_EQ(remembered, c.remembered2) << c.index << " " << c.delta;
        EXPECT_EQ(row, c.row2) << c.index << " " << c.delta;
    }
    uint16_t index = 3, remembered = 1, row = 1;
    EXPECT_EQ(MenuPageListCursor(&index, &remembered, &row, 20, 1, 0), 0) << "no columns";
    EXPECT_EQ(index, 3);
}

TEST_F(MenuUtilsTest, FadesReachBlackAndWhiteAndBlendsWeighEachChannel) {
    const std::vector<uint16_t> src = {0x7FFF, 0x1234, 0x0000, 0x5A5A};
    std::vector<uint16_t> out(src.size());
    MenuFadeColours(out.data(), src.data(), 4, -32);
    EXPECT_EQ(out, (std::vector<uint16_t>{0, 0, 0, 0}));
    MenuFadeColours(out.data(), src.data(), 4, 0);
    EXPECT_EQ(out, src);
    MenuFadeColours(out.data(), src.data(), 4, 32);
    EXPECT_EQ(out, (std::vector<uint16_t>{0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}));
    // Half way to black: each channel halved, rounding down.
    const uint16_t odd = 31 | 17 << 5 | 1 << 10;
    MenuFadeColours(out.data(), &odd, 1, -16);
    EXPECT_EQ(out[0], 15 | 8 << 5 | 0 << 10);

    const uint16_t a = 31, b = 31 << 10;
    MenuBlendColours(out.data(), &a, &b, 1, 8);  // 8/32 of a, 24/32 of b
    EXPECT_EQ(out[0], 7 | 23 << 10);
    MenuBlendToColour(out.data(), 31 << 5, &a, 1, 8);
    EXPECT_EQ(out[0], 23 | 7 << 5);
}

TEST_F(MenuUtilsTest, MapRectanglesCopyRowByRowAndBlitRewritesTileAndPalette) {
    // Maps in emulated memory (the copy needs raw addresses): source in work RAM, target
    // in video memory, both 32 entries a row.
    auto* src = reinterpret_cast<uint16_t*>(EmuMemory::WorkRam() + 0x1000);
    auto* dst = reinterpret_cast<uint16_t*>(EmuMemory::Vram() + 0x800);
    std::memset(dst, 0, 32 * 2 * 8);
    for (int i = 0; i < 32 * 8; ++i) EmuStoreLe16(reinterpret_cast<uint8_t*>(src + i), 0x100 + i);
    MenuCopyMapRect(dst, 4, 2, 32, src, 1, 1, 32, 3, 2);
    auto at = [&](int x, int y) { return EmuLoadLe16(reinterpret_cast<uint8_t*>(dst + 32 * y + x)); };
    EXPECT_EQ(at(4, 2), 0x100 + 33);
    EXPECT_EQ(at(6, 3), 0x100 + 67);
    EXPECT_EQ(at(7, 2), 0) << "width 3";
    EXPECT_EQ(at(4, 4), 0) << "two rows";
    MenuCopyMapRect(dst, 0, 6, 32, src, 0, 0, 32, 1, 0);
    EXPECT_EQ(at(0, 6), 0x100) << "at least one row";

    EmuStoreLe16(reinterpret_cast<uint8_t*>(src), 0xE7FE);  // palette 14, flips 0x400, tile 0x3FE
    EmuStoreLe16(reinterpret_cast<uint8_t*>(src + 1), 0x0801);
    MenuBlitMapEntries(dst, 10, 0, 32, src, 0, 0, 32, 2, 1, 3, 3);
    EXPECT_EQ(at(10, 0), 0x1000 | 0x400 | 0x001) << "tile and palette wrap, flips kept";
    EXPECT_EQ(at(11, 0), 0x3000 | 0x800 | 0x004);
}

}  // namespace
}  // namespace menu_utils_test
