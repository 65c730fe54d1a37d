// The field metatile atlas, composed from synthetic work RAM and map files written by
// tools/field_map_writer.py (tests/data/fieldmaps), read back with glGetTexImage.
#include "render/bg_layers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "render/field_picture.h"
#include "render/layer_pass.h"
#include "render/texture_slots.h"
#include "render_test_support.h"
#include "support/test_paths.h"

namespace field_atlas_test {

namespace {

using Texel = std::array<int, 4>;
namespace fs = std::filesystem;

// ---- the writer's formulas -------------------------------------------------------------------
int Sheet(int x, int y) { return (x / 16 + 3 * (y / 16) + (x % 16) + 2 * (y % 16)) % 255 + 1; }
// Red is the colour number itself, so one byte tells which entry was used, while green also
// depends on the palette: palette 3, colour 16 is {16, 136, 239, 0}. Every 16th colour has alpha
// 0, and the tests compare that like the other channels.
Texel Colour(int p, int k) { return {k, (40 * p + k) % 256, 255 - k, k % 16 == 0 ? 0 : 255}; }
int Picture(int x, int y) { return (x / 16 + 5 * (y / 16) + (x % 16) + 3 * (y % 16)) % 254 + 1; }
Texel PictureColour(int k) { return {255 - k, k, (7 * k) % 256, k == 0 ? 0 : 255}; }
// Frames lie 50 apart at the same pixel, modulo 250, so frames 0 and 2 differ by 100, but frame 5
// would look like frame 0.
int Anim(int f, int x, int y) { return (f * 50 + x / 16 + 2 * (y % 16) + (x % 16)) % 250 + 2; }
// y counts only by whole tiles, so a check against this pattern finds a wrong tile row but not a
// shift of a few lines within a tile.
int Strip(int x, int y) { return (x / 16 + 7 * (y / 16) + (x % 16)) % 250 + 3; }

// Index of tile t at its pixel (px, py), as the sheet holds it.
int TileIndex(int t, int px, int py) { return Sheet((t % 32) * 16 + px, (t / 32) * 16 + py); }

// The tile number is in bits 0-9, the horizontal flip in bit 10, the vertical flip in bit 11 and
// the palette in bits 12-15. Entry(6, true, false, 1) is 0x1406.
uint16_t Entry(int tile, bool h, bool v, int palette) {
    return static_cast<uint16_t>(tile | (h ? 0x400 : 0) | (v ? 0x800 : 0) | (palette << 12));
}
// Writes the quadrants in the order top-left, top-right, bottom-left, bottom-right, each into its
// own plane of 512 entry bytes and 256 priority bytes. Codes from 256 up go to the second set: for
// code 273, quadrant 2 lies at 0x0201C800 + 1024 + 34 = 0x0201CC22. This changes work RAM only; a
// test that changes a composed atlas also marks the metatile dirty.
void SetMetatile(int code, std::array<uint16_t, 4> entries, std::array<int, 4> prio = {0, 0, 0, 0}) {
    const uint32_t base = code < 256 ? 0x0201C000 : 0x0201C800;
    const uint32_t pbase = code < 256 ? 0x02020000 : 0x02020400;
    for (int q = 0; q < 4; ++q) {
        EmuMapWrite16(base + q * 512 + (code & 255) * 2, entries[q]);
        EmuMapWrite8(pbase + q * 256 + (code & 255), prio[q]);
    }
}

// Each mask is the size minus one, so 15 stands for 16 cells, and coordinates wrap with it: 16 &
// 15 is 0.
void SetMasks(int w0, int h0, int w1, int h1) {
    EmuMapWrite8(0x02000086, w0);
    EmuMapWrite8(0x02000087, h0);
    EmuMapWrite8(0x02000088, w1);
    EmuMapWrite8(0x02000089, h1);
}

class AtlasTest : public ::testing::Test {
protected:
    // Also called in the middle of tests to start a new case, so it must leave nothing of the
    // previous case behind. The cleared ranges hold the metatile maps and tables, the animation
    // counters, and the masks and mode bytes, so the masks are set after the clearing.
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        std::memset(EmuMemory::WorkRam() + 0x10000, 0, 0x10C00);
        std::memset(EmuMemory::WorkRam() + 0x1000, 0, 0x200);
        std::memset(EmuMemory::WorkRam(), 0, 0x800);
        for (int s = 146; s <= 155; ++s) GfxReleaseTextureSlot(s);
        SetMasks(15, 15, 15, 15);
    }
    void TearDown() override {
        for (int s = 146; s <= 155; ++s) GfxReleaseTextureSlot(s);
        std::memset(EmuMemory::WorkRam(), 0, 0x800);
    }

