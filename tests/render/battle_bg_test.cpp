// Battle backgrounds: land pictures (TGA lands made by ImageMagick, see
// tests/data/battle_bg/make_lands.sh), the drawers built for each land, their updates,
// the background effects, and the picture they leave on screen.
#include "render/battle_bg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <set>
#include <typeinfo>
#include <vector>

#include "common/pending_call.h"
#include "machine/display_regs.h"
#include "render/battle_bg_drawers.h"
#include "render/battle_drawers.h"
#include "render/field_sprites.h"
#include "render/programmed_effects.h"
#include "render/texture_slots.h"
#include "render/xp_graphics.h"
#include "render_test_support.h"
#include "support/test_paths.h"
#include "wram/render.h"

namespace battle_bg_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

const std::filesystem::path kLands = std::filesystem::path(QX7_TEST_DATA) / "battle_bg";

// The grid land: bands of 64 pixels; screen point (sx, sy) shows source pixel
// (32 + 2 sx, 128 + 2 sy) of the full-screen land.
Rgb GridColour(int px, int py) { return {16 * (px / 64) + 8, 20 * (py / 64) + 10, 90}; }
// Two source pixels go on one screen point. Point (32, 48) shows source (96, 224), which is column
// band 1 and row band 3, so the colour is (24, 70, 90).
Rgb GridAtScreen(int sx, int sy) { return GridColour(32 + 2 * sx, 128 + 2 * sy); }
// Band centres on screen: column band b at sx = 32 b, row band b at sy = 32 b - 48.
constexpr int BandX(int b) { return 32 * b; }
// Band 5 gives sy 112, which shows source row 128 + 224 = 352 = 5 * 64 + 32, the middle of the
// band. Only bands 2 to 11 have their centre on the 320 point high screen.
constexpr int BandY(int b) { return 32 * b - 48; }

// Names a drawer by its dynamic type. The trans type is asked first, so a drawer that is both
// trans and raster reports trans; a type that matches none of the casts reports plain, and an
// empty place gives a dash.
const char* KindOf(const BattleBgDrawer* d) {
    if (!d) return "-";
    if (dynamic_cast<const BattleBgEffectTransLaster*>(d)) return "trans";
    if (dynamic_cast<const BattleBgLasterDrawer*>(d)) return "raster";
    if (dynamic_cast<const BattleBgScrollDrawer*>(d)) return "scroll";
    return "plain";
}

// The manager, the texture slots and the programmed effects are global, so the fixture releases
// them on both sides of a test. Tests put land pictures into folder_ with Land, build the drawers
// with Start and then look at the drawer fields or at pixels after DrawFrame.
class BattleBgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxSetBattleDrawers(0);
        GfxReleaseBattleBg();
        GfxDeleteProgrammedEffect(-1);
        // TransitionOverlayAndVeto writes 1 here and TearDown leaves it, so the next test depends
        // on this reset.
        EmuDisplayShadow::Write16(kShadowDispcnt, 0);
    }
    void TearDown() override {
        GfxReleaseBattleBg();
        GfxDeleteProgrammedEffect(-1);
    }
    // Puts a committed land picture under obb/battle/bg/<name>.
    void Land(const std::string& name, const char* fixture = "land_grid.tga.gz") {
        // The fixture is copied under the name the loader looks for, so one grid picture can stand
        // for many lands.
        render_test::WriteFile(folder_.Path("battle/bg/" + name), render_test::ReadFile(kLands / fixture));
    }
    // The land loaded the way the battle display does it, and the manager started.
    BattleBgManager* Start(int land) {
        // The preload fills a texture slot and records the land number; the start builds drawers
        // only if a picture is loaded. The manager is one global object, so the returned pointer
        // still holds after a release and a new start.
        GfxPreloadBattleBg(land);
        GfxStartBattleBgIfLoaded();
        return GfxGetBattleBgManager();
    }
    void DrawFrame() {
        // The clear colour (40, 40, 40) is what a test sees where the background drew nothing.
        // Priority 5 is the row in which the battle registry holds this hook.
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
        GfxDrawBattleBg(5);
    }
    std::vector<std::string> Kinds() {
        std::vector<std::string> k;
        // Keeps the index of each drawer and shows empty places as dashes, so a comparison checks
        // the position as well as the kind.
        for (BattleBgDrawer* d : GfxGetBattleBgManager()->drawers) k.push_back(KindOf(d));
        return k;
    }
    render_test::DataFolder folder_;
};

