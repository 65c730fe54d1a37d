// Perspective floor picture, mosaic transition and destruction screen: every row of the
// picture choice as a case, the updates frame by frame, the draw read back, and the
// pictures (made by ImageMagick) in every layout the readers leave.
#include "render/mosaic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/pending_call.h"
#include "effect_test_support.h"
#include "render/texture_slots.h"
#include "../ui/flb_test_support.h"
#include "../ui/ui_mgr_support.h"
#include "screens/destruction_screen.h"
#include "ui/flb_gl_drawer.h"
#include "ui/ui_mgr.h"

namespace mosaic_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr int kSlot = 159;

void SetKey(uint32_t key) {
    const uint8_t bytes[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
    GfxSetMosaicEventKey(bytes);
}

// ---- the picture choice -----------------------------------------------------------------

struct Row {
    const char* name;
    int S;  // state set before the last load (0: none)
    uint32_t A;
    int M;
    int K;       // loads made (the last one is checked)
    int picture;  // -1 none
    int state;    // -1 not checked
    int left, total;
    float scale;
    int countAfter;
    float alpha = -1;  // -1 not checked
    int hold = -1, switchFrame = -1;
};

// One row of the table as the effect sees it after a fresh start: no picture file
// exists, so nothing arms and every load is chosen again.
void CheckRow(const Row& r) {
    SCOPED_TRACE(r.name);
    GfxResetMosaicEffect();
    SetKey(r.A);
    GfxSetMosaicMapNumber(r.M);
    for (int k = 1; k <= r.K; ++k) {
        if (k == r.K && r.S != 0) GfxSetMosaicState(r.S);
        GfxLoadMosaicEffect();
    }
    const MosaicView v = GfxGetMosaicView();
    EXPECT_EQ(v.armed, 0);
    EXPECT_EQ(v.picture, r.picture);
    if (r.state >= 0) {
        EXPECT_EQ(v.state, r.state);
    }
    EXPECT_EQ(v.framesLeft, r.left);
    EXPECT_EQ(v.totalFrames, r.total);
    EXPECT_FLOAT_EQ(v.scale, r.scale);
    EXPECT_EQ(v.loadCount, r.countAfter);
    if (r.picture >= 0) {
        EXPECT_FLOAT_EQ(v.angle, 0.0f);
    }
    if (r.alpha >= 0) {
        EXPECT_FLOAT_EQ(v.alpha, r.alpha);
    }
    if (r.hold >= 0) {
        EXPECT_EQ(v.holdFrames, r.hold);
    }
    if (r.switchFrame >= 0) {
        EXPECT_EQ(v.switchFrame, r.switchFrame);
    }
    // The colour follows the state whenever a picture was chosen.
    if (r.picture >= 0) {
        if (v.state == 2 || v.state == 4) {
            EXPECT_EQ(v.colour[0], 255);
        }
        if (v.state == 3 || (v.state >= 5 && v.state <= 8)) {
            EXPECT_EQ(v.colour[0], 0);
        }
        if (v.state >= 2) {
            EXPECT_EQ(v.colour[3], 255);
        }
    }
}

TEST(MosaicChoice, EveryRowOfTheTable) {
    render_test::DataFolder folder;  // empty: no picture loads
    const Row rows[] = {
        Row{"r1_battle7", 7, 0, 0, 1, 2, 7, 240, 120, 1, 0, -1, 120},
        Row{"r2_battle8", 8, 0, 0, 1, 2, 8, 180, 120, 1, 0, -1, 60},
        Row{"r3_step", 1, 0x47666, 0, 1, 3, 1, 12, 12, 1, 1, 0.3f},
        Row{"r4_k1", 0, 0x47666, 0, 1, 0, 2, 120, 120, 1, 1, 0.0f},
        Row{"r4_k2", 0, 0x47666, 0, 2, 0, 2, 120, 120, 1, 2},
        Row{"r4_k3", 0, 0x47666, 0, 3, -1, 2, 120, 120, 1, 3},
        Row{"r4_k4", 0, 0x47666, 0, 4, -1, 2, 120, 120, 1, 0},
        Row{"r5_k1", 0, 0x3B1BC, 0, 1, 0, 2, 60, 60, 1, 1, 0.0f},
        Row{"r5_k2", 0, 0x3B1BC, 0, 2, -1, 2, 60, 60, 1, 2},
        Row{"r5_k3", 0, 0x3B1BC, 0, 3, 1, 3, 180, 180, 1, 0},
        Row{"r6_key", 0, 0x4801A, 0, 1, 1, 3, 150, 120, 1, 0},
        Row{"r6_map", 0, 0, 195, 1, 1, 3, 150, 120, 1, 0},
        Row{"r7", 0, 0x341CA, 0, 1, 2, 6, 120, 120, 1, 0},
        Row{"r8", 0, 0, 351, 1, 2, 6, 60, 60, 1, 0},
        Row{"r9_key", 0, 0x3675F, 0, 1, 1, 3, 60, 60, 1, 0},
        Row{"r9_map", 0, 0, 154, 1, 1, 3, 60, 60, 1, 0},
        Row{"r10_k1", 0, 0, 189, 1, 1, 5, 180, 180, 1, 1, -1, 18, 120},
        Row{"r10_k2", 0, 0, 189, 2, 1, 4, 60, 60, 3, 0},
        Row{"r11_k1", 0, 0, 349, 1, 0, 2, 60, 60, 1, 1, 0.0f},
        Row{"r11_k2", 0, 0, 343, 2, 1, 3, 60, 60, 1, 2},
        Row{"r11_k3", 0, 0, 349, 3, 1, 4, 120, 120, 3, 3},
        Row{"r11_k4", 0, 0, 349, 4, 1, 3, 180, 180, 1, 4},
        Row{"r11_k5", 0, 0, 349, 5, 1, 4, 120, 120, 3, 0},
        Row{"r12_key", 0, 0x46D24, 0, 1, 1, 3, 120, 120, 1, 1},
        Row{"r12_k2", 0, 0, 317, 2, 1, 4, 120, 120, 3, 0},
        Row{"r12_map143", 0, 0, 143, 1, 1, 3, 120, 120, 1, 1},
        Row{"r13_k1", 0, 0, 146, 1, 1, 3, 120, 120, 1, 1},
        Row{"r13_k2", 0, 0, 320, 2, 1, 4, 120, 120, 3, 0},
        Row{"r14_319_k1", 0, 0, 319, 1, 1, 3, 120, 120, 1, 1},
        Row{"r14_126_k1", 0, 0, 126, 1, 2, 6, 120, 120, 1, 0},
        Row{"r14_k2", 0, 0, 319, 2, -1, 3, 120, 120, 1, 2},
        Row{"r14_k5", 0, 0, 319, 5, 2, 6, 120, 120, 1, 5},
        Row{"r14_k8", 0, 0, 319, 8, 2, 6, 120, 120, 1, 0},
        Row{"r15", 0, 0, 125, 1, 2, 6, 120, 120, 1, 0},
        Row{"r16_k1", 0, 0x3ABA6, 319, 1, 4, 6, 30, 30, 1, 1},
        Row{"r16_k3", 0, 0x3ABA6, 0, 3, 1, 6, 30, 30, 1, 3},
        Row{"r16_k5", 0, 0x3ABA6, 0, 5, 1, 3, 120, 120, 1, 5},
        Row{"r16_k6", 0, 0x3ABA6, 0, 6, 1, 4, 120, 120, 3, 0},
        Row{"r17", 0, 0, 182, 1, 1, 3, 120, 120, 1, 0},
        Row{"r18", 0, 0x30C76, 0, 1, 2, 6, 60, 120, 1, 0},
        Row{"r19_k1", 0, 0x310E0, 0, 1, 2, 6, 120, 120, 1, 1},
        Row{"r19_k2", 0, 0x310E0, 0, 2, -1, 6, 120, 120, 1, 0},
        Row{"r20", 0, 0x30F8D, 0, 1, 2, 6, 120, 120, 1, 0},
        Row{"r21_none", 0, 0x12345, 5, 1, -1, 0, 0, 0, 0, 1}};
    for (const Row& r : rows) CheckRow(r);
    GfxResetMosaicEffect();
}


// Row 11's last branch needs a count past 5 without a reset: six loads that choose
// nothing, then map 349 gives picture 1 with the angle reset and the scale kept.
TEST(MosaicChoice, MapRowElevenPastItsCountsKeepsTheScale) {
    ASSERT_TRUE(render_test::Open());
    render_test::DataFolder folder;
    GfxResetMosaicEffect();
    SetKey(0);
    for (int k = 0; k < 6; ++k) GfxLoadMosaicEffect();
    GfxSetMosaicMapNumber(349);
    GfxLoadMosaicEffect();
    const MosaicView v = GfxGetMosaicView();
    EXPECT_EQ(v.picture, 1);
    EXPECT_EQ(v.loadCount, 7);
    EXPECT_FLOAT_EQ(v.scale, 0.0f);
    GfxResetMosaicEffect();
}

// ---- updates and draws with pictures ---------------------------------------------------------

class MosaicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxResetMosaicEffect();
        effect_test::Place(folder_, "halves_rgba.png", "Graphic/Event/mosaic_effect_0.png");
        effect_test::Place(folder_, "halves_pal.png", "Graphic/Event/mosaic_effect_3.png");
        effect_test::Place(folder_, "halves_bmp8.bmp.gz", "Graphic/Event/mosaic_effect_1.bmp.gz");
    }
    void TearDown() override { GfxResetMosaicEffect(); }
    render_test::DataFolder folder_;
};

