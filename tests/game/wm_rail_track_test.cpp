// The mine-cart ride's picture: the geometry built from the ride's arrays, and one
// drawn frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/worldmap/rail_ride.h"
#include "game/worldmap/wm_rail_track.h"
#include "game/worldmap/worldmap_draw.h"
#include "machine/memory_map.h"
#include "render/texture_slots.h"
#include "../render/render_test_support.h"
#include "support/test_paths.h"

namespace wm_rail_track_test {

namespace {

// These tests check the picture of the mine-cart ride at two levels. The geometry tests fill
// segment and object arrays, build strips from them and compare positions, texture coordinates and
// brightness vertex by vertex with values worked out in the test. The frame test instead writes
// the shared ride arrays, draws once, then reads back pixels, texture slots and GL state. Because
// those arrays and the GL state outlive the test, it saves what it changes and restores it at the
// end.
struct Ride {
    WmRailSegmentRecord segments[kWmRailSegments] = {};
    WmRailObjectRecord objects[kWmRailObjects] = {};
    WmRailGeometry geometry;
    // May be called again on the same Ride: the scroll checks count on a rebuild replacing the
    // earlier vertices, not adding to them.
    void Build(uint32_t phase = 0) { WmBuildRailGeometry(segments, objects, phase, &geometry); }
};

template <int N>
void ExpectVertex(const WmRailStrip<N>& s, int i, float x, float y, float z, float u, float v, float b) {
    SCOPED_TRACE(::testing::Message() << "vertex " << i);
    EXPECT_FLOAT_EQ(s.positions[3 * i], x);
    EXPECT_FLOAT_EQ(s.positions[3 * i + 1], y);
    EXPECT_FLOAT_EQ(s.positions[3 * i + 2], z);
    EXPECT_FLOAT_EQ(s.texcoords[2 * i], u);
    EXPECT_FLOAT_EQ(s.texcoords[2 * i + 1], v);
    // Brightness comes from a float fade, so red, green and blue get a small tolerance; alpha is a
    // plain 1 and is compared exactly.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.colours[4 * i + k], b, 1e-6);
    EXPECT_EQ(s.colours[4 * i + 3], 1.0f);
}

TEST(WmRailGeometry, MainTrackStepsFadeAndScroll) {
    Ride r;
    // Width, centre and height differ at each step, so a vertex taken from the wrong step fails.
    // Widths run from 5888 at step 0 down to 256 at step 22.
    for (uint32_t g = 0; g < kWmRailSegments; ++g) r.segments[g] = {256u * (23 - g), 0, 0, uint16_t(1000 + g), uint16_t(2000 - g)};
    r.Build(0);
    ASSERT_EQ(r.geometry.track.vertices, 46);
    struct Step {
        int g;
        float b;
    };
    // Brightness falls by 0.12 a step and stops at 0: step 8 has 1 - 0.96 = 0.04, and step 9 would
    // be -0.08, so it is black.
    for (const Step& st : {Step{0, 1.0f}, Step{1, 0.88f}, Step{8, 0.04f}, Step{9, 0.0f}, Step{22, 0.0f}}) {
        const int g = st.g;
        // The shift drops the fraction before the conversion to float. Step 0 gives 5888 * 40 >> 8
        // = 920, so its left edge lies at (3750 - 920) / 256.
        const float half = static_cast<float>((256u * (23 - g) * 40u) >> 8);
        const float c = static_cast<float>(1000 + g) * 3.75f;
        const float y = static_cast<float>((2000 - g) * 3) / 256.0f;
        // v is largest at the near end: step 0 has 832 / 128 = 6.5, and each further step takes
        // off 0.25 until step 22 has 1.0.
        const float v = static_cast<float>((22 - g) * 32 + 128) / 128.0f;
        ExpectVertex(r.geometry.track, 2 * g, (c - half) / 256.0f, y, g + 64.0f, 0.0f, v, st.b);
        ExpectVertex(r.geometry.track, 2 * g + 1, (c + half) / 256.0f, y, g + 64.0f, 1.0f, v, st.b);
    }
    // Each phase moves v by a quarter of the texture's repeat.
    for (uint32_t phase = 1; phase < 4; ++phase) {
        r.Build(phase);
        EXPECT_FLOAT_EQ(r.geometry.track.texcoords[1], (22 * 32 + 128) / 128.0f - 0.25f * phase) << phase;
    }
    // 7 & 3 is 3, so v is 6.5 - 0.75 = 5.75, the same as for phase 3.
    r.Build(7);  // only the low two bits count
    EXPECT_FLOAT_EQ(r.geometry.track.texcoords[1], (22 * 32 + 128) / 128.0f - 0.75f);
    // No branch at any step: none is drawn.
    EXPECT_EQ(r.geometry.branch.vertices, 0);
    EXPECT_EQ(r.geometry.spriteCount, 0);
}

// A run is a stretch of neighbouring steps whose branch y is not 0; a lone step cannot form a
// strip. Where a drawn run ends, its last step becomes black and the one before it is held to at
// most 0.12, so steps 2 and 3 go from 0.64 and 0.52 to 0.12 and 0.
TEST(WmRailGeometry, OnlyTheFirstRunOfTwoOrMoreBranchStepsIsDrawnFadingAtItsFarEnd) {
    struct Case {
        std::vector<int> steps;     // branch steps present (y not 0)
        std::vector<int> drawn;     // the steps drawn, nearest first
        std::vector<float> colour;  // their brightness after the darkening
    };
    const std::vector<Case> cases = {
        {{4}, {}, {}},
        {{1, 3, 5, 7}, {}, {}},
        {{2, 3}, {2, 3}, {0.12f, 0.0f}},            // 0.64 and 0.52 before
        {{0, 1, 5, 6, 7}, {0, 1}, {0.12f, 0.0f}},  // a second run is not drawn
        {{7, 8}, {7, 8}, {0.04f, 0.0f}},            // 0.04 is below 0.12: kept
        {{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {0.52f, 0.40f, 0.28f, 0.16f, 0.04f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, {}, {}},
    };
    for (const Case& c : cases) {
        Ride r;
        // The main track's fields stay 0 here, so the branch vertices can only match if they are
        // built from the branch's own x and y.
        for (int h : c.steps) r.segments[h] = {512, uint16_t(100 + h), uint16_t(500 - h), 0, 0};
        r.Build(1);
        const auto& b = r.geometry.branch;
        std::vector<int> drawn = c.drawn;
        std::vector<float> colour = c.colour;
        // The empty lists in this row do not mean that nothing is drawn, as they do for the single
        // and scattered steps; the expectation is filled in here.
        if (c.steps.size() == 23) {  // the whole track: 23 pairs, its far end already black
            drawn = c.steps;
            colour.clear();
            // The branch is one fade step darker than the main track: step 0 has 0.88, and from
            // step 8 on it is black.
            for (int h = 0; h < 23; ++h) colour.push_back(std::max(0.0f, 1.0f - 0.12f * (h + 1)));
        }
        ASSERT_EQ(b.vertices, static_cast<int>(2 * drawn.size())) << c.steps.size();
        for (size_t n = 0; n < drawn.size(); ++n) {
            const int h = drawn[n];
            const float half = static_cast<float>((512u * 40u) >> 8);
            const float x = static_cast<float>(100 + h) * 3.75f;
            // v counts from the start of the run, not from step 0, while z and brightness follow
            // the step. With phase 1 taking off 32, the first pair has 832 / 192 wherever the run
            // begins, and each later pair has 32 / 192 less.
            const float v = (static_cast<float>((23 - static_cast<int>(n)) * 32 + 128) - 32.0f) / 192.0f;
            ExpectVertex(b, 2 * static_cast<int>(n), (x - half) / 256.0f, (500.0f - h) * 3 / 256.0f, h + 64.0f,
                         0.0f, v, colour[n]);
            ExpectVertex(b, 2 * static_cast<int>(n) + 1, (x + half) / 256.0f, (500.0f - h) * 3 / 256.0f, h + 64.0f,
                         1.0f, v, colour[n]);
        }
    }
}

TEST(WmRailGeometry, SpritesRunBackToFrontWithTheirKindsExtentsAndShading) {
    Ride r;
    // Sprites come out from the highest array index down. The index does not set the depth: z is
    // 64 plus the last field, so 2 gives 66 here and 22 gives 86 for object 0.
    r.objects[63] = {256, 100, 40, 1, 2};    // kind 1: wide to the left, left side darker
    r.objects[40] = {256, 100, 40, 11, 3};   // kind 11: wide to the right, right side darker
    r.objects[30] = {512, 200, 80, 4, 5};    // kind 4: half the fade
    r.objects[20] = {256, 10, 10, 16, 0};    // no such kind: skipped
    r.objects[10] = {256, 10, 10, 0, 0};     // empty
    r.objects[0] = {128, 64, 64, 15, 22};    // kind 15: mirrored, far: black
    r.Build();
    ASSERT_EQ(r.geometry.spriteCount, 4);
    struct Expect {
        int picture;
        float left, right, top, bottom;  // before the division by 256
        float z, vNear, vFar, uLeft;
        float bLeft, bRight;
    };
    // Half extents are factor * scale * 2 >> 8, giving a1 = 32 and l1 = 208. Kind 1 doubles its
    // left side only, so around the centre 100 * 3.75 = 375 it spans 311 to 407.
    const float a1 = float((16u * 256 * 2) >> 8), l1 = float((104u * 256 * 2) >> 8);
    const float a4 = float((16u * 512 * 2) >> 8);
    const float a15 = float((16u * 128 * 2) >> 8), l15 = float((36u * 128 * 2) >> 8);
    // The fade is 0.12 per depth step, or 0.06 for kind 4, and the darker side of kinds 1 and 11
    // loses a further 0.48. At depth 2 that gives 0.76 on the right and 0.28 on the left. At depth
    // 22 the result would be negative, so it is held at 0.
    const Expect expected[4] = {
        {0, 375 - 2 * a1, 375 + a1, 150 + l1, 150 - l1, 66, 320.0f / 512, 0, 0, 1 - 0.24f - 0.48f, 1 - 0.24f},
        {0, 375 - a1, 375 + 2 * a1, 150 + l1, 150 - l1, 67, 320.0f / 512, 0, 1, 1 - 0.36f, 1 - 0.36f - 0.48f},
        {3, 750 - a4, 750 + a4, 300 + a4, 300 - a4, 69, 1, 0, 0, 1 - 0.30f, 1 - 0.30f},
        {1, 240 - a15, 240 + a15, 240 + l15, 240 - l15, 86, 1, 0.5f, 1, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Expect& e = expected[i];
        const WmRailSprite& s = r.geometry.sprites[i];
        EXPECT_EQ(s.picture, e.picture);
        ASSERT_EQ(s.strip.vertices, 4);
        // Mirroring only swaps u between the left and right edges; the positions stay as they are.
        const float uRight = 1 - e.uLeft;
        ExpectVertex(s.strip, 0, e.left / 256, e.top / 256, e.z, e.uLeft, e.vNear, e.bLeft);
        ExpectVertex(s.strip, 1, e.right / 256, e.top / 256, e.z, uRight, e.vNear, e.bRight);
        ExpectVertex(s.strip, 2, e.left / 256, e.bottom / 256, e.z, e.uLeft, e.vFar, e.bLeft);
        ExpectVertex(s.strip, 3, e.right / 256, e.bottom / 256, e.z, uRight, e.vFar, e.bRight);
    }
    // 0 and 16 lie just outside the valid kinds 1 to 15.
    EXPECT_EQ(WmFindRailSpriteKind(0), nullptr);
    EXPECT_EQ(WmFindRailSpriteKind(16), nullptr);
}

TEST(WmRailGeometry, EveryKindHasItsPictureFactorsBandAndMirror) {
    // Several kinds share a picture and differ in the band of rows they show: for picture 1, kinds
    // 12 and 14 take rows 0 to 63, 2 and 8 rows 64 to 127, and 13 and 15 rows 128 to 255.
    const WmRailSpriteKind kinds[] = {
        {1, 0, 16, 104, 0, 320, 512, 0},   {2, 1, 16, 18, 64, 64, 256, 0},   {3, 2, 16, 32, 0, 128, 128, 0},
        {4, 3, 16, 16, 0, 64, 64, 0},      {5, 4, 16, 16, 0, 64, 64, 0},     {6, 5, 32, 18, 0, 64, 64, 0},
        {7, 0, 14, 104, 0, 320, 512, 1},   {8, 1, 16, 18, 64, 64, 256, 1},   {9, 2, 16, 32, 0, 128, 128, 1},
        {10, 3, 16, 16, 0, 64, 64, 1},     {11, 0, 16, 104, 0, 320, 512, 1}, {12, 1, 16, 18, 0, 64, 256, 0},
        {13, 1, 16, 36, 128, 128, 256, 0}, {14, 1, 16, 18, 0, 64, 256, 1},   {15, 1, 16, 36, 128, 128, 256, 1},
    };
    for (const WmRailSpriteKind& want : kinds) {
        const WmRailSpriteKind* k = WmFindRailSpriteKind(want.kind);
        ASSERT_NE(k, nullptr) << +want.kind;
        EXPECT_EQ(k->kind, want.kind);
        EXPECT_EQ(k->picture, want.picture) << +want.kind;
        EXPECT_EQ(k->widthFactor, want.widthFactor) << +want.kind;
        EXPECT_EQ(k->heightFactor, want.heightFactor) << +want.kind;
        EXPECT_EQ(k->firstRow, want.firstRow) << +want.kind;
        EXPECT_EQ(k->rows, want.rows) << +want.kind;
        EXPECT_EQ(k->sheetHeight, want.sheetHeight) << +want.kind;
        EXPECT_EQ(k->mirror, want.mirror) << +want.kind;
    }
}

// ---- One drawn frame ---------------------------------------------------------------------

TEST(WmRailTrackFrame, TheRideIsDrawnOverItsBackground) {
    ASSERT_TRUE(render_test::Open());
    render_test::DataFolder data;
    std::filesystem::copy(std::filesystem::path(QX7_TEST_DATA) / "worldmap_sprites" / "obb", data.Path(""),
                          std::filesystem::copy_options::recursive);
    // Emptying the slots keeps pictures left by earlier tests from standing in for the files
    // copied above.
    for (int slot = 18; slot <= 40; ++slot) GfxReleaseTextureSlot(slot);
    WmRailSegmentRecord savedSegments[kWmRailSegments];
    WmRailObjectRecord savedObjects[kWmRailObjects];
    std::memcpy(savedSegments, WmRailSegment, sizeof savedSegments);
    std::memcpy(savedObjects, WmRailObject, sizeof savedObjects);
    const uint16_t savedPosition = EmuMapRead16(0x02000036);

    // The track runs up the middle of the screen from y 300 (step 0) to y 102 (step 22),
    // 80 points wide; one sprite of kind 4 (picture 3) at (100, 60), 40 points square.
    for (uint32_t g = 0; g < kWmRailSegments; ++g) {
        // This undoes the builder's y * 3 / 256. Multiplying first keeps it exact: 300 becomes
        // 25600 and 102 becomes 8704. Likewise x 16384 * 3.75 / 256 is 240, and width 65536 gives
        // a half width of 40.
        const uint32_t y = (300 - 9 * g) * 256 / 3;
        WmRailSegment[g] = {65536, 0, 0, 16384, static_cast<uint16_t>(y)};
    }
    std::memset(WmRailObject, 0, sizeof WmRailObject);
    // The half size is (16 * 40960 * 2 >> 8) / 256 = 20 points, and the centre is 6827 * 3.75 /
    // 256, about 100, by 4096 * 3.75 / 256 = 60. Depth 0 leaves it at full brightness.
    WmRailObject[5] = {40960, 6827, 4096, 4, 0};
    EmuMapWrite16(0x02000036, 0);

    // The scene starts white, so the dark background pixels below can only come from the draw
    // itself.
    render_test::BeginScene(1, 1, 1);
    glClear(GL_DEPTH_BUFFER_BIT);
    WmDrawRailTrack();
    glFinish();
    // The checks from here to the restore are EXPECTs, so a failure still lets the shared arrays
    // be put back.
    EXPECT_TRUE(render_test::Near(render_test::Pixel(240, 296), {30, 180, 20}, 14));  // near: full brightness
    EXPECT_TRUE(render_test::Near(render_test::Pixel(400, 200), {8, 0, 0}, 2));       // the background
    EXPECT_TRUE(render_test::Near(render_test::Pixel(0, 0), {8, 0, 0}, 2));           // to every edge
    EXPECT_TRUE(render_test::Near(render_test::Pixel(479, 319), {8, 0, 0}, 2));
    // y 120 is step 20, well past the black point at step 9. The tolerance of 3 still tells black
    // from the background's red of 8.
    EXPECT_TRUE(render_test::Near(render_test::Pixel(240, 120), {0, 0, 0}, 3));       // far steps are black
    EXPECT_TRUE(render_test::Near(render_test::Pixel(100, 60), {40, 40, 200}, 14));
    EXPECT_STREQ(GfxGetTextureSlot(18)->fileName, "Graphic/Event/TruckRail.bmp.gz");
    EXPECT_STREQ(GfxGetTextureSlot(22)->fileName, "Graphic/Event/truck03.bmp.gz");
    GLboolean on = GL_FALSE;
    glGetBooleanv(GL_DEPTH_TEST, &on);
    EXPECT_EQ(on, GL_TRUE);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    std::memcpy(WmRailSegment, savedSegments, sizeof savedSegments);
    std::memcpy(WmRailObject, savedObjects, sizeof savedObjects);
    EmuMapWrite16(0x02000036, savedPosition);
    for (int slot = 18; slot <= 40; ++slot) GfxReleaseTextureSlot(slot);
    // The draw leaves the depth test on, as checked above, so it is turned off for the tests that
    // follow.
    glDisable(GL_DEPTH_TEST);
}

}  // namespace

}  // namespace wm_rail_track_test
