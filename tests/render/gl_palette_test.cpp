// GL uploads of paletted pictures and of texture slots, read back with glGetTexImage.
// Needs an X display (run under scripts/with-xvfb), like every test of this binary that
// opens the shared GL window.
#include "render/gl_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/picture.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace gl_palette_test {

namespace {

using render_test::Bytes;
using render_test::kSrcH;
using render_test::kSrcW;

Bytes SrcColour(int x, int y) { return render_test::ToBytes(render_test::SrcColour(x, y)); }

class GlPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        data_.emplace(true);
        GfxInitTextureSlots();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        GfxReleaseAllTextureSlots();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        data_.reset();
    }

    // The RGBA contents of a texture's level 0.
    static Bytes ReadTexture(GLuint name, int w, int h) {
        Bytes out(size_t(w) * h * 4, 0xCD);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    static Bytes Pixel(const Bytes& rgba, int w, int x, int y) {
        const size_t at = 4 * (size_t(y) * w + x);
        return Bytes(rgba.begin() + at, rgba.begin() + at + 4);
    }
    // What a paletted slot should show: every index through the working palette.
    static Bytes ThroughWorkingPalette(const TextureSlot& s) {
        Bytes out(size_t(s.width) * s.height * 4);
        GfxExpandPalette8(s.workingPalette, s.pixels + s.paletteBytes, size_t(s.width) * s.height, out.data());
        return out;
    }

    std::optional<render_test::DataFolder> data_;
};

TEST_F(GlPaletteTest, GlPaletteUploadExpandsPaletteAndIndices) {
    const int w = 5, h = 3;  // odd width: rows are not a multiple of 4 indices
    Bytes data(1024 + w * h);
    for (int i = 0; i < 256; ++i) {
        data[4 * i + 0] = uint8_t(i);
        data[4 * i + 1] = uint8_t(255 - i);
        data[4 * i + 2] = uint8_t(i * 3);
        data[4 * i + 3] = uint8_t(i ^ 0x5A);
    }
    for (int p = 0; p < w * h; ++p) data[1024 + p] = uint8_t(p * 17 + 3);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    ASSERT_TRUE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, w, h, data.data(), data.size()));
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Bytes got = ReadTexture(tex, w, h);
    for (int p = 0; p < w * h; ++p) {
        const uint8_t i = uint8_t(p * 17 + 3);
        ASSERT_EQ(Bytes(got.begin() + 4 * p, got.begin() + 4 * p + 4),
                  (Bytes{i, uint8_t(255 - i), uint8_t(i * 3), uint8_t(i ^ 0x5A)}))
            << p;
    }
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_RGBA);

    // Sizes that do not hold palette + indices upload nothing.
    EXPECT_FALSE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, w, h, data.data(), data.size() - 1));
    EXPECT_FALSE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, 0, h, data.data(), data.size()));
    EXPECT_FALSE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, w, -1, data.data(), data.size()));
    EXPECT_FALSE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, w, h, nullptr, data.size()));
    glDeleteTextures(1, &tex);
}

TEST_F(GlPaletteTest, GlPaletteUploadOfPalettedPicturesAndSlotBlocks) {
    // A palette PNG's level and a BMP slot's block are both palette + indices.
    std::unique_ptr<cPng> png(GfxLoadPng("pic/src_pal.png"));
    ASSERT_NE(png, nullptr);
    GfxSetTextureSlotName(30, "pic/src_bmp8.bmp", kSlotKindBmp8);
    GfxLoadTextureSlot(30);
    const TextureSlot& s = g_textureSlots[30];
    ASSERT_NE(s.pixels, nullptr);
    ASSERT_EQ(s.paletteBytes, 1024);

    GLuint tex[2];
    glGenTextures(2, tex);
    glBindTexture(GL_TEXTURE_2D, tex[0]);
    ASSERT_TRUE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, kSrcW, kSrcH, png->GetData(0), png->GetSize(0)));
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    ASSERT_TRUE(GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, s.width, s.height, s.pixels, s.blockSize));
    const Bytes fromPng = ReadTexture(tex[0], kSrcW, kSrcH);
    const Bytes fromSlot = ReadTexture(tex[1], kSrcW, kSrcH);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) {
            ASSERT_EQ(Pixel(fromPng, kSrcW, x, y), SrcColour(x, y)) << x << "," << y;
            const uint8_t index = s.pixels[1024 + y * kSrcW + x];
            ASSERT_EQ(Pixel(fromSlot, kSrcW, x, y), Bytes(s.pixels + 4 * index, s.pixels + 4 * index + 4));
            if (index != 0) {
                ASSERT_EQ(Pixel(fromSlot, kSrcW, x, y), SrcColour(x, y));
            }
        }
    glDeleteTextures(2, tex);
}

