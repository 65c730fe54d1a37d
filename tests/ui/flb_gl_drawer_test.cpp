// The flb drawer and texture manager on OpenGL, read back with glReadPixels from a
// window-sized framebuffer in a full and a letterboxed window (under scripts/with-xvfb);
// the primitive pool, the texture slots and the random numbers of the XP layer.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "../render/render_test_support.h"
#include "common/pending_call.h"
#include "flb_test_support.h"
#include "app/app.h"
#include "store/display.h"
#include "app/frame_draw.h"
#include "ui/flb_gl_drawer.h"
#include "render/fade_controls.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace flb_gl_drawer_test {

namespace {

using render_test::Rgb;

// Colour words as the layout library queues them: alpha in the lowest byte, then red,
// green, blue.
constexpr uint32_t Word(int r, int g, int b, int a = 255) {
    // The casts come before the shifts because a blue of 128 or more shifted left by 24 would
    // overflow a signed int. Word(0x20, 0x40, 0x80) gives 0x804020FF.
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(r) << 8 | static_cast<uint32_t>(g) << 16 |
           static_cast<uint32_t>(b) << 24;
}

// Edges in the logical 480 x 320 screen with y growing downwards, so the same box lands on other
// pixels in each window size.
struct Box {
    float left, top, right, bottom;
};

// Corners in drawing order: top-left, top-right, bottom-right, bottom-left.
void Corners(xpFlbDrawer& d, int32_t id, int32_t slot, Box b) {
    // A box {100, 50, 180, 130} becomes 100,50, 180,50, 180,130, 100,130. The scissor tests pass
    // their eight floats in this same order.
    const float c[8] = {b.left, b.top, b.right, b.top, b.right, b.bottom, b.left, b.bottom};
    d.QueueCorners(id, slot, c);
}

// Queues an untextured quad by default, as slot -1 means no texture. Nothing changes on screen
// until Flush and Render, so the caller can use the returned id to add blend, clip or depth
// commands to the same primitive first.
int32_t Quad(xpFlbDrawer& d, Box b, uint32_t colour, int32_t slot = -1) {
    const int32_t id = d.NewPrimitiveId(slot, nullptr);
    Corners(d, id, slot, b);
    d.QueueColour(id, slot, colour, 0);
    return id;
}

// ---- window-sized framebuffer ------------------------------------------------------------

struct WindowSize {
    int width, height;
};

// A GL scene in a framebuffer of the window's size with the host's draw-pass state.
class GlScene : public ::testing::Test {
protected:
    // The ASSERT macros return from this function only. GoogleTest then sees the fatal failure
    // raised during SetUp and skips the test body, so no test draws into a half-built scene.
    void Begin(WindowSize size) {
        ASSERT_TRUE(render_test::Open());
        // The pending calls, the primitive pool and the mask depth live outside the fixture. They
        // are reset here so that a scene does not start from what an earlier test left behind.
        PendingReset();
        UiPrimitivePoolInit();
        UiResetMaskDepth();
        width_ = size.width;
        height_ = size.height;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        // Checked only after both attachments are in place. Drawing to or reading from an
        // incomplete framebuffer is a GL error, and the colour tests would then fail for a
        // misleading reason.
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // The host's display set-up and draw-pass state.
        AppSetGeometryWindowSize(width_, height_);
        // Must follow the window size and precede the viewport query, which reports the view
        // worked out here. A 640 x 360 window gets a 540 x 360 view at (50, 0): 360 / 320 is
        // 1.125, 480 * 1.125 is 540, and the 100 left over is split into two bars.
        AppComputeViewSize();
        glDisable(GL_SCISSOR_TEST);
        AppApplyFixedGlState();
        int x, y, w, h;
        AppGetViewport(&x, &y, &w, &h);
        glViewport(x, y, w, h);
        AppSetOverlayProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Made only now because creating textures needs the open GL context. The drawer is left to
        // Drawer(), which makes it on first use.
        textures_ = std::make_unique<xpFlbTexManager>();
    }
    // The drawer goes before the texture manager because its quads can name that manager's slots.
    // The scissor test is switched off as well, since a render with a scissor primitive leaves it
    // on and it would cut into whatever is drawn next.
    void TearDown() override {
        drawer_.reset();
        textures_.reset();
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, rb_);
        glDeleteFramebuffers(1, &fbo_);
    }

