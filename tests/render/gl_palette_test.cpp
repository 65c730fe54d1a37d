// GL uploads of paletted pictures and of texture slots, read back with glGetTexImage.
// Needs an X display (run under scripts/with-xvfb); SDL_VIDEODRIVER=x11 makes a missing
// display fail instead of falling back to an off-screen driver.
#include "render/gl_palette.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/picture.h"
#include "render/texture_slots.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kPictures = fs::path(QX7_TEST_DATA) / "pictures" / "obb" / "pic";

constexpr int kSrcW = 7, kSrcH = 5;
Bytes SrcColour(int x, int y) {
    const int i = (x + 3 * y) % 20;
    return {uint8_t(i * 37 % 256), uint8_t((i * 91 + 40) % 256), uint8_t((255 - i * 13) % 256), 255};
}

class GlPaletteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        window_ = SDL_CreateWindow("qx7 gl palette test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_NE(context_, nullptr);
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("qx7_glpal_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "obb");
        fs::copy(kPictures, dir_ / "obb" / "pic", fs::copy_options::recursive);
        fs::current_path(dir_);
        GfxInitTextureSlots();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        GfxReleaseAllTextureSlots();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        fs::current_path(old_);
        fs::remove_all(dir_);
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

    static SDL_Window* window_;
    static SDL_GLContext context_;
    fs::path old_, dir_;
};
SDL_Window* GlPaletteTest::window_ = nullptr;
SDL_GLContext GlPaletteTest::context_ = nullptr;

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
