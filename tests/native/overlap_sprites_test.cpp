// Overlap sprites: the image words and tiles made at map load, the palette hand-outs and
// their limit, the scan over the map, the sprite list entries and the palette copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/overlap_sprites.h"
#include "priority_map_model.h"
#include "support/memory_snapshot.h"
#include "wram/native.h"

namespace overlap_sprites_test {

namespace {

using priority_model::SetMetatile;

constexpr uint32_t kImageTile0 = 0x210;

class OverlapSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        modes_ = FieldDisplayModes;
        FieldDisplayModes = {{2, 2, 2, 1}, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0};
        EmuMapWrite16(0x02000082, 100);
        NFldResetOverlapSprites();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        FieldDisplayModes = modes_;
    }
    static uint32_t Image(uint32_t m) { return EmuMapRead32(wram::kOverlapImageTable + 4 * m); }
    static uint8_t PaletteOf(uint32_t p) { return EmuMapRead8(wram::kOverlapPaletteMap + p); }
    static int ListCount() {
        int n = 0;
        for (uint32_t i = 0; i < 32; ++i) n += EmuMapRead16(wram::kOverlapSpriteList + 8 * i) != 0x8000;
        return n;
    }
    MemorySnapshot saved_;
    FieldDisplayModesState modes_{};
};

uint16_t W(uint32_t palette, uint32_t tile) { return static_cast<uint16_t>(palette << 12 | tile); }

struct ImageCase {
    const char* what;
    uint16_t words[4];
    uint8_t flags[4];
    uint32_t expected;  // without the tile base
};

TEST_F(OverlapSpritesTest, ImageWordsKeepOnePaletteWhereTheQuadrantsAllowIt) {
    const ImageCase cases[] = {
        {"one palette", {W(3, 1), W(3, 2), W(3, 3), W(3, 4)}, {1, 1, 1, 1}, 0x40000000u | 3 << 10},
        {"two palettes", {W(3, 1), W(5, 2), W(3, 3), W(5, 4)}, {1, 1, 1, 1}, 3u << 10 | 5u << 13 | 3u << 16 | 5u << 19},
        {"a differing quadrant that is empty", {W(6, 0), W(2, 2), W(2, 3), W(2, 4)}, {1, 1, 1, 1}, 0x40000000u | 2 << 10},
        {"unmarked quadrants count as empty", {W(7, 9), W(7, 9), W(1, 3), W(7, 9)}, {0, 0, 1, 0}, 0x40000000u | 1 << 10},
        {"bottom-right alone", {W(4, 0), W(4, 0), W(6, 0), W(5, 7)}, {1, 1, 1, 1}, 0x40000000u | 5 << 10},
        {"four palettes with an empty one",
         {W(1, 5), W(2, 0), W(3, 5), W(4, 5)},
         {1, 1, 1, 1},
         1u << 23 | 4u << 19 | 3u << 16 | 2u << 13 | 1u << 10},
    };
    uint32_t n = 0;
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.what);
        NFldResetOverlapSprites();
        n = NFldMakeOverlapImage(0, 0x40, c.words, c.flags);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(Image(0x40), c.expected | kImageTile0);
        // A second request for the same metatile makes nothing.
        EXPECT_EQ(NFldMakeOverlapImage(1, 0x40, c.words, c.flags), 1u);
    }
    // Image n's tile base: eight 2-tile-wide images per tile-row pair.
    const uint16_t words[4] = {W(3, 1), W(3, 1), W(3, 1), W(3, 1)};
    const uint8_t flags[4] = {1, 1, 1, 1};
    NFldResetOverlapSprites();
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(NFldMakeOverlapImage(i, i, words, flags), i + 1);
    EXPECT_EQ(Image(7) & 0x3FF, kImageTile0 + 14);
    EXPECT_EQ(Image(9) & 0x3FF, kImageTile0 + 64 + 2);
}