    // The colour at logical point (x, y) of the 480 x 320 screen, wherever the view lies.
    Rgb At(float x, float y) {
        int x0, y0, w, h;
        AppGetViewport(&x0, &y0, &w, &h);
        // In the 640 x 360 window, x = 150 gives 50 + 150 * 540 / 480 = 218.75, so column 218 is
        // read.
        const int wx = x0 + static_cast<int>(x * static_cast<float>(w) / 480.0f);
        // The viewport's y0 counts from the bottom, so height_ - y0 - h is the gap above the view.
        // In the 640 x 360 window that gap is 0 and y = 100 falls on row 112 from the top.
        const int wyFromTop = (height_ - y0 - h) + static_cast<int>(y * static_cast<float>(h) / 320.0f);
        glFinish();
        uint8_t p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts rows from the bottom, hence the flip: row 112 from the top of a 360 high
        // window is read as row 247.
        glReadPixels(wx, height_ - 1 - wyFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    // Returns the same drawer until drawer_ is reset, after which the next call makes an empty
    // one. The sorting test relies on this to start each case afresh.
    xpFlbDrawer& Drawer() {
        if (!drawer_) drawer_ = std::make_unique<xpFlbDrawer>(128);
        return *drawer_;
    }
    // Flush has to come first: it applies the queued commands to the primitives, and Render draws
    // the primitives as they then stand.
    void FlushAndRender() {
        Drawer().Flush();
        Drawer().Render();
    }
    // Makes a 2 x 2 picture of one colour in format 0, with 8 bytes a row and 16 in all. The key
    // is built from the colour, so asking for the same colour twice shares a slot while different
    // colours get slots of their own.
    int32_t Texture(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
        const uint8_t pixels[16] = {a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b};
        uint8_t key[20] = {a, r, g, b, 1};
        FlbTextureDesc desc{0, 2, 2, 8, pixels, nullptr, sizeof pixels};
        return textures_->AcquireTexture(desc, key, 1);
    }

    int width_ = 0, height_ = 0;
    // rb_[0] holds the colour and rb_[1] the depth. The depth buffer is needed by the mask tests,
    // because clip shapes write depth only.
    GLuint fbo_ = 0, rb_[2] = {};
    std::unique_ptr<xpFlbTexManager> textures_;
    std::unique_ptr<xpFlbDrawer> drawer_;
};

// Placement tests: a full window, a letterboxed one and a scaled one.
class GlDrawerTest : public GlScene, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override { Begin(GetParam()); }
};

// The other scenes: a letterboxed window (540 x 360 at x 50).
class GlSceneTest : public GlScene {
protected:
    void SetUp() override { Begin({640, 360}); }
};

// Expands to EXPECT_TRUE, so a message can be streamed after it. The comparison goes through Near
// rather than equality because blended colours are rounded.
#define EXPECT_RGB(got, r, g, b) EXPECT_TRUE(render_test::Near(got, Rgb{r, g, b}, 3))

TEST_P(GlDrawerTest, TexturedAndPlainQuadsLandOnTheirPixels) {
    const int32_t red = Texture(255, 250, 0, 0);  // alpha, red, green, blue in the file
    ASSERT_GE(red, 0);
    xpFlbDrawer& d = Drawer();
    // White vertex colours leave the texels as they are, so the texture's red of 250 should come
    // back unchanged.
    Quad(d, {100, 50, 180, 130}, Word(255, 255, 255), red);
    // Without texture right after a textured quad: texturing must be off, or the red
    // texture would darken it.
    Quad(d, {200, 50, 280, 130}, Word(0x20, 0x40, 0x80));  // channels rotated into place
    FlushAndRender();
    EXPECT_RGB(At(140, 90), 250, 0, 0);
    // One unit inside the top-left corner, so a quad shifted or scaled wrongly shows up here even
    // when its middle is still covered.
    EXPECT_RGB(At(101, 51), 250, 0, 0);
    EXPECT_RGB(At(240, 90), 0x20, 0x40, 0x80);
    EXPECT_RGB(At(90, 90), 0, 0, 0);
    EXPECT_RGB(At(190, 90), 0, 0, 0);
    EXPECT_RGB(At(240, 140), 0, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));  // on again after the plain quad
}

TEST_F(GlSceneTest, BlendModesMixOrAdd) {
    xpFlbDrawer& d = Drawer();
    Quad(d, {0, 0, 480, 320}, Word(100, 0, 0));
    const int32_t over = Quad(d, {0, 0, 200, 320}, Word(0, 0, 200, 128));
    const int32_t add = Quad(d, {240, 0, 480, 320}, Word(0, 0, 200, 128));
    // Mode 0 mixes by alpha. Over red 100, blue 200 at alpha 128 leaves 100 * 127 / 255 = 50 of
    // the red and adds 200 * 128 / 255 = 100 of blue.
    d.QueueBlend(over, -1, 0);
    // Mode 8 adds the source scaled by its alpha and keeps all of what lies below, so the red
    // stays 100 and the blue becomes 100.
    d.QueueBlend(add, -1, 8);
    FlushAndRender();
    EXPECT_RGB(At(100, 100), 50, 0, 100);
    EXPECT_RGB(At(300, 100), 100, 0, 100);
    // Between the two blended quads, which end at x = 200 and start at x = 240, the base colour
    // must be untouched.
    EXPECT_RGB(At(220, 100), 100, 0, 0);
}

