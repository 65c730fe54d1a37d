// The texture slot table without a GL context: loads by kind (fixtures written by
// ImageMagick and gzip, see tests/data/pictures/make_fixtures.sh), the ROM image in
// slot 1, palette files, conversions, copies, fills and release. GL uploads are in
// gl_palette_test.cpp.
#include "render/texture_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/monster_effects.h"
#include "render/picture.h"
#include "render_test_support.h"

namespace texture_slots_test {

namespace {

namespace fs = std::filesystem;
using render_test::At;
using render_test::Bytes;
using render_test::Fixture;
using render_test::kSrcH;
using render_test::kSrcW;
using render_test::ReadFile;
using render_test::Rgba;
using render_test::SrcColour;
using render_test::SrcColourAlpha;
using render_test::WriteFile;

void PutLe32(Bytes& b, size_t at, uint32_t v) { render_test::Put32(b, at, v); }
void WriteGzip(const fs::path& path, const Bytes& bytes) { WriteFile(path, GzipMember(bytes, 9)); }

TextureSlot& Slot(int n) { return g_textureSlots[n]; }

class TextureSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_.emplace(true);
        GfxInitTextureSlots();
        PendingReset();
    }
    void TearDown() override {
        GfxReleaseAllTextureSlots();
        PendingReset();
        data_.reset();
    }
    void Put(const std::string& name, const Bytes& bytes) { data_->Write(name, bytes); }
    fs::path DataPath(const std::string& name) const { return data_->Path(name); }

    static void Load(int slot, const char* path, int kind) {
        GfxSetTextureSlotName(slot, path, kind);
        GfxLoadTextureSlot(slot);
    }

    std::optional<render_test::DataFolder> data_;
};

// ---- table and names ---------------------------------------------------------------------

TEST_F(TextureSlotTest, TextureSlotInitWritesNumbersAndEmptyTextures) {
    for (int i = 0; i < kTextureSlotCount; ++i) {
        ASSERT_EQ(Slot(i).number, i);
        ASSERT_EQ(Slot(i).texture, -1);
        ASSERT_EQ(Slot(i).bufferTexture[0], -1);
        ASSERT_EQ(Slot(i).bufferTexture[1], -1);
        ASSERT_EQ(Slot(i).pixels, nullptr);
    }
    for (int i = 4; i <= 10; ++i) EXPECT_EQ(*GfxSlotAddTexture(i), -1);
    EXPECT_EQ(GfxSlotAddTexture(3), nullptr);
    EXPECT_EQ(GfxSlotAddTexture(11), nullptr);
    EXPECT_EQ(GfxGetTextureSlot(236), &Slot(236));
    EXPECT_EQ(GfxGetTextureSlot(237), nullptr);
    EXPECT_EQ(GfxGetTextureSlot(-1), nullptr);
}

TEST_F(TextureSlotTest, TextureSlotNumbersOutsideTheTableDoNothing) {
    // Slot numbers reach the table from sprite tiles and other data: a number beside the
    // table must not touch the memory around it (the sanitizer build reports any access).
    Load(30, "pic/src_bmp8.bmp", kSlotKindBmp8);
    ASSERT_NE(Slot(30).pixels, nullptr);
    const std::vector<TextureSlot> before(g_textureSlots, g_textureSlots + kTextureSlotCount);
    const Bytes pixels30(Slot(30).pixels, Slot(30).pixels + Slot(30).blockSize);
    for (int bad : {-1, kTextureSlotCount, 1000, -100000}) {
        SCOPED_TRACE(bad);
        GfxSetTextureSlotName(bad, "pic/src_bmp8.bmp", kSlotKindBmp8);
        EXPECT_EQ(GfxSetTextureSlotSource(bad, "pic/src_bmp8.bmp", kSlotKindBmp8), 1) << "never loaded";
        GfxLoadTextureSlot(bad);
        GfxSetSlotCellSize(bad, 8, 8);
        GfxConvertSlotCell(bad, 0, 0, 1, 1);
        GfxRefreshTextureSlotRect(bad, 0, 0, -1, -1);
        GfxUploadTextureSlot(bad);
        GfxExpandSlotToRgba(bad);
        GfxSwapSlotTexture(bad);
        GfxCopyTextureSlot(bad, 30);
        GfxCopyTextureSlot(31, bad);
        GfxCopySlotPalette(bad, 30, 1);
        GfxCopySlotPalette(30, bad, 1);
        GfxCopySlotRect(bad, 0, 0, 30, 0, 0, 2, 2, 1);
        GfxCopySlotRect(30, 0, 0, bad, 0, 0, 2, 2, 1);
        GfxFillSlotRect(bad, 0, 0, 2, 2, 7);
        GfxCreateBlankSlot(bad, 4, 4);
        GfxReleaseTextureSlot(bad);
        GfxReleaseMonsterImageSlot(bad);
    }
    // Slot 31 was the destination of a copy from a bad source: released, as for any
    // source that cannot be copied. Nothing else changed.
    EXPECT_EQ(Slot(31).pixels, nullptr);
    for (int i = 0; i < kTextureSlotCount; ++i)
        ASSERT_EQ(std::memcmp(&before[i], &g_textureSlots[i], sizeof(TextureSlot)), 0) << "slot " << i;
    EXPECT_EQ(Bytes(Slot(30).pixels, Slot(30).pixels + Slot(30).blockSize), pixels30);
}