TEST_F(OverlapSpritesTest, PalettesAreHandedOutFrom10AndASeventhGetsNoImage) {
    // Metatiles 1-7 each need one new background palette (0-6).
    const uint8_t flags[4] = {1, 1, 1, 1};
    uint32_t n = 0;
    for (uint32_t p = 0; p < 7; ++p) {
        const uint16_t words[4] = {W(p, 1), W(p, 2), W(p, 3), W(p, 4)};
        n = NFldMakeOverlapImage(n, 1 + p, words, flags);
    }
    EXPECT_EQ(n, 6u);
    for (uint32_t p = 0; p < 6; ++p) EXPECT_EQ(PaletteOf(p), 10 + p) << p;
    EXPECT_EQ(PaletteOf(6), 0);
    EXPECT_EQ(Image(7), kOverlapNoImage) << "no image in sprite palette 0";
    EXPECT_EQ(EmuMapRead8(wram::kOverlapImageCount.address), 6);
    // A metatile whose palettes are all handed out still gets its image.
    const uint16_t words[4] = {W(0, 1), W(5, 2), W(0, 3), W(5, 4)};
    EXPECT_EQ(NFldMakeOverlapImage(n, 9, words, flags), 7u);
    EXPECT_EQ(EmuMapRead8(wram::kOverlapImageCount.address), 6);
    // The palettes reach the sprite palettes they stand for at the field's frame end.
    for (uint32_t i = 0; i < 256; ++i) EmuMapWrite16(0x05000100 + 2 * i, static_cast<uint16_t>(0x4000 + i));
    NFldCopyOverlapPalettes();
    for (uint32_t p = 0; p < 6; ++p)
        for (uint32_t i = 0; i < 16; ++i)
            ASSERT_EQ(EmuMapRead16(0x05000200 + 32 * (10 + p) + 2 * i), 0x4000 + 16 * p + i) << p;
    EXPECT_EQ(EmuMapRead16(0x05000200), 0x4000 + 128) << "sprite palette 0 untouched";
    // Each copy is its own 16 colours: with only background palette 3 handed out (to sprite
    // palette 12), the sprite palettes on either side keep theirs.
    for (uint32_t p = 0; p < 8; ++p) EmuMapWrite8(wram::kOverlapPaletteMap + p, p == 3 ? 12 : 0);
    for (uint32_t i = 0; i < 16 * 6; ++i) EmuMapWrite16(0x05000200 + 32 * 10 + 2 * i, 0x1234);
    NFldCopyOverlapPalettes();
    for (uint32_t s = 10; s < 16; ++s)
        for (uint32_t i = 0; i < 16; ++i)
            ASSERT_EQ(EmuMapRead16(0x05000200 + 32 * s + 2 * i), s == 12 ? 0x4000 + 48 + i : 0x1234) << s << " " << i;
}

// Pixel (x, y) of an 8 x 8 tile of 4-bit pixels, left pixel in the low nibble.
uint8_t Pixel(uint32_t tile, uint32_t x, uint32_t y) {
    const uint8_t b = EmuMapRead8(tile + 4 * y + x / 2);
    return x % 2 == 0 ? b & 0xF : b >> 4;
}

TEST_F(OverlapSpritesTest, TilesAreCopiedMirroredByTheirFlipBits) {
    // Background tile 5 with pixel (x, y) = (x + 3 y) AND 15.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; x += 2)
            EmuMapWrite8(0x06000000 + 32 * 5 + 4 * y + x / 2, static_cast<uint8_t>(((x + 3 * y) & 15) | ((x + 1 + 3 * y) & 15) << 4));
    const uint16_t words[4] = {W(0, 5), W(0, 5 | 0x400), W(0, 5 | 0x800), W(0, 5 | 0xC00)};
    const uint8_t flags[4] = {1, 1, 1, 1};
    NFldMakeOverlapImage(0, 3, words, flags);
    const uint32_t t = 0x06010000 + 32 * kImageTile0;
    const uint32_t quadrant[4] = {t, t + 32, t + 32 * 32, t + 33 * 32};
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            const uint8_t v = (x + 3 * y) & 15;
            ASSERT_EQ(Pixel(quadrant[0], x, y), v);
            ASSERT_EQ(Pixel(quadrant[1], 7 - x, y), v) << "bit 10: left-right";
            ASSERT_EQ(Pixel(quadrant[2], x, 7 - y), v) << "bit 11: upside down";
            ASSERT_EQ(Pixel(quadrant[3], 7 - x, 7 - y), v) << "both: half a turn";
        }
}