TEST_F(GlSceneTest, ContentOfAMaskLevelShowsOnlyInsideItsShape) {
    xpFlbDrawer& d = Drawer();
    d.clearDepth = 1;
    const int16_t path[8] = {1, 2};
    // The level, its shape and its content are made in this order because unsorted primitives are
    // drawn by id, and the shape must have written its depth before the content is tested against
    // it. A handle of 0 would mean that no level was made.
    const uint32_t level = d.AddRectPrimitive(path);
    ASSERT_NE(level, 0u);
    const int32_t shape = Quad(d, {100, 100, 200, 200}, Word(255, 255, 255));
    d.QueueClipHandle(shape, -1, level);  // a clip shape: depth only
    const int32_t content = Quad(d, {50, 50, 250, 250}, Word(0, 200, 0));
    // Ties the content to the mask. Without it the green quad would be drawn over its whole box
    // from 50 to 250 instead of the shape's 100 to 200.
    d.QueueClipped(content, -1, 1);
    const int32_t free = Quad(d, {300, 50, 350, 100}, Word(0, 0, 200));  // not clipped
    (void)free;
    FlushAndRender();
    EXPECT_RGB(At(150, 150), 0, 200, 0);
    EXPECT_RGB(At(110, 190), 0, 200, 0);
    // Inside the content quad but outside the shape, so black here proves that the content was
    // clipped.
    EXPECT_RGB(At(60, 60), 0, 0, 0);
    EXPECT_RGB(At(240, 150), 0, 0, 0);
    EXPECT_RGB(At(320, 70), 0, 0, 200);
}

TEST_F(GlSceneTest, ManyMaskLevelsInOneRenderKeepClipping) {
    // 300 levels, each a clip shape over the left half of its own 16 x 32 cell and a
    // content quad over the whole cell. Past 254 levels the depths run out of the
    // projection's range; the deepest levels share the last depth and still clip.
    xpFlbDrawer& d = Drawer();
    d.clearDepth = 1;
    for (int i = 0; i < 300; ++i) {
        // 30 columns of 16 and 10 rows of 32 fill the 480 x 320 screen exactly. Level 255 sits in
        // column 15 and row 8, at (240, 256). No content reaches into another cell, so levels that
        // share a depth cannot show through each other's shapes.
        const float x = static_cast<float>(i % 30) * 16, y = static_cast<float>(i / 30) * 32;
        const int16_t path[8] = {static_cast<int16_t>(i)};
        const uint32_t level = d.AddRectPrimitive(path);
        ASSERT_NE(level, 0u);
        const int32_t shape = Quad(d, {x, y, x + 8, y + 32}, Word(255, 255, 255));
        d.QueueClipHandle(shape, -1, level);
        const int32_t content = Quad(d, {x, y, x + 16, y + 32}, Word(200, 100, 0));
        d.QueueClipped(content, -1, 1);
    }
    FlushAndRender();
    // Samples the first levels and both sides of the point where the depths run out.
    for (int i : {0, 100, 253, 254, 255, 299}) {
        const float x = static_cast<float>(i % 30) * 16, y = static_cast<float>(i / 30) * 32;
        // x + 4 lies in the half covered by the shape, and x + 12 below in the half that only the
        // content covers.
        EXPECT_RGB(At(x + 4, y + 16), 200, 100, 0) << "level " << i;
        EXPECT_RGB(At(x + 12, y + 16), 0, 0, 0) << "level " << i;
    }
}

TEST_P(GlDrawerTest, ScissorPrimitiveClipsTheRestOfTheRender) {
    xpFlbDrawer& d = Drawer();
    // Made before the quad because it acts only on what is drawn after it, and the drawing goes by
    // id here.
    const int32_t scissor = d.NewPrimitiveId(-1, nullptr);
    const float box[8] = {100, 50, 200, 50, 200, 150, 100, 150};
    d.QueueScissor(scissor, -1, box);
    Quad(d, {0, 0, 480, 320}, Word(0, 0, 255));
    FlushAndRender();
    EXPECT_RGB(At(150, 100), 0, 0, 255);
    EXPECT_RGB(At(101, 51), 0, 0, 255);
    EXPECT_RGB(At(90, 100), 0, 0, 0);
    EXPECT_RGB(At(210, 100), 0, 0, 0);
    EXPECT_RGB(At(150, 160), 0, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));  // left on, as the next screen finds it
    int x0, y0, w, h;
    AppGetViewport(&x0, &y0, &w, &h);
    GLint got[4];
    glGetIntegerv(GL_SCISSOR_BOX, got);
    // Sizes are rounded up and the lower edge is the rounded top edge less the height. At 640 x
    // 360 the scale is 1.125: width and height are ceil(112.5) = 113, the left is 50 + 113 = 163,
    // and the bottom is ceil(360 - 56.25) - 113 = 191.
    const int boxW = static_cast<int>(std::ceil(100.0f * w / 480.0f));
    const int boxH = static_cast<int>(std::ceil(100.0f * h / 320.0f));
    EXPECT_EQ(std::vector<int>(got, got + 4),
              std::vector<int>({x0 + static_cast<int>(std::ceil(100.0f * w / 480.0f)),
                                static_cast<int>(std::ceil(h - 50.0f * h / 320.0f)) - boxH + y0, boxW, boxH}));
}

