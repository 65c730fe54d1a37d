// Opening layers: sprite records from the game's sprites, their order, the armours'
// frames, footsteps and brightening, the snow counters and alpha, the tap switch; pixels
// read back.
#include "render/opening_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pending_call.h"
#include "effect_test_support.h"
#include "store/buttons.h"
#include "machine/memory_map.h"

namespace opening_layers_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

void PlaceSpritePictures(const render_test::DataFolder& folder) {
    effect_test::Place(folder, "armour.png", "Graphic/Opening/armour_suit_op2.png");
    effect_test::Place(folder, "tiles.png", "Graphic/Opening/snow.png");
    effect_test::Place(folder, "quarter.png", "Graphic/Opening/armour_suit_op3.png");
    effect_test::Place(folder, "armour.png", "Graphic/Opening/armour_suit_op4.png");
}

class OpeningSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        GfxDestroyOpeningSprites();
        PlaceSpritePictures(folder_);
        for (uint32_t a = 0x02000500; a < 0x02000600; a += 2) EmuMapWrite16(a, 0);
    }
    void TearDown() override { GfxDestroyOpeningSprites(); }
    static OpeningSpritesView View() { return GfxGetOpeningSpritesView(); }
    render_test::DataFolder folder_;
};

TEST_F(OpeningSpritesTest, GameSpritesBecomeRecords) {
    GfxCreateOpeningSprites();
    ASSERT_TRUE(View().loaded);
    EmuMapWrite16(0x02000502, 1u << 3);  // mirrors tiles whose order is 0x02xx with low bits 3
    GfxAddOpeningSprite(0x3020, 135, 0x0203, 0);              // tile 1, mirrored x
    GfxAddOpeningSprite(0x1040, 0x1000 | 137, 0x0204, 0);     // tile 3, not mirrored
    GfxAddOpeningSprite(0x0000, 0, 5, 68);                     // armour 0
    GfxAddOpeningSprite(0x0000, 0, 6, 68);                     // armour 0 again: nothing
    GfxAddOpeningSprite(0x0000, 0, 7, 70);                     // no armour: nothing
    GfxAddOpeningSprite(0x0000, 0, 8, 80);                     // armour 1, first frame 3
    const OpeningSpritesView v = View();
    ASSERT_EQ(v.recordCount, 4);
    const OpeningSpriteRecord* r = v.records;
    EXPECT_EQ(r[0].kind, 4);
    EXPECT_FLOAT_EQ(r[0].x, -64);
    EXPECT_FLOAT_EQ(r[0].y, 96);
    EXPECT_FLOAT_EQ(r[0].u, 16);
    EXPECT_EQ(r[1].kind, 6);
    EXPECT_FLOAT_EQ(r[1].x, 128);
    EXPECT_FLOAT_EQ(r[1].y, 32);
    EXPECT_FLOAT_EQ(r[1].u, 48);
    EXPECT_EQ(r[2].kind, 0);
    EXPECT_FLOAT_EQ(r[2].x, 186);  // the start of its path
    EXPECT_FLOAT_EQ(r[2].y, 272);
    EXPECT_FLOAT_EQ(r[2].u, 0);
    EXPECT_EQ(r[3].kind, 1);
    EXPECT_FLOAT_EQ(r[3].u, 0);  // frame 3: (0, 192)
    EXPECT_FLOAT_EQ(r[3].v, 192);
}

TEST_F(OpeningSpritesTest, UpdateSortsStablyByPriorityThenOrder) {
    GfxCreateOpeningSprites();
    // (priority, order) in the order added; tiles carry them.
    const int entries[][2] = {{0, 5}, {2, 9}, {1, 1}, {2, 3}, {0, 5}, {3, 7}, {2, 3}};
    for (int i = 0; i < 7; ++i) GfxAddOpeningSprite(i, (entries[i][0] << 12) | 134, entries[i][1], 0);
    GfxUpdateOpeningSprites();
    const OpeningSpritesView v = View();
    ASSERT_EQ(v.recordCount, 7);
    std::vector<int> added;  // which addition each record came from (x = 2 x index)
    for (int i = 0; i < 7; ++i) added.push_back(static_cast<int>(v.records[i].x) / 2);
    EXPECT_EQ(added, (std::vector<int>{5, 3, 6, 1, 2, 0, 4}));
}