    // Copies a fixture into the data folder and loads it into a slot.
    void Load(int slot, const std::string& fixture, int kind) {
        const std::string name = "field/test/" + fixture;
        render_test::WriteFile(data_.Path(name),
                               render_test::ReadFile(fs::path(QX7_TEST_DATA) / "fieldmaps" / fixture));
        GfxSetTextureSlotName(slot, name.c_str(), kind);
        GfxLoadTextureSlot(slot);
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with an empty slot.
        ASSERT_NE(GfxGetTextureSlot(slot)->pixels, nullptr) << fixture;
    }

    // Makes the atlas anew and runs `frames` updates.
    void Start(int frames = 1) {
        // The files must be loaded before this, because the atlas is composed from the slots'
        // pixels. Updates work on the two buffers in turn, so Start(2) brings both up to date
        // while Start(1) leaves one behind.
        GfxCreateBgTextures();
        GfxLoadPictureMaps();
        for (int i = 0; i < frames; ++i) GfxUpdateFieldBgTextures();
    }

    std::vector<uint8_t> Current() {
        const FieldAtlas& a = GfxGetFieldAtlas();
        return render_test::TextureTexels(static_cast<int>(a.buffers[a.current].texture), kAtlasWidth, kAtlasHeight);
    }
    static Texel At(const std::vector<uint8_t>& t, int x, int y) { return render_test::Texel(t, kAtlasWidth, x, y); }

    render_test::DataFolder data_;
};

TEST_F(AtlasTest, MetatilesOfBothSetsWithFlipsAndPalettes) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    SetMetatile(0, {Entry(5, false, false, 0), Entry(6, true, false, 1), Entry(7, false, true, 2),
                    Entry(40, true, true, 7)});
    // Metatiles sit 16 to a row, 32 pixels each way, so code 273 is row 17, column 1: x 32, y 544.
    SetMetatile(256 + 17, {Entry(1000, false, false, 5), Entry(3, true, false, 3), Entry(9, false, false, 4),
                           Entry(11, false, true, 6)});
    Start();
    const auto t = Current();
    // Steps of 5 and 3 both reach 0 and 15, the edge pixels where a mirror that is off by one
    // shows.
    for (int py = 0; py < 16; py += 5)
        for (int px = 0; px < 16; px += 3) {
            EXPECT_EQ(At(t, px, py), Colour(0, TileIndex(5, px, py)));
            EXPECT_EQ(At(t, 16 + px, py), Colour(1, TileIndex(6, 15 - px, py))) << "horizontal flip";
            EXPECT_EQ(At(t, px, 16 + py), Colour(2, TileIndex(7, px, 15 - py))) << "vertical flip";
            EXPECT_EQ(At(t, 16 + px, 16 + py), Colour(7, TileIndex(40, 15 - px, 15 - py))) << "both";
            // Set-1 metatile 17 at row 16 + 1, column 1.
            const int x0 = 32, y0 = 512 + 32;
            EXPECT_EQ(At(t, x0 + px, y0 + py), Colour(5, TileIndex(1000, px, py)));
            EXPECT_EQ(At(t, x0 + 16 + px, y0 + py), Colour(3, TileIndex(3, 15 - px, py)));
            EXPECT_EQ(At(t, x0 + 16 + px, y0 + 16 + py), Colour(6, TileIndex(11, px, 15 - py)));
        }
}

