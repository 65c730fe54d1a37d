// Event screen effects frame by frame on work RAM: smoke stages, the circle mask and its
// depths by map, the swings of rays and spotlights, the dome, the light bar's end points
// and the mask rectangle with screen offsets; pixels and depths read back.
#include "render/event_effects.h"

#include <gtest/gtest.h>

#include "common/pending_call.h"
#include "effect_test_support.h"
#include "machine/memory_map.h"
#include "render/field_picture.h"
#include "render/screen_offsets.h"

namespace event_effects_test {

namespace {

using effect_test::DepthAt;
using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr uint32_t kMapId = 0x02000082;
constexpr float kFar = 255.1f;

class EventEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxStopEventEffect();
        EmuMapWrite16(kMapId, 0);
        effect_test::Place(folder_, "halves_rgba.png", "Graphic/Event/Smoke.png");
        effect_test::Place(folder_, "quarter.png", "Graphic/Event/CircleMask.png");
        effect_test::Place(folder_, "halves_pal.png", "Graphic/Event/DomeEffect.png");
    }
    void TearDown() override {
        GfxStopEventEffect();
        PendingReset();
    }
    // n host frames counted.
    static void Count(int n) {
        for (int i = 0; i < n; ++i) GfxCountEventEffectFrame();
    }
    render_test::DataFolder folder_;
};

TEST_F(EventEffectsTest, StartsStopAndReplaceTheRunningEffect) {
    GfxStartLightRaysEffect();
    EventEffectView v = GfxGetEventEffectView();
    EXPECT_EQ(v.active, 1);
    EXPECT_EQ(v.type, 4u);
    EXPECT_FLOAT_EQ(v.angle[3], -10.0f);
    Count(5);
    EXPECT_EQ(GfxGetEventEffectView().frameCount, 5);

    GfxRequestEventMaskRect();
    GfxStartCircleMaskEffect(0x10);  // none of the bits 0x8F: only stops
    v = GfxGetEventEffectView();
    EXPECT_EQ(v.active, 0);
    EXPECT_EQ(v.type, 0u);
    EXPECT_EQ(v.frameCount, 0);
    EXPECT_FLOAT_EQ(v.angle[0], 0.0f);
    EXPECT_EQ(v.direction[2], 1);
    EXPECT_EQ(GfxIsEventMaskRectPending(), 1);  // the stop leaves the request alone
    Count(3);
    EXPECT_EQ(GfxGetEventEffectView().frameCount, 0);  // nothing counts while off

    GfxStartCircleMaskEffect(0x01);
    EXPECT_TRUE(GfxIsCircleMaskEffect());
    EXPECT_TRUE(GfxGetEventEffectView().pictureHeld);
    GfxStartSpotlightEffect();
    EXPECT_TRUE(GfxIsSpotlightEffect());
    EXPECT_FALSE(GfxGetEventEffectView().pictureHeld);  // the start stopped the mask
    EXPECT_FLOAT_EQ(GfxGetEventEffectView().angle[1], -10.0f);
    EXPECT_FLOAT_EQ(GfxGetEventEffectView().angle[2], 0.0f);
    GfxStartSmokeEffect(0);
    EXPECT_EQ(GfxGetEventEffectView().type, 2u);
    GfxStartLightBarEffect(1);
    EXPECT_EQ(GfxGetEventEffectView().type, 8u);
}

TEST(EventEffectTables, SmokePuffsByStage) {
    struct Row {
        uint32_t type;
        int from, to;
        int firstPuff, lastPuff;
        bool andLast;  // puffs 8..10 too (a stage shared by two groups)
    };
    // Puffs 0-2 have stages 1|2, puffs 3-7 stages 2|4|8, puffs 8-10 stages 8|16.
    const Row rows[] = {
        {1, 0, 69, 0, 2, false},    {1, 70, 139, 0, 7, false},   {1, 140, 159, 3, 7, false},
        {1, 160, 259, 3, 10, false}, {1, 260, 400, 8, 10, false}, {2, 0, 75, 8, 10, false},
        {2, 76, 99, 3, 10, false},  {2, 100, 125, 3, 7, false},  {2, 126, 199, 0, 7, false},
        {2, 200, 300, 0, 2, false},
    };
    for (const Row& r : rows) {
        uint16_t want = 0;
        for (int k = r.firstPuff; k <= r.lastPuff; ++k) want |= uint16_t(1u << k);
        for (int f : {r.from, r.to}) EXPECT_EQ(GfxSmokePuffMask(r.type, f), want) << "type " << r.type << " frame " << f;
    }
    EXPECT_EQ(GfxSmokePuffMask(3, 0), 0);
}

