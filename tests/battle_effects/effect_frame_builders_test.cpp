// The effect frame builders: cells of ROM frame lists into the tilemap buffers and the two
// sprite tables, the fixed sprite animations, and what they build of oversized or empty
// headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"

namespace effect_frame_builders_test {

using namespace effect_frames_fixture;

// Tilemap buffer A starts as the mask tile buffers, filled with the blank word of the tile
// base byte of layers 1/2 (4: 0x03EE).
constexpr uint32_t kTileBaseA = 0x02008951;
constexpr uint16_t kBlankA = 0x03EE;

// A builder takes its input from the header in work RAM, with the count at 0x02007ABD and the
// first frame number at 0x02007ABF. A build leaves the count at 0, so the header has to be loaded
// again before the next one.
class EffectFrames : public EffectFramesTest {
protected:
    // Loads the header of `animation` as the layer set-up does.
    static void LoadHeaderOf(uint32_t animation) {
        emu::Put<16>(emu::kX, animation);
        BAnimLoadEffectMapRecord();
    }
    // A frame list of one cell per frame, `count` frames from frame 0x10.
    static void PlantOneCellFrames(uint32_t count, std::vector<uint8_t> cell) {
        PlantFrames(0x10, std::vector<std::vector<uint8_t>>(count, cell));
        PlantHeader(7, static_cast<uint8_t>(count), 0x10);
        LoadHeaderOf(7);
    }
};

// A cell's first byte holds the column in its high nibble and the row in its low one, and a map
// row is 32 bytes. 0x21 is column 2, row 1: 32 + 2 * 2 = 0x24. Mirrored, column 15 - 2 = 13 gives
// 32 + 26 = 0x3A. Tile byte 0x0A is 8 + 2 and becomes 0x20 + 4 = 0x24.
TEST_F(EffectFrames, ATilemapCellLandsAtItsColumnAndRowWithItsConvertedAttribute) {
    struct Case {
        uint8_t columns, flip;
        uint32_t offset;
        uint8_t high;
    };
    for (const Case& c : {Case{0, 0, 0x24, 0xB0}, Case{0x10, 0x40, 0x3A, 0xB4}}) {
        PlantOneCellFrames(1, {0x21, 0x0A});
        SetB(0x02000028, c.columns), SetB(0x02000029, c.flip);
        // Bits 2-4 of attribute 0x2C are 3, and palette 8 + 3 = 11 makes the entry's high byte
        // 0xB0. Flip 0x40 adds 0x04, the entry's horizontal flip bit.
        SetA(0x2C);
        BFxBuildEffectTilemap();
        EXPECT_EQ(B(kTilemapA + c.offset), 0x24) << c.offset;
        EXPECT_EQ(B(kTilemapA + c.offset + 1), c.high) << c.offset;
        EXPECT_EQ(A(), 0u);
        EXPECT_EQ(B(0x02007ABD), 0) << "the header is used up";
        EXPECT_EQ(W(0x02007ABF), 0x11);
    }
}

TEST_F(EffectFrames, AListStopsAtTheFFFFPairAndAnFFCellIsColumn15Row15) {
    // Two 0xFF bytes in a cell's place end the list, while a lone 0xFF is a position. The third
    // cell would put 0x02 over the blank word at column 0, row 0.
    PlantFrames(0x10, {{0xFF, 0x05, 0xFF, 0xFF, 0x00, 0x01}});
    PlantHeader(7, 1, 0x10);
    LoadHeaderOf(7);
    SetB(kTileBaseA, 4);
    SetA(0x2C);
    BFxBuildEffectTilemap();
    EXPECT_EQ(B(kTilemapA + 15 * 32 + 30), 0x0A) << "0xFF 0x05: column 15, row 15, tile 10";
    EXPECT_EQ(W(kTilemapA), kBlankA) << "the cell after the pair is not drawn";
}

TEST_F(EffectFrames, FrameNumber0B84ReadsTheFirstEntryOfTheLateTable) {
    PlantFrames(0x0B84, {{0x00, 0x01}});
    PlantHeader(7, 1, 0x0B84);
    LoadHeaderOf(7);
    SetA(0x2C);
    BFxBuildEffectTilemap();
    EXPECT_EQ(B(kTilemapA), 0x02);
}

TEST_F(EffectFrames, FramesPastSixteenGetTilesPlus80AndNoneIsBuiltPastBufferB) {
    PlantOneCellFrames(30, {0x00, 0x01});
    // A frame's map is 0x200 bytes: 16 frames fill buffer A, and ten more go to buffer B, which
    // follows directly. The pattern stands where a 27th would start.
    Fill(kTilemapA + 26 * 0x200, 0x200, 0x55);
    SetA(0x2C);
    BFxBuildEffectTilemap();
    EXPECT_EQ(B(kTilemapA + 15 * 0x200), 0x02);
    EXPECT_EQ(B(kTilemapA + 16 * 0x200), 0x82) << "the 17th frame lies in buffer B";
    EXPECT_EQ(B(kTilemapA + 25 * 0x200), 0x82);
    EXPECT_EQ(B(kTilemapA + 26 * 0x200), 0x55) << "buffer B's cleared area ends after 10 frames";
    EXPECT_EQ(B(0x02007ABD), 0);
    EXPECT_EQ(W(0x02007ABF), 0x10 + 30);
}

TEST_F(EffectFrames, AHeaderWithoutFramesBuildsNothing) {
    PlantOneCellFrames(1, {0x00, 0x01});
    SetB(0x02007ABD, 0x40);  // the count bits are 0
    SetB(kTileBaseA, 4);
    Fill(kSprites1, 0x60, 0x55);
    SetA(0x2C);
    BFxBuildEffectTilemap();
    EXPECT_EQ(W(kTilemapA), kBlankA) << "only the mask tiles' blank word";
    EXPECT_EQ(B(0x02007ABD), 0);
    SetB(0x02007ABD, 0);
    // The low halves of kSprites1 and kSprites2. The entry builder is called directly because
    // BFxBuildEffectSpriteTables also resets the tables to 0xFF, which would wipe the 0x55
    // pattern.
    SetW(0x02000014, 0xCE14), SetW(0x0200001C, 0xD894);
    BFxBuildSpriteTableEntries();
    EXPECT_EQ(B(kSprites1), 0x55);
}

TEST_F(EffectFrames, TheSecondEntryBuildsBufferBWithAttribute24) {
    PlantOneCellFrames(12, {0x21, 0x0A});
    Fill(kTilemapB + 10 * 0x200, 0x200, 0x55);
    // 0x2C would give 0xB0, as in buffer A; the 0x90 below shows that this entry uses its own
    // attribute. Its tiles get 0x80 added from the first frame on: 0x24 + 0x80 = 0xA4.
    SetA(0x2C);
    BAnimBuildEffectTileMap();
    EXPECT_EQ(B(kTilemapB + 0x24), 0xA4);
    EXPECT_EQ(B(kTilemapB + 0x25), 0x90) << "attribute 0x24: palette 9";
    EXPECT_EQ(B(kTilemapB + 9 * 0x200 + 0x24), 0xA4);
    EXPECT_EQ(B(kTilemapB + 10 * 0x200 + 0x24), 0x55) << "ten frames fit";
    EXPECT_EQ(A(), 0u);
}

TEST_F(EffectFrames, ASpriteCellGoesToBothTablesTheSecondMirrored) {
    struct Case {
        uint8_t x, y;
        std::vector<uint8_t> first, second;
    };
    // An entry is x, y, tile, attribute. Column 2, row 1 gives 0x20, 0x10, less 8 for each unit of
    // the header's position: 2, 1 makes it 0x10, 0x08. The second table holds 0xF0 - x with flip
    // 0x40: 0xF0 - 0x10 = 0xE0.
    for (const Case& c : {Case{0, 0, {0x20, 0x10, 0x24, 0x00}, {0xD0, 0x10, 0x24, 0x40}},
                          Case{2, 1, {0x10, 0x08, 0x24, 0x00}, {0xE0, 0x08, 0x24, 0x40}}}) {
        PlantFrames(0x10, {{0x21, 0x0A}});
        PlantHeader(7, 1, 0x10, c.x, c.y);
        LoadHeaderOf(7);
        BFxBuildEffectSpriteTables();
        EXPECT_EQ(Bytes(kSprites1, 4), c.first);
        EXPECT_EQ(Bytes(kSprites2, 4), c.second);
        EXPECT_EQ(B(kSprites1 + 4), 0xFF);
        EXPECT_EQ(B(kSprites2 + 4), 0xFF);
        EXPECT_EQ(B(kSprites1 + 5), 0xFF) << "after the end mark the reset's 0xFF stays";
        EXPECT_EQ(A(), 0u);
    }
}

TEST_F(EffectFrames, SpriteFramesAre84BytesApartAtMost20CellsAnd24Frames) {
    std::vector<uint8_t> many;
    // Cell k lies at column k >> 4, row k & 15, so the 20th (0x13) is at column 1, row 3. Twenty
    // 4-byte entries and the end mark fill 84 bytes.
    for (uint8_t k = 0; k < 21; ++k) many.insert(many.end(), {static_cast<uint8_t>(k), 0x01});
    std::vector<std::vector<uint8_t>> frames(30, std::vector<uint8_t>{0x00, 0x01});
    frames[0] = many;
    PlantFrames(0x10, frames);
    PlantHeader(7, 30, 0x10);
    LoadHeaderOf(7);
    // 24 frames take 24 * 84 = 0x7E0 bytes and end at 0x0200D5F4, so a 25th would land in this
    // block. The 0xFF expected there comes from the reset.
    Fill(0x0200D5F4, 0x54, 0x55);  // the first fixed animation's block
    BFxBuildEffectSpriteTables();
    EXPECT_EQ(B(kSprites1 + 4 * 19), 0x10) << "the 20th cell: column 1";
    EXPECT_EQ(B(kSprites1 + 4 * 19 + 1), 0x30) << "row 3";
    EXPECT_EQ(B(kSprites1 + 80), 0xFF) << "the 21st cell is dropped";
    EXPECT_EQ(B(kSprites1 + 0x54 + 2), 0x02) << "frame 2 starts 84 bytes on";
    EXPECT_EQ(B(kSprites1 + 23 * 0x54 + 2), 0x02);
    EXPECT_EQ(Bytes(0x0200D5F4, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF})) << "a 25th frame is not built";
    EXPECT_EQ(B(0x02007ABD), 0);
}