TEST_F(AtlasTest, Layer2BandsMirrorTheGroupsThroughPalette0) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    Start();
    const auto t = Current();
    // Group 17 (row 1, column 1): tiles 768 + 68 .. 771 + 68.
    const int g = 17, gx = 32, gy = 32;
    // Groups are 32 pixels wide, 16 to a row, so group 17 starts at (32, 32) in its band. A band
    // is 128 high, four rows, and its 64 groups of 4 tiles use tiles 768 to 1023.
    for (int py = 0; py < 16; py += 7)
        for (int px = 0; px < 16; px += 5) {
            EXPECT_EQ(At(t, gx + px, 1024 + gy + py), Colour(0, TileIndex(768 + 4 * g, px, py))) << "band 0";
            // Band 1: left and right swapped and mirrored: top-left shows tile +1 mirrored.
            EXPECT_EQ(At(t, gx + px, 1152 + gy + py), Colour(0, TileIndex(769 + 4 * g, 15 - px, py))) << "band 1";
            // Band 2: top and bottom swapped and mirrored.
            EXPECT_EQ(At(t, gx + px, 1280 + gy + py), Colour(0, TileIndex(770 + 4 * g, px, 15 - py))) << "band 2";
            EXPECT_EQ(At(t, gx + px, 1408 + gy + py), Colour(0, TileIndex(771 + 4 * g, 15 - px, 15 - py)))
                << "band 3";
        }
}

TEST_F(AtlasTest, MapPictureCellsAndTheirPaletteSelectors) {
    Load(146, "map_picture.bin.gz", kSlotKindFieldMap);
    ASSERT_EQ(GfxHasMapPicture(), 1);
    // The map file puts picture metatile 5 at layer-0 cell (2, 3); the metatile map has
    // metatile 9 there with quadrant palettes 1, 2, 3, 4.
    EmuMapWrite8(0x02010000 + 3 * 256 + 2, 9);
    SetMetatile(9, {Entry(1, false, false, 1), Entry(1, false, false, 2), Entry(1, false, false, 3),
                    Entry(1, false, false, 4)});
    Start();
    const FieldAtlas& a = GfxGetFieldAtlas();
    const FieldAtlasBuffer& b = a.buffers[a.current];
    // Palette cells are 16 pixels wide, 32 to a row. Picture metatile 5 starts at x 160, so its
    // quadrants are columns 10 and 11 of rows 0 and 1.
    EXPECT_EQ(b.cellPalette[0 * 32 + 10], 1);
    EXPECT_EQ(b.cellPalette[0 * 32 + 11], 2);
    EXPECT_EQ(b.cellPalette[1 * 32 + 10], 3);
    EXPECT_EQ(b.cellPalette[1 * 32 + 11], 4);
    EXPECT_EQ(b.cellPalette[5 * 32 + 7], 0xFF) << "cells of no picture metatile use the picture's palette";

    const auto t = Current();
    // The picture fills the right half of the atlas, from x 512. None of these points lies in
    // picture metatile 5 (x 160-191, y 0-31), whose cells use other palettes.
    for (auto [x, y] : {std::pair{0, 0}, {37, 100}, {511, 1023}, {300, 700}})
        EXPECT_EQ(At(t, 512 + x, y), PictureColour(Picture(x, y))) << x << ", " << y;
    EXPECT_EQ(GfxGetMetatileAt(0, 2, 3), 9);
    EXPECT_EQ(GfxGetMetatileAt(0, 4, 3), -1);
    EXPECT_EQ(GfxGetMetatileAt(2, 4, 3), 0);
}

TEST_F(AtlasTest, AMetatileDirtyForBothBuffersIsComposedOnceIntoEachInOneUpload) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    Start(2);
    FieldAtlas& a = GfxGetFieldAtlas();
    a.metatilesComposed = a.metatileUploads = 0;
    for (int m = 4; m <= 6; ++m) SetMetatile(m, {Entry(77, false, false, 2), 0, 0, 0});
    for (int m = 4; m <= 6; ++m) GfxMarkMetatileDirty(m);
    GfxMarkMetatileDirty(1024 + 200);
    for (int frame = 0; frame < 2; ++frame) {
        GfxUpdateFieldBgTextures();
        EXPECT_EQ(a.metatilesComposed, 4) << "frame " << frame;
        EXPECT_EQ(a.metatileUploads, 2) << "one run of three and one single";
        const auto t = Current();
        EXPECT_EQ(At(t, 5 * 32 + 3, 2), Colour(2, TileIndex(77, 3, 2))) << "buffer " << a.current;
        a.metatilesComposed = a.metatileUploads = 0;
    }
    // By now both buffers have taken the change, so a third update has no work.
    GfxUpdateFieldBgTextures();
    EXPECT_EQ(a.metatilesComposed, 0);
}