TEST(EventEffectTables, LightBarEndPoints) {
    struct Row {
        uint32_t type;
        int frame, bx, tx, ty;
    };
    const Row rows[] = {
        {7, 0, 60, 48, 244},    {7, 60, 135, 220, 134}, {7, 120, 210, 392, 24}, {7, 240, 360, 736, -196},
        {8, 0, 452, 398, 148},  {8, 60, 291, 211, 103}, {8, 120, 130, 24, 58},  {8, 1, 449, 394, 147},
    };
    for (const Row& r : rows) {
        int bx = 0, tx = 0, ty = 0;
        GfxLightBarEnds(r.type, r.frame, &bx, &tx, &ty);
        EXPECT_EQ(bx, r.bx) << r.type << "/" << r.frame;
        EXPECT_EQ(tx, r.tx) << r.type << "/" << r.frame;
        EXPECT_EQ(ty, r.ty) << r.type << "/" << r.frame;
    }
}

TEST_F(EventEffectsTest, SmokeShowsItsStagePuffs) {
    GfxStartSmokeEffect(1);
    render_test::BeginScene();
    GfxDrawEventEffect();
    // Point (230, 225) lies in puff 0 only; frame 0 uses picture column 0 (red).
    EXPECT_TRUE(Near(Pixel(230, 225), Rgb{255, 0, 0}));
    EXPECT_NEAR(DepthAt(230, 225), 100.0f, 0.5f);
    Count(300);
    render_test::BeginScene();
    GfxDrawEventEffect();
    EXPECT_TRUE(Near(Pixel(230, 225), Rgb{0, 0, 0}));    // puffs 8-10 only
    EXPECT_FALSE(Near(Pixel(260, 175), Rgb{0, 0, 0}));   // puff 8
}

TEST_F(EventEffectsTest, MissingPictureDrawsNothing) {
    folder_.Remove("Graphic/Event/DomeEffect.png");
    GfxStartDomeEffect();
    EXPECT_EQ(GfxIsEventEffectActive(), 1);
    Count(60);
    render_test::BeginScene();
    GfxDrawEventEffect();
    EXPECT_TRUE(Near(Pixel(300, 150), Rgb{0, 0, 0}));
}

struct MaskCase {
    int map;
    const char* depthCall;  // the layer depth asked for, or null for depth 100
    int layer, pass;
};

class CircleMaskDepthTest : public EventEffectsTest, public ::testing::WithParamInterface<MaskCase> {};

// The mask writes only alpha, so what the field passes see is its depth where the
// picture is not transparent; the colour stays.
TEST_P(CircleMaskDepthTest, WritesItsDepthWhereThePictureShows) {
    const MaskCase& c = GetParam();
    EmuMapWrite16(kMapId, c.map);
    GfxResetLayerDepths(150, 100);  // a fresh frame: the first pass asked for gets 150
    EmuMapWrite8(0x0200077B, 0x01);  // flags
    EmuMapWrite8(0x0200077C, 16);    // W = 64, H = 64
    EmuMapWrite8(0x0200077D, 120);   // centre (240, 224 - 64)
    EmuMapWrite8(0x0200077E, 112);
    GfxStartCircleMaskEffect(1);
    render_test::BeginScene(0.2f, 0.4f, 0.6f);
    GfxDrawEventEffect();
    const float z = c.depthCall ? 150.0f : 100.0f;
    // The quad spans (208, 128) to (272, 192); its top-left quarter is transparent.
    EXPECT_NEAR(DepthAt(250, 170), z, 0.5f);
    EXPECT_NEAR(DepthAt(215, 135), kFar, 0.5f);
    EXPECT_NEAR(DepthAt(280, 170), kFar, 0.5f);
    EXPECT_TRUE(Near(Pixel(250, 170), Rgb{51, 102, 153}));
    const LayerDepthTable& depths = GfxGetLayerDepthTable();
    if (c.depthCall) {
        ASSERT_EQ(depths.cursor, 1);
        EXPECT_EQ(depths.records[0].kind, 0);
        EXPECT_EQ(depths.records[0].layer, c.layer);
        EXPECT_EQ(depths.records[0].pass, c.pass);
    } else {
        EXPECT_EQ(depths.cursor, 0);  // no pass depth taken
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);  // colour writes restored
}