TEST_F(OverlapSpritesTest, TheScanMakesImagesWhereBothLayersMarkOneQuadrantAndStopsAt32) {
    // Layer-1 metatile 1 allows overlap images (property bit 7) and marks its top-left;
    // metatile 2 marks it too but does not allow them.
    const uint16_t l1[4] = {W(0, 8), W(0, 8), W(0, 8), W(0, 8)};
    const uint8_t topLeft[4] = {1, 0, 0, 0}, topRight[4] = {0, 1, 0, 0};
    SetMetatile(0, 1, l1, topLeft);
    SetMetatile(0, 2, l1, topLeft);
    EmuMapWrite8(0x02007700 + 1, 0x80);
    // Layer-2 metatiles 10-59: palette 2, top-left marked for even m, top-right for odd m.
    for (uint32_t m = 10; m < 60; ++m) {
        const uint16_t words[4] = {W(2, m), W(2, m), W(2, m), W(2, m)};
        SetMetatile(1, m, words, m % 2 == 0 ? topLeft : topRight);
    }
    const uint16_t special[4] = {W(4, 3), W(4, 3), W(4, 3), W(4, 3)};
    SetMetatile(1, 50, special, topLeft);
    for (int layer = 0; layer < 2; ++layer) {
        EmuMapWrite8(0x02000086 + 2 * layer, 0x3F);
        EmuMapWrite8(0x02000087 + 2 * layer, 0x3F);
    }
    // Row 0: layer 1 alternates metatiles 1 and 2 over layer-2 metatiles 10, 11, ...;
    // the images go to the even (top-left) ones under metatile 1: 10, 12, ... 48, 52, ...
    for (uint32_t x = 0; x < 50; ++x) {
        EmuMapWrite8(0x02010000 + x, x % 4 == 0 ? 2 : 1);
        EmuMapWrite8(0x02014000 + x, static_cast<uint8_t>(10 + x));
    }
    NFldResetOverlapSprites();
    // x % 4 == 0 is metatile 2 (not allowed): of the even layer-2 metatiles 10 + x, those
    // with x = 2, 6, 10, ... qualify: 12, 16, 20, ... 56 (12 images).
    uint32_t images = 0;
    for (uint32_t m = 0; m < 256; ++m) images += Image(m) != kOverlapNoImage;
    EXPECT_EQ(images, 12u);
    EXPECT_EQ(Image(12) & 0x3FF, kImageTile0);
    EXPECT_EQ(Image(50), kOverlapNoImage) << "under metatile 2";
    EXPECT_EQ(Image(10), kOverlapNoImage);
    EXPECT_EQ(Image(13), kOverlapNoImage);

    // On map 375 metatile 50 comes first, before any scan.
    EmuMapWrite16(0x02000082, 375);
    NFldResetOverlapSprites();
    EXPECT_EQ(Image(50), 0x40000000u | 4 << 10 | kImageTile0);
    EXPECT_EQ(Image(12) & 0x3FF, kImageTile0 + 2);
    // Map 397's own metatile is 120 (empty here: an image with four empty quadrants).
    EmuMapWrite16(0x02000082, 397);
    NFldResetOverlapSprites();
    EXPECT_EQ(Image(120) & 0x3FF, kImageTile0);
    // Separate maps or a layer switched off: no scan at all.
    FieldDisplayModes.separatePriorityMaps = 1;
    NFldResetOverlapSprites();
    EXPECT_EQ(Image(120), kOverlapNoImage);

    // Forty qualifying metatiles: the scan stops after 32 images.
    FieldDisplayModes.separatePriorityMaps = 0;
    EmuMapWrite16(0x02000082, 100);
    for (uint32_t m = 100; m < 140; ++m) {
        const uint16_t words[4] = {W(1, m), W(1, m), W(1, m), W(1, m)};
        SetMetatile(1, m, words, topLeft);
    }
    for (uint32_t x = 0; x < 64; ++x) {
        EmuMapWrite8(0x02010000 + 256 + x, 1);
        EmuMapWrite8(0x02014000 + 256 + x, static_cast<uint8_t>(x < 40 ? 100 + x : 0));
        EmuMapWrite8(0x02010000 + x, 0);
    }
    NFldResetOverlapSprites();
    images = 0;
    for (uint32_t m = 0; m < 256; ++m) images += Image(m) != kOverlapNoImage;
    EXPECT_EQ(images, 32u);
    EXPECT_NE(Image(131), kOverlapNoImage);
    EXPECT_EQ(Image(132), kOverlapNoImage);
}