TEST_F(AtlasTest, AnimatedTilesCopyTheirFrameAndMarkTheirMetatilesInEachBuffer) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    Load(147, "mapanm.bmp.gz", kSlotKindBmp8);
    // Group 2 starts at tile 640 + 2 x 4 = 648 and at x 2 x 64 of the frame file. Tile 649 is its
    // second tile, hence the extra 16 in the expected colours.
    SetMetatile(10, {Entry(649, false, false, 0), 0, 0, 0});  // group 2 (tiles 648..651)
    EmuMapWrite8(0x0200053B, 1);
    Start(2);
    const FieldAtlas& a = GfxGetFieldAtlas();
    // Rebuilt buffers show frame 0 copied into tiles 640..703.
    EXPECT_EQ(At(Current(), 10 * 32 + 4, 3), Colour(0, Anim(0, 16 + 2 * 64 + 4, 3)));

    // Group counters are 13 bytes apart, and the frame is the value shifted right by 9: 1024 gives
    // frame 2.
    EmuMapWrite16(0x02001069 + 13 * 2, 2 << 9);
    GfxUpdateFieldBgTextures();
    EXPECT_EQ(a.buffers[a.current].animFrame[2], 2);
    EXPECT_EQ(At(Current(), 10 * 32 + 4, 3), Colour(0, Anim(2, 16 + 2 * 64 + 4, 3))) << "first buffer";
    GfxUpdateFieldBgTextures();
    EXPECT_EQ(At(Current(), 10 * 32 + 4, 3), Colour(0, Anim(2, 16 + 2 * 64 + 4, 3))) << "other buffer next frame";
    EXPECT_EQ(a.buffers[a.current].animFrame[2], 2);
}

TEST_F(AtlasTest, AnimatedTileFramesBeyondTheFileAreNotRead) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    render_test::DataFolder& d = data_;
    // A frame file of one frame only: frame 3 lies beyond it.
    d.Write("field/test/short.bmp", render_test::Bmp8(512, 32, {}, render_test::Bytes(512 * 32, 9)));
    GfxSetTextureSlotName(147, "field/test/short.bmp", kSlotKindBmp8);
    GfxLoadTextureSlot(147);
    ASSERT_NE(GfxGetTextureSlot(147)->pixels, nullptr);
    EmuMapWrite8(0x0200053B, 1);
    // A frame is 32 rows of 512 pixels, so frame 3 would start at row 96 of a file that has 32.
    EmuMapWrite16(0x02001069, 3 << 9);
    Start(3);
    // Tile 640 starts at sheet row 640 / 32 x 16 = 320, after the first 1024 bytes of the slot's
    // pixels. The value 9 is the fill of the short file, so the copy came from there.
    EXPECT_EQ(GfxGetTextureSlot(146)->pixels[1024 + 320 * 512], 9) << "frame 0 was copied";
}

// Palette animation: one counter change in channel c; the working row as expected.
struct PaletteAnimCase {
    int mode, channel, counter;
    std::vector<std::pair<int, int>> moved;  // (entry, expected source entry) after a rotation
};