TEST_F(BattleBgTest, AMissingLandFallsBackToLand001InTheSameSlot) {
    Land("Land001.tga.gz");
    // A tag other than -1 is planted so that the reset done by the preload can be seen.
    GfxSetObjBlockTag(0, 7);
    // No file for land 9 was written. The fallback changes only the picture: currentLand still
    // says 9.
    GfxPreloadBattleBg(9);
    const TextureSlot* s = GfxGetTextureSlot(2);
    ASSERT_NE(s->pixels, nullptr);
    EXPECT_STREQ(s->fileName, "battle/bg/Land001.tga.gz");
    EXPECT_EQ(s->kind, kSlotKindTgaRgba);
    EXPECT_EQ(s->width, 1024);
    EXPECT_EQ(GfxGetBattleBgManager()->currentLand, 9);
    // The sprite bindings were reset and block 0x4C00 tagged for the battle.
    EXPECT_EQ(GfxGetObjBlockTag(0), -1);
    // The tags are kept per block of 1024, so 0x4C00 is block 19; its tag is the texture slot of
    // the land, 2.
    EXPECT_EQ(GfxGetObjBlockTag(0x4C00 / 1024), 2);
}

TEST_F(BattleBgTest, TheManagerStartsLazilyOnceALandIsLoaded) {
    // No picture is loaded yet, so the start must leave the manager inactive.
    GfxStartBattleBgIfLoaded();
    EXPECT_EQ(GfxGetBattleBgManager()->active, 0);
    Land("Land005.tga.gz");
    BattleBgManager* m = Start(5);
    EXPECT_EQ(m->active, 1);
    EXPECT_EQ(m->base.x, 0);
    EXPECT_EQ(m->base.w, 480);
    EXPECT_EQ(m->base.u, 32);
    // The 320 points of screen height take two source rows each.
    EXPECT_EQ(m->base.vh, 640);
    // The battle frame draw starts it too.
    GfxReleaseBattleBg();
    GfxPreloadBattleBg(5);
    GfxSetBattleDrawers(1);
    render_test::BeginScene();
    // Nothing has called the start since the release, so an active manager here can only come from
    // the frame draw.
    GfxDrawBattleLayers(1);
    EXPECT_EQ(m->active, 1);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"raster", "-", "-", "-"}));
}

TEST_F(BattleBgTest, WithBothLandSlotsHoldingPicturesNothingMoreLoadsAndLand13BuildsNothing) {
    Land("Land013.tga.gz");
    Land("Land013a.tga.gz", "land_plain.tga.gz");
    Land("Land020.tga.gz", "land_plain.tga.gz");
    GfxPreloadBattleBg(13);
    // Fills the second land slot with a picture 4 pixels wide, a width by which it can be told
    // from any land below.
    GfxCreateBlankSlot(3, 4, 4);
    GfxPreloadBattleBg(20);  // no free slot: nothing loads
    EXPECT_STREQ(GfxGetTextureSlot(2)->fileName, "battle/bg/Land013.tga.gz");
    EXPECT_EQ(GfxGetTextureSlot(3)->width, 4);
    // Set by hand so that the start works for land 13, whatever the refused preload left in the
    // field.
    GfxGetBattleBgManager()->currentLand = 13;
    GfxStartBattleBgIfLoaded();
    // Land 13 needs a second picture for its last drawer. Slot 3 is taken, so not even the drawers
    // that use the first picture are built.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"-", "-", "-", "-"}));
    // With a free slot land 13 has its four drawers, the last one on the extra picture.
    GfxRebuildBattleBg(13);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"plain", "scroll", "scroll", "plain"}));
    EXPECT_EQ(GfxGetBattleBgManager()->drawers[3]->slot_, 3);
    EXPECT_STREQ(GfxGetTextureSlot(3)->fileName, "battle/bg/Land013a.tga.gz");
}

