// Blend layers, the blend manager and the fade manager, drawn on a real X window and
// read back pixel by pixel.
#include "render/blend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bridges/port_bridges.h"
#include "render/quads.h"
#include "render_test_support.h"

namespace blend_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

// Opens the X window before each test that draws, since GL calls need a current context. The list
// and object tests further down use plain TEST because they read no pixels. Frame() gives a
// drawing test a backdrop of known colour.
class BlendLayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(render_test::Open()); }

    // A frame of one flat colour (drawn, not cleared, so that blending sees it).
    static void Frame(float r, float g, float b) {
        render_test::BeginScene();
        // With blending and the depth test off, the rectangle replaces whatever the last case
        // left. Blending is switched on again at the end because the layer under test has to mix
        // with this colour.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glColor4f(r, g, b, 1);
        GfxDrawFlatRect(0, 0, 480, 320, 0);
        glColor4f(1, 1, 1, 1);
        glEnable(GL_BLEND);
    }
};

// The colour is passed to Set() as r, g, b, a in 0..1, while the expected result is in 0..255 as
// read back from the screen.
struct BlendCase {
    const char* name;
    int type;
    float colour[4];
    float frame[3];
    Rgb expected;
};

TEST_F(BlendLayerTest, EachTypeBlendsWithTheFrame) {
    const BlendCase cases[] = {
        {"alpha", cBlend::kAlpha, {1, 0, 0, 0.5f}, {0.2f, 0.4f, 0.6f}, {153, 51, 77}},
        {"additive", cBlend::kAdditive, {0.5f, 0.25f, 0, 1}, {0.2f, 0.2f, 0.2f}, {179, 115, 51}},
        {"additive saturates", cBlend::kAdditive, {0.8f, 0.8f, 0.8f, 0}, {0.5f, 0.5f, 0.5f}, {255, 255, 255}},
        {"subtractive grey to black", cBlend::kSubtractive, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {"subtractive white to grey", cBlend::kSubtractive, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1}, {128, 128, 128}},
        {"subtractive clamps at 0", cBlend::kSubtractive, {0.5f, 0.5f, 0.5f, 0}, {0.8f, 0.5f, 0.2f}, {77, 0, 0}},
        {"multiplicative", cBlend::kMultiplicative, {0.5f, 1, 0.25f, 1}, {0.8f, 0.6f, 0.4f}, {102, 153, 26}},
        {"unknown type draws nothing", 4, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f}, {51, 102, 153}},
    };
    for (const BlendCase& c : cases) {
        // A fresh backdrop for each case; otherwise the layers would pile up on one another.
        Frame(c.frame[0], c.frame[1], c.frame[2]);
        cBlend blend;
        blend.Set(c.type, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        blend.DrawScreen();
        EXPECT_TRUE(Near(Pixel(240, 160), c.expected, 3)) << c.name;
        EXPECT_TRUE(Near(Pixel(0, 0), c.expected, 3)) << c.name << " (screen corner)";
    }
}

TEST_F(BlendLayerTest, RenderCoversItsRectangleOrTheWholeScreen) {
    Frame(1, 1, 1);
    cBlend blend;
    blend.Set(cBlend::kAlpha, 0, 0, 0, 1);
    glDisable(GL_DEPTH_TEST);
    // Truncation shows at both ends: pixel 100 is black, so 100.7 did not become 101, and pixel
    // 120 stays white, so 20.9 did not become 21. The far edges, x 120 and y 60, lie outside the
    // rectangle.
    blend.Render(100.7f, 50.2f, 20.9f, 10, 0);  // truncated to (100, 50, 20, 10)
    EXPECT_TRUE(Near(Pixel(100, 50), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(119, 59), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(120, 59), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(99, 50), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(110, 60), {255, 255, 255}));
    // The colour goes back to opaque white after an alpha layer.
    float current[4];
    // The current colour is GL state shared by later draws, so a leftover black would darken the
    // next picture drawn.
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 1);
    EXPECT_FLOAT_EQ(current[3], 1);

    // Both corners were white until now, so black there can only come from this call; the x, y and
    // height given with the negative width have no effect.
    blend.Render(10, 10, -1, 5, 0);  // a negative width means the whole screen
    EXPECT_TRUE(Near(Pixel(479, 319), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(0, 0), {0, 0, 0}));
}