TEST_F(AtlasTest, PaletteAnimationRotatesOncePerNewCounter) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    // Each moving case rotates one run of entries by one place: mode 1 turns 1-6 in channel 0 and
    // 7-12 in channel 1, mode 2 turns 1-8, mode 3 turns 1-3 and mode 7 turns 1-4. The last entry
    // of a run takes the colour of the first, and the neighbour outside the run stays. Mode 2
    // moves nothing in channel 1.
    const PaletteAnimCase cases[] = {
        {1, 0, 1, {{1, 2}, {5, 6}, {6, 1}, {7, 7}}}, {1, 1, 1, {{7, 8}, {12, 7}, {6, 6}}},
        {2, 0, 1, {{1, 2}, {8, 1}, {9, 9}}},         {3, 0, 1, {{1, 2}, {3, 1}, {4, 4}}},
        {7, 0, 1, {{1, 2}, {4, 1}, {5, 5}}},         {2, 1, 1, {{1, 1}, {8, 8}}},
    };
    for (const PaletteAnimCase& c : cases) {
        SetUp();
        Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
        EmuMapWrite8(0x0200053A, c.mode);
        EmuMapWrite8(0x020010EB + 8 * c.channel, 3 * 32);  // row 3
        Start(2);
        uint8_t* row = GfxFieldWorkingPalettes() + 3 * 1024;
        std::vector<uint8_t> before(row, row + 1024);
        EmuMapWrite8(0x020010E9 + 8 * c.channel, c.counter);
        GfxUpdateFieldBgTextures();
        GfxUpdateFieldBgTextures();  // the other buffer sees the change too
        // Two updates have run, yet the expected shift is one place: the counter, not the number
        // of updates, drives the rotation.
        for (auto [entry, from] : c.moved)
            EXPECT_EQ(row[4 * entry], before[4 * from]) << "mode " << c.mode << " channel " << c.channel << " entry "
                                                        << entry;
        EmuMapWrite8(0x020010E9 + 8 * c.channel, c.counter + 1);
        GfxUpdateFieldBgTextures();
        if (c.moved[0].first != c.moved[0].second) {
            EXPECT_NE(row[4 * c.moved[0].first], before[4 * c.moved[0].second]) << "a new counter rotates again";
        }
    }
}

TEST_F(AtlasTest, PaletteAnimationScalesAndSlot150Copies) {
    struct Case {
        int mode, channel, counter, entry;
        Texel (*want)(int counter, const uint8_t* saved);
    };
    // Brightness steps picked by counter & 15, as a share of 14 here and of 12 in kT2, full at
    // step 7. Counter 5 turns a red of 3 into 3 x 12 / 14 = 2; counter 200 is step 8, 13/14. The
    // tables are static so that the lambdas can read them without a capture, which the plain
    // function pointer in Case requires.
    static const int kT1[16] = {7, 8, 9, 10, 11, 12, 13, 14, 13, 12, 11, 10, 9, 8, 7, 6};
    static const int kT2[16] = {5, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4};
    const Case cases[] = {
        {8, 0, 5, 3, [](int c, const uint8_t* s) { return Texel{s[12] * kT1[c & 15] / 14, s[13] * kT1[c & 15] / 14, s[14] * kT1[c & 15] / 14, s[15]}; }},
        {8, 0, 200, 7, [](int c, const uint8_t* s) { return Texel{s[28] * kT1[c & 15] / 14, s[29] * kT1[c & 15] / 14, s[30] * kT1[c & 15] / 14, s[31]}; }},
        {9, 1, 3, 14, [](int c, const uint8_t* s) { return Texel{s[56] * kT2[c & 15] / 12, s[57] * kT2[c & 15] / 12, s[58] * kT2[c & 15] / 12, s[59]}; }},
        {10, 0, 17, 8, [](int c, const uint8_t* s) { return Texel{s[32] * kT2[c & 15] / 12, s[33] * kT2[c & 15] / 12, s[34] * kT2[c & 15] / 12, s[35]}; }},
        // Slot 150 rows: colour i of row r = (r, i, r * 16 + i); offset 4 + 64 x ((2 - c) and 7).
        {4, 0, 1, 1, [](int, const uint8_t* s) { return Texel{1, 0, 16, s[7]}; }},
        {6, 0, 2, 13, [](int, const uint8_t* s) { return Texel{6, 12, 108, s[55]}; }},
        {6, 1, 2, 4, [](int, const uint8_t* s) { return Texel{2, 3, 35, s[19]}; }},
    };
    for (const Case& c : cases) {
        SetUp();
        Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
        Load(150, "mappalanm.bin.gz", kSlotKindRaw);
        EmuMapWrite8(0x0200053A, c.mode);
        EmuMapWrite8(0x020010EB + 8 * c.channel, 2 * 32);
        Start(2);
        // Expected colours come from the saved row, not the working one, so scaling starts from
        // the unchanged colours at each counter and does not build up. The slot-150 cases take
        // only alpha from it.
        const uint8_t* saved = GfxGetFieldAtlas().savedPalettes + 2 * 1024;
        EmuMapWrite8(0x020010E9 + 8 * c.channel, c.counter);
        GfxUpdateFieldBgTextures();
        const uint8_t* e = GfxFieldWorkingPalettes() + 2 * 1024 + 4 * c.entry;
        EXPECT_EQ((Texel{e[0], e[1], e[2], e[3]}), c.want(c.counter, saved)) << "mode " << c.mode;
    }
    // A counter that reaches past the slot-150 rows changes nothing.
    SetUp();
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    Load(150, "mappalanm.bin.gz", kSlotKindRaw);
    EmuMapWrite8(0x0200053A, 6);
    Start(2);
    std::vector<uint8_t> before(GfxFieldWorkingPalettes(), GfxFieldWorkingPalettes() + 1024);
    EmuMapWrite8(0x020010E9, 250);
    GfxUpdateFieldBgTextures();
    EXPECT_EQ(std::memcmp(before.data(), GfxFieldWorkingPalettes(), 1024), 0);
}