TEST_F(TextureSlotTest, TextureSlotSourceAnswersZeroOnlyForTheLoadedPath) {
    EXPECT_EQ(GfxSetTextureSlotSource(20, "pic/src_bmp8.bmp", 0), 1);
    GfxLoadTextureSlot(20);
    ASSERT_NE(Slot(20).pixels, nullptr);
    // Same path: nothing changes, whatever the kind.
    EXPECT_EQ(GfxSetTextureSlotSource(20, "pic/src_bmp8.bmp", 3), 0);
    EXPECT_EQ(Slot(20).kind, 0);
    EXPECT_EQ(GfxSetTextureSlotSource(20, "pic/src_bmp8.bmp.gz", 0), 1);
    // A failed load answers 1 again for the same name.
    EXPECT_EQ(GfxSetTextureSlotSource(21, "pic/missing.bmp", 0), 1);
    GfxLoadTextureSlot(21);
    EXPECT_EQ(Slot(21).pixels, nullptr);
    EXPECT_EQ(GfxSetTextureSlotSource(21, "pic/missing.bmp", 0), 1);
    // Names are cut to 63 characters.
    const std::string longName(100, 'n');
    GfxSetTextureSlotName(22, longName.c_str(), 5);
    EXPECT_EQ(std::string(Slot(22).fileName), longName.substr(0, 63));
    EXPECT_EQ(Slot(22).kind, 5);
}

// ---- kind 0: 8-bit BMP ---------------------------------------------------------------------

TEST_F(TextureSlotTest, TextureSlotBmpKeepsIndicesPaletteAndWorkingPalette) {
    struct {
        const char* file;
        uint16_t paletteBytes;
    } cases[] = {
        {"pic/src_bmp8.bmp", 1024},
        {"pic/src_bmp8.bmp.gz", 1024},
        {"pic/src_bmp8_short.bmp", 76},  // 19-entry colour table, data offset 130
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Load(30, c.file, kSlotKindBmp8);
        TextureSlot& s = Slot(30);
        ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
        EXPECT_EQ(s.allocation, s.pixels);
        EXPECT_EQ(s.kind, kSlotKindBmp8);
        EXPECT_EQ(s.width, kSrcW);
        EXPECT_EQ(s.height, kSrcH);
        EXPECT_EQ(s.paletteBytes, c.paletteBytes);
        EXPECT_EQ(s.blockSize, uint32_t(kSrcW * kSrcH + c.paletteBytes));
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x) {
                const int index = s.pixels[c.paletteBytes + y * kSrcW + x];
                ASSERT_LT(index * 4, c.paletteBytes);
                if (index == 0) continue;  // entry 0 is made transparent (below)
                ASSERT_EQ(At(s.pixels + 4 * index), SrcColour(x, y)) << x << "," << y;
            }
        // Entry 0 goes through the transparency rule of the sprite code.
        EXPECT_EQ(s.pixels[3], 0);
        // The working palette is the block's first 1024 bytes: with a short colour table
        // its tail holds index bytes of the picture, then zeros past the block.
        ASSERT_NE(s.workingPalette, nullptr);
        const uint32_t copied = std::min<uint32_t>(1024, s.blockSize);
        EXPECT_EQ(Bytes(s.workingPalette, s.workingPalette + copied), Bytes(s.pixels, s.pixels + copied));
        EXPECT_TRUE(std::all_of(s.workingPalette + copied, s.workingPalette + 1024, [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(TextureSlotTest, TextureSlotBmpUnsupportedOrDamagedLeavesTheSlotWithoutPixels) {
    struct {
        const char* name;
        const char* fixture;
        std::function<void(Bytes&)> mutate;
        const char* message;
    } cases[] = {
        {"4-bit", "src_bmp4.bmp", [](Bytes&) {}, "only 8-bit BMP pictures are supported (this one has 4"},
        {"24-bit", "src_bmp24.bmp", [](Bytes&) {}, "this one has 24"},
        {"rle v5", "src_bmp8_rle_v5.bmp", [](Bytes&) {}, "info header of 124 bytes"},
        {"rle", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 30, 1); }, "compressed BMP"},
        {"empty", "src_bmp8.bmp", [](Bytes& b) { b.clear(); }, "shorter than its 54-byte header"},
        {"not bm", "src_bmp8.bmp", [](Bytes& b) { b[0] = 'X'; }, "not a BMP file"},
        {"rows cut", "src_bmp8.bmp", [](Bytes& b) { b.resize(b.size() - 8); }, "rows run past the end"},
        {"palette cut", "src_bmp8.bmp", [](Bytes& b) { b.resize(600); }, "rows run past the end"},
        {"offset below header", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 10, 40); }, "offset 40 is out of range"},
        {"offset huge", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 10, 0xFFFFFFF0); }, "out of range"},
        {"width huge", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 18, 0xFFFF); }, "rows run past the end"},
        {"width 70000", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 18, 70000); }, "larger than 65535"},
        {"zero width", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 18, 0); }, "no pixels"},
        {"top-down", "src_bmp8.bmp", [](Bytes& b) { PutLe32(b, 22, uint32_t(-5)); }, "top-down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Fixture(c.fixture);
        c.mutate(bytes);
        Put("bad/x.bmp", bytes);
        GfxSetLastPictureError("");
        Load(40, "bad/x.bmp", kSlotKindBmp8);
        EXPECT_EQ(Slot(40).pixels, nullptr);
        EXPECT_EQ(Slot(40).allocation, nullptr);
        EXPECT_EQ(Slot(40).workingPalette, nullptr);
        EXPECT_NE(GfxLastPictureError().find(c.message), std::string::npos) << GfxLastPictureError();
        EXPECT_NE(GfxLastPictureError().find("texture slot 40 \"bad/x.bmp\""), std::string::npos);
    }
}