TEST_F(OverlapSpritesTest, PlacedImagesFillTheListAndA33rdEntryIsDropped) {
    const uint8_t flags[4] = {1, 1, 1, 1};
    const uint16_t one[4] = {W(3, 1), W(3, 2), W(3, 3), W(3, 4)};
    const uint16_t mixed[4] = {W(3, 1), W(5, 2), W(5, 0), W(3, 4)};
    NFldMakeOverlapImage(0, 7, one, flags);    // palette 3 -> sprite palette 10
    NFldMakeOverlapImage(1, 8, mixed, flags);  // palette 5 -> 11; bottom-left empty
    FieldDisplayModes.fieldLayerPriority[3] = 1;  // BG0 priority 1: sprites at 2
    NFldAddOverlapSprites(0x107, 3, 0xFFFF);  // metatile number's low 8 bits; y wraps at 16 bits
    const uint32_t e = wram::kOverlapSpriteList;
    EXPECT_EQ(EmuMapRead16(e), 48);
    EXPECT_EQ(EmuMapRead16(e + 2), 0xFFF0);
    EXPECT_EQ(EmuMapRead16(e + 4), 0x4000);
    EXPECT_EQ(EmuMapRead16(e + 6), kImageTile0 | 2 << 10 | 10 << 12);
    NFldAddOverlapSprites(8, 1, 2);
    const uint16_t expected[3][4] = {
        {16, 32, 0, static_cast<uint16_t>((kImageTile0 + 2) | 2 << 10 | 10 << 12)},
        {24, 32, 0, static_cast<uint16_t>((kImageTile0 + 3) | 2 << 10 | 11 << 12)},
        {24, 40, 0, static_cast<uint16_t>((kImageTile0 + 2 + 33) | 2 << 10 | 10 << 12)},
    };
    for (uint32_t i = 0; i < 3; ++i)
        for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(EmuMapRead16(e + 8 * (1 + i) + 2 * f), expected[i][f]) << i << "/" << f;
    NFldAddOverlapSprites(9, 1, 1);  // no image: nothing
    EXPECT_EQ(ListCount(), 4);
    FieldDisplayModes.fieldLayerPriority[3] = 3;  // priority stays at most 3
    for (int i = 0; i < 30; ++i) NFldAddOverlapSprites(7, 100 + i, 0);
    EXPECT_EQ(ListCount(), 32);
    EXPECT_EQ(EmuMapRead16(e + 8 * 31), 16 * (100 + 27));
    EXPECT_EQ(EmuMapRead16(e + 8 * 31 + 6) >> 10 & 3, 3);
    EXPECT_EQ(NFldFindFreeOverlapEntry(), -1);
    // A freed entry is the next one taken.
    EmuMapWrite16(e + 8 * 5, 0x8000);
    EXPECT_EQ(NFldFindFreeOverlapEntry(), 5);
}

}  // namespace

}  // namespace overlap_sprites_test