TEST_F(GlSceneTest, AScreenIsNotClippedOrMaskedByTheScreenDrawnBeforeIt) {
    // The first screen clips itself to a box and masks a square of its own.
    xpFlbDrawer first(128);
    const int32_t scissor = first.NewPrimitiveId(-1, nullptr);
    const float box[8] = {0, 0, 400, 0, 400, 300, 0, 300};
    first.QueueScissor(scissor, -1, box);
    const int16_t path[8] = {1};
    const uint32_t level = first.AddRectPrimitive(path);
    const int32_t shape = Quad(first, {200, 100, 260, 160}, Word(255, 255, 255));
    first.QueueClipHandle(shape, -1, level);
    const int32_t content = Quad(first, {200, 100, 260, 160}, Word(200, 0, 0));
    first.QueueClipped(content, -1, 1);
    // The second masks another square; its content runs over both.
    xpFlbDrawer& second = Drawer();
    // The same path as in the first drawer, so the two masks must be kept apart by something other
    // than their paths.
    const uint32_t level2 = second.AddRectPrimitive(path);
    const int32_t shape2 = Quad(second, {300, 100, 460, 160}, Word(255, 255, 255));
    second.QueueClipHandle(shape2, -1, level2);
    // Spans x 150 to 470 and so crosses the first screen's masked square at 200 to 260. Only its
    // own shape, 300 to 460, may let it through.
    const int32_t content2 = Quad(second, {150, 100, 470, 160}, Word(0, 200, 0));
    second.QueueClipped(content2, -1, 1);

    // Both screens are fully queued before either is rendered, and the first is finished before
    // the second starts. Its scissor and mask depths are therefore in force when the second render
    // begins.
    first.Flush();
    first.Render();
    FlushAndRender();
    EXPECT_RGB(At(230, 130), 200, 0, 0);  // the first screen's masked content, untouched
    EXPECT_RGB(At(330, 130), 0, 200, 0);
    EXPECT_RGB(At(440, 130), 0, 200, 0);  // outside the first screen's box
    // Covered by the second content but by neither shape.
    EXPECT_RGB(At(170, 130), 0, 0, 0);
}

TEST_F(GlSceneTest, InsideOutScissorClipsEverything) {
    xpFlbDrawer& d = Drawer();
    const int32_t scissor = d.NewPrimitiveId(-1, nullptr);
    // The width comes out as -100. glScissor rejects a negative width and keeps the previous box,
    // so handing the value on unchanged would clip to an unrelated area instead of to nothing.
    const float box[8] = {200, 50, 100, 50, 100, 150, 200, 150};  // right edge left of the left one
    d.QueueScissor(scissor, -1, box);
    Quad(d, {0, 0, 480, 320}, Word(0, 0, 255));
    FlushAndRender();
    EXPECT_RGB(At(150, 100), 0, 0, 0);
    EXPECT_RGB(At(10, 10), 0, 0, 0);
}

TEST_F(GlSceneTest, DepthSortingDrawsBySortKeyThenById) {
    struct Case {
        uint8_t sort;
        int16_t redKey, blueKey;
        Rgb top;
    } cases[] = {
        {0, 2, 1, {0, 0, 255}},  // id order: blue (made second) on top
        {1, 2, 1, {255, 0, 0}},  // sorted: red has the greater key, drawn last
        {1, 1, 1, {0, 0, 255}},  // equal keys: id order
    };
    for (const Case& c : cases) {
        // Drops the previous case's primitives. The clear that follows removes its colours and
        // depths, which could otherwise decide what the next case shows.
        drawer_.reset();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        xpFlbDrawer& d = Drawer();
        d.depthSort = c.sort;
        const int32_t red = Quad(d, {100, 100, 200, 200}, Word(255, 0, 0));
        const int32_t blue = Quad(d, {100, 100, 200, 200}, Word(0, 0, 255));
        // The first path entry is equal for both quads, so the second entry decides the order.
        const int16_t redKey[8] = {5, c.redKey}, blueKey[8] = {5, c.blueKey};
        d.QueueDepthPath(red, -1, redKey);
        d.QueueDepthPath(blue, -1, blueKey);
        FlushAndRender();
        // The sort flag is cast to int because a uint8_t would be printed as a character.
        EXPECT_TRUE(render_test::Near(At(150, 150), c.top)) << int(c.sort) << " " << c.redKey << " " << c.blueKey;
    }
}