// ---- kinds 2 and 3: TGA ----------------------------------------------------------------------

TEST_F(TextureSlotTest, TextureSlotColourMappedTgaBecomesRgbaThroughTheWorkingPalette) {
    for (const char* file : {"pic/src_cmap.tga", "pic/src_cmap_top.tga", "pic/src_cmap_id.tga", "pic/src_cmap.tga.gz"}) {
        SCOPED_TRACE(file);
        // The top-origin file holds its rows top row first; its origin bit is not
        // consulted, so it reads upside down.
        const bool flipped = std::strstr(file, "_top") != nullptr;
        Load(4, file, kSlotKindTgaMapped);
        TextureSlot& s = Slot(4);
        ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
        EXPECT_EQ(s.kind, kSlotKindExpanded);
        EXPECT_EQ(s.paletteBytes, 19 * 4);  // the colour map's size stays recorded
        EXPECT_EQ(s.blockSize, uint32_t(kSrcW * kSrcH * 4));
        EXPECT_EQ(s.allocation, s.pixels);
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x)
                ASSERT_EQ(At(s.pixels + 4 * (y * kSrcW + x)), SrcColour(x, flipped ? kSrcH - 1 - y : y)) << x << "," << y;
        ASSERT_NE(s.workingPalette, nullptr);
        // The working palette starts with the colour map in R, G, B, A order.
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x) {
                const Rgba c = SrcColour(x, y);
                bool found = false;
                for (int i = 0; i < 19 && !found; ++i) found = At(s.workingPalette + 4 * i) == c;
                ASSERT_TRUE(found) << x << "," << y;
            }
        // Entry 255 of the working palette is made transparent before the expansion.
        EXPECT_EQ(s.workingPalette[4 * 255 + 3], 0);
    }
}

TEST_F(TextureSlotTest, TextureSlotColourMapWith32BitEntriesKeepsItsAlpha) {
    Load(5, "pic/src_cmap32.tga", kSlotKindTgaMapped);
    TextureSlot& s = Slot(5);
    ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) {
            const Rgba got = At(s.pixels + 4 * (y * kSrcW + x));
            const Rgba want = SrcColour(x, y);
            ASSERT_EQ((Rgba{got.r, got.g, got.b, 255}), want);
            int index = 0;
            while (index < 19 && !(At(s.workingPalette + 4 * index) == got)) ++index;
            ASSERT_LT(index, 19);
            EXPECT_EQ(got.a, 255 - 8 * index);
        }
}

TEST_F(TextureSlotTest, TextureSlotTrueColourTgaReadsRowsBottomUpWhateverTheOrigin) {
    struct {
        const char* file;
        bool alpha;
    } cases[] = {{"pic/src_rgb24.tga", false},
                 {"pic/src_rgb24_top.tga", false},
                 {"pic/src_rgba32.tga", true},
                 {"pic/src_rgba32_top.tga", true},
                 {"pic/src_rgba32.tga.gz", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Load(2, c.file, kSlotKindTgaRgba);
        TextureSlot& s = Slot(2);
        ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
        EXPECT_EQ(s.kind, kSlotKindTgaRgba);
        EXPECT_EQ(s.paletteBytes, 0);
        EXPECT_EQ(s.blockSize, uint32_t(kSrcW * kSrcH * 4));
        EXPECT_EQ(s.workingPalette, nullptr);
        // The top-origin files hold their rows top row first and read upside down.
        const bool flipped = std::strstr(c.file, "_top") != nullptr;
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x) {
                const int sy = flipped ? kSrcH - 1 - y : y;
                ASSERT_EQ(At(s.pixels + 4 * (y * kSrcW + x)), c.alpha ? SrcColourAlpha(x, sy) : SrcColour(x, sy))
                    << x << "," << y;
            }
    }
}