TEST_F(MosaicTest, StepFlashGrowsItsAlphaAndTwoFlashesLoadThePictureOnce) {
    SetKey(0);
    GfxSetMosaicState(1);
    GfxLoadMosaicEffect();
    ASSERT_EQ(GfxGetMosaicView().armed, 1);
    folder_.Remove("Graphic/Event/mosaic_effect_3.png");
    for (int f = 1; f <= 12; ++f) {
        GfxUpdateMosaicEffect();
        const MosaicView v = GfxGetMosaicView();
        if (f < 12) {
            EXPECT_NEAR(v.alpha, 0.3f + 0.025f * f, 1e-5) << "frame " << f;
            EXPECT_NEAR(v.scale, 1.0f + f / 12.0f, 1e-5);
            EXPECT_EQ(v.armed, 1);
        }
    }
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
    EXPECT_TRUE(GfxGetMosaicView().stepFlashHeld);  // kept for the next flash

    // The second flash arms with the held picture though the file is gone.
    GfxSetMosaicState(1);
    GfxLoadMosaicEffect();
    EXPECT_EQ(GfxGetMosaicView().armed, 1);
    // Drawn additively over black at alpha 0.3: the paletted picture in its own colours.
    render_test::BeginScene();
    glDisable(GL_DEPTH_TEST);
    GfxDrawMosaicEffect();
    EXPECT_TRUE(Near(Pixel(220, 160), Rgb{77, 0, 0}));
    EXPECT_TRUE(Near(Pixel(260, 160), Rgb{0, 0, 77}));
    EXPECT_TRUE(Near(Pixel(200, 160), Rgb{0, 0, 0}));

    GfxReleaseStepFlashPicture();
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
    EXPECT_FALSE(GfxGetMosaicView().stepFlashHeld);
    GfxSetMosaicState(1);
    GfxLoadMosaicEffect();  // now the missing file leaves it unarmed
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
}