TEST_F(GlSceneTest, MessagePrimitivesAreDrawnThroughTheMessageManager) {
    // A draw counts as a use of the message: the one the drawer draws survives the drop
    // of the least recently used when the live table overflows, although it is the oldest.
    UiMesMgrInit();
    GfxSetFrameClock(1000.0);
    // Stamped with the earliest clock, 1000, which makes it the first to be dropped unless drawing
    // it renews its time.
    const int drawn = UiMesCreateByLabelText("MES_DRAWN", "x");
    GfxSetFrameClock(2000.0);
    // Starts at 1 because the message above already counts, so the table ends up exactly full.
    for (int i = 1; i < kUiMesMaxLive; ++i) UiMesCreateByIndex(0);
    GfxSetFrameClock(3000.0);
    xpFlbDrawer& d = Drawer();
    const int32_t id = d.NewPrimitiveId(-1, nullptr);
    d.QueueText(id, -1, drawn, 10, 20);
    // The frame clock is at 3000 now, so this draw makes the message more recent than the ones
    // created at 2000.
    FlushAndRender();
    d.DrawTexts();
    // One message more than the table holds. This sets off the drop of a whole batch, which
    // explains the count expected next.
    UiMesCreateByIndex(0);
    EXPECT_EQ(UiMesLiveCount(), kUiMesMaxLive + 1 - kUiMesDropBatch);
    EXPECT_NE(UiMesPeekMessage(drawn), nullptr);
    UiMesMgrShutdown();
    // The clock is not part of the fixture, so it is put back for the tests that follow.
    GfxSetFrameClock(0.0);
}

INSTANTIATE_TEST_SUITE_P(Windows, GlDrawerTest,
                         ::testing::Values(WindowSize{480, 320}, WindowSize{640, 360}, WindowSize{960, 640}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the size is written as 640x360.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ---- texture manager ---------------------------------------------------------------------

class GlTextureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(render_test::Open()); }
    // Describes a tightly packed 32-bit picture. The descriptor only points at the pixels, so they
    // must stay alive for the AcquireTexture call. The byte count is passed separately from the
    // size.
    static FlbTextureDesc Pixels(const uint8_t* pixels, int w, int h, uint64_t bytes) {
        return FlbTextureDesc{0, static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<uint16_t>(w * 4),
                              pixels, nullptr, bytes};
    }
};

TEST_F(GlTextureTest, EqualKeysShareASlotUntilTheLastRelease) {
    xpFlbTexManager textures;
    const uint8_t pixels[4] = {255, 1, 2, 3};
    uint8_t key[20] = {};  // an all-zero key is a key like any other
    const int32_t slot = textures.AcquireTexture(Pixels(pixels, 1, 1, 4), key, 1);
    ASSERT_GE(slot, 0);
    ASSERT_NE(textures.GetTexture(slot), nullptr);
    EXPECT_EQ(textures.AcquireTexture(Pixels(pixels, 1, 1, 4), key, 1), slot);
    EXPECT_EQ(textures.UseCount(slot), 2);
    // The GL name is saved while the slot is in use, because GetTexture returns null after the
    // last release and the deletion could not be checked.
    const GLuint name = static_cast<XP::xpTexture*>(textures.GetTexture(slot))->name;
    textures.ReleaseTexture(slot);
    EXPECT_EQ(textures.UseCount(slot), 1);
    EXPECT_TRUE(glIsTexture(name));
    textures.ReleaseTexture(slot);
    EXPECT_EQ(textures.GetTexture(slot), nullptr);
    EXPECT_FALSE(glIsTexture(name));
    // Slots run from 0 to kSlots - 1. The values just outside either end must be ignored.
    textures.ReleaseTexture(-1);
    textures.ReleaseTexture(xpFlbTexManager::kSlots);
    EXPECT_EQ(textures.GetTexture(xpFlbTexManager::kSlots), nullptr);
}

TEST_F(GlTextureTest, SixteenHundredImagesFillTheSlots) {
    xpFlbTexManager textures;
    const uint8_t pixels[4] = {255, 1, 2, 3};
    uint8_t key[20] = {};
    for (int i = 0; i < xpFlbTexManager::kSlots; ++i) {
        // Spreads the index over two key bytes to keep the keys distinct: image 700 is 0x02BC, so
        // key[0] is 0xBC and key[1] is 0x02.
        key[0] = static_cast<uint8_t>(i);
        key[1] = static_cast<uint8_t>(i >> 8);
        ASSERT_EQ(textures.AcquireTexture(Pixels(pixels, 1, 1, 4), key, 1), i);
    }
    // Gives a key not used so far, so it needs a new slot, and with the table full the answer is
    // -1.
    key[2] = 1;
    EXPECT_EQ(textures.AcquireTexture(Pixels(pixels, 1, 1, 4), key, 1), -1);
    key[0] = key[1] = key[2] = 0;
    EXPECT_EQ(textures.AcquireTexture(Pixels(pixels, 1, 1, 4), key, 1), 0);  // a known key still shares
    // Image 700 was acquired once, so a single release frees its slot. Slot 0 now has two uses and
    // would stay taken.
    textures.ReleaseTexture(700);
    key[2] = 1;
    EXPECT_EQ(textures.AcquireTexture(Pixels(pixels, 1, 1, 4), key, 1), 700);  // the freed slot
}

