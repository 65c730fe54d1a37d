// Fade and brightness controls for game code: the fade functions over the fade manager,
// the brightness overlay frame by frame, the flags, and the textured quads.
#include "render/fade_controls.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/blend.h"
#include "render_test_support.h"
#include "store/menu_game_data.h"

namespace fade_controls_test {

namespace {

using render_test::Near;
using render_test::Pixel;

// Start of 256 two-byte colours, so the last one lies at 0x02022100 + 510 = 0x020222FE. Whether
// brightness level 0 may black out the picture depends on all of them being 0.
constexpr uint32_t kColourTable = 0x02022100;

// The fade state, the flags and the previous brightness live outside the fixture and outlast a
// test, so SetUp puts back the ones whose start value matters here.
class FadeControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxDestroyFadeManager();
        GfxCreateFadeObjects();
        // Flags back to their start values.
        GfxEnableBrightnessOverlay();
        GfxAllowFadeCancel();
        GfxDisableBlankCheck();  // also forgets a requested black frame
        GfxEnableBlankCheck();
        GfxDisableFadeLayer();
        GfxUnfreezeScreen();
        SetColourTable(0);
        // Previous brightness := full.
        GfxSetBrightnessRegister(15);
        // Setting the register is not enough: the blackout at level 0 depends on the level of the
        // frame drawn before, so a frame at 15 replaces whatever an earlier test left.
        GfxDrawBrightnessOverlay();
    }
    void TearDown() override { GfxDestroyFadeManager(); }

    static void SetColourTable(uint16_t value) {
        for (int i = 0; i < 256; ++i) EmuMapWrite16(kColourTable + 2 * i, value);
    }

    // One drawn frame of the brightness overlay over a white picture; the grey left.
    static int BrightnessFrame(int reg) {
        // Starting from pure white makes the returned red channel the share of light left; 255
        // means that nothing darkened the picture.
        render_test::BeginScene(1, 1, 1);
        GfxSetBrightnessRegister(static_cast<uint8_t>(reg));
        GfxDrawBrightnessOverlay();
        return Pixel(240, 160)[0];
    }

    // One host frame of the fade over a white picture.
    static int FadeFrame() {
        render_test::BeginScene(1, 1, 1);
        // The update runs before the draw, so the first frame already shows one step of the fade:
        // a fade-in of length 10 starts at alpha 9/10, not at 1.
        GfxUpdateFade();
        GfxDrawFadeOverlay();
        return Pixel(240, 160)[0];
    }
};

TEST_F(FadeControlsTest, BrightnessLevelsDarkenTheWholePicture) {
    struct Case {
        int reg;
        int grey;
        bool drawn;
    };
    // The grey is 255 x level / 15: 14 leaves 238, 8 leaves 136 and 1 leaves 17. At 15, full
    // brightness, the overlay is skipped rather than drawn with alpha 0.
    const Case cases[] = {{15, 255, false}, {14, 238, true}, {8, 136, true}, {1, 17, true}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BrightnessFrame(c.reg), c.grey, 2) << "brightness " << c.reg;
        EXPECT_EQ(GfxWasBrightnessOverlayDrawn(), c.drawn ? 1 : 0) << "brightness " << c.reg;
    }
}

TEST_F(FadeControlsTest, FallingToZeroBlacksOutOnlyOverABlackPalette) {
    SetColourTable(0);
    EXPECT_NEAR(BrightnessFrame(8), 136, 2);
    EXPECT_EQ(BrightnessFrame(0), 0) << "level falls to 0 with all colours black";
    EXPECT_EQ(BrightnessFrame(0), 255) << "staying at 0 draws nothing";
    EXPECT_EQ(GfxWasBrightnessOverlayDrawn(), 0);
    GfxRequestBlackFrame();
    EXPECT_EQ(BrightnessFrame(0), 0) << "a requested black frame";
    EXPECT_EQ(BrightnessFrame(0), 255) << "the request holds for one frame";

    // Falling to 0 while the colours are not black draws nothing.
    SetColourTable(0x001F);
    // Drawing at 8 again sets up a new fall to 0. Straight after the frames at 0 above, a white
    // result would prove nothing about the colours.
    BrightnessFrame(8);
    EXPECT_EQ(BrightnessFrame(0), 255);
}

TEST_F(FadeControlsTest, ForcedBlankNeedsABlackPalette) {
    SetColourTable(0x7FFF);
    EXPECT_EQ(BrightnessFrame(0x80), 255);
    EXPECT_EQ(GfxWasBrightnessOverlayDrawn(), 0);
    SetColourTable(0);
    EXPECT_EQ(BrightnessFrame(0x80), 0);
    // The black-frame request survives the forced-blank path.
    GfxRequestBlackFrame();
    EXPECT_EQ(BrightnessFrame(0x80), 0);
    EXPECT_EQ(BrightnessFrame(0), 0) << "request still pending";
    EXPECT_EQ(BrightnessFrame(0), 255);
}