TEST_F(MosaicTest, EventPictureFadesInTurnsAndIsDrawnBlended) {
    SetKey(0x3B1BC);
    GfxLoadMosaicEffect();  // picture 0, state 2, 60 frames, alpha 0
    ASSERT_EQ(GfxGetMosaicView().armed, 1);
    GfxLoadMosaicEffect();  // ignored while armed
    EXPECT_EQ(GfxGetMosaicView().loadCount, 1);
    // 48 frames (L >= 12) fade in by 0.5 / 48 a frame, turning 6 degrees a frame.
    for (int f = 0; f < 24; ++f) GfxUpdateMosaicEffect();
    MosaicView v = GfxGetMosaicView();
    EXPECT_NEAR(v.alpha, 0.25f, 1e-4);
    EXPECT_NEAR(v.angle, 144.0f, 1e-3);
    EXPECT_NEAR(v.scale, 1.0f + 24 * 2.0f / 60, 1e-4);

    // Drawn at alpha 0.25 over white, turned 144 degrees and scaled 1.8: the points 16
    // picture pixels left and right of the centre land at (263, 143) (red half) and
    // (216, 176) (blue half).
    render_test::BeginScene(1, 1, 1);
    glDisable(GL_DEPTH_TEST);
    GfxDrawMosaicEffect();
    EXPECT_TRUE(Near(Pixel(263, 143), Rgb{255, 191, 191}, 3)) << render_test::Describe(Pixel(263, 143));
    EXPECT_TRUE(Near(Pixel(216, 176), Rgb{191, 191, 255}, 3)) << render_test::Describe(Pixel(216, 176));
    EXPECT_TRUE(Near(Pixel(5, 5), Rgb{255, 255, 255}));

    for (int f = 24; f < 60; ++f) GfxUpdateMosaicEffect();
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
    EXPECT_FALSE(GfxGetMosaicView().eventPictureHeld);
    // Up for the 49 frames with L >= 12, down for the last 11.
    EXPECT_NEAR(GfxGetMosaicView().alpha, 49 * 0.5f / 48 - 11 * 0.5f / 12, 1e-4);
}