TEST_F(GlTextureTest, PicturesMustCoverTheirSizeAtTheirFormat) {
    xpFlbTexManager textures;
    const uint8_t pixels[16] = {};
    const uint8_t palette[64] = {};
    uint8_t key[20] = {9};
    // The byte counts sit right at the limit. Format 0 takes 4 bytes a pixel, so 2 x 2 needs 16.
    // Format 1 packs two pixels in a byte and rounds each row up, so 3 x 2 needs 2 * 2 = 4. Format
    // 2 takes one byte a pixel, so 4 x 4 needs 16. Formats 1 and 2 also need a palette.
    struct Case {
        uint32_t format;
        int w, h;
        uint64_t bytes;
        bool palette;
        bool ok;
    } cases[] = {
        {0, 2, 2, 16, false, true},  {0, 2, 2, 15, false, false}, {0, 0, 2, 16, false, false},
        {1, 3, 2, 4, true, true},    {1, 3, 2, 3, true, false},   {1, 3, 2, 4, false, false},
        {2, 4, 4, 16, true, true},   {2, 4, 4, 15, true, false},  {5, 1, 1, 16, true, false},
    };
    for (const Case& c : cases) {
        // A new key for each case. With a repeated key, a picture that should be refused could
        // share the slot of an accepted one and seem to pass.
        ++key[1];
        FlbTextureDesc desc{c.format, static_cast<uint16_t>(c.w), static_cast<uint16_t>(c.h), 0, pixels,
                            c.palette ? palette : nullptr, c.bytes};
        const int32_t slot = textures.AcquireTexture(desc, key, 1);
        EXPECT_EQ(slot >= 0, c.ok) << c.format << " " << c.w << "x" << c.h << " " << c.bytes;
    }
}

TEST_F(GlTextureTest, UploadSwapsAlphaToTheEnd) {
    XP::xpTexture texture;
    const uint8_t pixels[4] = {0x11, 0x22, 0x33, 0x44};
    // The last argument asks for the swap: the leading 0x11 moves behind the other three bytes,
    // which keep their order.
    ASSERT_EQ(texture.Upload(pixels, 1, 1, 0, true), 0);
    EXPECT_EQ(texture.Upload(pixels, 1, 1, 0, true), -1);  // one upload a texture
    auto texels = render_test::TextureTexels(static_cast<int>(texture.name), 1, 1);
    EXPECT_EQ(render_test::Texel(texels, 1, 0, 0), (std::array<int, 4>{0x22, 0x33, 0x44, 0x11}));
    XP::xpTexture plain;
    // A width of 0 is refused before anything is made, so the same texture can still take its one
    // upload on the next line.
    EXPECT_EQ(plain.Upload(pixels, 0, 1, 0, false), -1);
    ASSERT_EQ(plain.Upload(pixels, 1, 1, 0, false), 0);
    texels = render_test::TextureTexels(static_cast<int>(plain.name), 1, 1);
    EXPECT_EQ(render_test::Texel(texels, 1, 0, 0), (std::array<int, 4>{0x11, 0x22, 0x33, 0x44}));
}