// The rows of a TGA picture are read bottom row first and left to right whatever the
// file's origin bits say: the first file row becomes the last picture row.
TEST_F(TextureSlotTest, TextureSlotTgaRowsAreBottomUpWhateverTheOriginBits) {
    // 2 x 2 pictures whose file rows are A (colours 0, 1) then B (colours 2, 3).
    const uint8_t colours[4][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    auto mapped = [&](uint8_t descriptor) {
        Bytes f(18 + 4 * 3 + 4, 0);
        f[1] = 1, f[2] = 1;
        render_test::Put16(f, 5, 4);
        f[7] = 24;
        render_test::Put16(f, 12, 2), render_test::Put16(f, 14, 2);
        f[16] = 8, f[17] = descriptor;
        for (int i = 0; i < 4; ++i)
            for (int ch = 0; ch < 3; ++ch) f[18 + 3 * i + ch] = colours[i][2 - ch];  // B, G, R
        for (int i = 0; i < 4; ++i) f[30 + i] = uint8_t(i);
        return f;
    };
    auto trueColour = [&](uint8_t descriptor) {
        Bytes f(18 + 4 * 4, 0);
        f[2] = 2;
        render_test::Put16(f, 12, 2), render_test::Put16(f, 14, 2);
        f[16] = 32, f[17] = descriptor;
        for (int i = 0; i < 4; ++i) {
            for (int ch = 0; ch < 3; ++ch) f[18 + 4 * i + ch] = colours[i][2 - ch];
            f[18 + 4 * i + 3] = 255;
        }
        return f;
    };
    // Picture row 0 is file row B, row 1 file row A; columns keep the file's order.
    const int wantColour[4] = {2, 3, 0, 1};
    for (uint8_t descriptor : {0x00, 0x20, 0x10, 0x30}) {
        for (int kind : {int(kSlotKindTgaMapped), int(kSlotKindTgaRgba)}) {
            SCOPED_TRACE(testing::Message() << "descriptor " << int(descriptor) << " kind " << kind);
            Put("tga/x.tga", kind == kSlotKindTgaMapped ? mapped(descriptor) : trueColour(descriptor));
            Load(6, "tga/x.tga", kind);
            TextureSlot& s = Slot(6);
            ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
            for (int p = 0; p < 4; ++p) {
                const uint8_t* c = colours[wantColour[p]];
                EXPECT_EQ(At(s.pixels + 4 * p), (Rgba{c[0], c[1], c[2], 255})) << "pixel " << p;
            }
        }
    }
}

TEST_F(TextureSlotTest, TextureSlotTgaOfTheWrongLayoutIsRefused) {
    struct {
        const char* file;
        int kind;
        const char* message;
    } cases[] = {
        {"pic/src_rgb16.tga", kSlotKindTgaRgba, "16 bits per pixel are not supported"},
        {"pic/src_cmap.tga", kSlotKindTgaRgba, "not an uncompressed true-colour TGA"},
        {"pic/src_rgb24.tga", kSlotKindTgaMapped, "not an uncompressed colour-mapped TGA"},
        {"pic/src_cmap_rle.tga", kSlotKindTgaMapped, "run-length encoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Load(3, c.file, c.kind);
        EXPECT_EQ(Slot(3).pixels, nullptr);
        EXPECT_NE(GfxLastPictureError().find(c.message), std::string::npos) << GfxLastPictureError();
    }
    Bytes cut = Fixture("src_rgba32.tga");
    cut.resize(cut.size() - 1);
    Put("bad/cut.tga", cut);
    Load(3, "bad/cut.tga", kSlotKindTgaRgba);
    EXPECT_EQ(Slot(3).pixels, nullptr);
    EXPECT_NE(GfxLastPictureError().find("run past the end"), std::string::npos) << GfxLastPictureError();
}

// ---- kind 4: field map file, kind 5: raw -----------------------------------------------------

// A field map file: palette (unused), 512 x 512 indices stored bottom row first (the
// index of file row r, column c is (r + c) & 0xFF), 4096 colours B, G, R, x; with
// `cellBytes` > 0 also the extra block.
Bytes MakeFieldMap(uint32_t cellBytes) {
    Bytes f(kFieldMapBaseSize + (cellBytes ? cellBytes + 1024 + 2 * 262144 : 0), 0);
    for (int i = 0; i < 1024; ++i) f[i] = 0xEE;
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c) f[1024 + r * 512 + c] = uint8_t(r + c);
    for (int i = 0; i < 4096; ++i) {
        f[kFieldMapColourTable + 4 * i + 0] = uint8_t(i);       // B
        f[kFieldMapColourTable + 4 * i + 1] = uint8_t(i >> 4);  // G
        f[kFieldMapColourTable + 4 * i + 2] = uint8_t(i >> 8);  // R
        f[kFieldMapColourTable + 4 * i + 3] = 0x55;
    }
    if (cellBytes) {
        for (uint32_t i = 0; i < cellBytes; ++i) f[kFieldMapBaseSize + i] = uint8_t(i * 7);
        const size_t pal = kFieldMapBaseSize + cellBytes;
        for (int i = 0; i < 256; ++i) f[pal + 4 * i] = 1, f[pal + 4 * i + 1] = 2, f[pal + 4 * i + 2] = uint8_t(i);
        for (int p = 0; p < 2; ++p)
            for (int r = 0; r < 512; ++r)
                for (int c = 0; c < 512; ++c) f[pal + 1024 + p * 262144 + r * 512 + c] = uint8_t(r * 3 + c + p);
    }
    return f;
}

TEST_F(TextureSlotTest, TextureSlotFieldMapFileWithAndWithoutExtraBlock) {
    uint8_t* wram = EmuMemory::WorkRam();
    wram[0x86] = 9, wram[0x87] = 7, wram[0x88] = 3, wram[0x89] = 1;  // 10 x 8 + 4 x 2 = 88 bytes
    const uint32_t cells = 88;
    Put("map/plain.bin", MakeFieldMap(0));
    Put("map/extra.bin", MakeFieldMap(cells));

    Load(146, "map/plain.bin", kSlotKindFieldMap);
    TextureSlot& s = Slot(146);
    ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
    EXPECT_EQ(s.blockSize, kFieldMapBaseSize);
    EXPECT_EQ(s.extra, nullptr);
    EXPECT_EQ(s.extraLength, 0);
    EXPECT_EQ(s.width, 512);
    EXPECT_EQ(s.paletteBytes, 1024);
    EXPECT_EQ(s.workingPalette, nullptr);
    // Top picture row = last file row.
    EXPECT_EQ(s.pixels[1024 + 0], uint8_t(511));
    EXPECT_EQ(s.pixels[1024 + 511 * 512 + 3], 3);
    // Colours: R, G, B with alpha 0 on every 16th; the first 256 also at the block's start.
    EXPECT_EQ(At(s.pixels + kFieldMapColourTable + 4 * 0x123), (Rgba{0x01, 0x12, 0x23, 255}));
    EXPECT_EQ(At(s.pixels + kFieldMapColourTable + 4 * 0x120), (Rgba{0x01, 0x12, 0x20, 0}));
    EXPECT_EQ(At(s.pixels + 4 * 0x21), (Rgba{0x00, 0x02, 0x21, 255}));
    EXPECT_EQ(At(s.pixels + 4 * 0x30), (Rgba{0x00, 0x03, 0x30, 0}));

    Load(146, "map/extra.bin", kSlotKindFieldMap);
    ASSERT_NE(s.pixels, nullptr) << GfxLastPictureError();
    EXPECT_EQ(s.blockSize, cells + kFieldMapExtraFixed);
    ASSERT_EQ(s.extra, s.pixels + kFieldMapBaseSize);
    EXPECT_EQ(s.extraLength, cells);
    EXPECT_EQ(s.extra[5], 35);
    const uint8_t* palette = s.extra + cells;
    EXPECT_EQ(At(palette + 0), (Rgba{0, 2, 1, 0}));
    EXPECT_EQ(At(palette + 4 * 9), (Rgba{9, 2, 1, 255}));
    const uint8_t* second = palette + 1024 + 262144;
    EXPECT_EQ(second[0], uint8_t(511 * 3 + 1));  // top row = last file row
    EXPECT_EQ(second[511 * 512 + 10], uint8_t(10 + 1));

    // Shorter than the layer sizes in work RAM say: refused.
    Bytes shortMap = MakeFieldMap(cells);
    shortMap.resize(shortMap.size() - 1);
    Put("map/short.bin", shortMap);
    Load(146, "map/short.bin", kSlotKindFieldMap);
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_NE(GfxLastPictureError().find("shorter than the"), std::string::npos) << GfxLastPictureError();
    Put("map/tiny.bin", Bytes(1000, 0));
    Load(146, "map/tiny.bin", kSlotKindFieldMap);
    EXPECT_EQ(s.pixels, nullptr);
    std::memset(wram + 0x86, 0, 4);
}

TEST_F(TextureSlotTest, TextureSlotRawKindKeepsTheFileBytes) {
    Put("raw/anim.bin", Bytes{1, 2, 3, 4, 5});
    Load(150, "raw/anim.bin", kSlotKindRaw);
    ASSERT_NE(Slot(150).pixels, nullptr);
    EXPECT_EQ(Slot(150).blockSize, 5u);
    EXPECT_EQ(Bytes(Slot(150).pixels, Slot(150).pixels + 5), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(Slot(150).width, 0);
    EXPECT_EQ(Slot(150).workingPalette, nullptr);
    // Unknown kinds load nothing.
    Load(151, "raw/anim.bin", 6);
    EXPECT_EQ(Slot(151).pixels, nullptr);
}

// ---- kind 1: the ROM image -------------------------------------------------------------------

TEST_F(TextureSlotTest, TextureSlotRomImageLoadsIntoEmulatedRom) {
    uint8_t* rom = EmuMemory::Rom();
    std::memset(rom, 0xA5, kEmuRomSize);
    Bytes image(300000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 31 + (i >> 9));
    WriteGzip(DataPath("misc/rom.bin.gz"), image);

    ASSERT_EQ(GfxLoadRomImageSlot(), 1) << GfxLastPictureError();
    TextureSlot& s = Slot(1);
    EXPECT_STREQ(s.fileName, "misc/rom.bin.gz");
    EXPECT_EQ(s.kind, kSlotKindRom);
    EXPECT_EQ(s.pixels, rom);
    EXPECT_EQ(s.allocation, nullptr);
    EXPECT_EQ(s.blockSize, kEmuRomSize);
    EXPECT_EQ(Bytes(rom, rom + image.size()), image);
    EXPECT_EQ(rom[image.size()], 0xA5);  // the rest of the region is untouched
    // The ROM reads through the memory map at 0x08000000.
    EXPECT_EQ(EmuMemory::Host(EmuRegion::Rom), rom);

    // Release owns nothing: the image stays.
    GfxReleaseTextureSlot(1);
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_EQ(Bytes(rom, rom + image.size()), image);
}

TEST_F(TextureSlotTest, TextureSlotRomImageThatCannotBeReadLeavesTheRegionAlone) {
    uint8_t* rom = EmuMemory::Rom();
    std::memset(rom, 0x5A, 4096);
    struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"missing", [](const fs::path&) {}},
        {"larger than 8 MB", [](const fs::path& p) { WriteGzip(p, Bytes(kEmuRomSize + 1, 1)); }},
        {"damaged gzip",
         [](const fs::path& p) {
             WriteGzip(p, Bytes(5000, 7));
             Bytes b = ReadFile(p);
             b[b.size() - 6] ^= 0xFF;  // CRC-32 of the trailer
             WriteFile(p, b);
         }},
        // Cut short on disk with a zero-filled tail: the last four bytes, read as the
        // trailer's length, say 0, so only inflating the member shows the damage.
        {"cut short, zero tail",
         [](const fs::path& p) {
             Bytes pattern(50000);
             for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * i >> 3);
             WriteGzip(p, pattern);
             Bytes b = ReadFile(p);
             b.resize(b.size() / 2);
             b.insert(b.end(), 8, 0);
             WriteFile(p, b);
         }},
        {"empty", [](const fs::path& p) { WriteGzip(p, Bytes()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(DataPath("misc/rom.bin.gz"));
        c.make(DataPath("misc/rom.bin.gz"));
        GfxSetLastPictureError("");
        EXPECT_EQ(GfxLoadRomImageSlot(), 0);
        EXPECT_EQ(Slot(1).pixels, nullptr);
        EXPECT_TRUE(std::all_of(rom, rom + 4096, [](uint8_t b) { return b == 0x5A; }));
        EXPECT_NE(GfxLastPictureError().find("misc/rom.bin.gz"), std::string::npos) << GfxLastPictureError();
    }
}

// ---- whole files and palette files -----------------------------------------------------------

TEST_F(TextureSlotTest, TextureSlotReadWholeFile) {
    uint32_t size = 12345;
    uint8_t* file = GfxReadWholeFile("pic/src_bmp8.bmp.gz", nullptr, &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Bytes(file, file + size), Fixture("src_bmp8.bmp"));
    std::free(file);
    // Missing: null, size untouched.
    size = 12345;
    EXPECT_EQ(GfxReadWholeFile("pic/none.bin", nullptr, &size), nullptr);
    EXPECT_EQ(size, 12345u);
    // A given buffer is filled only when the file fits.
    uint8_t buffer[200] = {};
    EXPECT_EQ(GfxReadWholeFile("pic/src_cmap.tga", buffer, &size, sizeof buffer), buffer);
    EXPECT_EQ(size, 110u);
    EXPECT_EQ(GfxReadWholeFile("pic/src_bmp8.bmp", buffer, &size, sizeof buffer), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(TextureSlotTest, TextureSlotPaletteFiles) {
    uint8_t out[1024];
    // BMP: 256 entries from byte 54; entry 0 cleared.
    {
        std::memset(out, 0x77, sizeof out);
        ASSERT_EQ(GfxLoadPaletteFile(out, "pic/c256_bmp8.bmp"), 1);
        EXPECT_EQ(At(out), (Rgba{0, 0, 0, 0}));
        const Bytes bmp = Fixture("c256_bmp8.bmp");
        for (int i = 1; i < 256; ++i)
            ASSERT_EQ(At(out + 4 * i), (Rgba{bmp[54 + 4 * i + 2], bmp[54 + 4 * i + 1], bmp[54 + 4 * i], 255})) << i;
    }
    // Gzip-compressed: the test looks for ".bmp" anywhere in the name.
    std::memset(out, 0x77, sizeof out);
    ASSERT_EQ(GfxLoadPaletteFile(out, "pic/src_bmp8.bmp.gz"), 1);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[7], 255);

    // TGA with 24-bit and 32-bit colour-map entries.
    ASSERT_EQ(GfxLoadPaletteFile(out, "pic/c256_cmap.tga"), 1);
    const Bytes tga = Fixture("c256_cmap.tga");
    EXPECT_EQ(At(out), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(At(out + 4 * 200), (Rgba{tga[18 + 600 + 2], tga[18 + 600 + 1], tga[18 + 600], 255}));
    Bytes tga32(18 + 1024, 0);
    tga32[7] = 32;
    tga32[18 + 4 * 5 + 0] = 1, tga32[18 + 4 * 5 + 1] = 2, tga32[18 + 4 * 5 + 2] = 3, tga32[18 + 4 * 5 + 3] = 4;
    Put("t/pal32.tga", tga32);
    ASSERT_EQ(GfxLoadPaletteFile(out, "t/pal32.tga"), 1);
    EXPECT_EQ(At(out + 20), (Rgba{3, 2, 1, 4}));

    // Neither ".bmp" nor ".tga": success, output untouched. Missing or short: 0, untouched.
    std::memset(out, 0x77, sizeof out);
    EXPECT_EQ(GfxLoadPaletteFile(out, "pic/src_pal.png"), 1);
    EXPECT_EQ(GfxLoadPaletteFile(out, "pic/none.bmp"), 0);
    EXPECT_EQ(GfxLoadPaletteFile(out, "pic/src_cmap.tga"), 0);  // 19 entries: too short for 256
    EXPECT_NE(GfxLastPictureError().find("too short"), std::string::npos);
    EXPECT_TRUE(std::all_of(out, out + 1024, [](uint8_t b) { return b == 0x77; }));
}

// ---- conversion, copies, fills ---------------------------------------------------------------

// A blank paletted 6 x 4 slot whose pixel (x, y) holds index 10 y + x and whose working
// palette entry i is (i, 2i, 3i, 255).
void MakeTestPicture(int slot, int w = 6, int h = 4) {
    GfxCreateBlankSlot(slot, w, h);
    TextureSlot& s = g_textureSlots[slot];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.pixels[1024 + y * w + x] = uint8_t(10 * y + x);
    for (int i = 0; i < 256; ++i) {
        const uint8_t e[4] = {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 255};
        std::memcpy(s.workingPalette + 4 * i, e, 4);
        std::memcpy(s.pixels + 4 * i, e, 4);
    }
}

TEST_F(TextureSlotTest, TextureSlotBlankSlotLayout) {
    GfxSetTextureSlotName(195, "old.bmp", 7);
    g_textureSlots[195].depthTest = 1;
    GfxCreateBlankSlot(195, 32, 16);
    TextureSlot& s = Slot(195);
    ASSERT_NE(s.pixels, nullptr);
    EXPECT_EQ(s.kind, kSlotKindBmp8);  // always a paletted picture
    EXPECT_EQ(s.blockSize, 32u * 16 + 1024);
    EXPECT_EQ(s.paletteBytes, 1024);
    EXPECT_STREQ(s.fileName, "");
    EXPECT_EQ(s.drawWidth, 32);
    EXPECT_EQ(s.drawHeight, 16);
    EXPECT_EQ(s.depthTest, 0);
    EXPECT_TRUE(std::all_of(s.workingPalette, s.workingPalette + 1024, [](uint8_t b) { return b == 0; }));
    GfxCreateBlankSlot(196, 0, 5);
    EXPECT_EQ(Slot(196).pixels, nullptr);
}

TEST_F(TextureSlotTest, TextureSlotConvertCellUsesTheWorkingPalette) {
    MakeTestPicture(50);
    GfxSetSlotCellSize(50, 4, 4);
    TextureSlot& s = Slot(50);
    s.workingPalette[4 * 12 + 0] = 99;  // a colour effect rewrote entry 12
    GfxConvertSlotCell(50, 1, 1, 3, 2);
    const uint8_t* cell = s.cellBuffer;
    EXPECT_EQ(At(cell + 0), (Rgba{11, 22, 33, 255}));      // (1, 1): index 11
    EXPECT_EQ(At(cell + 4 * 1), (Rgba{99, 24, 36, 255}));  // (2, 1): the rewritten entry 12
    EXPECT_EQ(At(cell + 4 * 2), (Rgba{13, 26, 39, 255}));  // (3, 1)
    EXPECT_EQ(At(cell + 4 * 3), (Rgba{21, 42, 63, 255}));  // (1, 2): packed rows of 3
    // Rectangles beyond the picture or the cell buffer write nothing.
    std::memset(s.cellBuffer, 0xCC, 64);
    GfxConvertSlotCell(50, 4, 0, 3, 1);
    GfxConvertSlotCell(50, 0, 0, 5, 4);
    GfxConvertSlotCell(50, -1, 0, 2, 2);
    EXPECT_TRUE(std::all_of(s.cellBuffer, s.cellBuffer + 64, [](uint8_t b) { return b == 0xCC; }));

    // Kind 7 copies its RGBA pixels.
    GfxExpandSlotToRgba(50);
    EXPECT_EQ(s.kind, kSlotKindExpanded);
    EXPECT_EQ(s.blockSize, 6u * 4 * 4);
    EXPECT_EQ(At(s.pixels + 4 * (6 + 2)), (Rgba{99, 24, 36, 255}));
    GfxConvertSlotCell(50, 2, 1, 2, 1);
    EXPECT_EQ(At(s.cellBuffer), (Rgba{99, 24, 36, 255}));
    EXPECT_EQ(At(s.cellBuffer + 4), (Rgba{13, 26, 39, 255}));
}

TEST_F(TextureSlotTest, TextureSlotCopySlot) {
    MakeTestPicture(60);
    TextureSlot& src = Slot(60);
    std::strcpy(src.fileName, "pic/x.bmp");
    src.drawOffsetX = 3, src.sourceY = 4, src.drawHeight = 9;
    src.depthTest = 1;
    src.texture = 1234;  // not copied
    GfxCopyTextureSlot(61, 60);
    src.texture = -1;
    TextureSlot& dst = Slot(61);
    ASSERT_NE(dst.pixels, nullptr);
    EXPECT_NE(dst.pixels, src.pixels);
    EXPECT_EQ(Bytes(dst.pixels, dst.pixels + dst.blockSize), Bytes(src.pixels, src.pixels + src.blockSize));
    EXPECT_STREQ(dst.fileName, "pic/x.bmp");
    EXPECT_EQ(dst.drawOffsetX, 3);
    EXPECT_EQ(dst.sourceY, 4);
    EXPECT_EQ(dst.drawHeight, 9);
    EXPECT_EQ(dst.texture, -1);
    EXPECT_EQ(dst.depthTest, 0);
    EXPECT_EQ(Bytes(dst.workingPalette, dst.workingPalette + 1024), Bytes(dst.pixels, dst.pixels + 1024));

    // An RGBA slot keeps its colours: the copy takes the source's working palette.
    GfxExpandSlotToRgba(60);
    GfxCopyTextureSlot(62, 60);
    EXPECT_EQ(Slot(62).kind, kSlotKindExpanded);
    EXPECT_EQ(Bytes(Slot(62).workingPalette, Slot(62).workingPalette + 1024),
              Bytes(src.workingPalette, src.workingPalette + 1024));

    // Other kinds (and empty sources) leave the destination released.
    Load(2, "pic/src_rgb24.tga", kSlotKindTgaRgba);
    GfxCopyTextureSlot(61, 2);
    EXPECT_EQ(dst.pixels, nullptr);
    GfxCopyTextureSlot(61, 100);
    EXPECT_EQ(dst.pixels, nullptr);
}

TEST_F(TextureSlotTest, TextureSlotCopyRectCutsToBothPictures) {
    MakeTestPicture(70, 6, 4);
    GfxCreateBlankSlot(71, 4, 3);
    Slot(70).depthTest = 1;
    struct {
        int dx, dy, sx, sy, w, h;
        std::vector<int> changed;  // destination pixels written, y * 4 + x
    } cases[] = {
        {0, 0, 0, 0, 2, 2, {0, 1, 4, 5}},
        {2, 1, 4, 2, 10, 10, {6, 7, 10, 11}},  // cut to 2 x 2 by both pictures
        {3, 2, 0, 0, 5, 5, {11}},
        {4, 0, 0, 0, 1, 1, {}},   // dx outside
        {0, 0, 6, 0, 1, 1, {}},   // sx outside
        {-1, 0, 0, 0, 2, 2, {}},  // negative
        {0, 0, 0, 0, 0, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << " <- " << c.sx << "," << c.sy);
        std::memset(Slot(71).pixels + 1024, 0xFF, 12);
        Slot(71).depthTest = 0;
        GfxCopySlotRect(71, c.dx, c.dy, 70, c.sx, c.sy, c.w, c.h, 0);
        for (int i = 0; i < 12; ++i) {
            const int x = i % 4, y = i / 4;
            const bool written = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
            const uint8_t want = written ? uint8_t(10 * (c.sy + y - c.dy) + (c.sx + x - c.dx)) : 0xFF;
            ASSERT_EQ(Slot(71).pixels[1024 + i], want) << i;
        }
        EXPECT_EQ(Slot(71).depthTest, c.changed.empty() ? 0 : 1);
    }
    // With the palette: block and working palette follow the source.
    GfxCopySlotRect(71, 0, 0, 70, 0, 0, 1, 1, 1);
    EXPECT_EQ(Bytes(Slot(71).pixels, Slot(71).pixels + 1024), Bytes(Slot(70).pixels, Slot(70).pixels + 1024));
    EXPECT_EQ(At(Slot(71).workingPalette + 4 * 7), (Rgba{7, 14, 21, 255}));
    // Mixed kinds do nothing.
    GfxExpandSlotToRgba(70);
    Slot(71).pixels[1024] = 0xAB;
    GfxCopySlotRect(71, 0, 0, 70, 0, 0, 2, 2, 0);
    EXPECT_EQ(Slot(71).pixels[1024], 0xAB);
}

TEST_F(TextureSlotTest, TextureSlotFillRectAndCopyPalette) {
    MakeTestPicture(80);
    GfxFillSlotRect(80, 4, 2, 10, 10, 0x42);  // cut to 2 x 2
    const uint8_t* idx = Slot(80).pixels + 1024;
    EXPECT_EQ(idx[2 * 6 + 4], 0x42);
    EXPECT_EQ(idx[3 * 6 + 5], 0x42);
    EXPECT_EQ(idx[2 * 6 + 3], 23);
    GfxFillSlotRect(80, 6, 0, 1, 1, 0x11);  // x outside: nothing
    GfxFillSlotRect(80, -1, 0, 3, 1, 0x11);
    EXPECT_EQ(idx[0], 0);
    EXPECT_EQ(idx[1], 1);
    // RGBA slots store the working-palette entry.
    GfxExpandSlotToRgba(80);
    GfxFillSlotRect(80, 0, 0, 1, 1, 9);
    EXPECT_EQ(At(Slot(80).pixels), (Rgba{9, 18, 27, 255}));

    MakeTestPicture(81);
    GfxCreateBlankSlot(82, 2, 2);
    GfxCopySlotPalette(82, 81, 0);
    EXPECT_EQ(At(Slot(82).workingPalette + 4 * 5), (Rgba{5, 10, 15, 255}));
    EXPECT_EQ(At(Slot(82).pixels + 4 * 5), (Rgba{0, 0, 0, 0}));
    GfxCopySlotPalette(82, 81, 1);
    EXPECT_EQ(At(Slot(82).pixels + 4 * 5), (Rgba{5, 10, 15, 255}));
    EXPECT_EQ(Slot(82).pixels[1024], 0);  // indices untouched
}

// ---- release ---------------------------------------------------------------------------------

TEST_F(TextureSlotTest, TextureSlotReleaseKeepsNameKindAndSizes) {
    Load(30, "pic/src_bmp8.bmp", kSlotKindBmp8);
    TextureSlot& s = Slot(30);
    ASSERT_NE(s.pixels, nullptr);
    GfxSetSlotCellSize(30, 48, 48);
    s.markFlag = 1;
    s.depthTest = 1;
    s.drawWidth = 12;
    GfxReleaseTextureSlot(30);
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_EQ(s.allocation, nullptr);
    EXPECT_EQ(s.workingPalette, nullptr);
    EXPECT_EQ(s.cellBuffer, nullptr);
    EXPECT_EQ(s.markFlag, 0u);
    EXPECT_EQ(s.depthTest, 0);
    EXPECT_STREQ(s.fileName, "pic/src_bmp8.bmp");
    EXPECT_EQ(s.kind, kSlotKindBmp8);
    EXPECT_EQ(s.width, kSrcW);
    EXPECT_EQ(s.blockSize, uint32_t(kSrcW * kSrcH + 1024));
    EXPECT_EQ(s.drawWidth, 12);
    // Loading again releases first: no leak under the sanitizer, same result.
    GfxLoadTextureSlot(30);
    GfxLoadTextureSlot(30);
    EXPECT_NE(s.pixels, nullptr);
}

TEST_F(TextureSlotTest, TextureSlotReleaseOfMonsterSlotsResetsTheBattleState) {
    // Slot 5 carries the attachment of slot 10 and is being dissolved.
    Load(5, "pic/src_cmap.tga", kSlotKindTgaMapped);
    Load(10, "pic/src_cmap.tga", kSlotKindTgaMapped);
    g_meshAttachment = MeshAttachment{};
    g_meshAttachment.targetSlot = 5;
    g_meshAttachment.pictureSlot = 10;
    g_meshAttachment.shown = 1;
    GfxStartMonsterDissolve(5);
    ASSERT_EQ(GfxDissolveState().slot, 5);
    GfxReleaseMonsterImageSlot(5);
    EXPECT_EQ(GfxDissolveState().slot, -1);
    EXPECT_EQ(g_meshAttachment.targetSlot, 0);
    EXPECT_EQ(g_meshAttachment.shown, 0);
    EXPECT_EQ(Slot(10).pixels, nullptr);
    EXPECT_EQ(Slot(5).pixels, nullptr);
}

TEST_F(TextureSlotTest, TextureSlotMapId) {
    uint8_t* wram = EmuMemory::WorkRam();
    wram[0x82] = 0x34, wram[0x83] = 0x01;
    EXPECT_EQ(GfxGetMapId(), 0x0134);
    wram[0x82] = wram[0x83] = 0;
}

}  // namespace

}  // namespace texture_slots_test
