// Monster tile masks measured and drawn into the tile canvas: byte and word masks, the
// first empty row ending the picture, the place's caps, the tile stream, the register
// exits, the per-slot size pair, and masks or places that would leave the canvas.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_effects/monster_images_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace monster_tile_canvas_test {

using namespace monster_images_fixture;

constexpr uint32_t kFormat = 0x02008180, kMaskOffset = 0x0200817E;
constexpr uint32_t kPlaceWidth = 0x0200822A, kPlaceHeight = 0x0200822B;
constexpr uint32_t kWidth = 0x02008225, kHeight = 0x02008227, kNextTile = 0x02008228;
constexpr uint32_t kCanvasOffset = 0x02000061, kTileSource = 0x02000064;
constexpr uint32_t kLoadSlot = 0x0200822C, kAttribute = 0x0200802B;
constexpr uint16_t kTiles = 0x0100;

class Canvas : public MonsterImagesTest {
protected:
    // A descriptor as the slot set-up leaves it: mask at offset 0x40, tiles from kTiles.
    static void Describe(bool wide, uint8_t placeW, uint8_t placeH, uint16_t canvasOffset) {
        SetB(kFormat, wide ? 1 : 0);
        SetW(kMaskOffset, 0x40);
        SetB(kPlaceWidth, placeW);
        SetB(kPlaceHeight, placeH);
        SetW(kCanvasOffset, canvasOffset);
        const uint32_t source = 0xD8FF64 + 16u * kTiles;
        SetW(kTileSource, source & 0xFFFF);
        SetB(kTileSource + 2, source >> 16);
        SetW(kNextTile, 0);
    }
    static void Draw() {
        BGfxLoadMonsterTileMask();
        BGfxDrawMonsterTiles();
    }
};

TEST_F(Canvas, ByteMaskFillsPresentCellsInOrderAndSkipsTheRest) {
    // Rows 0xC0, 0x40, 0xA0: three columns, three rows; rows 8-15 of a byte mask stay 0.
    Describe(false, 16, 16, 32 * 2 + 512 * 1);
    PlantMask(0x40, {0xC000, 0x4000, 0xA000, 0, 0, 0, 0, 0, 0xFF00}, false);
    PlantTiles(kTiles, 5);
    Draw();
    EXPECT_EQ(B(kWidth), 3);
    EXPECT_EQ(B(kHeight), 0);  // counted down by the drawing
    const uint8_t expected[3][3] = {{1, 2, 0}, {0, 3, 0}, {4, 0, 5}};
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(CanvasTile(1 + r, 2 + c), expected[r][c]) << r << "," << c;
    // A whole tile, at 512 r + 32 c.
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(B(kCanvas + 512 * 3 + 32 * 4 + i), 5);
    EXPECT_EQ(W(kNextTile), 5 * 32);
    EXPECT_EQ(W(kCanvasOffset), 32 * 2 + 512 * 4);
}

TEST_F(Canvas, WordMaskEndsAtItsFirstEmptyRowAndKeepsItsByteOrder) {
    Describe(true, 16, 16, 0);
    // Column 15 of row 0 and column 0 of row 1; row 2 empty, so row 3 is never drawn.
    PlantMask(0x40, {0x0001, 0x8000, 0x0000, 0xFFFF}, true);
    PlantTiles(kTiles, 3);
    BGfxLoadMonsterTileMask();
    EXPECT_EQ(B(0x02008201), 0x00);  // high byte of row 0 first
    EXPECT_EQ(B(0x02008202), 0x01);
    EXPECT_EQ(B(kWidth), 16);
    EXPECT_EQ(B(kHeight), 2);
    BGfxDrawMonsterTiles();
    EXPECT_EQ(CanvasTile(0, 15), 1);
    EXPECT_EQ(CanvasTile(1, 0), 2);
    for (uint32_t c = 0; c < 16; ++c) EXPECT_EQ(CanvasTile(3, c), 0);
}