TEST_F(BattleBgTest, EachLandGetsItsDrawers) {
    struct Case {
        int land;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {2, {"raster", "raster", "-", "-"}},  {47, {"raster", "raster", "-", "-"}},
        {7, {"scroll", "-", "-", "-"}},       {31, {"scroll", "-", "-", "-"}},
        {15, {"scroll", "plain", "-", "-"}},  {44, {"scroll", "plain", "-", "-"}},
        {25, {"raster", "-", "-", "-"}},      {35, {"raster", "-", "-", "-"}},
        {55, {"raster", "-", "-", "-"}},      {33, {"scroll", "-", "-", "-"}},
        {46, {"raster", "-", "-", "-"}},      {51, {"plain", "-", "-", "-"}},
        {54, {"plain", "-", "-", "-"}},       {1, {"raster", "-", "-", "-"}},
        {60, {"raster", "-", "-", "-"}},      {0, {"raster", "-", "-", "-"}},
    };
    // Only Land001 exists, so the lands without a file show its picture. The drawers are still
    // chosen by the land number, which is what the table checks.
    Land("Land001.tga.gz");
    for (const Case& c : cases) {
        // Frees the land slots, since a preload loads nothing while both hold pictures.
        GfxReleaseBattleBg();
        BattleBgManager* m = Start(c.land);
        EXPECT_EQ(Kinds(), c.kinds) << "land " << c.land;
        auto raster = [&](int i) { return dynamic_cast<BattleBgLasterDrawer*>(m->drawers[i]); };
        auto scroll = [&](int i) { return dynamic_cast<BattleBgScrollDrawer*>(m->drawers[i]); };
        const BattleBgRect& r = m->base;
        switch (c.land) {
        case 2: {
            // The fields run type, phases A and B, speeds A and B, counts A and B, steps A and B,
            // amplitudes A and B. Both parts of land 2 have strips 8 points high: 96 / 12 for the
            // top and 224 / 28 for the rest.
            const BattleBgRasterParams top{2, 0, 0, 3, 5, 12, 0, 15, 9, 10, 5};
            const BattleBgRasterParams rest{2, 0, 0, 2, 6, 28, 0, 4, 12, 5, 2};
            // The whole structure is compared at once, so a field that goes wrong without a check
            // of its own is still found.
            EXPECT_EQ(std::memcmp(&raster(0)->params_, &top, sizeof top), 0);
            EXPECT_EQ(std::memcmp(&raster(1)->params_, &rest, sizeof rest), 0);
            EXPECT_FLOAT_EQ(raster(0)->rect_.h, 96);
            EXPECT_FLOAT_EQ(raster(0)->rect_.vh, 192);
            EXPECT_FLOAT_EQ(raster(1)->rect_.y, 96);
            EXPECT_FLOAT_EQ(raster(1)->rect_.h, 224);
            // The top part covers 96 points and so 192 source rows; the rest goes on from there at
            // row 320.
            EXPECT_FLOAT_EQ(raster(1)->rect_.v, 128 + 192);
            break;
        }
        case 7:
            EXPECT_EQ(scroll(0)->speedX_, 0);
            EXPECT_EQ(scroll(0)->speedY_, 10);
            EXPECT_EQ(scroll(0)->wrapWidth_, 1024);
            EXPECT_EQ(scroll(0)->wrapHeight_, 768);
            break;
        case 15:
            EXPECT_FLOAT_EQ(scroll(0)->scroll_.h, 98);
            EXPECT_FLOAT_EQ(scroll(0)->scroll_.vh, 196);
            EXPECT_EQ(scroll(0)->speedX_, -10);
            EXPECT_FLOAT_EQ(m->drawers[1]->rect_.y, 98);
            EXPECT_FLOAT_EQ(m->drawers[1]->rect_.h, 320 - 98);
            EXPECT_FLOAT_EQ(m->drawers[1]->rect_.v, 128 + 196);
            EXPECT_FLOAT_EQ(m->drawers[1]->rect_.vh, 640 - 98);
            break;
        case 44:
            EXPECT_FLOAT_EQ(scroll(0)->scroll_.h, 110);
            EXPECT_FLOAT_EQ(scroll(0)->scroll_.vh, 220);
            EXPECT_EQ(scroll(0)->speedX_, 10);
            break;
        case 25: {
            const BattleBgRasterParams p{2, 0, 0, 0, 3, 40, 40, 8, 7, 0, 10};
            EXPECT_EQ(std::memcmp(&raster(0)->params_, &p, sizeof p), 0);
            break;
        }
        case 33:
            EXPECT_EQ(scroll(0)->speedX_, -10);
            break;
        case 46: {
            const BattleBgRasterParams p{3, 0, 0, 3, 3, 40, 80, 6, 5, 20, 13};
            EXPECT_EQ(std::memcmp(&raster(0)->params_, &p, sizeof p), 0);
            break;
        }
        case 51:
        case 54:
            // For these lands the base rectangle of the manager itself differs, and the drawer
            // takes it over.
            EXPECT_FLOAT_EQ(r.v, 96);
            EXPECT_FLOAT_EQ(r.vh, 680);
            EXPECT_FLOAT_EQ(m->drawers[0]->rect_.v, 96);
            break;
        case 1: {
            const BattleBgRasterParams p = GfxDefaultBattleBgRaster();
            // Both amplitudes are 0, so a land with the default raster is cut into 40 strips but
            // stands still.
            const BattleBgRasterParams want{2, 0, 0, 0, 0, 40, 40, 8, 8, 0, 0};
            EXPECT_EQ(std::memcmp(&p, &want, sizeof p), 0);
            EXPECT_EQ(std::memcmp(&raster(0)->params_, &want, sizeof want), 0);
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(BattleBgTest, RasterPhasesWrapBy359AndScrollsReEnter) {
    BattleBgRasterParams p = GfxDefaultBattleBgRaster();
    p.phaseA = 359;
    p.speedA = 1;
    p.phaseB = 0;
    p.speedB = -1;
    BattleBgLasterDrawer d({0, 0, 480, 320, 32, 128, 960, 640}, p, 2);
    d.Update();
    // Leaving the range moves a phase by 359, not 360: 359 + 1 = 360 becomes 1, and 0 - 1 = -1
    // becomes 358.
    EXPECT_EQ(d.params_.phaseA, 1);
    EXPECT_EQ(d.params_.phaseB, 358);
    BattleBgScrollDrawer s({0, 0, 480, 320, 10, 0, 960, 640}, -10, 0, 1024, 768, 2);
    s.Update();
    // One step of -10 takes u from 10 to 0.
    EXPECT_FLOAT_EQ(s.scroll_.u, 0);
    for (int i = 0; i < 96; ++i) s.Update();
    EXPECT_FLOAT_EQ(s.scroll_.u, -960);  // u + uw = 0: not yet below
    s.Update();
    // The scroll re-enters only when u + uw falls below 0. Here u is -970 and the sum is -10, so
    // the wrap width is added and u becomes 54.
    EXPECT_FLOAT_EQ(s.scroll_.u, -970 + 1024);
    EXPECT_FLOAT_EQ(s.rect_.u, 10);  // the base rectangle stays
}

TEST_F(BattleBgTest, StripsFollowBothWavesAndGrowWithTheirCount) {
    // sin of whole degrees; the waves' angles wrap by whole turns, as the sine does.
    auto sinDeg = [](int degrees) { return std::sin(degrees * 3.14159265358979323846 / 180.0); };
    // The strips divide their texture coordinates by the picture size, so slot 2 needs a picture
    // of known size; the checks below multiply by 1024 and 768 to get back to source pixels.
    GfxCreateBlankSlot(2, 1024, 768);
    BattleBgRasterParams p{2, 30, 60, 0, 0, 80, 80, 7, -11, 6, 4};
    BattleBgLasterDrawer d({0, 0, 480, 320, 32, 128, 960, 640}, p, 2);
    // Two triangles make a strip, hence six vertices. With three floats for a position and two for
    // a texture coordinate, strip i starts at 18 * i and at 12 * i.
    ASSERT_EQ(d.BuildStrips(), 6 * 80);
    // Strips 41 and 79 are there for the wrap: wave B reaches 60 - 451 = -391 degrees at strip 41,
    // and wave A reaches 583 at strip 79.
    for (int i : {0, 1, 41, 79}) {
        const float* v = d.Vertices() + 18 * i;
        const float* t = d.Texcoords() + 12 * i;
        EXPECT_FLOAT_EQ(v[1], 4.0f * i) << i;  // int(320 / 80) = 4 points a strip
        // Strip 1 has angles 37 and 49 degrees, so it is shifted by about 3.61 in u and 3.02 in v.
        // Without waves each strip starts 640 / 80 = 8 source rows after the one before.
        const float du = 6 * sinDeg(30 + 7 * i), dv = 4 * sinDeg(60 - 11 * i);
        EXPECT_NEAR(t[0] * 1024, 32 + du, 1e-3) << i;
        EXPECT_NEAR(t[1] * 768, 128 + 8 * i + dv, 1e-3) << i;
    }
    // Type 3 cuts vertical strips by count B and shifts both ways.
    d.params_.type = 3;
    d.params_.countB = 120;  // more strips than the first build: new buffers
    ASSERT_EQ(d.BuildStrips(), 6 * 120);
    EXPECT_FLOAT_EQ(d.Vertices()[18 * 119], 4.0f * 119);  // int(480 / 120)
    // Each of the 120 vertical strips takes 960 / 120 = 8 source columns. The last has an angle of
    // 863 degrees, the same as 143, and so a shift of about 3.61.
    EXPECT_NEAR(d.Texcoords()[12 * 119] * 1024, 32 + 8 * 119 + 6 * sinDeg(30 + 7 * 119), 1e-3);
    // Type 1 shifts v only; no strips for a count of 0 or a type outside 0..3.
    d.params_.type = 1;
    d.BuildStrips();
    // Amplitude A is still 6 at a phase of 30 degrees, so a shift in u would have given 35 here.
    EXPECT_NEAR(d.Texcoords()[0] * 1024, 32, 1e-3);
    // Type 1 is cut by count B: count A is still 80, yet no strips are left.
    d.params_.countB = 0;
    EXPECT_EQ(d.BuildStrips(), 0);
    d.params_.type = 7;
    EXPECT_EQ(d.BuildStrips(), 0);
    GfxReleaseTextureSlot(2);
}

TEST_F(BattleBgTest, StillRasterStripsAndOddTypesShowTheLandUnchanged) {
    Land("Land005.tga.gz");
    BattleBgManager* m = Start(5);
    ASSERT_EQ(Kinds()[0], "raster");
    // Each point is a band centre, 16 points from the nearest band edge, so filtering at the edges
    // cannot change the colour read.
    const std::vector<std::pair<int, int>> points = {{BandX(1), BandY(3)}, {BandX(7), BandY(5)},
                                                     {BandX(13), BandY(10)}, {BandX(14), BandY(11)}};
    auto expectLand = [&](const char* what) {
        for (auto [x, y] : points) EXPECT_TRUE(Near(Pixel(x, y), GridAtScreen(x, y))) << what << " at " << x << "," << y;
    };
    DrawFrame();
    expectLand("40 still strips");
    auto* d = dynamic_cast<BattleBgLasterDrawer*>(m->drawers[0]);
    // An unknown type gives no strips, and then the drawer must still show the land as one quad.
    // The same path is taken below for a count of 0.
    d->params_.type = 9;
    DrawFrame();
    expectLand("plain quad of type 9");
    d->params_.type = 2;
    d->params_.countA = 0;
    DrawFrame();
    expectLand("plain quad for no strips");
}

TEST_F(BattleBgTest, MonochromeRebuildsTheLandPaletteBeforeItsFirstTexture) {
    // A paletted land (a blank slot) in monochrome mode: the palette is greyed once, when
    // the texture is made; the scroll drawer (through the slot) asks the same.
    auto blankLand = [] {
        // Releasing the slot also drops its texture, so the next draw has to make one and passes
        // through the palette step again.
        GfxReleaseTextureSlot(2);
        GfxCreateBlankSlot(2, 64, 64);
        TextureSlot* s = GfxGetTextureSlot(2);
        const uint8_t colour[4] = {200, 100, 50, 255};
        std::copy(colour, colour + 4, s->pixels);
        std::copy(colour, colour + 4, s->workingPalette);
        return s;
    };
    // Entry 0 starts as (200, 100, 50) and must come out as (125, 125, 0).
    auto greyed = [](const TextureSlot* s) {
        return s->workingPalette[0] == 125 && s->workingPalette[1] == 125 && s->workingPalette[2] == 0;
    };
    TextureSlot* s = blankLand();
    wram::kMonochrome.Set(1);
    BattleBgLasterDrawer raster({0, 0, 480, 320, 0, 0, 64, 64}, GfxDefaultBattleBgRaster(), 2);
    BattleBgScrollDrawer scroll({0, 0, 480, 320, 0, 0, 64, 64}, 1, 0, 64, 64, 2);
    render_test::BeginScene();
    raster.Draw();
    EXPECT_TRUE(greyed(s));
    // A mark in the palette: if a later draw rebuilt it, this 1 would be overwritten.
    s->workingPalette[0] = 1;
    raster.Draw();
    scroll.Draw();
    EXPECT_EQ(s->workingPalette[0], 1);  // the texture exists now
    s = blankLand();
    wram::kMonochrome.Set(0);
    scroll.Draw();
    EXPECT_FALSE(greyed(s));
    s = blankLand();
    wram::kMonochrome.Set(1);
    scroll.Draw();
    EXPECT_TRUE(greyed(s));
    // The flag is global and the fixture does not reset it, so it must be off again for the tests
    // that follow.
    wram::kMonochrome.Set(0);
}

TEST_F(BattleBgTest, AWaveMovesTheSourceOfEachStrip) {
    Land("Land005.tga.gz");
    BattleBgManager* m = Start(5);
    auto* d = dynamic_cast<BattleBgLasterDrawer*>(m->drawers[0]);
    // A phase of 90 degrees with no step gives a sine of 1 in every strip, so the shift is the
    // full amplitude of 32. Type 0 moves u only.
    d->params_ = {0, 90, 0, 0, 0, 10, 10, 0, 0, 32, 0};  // every strip 32 source pixels right
    DrawFrame();
    // The shift is 16 screen points. Point 136 moves from band 4 into band 5, while point 116
    // reads what was at 132 and stays in band 4, so the two checks fix the direction and bound the
    // distance.
    const int y = BandY(5);
    // Column bands are 32 points wide: a shift of 32 source pixels is half a band.
    EXPECT_TRUE(Near(Pixel(BandX(4) + 8, y), GridAtScreen(BandX(4) + 8 + 16, y)));
    EXPECT_TRUE(Near(Pixel(BandX(4) - 12, y), GridAtScreen(BandX(4), y)));
}

TEST_F(BattleBgTest, ShakeReplacesTheSourceU) {
    Land("Land005.tga.gz");
    BattleBgManager* m = Start(5);
    // The shake draws one number in -5..5 per update and puts the source at 32 plus it.
    UiRandomSeed(7);
    std::vector<int> expected;
    // Takes the numbers out of the generator first; seeding it again with 7 makes the shake draw
    // the same ones in the same order.
    for (int i = 0; i < 20; ++i) expected.push_back(UiRandomRange(-5, 5));
    UiRandomSeed(7);
    GfxSetBattleBgShake(1);
    std::set<float> seen;
    for (int i = 0; i < 20; ++i) {
        GfxUpdateBattleBg();
        // The offset replaces the last one and does not add up, so u stays within 27 to 37.
        EXPECT_FLOAT_EQ(m->drawers[0]->rect_.u, 32 + expected[i]) << i;
        seen.insert(m->drawers[0]->rect_.u);
    }
    // Guards against a shake that never moves, which the seeded comparison alone would not rule
    // out if the numbers were all equal.
    EXPECT_GT(seen.size(), 1u);
    // Switched off, an update draws no number.
    GfxSetBattleBgShake(0);
    UiRandomSeed(7);
    GfxUpdateBattleBg();
    // The first number after the seed is still unused, so the update drew none.
    EXPECT_EQ(UiRandomRange(-5, 5), expected[0]);
}

TEST_F(BattleBgTest, SlidesToTheNextLandStretchingLands53And54) {
    for (int land : {52, 53, 54}) Land("Land0" + std::to_string(land) + ".tga.gz");
    Land("Land000.tga.gz", "land_plain.tga.gz");
    struct Case {
        int from;
        float v, vh;
    };
    // The expected values belong to the incoming land: 52 brings in 53, 53 brings in 54, and 54
    // goes round to land 0. Only the first two stretch the source height to 682, and only the
    // first also starts 2 rows higher.
    for (const Case& c : {Case{52, 96 - 2, 680 + 2}, Case{53, 96, 680 + 2}, Case{54, 96, 680}}) {
        GfxReleaseBattleBg();
        BattleBgManager* m = Start(c.from);
        GfxSlideBattleBgToNext();
        EXPECT_EQ(m->flags & 2, 2);
        EXPECT_EQ(m->pendingLand, c.from == 54 ? 0 : c.from + 1);
        EXPECT_EQ(m->pendingSlot, 3);
        ASSERT_EQ(m->incomingIndex, 1);
        const BattleBgRect& in = m->drawers[1]->rect_;
        // The incoming land waits exactly one screen height above the visible area.
        EXPECT_FLOAT_EQ(in.y, -320) << c.from;
        EXPECT_FLOAT_EQ(in.v, c.v) << c.from;
        EXPECT_FLOAT_EQ(in.vh, c.vh) << c.from;
        EXPECT_EQ(GfxIsBattleBgSlideDone(), 0);
    }
    // The slide runs at a quarter point a frame until the outgoing land has left.
    for (int i = 0; i < 1280; ++i) GfxUpdateBattleBg();
    // The updates ran on the last case, 54 to 0. At 0.25 a frame, 1280 of them cover 320 points,
    // which puts the old land exactly at the edge; the slide ends only with the next update.
    BattleBgManager* m = GfxGetBattleBgManager();
    EXPECT_EQ(m->flags & 2, 2);
    GfxUpdateBattleBg();
    EXPECT_EQ(GfxIsBattleBgSlideDone(), 1);
    EXPECT_EQ(m->flags & 2, 0);
    EXPECT_EQ(m->currentLand, 0);
    EXPECT_EQ(m->currentSlot, 3);
    // The new land keeps drawer place 1 and texture slot 3, so code after a slide must use
    // currentSlot and not assume slot 2.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"-", "plain", "-", "-"}));
    EXPECT_FLOAT_EQ(m->drawers[1]->rect_.y, m->base.y);
    EXPECT_EQ(GfxGetTextureSlot(2)->pixels, nullptr);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(100, 300), {230, 200, 40}));
}

TEST_F(BattleBgTest, ScreenColourAddsSubtractsAndSwitchesItselfOffOnBlack) {
    Land("Land005.tga.gz");
    BattleBgManager* m = Start(5);
    const int x = BandX(6), y = BandY(6);
    const Rgb land = GridAtScreen(x, y);  // (104, 110, 90)
    // Blue goes to 90 + 300 = 390 and must stop at 255. The subtraction below tests the other end,
    // where green would fall below 0.
    GfxSetBattleBgAddColour(100, 20, 300);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(x, y), {land[0] + 100, land[1] + 20, 255}));
    GfxSetBattleBgSubtractColour(50, 200, 10);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(x, y), {land[0] - 50, 0, land[2] - 10}));
    EXPECT_EQ(m->screenMode, -1);
    GfxSetBattleBgAddColour(0, 0, 0);
    // Black does not switch the mode off when it is set; the next draw does that, as the check
    // after DrawFrame shows.
    EXPECT_EQ(m->screenMode, 1);
    DrawFrame();
    EXPECT_EQ(m->screenMode, 0);
    EXPECT_TRUE(Near(Pixel(x, y), land));
}

