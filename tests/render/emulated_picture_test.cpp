// The emulated picture composed from small hand-set memories: text backgrounds with
// their palettes, flips, scroll (and its wrap) and map sizes, the modes and the end of
// the background tile area; priorities between backgrounds and sprites; sprite shapes,
// flips, mappings, affine sprites, boxes wrapping at line 256 and tiles wrapping within
// the sprite tile area; forced blank; windows 0 and 1 and the sprite window; blending,
// brightness and the per-line brightness a DMA0 table feeds into BLDY; mosaic of
// backgrounds and sprites. Every expected colour follows from the handheld's display
// rules and the colours put in; the memories are exact-size buffers, so a read past one
// is a fault under the address sanitizer.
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

// Only the switched-on text backgrounds of the mode show (mode 1: backgrounds 0 and 1),
// and their tiles come from the first 64 KB of video memory: a tile row ending at the
// area's last byte shows, one past it shows nothing, whatever the sprite tiles hold.
TEST(EmulatedPicture, BackgroundsShowWhatTheirModeAndTheirAreaHold) {
    const uint16_t c0 = Colour15(31, 0, 0), c1 = Colour15(0, 31, 0), c2 = Colour15(0, 0, 31);
    const auto layers = [&](uint16_t dispcnt) {
        Memories m;
        m.Io16(0x00, dispcnt);
        for (int b = 0; b < 3; ++b) {
            m.Io16(0x08 + 2 * b, b | (8 + b) << 8);
            m.FillMap(8 + b, 1 | b << 12);
        }
        m.FillTile4(0, 1, 1);
        m.Colour(1, c0);
        m.Colour(17, c1);
        m.Colour(33, c2);
        return Compose(m).At(5, 5);
    };
    EXPECT_EQ(layers(0x0200), Shown(c1)) << "background 0 switched off";
    EXPECT_EQ(layers(0x0401), Shown(kBackdrop)) << "mode 1 draws no text background 2";
    EXPECT_EQ(layers(0x0601), Shown(c1));
    EXPECT_EQ(layers(0x0402), Shown(kBackdrop)) << "mode 2 draws no text background";

    struct Case {
        bool colour256;
        uint16_t tile;
        bool shown;
    } const cases[] = {{true, 255, true}, {true, 256, false}, {false, 511, true}, {false, 512, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "256 colours " << c.colour256 << " tile " << c.tile);
        Memories m;
        m.Io16(0x00, 0x0100);
        m.Io16(0x08, 3 << 2 | 8 << 8 | (c.colour256 ? 0x80 : 0));  // character block 3: 0xC000
        m.FillMap(8, c.tile);
        // The area's last tile row (8 bytes or 4) and the sprite tiles after it.
        std::fill(m.vram.begin() + (c.colour256 ? 0xFFF8 : 0xFFFC), m.vram.end(), 0x11);
        m.Colour(0x11, c0);
        m.Colour(1, c0);
        const Picture p = Compose(m);
        for (int x : {0, 7}) EXPECT_EQ(p.At(x, 7), Shown(c.shown ? c0 : kBackdrop)) << x;  // row 7
        EXPECT_EQ(p.At(0, 6), Shown(kBackdrop));
    }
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
    m.Sprite(1, 40, 60, 1);
    EXPECT_EQ(Compose(m).At(40, 40), Shown(Colour15(0, 15, 15)));
    EXPECT_EQ(Compose(m).At(60, 40), Shown(green)) << "a normal sprite beside it does not";
    m.Sprite(1, 0x0200, 0, 0);
    // Brighter by 8/16: each channel moves half way to 31.
    m.Io16(0x50, 0x0081);
    m.Io16(0x54, 8);
    EXPECT_EQ(Compose(m).At(2, 2), Shown(Colour15(31, 15, 15)));
    m.Io16(0x54, 31);
    EXPECT_EQ(Compose(m).At(2, 2), Shown(Colour15(31, 31, 31))) << "levels past 16 count as 16";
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

// Background 0 (priority 0), 1 (priority 1) and 2 (priority 2) cover the screen, each in
// its own colour; what shows at a pixel tells which window's control holds there.
TEST(EmulatedPicture, WindowOneAndWindowZeroInFrontOfIt) {
    const uint16_t c0 = Colour15(31, 0, 0), c1 = Colour15(0, 31, 0), c2 = Colour15(0, 0, 31);
    struct Case {
        const char* what;
        uint16_t windows;  // DISPCNT bits 13-14
        uint16_t h0, v0, h1, v1;
        int x, y;
        uint16_t want;
    } const cases[] = {
        {"inside window 1", 0x4000, 0, 0, 0x0A32, 0x143C, 10, 20, c1},
        {"window 1's last pixel", 0x4000, 0, 0, 0x0A32, 0x143C, 49, 59, c1},
        {"right of window 1", 0x4000, 0, 0, 0x0A32, 0x143C, 50, 20, c2},
        {"left of window 1", 0x4000, 0, 0, 0x0A32, 0x143C, 9, 20, c2},
        {"below window 1", 0x4000, 0, 0, 0x0A32, 0x143C, 10, 60, c2},
        {"window 1 switched off", 0x0000, 0, 0, 0x0A32, 0x143C, 10, 20, c0},
        {"both: window 0 in front", 0x6000, 0x1E46, 0x2850, 0x0A32, 0x143C, 35, 45, c0},
        {"both: window 1 only", 0x6000, 0x1E46, 0x2850, 0x0A32, 0x143C, 15, 25, c1},
        {"both: window 0 only", 0x6000, 0x1E46, 0x2850, 0x0A32, 0x143C, 65, 75, c0},
        {"both: outside", 0x6000, 0x1E46, 0x2850, 0x0A32, 0x143C, 100, 100, c2},
        {"window 0 wraps: right part", 0x2000, 0xC828, 0x00A0, 0, 0, 210, 10, c0},
        {"window 0 wraps: left part", 0x2000, 0xC828, 0x00A0, 0, 0, 20, 10, c0},
        {"window 0 wraps: between", 0x2000, 0xC828, 0x00A0, 0, 0, 100, 10, c2},
        {"window 0 from past the right edge wraps", 0x2000, 0xFFF3, 0x00A0, 0, 0, 100, 10, c0},
        {"and ends past it", 0x2000, 0xFFF3, 0x00A0, 0, 0, 239, 10, c0},
        {"window 1 from past the bottom wraps", 0x4000, 0, 0, 0x0010, 0xE28E, 5, 141, c1},
        {"window 1 wraps down: bottom", 0x4000, 0, 0, 0x00F0, 0x960A, 5, 155, c1},
        {"window 1 wraps down: top", 0x4000, 0, 0, 0x00F0, 0x960A, 5, 9, c1},
        {"window 1 wraps down: between", 0x4000, 0, 0, 0x00F0, 0x960A, 5, 10, c2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memories m;
        m.Io16(0x00, 0x0700 | c.windows);
        for (int b = 0; b < 3; ++b) {
            m.Io16(0x08 + 2 * b, b | (8 + b) << 8);
            m.FillMap(8 + b, 1 | b << 12);
        }
        m.FillTile4(0, 1, 1);
        m.Colour(1, c0);
        m.Colour(17, c1);
        m.Colour(33, c2);
        m.Io16(0x40, c.h0);
        m.Io16(0x44, c.v0);
        m.Io16(0x42, c.h1);
        m.Io16(0x46, c.v1);
        m.Io16(0x48, 0x0607);  // window 0: all three; window 1: backgrounds 1 and 2
        m.Io16(0x4A, 0x0004);  // outside: background 2
        EXPECT_EQ(Compose(m).At(c.x, c.y), Shown(c.want));
    }
}

// The sprite window: the opaque pixels of sprites in mode 2 (never drawn themselves) take
// WINOUT's upper control; windows 0 and 1 are in front of it. With the sprite layer off
// there is no sprite window area, but the windows are on all the same: every pixel
// outside windows 0 and 1 takes WINOUT's outside control. Backgrounds 0 (priority 0)
// and 1 (priority 1) cover the screen; the window sprites are 16 x 16, at (40, 40) and
// (0, 80).
TEST(EmulatedPicture, TheSpriteWindowTakesWinoutsUpperControl) {
    const uint16_t c0 = Colour15(31, 0, 0), c1 = Colour15(0, 31, 0);
    struct Case {
        const char* what;
        uint16_t dispcnt;
        int x, y;
        uint16_t want;
    } const cases[] = {
        {"inside the sprite window", 0x9340, 45, 45, c0},
        {"outside it", 0x9340, 60, 45, c1},
        {"sprites off: no sprite window area, the outside control everywhere", 0x8340, 45, 45, c1},
        {"window 0 in front of it", 0xB340, 45, 45, c1},
        {"a second one at the left edge", 0x9340, 0, 85, c0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memories m;
        m.Io16(0x00, c.dispcnt);
        m.Io16(0x08, 0 | 8 << 8);
        m.Io16(0x0A, 1 | 9 << 8);
        m.FillMap(8, 1);
        m.FillMap(9, 1 | 1 << 12);
        m.FillTile4(0, 1, 1);
        m.Colour(1, c0);
        m.Colour(17, c1);
        for (int t = 0; t < 4; ++t) m.FillTile4(kObjTiles, 4 + t, 3);
        m.Colour(256 + 3, Colour15(31, 31, 31));
        m.Sprite(0, 0x0800 | 40, 40 | 1 << 14, 4);  // mode 2, 16 x 16
        m.Sprite(1, 0x0800 | 80, 0 | 1 << 14, 4);
        m.Io16(0x40, 0x0032);                       // window 0: x 0-49, y 0-49
        m.Io16(0x44, 0x0032);
        m.Io16(0x48, 0x0002);                       // inside window 0: background 1
        m.Io16(0x4A, 0x3F02);                       // outside: background 1; sprite window: all
        EXPECT_EQ(Compose(m).At(c.x, c.y), Shown(c.want));
    }
}

// With the sprite window on and no window sprite there is no sprite window area, also
// where the picture composed before had one: WINOUT's outside control (background 1 only)
// holds at every pixel. The first picture's window sprite covers the last line.
TEST(EmulatedPicture, WithoutWindowSpritesTheSpriteWindowIsEmpty) {
    const uint16_t c0 = Colour15(31, 0, 0), c1 = Colour15(0, 31, 0);
    Memories m;
    m.Io16(0x00, 0x9340);
    m.Io16(0x08, 0 | 8 << 8);
    m.Io16(0x0A, 1 | 9 << 8);
    m.FillMap(8, 1);
    m.FillMap(9, 1 | 1 << 12);
    m.FillTile4(0, 1, 1);
    m.Colour(1, c0);
    m.Colour(17, c1);
    for (int t = 0; t < 4; ++t) m.FillTile4(kObjTiles, 4 + t, 3);
    m.Sprite(0, 0x0800 | 150, 40 | 1 << 14, 4);  // mode 2, 16 x 16 at (40, 150)
    m.Io16(0x4A, 0x3F02);
    ASSERT_EQ(Compose(m).At(45, 159), Shown(c0));

    m.Sprite(0, 0x0200, 0, 0);
    const Picture p = Compose(m);
    for (int y : {0, 80, 159})
        for (int x : {40, 45, 55}) EXPECT_EQ(p.At(x, y), Shown(c1)) << x << ", " << y;
}

// A list scrolled by more than a screen: map line (line + VOFS) mod the map's height.
// Map row 25 of the first screen block holds tile 1 in palette 1, map row 0 in palette 2,
// map row 40 (the second block of a 64-row map one block wide) in palette 3; tile 1's row
// r is index r + 1, so a pixel tells the palette and the tile row. A 64 x 64 map's lower
// blocks are the third and fourth.
TEST(EmulatedPicture, VerticalScrollWrapsAtTheMapsHeight) {
    const auto colour = [](int bank, int index) { return Colour15(8 * bank, 3 * index, 5); };
    struct Case {
        int size, vofs, line;
        int bank, index;  // bank 0: the backdrop
    } const cases[] = {
        {0, 200, 0, 1, 1},  {0, 200, 7, 1, 8},  {0, 200, 8, 0, 0},  {0, 200, 56, 2, 1},
        {0, 203, 0, 1, 4},  {0, 203, 53, 2, 1}, {0, 511, 1, 2, 1},  {0, 511, 0, 0, 0},
        {2, 300, 20, 3, 1}, {2, 300, 0, 0, 0},  {2, 500, 12, 2, 1}, {2, 200, 0, 1, 1},
        {1, 200, 56, 2, 1}, {3, 200, 56, 0, 0}, {3, 300, 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " VOFS " << c.vofs << " line " << c.line);
        Memories m;
        m.Io16(0x00, 0x0100);
        m.Io16(0x08, 8 << 8 | c.size << 14);
        m.Io16(0x12, c.vofs);
        for (int r = 0; r < 8; ++r)
            for (int px = 0; px < 8; ++px) m.Pixel4(0, 1, px, r, r + 1);
        for (int tx = 0; tx < 32; ++tx) {
            m.MapEntry(8, tx, 25, 1 | 1 << 12);
            m.MapEntry(8, tx, 0, 1 | 2 << 12);
            m.MapEntry(9, tx, 8, 1 | 3 << 12);
        }
        for (int bank = 1; bank < 4; ++bank)
            for (int i = 1; i < 9; ++i) m.Colour(16 * bank + i, colour(bank, i));
        EXPECT_EQ(Compose(m).At(17, c.line), Shown(c.bank == 0 ? kBackdrop : colour(c.bank, c.index)));
    }
}

// Sprite tiles lie in the 32 KB from 0x10000 and the display reads them modulo that area:
// a tile at the last units continues at the area's start. The memories are exact-size
// heap buffers, so a read past one is a fault under the address sanitizer.
TEST(EmulatedPicture, SpriteTilesAtTheLastUnitsWrapWithinTheSpriteTileArea) {
    const uint16_t mark = Colour15(31, 31, 0);
    for (const bool colour256 : {false, true})
        for (const bool oneDimensional : {false, true})
            for (const int kind : {0, 1, 3})  // regular, affine, affine in a doubled box
                for (int shape = 0; shape < 3; ++shape)
                    for (int size = 0; size < 4; ++size)
                        for (const uint16_t tile : {1023, 1022}) {
                            SCOPED_TRACE(testing::Message() << "256 colours " << colour256 << " 1-D " << oneDimensional
                                                            << " kind " << kind << " shape " << shape << " size "
                                                            << size << " tile " << tile);
                            Memories m;
                            m.Io16(0x00, 0x1000 | (oneDimensional ? 0x40 : 0));
                            std::fill(m.vram.end() - 64, m.vram.end(), 0x22);
                            std::fill(m.vram.begin() + kObjTiles, m.vram.begin() + kObjTiles + 32, 0x11);
                            m.Affine(0, 256, 0, 0, 256);
                            m.Sprite(0, static_cast<uint16_t>(shape << 14 | (colour256 ? 0x2000 : 0) | kind << 8),
                                     static_cast<uint16_t>(size << 14), tile);
                            std::vector<uint8_t> io(m.io.begin(), m.io.begin() + 0x56);  // exactly what is read
                            EmuPictureSources s = m.Sources();
                            s.io = io.data();
                            EXPECT_EQ(Compose(s).drawn, 1);
                        }

    // An 8 x 8 256-colour sprite of tile 1023 (1-D): rows 0-3 are the last unit, rows 4-7
    // the first unit of the area.
    Memories m;
    m.Io16(0x00, 0x1040);
    std::fill(m.vram.begin() + kObjTiles, m.vram.begin() + kObjTiles + 32, 0x11);
    m.Colour(256 + 0x11, mark);
    m.Sprite(0, 0x2000 | 20, 30, 1023);
    Picture p = Compose(m);
    for (int row = 0; row < 8; ++row)
        for (int x : {30, 37}) EXPECT_EQ(p.At(x, 20 + row), Shown(row < 4 ? kBackdrop : mark)) << row;
    // 16 colours, 16 x 8 (1-D), tile 1023: its second tile is unit 0.
    m.Colour(257, mark);
    m.Sprite(0, 0x4000 | 20, 30, 1023);
    p = Compose(m);
    EXPECT_EQ(p.At(37, 20), Shown(kBackdrop));
    EXPECT_EQ(p.At(38, 20), Shown(mark));
}

// In 2-D mapping a 256-colour sprite's tile number has bit 0 ignored; in 1-D it counts.
TEST(EmulatedPicture, TwoDimensionalMappingIgnoresBitZeroOf256ColourTiles) {
    const uint16_t even = Colour15(31, 0, 0), odd = Colour15(0, 31, 0);
    for (const bool oneDimensional : {false, true}) {
        SCOPED_TRACE(oneDimensional ? "1-D" : "2-D");
        Memories m;
        m.Io16(0x00, 0x1000 | (oneDimensional ? 0x40 : 0));
        m.vram[kObjTiles + 32 * 4] = 1;  // unit 4, pixel (0, 0)
        m.vram[kObjTiles + 32 * 5] = 2;  // unit 5, pixel (0, 0)
        m.Colour(257, even);
        m.Colour(258, odd);
        m.Sprite(0, 0x2000 | 10, 10, 5);
        EXPECT_EQ(Compose(m).At(10, 10), Shown(oneDimensional ? odd : even));
    }
}

// Sprite boxes cover line y where (y - Y) mod 256 is below the box's height: a sprite at
// a negative y shows its lower rows at the top, and a 128-line box (a 64 x 64 affine
// sprite in a doubled box) from Y 150 shows at the bottom and again at the top.
TEST(EmulatedPicture, SpriteBoxesCoverLinesModulo256) {
    const uint16_t mark = Colour15(0, 31, 31);
    // 8 x 8 at y -4 (252): tile row r has index r + 1.
    Memories m;
    m.Io16(0x00, 0x1040);
    for (int r = 0; r < 8; ++r)
        for (int px = 0; px < 8; ++px) m.Pixel4(kObjTiles, 1, px, r, r + 1);
    for (int i = 1; i < 9; ++i) m.Colour(256 + i, Colour15(3 * i, 0, 31));
    m.Sprite(0, 252, 40, 1);
    Picture p = Compose(m);
    for (int line = 0; line < 4; ++line) EXPECT_EQ(p.At(40, line), Shown(Colour15(3 * (line + 5), 0, 31))) << line;
    EXPECT_EQ(p.At(40, 4), Shown(kBackdrop));

    // 64 x 64, every pixel index 1, magnified twice in its 128 x 128 box (factors 0.5).
    Memories a;
    a.Io16(0x00, 0x1040);
    for (int t = 0; t < 64; ++t) a.FillTile4(kObjTiles, t, 1);
    a.Colour(257, mark);
    a.Affine(0, 128, 0, 0, 128);
    struct Case {
        int top, line;
        bool shown;
    } const cases[] = {
        {150, 149, false}, {150, 150, true}, {150, 159, true}, {150, 0, true},  {150, 21, true},
        {150, 22, false},  {129, 129, true}, {129, 0, true},   {129, 1, false},
        {100, 99, false},  {100, 100, true}, {100, 159, true}, {100, 0, false},
    };
    for (const Case& c : cases) {
        a.Sprite(0, static_cast<uint16_t>(0x0300 | c.top), 3 << 14 | 60, 0);
        EXPECT_EQ(Compose(a).At(100, c.line), Shown(c.shown ? mark : kBackdrop)) << "Y " << c.top << " line " << c.line;
    }
}

// Sprite mosaic blocks lie on a grid fixed to the screen, as the backgrounds' do: screen
// pixel x shows the sprite's pixel at the block's first screen column x - x mod width
// (its first column where the block starts left of the sprite), and likewise for lines.
TEST(EmulatedPicture, SpriteMosaicBlocksFollowTheScreenGrid) {
    Memories m;
    m.Io16(0x00, 0x1040);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            m.Pixel4(kObjTiles, 1, c, r, c + 1);  // tile 1: the column
            m.Pixel4(kObjTiles, 2, c, r, r + 1);  // tile 2: the row
        }
    for (int i = 1; i < 9; ++i) m.Colour(256 + i, Colour15(3 * i, 31 - 3 * i, 0));
    const auto shows = [](int index) { return Shown(Colour15(3 * index, 31 - 3 * index, 0)); };

    m.Io16(0x4C, 0x0300);                 // sprites: blocks 4 pixels wide, 1 line high
    m.Sprite(0, 0x1000 | 10, 3, 1);       // mosaic, at x 3
    m.Sprite(1, 0x1000 | 30, 3, 2);
    Picture p = Compose(m);
    struct Column {
        int x, index;
    } const columns[] = {{3, 1}, {4, 2}, {7, 2}, {8, 6}, {10, 6}};
    for (const Column& c : columns) EXPECT_EQ(p.At(c.x, 10), shows(c.index)) << "x " << c.x;
    EXPECT_EQ(p.At(4, 35), shows(6)) << "1 line high: line 35 is row 5";

    m.Io16(0x4C, 0x3000);  // blocks 1 pixel wide, 4 lines high
    m.Sprite(1, 0x1000 | 10, 40, 2);  // at y 10
    p = Compose(m);
    struct Line {
        int y, index;
    } const lines[] = {{10, 1}, {11, 1}, {12, 3}, {15, 3}, {16, 7}, {17, 7}};
    for (const Line& l : lines) EXPECT_EQ(p.At(41, l.y), shows(l.index)) << "line " << l.y;
    EXPECT_EQ(p.At(5, 10), shows(3)) << "1 pixel wide: x 5 is column 2";

    m.Sprite(1, 10, 40, 2);  // mosaic off for this sprite
    EXPECT_EQ(Compose(m).At(41, 13), shows(4));
}

}  // namespace

}  // namespace emulated_picture_test
