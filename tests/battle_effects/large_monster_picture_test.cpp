// The large monster picture: its descriptor from its own record at layout 6's first place,
// the packed mode-7 map (tile numbers, 0x3F absent, rows 0x100 apart, at most 63 tiles),
// the folded form, and the uploads of the canvas head (pieces of 1024 bytes a frame).
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_effects/display_commands_fixture.h"
#include "battle_effects/monster_images_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace large_monster_picture_test {

using namespace monster_images_fixture;
using display_commands_fixture::Vram;

constexpr uint32_t kMap = 0x02010000;
constexpr uint32_t kPalette = 0x0200613C, kWidth = 0x0200613E, kHeight = 0x0200613F;

class LargePicture : public display_commands_fixture::DisplayCommandsTest, protected MonsterRom {
protected:
    void SetUp() override {
        DisplayCommandsTest::SetUp();
        PlantLayoutSlot(6, 0x6000, 0, 0, 16, 16);
    }
    // Record r: the mask rows as patterns (16-bit rows), tiles numbered from 1.
    static void PlantPicture(uint32_t r, std::initializer_list<uint16_t> rows, uint32_t tiles) {
        PlantRecord(r, 0x0400, 0x0AB, 1, 0x100);
        PlantMask(0x100, rows, true);
        PlantTiles(0x0400, tiles, 1);
    }
    static uint8_t MapByte(uint32_t mapRow, uint32_t column) { return B(kMap + 0xC400 + 0x100 * mapRow + 2 * column); }

    RomImageSandbox rom_;
};

TEST_F(LargePicture, Mode7MapNumbersThePackedTilesFromRowOne) {
    PlantPicture(0x50, {0xA000, 0x4000}, 3);
    EmuSetX(0x50);
    BGfxShowMode7Monster();
    EXPECT_EQ(W(kPalette), 0x0AB0);
    EXPECT_EQ(B(kWidth), 3);
    EXPECT_EQ(B(kHeight), 2);
    EXPECT_EQ(MapByte(1, 0), 0);
    EXPECT_EQ(MapByte(1, 1), 0x3F);
    EXPECT_EQ(MapByte(1, 2), 1);
    EXPECT_EQ(MapByte(2, 0), 0x3F);
    EXPECT_EQ(MapByte(2, 1), 2);
    // Packed one after the other from the place's start.
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(B(kCanvas + 32 * k + 5), k + 1) << k;
    EXPECT_EQ(B(kCanvas + 32 * 3), 0);
}

TEST_F(LargePicture, PastSixtyThreeTilesCellsShowBlank) {
    std::initializer_list<uint16_t> full = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    PlantPicture(0x50, full, 80);
    EmuSetX(0x50);
    BGfxShowMode7Monster();
    EXPECT_EQ(MapByte(1 + 3, 14), 62);
    EXPECT_EQ(MapByte(1 + 3, 15), 0x3F);
    EXPECT_EQ(MapByte(1 + 4, 0), 0x3F);
    EXPECT_EQ(B(kCanvas + 32 * 62), 63);
    EXPECT_EQ(B(kCanvas + 32 * 63), 0);
}

TEST_F(LargePicture, FoldingMovesTheRightHalfOfTheTopRowsUnderTheLeft) {
    // Column 8 of rows 0-3 (tiles 0-3), column 0 of row 4 (tile 4, overwritten by the move).
    PlantPicture(0x50, {0x0080, 0x0080, 0x0080, 0x0080, 0x8000}, 5);
    EmuSetX(0x50);
    BGfxShowFoldedMode7Monster();
    for (uint32_t row = 0; row < 4; ++row) {
        EXPECT_EQ(MapByte(6 + row, 8), 0x3F) << row;
        EXPECT_EQ(MapByte(6 + 4 + row, 0), row) << row;
    }
    EXPECT_EQ(MapByte(6 + 4, 1), 0);  // its 0x3F replaced by the unwritten column 9 above
}

TEST_F(LargePicture, UploadsSendTheCanvasHeadInPiecesOfAFrameEach) {
    struct Case {
        void (*load)();
        uint16_t number;    // X
        uint32_t record;    // the record whose palette shows
        uint32_t bytes, vramWord;
        int frames;
    };
    const Case cases[] = {
        {BGfxLoadLargeMonster399, 5, 399, 2048, 0x2000, 2},
        {BGfxLoadLargeMonsterMode1, 400, 400, 5120, 0x2400, 5},
        {BGfxLoadLargeMonsterMode8, 400, 400, 5120, 0x4000, 5},
        {BGfxLoadMappedLargeMonsterMode8, 400, 436, 5104, 0x4000, 5},
    };
    for (const Case& c : cases) {
        PlantRecord(c.record, 0x0400, static_cast<uint16_t>(c.record), 1, 0x100);
        PlantMask(0x100, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, true);
        PlantTiles(0x0400, 176, 1);
        for (uint32_t i = 0; i < 0x1402; ++i) EmuMapWrite8(Vram(c.vramWord) + i, 0xEE);
        frames = 0;
        EmuSetX(c.number);
        c.load();
        EXPECT_EQ(W(kPalette), static_cast<uint16_t>(c.record << 4)) << c.record;
        EXPECT_EQ(frames, c.frames) << c.record;
        EXPECT_EQ(B(Vram(c.vramWord)), 1) << c.record;
        EXPECT_EQ(B(Vram(c.vramWord) + c.bytes - 1), B(kCanvas + c.bytes - 1)) << c.record;
        EXPECT_EQ(B(Vram(c.vramWord) + c.bytes), 0xEE) << c.record;
    }
}

}  // namespace large_monster_picture_test