TEST_F(AtlasTest, StripRowsOf20GroupsRepeatTheFirstFourBeyond16) {
    Load(146, "map_plain.bin.gz", kSlotKindFieldMap);
    Load(148, "strip.bmp.gz", kSlotKindBmp8);
    EmuMapWrite8(0x0200053B, 0x20);
    // The length of one frame, 20 groups x 128. Dividing the counter below by it gives the frame:
    // 7685 / 2560 = 3, and the remainder 5 is dropped.
    EmuMapWrite16(0x020010D5, 20 * 128);
    EmuMapWrite16(0x020010D1, 1 << 9);                 // selector 1
    // The selector picks which two-byte counter is read, hence the + 2 for selector 1.
    EmuMapWrite16(0x020010D7 + 2, 20 * 128 * 3 + 5);  // frame 3
    Start();
    const FieldAtlas& a = GfxGetFieldAtlas();
    EXPECT_EQ(a.buffers[a.current].stripFrame, 3);
    const auto t = Current();
    // Row 0, group 1: base 2, quadrant top-left = strip tile column 2, tile row 0 + 2 x 3.
    for (int px = 0; px < 16; px += 5)
        EXPECT_EQ(At(t, 32 + px, 1024 + 3), Colour(0, Strip(2 * 16 + px, 6 * 16 + 3)));
    // Groups 16..19 repeat groups 0..3 at x = 512.
    for (int x = 0; x < 128; x += 9)
        for (int band = 0; band < 4; ++band)
            EXPECT_EQ(At(t, 512 + x, 1024 + 128 * band + 7), At(t, x, 1024 + 128 * band + 7)) << x;
    EXPECT_EQ(At(t, 512 + 128 + 4, 1024 + 7)[3], 0) << "nothing beyond the 20th group";

    // A divisor of 0 keeps the frame shown.
    EmuMapWrite16(0x020010D5, 0);
    GfxUpdateFieldBgTextures();
    GfxUpdateFieldBgTextures();
    EXPECT_EQ(a.buffers[a.current].stripFrame, 3);

    // 511 columns upload no more than the region holds; frames past the sheet draw nothing.
    EmuMapWrite16(0x020010D5, 65535);
    EmuMapWrite16(0x020010D7 + 2, 65535);
    GfxForceStripAnimRefresh();
    GfxUpdateFieldBgTextures();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AtlasTest, TileTransferHookRows) {
    Load(146, "map_picture.bin.gz", kSlotKindFieldMap);
    Start();
    uint8_t* rom = EmuMemory::Rom();
    struct Case {
        uint32_t address;
        int w, h;
        std::vector<uint8_t> want;  // the 3 x 4 cells from (1, 1) of layer 0 afterwards
    };
    const std::vector<uint8_t> filled(12, 0x33);
    // Each row holds the source address, the width and height bytes put into ROM there, and the
    // expected cells row by row. The first two show the size at work: blocks of 2 x 2 and 3 x 1
    // become 0. The rows with size 0 x 0 still change cells, so their addresses bring their own
    // shape.
    const Case cases[] = {
        {0x087D3595, 2, 2, {0, 0, 0x33, 0, 0, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}},
        {0x087BEEF5, 3, 1, {0, 0, 0, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}},
        {0x087D9203, 0, 0, std::vector<uint8_t>(12, 0)},
        {0x087C38A0, 0, 0, {0, 0, 0, 0, 0, 0x0F, 0, 0, 0, 0x0F, 0, 0}},
        {0x087CB1E0, 0, 0, {0, 0, 0, 0, 0, 0x9A, 0x98, 0, 0x97, 0x33, 0x33, 0x33}},
        {0x087C122D, 0, 0, {6, 6, 6, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}},
        {0x087CB004, 3, 3, {0, 0, 0, 0, 0, 0, 0, 5, 6, 0x33, 0x33, 0x33}},
    };
    for (const Case& c : cases) {
        // Refilled for each case, so a 0x33 in the result marks a cell the hook left alone.
        GfxFillMapCells(0, 1, 1, 3, 4, 0x33);
        rom[c.address - 0x08000000] = static_cast<uint8_t>(c.w);
        rom[c.address - 0x08000000 + 1] = static_cast<uint8_t>(c.h);
        EXPECT_EQ(GfxApplyTileTransferHook(0, 0, c.address, 1, 1), 1) << std::hex << c.address;
        std::vector<uint8_t> got;
        for (int y = 1; y < 5; ++y)
            for (int x = 1; x < 4; ++x) got.push_back(GfxGetFieldAtlas().pictureMap[0][y * 16 + x]);
        EXPECT_EQ(got, c.want) << std::hex << c.address;
    }
    GfxFillMapCells(0, 0, 0, 16, 16, 0x44);
    EXPECT_EQ(GfxApplyTileTransferHook(0, 0, 0x087D0000, 1, 1), 0);
    EXPECT_EQ(GfxApplyTileTransferHook(2, 0, 0x087D3595, 1, 1), 0) << "layer 2 has no picture map";
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][17], 0x44);
    // Writes wrap with the layer's masks.
    GfxFillMapCells(0, 15, 15, 2, 2, 9);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][0], 9);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][255], 9);
}

