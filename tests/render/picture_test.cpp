// Picture readers: cTga, cPng, cPvr, cPkm and the loading wrappers, on fixtures written
// by ImageMagick (tests/data/pictures/make_fixtures.sh) and on damaged copies of them.
#include "render/picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace picture_test {

namespace {

namespace fs = std::filesystem;
using render_test::At;
using render_test::Bytes;
using render_test::C256Colour;
using render_test::Fixture;
using render_test::kSrcH;
using render_test::kSrcW;
using render_test::Rgba;
using render_test::SrcColour;
using render_test::SrcColourAlpha;

void PutLe16(Bytes& b, size_t at, uint16_t v) { render_test::Put16(b, at, v); }
void PutLe32(Bytes& b, size_t at, uint32_t v) { render_test::Put32(b, at, v); }

// Rewrites the IHDR size of a PNG and its CRC, so that libpng reads the new size.
void SetPngSize(Bytes& b, uint32_t width, uint32_t height) {
    // PNG numbers are big-endian, so the highest byte goes first.
    auto putBe32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    // Eight signature bytes, a four-byte length and the four-byte chunk type put the width at 16
    // and the height at 20. The CRC follows the 13 data bytes at 29. If it did not match, libpng
    // would reject the chunk for its checksum and the size check under test would not be reached.
    putBe32(16, width);
    putBe32(20, height);
    putBe32(29, static_cast<uint32_t>(crc32(0, b.data() + 12, 17)));  // type + 13 data bytes
}

// Each test runs in its own working folder whose obb/pic/ holds the fixtures.
class PictureTest : public ::testing::Test {
protected:
    // The folder is built here and destroyed in TearDown, so each test starts with fresh fixtures
    // and sees nothing another test has written.
    void SetUp() override { data_.emplace(true); }
    void TearDown() override { data_.reset(); }
    // Writes a file under obb/ for the data-file layer.
    void Put(const std::string& name, const Bytes& bytes) { data_->Write(name, bytes); }

    std::optional<render_test::DataFolder> data_;
};

// ---- TGA -------------------------------------------------------------------------------------

struct MappedTgaCase {
    const char* file;
    int width, height;
    // Gives the colour expected at x, y of the loaded picture, top row first, so one comparison
    // serves files with different row orders.
    std::function<Rgba(int, int)> colour;
    int mapLength;
    bool alphaFromMap;  // 32-bit colour map: entry i has alpha 255 - 8i
};

// The loaded data is a palette of 256 RGBA entries, 1024 bytes, followed by one index byte a
// pixel. The test looks colours up through the indices instead of expecting a certain order in the
// map, and the gzipped copy has to give the same picture as the plain one.
TEST_F(PictureTest, PictureTgaPalettedDecodesColourMapAndRowsOfEveryOrigin) {
    const MappedTgaCase cases[] = {
        {"pic/src_cmap.tga", kSrcW, kSrcH, SrcColour, 19, false},
        // Rows top row first in the file; the origin bit is not consulted, so upside down.
        {"pic/src_cmap_top.tga", kSrcW, kSrcH, [](int x, int y) { return SrcColour(x, kSrcH - 1 - y); }, 19, false},
        {"pic/src_cmap_id.tga", kSrcW, kSrcH, SrcColour, 19, false},  // image ID field skipped
        {"pic/src_cmap32.tga", kSrcW, kSrcH, SrcColour, 19, true},
        {"pic/src_cmap.tga.gz", kSrcW, kSrcH, SrcColour, 19, false},
        {"pic/c256_cmap.tga", 16, 16, C256Colour, 256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The loaders hand over a raw pointer that the caller has to delete, or null on failure,
        // with the reason kept in GfxLastPictureError.
        std::unique_ptr<cTga> tga(GfxLoadTga(c.file));
        ASSERT_NE(tga, nullptr) << GfxLastPictureError();
        EXPECT_EQ(tga->GetInternalFormat(), kGlColorIndex8Ext);
        EXPECT_EQ(tga->GetLevelCount(), 1);
        EXPECT_EQ(tga->GetWidth(0), uint32_t(c.width));
        EXPECT_EQ(tga->GetHeight(0), uint32_t(c.height));
        EXPECT_EQ(tga->GetSize(0), uint32_t(c.width * c.height + 1024));
        EXPECT_EQ(tga->GetUsedWidth(), c.width);
        EXPECT_EQ(tga->GetUsedHeight(), c.height);
        const uint8_t* palette = tga->GetData(0);
        const uint8_t* indices = palette + 1024;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int index = indices[y * c.width + x];
                // Checked before the lookup: an index past the map would hit the zero padding and
                // show up as a puzzling colour mismatch.
                ASSERT_LT(index, c.mapLength);
                Rgba want = c.colour(x, y);
                // Entry 3 of the 32-bit map, for example, has alpha 255 - 24 = 231; the 24-bit
                // maps give 255 throughout.
                if (c.alphaFromMap) want.a = uint8_t(255 - 8 * index);
                ASSERT_EQ(At(palette + 4 * index), want) << "pixel " << x << "," << y;
            }
        }
        // A short map is padded with transparent black up to 256 entries, so the indices start at
        // byte 1024 whatever the map's length.
        for (int i = c.mapLength; i < 256; ++i) ASSERT_EQ(At(palette + 4 * i), (Rgba{0, 0, 0, 0})) << i;
    }
}