TEST_F(MosaicTest, SwitchStateBrightensJumpsHoldsThenDarkens) {
    GfxSetMosaicMapNumber(189);
    SetKey(0);
    GfxLoadMosaicEffect();  // picture 1 into slot 159, state 5, 180 frames, hold 18, switch 120
    ASSERT_EQ(GfxGetMosaicView().armed, 1);
    TextureSlot* s = GfxGetTextureSlot(kSlot);
    ASSERT_NE(s->pixels, nullptr);
    EXPECT_EQ(s->drawWidth, 64);
    EXPECT_EQ(s->drawHeight, 32);

    int previous = 0;
    for (int L = 180; L >= 1; --L) {
        GfxUpdateMosaicEffect();
        const MosaicView v = GfxGetMosaicView();
        const int c = v.colour[0];
        if (L > 120) {
            EXPECT_EQ(c, (181 - L) * 4) << "L " << L;  // 255 / 60 = 4 a frame
        } else if (L == 120) {
            EXPECT_EQ(c, 255);
            EXPECT_FLOAT_EQ(v.scale, 3.0f);
        } else if (L >= 102) {
            EXPECT_EQ(c, 255) << "L " << L;  // held
        } else if (L > 1) {
            EXPECT_EQ(c, previous - 2) << "L " << L;  // 255 / 102 = 2 a frame
        }
        // The angle turns 90 degrees on frames whose count left is a multiple of 15.
        if (L > 1) {
            EXPECT_FLOAT_EQ(std::fmod(v.angle, 90.0f), 0.0f);
        }
        previous = c;
    }
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
    EXPECT_EQ(s->pixels, nullptr);  // slot 159 released at the end
}

TEST_F(MosaicTest, SlotPictureIsDrawnAddedInTheEffectColourForBothKinds) {
    GfxSetMosaicMapNumber(189);
    SetKey(0);
    GfxLoadMosaicEffect();
    GfxEndMosaicEffect();
    GfxLoadMosaicEffect();  // count 2: picture 1, state 4, white, scale 3
    ASSERT_EQ(GfxGetMosaicView().armed, 1);
    ASSERT_EQ(GfxGetMosaicView().state, 4);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            GfxExpandSlotToRgba(kSlot);  // kind 7: RGBA pixels
            ASSERT_EQ(GfxGetTextureSlot(kSlot)->kind, kSlotKindExpanded);
            GfxGetTextureSlot(kSlot)->texture = -1;  // uploaded anew at the next draw
        }
        render_test::BeginScene(0, 0.5f, 0);
        glDisable(GL_DEPTH_TEST);
        GfxDrawMosaicEffect();
        // 64 x 32 scaled 3 about the centre: x 144..336, y 112..208.
        EXPECT_TRUE(Near(Pixel(160, 160), Rgb{255, 128, 0})) << "pass " << pass;
        EXPECT_TRUE(Near(Pixel(320, 130), Rgb{0, 128, 255})) << "pass " << pass;
        EXPECT_TRUE(Near(Pixel(140, 160), Rgb{0, 128, 0})) << "pass " << pass;
        EXPECT_TRUE(Near(Pixel(240, 215), Rgb{0, 128, 0})) << "pass " << pass;
    }
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
}

TEST_F(MosaicTest, ADivisorOfZeroEndsTheEffect) {
    SetKey(0);
    GfxSetMosaicState(1);
    GfxLoadMosaicEffect();  // armed with no switch frame or hold
    ASSERT_EQ(GfxGetMosaicView().armed, 1);
    GfxSetMosaicState(5);  // W - H = 0
    GfxUpdateMosaicEffect();
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
}