TEST_F(FadeControlsTest, BlankCheckAndOverlaySwitch) {
    EXPECT_EQ(GfxIsPaletteBlack(), 1);
    // Only entry 255 differs from 0, so a scan that stopped one entry early would still answer
    // black.
    EmuMapWrite16(kColourTable + 2 * 255, 1);
    EXPECT_EQ(GfxIsPaletteBlack(), 0) << "the last colour counts";
    SetColourTable(0);
    GfxDisableBlankCheck();
    EXPECT_EQ(GfxIsPaletteBlack(), 0);
    BrightnessFrame(8);
    EXPECT_EQ(BrightnessFrame(0), 255) << "no blackout without the blank check";
    GfxRequestBlackFrame();
    // The check is already off here; calling the function again is what drops the request. The
    // frame before was at level 0 too, so only a surviving request could turn the next one black.
    GfxDisableBlankCheck();
    EXPECT_EQ(BrightnessFrame(0), 255) << "disabling the check forgets the request";
    GfxEnableBlankCheck();

    GfxDisableBrightnessOverlay();
    EXPECT_EQ(BrightnessFrame(1), 255);
    EXPECT_EQ(GfxWasBrightnessOverlayDrawn(), 0);
    GfxEnableBrightnessOverlay();
    EXPECT_NEAR(BrightnessFrame(1), 17, 2);
}

TEST_F(FadeControlsTest, FadeInFromBlackOrWhite) {
    GfxFadeIn(2, 10);  // any colour but 1 is black
    EXPECT_EQ(GfxIsFadeIn(), 1);
    EXPECT_EQ(GfxIsFadeOut(), 0);
    // Black at alpha 0.9 leaves 255 x 0.1 = 25.5 of the white.
    EXPECT_NEAR(FadeFrame(), 26, 2);  // alpha 9/10 of black
    // Replaces the running fade-in. White would not show over the white scene of FadeFrame, so
    // this frame is drawn by hand over black: 255 x 1/2 gives 128.
    GfxFadeOut(1, 2);
    render_test::BeginScene(0, 0, 0);
    GfxUpdateFade();
    GfxDrawFadeOverlay();
    EXPECT_NEAR(Pixel(10, 10)[0], 128, 2) << "white at alpha 1/2";
    EXPECT_EQ(GfxIsFadeOut(), 1);
}

TEST_F(FadeControlsTest, CancelOnlyWhileAllowed) {
    GfxEnableFadeLayer();
    GfxFadeOut(0, 3);
    GfxDisallowFadeCancel();
    GfxCancelFade();
    EXPECT_TRUE(GfxGetFadeManager()->IsActive());
    EXPECT_EQ(GfxIsFadeCovering(), 1);
    // A fade counts as finished one frame after its last step, so a length of 3 needs four frames.
    for (int i = 0; i < 4; ++i) FadeFrame();
    EXPECT_EQ(GfxIsFadeFinished(), 1);
    GfxAllowFadeCancel();
    GfxCancelFade();
    EXPECT_EQ(GfxIsFadeFinished(), 0);
    EXPECT_EQ(GfxIsFadeCovering(), 0);
    EXPECT_EQ(FadeFrame(), 255) << "a cancelled fade draws nothing";
}

TEST_F(FadeControlsTest, CoveringFollowsDirectionAndLayer) {
    GfxFadeIn(0, 2);
    EXPECT_EQ(GfxIsFadeCovering(), 0) << "fade layer off";
    GfxEnableFadeLayer();
    EXPECT_EQ(GfxIsFadeCovering(), 1);
    // Two frames use up the fade's length, yet it still counts as covering. The third makes it
    // finished, and from then on the direction decides the answer.
    FadeFrame();
    FadeFrame();
    EXPECT_EQ(GfxIsFadeCovering(), 1) << "finish counter 1 only";
    FadeFrame();
    EXPECT_EQ(GfxIsFadeFinished(), 1);
    EXPECT_TRUE(GfxGetFadeManager()->IsActive());
    EXPECT_EQ(GfxIsFadeCovering(), 0) << "a finished fade-in covers nothing although still active";

    GfxFadeOut(0, 1);
    for (int i = 0; i < 3; ++i) FadeFrame();
    EXPECT_EQ(GfxIsFadeCovering(), 1) << "a finished fade-out still covers";
}

