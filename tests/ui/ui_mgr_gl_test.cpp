// The UI manager's draw pass read back with glReadPixels (under scripts/with-xvfb) in a
// letterboxed window: screens in priority order, each in its viewport, and a re-tinted
// window layout that keeps drawing after the cached files are dropped.
#include <cstdlib>

#include "app/frame_draw.h"
#include "machine/memory_map.h"
#include "ui/flb_gl_drawer.h"
#include "ui_mgr_support.h"

namespace ui_mgr_gl_test {

namespace {

using render_test::Rgb;

constexpr const char* kWindowPath = "Flb/Ui/Common/Common_BtmPanel.flb.gz";  // row 14, a window layout
constexpr const char* kPlainPath = "Flb/Ui/Field/Field_Win_mes.flb.gz";     // row 37, not one

class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        AppSetGeometryWindowSize(kW, kH);  // letterboxed: 540 x 360 at x 50
        AppComputeViewSize();
        UiMgrInit();
    }
    void TearDown() override {
        if (UiGetMgr() != nullptr) {
            while (!UiGetMgr()->Records().empty()) UiDestroyScreen(UiGetMgr()->Records().front().handle);
        }
        UiMgrShutdown();
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, rb_);
        glDeleteFramebuffers(1, &fbo_);
    }

    // One host frame of the UI: update, then the draw pass over a cleared picture with
    // the host's draw-pass state.
    void Frame() {
        UiUpdateScreens();
        glDisable(GL_SCISSOR_TEST);
        AppApplyFixedGlState();
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        UiResetMaskDepth();
        AppSetOverlayProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        UiDrawScreens();
    }

    // The colour at logical point (x, y), wherever the view lies.
    Rgb At(float x, float y) {
        int x0, y0, w, h;
        AppGetViewport(&x0, &y0, &w, &h);
        const int wx = x0 + static_cast<int>(x * static_cast<float>(w) / 480.0f);
        const int wyFromTop = (kH - y0 - h) + static_cast<int>(y * static_cast<float>(h) / 320.0f);
        glFinish();
        uint8_t p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(wx, kH - 1 - wyFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    static constexpr int kW = 640, kH = 360;
    GLuint fbo_ = 0, rb_[2] = {};
    render_test::DataFolder folder;
};

#define EXPECT_RGB(got, r, g, b) EXPECT_TRUE(render_test::Near(got, Rgb{r, g, b}, 3))

TEST_F(UiDrawTest, HigherPrioritiesDrawOverLowerOnesAndWindowsKeepTheirTintAfterADrop) {
    folder.Write(kPlainPath, flbtest::Layout("screen"));
    // Two screens of white boxes, one made red and one blue; the blue one has the higher
    // priority although it was made first.
    const int blue = UiCreateScreen(37, -1, nullptr, 0x900);
    const int red = UiCreateScreen(37, -1, nullptr, 0x800);
    ASSERT_GT(blue, 0);
    ASSERT_GT(red, 0);
    UiGetScreen(blue)->SetColour(0, 0, 256, 256);
    UiGetScreen(red)->SetColour(256, 0, 0, 256);
    Frame();
    EXPECT_RGB(At(105, 55), 0, 0, 255);  // Anchor_Ins0000, in both
    EXPECT_RGB(At(200, 200), 0, 0, 0);
    int x, y, w, h;
    UiGetScreen(red)->GetViewport(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({50, 0, 540, 360}));

    UiSetScreenPos(blue, 20, 0);
    Frame();
    EXPECT_RGB(At(105, 55), 255, 0, 0);
    EXPECT_RGB(At(125, 55), 0, 0, 255);
    UiGetScreen(red)->priority = 0xA00;  // now the red one comes last
    UiSetScreenPos(blue, 3, 0);
    Frame();
    EXPECT_RGB(At(108, 55), 255, 0, 0);
    UiHideScreen(red);
    Frame();
    EXPECT_RGB(At(108, 55), 0, 0, 255);
    UiDestroyScreen(red);
    UiDestroyScreen(blue);

    // A window layout greyed by colour setting 5; the cached files are dropped while the
    // screen lives, and it keeps stepping and drawing from its own copy.
    folder.Write(kWindowPath, flbtest::Layout("window"));
    UiSetColourSource(1);
    EmuMapWrite8(0x02001D4E, 5);
    const int window = UiCreateScreen(14, -1, nullptr, 0x800);
    ASSERT_GT(window, 0);
    int left, top, right, bottom;
    ASSERT_EQ(UiGetInstanceBounds(window, "Win_Ins0000", &left, &top, &right, &bottom), 0);
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    Frame();
    const Rgb grey = At(cx, cy);
    EXPECT_GT(grey[0], 20);
    EXPECT_NEAR(grey[0], grey[1], 3);
    EXPECT_NEAR(grey[1], grey[2], 3);
    EXPECT_EQ(UiDropWindowLayouts(), 0);
    EXPECT_EQ(UiGetMgr()->LayoutCache().size(), 1u);  // only the plain layout stays
    Frame();
    EXPECT_RGB(At(cx, cy), grey[0], grey[1], grey[2]);

    // The same layout untinted shows its colours.
    UiDestroyScreen(window);
    UiSetColourSource(2);
    ASSERT_GT(UiCreateScreen(14, -1, nullptr, 0x800), 0);
    Frame();
    const Rgb plain = At(cx, cy);
    EXPECT_FALSE(std::abs(plain[0] - plain[1]) <= 3 && std::abs(plain[1] - plain[2]) <= 3)
        << plain[0] << "," << plain[1] << "," << plain[2];
}

}  // namespace

}  // namespace ui_mgr_gl_test

#undef EXPECT_RGB