INSTANTIATE_TEST_SUITE_P(Maps, CircleMaskDepthTest,
                         ::testing::Values(MaskCase{117, "GfxLayerDepth", 1, 1}, MaskCase{404, "GfxLayerDepth", 2, 0},
                                           MaskCase{405, "GfxLayerDepth", 2, 0}, MaskCase{118, nullptr, 0, 0}));

TEST_F(EventEffectsTest, CircleMaskSizeAndFlags) {
    EmuMapWrite8(0x0200077B, 0x80);
    EmuMapWrite8(0x0200077D, 120);
    EmuMapWrite8(0x0200077E, 112);
    GfxStartCircleMaskEffect(0x80);
    EmuMapWrite8(0x0200077C, 64);  // 4 x 64 mod 256 = 0: nothing drawn
    render_test::BeginScene();
    GfxDrawEventEffect();
    EXPECT_NEAR(DepthAt(260, 170), kFar, 0.5f);
    EmuMapWrite8(0x0200077C, 63);  // W = H = 252: (114, -30) to (366, 222)
    GfxDrawEventEffect();
    EXPECT_NEAR(DepthAt(360, 200), 100.0f, 0.5f);
    EXPECT_NEAR(DepthAt(370, 200), kFar, 0.5f);
    // The game clears the flag bits: the effect stops itself.
    EmuMapWrite8(0x0200077B, 0x10);
    GfxDrawEventEffect();
    EXPECT_EQ(GfxIsEventEffectActive(), 0);
    EXPECT_FALSE(GfxGetEventEffectView().pictureHeld);
}

TEST_F(EventEffectsTest, RaysSwingToTheirLimitAndBack) {
    GfxStartLightRaysEffect();
    int turnedAt = -1;
    for (int f = 1; f <= 150; ++f) {
        render_test::BeginScene();
        GfxDrawEventEffect();
        if (turnedAt < 0 && GfxGetEventEffectView().direction[0] != 1) turnedAt = f;
    }
    // Ray 0: from -10 by 0.1 a frame down to -20, then back up.
    EXPECT_NEAR(turnedAt, 100, 1);
    EXPECT_NEAR(GfxGetEventEffectView().angle[0], -20.0f + 0.1f * (150 - turnedAt), 0.01f);
    // Ray 1 (speed 0.05, limit 22) has not turned yet.
    EXPECT_EQ(GfxGetEventEffectView().direction[1], 1);
    EXPECT_NEAR(GfxGetEventEffectView().angle[1], -10.0f - 0.05f * 150, 0.01f);
    // Half-white light above the dark band; a ray from (195, 131) tilted right.
    render_test::BeginScene();
    GfxDrawEventEffect();
    const float a = (GfxGetEventEffectView().angle[0] + 90) * 0.017453292f;
    const int x = static_cast<int>(195 + std::cos(a) * 100), y = static_cast<int>(131 - std::sin(a) * 100);
    EXPECT_TRUE(Near(Pixel(x, y), Rgb{128, 128, 128}, 3)) << render_test::Describe(Pixel(x, y));
    EXPECT_TRUE(Near(Pixel(20, 20), Rgb{0, 0, 0}));
}

