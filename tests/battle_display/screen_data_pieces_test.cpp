// The monster slots' piece tables: the layout lists, four mirror variants and the counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace screen_data_pieces_test {

constexpr uint32_t kTables[] = {0x0200822D, 0x020083C5, 0x0200855D, 0x020086F5};
constexpr uint32_t kCounts = 0x0200888D;

class PieceTables : public frame_steps_test::FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // The count pass walks the six blocks of table 0; every slot's list is empty.
        for (uint32_t s = 0; s < 6; ++s) {
            SetW(0x0862019E + 2 * s, 0x822D + 68 * s);
            for (uint32_t layout = 0; layout < 16; ++layout) PlantList(layout, s, {0, 0});
        }
    }
    // Layout `layout`'s list for slot s: origin x0, y0, then the piece numbers and the end.
    static void PlantList(uint32_t layout, uint32_t slot, std::vector<uint8_t> list) {
        const uint32_t at = 0x4000 + 0x40 * (6 * layout + slot);
        SetW(0x086201CE + 12 * layout + 2 * slot, at);
        list.push_back(0xFF);
        for (uint32_t i = 0; i < list.size(); ++i) SetB(0x08620000 + at + i, list[i]);
    }
    static void SetSize(uint32_t slot, uint32_t width, uint32_t height) {
        SetB(0x02008103 + 2 * slot, width);
        SetB(0x02008104 + 2 * slot, height);
    }
    static std::vector<uint8_t> Block(uint32_t table, uint32_t slot, uint32_t bytes = 68) {
        return Bytes(kTables[table] + 68 * slot, bytes);
    }
    RomImageSandbox rom_;
};

TEST_F(PieceTables, EmptyListEndsAtOffsetZero) {
    Fill(kTables[0], 4 * 408, 0x33);
    BGfxBuildMonsterPieceTables();
    for (uint32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(B(kTables[0] + 68 * s), 0xFF) << s;
        EXPECT_EQ(B(kCounts + s), 0) << s;
    }
    EXPECT_EQ(Bytes(kTables[0] + 1, 67), std::vector<uint8_t>(67, 0));
}

TEST_F(PieceTables, SixteenPiecesFillTheBlock) {
    SetB(0x02002000, 3);
    std::vector<uint8_t> list = {0, 0};
    for (uint8_t k = 0; k < 16; ++k) list.push_back(k);
    PlantList(3, 2, list);
    BGfxBuildMonsterPieceTables();
    std::vector<uint8_t> want;
    for (uint32_t k = 0; k < 16; ++k) {
        const uint8_t rec[] = {static_cast<uint8_t>(32 * (k % 4)), static_cast<uint8_t>(32 * (k / 4)),
                               static_cast<uint8_t>(4 * (k % 4) + 64 * (k / 4)), 1};
        want.insert(want.end(), rec, rec + 4);
    }
    want.push_back(0xFF);
    want.resize(68, 0);
    EXPECT_EQ(Block(0, 2), want);
    EXPECT_EQ(B(kCounts + 2), 16);
    EXPECT_EQ(B(kTables[0] + 68 * 3), 0xFF) << "the next slot's block";
}

TEST_F(PieceTables, MirrorsUseEachSlotsSize) {
    SetB(0x02002000, 1);
    PlantList(1, 0, {0, 0, 0, 1, 4});  // pieces at (0, 0), (32, 0), (0, 32)
    SetSize(0, 4, 2);                   // 32 wide, 16 high
    PlantList(1, 5, {0, 0, 0});
    SetSize(5, 32, 0);  // 256 pixels wrap to a base of 0
    BGfxBuildMonsterPieceTables();
    EXPECT_EQ(Block(1, 0, 13), (std::vector<uint8_t>{0, 0, 0, 1, 224, 0, 4, 1, 0, 32, 64, 1, 0xFF}));
    EXPECT_EQ(Block(2, 0, 13), (std::vector<uint8_t>{0, 240, 0, 1, 32, 240, 4, 1, 0, 208, 64, 1, 0xFF}));
    EXPECT_EQ(Block(3, 0, 13), (std::vector<uint8_t>{0, 240, 0, 1, 224, 240, 4, 1, 0, 208, 64, 1, 0xFF}));
    EXPECT_EQ(B(kTables[1] + 68 * 5), 224);
    EXPECT_EQ(B(kTables[2] + 68 * 5 + 1), 224);
    EXPECT_EQ(B(kTables[1] + 68 * 0 + 16), 0x00) << "a position after the end: 0 mirrored about 32";
    EXPECT_EQ(B(kCounts + 0), 3);
}

TEST_F(PieceTables, AnOffsetOfFFReadsAsTheEnd) {
    SetB(0x02002000, 0);
    PlantList(0, 1, {1, 0, 1, 0, 2});  // piece 1 at x 31, piece 0 at x 0xFF
    SetSize(1, 8, 8);
    BGfxBuildMonsterPieceTables();
    EXPECT_EQ(Block(0, 1, 8), (std::vector<uint8_t>{31, 0, 4, 1, 0xFF, 0, 0, 1}));
    EXPECT_EQ(B(kTables[1] + 68 + 4), 0xFF) << "not mirrored";
    EXPECT_EQ(B(kTables[3] + 68 + 4), 0xFF);
    EXPECT_EQ(B(kCounts + 1), 1);
}

TEST_F(PieceTables, LayoutFifteenUsesTheLastEntries) {
    SetB(0x02002000, 15);
    for (uint32_t s = 0; s < 6; ++s) PlantList(15, s, {0, 0, static_cast<uint8_t>(s)});
    BGfxBuildMonsterPieceTables();
    for (uint32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(B(kTables[0] + 68 * s + 2), 4 * (s % 4) + 64 * (s / 4)) << s;
        EXPECT_EQ(B(kCounts + s), 1) << s;
    }
}

// Damaged lists: a piece past the grid is left out, and a list runs no further than the
// 16 records its block holds, so the next slot's block stays its own.
TEST_F(PieceTables, DamagedListsStayInsideTheirBlock) {
    SetB(0x02002000, 2);
    PlantList(2, 0, {0, 0, 5, 0x10, 0x7F, 6});
    std::vector<uint8_t> longList = {0, 0};
    for (uint8_t k = 0; k < 20; ++k) longList.push_back(k % 16);
    PlantList(2, 3, longList);
    PlantList(2, 4, {0, 0, 9});
    PlantList(2, 5, {7, 9});
    // Slot 5's count walks bytes with no end byte at all: it stops after 17 records.
    SetW(0x0862019E + 2 * 5, 0xA000);
    Fill(0x0200A000, 80, 0);
    BGfxBuildMonsterPieceTables();
    EXPECT_EQ(B(kCounts + 5), 17);
    EXPECT_EQ(Block(0, 0, 9), (std::vector<uint8_t>{32, 32, 68, 1, 64, 32, 72, 1, 0xFF}));
    EXPECT_EQ(B(kCounts + 0), 2);
    EXPECT_EQ(B(kTables[0] + 68 * 3 + 64), 0xFF);
    EXPECT_EQ(B(kCounts + 3), 16);
    EXPECT_EQ(Block(0, 4, 5), (std::vector<uint8_t>{32, 64, 132, 1, 0xFF}));
    EXPECT_EQ(B(kCounts + 4), 1);
}

}  // namespace screen_data_pieces_test
