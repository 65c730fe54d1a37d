// Tile-map words of the console's layout into the handheld's, in place.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/memory_map.h"
#include "machine/tile_map_convert.h"

namespace tile_map_convert_test {

namespace {

class TileMapConvert : public ::testing::Test {
protected:
    void SetUp() override { saved_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize); }
    void TearDown() override { std::memcpy(EmuMemory::WorkRam(), saved_.data(), saved_.size()); }
    std::vector<uint8_t> saved_;
};

TEST_F(TileMapConvert, MovesPaletteAndFlipsAddsTheOffsetAndSetsBitFifteen) {
    struct Case {
        uint16_t in;
        uint32_t offset;
        uint16_t out;
    };
    // vhopppcc cccccccc -> pppp (palette 12-14, 15 set) vh (10-11) tile.
    const Case cases[] = {
        {0x0000, 0x000, 0x8000},  // nothing but bit 15
        {0x0005, 0x100, 0x8105},  // the tile number gets the offset
        {0x1C00, 0x000, 0xF000},  // palette 7 -> bits 12-14
        {0x0400, 0x000, 0x9000},  // palette 1
        {0x4000, 0x000, 0x8400},  // horizontal flip -> bit 10
        {0x8000, 0x000, 0x8800},  // vertical flip -> bit 11
        {0x2000, 0x000, 0x8000},  // priority -> bit 15, which is set anyway
        {0xFFFF, 0x100, 0xFCFF | 0x8000},
    };
    for (uint32_t i = 0; i < std::size(cases); ++i) EmuMapWrite16(0x02002000 + 2 * i, cases[i].in);
    EmuMapWrite16(0x02002000 + 2 * std::size(cases), 0x1234);  // past the count: kept
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        EmuMapWrite16(0x02002000 + 2 * i, cases[i].in);
        EmuConvertTileMap(0x02002000 + 2 * i, 2, cases[i].offset);
        EXPECT_EQ(EmuMapRead16(0x02002000 + 2 * i), cases[i].out) << std::hex << cases[i].in;
    }
    EXPECT_EQ(EmuMapRead16(0x02002000 + 2 * std::size(cases)), 0x1234);
}

TEST_F(TileMapConvert, ConvertsCountOverTwoWordsAndStaysInsideItsRegion) {
    for (uint32_t i = 0; i < 0x800; ++i) EmuMapWrite16(0x02002000 + 2 * i, i & 0x3FF);
    EmuConvertTileMap(0x02002000, 0x1000, 0x100);
    for (uint32_t i = 0; i < 0x800; ++i) ASSERT_EQ(EmuMapRead16(0x02002000 + 2 * i), 0x8000 | ((i & 0x3FF) + 0x100)) << i;
    // An odd count converts its whole words only; a run past the end of work RAM stops there.
    EmuMapWrite16(0x02002000, 0x0001);
    EmuMapWrite16(0x02002002, 0x0002);
    EmuConvertTileMap(0x02002000, 3, 0);
    EXPECT_EQ(EmuMapRead16(0x02002000), 0x8001);
    EXPECT_EQ(EmuMapRead16(0x02002002), 0x0002);
    const uint32_t last = 0x02000000 + kEmuWorkRamSize - 2;
    EmuMapWrite16(last, 0x0003);
    EmuConvertTileMap(last, 0x100, 0);
    EXPECT_EQ(EmuMapRead16(last), 0x8003);
}

}  // namespace

}  // namespace tile_map_convert_test