TEST_F(BlendLayerTest, DrawAtDepthHonoursTheDepthFunction) {
    render_test::BeginScene(1, 1, 1);
    // Left half of the depth buffer at z 100, right half left at the far plane.
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    // White on white changes no visible pixel; the rectangle is drawn for the depth it writes.
    GfxDrawFlatRect(0, 0, 240, 320, 100);
    glEnable(GL_BLEND);
    cBlend blend;
    blend.Set(cBlend::kAlpha, 0, 0, 1, 1);
    // GL_EQUAL passes only where the stored depth is that of z 100, so the left half turns blue
    // and the right half, still at the far plane, stays white.
    blend.DrawAtDepth(100, GL_EQUAL);
    EXPECT_TRUE(Near(Pixel(10, 10), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(300, 10), {255, 255, 255}));
    // The depth function must be back at GL_LEQUAL, or later draws would go on being tested for
    // equality.
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "the flat rectangle switches texturing on again";

    // DrawScreen ignores the depth buffer.
    blend.Set(cBlend::kAlpha, 1, 0, 0, 1);
    blend.DrawScreen();
    EXPECT_TRUE(Near(Pixel(300, 10), {255, 0, 0}));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

// ---- blend manager ---------------------------------------------------------------------------

TEST(BlendManagerTest, RunsOfOneTypeMergeIntoOneLayer) {
    cBlendMgrSmartPhone mgr;
    // The step is 1/31, so 31 additions of it fill a channel.
    const float step = kBlendColourStep;
    EXPECT_FLOAT_EQ(step, 0.032258063554763794f);
    mgr.Add(cBlend::kAdditive, step, 0, 0, 0, nullptr);
    mgr.Add(cBlend::kAdditive, step, step, 0, 0, nullptr);
    ASSERT_EQ(mgr.Merged().size(), 1u);
    EXPECT_FLOAT_EQ(mgr.Merged()[0]->r, 2 * step);
    EXPECT_FLOAT_EQ(mgr.Merged()[0]->g, step);
    EXPECT_EQ(mgr.Merged()[0]->type, cBlend::kAdditive);

    // A subtractive entry breaks the run; runs keep their order.
    mgr.Clear();
    // Only neighbours of one type merge. Joining the two subtractive entries across the additive
    // one would change the picture, because results are clamped: on black, subtract then add
    // leaves one step, while add then subtract leaves none.
    mgr.Add(cBlend::kSubtractive, 0, 0, step, 0, nullptr);
    mgr.Add(cBlend::kAdditive, step, 0, 0, 0, nullptr);
    mgr.Add(cBlend::kSubtractive, 0, 0, step, 0, nullptr);
    ASSERT_EQ(mgr.Merged().size(), 3u);
    EXPECT_EQ(mgr.Merged()[0]->type, cBlend::kSubtractive);
    EXPECT_EQ(mgr.Merged()[1]->type, cBlend::kAdditive);
    EXPECT_EQ(mgr.Merged()[2]->type, cBlend::kSubtractive);

    // Channels are clamped to 1 after every addition.
    mgr.Clear();
    // Red would reach 40/31, and green and alpha pass 1 or reach it at the second addition; all
    // stop at 1. The entry list still holds all 40 additions, although they form one merged layer.
    for (int i = 0; i < 40; ++i) mgr.Add(cBlend::kAdditive, step, 0.5f, 0, 0.75f, nullptr);
    ASSERT_EQ(mgr.Merged().size(), 1u);
    EXPECT_FLOAT_EQ(mgr.Merged()[0]->r, 1);
    EXPECT_FLOAT_EQ(mgr.Merged()[0]->g, 1);
    EXPECT_FLOAT_EQ(mgr.Merged()[0]->a, 1);
    EXPECT_EQ(mgr.Entries().size(), 40u);
}

// Remove() answers false and leaves both lists alone when no entry has the type. Otherwise it
// drops the newest entry of that type, and the merged layers follow the shorter list.
TEST(BlendManagerTest, RemoveTakesTheLastEntryOfItsType) {
    cBlendMgrSmartPhone mgr;
    EXPECT_FALSE(mgr.Remove(cBlend::kAdditive));
    uint16_t table[256];
    // Values of i * 3 make the copy recognisable: entry 255 must read 765.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i * 3);
    mgr.Add(cBlend::kAdditive, 0.1f, 0, 0, 0, table);
    mgr.Add(cBlend::kSubtractive, 0.2f, 0, 0, 0, nullptr);
    mgr.Add(cBlend::kAdditive, 0.3f, 0, 0, 0, nullptr);

    EXPECT_FALSE(mgr.Remove(cBlend::kMultiplicative));
    EXPECT_EQ(mgr.Entries().size(), 3u);
    EXPECT_EQ(mgr.Merged().size(), 3u);

    // The additive entries are 0.1 and 0.3; the later one, 0.3, goes, although a subtractive entry
    // was added between them.
    EXPECT_TRUE(mgr.Remove(cBlend::kAdditive));
    ASSERT_EQ(mgr.Entries().size(), 2u);
    EXPECT_FLOAT_EQ(mgr.Entries()[0]->r, 0.1f);  // the first additive entry stays
    EXPECT_FLOAT_EQ(mgr.Entries()[1]->r, 0.2f);
    ASSERT_EQ(mgr.Merged().size(), 2u);
    // Tables are carried with their entries; a null table gives zeros.
    EXPECT_EQ(mgr.Entries()[0]->table[255], 765);
    EXPECT_EQ(mgr.Entries()[1]->table[7], 0);
}

TEST(BlendManagerTest, EventEntriesNeedTheManager) {
    // The manager is shared by the whole process, so one left by another test is removed first.
    // The add and remove calls below must then do nothing.
    EmuDestroyBlendManager();
    EmuAddAdditiveBlend(1, 0, 0, nullptr);  // nothing happens, nothing breaks
    EmuRemoveSubtractiveBlend();
    EXPECT_EQ(EmuGetBlendManager(), nullptr);

    // A non-zero fill, so that the zeros checked at both ends prove that creating the manager
    // clears the block.
    std::memset(PaletteSave, 0x5A, sizeof PaletteSave);
    EmuCreateBlendManager();
    cBlendMgrSmartPhone* mgr = EmuGetBlendManager();
    ASSERT_NE(mgr, nullptr);
    ASSERT_NE(EmuGetSharedBlend(), nullptr);
    EXPECT_EQ(PaletteSave[0], 0);
    EXPECT_EQ(PaletteSave[511], 0);
    EmuCreateBlendManager();
    EXPECT_EQ(EmuGetBlendManager(), mgr) << "created only once";

    // An argument of 1 becomes one colour step of 1/31, and the alpha of the entry is 0.
    EmuAddAdditiveBlend(1, 0, 1, nullptr);
    EmuAddSubtractiveBlend(0, 1, 0, nullptr);
    ASSERT_EQ(mgr->Entries().size(), 2u);
    EXPECT_EQ(mgr->Entries()[0]->type, cBlend::kAdditive);
    EXPECT_FLOAT_EQ(mgr->Entries()[0]->r, kBlendColourStep);
    EXPECT_FLOAT_EQ(mgr->Entries()[0]->g, 0);
    EXPECT_FLOAT_EQ(mgr->Entries()[0]->b, kBlendColourStep);
    EXPECT_FLOAT_EQ(mgr->Entries()[0]->a, 0);
    EXPECT_EQ(mgr->Entries()[1]->type, cBlend::kSubtractive);
    EmuRemoveAdditiveBlend();
    ASSERT_EQ(mgr->Entries().size(), 1u);
    EXPECT_EQ(mgr->Entries()[0]->type, cBlend::kSubtractive);
    EmuDestroyBlendManager();
    EXPECT_EQ(EmuGetBlendManager(), nullptr);
}

TEST_F(BlendLayerTest, DrawAllLaysTheMergedLayers) {
    Frame(0, 0, 0);
    cBlendMgrSmartPhone mgr;
    // The sixteen entries are drawn as one layer: 16/31 * 255 = 132. Drawn one by one with 8 bits
    // a channel, each would round 8.2 to 8 and the sum would be 128, outside the tolerance.
    for (int i = 0; i < 16; ++i) mgr.Add(cBlend::kAdditive, kBlendColourStep, 0, 0, 0, nullptr);
    mgr.DrawAll();
    EXPECT_TRUE(Near(Pixel(240, 160), {132, 0, 0}, 3));  // 16/31 of full red
}

// ---- fade manager ------------------------------------------------------------------------------

// One host frame of the fade over a white picture: update, draw, read the grey.
int FadeFrame(cFadeMgr& fade) {
    // The white backdrop is redrawn on each call, so for a black fade the returned red value is
    // 255 * (1 - alpha) of this frame alone. Update() comes before Draw() because it sets the
    // alpha that is drawn.
    render_test::BeginScene(1, 1, 1);
    fade.Update();
    fade.Draw();
    return Pixel(240, 160)[0];
}

TEST_F(BlendLayerTest, FadeOutDarkensStepByStepAndFinishesOneFrameLate) {
    cFadeMgr fade;
    // Direction 1 fades out, here to black over 4 frames. Alpha grows by 1/4 a frame, so the first
    // frame reads 255 * 3/4 = 191. Full black is reached on frame 4, but IsFinished() turns true
    // only on frame 5, after black has been drawn once more.
    fade.StartFade(1, 0, 0, 0, 4);
    EXPECT_TRUE(fade.IsActive());
    const int expected[] = {191, 128, 64, 0, 0, 0};  // alpha 1/4, 2/4, 3/4, 1, 1, ...
    const bool finished[] = {false, false, false, false, true, true};
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_NEAR(FadeFrame(fade), expected[frame], 2) << "frame " << frame + 1;
        EXPECT_EQ(fade.IsFinished(), finished[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(fade.finishCounter, 2);
    EXPECT_TRUE(fade.IsActive()) << "the last step keeps drawing";
}

TEST_F(BlendLayerTest, FadeInClearsStepByStep) {
    cFadeMgr fade;
    // Direction 0 runs the alpha down instead: 1 - 1/4 on the first frame leaves 255 * 1/4 = 64.
    fade.StartFade(0, 0, 0, 0, 4);
    const int expected[] = {64, 128, 191, 255, 255};  // alpha 3/4, 2/4, 1/4, 0, 0
    for (int frame = 0; frame < 5; ++frame) EXPECT_NEAR(FadeFrame(fade), expected[frame], 2) << "frame " << frame + 1;
    EXPECT_TRUE(fade.IsFinished());
}

TEST_F(BlendLayerTest, ThirtyFrameFadeFinishesAfterTheThirtyFirstDrawnFrame) {
    cFadeMgr fade;
    fade.StartFade(1, 1, 0, 0, 30);
    for (int frame = 1; frame <= 30; ++frame) {
        fade.Update();
        fade.Draw();
        EXPECT_FALSE(fade.IsFinished()) << "frame " << frame;
    }
    // Alpha is already 1 after the thirtieth update, yet the fade does not count as finished until
    // one more frame has been drawn.
    EXPECT_FLOAT_EQ(fade.blend.a, 1);
    fade.Update();
    fade.Draw();
    EXPECT_TRUE(fade.IsFinished());
}

TEST_F(BlendLayerTest, FadeOfNoFramesEndsAtTheFirstUpdate) {
    for (int frames : {0, -5}) {
        cFadeMgr fade;
        // A length of zero or less is raised to 1, so the first update already gives full alpha.
        fade.StartFade(1, 0, 0, 0, frames);
        EXPECT_EQ(fade.frameCount, 1);
        EXPECT_EQ(FadeFrame(fade), 0) << frames;
        EXPECT_EQ(fade.finishCounter, 1);
    }
}

TEST_F(BlendLayerTest, FadeKeepsItsOldLayerUntilTheNextUpdateAndCountsOnlyDrawnFrames) {
    cFadeMgr fade;
    EXPECT_EQ(FadeFrame(fade), 255) << "an inactive fade draws nothing";
    fade.StartFade(1, 0, 0, 0, 1);
    // One update completes this one-frame fade and the second adds nothing to the counter, because
    // Draw() does the counting.
    fade.Update();
    fade.Update();
    EXPECT_EQ(fade.finishCounter, 0) << "updates alone do not count";
    fade.StartFade(0, 0, 0, 0, 2);  // the layer still holds the full black of the last fade
    render_test::BeginScene(1, 1, 1);
    // Drawn without an Update(), so the old black layer shows. An update would have set alpha 1/2
    // and given a grey of about 128.
    fade.Draw();
    EXPECT_EQ(Pixel(240, 160)[0], 0);
}

TEST_F(BlendLayerTest, SetColorIsAConstantOverlay) {
    cFadeMgr fade;
    fade.direction = 0;
    // Half-transparent blue over white keeps blue at 255 and halves red and green to 128. The
    // overlay needs no Update(), and its second draw finishes it.
    fade.SetColor(0, 0, 1, 0.5f);
    EXPECT_EQ(fade.direction, 0) << "direction unchanged";
    render_test::BeginScene(1, 1, 1);
    fade.Draw();
    EXPECT_TRUE(Near(Pixel(5, 5), {128, 128, 255}));
    fade.Draw();
    EXPECT_TRUE(fade.IsFinished());
}

TEST(FadeObjectsTest, CreatedOnceAndTheFadeManagerDeleted) {
    // The objects outlive a single test, so this one starts by removing any fade manager left
    // behind.
    GfxDestroyFadeManager();
    GfxCreateFadeObjects();
    cFadeMgr* fade = GfxGetFadeManager();
    cBlend* overlay = GfxGetOverlayBlend();
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(overlay, nullptr);
    GfxCreateFadeObjects();
    EXPECT_EQ(GfxGetFadeManager(), fade);
    EXPECT_EQ(GfxGetOverlayBlend(), overlay);
    // Only the fade manager goes; the overlay blend keeps its address, so pointers to it stay
    // valid.
    GfxDestroyFadeManager();
    EXPECT_EQ(GfxGetFadeManager(), nullptr);
    EXPECT_EQ(GfxGetOverlayBlend(), overlay);
}

}  // namespace

}  // namespace blend_test