TEST_F(AtlasTest, PictureMapsOverTheirRoomOrBeyondTheFileAreRefused) {
    Load(146, "map_picture.bin.gz", kSlotKindFieldMap);
    EXPECT_EQ(GfxHasMapPicture(), 1);
    // The answer follows the masks as they are now, not as they were at the load: 32 x 32 cells
    // need four times the 256 of a 16 x 16 layer, so the same file stops being usable.
    SetMasks(31, 31, 15, 15);  // more cells than the file holds
    EXPECT_EQ(GfxHasMapPicture(), 0);
    EXPECT_EQ(GfxFilePictureMap(0), nullptr);
    GfxLoadPictureMaps();
    GfxFillMapCells(0, 0, 0, 4, 4, 3);  // nothing happens without a usable picture
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][0], 0);
    SetMasks(255, 63, 0, 0);  // 16384 cells a layer
    EXPECT_EQ(GfxHasMapPicture(), 0);
    Start(2);  // composes metatiles only, without reading past anything
    const FieldAtlas& a = GfxGetFieldAtlas();
    EXPECT_EQ(a.buffers[a.current].cellPalette[0], 0xFF);
}

TEST_F(AtlasTest, RowsBeyondTheMapsAreEmpty) {
    // The maps hold 64 rows of 256 cells, while these masks let y reach 127 and 255. A coordinate
    // can therefore pass the mask and still lie outside, where the answer has to be -1 rather than
    // whatever follows the map.
    SetMasks(255, 127, 255, 255);
    EmuMapWrite8(0x02010000 + 63 * 256 + 4, 8);
    EXPECT_EQ(GfxGetMetatileAt(0, 4, 63), 8);
    EXPECT_EQ(GfxGetMetatileAt(0, 4, 64), -1);
    EXPECT_EQ(GfxGetMetatileAt(1, 4, 200), -1);
    GfxSnapshotMetatileMaps();
    EXPECT_EQ(GfxIsCellUnchanged(0, 63 * 256 + 4), 1);
    EXPECT_EQ(GfxIsCellUnchanged(0, 64 * 256 + 4), 0) << "cells outside the maps count as changed";
    EXPECT_EQ(GfxIsCellUnchanged(1, 255 * 256 + 255), 0);
}

}  // namespace

}  // namespace field_atlas_test