TEST_F(GlPaletteTest, GlPaletteSlotUploadAndRectangleRefreshGoThroughTheWorkingPalette) {
    GfxSetTextureSlotName(30, "pic/src_bmp8.bmp", kSlotKindBmp8);
    GfxLoadTextureSlot(30);
    TextureSlot& s = g_textureSlots[30];
    ASSERT_NE(s.pixels, nullptr);
    GfxSetSlotCellSize(30, 4, 2);  // cells that do not divide the 7 x 5 picture
    GfxUploadTextureSlot(30);
    ASSERT_NE(s.texture, -1);
    EXPECT_EQ(ReadTexture(s.texture, kSrcW, kSrcH), ThroughWorkingPalette(s));

    // A colour effect rewrites the working palette; only the refreshed rectangle changes.
    const Bytes before = ThroughWorkingPalette(s);
    for (int i = 0; i < 256; ++i) s.workingPalette[4 * i] ^= 0xFF;
    GfxRefreshTextureSlotRect(30, 2, 1, 3, 2);
    const Bytes after = ThroughWorkingPalette(s);
    Bytes got = ReadTexture(s.texture, kSrcW, kSrcH);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            ASSERT_EQ(Pixel(got, kSrcW, x, y), Pixel(inside ? after : before, kSrcW, x, y)) << x << "," << y;
        }
    // x beyond the width refreshes nothing; -1, -1 means up to the edges.
    GfxRefreshTextureSlotRect(30, 8, 0, 2, 2);
    EXPECT_EQ(Pixel(ReadTexture(s.texture, kSrcW, kSrcH), kSrcW, 0, 0), Pixel(before, kSrcW, 0, 0));
    GfxRefreshTextureSlotRect(30, 0, 0, -1, -1);
    EXPECT_EQ(ReadTexture(s.texture, kSrcW, kSrcH), after);
}