TEST_F(BattleBgTest, RasterParametersOfTheAnimationScripts) {
    Land("Land005.tga.gz");
    BattleBgManager* m = Start(5);
    auto* d = dynamic_cast<BattleBgLasterDrawer*>(m->drawers[0]);
    GfxSetBattleBgRasterA(1, 7, 2);
    // BG numbers start at 1 and the array at 0. BG 1 is only stored, whereas BG 2 also reaches the
    // drawer of the land and marks the override.
    EXPECT_EQ(m->raster[0].amplitudeA, 7);
    EXPECT_EQ(d->params_.amplitudeA, 0);
    GfxSetBattleBgRasterB(2, 9, 4);
    EXPECT_EQ(m->raster[1].amplitudeB, 9);
    EXPECT_EQ(d->params_.amplitudeB, 9);
    EXPECT_EQ(d->params_.speedB, 4);
    EXPECT_TRUE(GfxIsBattleBgRasterOverridden());
    GfxSetBattleBgRasterA(3, 5, 5);
    EXPECT_EQ(m->raster[2].amplitudeA, 5);
    // BG numbers outside 1..3 are ignored.
    const BattleBgManager before = *m;
    GfxSetBattleBgRasterA(0, 1, 1);
    GfxSetBattleBgRasterB(4, 1, 1);
    GfxSetBattleBgRasterA(-3, 1, 1);
    EXPECT_EQ(std::memcmp(m->raster, before.raster, sizeof m->raster), 0);
    GfxEndBattleBgRasterOverride();
    EXPECT_FALSE(GfxIsBattleBgRasterOverridden());
    // Ending the override puts the default parameters back into the drawer, with amplitude 0 and
    // 40 strips.
    EXPECT_EQ(d->params_.amplitudeB, 0);
    EXPECT_EQ(d->params_.countA, 40);
    // Lands that are not raster-capable keep their drawers.
    GfxReleaseBattleBg();
    Land("Land033.tga.gz");
    Start(33);
    GfxSetBattleBgRasterB(2, 9, 4);
    EXPECT_FALSE(GfxIsBattleBgRasterOverridden());
}