TEST_F(MosaicTest, SameSlotPictureStillLoadedDoesNotArm) {
    GfxSetMosaicMapNumber(182);
    SetKey(0);
    GfxLoadMosaicEffect();
    ASSERT_EQ(GfxGetMosaicView().armed, 1);
    // Disarm without releasing the slot: the step-flash release does that in state 1.
    GfxSetMosaicState(1);
    GfxReleaseStepFlashPicture();
    GfxSetMosaicState(0);
    GfxLoadMosaicEffect();  // the same picture is still in slot 159
    EXPECT_EQ(GfxGetMosaicView().armed, 0);
    EXPECT_EQ(GfxGetMosaicView().picture, 1);
    GfxReleaseTextureSlot(kSlot);
}

// ---- perspective floor picture ----------------------------------------------------------------

TEST(Mode7Floor, LoadsOnceAsRgbaAndAnswersNothingWithoutAPicture) {
    ASSERT_TRUE(render_test::Open());
    render_test::DataFolder folder;
    GfxDestroyMode7Floor();
    GfxLoadMode7FloorTexture("Graphic/Opening/op_snow_field.png");  // no holder
    EXPECT_EQ(GfxHasMode7Floor(), 0);
    EXPECT_EQ(GfxGetMode7FloorWidth(), 0);
    EXPECT_EQ(GfxGetMode7FloorPixels(), nullptr);

    GfxCreateMode7Floor();
    GfxLoadMode7FloorTexture("Graphic/Opening/op_snow_field.png");  // missing
    EXPECT_EQ(GfxGetMode7FloorTexture(), 0);
    EXPECT_EQ(GfxGetMode7FloorHeight(), 0);

    effect_test::Place(folder, "halves_pal.png", "Graphic/Opening/op_snow_field.png");
    effect_test::Place(folder, "halves_rgba.png", "Graphic/Ending/EndGrassland.png");
    GfxLoadMode7FloorTexture("Graphic/Opening/op_snow_field.png");
    ASSERT_NE(GfxGetMode7FloorTexture(), 0);
    EXPECT_EQ(GfxGetMode7FloorWidth(), 64);
    EXPECT_EQ(GfxGetMode7FloorHeight(), 32);
    EXPECT_NE(GfxGetMode7FloorPixels(), nullptr);
    // The paletted picture went up as RGBA in its own colours.
    const auto texels = render_test::TextureTexels(GfxGetMode7FloorTexture(), 64, 32);
    EXPECT_EQ(render_test::Texel(texels, 64, 5, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(render_test::Texel(texels, 64, 50, 5), (std::array<int, 4>{0, 0, 255, 255}));
    const int texture = GfxGetMode7FloorTexture();
    GfxLoadMode7FloorTexture("Graphic/Ending/EndGrassland.png");  // already loaded
    EXPECT_EQ(GfxGetMode7FloorTexture(), texture);
    GfxDestroyMode7Floor();
    EXPECT_EQ(GfxGetMode7FloorTexture(), 0);
}

// ---- destruction-demo screen ------------------------------------------------------------------

class DestructionScreen : public uimgr_test::ManagerTest {};

TEST_F(DestructionScreen, OpensOnceAtScaleOneDepthSortedAndCloses) {
    UiPrimitivePoolInit();
    Put("Flb/Event/Demo_Destruction.flb.gz", "screen");
    GfxOpenDestructionScreen();
    GfxOpenDestructionScreen();
    ASSERT_EQ(mgr->Records().size(), 1u);  // opened once
    cUiFlbBase* screen = UiGetScreen(mgr->Records().back().handle);
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->idString, "EVENT_FLASH_WORLDDESTRUCTIONDEM");  // ids keep 31 characters
    EXPECT_FLOAT_EQ(screen->Layout()->overrideScaleX, 1.0f);
    EXPECT_EQ(screen->Drawer()->depthSort, 1);
    GfxCloseDestructionScreen();
    EXPECT_TRUE(mgr->Records().empty());
    GfxCloseDestructionScreen();
    EXPECT_TRUE(mgr->Records().empty());
}

}  // namespace

}  // namespace mosaic_test
