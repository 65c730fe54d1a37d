// Level 0 of any decoded picture as RGBA: every reader layout, and short levels refused.
#include "render/picture_upload.h"

#include <gtest/gtest.h>

#include <memory>

#include "effect_test_support.h"
#include "render/picture.h"

namespace picture_upload_test {

namespace {

using render_test::Texel;

struct Case {
    const char* file;
    int32_t internalFormat;
};

class PictureUploadTest : public ::testing::TestWithParam<Case> {};

// Each layout the PNG reader leaves comes out as the same RGBA halves, in memory and
// in the uploaded texture.
TEST_P(PictureUploadTest, EveryLayoutGivesTheSameRgba) {
    ASSERT_TRUE(render_test::Open());
    cPng png;
    const render_test::Bytes bytes = render_test::ReadFile(effect_test::kFixtures / GetParam().file);
    ASSERT_EQ(png.LoadFromMemory(bytes.data(), bytes.size(), GetParam().file), 0);
    ASSERT_EQ(png.GetInternalFormat(), GetParam().internalFormat);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(GfxPictureToRgba(&png, rgba));
    ASSERT_EQ(rgba.size(), 64u * 32 * 4);
    EXPECT_EQ(Texel(rgba, 64, 3, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Texel(rgba, 64, 40, 30), (std::array<int, 4>{0, 0, 255, 255}));

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(GfxUploadPictureRgba(&png));
    const auto texels = render_test::TextureTexels(static_cast<int>(texture), 64, 32);
    EXPECT_EQ(texels, rgba);
    glDeleteTextures(1, &texture);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PictureUploadTest,
                         ::testing::Values(Case{"halves_rgba.png", kGlRgba}, Case{"halves_rgb.png", kGlRgb},
                                           Case{"halves_pal.png", kGlColorIndex8Ext}));

// A picture whose level is shorter than its size says is refused whole, for every
// layout, instead of being read past its end.
class ShortLevel : public cBaseTexture {
public:
    ShortLevel(int32_t internalFormat, int32_t format, int32_t type, uint32_t bytes) : cBaseTexture(false) {
        storage_.assign(bytes, 0x55);
        data_[0] = storage_.data();
        size_[0] = bytes;
        width_[0] = 8;
        height_[0] = 8;
        levelCount_ = 1;
        internalFormat_ = internalFormat;
        format_ = format;
        type_ = type;
    }
    int Load(const char*) override { return 1; }

private:
    std::vector<uint8_t> storage_;
};

TEST(PictureUpload, ShortOrUnknownLevelsAreRefused) {
    ASSERT_TRUE(render_test::Open());
    const ShortLevel cases[] = {
        {kGlRgba, kGlRgba, kGlUnsignedByte, 8 * 8 * 4 - 1},
        {kGlRgb, kGlRgb, kGlUnsignedByte, 8 * 8 * 3 - 1},
        {kGlColorIndex8Ext, kGlRgba, kGlUnsignedByte, 1024 + 8 * 8 - 1},
        {kGlRgba, kGlRgba, kGlUnsignedShort4444, 8 * 8 * 2 - 1},
        {-1, 0, 0, 4096},
    };
    std::vector<uint8_t> rgba(3, 1);
    for (const ShortLevel& p : cases) {
        EXPECT_FALSE(GfxPictureToRgba(&p, rgba));
        EXPECT_TRUE(rgba.empty());
        EXPECT_FALSE(GfxUploadPictureRgba(&p));
    }
    EXPECT_FALSE(GfxPictureToRgba(nullptr, rgba));
    EXPECT_FALSE(GfxUploadPictureRgba(nullptr));
    // Exactly long enough is fine; 4444 texels expand channel by channel.
    ShortLevel exact(kGlRgba, kGlRgba, kGlUnsignedShort4444, 8 * 8 * 2);
    ASSERT_TRUE(GfxPictureToRgba(&exact, rgba));
    EXPECT_EQ(Texel(rgba, 8, 0, 0), (std::array<int, 4>{5 * 17, 5 * 17, 5 * 17, 5 * 17}));
}

}  // namespace

}  // namespace picture_upload_test