TEST_F(GlTextureTest, PalettedRecordsShowTheirPaletteColours) {
    // Declared before the layout data so that it exists when Load runs and is destroyed after the
    // data whose images name its slots.
    xpFlbTexManager textures;
    std::vector<uint8_t> file = flbtest::Layout("palettes");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0) << data.Error();
    // Failures here are only recorded, since ASSERT cannot return from a lambda that yields a
    // value. A missing image or texture gives an empty vector, and the size check after each call
    // stops the test before a texel is read.
    auto texels = [&](uint32_t id, int w, int h) {
        CFlbImageData* image = data.FindImage(id);
        EXPECT_NE(image, nullptr);
        auto* texture = image ? static_cast<XP::xpTexture*>(textures.GetTexture(image->textureSlot)) : nullptr;
        EXPECT_NE(texture, nullptr);
        return texture ? render_test::TextureTexels(static_cast<int>(texture->name), w, h) : std::vector<uint8_t>{};
    };
    // 4-bit: indexes 0 5 15 / 9 1 14 of palette entry i = (16 i, 255 - 16 i, 8 i, 255).
    auto four = texels(1, 3, 2);
    ASSERT_EQ(four.size(), 24u);
    const int indexes[6] = {0, 5, 15, 9, 1, 14};
    for (int p = 0; p < 6; ++p) {
        const int i = indexes[p];
        // Pixel 1 has index 5 and must read (80, 175, 40, 255). Pixel 4 is column 1 of row 1 with
        // index 1, giving (16, 239, 8, 255).
        EXPECT_EQ(render_test::Texel(four, 3, p % 3, p / 3), (std::array<int, 4>{16 * i, 255 - 16 * i, 8 * i, 255}))
            << "pixel " << p;
    }
    // 8-bit: indexes 0 7 / 200 255.
    auto eight = texels(2, 2, 2);
    ASSERT_EQ(eight.size(), 16u);
    EXPECT_EQ(render_test::Texel(eight, 2, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(render_test::Texel(eight, 2, 1, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(render_test::Texel(eight, 2, 0, 1), (std::array<int, 4>{0, 0, 255, 128}));
    EXPECT_EQ(render_test::Texel(eight, 2, 1, 1), (std::array<int, 4>{9, 8, 7, 6}));
    // 32-bit from the file: alpha, red, green, blue.
    auto one = texels(3, 1, 1);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(render_test::Texel(one, 1, 0, 0), (std::array<int, 4>{10, 20, 30, 255}));
}

// ---- pool and XP pieces (no drawing) -----------------------------------------------------------

TEST(PrimitivePool, ThePrimitivePastThePoolDropsItsCommand) {
    UiPrimitivePoolInit();
    // Taken before any drawer exists, as the figure the pool must return to at the end.
    const int available = UiPrimitivePoolAvailable();
    ASSERT_GT(available, 0);
    {
        // The inner scope destroys the drawer before the last check, which counts what it gave
        // back.
        xpFlbDrawer d(128);
        std::vector<int32_t> ids;
        for (int i = 0; i < available; ++i) {
            ids.push_back(d.NewPrimitiveId(-1, nullptr));
            d.QueueVisible(ids.back(), -1, 1);
        }
        d.Flush();
        EXPECT_EQ(UiPrimitivePoolAvailable(), 0);
        // An id is still handed out when the pool is empty. The primitive behind it is never made,
        // so the commands queued for it must be dropped without harm to the others.
        const int32_t extra = d.NewPrimitiveId(-1, nullptr);
        const float corners[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        d.QueueCorners(extra, -1, corners);
        d.QueueColour(extra, -1, 0xFFFFFFFF, 0);
        d.Flush();
        EXPECT_EQ(d.Find(extra), nullptr);
        const int16_t path[8] = {};
        // Mask levels come out of the same pool, so this fails too, with handle 0.
        EXPECT_EQ(d.AddRectPrimitive(path), 0u);
        EXPECT_EQ(d.Primitives().size(), static_cast<size_t>(available));
        d.RemovePrimitive(-1);
        d.RemovePrimitive(extra);  // not in the list
        // Hiding a primitive takes it off the list and frees its place in the pool, but only once
        // Flush has run.
        d.QueueVisible(ids[3], -1, 0);  // removal returns it
        d.Flush();
        EXPECT_EQ(UiPrimitivePoolAvailable(), 1);
        EXPECT_EQ(d.Find(ids[3]), nullptr);
    }
    EXPECT_EQ(UiPrimitivePoolAvailable(), available);  // the drawer gave everything back
}

TEST(PrimitivePool, ColourWordsAreRotatedAndMaskShapesHaveNoAlpha) {
    UiPrimitivePoolInit();
    xpFlbDrawer d(128);
    const int16_t path[8] = {};
    const uint32_t level = d.AddRectPrimitive(path);
    ASSERT_NE(level, 0u);
    const int32_t a = d.NewPrimitiveId(-1, nullptr), b = d.NewPrimitiveId(-1, nullptr);
    d.QueueColour(a, -1, 0x44332211, 0);
    d.QueueColour(b, -1, 0x44332211, 0);
    // Queued after the colour, so the alpha has to be cleared even though the colour command came
    // earlier.
    d.QueueClipHandle(b, -1, level);
    d.QueueBlend(a, -1, 9);
    d.Flush();
    UiPrimitive* plain = d.Find(a);
    UiPrimitive* mask = d.Find(b);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mask, nullptr);
    // The primitive keeps the word as it was queued. Only the quad's vertex bytes are rotated.
    EXPECT_EQ(plain->colour, 0x44332211u);
    auto bytes = [](const UiPrimitive* p, int v) {
        const uint8_t* c = p->quad.GetColour(v);
        return std::array<int, 4>{c[0], c[1], c[2], c[3]};
    };
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(bytes(plain, v), (std::array<int, 4>{0x22, 0x33, 0x44, 0x11}));  // red, green, blue, alpha
        EXPECT_EQ(bytes(mask, v), (std::array<int, 4>{0x22, 0x33, 0x44, 0x00}));   // a clip shape: alpha 0
    }
    // The queued blend number is not the one the quad stores: 9 is turned into 3.
    EXPECT_EQ(plain->quad.GetBlendMode(), 3);
    EXPECT_EQ(mask->mask->kind, kUiPrimitiveMaskLevel);
    EXPECT_EQ(mask->mask->depthValue, 1);
    // Removes the level by its handle at once, without a Flush, leaving the two primitives a and
    // b.
    d.RemovePrimitiveRef(level);
    EXPECT_EQ(d.Primitives().size(), 2u);
    d.RemovePrimitiveRef(0);  // no handle: nothing
}

TEST(XpLayer, NodesKeepTheirOrderAndOneParent) {
    XP::xpNode a, b;
    XP::xpNode c1, c2;
    a.AddChild(&c1);
    a.AddChild(&c2);
    a.AddChild(&c1);  // already a child: stays first
    EXPECT_EQ(a.firstChild, &c1);
    EXPECT_EQ(c1.nextSibling, &c2);
    // Adding to a new parent unlinks the node from the old one, so c2 becomes a's first child.
    b.AddChild(&c1);  // moves
    EXPECT_EQ(a.firstChild, &c2);
    EXPECT_EQ(c1.parent, &b);
    a.RemoveChild(&c1);  // not its child
    EXPECT_EQ(c1.parent, &b);
    // Clears the links while all four nodes are alive, and the checks below see that the children
    // keep no stale pointers.
    b.RemoveAllChildren();
    a.RemoveAllChildren();
    EXPECT_EQ(c1.parent, nullptr);
    EXPECT_EQ(c2.nextSibling, nullptr);
}

TEST(XpLayer, FrameRecordsTheViewAsItsStepsSay) {
    AppSetGeometryWindowSize(640, 360);  // view 540 x 360 at (50, 0)
    AppComputeViewSize();
    {
        XP::xpFrame frame;
        // The frame registers itself as the current one while it lives, and the check after the
        // scope sees that cleared. Graphics stays null until SetupGraphics is called.
        EXPECT_EQ(XP::xpFrame::Current(), &frame);
        EXPECT_EQ(frame.Graphics(), nullptr);
        frame.SetupGraphics(1.0f);
        ASSERT_NE(frame.Graphics(), nullptr);
        EXPECT_EQ(frame.Graphics()->width, 540 - 50);  // width less the offset, read by nothing
        EXPECT_EQ(frame.Graphics()->height, 360);
        EXPECT_EQ(frame.Graphics()->clearColour[3], 1.0f);
    }
    EXPECT_EQ(XP::xpFrame::Current(), nullptr);
    // The window size is global, so it goes back to 480 x 320, followed by the view derived from
    // it.
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
}

TEST(XpLayer, PrimitiveArraysAreMadeOnce) {
    XP::xpPrimitive p;
    // A refused count of 0 does not use up the single allocation, so the next call still succeeds.
    EXPECT_EQ(p.Allocate(0), -1);
    EXPECT_EQ(p.Allocate(4), 0);
    EXPECT_EQ(p.Allocate(4), -1);
    // Index 3 is the last of the four vertices, which makes 4 the first one out of range.
    p.SetPosition(3, 1, 2, 3);
    p.SetPosition(4, 9, 9, 9);  // outside: ignored
    EXPECT_EQ(p.GetPosition(3)[2], 3.0f);
    EXPECT_EQ(p.GetPosition(4), nullptr);
    EXPECT_EQ(p.GetBlendMode(), 1);
}

TEST(UiRandom, RangesStayWithinTheirBounds) {
    // A fixed seed makes every run draw the same numbers, so a failure can be repeated.
    UiRandomSeed(12345);
    std::set<int> seen;
    for (int i = 0; i < 200000; ++i) {
        ASSERT_EQ(UiRandomRange(3, 3), 3);
        const int v = UiRandomRange(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);  // a draw of 0x7FFF would give 10 without the clamp
        seen.insert(v);
        const int w = UiRandomRange(0, 0x7FFF);
        ASSERT_GE(w, 0);
        ASSERT_LE(w, 0x7FFF);
        const int n = UiRandomRange(-5, 5);
        ASSERT_GE(n, -5);
        ASSERT_LE(n, 5);
        const float f = UiRandomFloat(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    // Both ends of the range 0 to 9 must turn up, not only the values between them.
    EXPECT_EQ(seen.size(), 10u);
    // With the bounds reversed the first one is returned.
    EXPECT_EQ(UiRandomRange(7, 2), 7);
    // The span of this range, 2^32 - 1, does not fit in a signed 32-bit integer.
    EXPECT_EQ(UiRandomRange(INT32_MIN, INT32_MAX) >= INT32_MIN, true);
}

}  // namespace

}  // namespace flb_gl_drawer_test

#undef EXPECT_RGB