TEST_F(OpeningSpritesTest, FramesFootstepsAndBrightening) {
    GfxCreateOpeningSprites();
    GfxAddOpeningSprite(0, 0, 0, 68);
    GfxDrawOpeningSprites();
    // Armour 0: frame 0 shows 6 frames, frame 1 six, frames 2 and 3 four each.
    std::vector<int> changes;
    int frame = View().frame[0];
    for (int f = 1; f <= 20; ++f) {
        GfxUpdateOpeningSprites();
        if (View().frame[0] != frame) {
            frame = View().frame[0];
            changes.push_back(f);
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{6, 12, 16, 20}));
    EXPECT_EQ(View().frame[0], 4);
    EXPECT_EQ(View().footstepKind[1], 1);  // entering frame 4 starts the right foot
    EXPECT_EQ(View().footstepKind[0], -1);
    // The foot counts from the update that starts it: 5 counts of stage 0, 15 of
    // stage 1, then off.
    EXPECT_EQ(View().footstepCounter[1], 1);
    for (int f = 21; f <= 23; ++f) GfxUpdateOpeningSprites();
    EXPECT_EQ(View().footstepStage[1], 0);
    GfxUpdateOpeningSprites();  // 24
    EXPECT_EQ(View().footstepStage[1], 1);
    for (int f = 25; f <= 38; ++f) GfxUpdateOpeningSprites();
    EXPECT_EQ(View().footstepKind[1], 1);
    GfxUpdateOpeningSprites();  // 39
    EXPECT_EQ(View().footstepKind[1], -1);
    GfxUpdateOpeningSprites();

    // 40 updates so far: the walk ended after 33 (state 1 from there), then a level per
    // 9 frames: level 16 and done after 33 + 144.
    EXPECT_EQ(View().fadeState, 1);
    EXPECT_EQ(View().level, 0);
    for (int f = 41; f <= 33 + 9 * 8; ++f) GfxUpdateOpeningSprites();
    EXPECT_EQ(View().level, 8);
    const auto texels = render_test::TextureTexels(View().bodyTexture, 192, 288);
    EXPECT_EQ(render_test::Texel(texels, 192, 40, 40), (std::array<int, 4>{100, 50, 20, 255}));
    EXPECT_EQ(render_test::Texel(texels, 192, 5, 40), (std::array<int, 4>{0, 0, 0, 127}));
    for (int f = 33 + 9 * 8 + 1; f <= 33 + 9 * 16; ++f) GfxUpdateOpeningSprites();
    EXPECT_EQ(View().level, 16);
    EXPECT_EQ(View().fadeState, 2);
}

TEST_F(OpeningSpritesTest, ArmoursWalkAsSilhouettesAndTilesMirrorFromTheFarCorner) {
    GfxCreateOpeningSprites();
    for (int f = 0; f < 16; ++f) GfxUpdateOpeningSprites();  // half way along the path
    GfxAddOpeningSprite(0, 0, 0, 80);                     // armour 1, frame 3
    GfxAddOpeningSprite(0x1010, 134, 0, 0);               // tile at (32, 32)
    GfxAddOpeningSprite(0x1040, 0xC000 | 134, 0, 0);      // both flips, at (128, 32)
    ASSERT_FLOAT_EQ(View().records[0].y, 158);
    render_test::BeginScene(0, 0, 0.5f);
    GfxDrawOpeningSprites();
    EXPECT_EQ(View().recordCount, 0);
    // The underlay from (137, 159) shows below the body: at y 250 its half-transparent
    // cell border over the background; the level-0 body from (137, 143) is black where
    // it is opaque.
    EXPECT_TRUE(Near(Pixel(180, 250), Rgb{100, 50, 84}, 3)) << render_test::Describe(Pixel(180, 250));
    EXPECT_TRUE(Near(Pixel(180, 200), Rgb{0, 0, 0}, 3)) << render_test::Describe(Pixel(180, 200));
    // Tiles at alpha 0.8 over (0, 0, 128): top-left red, or white when mirrored both ways.
    EXPECT_TRUE(Near(Pixel(34, 34), Rgb{204, 0, 26}, 3)) << render_test::Describe(Pixel(34, 34));
    EXPECT_TRUE(Near(Pixel(130, 34), Rgb{204, 204, 230}, 3)) << render_test::Describe(Pixel(130, 34));
}

