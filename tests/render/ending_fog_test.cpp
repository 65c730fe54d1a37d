// Ending fog layers read back: loads (second load answers 0, a failed load retries),
// the glow added, the sky repeating past 1.0, the clouds clamped, pictures of every
// layout shown in their own colours.
#include "render/ending_fog.h"

#include <gtest/gtest.h>

#include "effect_test_support.h"

namespace ending_fog_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

class EndingFogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        GfxDestroyEndingFog();
        // Three layouts of the same halves picture: RGBA, blue-green-red and paletted.
        effect_test::Place(folder_, "halves_rgba.png", "Graphic/Ending/Demo_Ending_White_BG.png");
        effect_test::Place(folder_, "halves_rgb.png", "Graphic/Ending/EndSky.png");
        effect_test::Place(folder_, "halves_pal.png", "Graphic/Ending/Demo_Ending_White_Cloud.png");
    }
    void TearDown() override { GfxDestroyEndingFog(); }

    render_test::DataFolder folder_;
};

TEST_F(EndingFogTest, NothingWithoutTheInstanceOrOutsideTheThreeLayers) {
    EXPECT_EQ(GfxLoadEndingFogLayer(0), 0);
    GfxCreateEndingFog();
    for (int bad : {-1, 3}) {
        EXPECT_EQ(GfxLoadEndingFogLayer(bad), 0);
        GfxMoveEndingFogLayer(bad, 1, 1, 1);
        GfxSetEndingFogOffset(bad, 1, 1);
        GfxSetEndingFogScroll(bad, 1, 1);
        GfxDrawEndingFogLayer(bad);
    }
    render_test::BeginScene();
    GfxDrawEndingFogLayer(0);  // not loaded: nothing drawn
    EXPECT_TRUE(Near(Pixel(5, 5), kBlack));
}

TEST_F(EndingFogTest, SecondLoadAnswersZeroAndAFailedLoadTriesAgain) {
    GfxCreateEndingFog();
    folder_.Remove("Graphic/Ending/EndSky.png");
    EXPECT_EQ(GfxLoadEndingFogLayer(1), 1);
    GfxMoveEndingFogLayer(1, 0, 100, 0);  // y -45 + 100 = 55
    render_test::BeginScene();
    GfxDrawEndingFogLayer(1);
    EXPECT_TRUE(Near(Pixel(8, 60), kBlack));

    effect_test::Place(folder_, "halves_rgb.png", "Graphic/Ending/EndSky.png");
    EXPECT_EQ(GfxLoadEndingFogLayer(1), 0);
    folder_.Remove("Graphic/Ending/EndSky.png");
    EXPECT_EQ(GfxLoadEndingFogLayer(1), 0);  // already loaded: the file is not read again
    render_test::BeginScene();
    GfxDrawEndingFogLayer(1);
    EXPECT_TRUE(Near(Pixel(8, 60), kRed));
    EXPECT_TRUE(Near(Pixel(48, 60), kBlue));
    EXPECT_TRUE(Near(Pixel(70, 60), kBlack));  // the picture's own width, 64
}

TEST_F(EndingFogTest, SkyRepeatsPastOneOthersClampAndTheGlowAdds) {
    GfxCreateEndingFog();
    for (int layer = 0; layer < 3; ++layer) ASSERT_EQ(GfxLoadEndingFogLayer(layer), 0);
    GfxMoveEndingFogLayer(0, 100, 40.5f, 0);  // glow at (100, 40)
    GfxMoveEndingFogLayer(1, 0, 100, 0);      // sky at (0, 55)
    // Scroll u by 0.25 a step: two steps reach an offset of 0.5.
    for (int layer : {1, 2}) GfxSetEndingFogScroll(layer, 0.25f, 0);
    GfxStepEndingFog();
    GfxStepEndingFog();
    GfxSetEndingFogAlpha(0.5f);

    render_test::BeginScene(0, 0, 0.5f);
    GfxDrawEndingFogLayer(1);
    GfxDrawEndingFogLayer(0);
    GfxDrawEndingFogLayer(2);
    // Sky from u 0.5: its left half shows blue, its right half red again (repeat).
    EXPECT_TRUE(Near(Pixel(8, 60), kBlue));
    EXPECT_TRUE(Near(Pixel(56, 60), kRed));
    // Clouds at (0, 110) from u 0.5: the right half shows the clamped blue edge.
    EXPECT_TRUE(Near(Pixel(8, 120), kBlue));
    EXPECT_TRUE(Near(Pixel(56, 120), kBlue));
    // The glow adds its colour at half alpha to the background (0, 0, 128).
    EXPECT_TRUE(Near(Pixel(108, 50), Rgb{128, 0, 128}));
    EXPECT_TRUE(Near(Pixel(150, 50), Rgb{0, 0, 255}));
    // Blending is left on with the ordinary function.
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

}  // namespace ending_fog_test
