// The emulated picture composed from small hand-set memories: text backgrounds with
// their palettes, flips, scroll and map sizes; priorities between backgrounds and
// sprites; sprite shapes, flips, mappings and affine sprites; forced blank; the windows;
// blending, brightness and the per-line brightness a DMA0 table feeds into BLDY; mosaic.
// Every expected colour follows from the handheld's display rules and the colours put in.
#include "render/emulated_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/memory_map.h"

namespace emulated_picture_test {

namespace {

using Rgb = std::array<int, 3>;

constexpr uint16_t Colour15(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }
// A 15-bit colour as the picture shows it: each channel c x 255 / 31.
Rgb Shown(uint16_t c) { return {(c & 31) * 255 / 31, (c >> 5 & 31) * 255 / 31, (c >> 10 & 31) * 255 / 31}; }

constexpr uint16_t kBackdrop = Colour15(2, 4, 6);

// I/O, video, palette and sprite memory of one picture.
struct Memories {
    std::vector<uint8_t> io = std::vector<uint8_t>(1024, 0);
    std::vector<uint8_t> vram = std::vector<uint8_t>(96 * 1024, 0);
    std::vector<uint8_t> palette = std::vector<uint8_t>(1024, 0);
    std::vector<uint8_t> oam = std::vector<uint8_t>(1024, 0);