// A body picture that decodes paletted is brightened from its colours, not read as
// four bytes a pixel past its level.
TEST_F(OpeningSpritesTest, APalettedBodyBrightensThroughItsPalette) {
    effect_test::Place(folder_, "halves_pal.png", "Graphic/Opening/armour_suit_op2.png");
    GfxCreateOpeningSprites();
    ASSERT_TRUE(View().loaded);
    auto texels = render_test::TextureTexels(View().bodyTexture, 64, 32);
    EXPECT_EQ(render_test::Texel(texels, 64, 5, 5), (std::array<int, 4>{0, 0, 0, 255}));
    for (int f = 0; f < 33 + 9 * 8; ++f) GfxUpdateOpeningSprites();
    ASSERT_EQ(View().level, 8);
    texels = render_test::TextureTexels(View().bodyTexture, 64, 32);
    EXPECT_EQ(render_test::Texel(texels, 64, 5, 5), (std::array<int, 4>{127, 0, 0, 255}));
    EXPECT_EQ(render_test::Texel(texels, 64, 60, 5), (std::array<int, 4>{0, 0, 127, 255}));
}

TEST_F(OpeningSpritesTest, AnUnloadedLayerStillEmptiesItsListEveryDraw) {
    folder_.Remove("Graphic/Opening/armour_suit_op4.png");
    GfxCreateOpeningSprites();
    ASSERT_TRUE(View().exists);
    ASSERT_FALSE(View().loaded);
    for (int frame = 0; frame < 50; ++frame) {
        for (int i = 0; i < 20; ++i) GfxAddOpeningSprite(i, 134, i, 0);
        GfxAddOpeningSprite(0, 0, 0, 68);
        GfxUpdateOpeningSprites();
        GfxDrawOpeningSprites();
        ASSERT_EQ(View().recordCount, 0);
    }
}

// ---- snow scene ---------------------------------------------------------------------------

class OpeningSnowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        GfxDestroyOpeningSnow();
        effect_test::Place(folder_, "quarter.png", "Graphic/Opening/Demo_Opning_Snow_00.png");
        effect_test::Place(folder_, "halves_rgba.png", "Graphic/Opening/Demo_Opning_Snow_01.png");
        effect_test::Place(folder_, "halves_rgb.png", "Graphic/Opening/Demo_Opening_Town.png");
    }
    void TearDown() override { GfxDestroyOpeningSnow(); }
    static OpeningSnowLayerView Layer(int n) {
        OpeningSnowLayerView v{};
        EXPECT_TRUE(GfxGetOpeningSnowLayer(n, &v));
        return v;
    }
    render_test::DataFolder folder_;
};

TEST_F(OpeningSnowTest, CountersWrapAtSixtyButTheForegroundsAndAlphaBreathes) {
    GfxCreateOpeningSnow();
    for (int f = 1; f <= 30; ++f) GfxUpdateOpeningSnow();
    EXPECT_FLOAT_EQ(Layer(0).x, 240);
    EXPECT_FLOAT_EQ(Layer(0).y, 160);
    EXPECT_NEAR(Layer(0).alpha, 0.6f, 1e-5);
    EXPECT_NEAR(Layer(3).alpha, 0.6f, 1e-5);
    for (int f = 31; f <= 59; ++f) GfxUpdateOpeningSnow();
    EXPECT_NEAR(Layer(2).alpha, 0.6f - 0.3f * 29 / 30, 1e-5);
    GfxUpdateOpeningSnow();  // 60: back to 0
    EXPECT_EQ(Layer(0).counter, 0);
    EXPECT_EQ(Layer(5).counter, 0);
    EXPECT_EQ(Layer(4).counter, 60);  // never wraps
    EXPECT_NEAR(Layer(1).alpha, 0.3f, 1e-5);
    GfxUpdateOpeningSnow();
    EXPECT_NEAR(Layer(0).alpha, 0.31f, 1e-5);
    EXPECT_FLOAT_EQ(Layer(0).x, 8);
}

