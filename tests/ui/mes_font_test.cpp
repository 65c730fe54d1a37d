// Texture-font text under a real X window: the font is fonts-liberation2's bold sans,
// linked where the program looks for its font inside a private data folder. Glyphs are
// read back with glReadPixels.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_draw.h"
#include "flb_test_support.h"
#include "store/display.h"
#include "mes_test_support.h"
#include "render/render_test_support.h"
#include "ui/font.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"
#include "ui/opening_credits.h"
#include "ui/ui_mgr.h"

namespace mes_font_test {

namespace {

const char kSystemFont[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

struct Lit {
    int count = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

// Lit pixels of the whole 480 x 320 frame, in virtual-screen rows (y down): red at
// least `threshold`, or with `anyChannel` any of red, green and blue; with `redOnly`
// green and blue must stay dark.
Lit ReadLit(int threshold = 128, bool anyChannel = false, bool redOnly = false) {
    glFinish();
    std::vector<uint8_t> pixels(size_t(render_test::kWidth) * render_test::kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, render_test::kWidth, render_test::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Lit lit;
    for (int row = 0; row < render_test::kHeight; ++row) {
        for (int x = 0; x < render_test::kWidth; ++x) {
            const uint8_t* p = &pixels[(size_t(row) * render_test::kWidth + x) * 4];
            const int level = anyChannel ? std::max({p[0], p[1], p[2]}) : p[0];
            if (level < threshold || (redOnly && (p[1] > 64 || p[2] > 64))) continue;
            const int y = render_test::kHeight - 1 - row;
            ++lit.count;
            lit.left = std::min(lit.left, x), lit.right = std::max(lit.right, x);
            lit.top = std::min(lit.top, y), lit.bottom = std::max(lit.bottom, y);
        }
    }
    return lit;
}

class MesFontTest : public mes_test::MesTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(render_test::Open()); }
    void SetUp() override {
        MesTest::SetUp();
        ASSERT_TRUE(render_test::Open());
        folder_ = std::make_unique<render_test::DataFolder>();
        std::filesystem::create_directories(folder_->Path("font"));
        std::filesystem::create_symlink(kSystemFont, folder_->Path("font") / "Arial-Bold.ttf");
        Window(480, 320);
        UiFontRelease();
        UiFontInit();
    }
    void TearDown() override {
        UiFontRelease();
        Window(480, 320);
        folder_.reset();
        MesTest::TearDown();
    }
    static void Window(int width, int height) {
        AppSetGeometryWindowSize(width, height);
        AppComputeViewSize();
    }
    std::unique_ptr<render_test::DataFolder> folder_;
};

TEST_F(MesFontTest, PixelSizeFollowsTheViewWidth) {
    Window(1440, 960);
    EXPECT_EQ(UiSetFontSize(19), 1);
    EXPECT_EQ(UiFontPixelSize(), 28);  // 1440 / 950 x 19 = 28.8
    EXPECT_EQ(UiFontIsLoaded(), 1);
    Window(480, 320);
    EXPECT_EQ(UiSetFontSize(19), 1);
    EXPECT_EQ(UiFontPixelSize(), 9);
    // The smallest pixel size still measures.
    EXPECT_EQ(UiSetFontSize(2), 1);
    ASSERT_EQ(UiFontPixelSize(), 1);
    int w = 0, h = 0;
    UiMeasureText("HHHHHHHHHHHHHHHH", &w, &h);
    EXPECT_GT(w, 0);
}

TEST_F(MesFontTest, HeightIsTheSameForEveryText) {
    UiSetFontSize(40);
    int wa = 0, ha = 0, wy = 0, hy = 0, wl = 0;
    UiMeasureText("a", &wa, &ha);
    UiMeasureText("Ay", &wy, &hy);
    UiMeasureText("aaaaaaaa", &wl, nullptr);
    EXPECT_GT(ha, 0);
    EXPECT_EQ(ha, hy);
    EXPECT_GT(wa, 0);
    EXPECT_GT(wl, 6 * wa);
}

TEST_F(MesFontTest, GlyphsLandInsideTheMeasuredBox) {
    render_test::BeginScene();
    UiSetFontSize(60);
    int w = 0, h = 0;
    UiMeasureText("HH", &w, &h);
    UiDrawText("HH", 100, 100, 0, 255, 255, 255, 255);
    const Lit lit = ReadLit();
    ASSERT_GT(lit.count, 50);
    EXPECT_GE(lit.left, 100 - 1);
    EXPECT_LE(lit.right, 100 + w + 1);
    EXPECT_GE(lit.top, 100 - 1);
    EXPECT_LE(lit.bottom, 100 + h + 1);
    EXPECT_GT(lit.right - lit.left, w / 2);
}

// Green (ARGB 0xFF00FF00) lights green pixels and no red ones; a caller's lighting does
// not darken the text.
TEST_F(MesFontTest, ATextLineDrawsInItsColourWhateverTheCallersLighting) {
    UiTextLine line;
    line.SetText("HH");
    line.SetFontSize(60);
    line.SetPosition(100, 100, 0);
    line.SetColour(static_cast<int32_t>(0xFF00FF00u));
    render_test::BeginScene();
    glEnable(GL_LIGHTING);
    line.Draw();
    glDisable(GL_LIGHTING);
    EXPECT_GT(ReadLit(128, true).count, 50);
    EXPECT_EQ(ReadLit(64).count, 0);
}

TEST_F(MesFontTest, LiveMessageDrawsInsideItsSize) {
    const int handle = UiMesCreateByIndex(6000);  // "Big" CR LF "Text", size 28
    int w = 0, h = 0;
    ASSERT_EQ(UiMesGetSize(handle, &w, &h), 0);
    render_test::BeginScene();
    ASSERT_EQ(UiMesDrawAt(handle, 40, 60, 0), 0);
    const Lit lit = ReadLit();
    ASSERT_GT(lit.count, 50);
    EXPECT_GE(lit.left, 40 - 1);
    EXPECT_LE(lit.right, 40 + w + 1);
    EXPECT_GE(lit.top, 60 - 1);
    EXPECT_LE(lit.bottom, 60 + h + 1);
    EXPECT_GT(lit.bottom - lit.top, h / 2);  // both lines drawn
}

TEST_F(MesFontTest, IconsDrawAsSixteenPixelQuads) {
    // Icon 0's picture is one of the committed fixtures (7 x 5, RGBA); the others are missing.
    std::filesystem::create_directories(folder_->Path("Graphic/Ui/ICON"));
    std::filesystem::copy_file(render_test::kFixturePictures / "src_rgba.png",
                               folder_->Path("Graphic/Ui/ICON/ICON_HOLY.png"));
    UiMesMgrShutdown();
    UiMesMgrInit();
    UiMesUploadIcons();
    const int handle = UiMesCreateByIndex(5701);  // icon 0 alone
    render_test::BeginScene();
    ASSERT_EQ(UiMesDrawAt(handle, 100, 100, 0), 0);
    const Lit lit = ReadLit(24, true);
    EXPECT_EQ(lit.left, 100);
    EXPECT_EQ(lit.right, 115);
    EXPECT_EQ(lit.top, 100);
    EXPECT_EQ(lit.bottom, 115);
    EXPECT_GT(lit.count, 16 * 16 / 2);
}

TEST_F(MesFontTest, AStripDrawLightsOnlyItsBand) {
    UiSetFontSize(80);
    int lighting = 0;
    for (int strip = 0; strip <= 40; strip += 2) {
        render_test::BeginScene();
        UiDrawTextStrip("HHHH", 100, 100, 0, strip, 1, 1, 1, 1);
        const Lit lit = ReadLit();
        if (lit.count == 0) continue;
        ++lighting;
        EXPECT_LE(lit.bottom - lit.top, 2) << strip;  // a band 3 pixels high
    }
    EXPECT_GT(lighting, 3);
}

// A layout's text label shows in the frame when the UI manager draws its screen: the
// label's message, in the colour the screen gave it, lies at the label's place.
TEST_F(MesFontTest, ALayoutTextShowsWhenItsScreenIsDrawn) {
    folder_->Write("Flb/Ui/Field/Field_Win_mes.flb.gz", flbtest::Layout("text"));  // screen row 37
    // The up arrow's picture is one of the committed fixtures (7 x 5, RGBA).
    std::filesystem::create_directories(folder_->Path("Graphic/Ui/ICON"));
    std::filesystem::copy_file(render_test::kFixturePictures / "src_rgba.png", folder_->Path("Graphic/Ui/ICON/UP.png"));
    UiMesMgrShutdown();
    UiMesMgrInit();
    UiMesUploadIcons();
    UiMgrInit();
    const int screen = UiCreateScreen(37, -1, nullptr, 0x800);
    ASSERT_GT(screen, 0);
    UiShowScreen(screen);
    const char* field = "MES_LC_h_cha_mes_Ins0000";  // the field at (10, 20)
    ASSERT_EQ(UiSetInstanceText(screen, field, "HHHH"), 0);
    ASSERT_EQ(UiSetInstanceTextColour(screen, field, 0xFFFF0000u), 0);
    UiUpdateScreens();
    render_test::BeginScene();
    AppSetOverlayState();
    UiDrawScreens();
    // Only the text is red: the layout's own boxes are white.
    const Lit red = ReadLit(128, false, true);
    EXPECT_GT(red.count, 20);
    EXPECT_NEAR(red.left, 10, 3);
    EXPECT_GE(red.top, 18);
    EXPECT_LT(red.bottom, 40);

    // A message window's line carries its arrows as literal escapes: the arrow's picture
    // shows where the text starts, and nothing else of the frame changes.
    auto frame = [&](const char* text) {
        EXPECT_EQ(UiSetInstanceText(screen, field, text), 0);
        UiUpdateScreens();
        render_test::BeginScene();
        AppSetOverlayState();
        UiDrawScreens();
        glFinish();
        std::vector<uint8_t> pixels(size_t(render_test::kWidth) * render_test::kHeight * 4);
        glReadPixels(0, 0, render_test::kWidth, render_test::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<uint8_t> blank = frame(" ");
    const std::vector<uint8_t> arrow = frame("\x01\xC8\x8B");  // the up arrow alone
    Lit changed;
    for (size_t i = 0; i < blank.size(); i += 4) {
        if (std::memcmp(&blank[i], &arrow[i], 3) == 0) continue;
        const int x = static_cast<int>(i / 4) % render_test::kWidth;
        const int y = render_test::kHeight - 1 - static_cast<int>(i / 4) / render_test::kWidth;
        ++changed.count;
        changed.left = std::min(changed.left, x), changed.right = std::max(changed.right, x);
        changed.top = std::min(changed.top, y), changed.bottom = std::max(changed.bottom, y);
    }
    EXPECT_GT(changed.count, 16 * 16 / 2);
    EXPECT_NEAR(changed.left, 10, 1);
    EXPECT_EQ(changed.right - changed.left, 15);
    EXPECT_EQ(changed.bottom - changed.top, 15);
    UiDestroyScreen(screen);
    UiMgrShutdown();
}

// Layouts and the opening credits draw their texts at depth 1: the text shows all the same.
TEST_F(MesFontTest, ATextAtDepthOneShows) {
    const int handle = UiMesCreateByIndex(1);  // "Hello"
    render_test::BeginScene();
    ASSERT_EQ(UiMesDrawAt(handle, 100, 100, 1), 0);
    const Lit lit = ReadLit();
    EXPECT_GT(lit.count, 0);
    EXPECT_GE(lit.left, 100);
    EXPECT_LT(lit.left, 104);
}

// Once a slide is done the 13 strips of a credit line sit where the line drawn whole would
// be (the blue shadow two pixels to the right is too dark to count here).
TEST_F(MesFontTest, OpeningCreditStripsMeetWhereTheLineDrawnWholeWouldBe) {
    GfxCreateOpeningCredits();
    ASSERT_EQ(GfxSetOpeningCreditsLine(3, 1, 1), 1);  // "Hello", the fourth line
    const OpeningCreditsView view = GfxGetOpeningCreditsView();
    ASSERT_GT(view.width[3], 0);
    const int x0 = static_cast<int>(240.0f - static_cast<float>(view.width[3]) * 0.5f);
    render_test::BeginScene();
    UiMesDrawEx(view.handle[3], x0, 84, 1, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f, 35);  // whole, at the credits' size
    const Lit whole = ReadLit();
    ASSERT_GT(whole.count, 0);

    GfxOpeningCreditsSlideIn();
    for (int i = 0; i < 16; ++i) GfxStepOpeningCredits();
    render_test::BeginScene();
    GfxDrawOpeningCredits();
    const Lit strips = ReadLit();
    EXPECT_GT(strips.count, whole.count / 2);
    EXPECT_EQ(strips.left, whole.left);  // the right edge mixes with the shadow
    GfxDestroyOpeningCredits();
}

// Each credit line is drawn whole, its blue shadow strips and then its text strips, before
// the next line: where a line reaches into the next one, the lower line's shadow covers
// the upper line's text.
TEST_F(MesFontTest, OpeningCreditLinesEachDrawTheirShadowThenTheirText) {
    GfxCreateOpeningCredits();
    ASSERT_EQ(GfxSetOpeningCreditsLine(1, 1, 6000), 1);  // "Big" CR LF "Text": reaches into line 2
    ASSERT_EQ(GfxSetOpeningCreditsLine(2, 1, 1), 1);     // "Hello"
    GfxOpeningCreditsSlideIn();
    for (int i = 0; i < 16; ++i) GfxStepOpeningCredits();  // slid in: strips meet
    const OpeningCreditsView view = GfxGetOpeningCreditsView();
    ASSERT_EQ(view.offset, 384);
    const int tops[4] = {10, 40, 62, 84};
    auto shadow = [&](int n) {
        const int x0 = static_cast<int>(240.0f - static_cast<float>(view.width[n]) * 0.5f);
        const int s = static_cast<int>(AppGetViewScaleX() * static_cast<float>(view.width[n]));
        for (int j = 0; j < 13; ++j)
            UiMesDrawEx(view.handle[n], x0 + 2, 2 * (j + 1) + tops[n], 1, 0, 2 * (j + 1), s, 2, 0.328125f,
                        0.30078125f, 0.96875f, 1.0f, 35);
    };
    auto text = [&](int n) {
        const int x0 = static_cast<int>(240.0f - static_cast<float>(view.width[n]) * 0.5f);
        const int s = static_cast<int>(AppGetViewScaleX() * static_cast<float>(view.width[n]));
        for (int j = 0; j < 13; ++j)
            UiMesDrawEx(view.handle[n], x0, 2 * j + tops[n], 1, 0, 2 * j, s, 2, 1.0f, 1.0f, 1.0f, 1.0f, 35);
    };
    auto frame = [] {
        glFinish();
        std::vector<uint8_t> pixels(size_t(render_test::kWidth) * render_test::kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, render_test::kWidth, render_test::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };

    render_test::BeginScene();
    shadow(1), text(1), shadow(2), text(2);
    const std::vector<uint8_t> lineByLine = frame();
    render_test::BeginScene();
    shadow(1), shadow(2), text(1), text(2);
    const std::vector<uint8_t> shadowsFirst = frame();
    ASSERT_NE(lineByLine, shadowsFirst);  // the two lines do overlap here

    render_test::BeginScene();
    GfxDrawOpeningCredits();
    EXPECT_TRUE(frame() == lineByLine);
    GfxDestroyOpeningCredits();
}

TEST_F(MesFontTest, OverrideWithoutEndCodeIsMeasuredToItsLastLine) {
    cSpMessage message;
    message.Bind(UiMesGetTextBlock());
    message.SetLanguage(1);
    int w = 0, h = 0, lineHeight = 0;
    message.Measure(5990, &w, &h, 19);  // "One" CR LF "Two" CR LF "Three", no end code
    UiMeasureTextAtSize("Ay", 19, nullptr, &lineHeight);
    ASSERT_GT(lineHeight, 0);
    EXPECT_EQ(h, 3 * lineHeight);
    int three = 0;
    UiMeasureTextAtSize("Three", 19, &three, nullptr);
    EXPECT_EQ(w, three);
}

TEST_F(MesFontTest, NoFontOrNoViewMeasuresNothing) {
    UiSetFontSize(40);
    int w = -1, h = -1;
    Window(0, 0);
    UiMeasureText("Ay", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    Window(480, 320);

    UiFontRelease();
    w = h = -1;
    UiMeasureText("Ay", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    render_test::BeginScene();
    UiDrawText("HH", 100, 100, 0, 255, 255, 255, 255);
    EXPECT_EQ(ReadLit().count, 0);

    // Without the file the size request fails and keeps no font.
    UiFontInit();
    std::filesystem::remove(folder_->Path("font") / "Arial-Bold.ttf");
    EXPECT_EQ(UiSetFontSize(30), 0);
    EXPECT_EQ(UiFontIsLoaded(), 0);
}

}  // namespace

}  // namespace mes_font_test