TEST_F(EffectFrames, ClearingTheSpriteTablesFillsBothWith0xFF) {
    Fill(kSprites1 - 1, 0xA82, 0x11);
    // The tables lie back to back, 0xA80 bytes each. The first fill runs one byte into this table
    // and is covered again here, which leaves one guard byte before the pair and one after it.
    Fill(kSprites2, 0xA81, 0x22);
    SetA(0x1234);
    BFxClearSpriteTables();
    EXPECT_EQ(B(kSprites1 - 1), 0x11);
    EXPECT_EQ(B(kSprites1), 0xFF);
    EXPECT_EQ(B(kSprites1 + 0xA7F), 0xFF);
    EXPECT_EQ(B(kSprites2 + 0xA7F), 0xFF);
    EXPECT_EQ(B(kSprites2 + 0xA80), 0x22);
    EXPECT_EQ(A(), 0u);
}

TEST_F(EffectFrames, FixedSpriteAnimationsBuildOneBlockEachAtTheirTargets) {
    // Addresses in the first and second table, 0xA80 apart. The blocks follow the 24 frame blocks
    // in the order 1 to 5, 0, 6.
    const uint32_t targets[7][2] = {{0xD798, 0xE218}, {0xD5F4, 0xE074}, {0xD648, 0xE0C8}, {0xD69C, 0xE11C},
                                    {0xD6F0, 0xE170}, {0xD744, 0xE1C4}, {0xD7EC, 0xE26C}};
    std::vector<std::vector<uint8_t>> frames;
    for (uint8_t g = 0; g < 8; ++g) frames.push_back({0x00, static_cast<uint8_t>(g)});
    PlantFrames(0x20, frames);
    // Animation g starts at frame 0x20 + g, whose tile byte g reads back as 2 * g. Number 6 has
    // two frames, and the pattern behind its block shows that the second is dropped.
    for (uint32_t g = 0; g < 7; ++g) PlantHeader(0x42 + g, g == 6 ? 2 : 1, 0x20 + g);
    Fill(0x0200D7EC + 0x54, 4, 0x55);
    SetA(0x3300);
    BFxBuildFixedSprites0And6();
    EXPECT_EQ(B(0x02000000 + targets[0][0] + 2), 0x00);
    EXPECT_EQ(B(0x02000000 + targets[0][1] + 3), 0x40);
    EXPECT_EQ(B(0x02000000 + targets[6][0] + 2), 0x0C);
    EXPECT_EQ(B(0x02000000 + targets[6][0] + 4), 0xFF);
    EXPECT_EQ(B(0x0200D7EC + 0x54 + 2), 0x55) << "a fixed animation's second frame is not built";
    EXPECT_EQ(B(0x02000000 + targets[1][0]), 0) << "0 and 6 only";
    BFxBuildFixedSprites1To6();
    for (uint32_t g = 1; g < 6; ++g) {
        EXPECT_EQ(B(0x02000000 + targets[g][0] + 2), 2 * g) << g;
        EXPECT_EQ(B(0x02000000 + targets[g][1] + 2), 2 * g) << g;
    }
    SetA(0x4405);
    BFxBuildFixedSprites();
    EXPECT_EQ(A(), 0x4405u) << "A kept";
}

}  // namespace effect_frame_builders_test