TEST_F(OpeningSnowTest, LayersDrawTownForegroundAndFourSnowCopies) {
    GfxCreateOpeningSnow();
    for (int f = 0; f < 30; ++f) GfxUpdateOpeningSnow();  // snow at (240, 160), alpha 0.6
    EmuMapWrite16(0x0400001A, 32);
    render_test::BeginScene();
    GfxDrawOpeningTown();
    GfxDrawOpeningSnowBack();
    GfxDrawOpeningSnowFront();
    // The town: 64 x 96 from (0, 0), its rows from the scroll.
    EXPECT_TRUE(Near(Pixel(10, 20), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(50, 80), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(70, 20), Rgb{0, 0, 0}));
    // The foreground (16 x 16 from (0, -16)) hides nothing on screen; the snow copies
    // are 32 x 16 at layer 0 + offsets: layer 0 at (240, 160), layer 3 at (-239, -159).
    EXPECT_TRUE(Near(Pixel(244, 164), Rgb{153, 0, 0}));
    EXPECT_TRUE(Near(Pixel(266, 164), Rgb{0, 0, 153}));
    EXPECT_FLOAT_EQ(Layer(1).y, 160 - 319);
    EXPECT_FLOAT_EQ(Layer(2).x, 240 - 479);
    EXPECT_FLOAT_EQ(Layer(3).x, 240 - 479);
    EXPECT_FLOAT_EQ(Layer(3).y, 160 - 319);
}

TEST_F(OpeningSnowTest, AMissingPictureLeavesTheSceneUndrawn) {
    folder_.Remove("Graphic/Opening/Demo_Opening_Town.png");
    GfxCreateOpeningSnow();
    GfxUpdateOpeningSnow();
    render_test::BeginScene();
    GfxDrawOpeningTown();
    GfxDrawOpeningSnowFront();
    EXPECT_TRUE(Near(Pixel(10, 20), Rgb{0, 0, 0}));
    EXPECT_EQ(Layer(0).counter, 1);
}

// ---- tap switch and the opening flag -------------------------------------------------------

TEST(TapToAdvance, AReleasedConfirmButtonPressesTheAKey) {
    AppCreateInputObjects();
    auto* buttons = const_cast<ButtonState*>(AppGetButtonState());
    EmuMapWrite16(kKeyInputAddress, 0xFFFF);
    buttons->released = 1;
    GfxDisableTapToAdvance();
    GfxApplyTapToAdvance();
    EXPECT_EQ(EmuMapRead16(kKeyInputAddress), 0xFFFF);
    GfxEnableTapToAdvance();
    AppSetKeyInputMode(0);
    GfxApplyTapToAdvance();
    EXPECT_EQ(EmuMapRead16(kKeyInputAddress), 0xFFFE);
    EXPECT_EQ(AppIsKeyInputMode(), 1);
    EmuMapWrite16(kKeyInputAddress, 0xFFFF);
    buttons->released = 2;  // another button
    GfxApplyTapToAdvance();
    EXPECT_EQ(EmuMapRead16(kKeyInputAddress), 0xFFFF);
    buttons->released = 0;
    GfxDisableTapToAdvance();
}

TEST(OpeningFromTitle, FlagSetsAndClears) {
    GfxSetOpeningFromTitle();
    EXPECT_EQ(GfxIsOpeningFromTitle(), 1);
    GfxClearOpeningFromTitle();
    EXPECT_EQ(GfxIsOpeningFromTitle(), 0);
}

}  // namespace

}  // namespace opening_layers_test