TEST_F(Canvas, PlaceCapsCutColumnsAndRowsWhileTheStreamMovesOnlyForCopiedTiles) {
    Describe(true, 2, 1, 0);
    PlantMask(0x40, {0xE000, 0xE000}, true);
    PlantTiles(kTiles, 6);
    Draw();
    EXPECT_EQ(B(kWidth), 2);
    EXPECT_EQ(CanvasTile(0, 0), 1);
    EXPECT_EQ(CanvasTile(0, 1), 2);
    EXPECT_EQ(CanvasTile(0, 2), 0);
    EXPECT_EQ(CanvasTile(1, 0), 0);
    EXPECT_EQ(W(kNextTile), 64);
}

TEST_F(Canvas, CopyAndClearLeaveTheirRegisters) {
    Describe(true, 16, 16, 0x0200);
    PlantTiles(kTiles, 1);
    EmuSetA(0x1234);
    EmuSetY(0x0040);
    BGfxCopyMonsterTile();
    EXPECT_EQ(EmuGetY(), 0x0060);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(W(0x02000010), 0x0240 + 0xAE14);  // the destination inside bank 0x7E
    EXPECT_EQ(CanvasTile(1, 2), 1);

    Fill(kCanvas, kCanvasBytes, 0x77);
    SetB(kCanvas + kCanvasBytes, 0x77);
    BGfxClearMonsterCanvas();
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetX(), 4096);
    for (uint32_t i = 0; i < kCanvasBytes; ++i) ASSERT_EQ(B(kCanvas + i), 0) << i;
    EXPECT_EQ(B(kCanvas + kCanvasBytes), 0x77);
}

TEST_F(Canvas, MeasureWritesTheSlotsSizePairAndAttributeUnlessItShowsTheSharedPicture) {
    struct Case {
        uint16_t graphics;
        uint8_t shared;
        uint16_t size;  // the pair as one word: width low, height high
        uint16_t attribute;
    };
    const Case cases[] = {
        {0x0020, 0, 0x0203, 0x55},   // the mask's 3 x 2
        {0x0106, 0, 0x0E10, 0x66},   // always 16 x 14
        {0x0020, 1, 0xBEEF, 0xABCD},  // left as it was
    };
    for (const Case& c : cases) {
        Describe(false, 16, 16, 0);
        PlantMask(0x40, {0xE000, 0x2000}, false);
        SetB(kLoadSlot, 3);
        SetW(kPictureWords + 6, c.graphics);
        SetB(kSharedFlags + 3, c.shared);
        SetW(kSizes + 6, 0xBEEF);
        SetW(kAttribute + 6, 0xABCD);
        EmuMapWrite8(0x085FC120 + 0x20, 0x55);
        EmuMapWrite8(0x085FC120 + 0x106, 0x66);
        EmuSetA(0x4321);
        BGfxMeasureMonsterSlot();
        EXPECT_EQ(W(kSizes + 6), c.size) << c.graphics;
        EXPECT_EQ(W(kAttribute + 6), c.attribute) << c.graphics;
        EXPECT_EQ(EmuGetA(), 0);
    }
}

TEST_F(Canvas, AnEmptyMaskDrawsNothing) {
    Describe(true, 16, 16, 0);
    PlantTiles(kTiles, 1);
    Draw();
    EXPECT_EQ(B(kWidth), 0);
    EXPECT_EQ(B(kHeight), 0);
    EXPECT_EQ(W(kNextTile), 0);
    for (uint32_t i = 0; i < kCanvasBytes; ++i) ASSERT_EQ(B(kCanvas + i), 0) << i;
}

TEST_F(Canvas, TilesOutsideTheCanvasAreLeftOutAndTheStreamStillAdvances) {
    // The place starts on the last tile row: the second row would land past the canvas.
    Describe(true, 16, 16, 512 * 15 + 32 * 14);
    PlantMask(0x40, {0xC000, 0xC000}, true);
    PlantTiles(kTiles, 4);
    Fill(kCanvas + kCanvasBytes, 1024, 0x77);
    Draw();
    EXPECT_EQ(CanvasTile(15, 14), 1);
    EXPECT_EQ(CanvasTile(15, 15), 2);
    for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(B(kCanvas + kCanvasBytes + i), 0x77) << i;
    EXPECT_EQ(W(kNextTile), 4 * 32);
}

}  // namespace monster_tile_canvas_test