TEST_F(GlPaletteTest, GlPaletteUploadingAgainKeepsTheTextureName) {
    // Every GL name the slot's texture ever held; after release none may be left.
    std::vector<GLuint> names;
    auto note = [&](int32_t name) {
        if (name != -1 && std::find(names.begin(), names.end(), GLuint(name)) == names.end())
            names.push_back(GLuint(name));
    };
    GfxSetTextureSlotName(30, "pic/src_bmp8.bmp", kSlotKindBmp8);
    GfxLoadTextureSlot(30);
    TextureSlot& s = g_textureSlots[30];
    ASSERT_NE(s.pixels, nullptr);
    GfxUploadTextureSlot(30);
    const int32_t first = s.texture;
    ASSERT_NE(first, -1);
    note(first);

    // A second upload (a colour effect re-made the whole picture) reuses the name and
    // shows the new colours.
    for (int i = 0; i < 256; ++i) s.workingPalette[4 * i + 1] ^= 0xFF;
    GfxUploadTextureSlot(30);
    EXPECT_EQ(s.texture, first);
    EXPECT_EQ(ReadTexture(s.texture, kSrcW, kSrcH), ThroughWorkingPalette(s));

    // In a double-buffered slot the current texture is one of the buffers: an upload
    // keeps it there, so the buffers stay the slot's only two names.
    GfxSwapSlotTexture(30);
    const int32_t second = s.texture;
    ASSERT_NE(second, first);
    note(second);
    GfxUploadTextureSlot(30);
    note(s.texture);
    EXPECT_EQ(s.texture, second);
    EXPECT_EQ(s.bufferTexture[0], first);
    EXPECT_EQ(s.bufferTexture[1], second);
    GfxClearSlotSwapFlags();
    GfxSwapSlotTexture(30);
    EXPECT_EQ(s.texture, first);
    GfxUploadTextureSlot(30);
    note(s.texture);
    EXPECT_EQ(names.size(), 2u);

    GfxReleaseTextureSlot(30);
    for (GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " left behind";
}

TEST_F(GlPaletteTest, GlPaletteExpandedAndTrueColourSlots) {
    // Kind 7 (from a colour-mapped TGA) uploads its RGBA pixels.
    GfxSetTextureSlotName(4, "pic/src_cmap.tga", kSlotKindTgaMapped);
    GfxLoadTextureSlot(4);
    TextureSlot& s = g_textureSlots[4];
    ASSERT_EQ(s.kind, kSlotKindExpanded);
    GfxUploadTextureSlot(4);
    ASSERT_NE(s.texture, -1);
    EXPECT_EQ(ReadTexture(s.texture, kSrcW, kSrcH), Bytes(s.pixels, s.pixels + s.blockSize));
    // Kind 3 is uploaded by the quad code on first draw, not here.
    GfxSetTextureSlotName(2, "pic/src_rgb24.tga", kSlotKindTgaRgba);
    GfxLoadTextureSlot(2);
    GfxUploadTextureSlot(2);
    EXPECT_EQ(g_textureSlots[2].texture, -1);
    GfxRefreshTextureSlotRect(2, 0, 0, -1, -1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlPaletteTest, GlPaletteDoubleBufferedSlotFlipsOncePerFrame) {
    GfxSetTextureSlotName(40, "pic/src_bmp8.bmp", kSlotKindBmp8);
    GfxLoadTextureSlot(40);
    TextureSlot& s = g_textureSlots[40];
    GfxUploadTextureSlot(40);
    const int32_t first = s.texture;
    ASSERT_NE(first, -1);

    GfxSwapSlotTexture(40);
    EXPECT_EQ(s.bufferFlags, 3u);
    EXPECT_EQ(s.bufferTexture[0], first);
    ASSERT_NE(s.bufferTexture[1], -1);
    EXPECT_NE(s.bufferTexture[1], first);
    EXPECT_EQ(s.texture, s.bufferTexture[1]);
    const int32_t second = s.texture;
    EXPECT_EQ(ReadTexture(second, kSrcW, kSrcH), ThroughWorkingPalette(s));

    GfxSwapSlotTexture(40);  // same frame: no flip
    EXPECT_EQ(s.texture, second);
    EXPECT_EQ(s.bufferFlags, 3u);

    GfxClearSlotSwapFlags();
    EXPECT_EQ(s.bufferFlags, 1u);
    GfxSwapSlotTexture(40);
    EXPECT_EQ(s.bufferFlags, 2u);
    EXPECT_EQ(s.texture, first);

    GfxReleaseTextureSlot(40);
    EXPECT_EQ(s.texture, -1);
    EXPECT_EQ(s.bufferTexture[0], -1);
    EXPECT_EQ(s.bufferTexture[1], -1);
    EXPECT_FALSE(glIsTexture(GLuint(first)));
    EXPECT_FALSE(glIsTexture(GLuint(second)));
}

TEST_F(GlPaletteTest, GlPaletteReleaseDeletesTheAddTextureOfMonsterSlots) {
    GLuint add = 0;
    glGenTextures(1, &add);
    glBindTexture(GL_TEXTURE_2D, add);
    *GfxSlotAddTexture(10) = int32_t(add);
    ASSERT_TRUE(glIsTexture(add));
    GfxReleaseTextureSlot(10);
    EXPECT_EQ(*GfxSlotAddTexture(10), -1);
    EXPECT_FALSE(glIsTexture(add));
}

}  // namespace

}  // namespace gl_palette_test