TEST_F(FadeControlsTest, SetFadeColorIsAConstantFadeOut) {
    // The direction is set to in first, so that the fade-out seen below can only come from
    // GfxSetFadeColor.
    GfxSetFadeDirectionIn();
    GfxSetFadeColor(1, 0, 0, 1);
    EXPECT_EQ(GfxIsFadeOut(), 1);
    for (int frame = 0; frame < 3; ++frame) {
        FadeFrame();
        EXPECT_TRUE(Near(Pixel(5, 5), {255, 0, 0})) << "frame " << frame;
    }
    EXPECT_EQ(GfxIsFadeFinished(), 1);
    GfxSetFadeDirectionIn();
    EXPECT_EQ(GfxIsFadeIn(), 1);
}

TEST_F(FadeControlsTest, NothingWithoutTheFadeManager) {
    GfxDestroyFadeManager();
    GfxFadeIn(0, 5);
    GfxFadeOut(0, 5);
    GfxSetFadeColor(0, 0, 0, 1);
    GfxSetFadeDirectionOut();
    GfxCancelFade();
    GfxEnableFadeLayer();
    EXPECT_EQ(GfxIsFadeIn(), 0);
    EXPECT_EQ(GfxIsFadeOut(), 0);
    EXPECT_EQ(GfxIsFadeFinished(), 0);
    EXPECT_EQ(GfxIsFadeCovering(), 0);
    EXPECT_EQ(FadeFrame(), 255);
}

TEST_F(FadeControlsTest, PlainFlags) {
    GfxFreezeScreen();
    EXPECT_EQ(GfxIsScreenFrozen(), 1);
    GfxUnfreezeScreen();
    EXPECT_EQ(GfxIsScreenFrozen(), 0);
    GfxSetBlackStartPending();
    EXPECT_EQ(GfxIsBlackStartPending(), 1);
    GfxClearBlackStartPending();
    EXPECT_EQ(GfxIsBlackStartPending(), 0);
    GfxEnableFadeLayer();
    EXPECT_EQ(GfxIsFadeLayerEnabled(), 1);
    GfxSetColourMathA(0xE5);
    GfxSetColourMathB(0x1F);
    EXPECT_EQ(GfxGetColourMathA(), 0xE5);
    EXPECT_EQ(GfxGetColourMathB(), 0x1F);
    GfxSetFrameClock(12.25);
    EXPECT_DOUBLE_EQ(GfxGetFrameClock(), 12.25);
}

TEST_F(FadeControlsTest, MenuDataByte787) {
    // Byte 787 of the view is its "8 Directions" option (bit 7 at 0x02001D4F).
    const uint8_t config = EmuMapRead8(0x02001D4F);
    // The view is released before each write and made again after it, so the result does not
    // depend on whether it copies the byte or reads it live.
    MenuGameData::Release();
    EmuMapWrite8(0x02001D4F, 0x80);
    EXPECT_EQ(GfxIsMenuDataByte787One(), 0) << "no game-data view";
    MenuGameData::Get();
    EXPECT_EQ(GfxIsMenuDataByte787One(), 1);
    MenuGameData::Release();
    // 0x7F sets each bit except bit 7, which shows that the others do not count.
    EmuMapWrite8(0x02001D4F, 0x7F);
    MenuGameData::Get();
    EXPECT_EQ(GfxIsMenuDataByte787One(), 0);
    MenuGameData::Release();
    EmuMapWrite8(0x02001D4F, config);
}

TEST_F(FadeControlsTest, TexturedQuadModulatesWithItsAlpha) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows of two RGBA texels: red, green, then blue, white. At two texels a side, 0.25 and 0.75
    // are texel centres, and with a texture extent of 0 the whole quad takes one texel.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    render_test::BeginScene(0, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    // The top-left texel (red) over the whole quad.
    GfxDrawTexturedQuad(static_cast<int>(tex), 100, 100, 0, 40, 20, 0.25f, 0.25f, 0, 0, 0.5f);
    EXPECT_TRUE(Near(Pixel(110, 110), {128, 0, 0}));
    EXPECT_TRUE(Near(Pixel(150, 110), {0, 0, 0}));
    // Repeat wrapping: texture coordinate 1.75 is texel column 1 again (green, top row).
    GfxDrawTexturedQuadRepeat(static_cast<int>(tex), 200, 100, 0, 40, 20, 1.75f, 0.25f, 0, 0, 1);
    EXPECT_TRUE(Near(Pixel(210, 110), {0, 255, 0}));
    float current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[3], 1);
    glDeleteTextures(1, &tex);
}

}  // namespace

}  // namespace fade_controls_test