TEST_F(BattleBgTest, TransitionOverlayAndVeto) {
    Land("Land005.tga.gz");
    Land("Land032a.tga.gz", "land_plain.tga.gz");
    BattleBgManager* m = Start(5);
    GfxStartBattleBgTransition(100);
    // Effect 100 has no transition. The two numbers after it do, and they differ in the blend
    // mode.
    EXPECT_EQ(m->transition, nullptr);
    GfxStartBattleBgTransition(136);
    ASSERT_NE(m->transition, nullptr);
    EXPECT_EQ(m->transition->blendMode_, 1);
    GfxStartBattleBgTransition(324);
    EXPECT_EQ(m->transition->blendMode_, 0);
    // The transition copy follows BG1's raster speeds and amplitudes.
    GfxSetBattleBgRasterA(1, 3, 4);
    GfxUpdateBattleBg();
    EXPECT_EQ(m->transition->params_.amplitudeA, 3);
    // A single update has run, so the phase is the speed of 4 counted once.
    EXPECT_EQ(m->transition->params_.phaseA, 4);
    GfxEndBattleBgTransition();
    EXPECT_EQ(m->transition, nullptr);
    // The overlay picture: its lower half is opaque yellow.
    EXPECT_EQ(GfxShowBattleBgOverlay(1), 1);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(BandX(3), BandY(3)), GridAtScreen(BandX(3), BandY(3))));
    EXPECT_TRUE(Near(Pixel(BandX(3), 300), {230, 200, 40}));
    EXPECT_EQ(GfxShowBattleBgOverlay(0), 1);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(BandX(3), 290), GridAtScreen(BandX(3), 290)));
    // A programmed effect that vetoes the background leaves the screen as it was.
    EmuDisplayShadow::Write16(kShadowDispcnt, 1);
    // The effect must be running before the frame is drawn, since its veto is asked for during the
    // draw. The pixel then keeps the clear colour.
    GfxStartProgrammedEffect(128);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(BandX(3), BandY(3)), {40, 40, 40}));
}

}  // namespace

}  // namespace battle_bg_test