TEST_F(EventEffectsTest, SpotlightsWriteOnlyAlphaAtTheirLayerDepth) {
    GfxResetLayerDepths(180, 130);  // the first pass asked for gets 180
    GfxStartSpotlightEffect();
    render_test::BeginScene(0.2f, 0.2f, 0.2f);
    GfxDrawEventEffect();
    // Beam 0 from (185, -131), angle -10.25 after one swing: centre line at 259.75 degrees.
    const float a = 259.75f * 0.017453292f;
    const float length = (160 + 131) / -std::sin(a);
    const int x = static_cast<int>(185 + std::cos(a) * length);
    EXPECT_NEAR(DepthAt(x, 160), 180.0f, 0.5f);
    EXPECT_TRUE(Near(Pixel(x, 160), Rgb{51, 51, 51}));
    EXPECT_NEAR(DepthAt(5, 300), kFar, 0.5f);
    const LayerDepthTable& depths = GfxGetLayerDepthTable();
    ASSERT_EQ(depths.cursor, 1);
    EXPECT_EQ(depths.records[0].kind, 0);
    EXPECT_EQ(depths.records[0].layer, 2);
    EXPECT_EQ(depths.records[0].pass, 0);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
}

TEST_F(EventEffectsTest, DomeIsTwoHundredFortyWideAtFrameSixty) {
    GfxStartDomeEffect();
    Count(60);
    render_test::BeginScene();
    GfxDrawEventEffect();
    // Quads 240 x 120 from (200, 140) at depth 99 and from (-24, 236) at depth 101.
    EXPECT_TRUE(Near(Pixel(300, 150), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(430, 150), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(445, 150), Rgb{0, 0, 0}));
    EXPECT_NEAR(DepthAt(300, 150), 99.0f, 0.5f);
    EXPECT_TRUE(Near(Pixel(100, 300), Rgb{0, 0, 255}));
    EXPECT_NEAR(DepthAt(100, 300), 101.0f, 0.5f);
    EXPECT_TRUE(Near(Pixel(150, 150), Rgb{0, 0, 0}));
}

TEST_F(EventEffectsTest, LightBarIsDrawnBetweenItsEnds) {
    GfxStartLightBarEffect(0);
    Count(60);  // bottom (135, 370), top (220, 134)
    render_test::BeginScene();
    GfxDrawEventEffect();
    // Halfway up the bar: y 252, x between 177 and 178.
    EXPECT_TRUE(Near(Pixel(177, 252), Rgb{179, 179, 179}, 3)) << render_test::Describe(Pixel(177, 252));
    EXPECT_TRUE(Near(Pixel(170, 252), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(220, 130), Rgb{0, 0, 0}));
}

TEST_F(EventEffectsTest, MaskRectangleFollowsTheScrollAndLayerZeroOffsets) {
    GfxCreateScreenOffsets();
    GfxSetScreenOffset(0, 4, -2);
    EmuMapWrite16(0x0200005C, 100);
    EmuMapWrite16(0x02000060, 50);
    GfxRequestEventMaskRect();
    render_test::BeginScene(0.2f, 0.4f, 0.6f);
    GfxDrawEventMaskRect(120);
    EXPECT_EQ(GfxIsEventMaskRectPending(), 0);
    // From (480 - 208, 224 - 160) = (272, 64), 224 x 256.
    EXPECT_NEAR(DepthAt(273, 65), 120.0f, 0.5f);
    EXPECT_NEAR(DepthAt(470, 300), 120.0f, 0.5f);
    EXPECT_NEAR(DepthAt(270, 100), kFar, 0.5f);
    EXPECT_NEAR(DepthAt(300, 62), kFar, 0.5f);
    EXPECT_TRUE(Near(Pixel(300, 100), Rgb{51, 102, 153}));

    // The doubled sum is a signed 16-bit value: 2 x 0xFFF0 is -32, so the rectangle
    // starts at x 512, off the screen, instead of far to the left.
    EmuMapWrite16(0x0200005C, 0xFFF0);
    GfxSetScreenOffset(0, 0, 0);
    render_test::BeginScene();
    GfxDrawEventMaskRect(120);
    EXPECT_NEAR(DepthAt(400, 100), kFar, 0.5f);
    GfxDestroyScreenOffsets();
}

}  // namespace

}  // namespace event_effects_test