TEST_F(PictureTest, PictureTgaRowsOfABottomOriginFileAreStoredTopFirst) {
    // 4 x 2 colour-mapped picture whose file rows are A then B: picture rows B then A.
    Bytes f(18 + 2 * 3 + 8, 0);
    // The header fields are the map type and image type at 1 and 2, map length at 5, bits an entry
    // at 7, width and height at 12 and 14 and bits a pixel at 16. Byte 17 stays 0, which means a
    // bottom-left origin. Two 3-byte entries follow the 18 header bytes, so the pixels begin at
    // 24.
    f[1] = 1, f[2] = 1;
    PutLe16(f, 5, 2);
    f[7] = 24;
    PutLe16(f, 12, 4), PutLe16(f, 14, 2);
    f[16] = 8;
    const uint8_t rows[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    std::memcpy(f.data() + 24, rows, 8);
    Put("t/ab.tga", f);
    std::unique_ptr<cTga> tga(GfxLoadTga("t/ab.tga"));
    ASSERT_NE(tga, nullptr);
    const uint8_t* indices = tga->GetData(0) + 1024;
    EXPECT_EQ(Bytes(indices, indices + 8), (Bytes{1, 1, 1, 1, 0, 0, 0, 0}));
}

// The RGBA load drops the palette and writes four bytes a pixel. The used extent is one more than
// the last column and the last row that hold a visible pixel, and the test measures both on its
// own from the paletted copy.
TEST_F(PictureTest, PictureTgaRgbaMakesTheLastEntryTransparentAndMeasuresTheUsedExtent) {
    std::unique_ptr<cTga> tga(GfxLoadTgaRgba("pic/src_cmap.tga"));
    ASSERT_NE(tga, nullptr) << GfxLastPictureError();
    EXPECT_EQ(tga->GetInternalFormat(), kGlRgba);
    EXPECT_EQ(tga->GetFormat(), kGlRgba);
    EXPECT_EQ(tga->GetType(), kGlUnsignedByte);
    EXPECT_EQ(tga->GetSize(0), uint32_t(kSrcW * kSrcH * 4));
    // Index 18 (the last of 19 entries) is transparent black; find it through the paletted load.
    std::unique_ptr<cTga> paletted(GfxLoadTga("pic/src_cmap.tga"));
    ASSERT_NE(paletted, nullptr);
    const uint8_t* indices = paletted->GetData(0) + 1024;
    int lastCol = 0, lastRow = 0, transparentPixels = 0;
    for (int y = 0; y < kSrcH; ++y) {
        for (int x = 0; x < kSrcW; ++x) {
            const Rgba got = At(tga->GetData(0) + 4 * (y * kSrcW + x));
            if (indices[y * kSrcW + x] == 18) {
                EXPECT_EQ(got, (Rgba{0, 0, 0, 0}));
                ++transparentPixels;
            } else {
                EXPECT_EQ(got, SrcColour(x, y)) << x << "," << y;
                lastCol = std::max(lastCol, x), lastRow = std::max(lastRow, y);
            }
        }
    }
    // Without at least one such pixel the transparent branch above would never have been checked.
    EXPECT_GT(transparentPixels, 0);
    EXPECT_EQ(tga->GetUsedWidth(), lastCol + 1);
    EXPECT_EQ(tga->GetUsedHeight(), lastRow + 1);
}

TEST_F(PictureTest, PictureTgaRgbaUsedExtentEdges) {
    // 8-entry colour map, 3 x 3 picture; stored bottom-up.
    auto make = [&](const std::string& name, const uint8_t (&fileRows)[9]) {
        // Eight 3-byte entries put the pixels at 18 + 24 = 42. The map bytes run from 10 to 33, so
        // no entry is black by itself and a transparent pixel can come only from the rule for the
        // last entry, index 7.
        Bytes f(18 + 8 * 3 + 9, 0);
        f[1] = 1, f[2] = 1;
        PutLe16(f, 5, 8);
        f[7] = 24;
        PutLe16(f, 12, 3), PutLe16(f, 14, 3);
        f[16] = 8;
        for (int i = 0; i < 8 * 3; ++i) f[18 + i] = uint8_t(10 + i);
        std::memcpy(f.data() + 42, fileRows, 9);
        Put(name, f);
    };
    make("t/all7.tga", {7, 7, 7, 7, 7, 7, 7, 7, 7});
    make("t/col0.tga", {7, 7, 7, 7, 7, 7, 1, 7, 7});  // the top row's first pixel only
    make("t/mid.tga", {7, 7, 7, 7, 2, 7, 7, 7, 7});   // the centre pixel
    // File rows run bottom to top, so the seventh byte is the top-left pixel. A lone visible pixel
    // there measures 0 by 0, like the picture without any, while one at column 1, row 1 gives 2 by
    // 2.
    struct {
        const char* file;
        int usedW, usedH;
    } cases[] = {{"t/all7.tga", 0, 0}, {"t/col0.tga", 0, 0}, {"t/mid.tga", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<cTga> tga(GfxLoadTgaRgba(c.file));
        ASSERT_NE(tga, nullptr);
        EXPECT_EQ(tga->GetUsedWidth(), c.usedW);
        EXPECT_EQ(tga->GetUsedHeight(), c.usedH);
        // Pixel 8 is the bottom-right one in the loaded picture and holds index 7 in all three
        // files.
        EXPECT_EQ(At(tga->GetData(0) + 4 * 8), (Rgba{0, 0, 0, 0}));  // index 7 everywhere but one
    }
}

// A four-entry map leaves indices 4 and 255 without a colour. They are kept in the index bytes and
// find the zero padding of the palette, so neither load reads beyond the map.
TEST_F(PictureTest, PictureTgaIndicesBeyondAShortColourMapReadTransparentBlack) {
    // 4-entry colour map, 4 x 1 picture holding indices 1, 3 (the last entry), 4 and 255.
    Bytes f(18 + 4 * 3 + 4, 0);
    f[1] = 1, f[2] = 1;
    PutLe16(f, 5, 4);
    f[7] = 24;
    PutLe16(f, 12, 4), PutLe16(f, 14, 1);
    f[16] = 8;
    // Map entries are stored blue, green, red. Entry 1 holds 103, 104, 105 in the file and
    // therefore reads as red 105, green 104, blue 103.
    for (int i = 0; i < 12; ++i) f[18 + i] = uint8_t(100 + i);  // entry i: B, G, R = 100 + 3i, ...
    const uint8_t row[4] = {1, 3, 4, 255};
    std::memcpy(f.data() + 30, row, 4);
    Put("t/short_map.tga", f);

    std::unique_ptr<cTga> paletted(GfxLoadTga("t/short_map.tga"));
    ASSERT_NE(paletted, nullptr) << GfxLastPictureError();
    const uint8_t* palette = paletted->GetData(0);
    EXPECT_EQ(Bytes(palette + 1024, palette + 1028), (Bytes{1, 3, 4, 255}));
    EXPECT_EQ(At(palette + 4 * 1), (Rgba{105, 104, 103, 255}));
    EXPECT_EQ(At(palette + 4 * 4), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(At(palette + 4 * 255), (Rgba{0, 0, 0, 0}));

    std::unique_ptr<cTga> rgba(GfxLoadTgaRgba("t/short_map.tga"));
    ASSERT_NE(rgba, nullptr) << GfxLastPictureError();
    const uint8_t* p = rgba->GetData(0);
    // Index 3 has a colour of its own in the map, but this load clears the last entry, so three of
    // the four pixels come out empty and just the first is visible.
    EXPECT_EQ(At(p + 0), (Rgba{105, 104, 103, 255}));
    EXPECT_EQ(At(p + 4), (Rgba{0, 0, 0, 0})) << "the last entry is made transparent";
    EXPECT_EQ(At(p + 8), (Rgba{0, 0, 0, 0})) << "past the colour map";
    EXPECT_EQ(At(p + 12), (Rgba{0, 0, 0, 0})) << "past the colour map";
}

// ---- PNG -------------------------------------------------------------------------------------

TEST_F(PictureTest, PicturePngPaletteKeepsIndicesAndAPaletteOf256Entries) {
    std::unique_ptr<cPng> png(GfxLoadPng("pic/src_pal.png"));
    ASSERT_NE(png, nullptr) << GfxLastPictureError();
    EXPECT_EQ(png->GetInternalFormat(), kGlColorIndex8Ext);
    EXPECT_EQ(png->GetFormat(), kGlRgba);
    EXPECT_EQ(png->GetType(), kGlUnsignedByte);
    EXPECT_EQ(png->GetBitDepth(), 8);
    EXPECT_EQ(png->GetSize(0), uint32_t(kSrcW * kSrcH + 1024));
    const int count = png->GetPaletteCount();
    // The picture needs at least 19 entries, but the encoder may write more, so the loops below
    // use the count read from the file.
    EXPECT_GE(count, 19);
    const uint8_t* palette = png->GetData(0);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) {
            const int index = palette[1024 + y * kSrcW + x];
            ASSERT_LT(index, count);
            ASSERT_EQ(At(palette + 4 * index), SrcColour(x, y)) << x << "," << y;
        }
    for (int i = count; i < 256; ++i) ASSERT_EQ(At(palette + 4 * i), (Rgba{0, 0, 0, 0}));
}

// Four-bit indices are unpacked to one byte a pixel, while GetBitDepth still answers 4 as in the
// file. The first three entries take their alpha from the chunk, and those beyond it are opaque.
TEST_F(PictureTest, PicturePngPaletteTakesAlphaFromTheTransparencyChunk) {
    // 16-entry palette at bit depth 4 with a 3-entry tRNS chunk.
    std::unique_ptr<cPng> png(GfxLoadPng("pic/p16_trns4.png"));
    ASSERT_NE(png, nullptr) << GfxLastPictureError();
    EXPECT_EQ(png->GetBitDepth(), 4);
    EXPECT_EQ(png->GetPaletteCount(), 16);
    EXPECT_EQ(png->GetTransparentCount(), 3);
    const uint8_t* palette = png->GetData(0);
    const uint8_t alphas[3] = {51, 102, 153};
    for (int n = 0; n < 16; ++n) {
        // The palette order in the file may differ from the pixel order, so the entry is found
        // through the pixel. Pixel 5, for example, has to be (85, 16, 145, 255), the green being
        // 272 - 256.
        const int index = palette[1024 + n];
        const Rgba want{uint8_t(17 * n), uint8_t((53 * n + 7) % 256), uint8_t(200 - 11 * n),
                        n < 3 ? alphas[n] : uint8_t(255)};
        EXPECT_EQ(At(palette + 4 * index), want) << "pixel " << n;
        EXPECT_EQ(index < 3, n < 3) << "transparent entries come first";
    }
}

// Interlaced and 16-bit files have to come out exactly as the plain 8-bit one does: rows in order,
// one byte a channel and no padding between rows, which the size check pins.
TEST_F(PictureTest, PicturePngTrueColourLayouts) {
    struct {
        const char* file;
        int32_t format;
        int channels;
        bool alpha;
    } cases[] = {
        {"pic/src_rgb.png", kGlRgb, 3, false},
        {"pic/src_rgb_interlaced.png", kGlRgb, 3, false},
        {"pic/src_rgb16.png", kGlRgb, 3, false},
        {"pic/src_rgba.png", kGlRgba, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<cPng> png(GfxLoadPng(c.file));
        ASSERT_NE(png, nullptr) << GfxLastPictureError();
        EXPECT_EQ(png->GetInternalFormat(), c.format);
        EXPECT_EQ(png->GetFormat(), c.format);
        EXPECT_EQ(png->GetType(), kGlUnsignedByte);
        ASSERT_EQ(png->GetSize(0), uint32_t(kSrcW * kSrcH * c.channels));
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x) {
                const uint8_t* p = png->GetData(0) + c.channels * (y * kSrcW + x);
                const Rgba want = c.alpha ? SrcColourAlpha(x, y) : SrcColour(x, y);
                if (c.channels == 3)  // RGB pictures are stored blue, green, red
                    ASSERT_EQ((Rgba{p[2], p[1], p[0], 255}), want) << x << "," << y;
                else
                    ASSERT_EQ(At(p), want) << x << "," << y;
            }
    }
}

TEST_F(PictureTest, PicturePngGreyFailsWithAClearMessage) {
    // Grey and grey-alpha have no layout in a picture: a load that answered success
    // without pixels would leave the caller a picture that draws nothing.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"pic/src_grey.png", "grey PNG pictures are not supported"},
                 {"pic/src_grey_alpha.png", "grey-alpha PNG pictures are not supported"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears the last error, so a message found afterwards has to come from this load and not
        // from an earlier case.
        GfxSetLastPictureError("");
        std::unique_ptr<cPng> png(GfxLoadPng(c.file));
        EXPECT_EQ(png, nullptr);
        EXPECT_NE(GfxLastPictureError().find(c.message), std::string::npos) << GfxLastPictureError();
        EXPECT_NE(GfxLastPictureError().find(c.file), std::string::npos);
        // The wrapper gives back null on failure, so the picture's own state is checked on a
        // separate object. Load answers 1 and leaves no level, no data and format -1, although the
        // bit depth from the header is kept.
        cPng direct;
        EXPECT_EQ(direct.Load(c.file), 1);
        EXPECT_EQ(direct.GetLevelCount(), 0);
        EXPECT_EQ(direct.GetData(0), nullptr);
        EXPECT_EQ(direct.GetInternalFormat(), -1);
        EXPECT_EQ(direct.GetBitDepth(), 8);  // the header was read
    }
}

// ---- PVR -------------------------------------------------------------------------------------

TEST_F(PictureTest, PicturePvrLevelsPointIntoTheFile) {
    struct {
        const char* file;
        int levels;
        uint32_t width, height;
    } cases[] = {{"pic/tex64_mip6.pvr", 4, 64, 64}, {"pic/tex4_mip3.pvr", 1, 4, 4}, {"pic/tex32x16.pvr", 1, 32, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<cPvr> pvr(GfxLoadPvr(c.file));
        ASSERT_NE(pvr, nullptr) << GfxLastPictureError();
        EXPECT_EQ(pvr->GetInternalFormat(), kGlRgba);
        EXPECT_EQ(pvr->GetType(), kGlUnsignedShort4444);
        ASSERT_EQ(pvr->GetLevelCount(), c.levels);
        // Each pixel is 16 bits, low byte first. In the fixtures its top four bits are the level
        // and the rest the pixel's number. The last pixel of the 64 x 64 level is 4095, so it
        // reads 0x0FFF; that of the 32 x 32 level is 1023 with level 1 in front, 0x13FF. A wrong
        // offset or size for a level breaks one of the two checks.
        uint32_t w = c.width, h = c.height;
        for (int level = 0; level < c.levels; ++level, w /= 2, h /= 2) {
            ASSERT_EQ(pvr->GetWidth(level), w);
            ASSERT_EQ(pvr->GetHeight(level), h);
            ASSERT_EQ(pvr->GetSize(level), w * h * 2);
            const uint8_t* d = pvr->GetData(level);
            const uint32_t last = w * h - 1;
            EXPECT_EQ(d[0] | (d[1] << 8), level << 12);
            EXPECT_EQ(d[2 * last] | (d[2 * last + 1] << 8), (level << 12) | (last & 0x0FFF));
        }
        // The index just past the last level has to answer null instead of pointing on into the
        // file.
        EXPECT_EQ(pvr->GetData(c.levels), nullptr);
    }
}

// ---- unsupported variants and damaged files --------------------------------------------------

TEST_F(PictureTest, PictureUnsupportedVariantsFailWithAClearMessage) {
    struct {
        const char* file;
        // Loaders of different picture classes fit in one table because each result converts to a
        // base pointer, through which the picture is also deleted.
        std::function<cBaseTexture*(const char*)> load;
        const char* message;
    } cases[] = {
        {"pic/src_cmap_rle.tga", GfxLoadTga, "run-length encoded"},
        {"pic/src_cmap_rle.tga", GfxLoadTgaRgba, "run-length encoded"},
        {"pic/src_rgb24.tga", GfxLoadTga, "not an uncompressed colour-mapped TGA"},
        {"pic/tex8_bits.pvr", GfxLoadPvr, "pixel format"},
        {"pic/src_rgb.png", GfxLoadPkm, "PKM pictures are not supported"},
        {"pic/missing.png", GfxLoadPng, "cannot open"},
        {"pic/missing.tga", GfxLoadTga, "cannot open"},
        {"pic/missing.pvr", GfxLoadPvr, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GfxSetLastPictureError("");
        std::unique_ptr<cBaseTexture> picture(c.load(c.file));
        EXPECT_EQ(picture, nullptr);
        EXPECT_NE(GfxLastPictureError().find(c.message), std::string::npos) << GfxLastPictureError();
        // The text has to name the file as well as the reason, since the null result tells the
        // caller nothing about either.
        EXPECT_NE(GfxLastPictureError().find(c.file), std::string::npos) << "the message names the file";
    }
}

// A missing picture asked for again and again (a screen loads it each frame) is named on
// standard error once; the last error still names it after every try.
TEST_F(PictureTest, AFaultMetAgainIsNamedOnce) {
    // Capturing starts before the first load, because the message is written on the first try and
    // later tries stay silent.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // With the error cleared before each try, finding the name again shows that the last error
        // is set anew even when nothing is printed.
        GfxSetLastPictureError("");
        std::unique_ptr<cBaseTexture> picture(GfxLoadPng("pic/named-once.png"));
        EXPECT_EQ(picture, nullptr);
        EXPECT_NE(GfxLastPictureError().find("pic/named-once.png"), std::string::npos) << GfxLastPictureError();
    }
    GfxSetLastPictureError("");
    std::unique_ptr<cBaseTexture> other(GfxLoadPng("pic/named-once-too.png"));
    const std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    // Counts occurrences by searching on from one character past the last hit. The second file
    // does not disturb the count, since named-once-too.png does not contain named-once.png.
    for (size_t at = said.find("named-once.png"); at != std::string::npos; at = said.find("named-once.png", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_NE(said.find("named-once-too.png"), std::string::npos) << "another file is named too: " << said;
}

// One mutation of a good fixture: the load must fail, name the fault and leave no levels.
struct Damage {
    const char* name;
    const char* fixture;
    // Changes a copy of the fixture's bytes in place; one case leaves them alone because its
    // fixture is already cut short.
    std::function<void(Bytes&)> mutate;
    const char* message;
};

TEST_F(PictureTest, PictureDamagedFilesFailWithoutReadingPastTheirBytes) {
    // Most rows spoil one field or cut the file at a telling place. Dropping a single byte is the
    // smallest cut the pixels can suffer, and an ID length of 255 pushes the map and pixels past
    // the end without changing the file's size. The PNG sizes are rewritten together with their
    // CRC, so it is the size that gets refused.
    const Damage cases[] = {
        // TGA, colour-mapped
        {"tga empty", "src_cmap.tga", [](Bytes& b) { b.clear(); }, "shorter than its 18-byte header"},
        {"tga header cut", "src_cmap.tga", [](Bytes& b) { b.resize(17); }, "shorter than its 18-byte header"},
        {"tga pixels cut", "src_cmap.tga", [](Bytes& b) { b.pop_back(); }, "run past the end"},
        {"tga colour map cut", "src_cmap.tga", [](Bytes& b) { b.resize(40); }, "run past the end"},
        {"tga huge width", "src_cmap.tga", [](Bytes& b) { PutLe16(b, 12, 0xFFFF); }, "run past the end"},
        {"tga huge id", "src_cmap.tga", [](Bytes& b) { b[0] = 255; }, "run past the end"},
        {"tga map of 257", "src_cmap.tga", [](Bytes& b) { PutLe16(b, 5, 257); }, "1 to 256 supported"},
        {"tga map of 0", "src_cmap.tga", [](Bytes& b) { PutLe16(b, 5, 0); }, "1 to 256 supported"},
        {"tga map first 1", "src_cmap.tga", [](Bytes& b) { PutLe16(b, 3, 1); }, "does not start at index 0"},
        {"tga 16-bit map", "src_cmap.tga", [](Bytes& b) { b[7] = 16; }, "16 bits are not supported"},
        {"tga 16-bit indices", "src_cmap.tga", [](Bytes& b) { b[16] = 16; }, "without 8-bit indices"},
        {"tga zero width", "src_cmap.tga", [](Bytes& b) { PutLe16(b, 12, 0); }, "no pixels"},
        // PNG
        {"png empty", "src_pal.png", [](Bytes& b) { b.clear(); }, "not a PNG file"},
        {"png signature", "src_pal.png", [](Bytes& b) { b[1] = 'X'; }, "not a PNG file"},
        {"png cut in header", "src_rgb.png", [](Bytes& b) { b.resize(20); }, "damaged PNG file"},
        {"png cut in data", "src_rgb.png", [](Bytes& b) { b.resize(b.size() - 30); }, "damaged PNG file"},
        {"png over the size limit", "src_rgba.png", [](Bytes& b) { SetPngSize(b, 10000, 5); }, "Invalid IHDR data"},
        {"png huge height", "src_rgba.png", [](Bytes& b) { SetPngSize(b, 7, 0x7FFFFFFF); }, "damaged PNG file"},
        {"png larger than its data", "src_rgba.png", [](Bytes& b) { SetPngSize(b, 700, 500); }, "damaged PNG file"},
        {"png bad data crc", "src_pal.png", [](Bytes& b) { b[b.size() - 20] ^= 0xFF; }, "damaged PNG file"},
        // PVR
        {"pvr header cut", "tex4_mip3.pvr", [](Bytes& b) { b.resize(51); }, "shorter than its 52-byte header"},
        {"pvr wrong magic", "tex4_mip3.pvr", [](Bytes& b) { b[3] = 2; }, "not a version-3 PVR"},
        {"pvr legacy magic", "tex4_mip3.pvr", [](Bytes& b) { PutLe32(b, 44, 0x21525650); }, "legacy PVR"},
        {"pvr word 12", "tex4_mip3.pvr", [](Bytes& b) { b[12] = 1; }, "pixel format"},
        {"pvr metadata past end", "tex4_mip3.pvr", [](Bytes& b) { PutLe32(b, 48, 0xFFFFFFF0); }, "metadata runs past"},
        {"pvr level past end", "tex16_cut.pvr", [](Bytes&) {}, "level 1 (8 x 8) runs past"},
        {"pvr huge size", "tex4_mip3.pvr", [](Bytes& b) { PutLe32(b, 24, 0x40000000); }, "runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Fixture(c.fixture);
        c.mutate(bytes);
        const std::string ext = fs::path(c.fixture).extension().string();
        // The case name goes into the file name, so no case can load what another one wrote, and
        // the fixture's extension is kept because it picks the loader below.
        const std::string name = std::string("bad/") + c.name + ext;
        Put(name, bytes);
        GfxSetLastPictureError("");
        std::unique_ptr<cBaseTexture> picture;
        if (ext == ".tga") {
            // A damaged TGA goes through both the paletted and the RGBA loader. The message
            // checked at the end is the one left by the RGBA load, as it ran last.
            picture.reset(GfxLoadTga(name.c_str()));
            EXPECT_EQ(picture, nullptr);
            picture.reset(GfxLoadTgaRgba(name.c_str()));
        } else if (ext == ".png") {
            picture.reset(GfxLoadPng(name.c_str()));
        } else {
            picture.reset(GfxLoadPvr(name.c_str()));
        }
        EXPECT_EQ(picture, nullptr);
        EXPECT_NE(GfxLastPictureError().find(c.message), std::string::npos) << GfxLastPictureError();
    }
}

// One object is loaded again and again: a failed load has to drop the levels of the successful one
// before it, and the next success has to clear the error text. Otherwise a caller could draw an
// old picture or report a fault that is over.
TEST_F(PictureTest, PictureReloadAfterAFailureLeavesNoLevelsAndAfterASuccessClearsTheError) {
    Bytes bad = Fixture("src_cmap.tga");
    // Thirty bytes leave the 18-byte header whole, so the load gets past the header check and
    // fails on the colour map behind it.
    bad.resize(30);
    Put("bad/cut.tga", bad);
    cTga tga(true);
    // An assertion that stops the test, since the checks below mean something only if the object
    // really held a level before the failure.
    ASSERT_EQ(tga.Load("pic/src_cmap.tga"), 0);
    EXPECT_EQ(tga.Load("bad/cut.tga"), 1);
    EXPECT_EQ(tga.GetLevelCount(), 0);
    EXPECT_EQ(tga.GetData(0), nullptr);
    EXPECT_FALSE(tga.GetError().empty());
    // The same object may switch between the two kinds of load; the RGBA one gives it a single
    // level again.
    EXPECT_EQ(tga.LoadRgba("pic/src_cmap.tga"), 0);
    EXPECT_TRUE(tga.GetError().empty());
    EXPECT_EQ(tga.GetLevelCount(), 1);

    cPng png;
    ASSERT_EQ(png.Load("pic/src_rgba.png"), 0);
    // The grey file is sound but has no supported layout, so this failure comes after the header
    // was read, unlike the cut TGA above.
    EXPECT_EQ(png.Load("pic/src_grey.png"), 1);
    EXPECT_EQ(png.GetLevelCount(), 0);  // the earlier RGBA level is gone
    EXPECT_EQ(png.GetData(0), nullptr);
    EXPECT_FALSE(png.GetError().empty());
    EXPECT_EQ(png.Load("pic/src_pal.png"), 0);
    EXPECT_TRUE(png.GetError().empty());
}

// ---- reference counting ----------------------------------------------------------------------

TEST_F(PictureTest, PictureReferenceCountOnlyWhenMadeCounted) {
    // The flag decides whether AddRef and Release count at all. The object made without it stays
    // unreferenced after an AddRef.
    cTga counted(true), plain(false);
    counted.AddRef();
    counted.AddRef();
    plain.AddRef();
    EXPECT_EQ(counted.GetRefCount(), 2);
    EXPECT_TRUE(counted.IsReferenced());
    EXPECT_FALSE(plain.IsReferenced());
    counted.Release();
    counted.Release();
    // The count is 0 already when this call comes, and it stays there instead of going negative.
    // The object lives on the stack and is still read below, so reaching 0 must not delete it.
    counted.Release();  // never below 0
    EXPECT_EQ(counted.GetRefCount(), 0);
    EXPECT_FALSE(counted.IsReferenced());
    // This object never loaded a file. It answers -1, null or 0 for the format, a negative level
    // and a level beyond the last, so callers may ask without checking the level count first.
    EXPECT_EQ(counted.GetInternalFormat(), -1);
    EXPECT_EQ(counted.GetData(-1), nullptr);
    EXPECT_EQ(counted.GetWidth(4), 0u);
}

}  // namespace

}  // namespace picture_test