    Memories() {
        Colour(0, kBackdrop);
        for (int i = 0; i < 128; ++i) Sprite(i, 0x0200, 0, 0);  // every sprite hidden
    }
    static void Put16(std::vector<uint8_t>& v, uint32_t at, uint32_t value) {
        v[at] = static_cast<uint8_t>(value);
        v[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    void Io16(uint32_t offset, uint32_t value) { Put16(io, offset, value); }
    void Io32(uint32_t offset, uint32_t value) {
        Put16(io, offset, value & 0xFFFF);
        Put16(io, offset + 2, value >> 16);
    }
    void Colour(int index, uint16_t c) { Put16(palette, 2u * index, c); }
    // The map entry of tile (tx, ty) of a 32 x 32 screen block.
    void MapEntry(int screenBlock, int tx, int ty, uint16_t entry) {
        Put16(vram, 0x800u * screenBlock + 2u * (32 * ty + tx), entry);
    }
    void FillMap(int screenBlock, uint16_t entry) {
        for (int t = 0; t < 32 * 32; ++t) MapEntry(screenBlock, t % 32, t / 32, entry);
    }
    // One pixel of a 4-bit tile at a byte offset of video memory (a character block for
    // backgrounds, 0x10000 for sprites).
    void Pixel4(uint32_t base, int tile, int px, int py, int index) {
        uint8_t& b = vram[base + 32u * tile + 4u * py + px / 2u];
        b = static_cast<uint8_t>((px & 1) ? (b & 0x0F) | index << 4 : (b & 0xF0) | index);
    }
    void FillTile4(uint32_t base, int tile, int index) {
        for (int p = 0; p < 64; ++p) Pixel4(base, tile, p % 8, p / 8, index);
    }
    void Sprite(int i, uint16_t a0, uint16_t a1, uint16_t a2) {
        Put16(oam, 8u * i, a0);
        Put16(oam, 8u * i + 2, a1);
        Put16(oam, 8u * i + 4, a2);
    }
    // The four factors of affine group g (in the fourth halfword of four entries).
    void Affine(int g, int16_t pa, int16_t pb, int16_t pc, int16_t pd) {
        Put16(oam, 32u * g + 6, static_cast<uint16_t>(pa));
        Put16(oam, 32u * g + 14, static_cast<uint16_t>(pb));
        Put16(oam, 32u * g + 22, static_cast<uint16_t>(pc));
        Put16(oam, 32u * g + 30, static_cast<uint16_t>(pd));
    }

    EmuPictureSources Sources() const {
        EmuPictureSources s;
        s.io = io.data();
        s.vram = vram.data();
        s.palette = palette.data();
        s.oam = oam.data();
        return s;
    }
};

struct Picture {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(kEmuPictureBytes, 0xAB);
    int drawn = 0;
    Rgb At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kEmuPictureWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Picture Compose(const EmuPictureSources& s) {
    Picture p;
    p.drawn = GfxComposeEmulatedPicture(s, p.rgba.data());
    return p;
}
Picture Compose(const Memories& m) { return Compose(m.Sources()); }

constexpr uint32_t kCharBlock1 = 0x4000;
constexpr uint32_t kObjTiles = 0x10000;

TEST(EmulatedPicture, ATextBackgroundShowsItsTilesWithPaletteFlipsAndScroll) {
    Memories m;
    m.Io16(0x00, 0x0100);                     // mode 0, background 0
    m.Io16(0x08, 1 << 2 | 8 << 8);            // character block 1, screen block 8, 16 colours
    m.Io16(0x10, 4);                          // scrolled 4 pixels right
    m.Io16(0x12, 1);                          // and 1 down
    const uint16_t a = Colour15(31, 0, 0), b = Colour15(0, 31, 0);
    m.Colour(3 * 16 + 2, a);
    m.Colour(4 * 16 + 9, b);
    m.Pixel4(kCharBlock1, 5, 1, 2, 2);
    m.Pixel4(kCharBlock1, 6, 0, 0, 9);
    m.MapEntry(8, 1, 0, 5 | 0x0400 | 3 << 12);  // tile 5 mirrored, palette 3
    m.MapEntry(8, 2, 1, 6 | 0x0800 | 4 << 12);  // tile 6 upside down, palette 4

    const Picture p = Compose(m);
    ASSERT_EQ(p.drawn, 1);
    // Tile 5's pixel (1, 2), mirrored, is map pixel (8 + 6, 2): on screen (10, 1).
    EXPECT_EQ(p.At(10, 1), Shown(a));
    EXPECT_EQ(p.At(11, 1), Shown(kBackdrop)) << "index 0 is transparent";
    EXPECT_EQ(p.At(9, 1), Shown(kBackdrop));
    // Tile 6's pixel (0, 0), upside down, is map pixel (16, 8 + 7): on screen (12, 14).
    EXPECT_EQ(p.At(12, 14), Shown(b));
    EXPECT_EQ(p.At(12, 7), Shown(kBackdrop));

    // A 512-pixel-wide map scrolled by 256 shows its second screen block at the left edge.
    m.Io16(0x08, 1 << 2 | 8 << 8 | 1 << 14);
    m.Io16(0x10, 256);
    m.Io16(0x12, 0);
    m.Pixel4(kCharBlock1, 7, 0, 0, 1);
    m.Colour(1, b);
    m.MapEntry(9, 0, 0, 7);
    EXPECT_EQ(Compose(m).At(0, 0), Shown(b));

    // 256 colours: a byte per pixel, 64 bytes a tile, the whole palette.
    Memories c;
    c.Io16(0x00, 0x0100);
    c.Io16(0x08, 0x80 | 8 << 8);
    c.vram[64 * 3 + 8 * 2 + 5] = 200;  // tile 3, pixel (5, 2)
    c.Colour(200, a);
    c.MapEntry(8, 0, 0, 3);
    EXPECT_EQ(Compose(c).At(5, 2), Shown(a));
}

// Background 0 and 1 cover the whole screen in their own colour; one 8 x 8 sprite lies
// at (48, 48).
struct PriorityCase {
    int bg0, bg1, sprite;
    char front;  // '0', '1' or 'S'
};

TEST(EmulatedPicture, BackgroundsAndSpritesMeetByPriority) {
    const uint16_t c0 = Colour15(31, 0, 0), c1 = Colour15(0, 31, 0), cs = Colour15(0, 0, 31);
    const PriorityCase cases[] = {
        {0, 1, 2, '0'}, {1, 0, 2, '1'}, {1, 1, 1, 'S'}, {1, 1, 2, '0'}, {0, 3, 1, '0'}, {3, 2, 2, 'S'},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "priorities " << c.bg0 << " " << c.bg1 << " " << c.sprite);
        Memories m;
        m.Io16(0x00, 0x1300 | 0x40);
        m.Io16(0x08, c.bg0 | 8 << 8);
        m.Io16(0x0A, c.bg1 | 9 << 8);
        m.FillTile4(0, 1, 1);
        m.FillMap(8, 1);
        m.FillMap(9, 1 | 1 << 12);
        m.Colour(1, c0);
        m.Colour(17, c1);
        m.FillTile4(kObjTiles, 1, 1);
        m.Colour(256 + 1, cs);
        m.Sprite(0, 48, 48, 1 | c.sprite << 10);
        const Picture p = Compose(m);
        const uint16_t want = c.front == '0' ? c0 : c.front == '1' ? c1 : cs;
        EXPECT_EQ(p.At(48, 48), Shown(want));
        EXPECT_EQ(p.At(55, 55), Shown(want));
        EXPECT_EQ(p.At(56, 48), Shown(c.bg0 <= c.bg1 ? c0 : c1)) << "beside the sprite";
    }
}

TEST(EmulatedPicture, SpritesTakeTheirTilesByMappingAndFlip) {
    // A 16 x 16 sprite (tiles 10 on) at (100, 40), palette 2; its pixel (8, 8) lies in
    // the tile of its second column and second row.
    struct Case {
        bool oneDimensional, hflip, vflip;
        int x, y;
    } const cases[] = {
        {true, false, false, 108, 48},  {false, false, false, 108, 48}, {true, true, false, 107, 48},
        {true, false, true, 108, 47},   {true, true, true, 107, 47},
    };
    const uint16_t mark = Colour15(31, 31, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "1-D " << c.oneDimensional << " flips " << c.hflip << c.vflip);
        Memories m;
        m.Io16(0x00, 0x1000 | (c.oneDimensional ? 0x40 : 0));
        const int tile = c.oneDimensional ? 10 + 2 + 1 : 10 + 32 + 1;
        m.Pixel4(kObjTiles, tile, 0, 0, 5);
        m.Colour(256 + 2 * 16 + 5, mark);
        m.Sprite(0, 40, 100 | 1 << 14 | (c.hflip ? 0x1000 : 0) | (c.vflip ? 0x2000 : 0), 10 | 2 << 12);
        const Picture p = Compose(m);
        EXPECT_EQ(p.At(c.x, c.y), Shown(mark));
        int marked = 0;
        for (int y = 40; y < 56; ++y)
            for (int x = 100; x < 116; ++x) marked += p.At(x, y) == Shown(mark);
        EXPECT_EQ(marked, 1);
    }

    // A wide 16 x 8 sprite at x 508 stands 4 pixels past the left edge; a hidden one
    // shows nothing; of two at one place the earlier in the table is in front, unless
    // the later has the higher priority.
    Memories m;
    m.Io16(0x00, 0x1040);
    m.FillTile4(kObjTiles, 1, 1);
    m.FillTile4(kObjTiles, 2, 1);
    m.FillTile4(kObjTiles, 3, 2);
    const uint16_t one = Colour15(0, 31, 31), two = Colour15(31, 0, 31);
    m.Colour(257, one);
    m.Colour(258, two);
    m.Sprite(0, 1 << 14 | 10, 508, 1);  // wide, size 0: 16 x 8
    EXPECT_EQ(Compose(m).At(0, 10), Shown(one));
    EXPECT_EQ(Compose(m).At(11, 10), Shown(one));
    EXPECT_EQ(Compose(m).At(12, 10), Shown(kBackdrop));
    m.Sprite(0, 0x0200 | 10, 20, 1);
    EXPECT_EQ(Compose(m).At(20, 10), Shown(kBackdrop)) << "hidden";
    m.Sprite(1, 30, 30, 1 | 2 << 10);
    m.Sprite(2, 30, 30, 3 | 2 << 10);
    EXPECT_EQ(Compose(m).At(30, 30), Shown(one));
    m.Sprite(2, 30, 30, 3 | 1 << 10);
    EXPECT_EQ(Compose(m).At(30, 30), Shown(two));

    // Affine: an 8 x 8 sprite in a doubled 16 x 16 box, unscaled, sits in the box's
    // middle; scaled up twice (factors 0.5), its first pixel covers the box's corner 2 x 2.
    Memories a;
    a.Io16(0x00, 0x1040);
    a.Pixel4(kObjTiles, 4, 0, 0, 1);
    a.Colour(257, one);
    a.Affine(3, 256, 0, 0, 256);
    a.Sprite(0, 0x0300 | 50, 60 | 3 << 9, 4);
    Picture p = Compose(a);
    EXPECT_EQ(p.At(64, 54), Shown(one));
    EXPECT_EQ(p.At(63, 54), Shown(kBackdrop));
    a.Affine(3, 128, 0, 0, 128);
    p = Compose(a);
    for (const auto& [x, y] : {std::pair{60, 50}, {61, 51}}) EXPECT_EQ(p.At(x, y), Shown(one));
    EXPECT_EQ(p.At(62, 50), Shown(kBackdrop));
}

TEST(EmulatedPicture, ForcedBlankOrNothingSwitchedOnDrawsNothing) {
    Memories m;
    m.FillTile4(0, 0, 1);
    m.Colour(1, Colour15(31, 31, 31));
    for (uint16_t dispcnt : {0x1F80, 0x0000, 0x0040, 0x6000}) {
        m.Io16(0x00, dispcnt);
        const Picture p = Compose(m);
        EXPECT_EQ(p.drawn, 0) << std::hex << dispcnt;
        EXPECT_EQ(p.rgba, std::vector<uint8_t>(kEmuPictureBytes, 0xAB)) << "the buffer is left alone";
    }
    m.Io16(0x00, 0x0100);
    EXPECT_EQ(Compose(m).drawn, 1);
}

// The menus' gradation: DMA0 copies one table entry into BLDY at every line, and
// BLDCNT 0x00C4 darkens background 2 by it. Line i has level 32 i / 160 and the value of
// level n is n / 3.
TEST(EmulatedPicture, DmaZeroFeedsBldyLineByLine) {
    static const uint32_t table = EmuArenaAlloc(512, 4);
    uint8_t* entries = EmuHostPtr(table);
    ASSERT_NE(entries, nullptr);
    for (int i = 0; i < 256; ++i) {
        const int value = i < 160 ? (32 * i / 160) / 3 : 0;
        entries[2 * i] = static_cast<uint8_t>(value);
        entries[2 * i + 1] = 0;
    }
    Memories m;
    m.Io16(0x00, 0x0500);             // backgrounds 0 and 2
    m.Io16(0x08, 1 | 8 << 8);         // background 0: left column only
    m.Io16(0x0C, 3 | 9 << 8);         // background 2: everywhere
    m.Io16(0x50, 0x00C4);
    m.FillTile4(0, 1, 1);
    for (int ty = 0; ty < 32; ++ty) m.MapEntry(8, 0, ty, 1);
    m.FillMap(9, 1);
    m.Colour(1, Colour15(31, 31, 31));
    m.Io32(0xB0, table);
    m.Io32(0xB4, 0x04000054);
    m.Io32(0xB8, 0xA2400001);  // one unit, at each HBlank, repeating, fixed destination

    EmuPictureSources s = m.Sources();
    s.lineBldy = GfxHBlankBldyTable(m.io.data(), &s.lineBldyCount);
    ASSERT_EQ(s.lineBldy, entries);
    EXPECT_EQ(s.lineBldyCount, 160);
    const Picture p = Compose(s);
    for (int y : {0, 14, 15, 80, 100, 159}) {
        const int evy = (32 * y / 160) / 3;
        const int v = 31 - (31 * evy >> 4);
        EXPECT_EQ(p.At(100, y), Shown(Colour15(v, v, v))) << "line " << y;
        EXPECT_EQ(p.At(3, y), Shown(Colour15(31, 31, 31))) << "background 0 is no target, line " << y;
    }
    EXPECT_EQ(p.At(100, 159), Shown(Colour15(12, 12, 12))) << "level 31, value 10: 31 - 19";

    // Without a table (DMA0 off, started at once, or moving words) every line has BLDY.
    m.Io16(0x54, 16);
    for (uint32_t control : {0x2240u, 0x8240u, 0xA640u}) {
        m.Io16(0xBA, control);
        int count = -1;
        EXPECT_EQ(GfxHBlankBldyTable(m.io.data(), &count), nullptr) << std::hex << control;
        EXPECT_EQ(count, 0);
    }
    m.Io16(0xBA, 0xA240);
    m.Io32(0xB4, 0x04000052);
    EXPECT_EQ(GfxHBlankBldyTable(m.io.data(), nullptr), nullptr) << "another destination";
    m.Io32(0xB4, 0x04000054);
    m.Io32(0xB0, 0);
    EXPECT_EQ(GfxHBlankBldyTable(m.io.data(), nullptr), nullptr) << "no storage at the source";
    const Picture black = Compose(m);
    for (int y : {0, 159}) EXPECT_EQ(black.At(100, y), Shown(0)) << "BLDY 16 darkens to black";
}

TEST(EmulatedPicture, WindowsClipLayersAndEffects) {
    // Window 0 over x 0-119, y 72-135 shows everything; outside it background 1 is off.
    const uint16_t c0 = Colour15(20, 0, 0), c1 = Colour15(0, 31, 0);
    Memories m;
    m.Io16(0x00, 0x2300);
    m.Io16(0x08, 1 | 8 << 8);
    m.Io16(0x0A, 0 | 9 << 8);
    m.FillTile4(0, 1, 1);
    m.FillMap(8, 1);
    m.FillMap(9, 1 | 1 << 12);
    m.Colour(1, c0);
    m.Colour(17, c1);
    m.Io16(0x40, 0x0078);
    m.Io16(0x44, 0x4888);
    m.Io16(0x48, 0x3F3F);
    m.Io16(0x4A, 0x003D);
    Picture p = Compose(m);
    EXPECT_EQ(p.At(0, 72), Shown(c1));
    EXPECT_EQ(p.At(119, 135), Shown(c1));
    EXPECT_EQ(p.At(120, 72), Shown(c0));
    EXPECT_EQ(p.At(0, 71), Shown(c0));
    EXPECT_EQ(p.At(0, 136), Shown(c0));

    // Background 0 darkened to black where the window lets the effects through: outside,
    // not inside (window 0 keeps effects and background 1 off).
    m.Io16(0x50, 0x00C1);
    m.Io16(0x54, 16);
    m.Io16(0x48, 0x001D);
    p = Compose(m);
    EXPECT_EQ(p.At(10, 100), Shown(c0));
    EXPECT_EQ(p.At(200, 100), Shown(0));
}

TEST(EmulatedPicture, BlendingAndBrightness) {
    const uint16_t red = Colour15(31, 0, 0), blue = Colour15(0, 0, 31), green = Colour15(0, 31, 0);
    Memories m;
    m.Io16(0x00, 0x1340);
    m.Io16(0x08, 0 | 8 << 8);
    m.Io16(0x0A, 1 | 9 << 8);
    m.FillTile4(0, 1, 1);
    for (int ty = 0; ty < 32; ++ty) m.MapEntry(8, 0, ty, 1);  // background 0: left column
    m.FillMap(9, 1 | 1 << 12);
    m.Colour(1, red);
    m.Colour(17, blue);
    m.Io16(0x52, 0x0808);

    // Alpha: background 0 over background 1, half each.
    m.Io16(0x50, 0x0241);
    EXPECT_EQ(Compose(m).At(2, 2), Shown(Colour15(15, 0, 15)));
    EXPECT_EQ(Compose(m).At(20, 2), Shown(blue)) << "background 1 is no first target";
    // A half-transparent sprite blends with a second target whatever the mode.
    m.FillTile4(kObjTiles, 1, 1);
    m.Colour(257, green);
    m.Sprite(0, 0x0400 | 40, 40, 1);
    m.Io16(0x50, 0x0200);
    EXPECT_EQ(Compose(m).At(40, 40), Shown(Colour15(0, 15, 15)));
    // Brighter by 8/16: each channel moves half way to 31.
    m.Io16(0x50, 0x0081);
    m.Io16(0x54, 8);
    EXPECT_EQ(Compose(m).At(2, 2), Shown(Colour15(31, 15, 15)));
}

TEST(EmulatedPicture, MosaicRepeatsTheBlocksFirstPixel) {
    Memories m;
    m.Io16(0x00, 0x0100);
    m.Io16(0x08, 0x40 | 8 << 8);  // mosaic on
    for (int px = 0; px < 8; ++px)
        for (int py = 0; py < 8; ++py) m.Pixel4(0, 1, px, py, py < 4 ? 1 + px : 8 + px);
    for (int i = 1; i < 16; ++i) m.Colour(i, Colour15(2 * i, 31 - 2 * i, i));
    m.FillMap(8, 1);
    m.Io16(0x4C, 0x0003);  // 4 pixels wide
    Picture p = Compose(m);
    for (int x : {0, 1, 2, 3}) EXPECT_EQ(p.At(x, 0), Shown(Colour15(2, 29, 1))) << x;
    EXPECT_EQ(p.At(4, 0), Shown(Colour15(10, 21, 5)));
    m.Io16(0x4C, 0x0050);  // 6 lines high
    p = Compose(m);
    EXPECT_EQ(p.At(1, 5), Shown(Colour15(4, 27, 2))) << "line 5 repeats line 0";
    EXPECT_EQ(p.At(1, 6), Shown(Colour15(18, 13, 9))) << "line 6 starts a block: pixel 1 of the tile's row 6";
    m.Io16(0x08, 8 << 8);  // mosaic off for the background
    EXPECT_EQ(Compose(m).At(1, 5), Shown(Colour15(18, 13, 9)));
}

}  // namespace

}  // namespace emulated_picture_test
