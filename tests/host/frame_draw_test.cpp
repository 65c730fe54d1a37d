// The frame draw: the battle branch, and in a real window under X the passes of each
// screen mode in their order and the OpenGL results of a drawn and a skipped frame.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../render/render_test_support.h"
#include "support/test_paths.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/ending/ending_draw.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/wm_rail_track.h"
#include "app/app.h"
#include "native/flb_effects.h"
#include "store/display.h"
#include "app/frame_draw.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "render/battle_drawers.h"
#include "render/blend.h"
#include "render/battle_swirl.h"
#include "render/char_sheets.h"
#include "render/character_sheets.h"
#include "render/ending_fog.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"
#include "render/field_picture.h"
#include "render/mosaic.h"
#include "render/opening_layers.h"
#include "render/palette_effects.h"
#include "render/scanline_layers.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "render/world_scene.h"
#include "screens/field_overlays.h"
#include "screens/finger_cursor.h"
#include "ui/opening_credits.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"

namespace frame_draw_test {

namespace {

// With the battle drawers switched on the frame takes the battle branch whatever the
// screen mode: the battle frame draw hands the BG priorities to the effect layers.
TEST(FrameDrawBattle, SwitchedOnDrawersTakeTheBattleBranch) {
    for (uint8_t mode : {6, 1}) {
        // The battle branch gives the effect layers their priorities.
        GfxStartFlbEffect(1, "magic");
        GfxSetBattleDrawers(1);
        EmuScreenMode = mode;
        AppDrawFrame(1);
        EXPECT_NE(GfxFlbEffectLayer(1).elements[0].pendingPriority, -1) << int(mode);
        GfxSetBattleDrawers(0);
        GfxStartFlbEffect(1, "magic");
        AppDrawFrame(1);
        EXPECT_EQ(GfxFlbEffectLayer(1).elements[0].pendingPriority, -1) << int(mode);
    }
    GfxEndFlbEffect();
    EmuScreenMode = 0;
}

// ---- in a real window ---------------------------------------------------------------

// A 960 x 640 window of the program's own making on the X display.
class FrameDrawWindow : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(AppInitSdl(), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        ASSERT_EQ(AppCreateWindow("frame draw test", 960, 640, 0), 1);
        testing::internal::CaptureStdout();
        AppSetupDisplay();
        testing::internal::GetCapturedStdout();
        EmuScreenMode = 0;
    }
    void TearDown() override {
        AppDestroyWindow();
        // SDL stays up: quitting it unloads the GL driver, and the driver's own leftovers
        // could then no longer be told apart from ours by the leak checker.
    }

    static void ResizeTo(int w, int h) {
        SDL_SetWindowSize(AppGetWindow(), w, h);
        // Let the X server apply the new size before drawing into it.
        for (int i = 0; i < 500; ++i) {  // up to 5 s on a busy machine
            SDL_PumpEvents();
            int cw = 0, ch = 0;
            SDL_GetWindowSize(AppGetWindow(), &cw, &ch);
            if (cw == w && ch == h) break;
            SDL_Delay(10);
        }
        // The window is not resizable by the player; the full-screen toggle is what hands
        // a new size to the geometry, as done here.
        int cw = 0, ch = 0;
        AppGetWindowSize(&cw, &ch);
        AppSetGeometryWindowSize(cw, ch);
        glFinish();
    }

    // Paints the whole virtual screen white through the projection the UI uses.
    static void PaintVirtualScreen() {
        AppSetOverlayProjection();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_TRIANGLE_STRIP);
        glVertex3f(0, 320, 0);
        glVertex3f(480, 320, 0);
        glVertex3f(0, 0, 0);
        glVertex3f(480, 0, 0);
        glEnd();
        glFinish();
    }

    // The whole 960 x 640 back buffer, RGBA from the bottom row up.
    static std::vector<uint8_t> BackBuffer() {
        std::vector<uint8_t> px(size_t(960) * 640 * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // Red channel of a back-buffer pixel (x from the left, y from the bottom).
    static int BackPixel(int x, int y) {
        uint8_t rgba[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0];
    }
};

struct LetterboxCase {
    int w, h;
    int vx, vy, vw, vh;
};

class FrameDrawLetterbox : public FrameDrawWindow, public testing::WithParamInterface<LetterboxCase> {};

TEST_P(FrameDrawLetterbox, DrawsTheVirtualScreenInsideTheBars) {
    const LetterboxCase& c = GetParam();
    ResizeTo(c.w, c.h);
    AppDrawFrame(1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], c.vx);
    EXPECT_EQ(viewport[1], c.vy);
    EXPECT_EQ(viewport[2], c.vw);
    EXPECT_EQ(viewport[3], c.vh);

    PaintVirtualScreen();
    EXPECT_EQ(BackPixel(c.vx + 1, c.vy + 1), 255);                       // inside, bottom-left
    EXPECT_EQ(BackPixel(c.vx + c.vw - 2, c.vy + c.vh - 2), 255);         // inside, top-right
    if (c.vx > 0) {
        EXPECT_EQ(BackPixel(c.vx - 1, c.h / 2), 0);                        // left bar
        EXPECT_EQ(BackPixel(c.vx + c.vw, c.h / 2), 0);                     // right bar
    }
    if (c.vy > 0) {
        EXPECT_EQ(BackPixel(c.w / 2, c.vy - 1), 0);                        // bottom bar
        EXPECT_EQ(BackPixel(c.w / 2, c.vy + c.vh), 0);                     // top bar
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FrameDrawLetterbox,
                         testing::Values(LetterboxCase{960, 640, 0, 0, 960, 640},
                                         LetterboxCase{1000, 500, 125, 0, 750, 500},
                                         LetterboxCase{600, 700, 0, 150, 600, 400},
                                         LetterboxCase{800, 600, 0, 33, 800, 533}),
                         [](const testing::TestParamInfo<LetterboxCase>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(FrameDrawWindow, ADrawnFrameEndsInTheOverlayStateWithReplace) {
    AppDrawFrame(1);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_REPLACE);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    // The overlay projection: x 0..480 to -1..1, y 320..0 to -1..1, depth near 0 far -255.
    GLdouble m[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[0], 2.0 / 480.0, 1e-9);
    EXPECT_NEAR(m[5], -2.0 / 320.0, 1e-9);
    EXPECT_NEAR(m[10], 2.0 / 255.0, 1e-9);
    EXPECT_NEAR(m[12], -1.0, 1e-9);
    EXPECT_NEAR(m[13], 1.0, 1e-9);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

// The battle branch replaces the screen mode's passes: a field frame without its tile
// sheet shows the backdrop colour (palette entry 0, here white) over the whole virtual
// screen; the same frame with the battle drawers switched on shows none of it.
TEST_F(FrameDrawWindow, SwitchedOnBattleDrawersLeaveTheFieldPictureUndrawn) {
    constexpr int kFieldTileSheet = 146;
    constexpr uint32_t kBackdropColour = 0x05000000;
    const uint16_t colour = EmuMapRead16(kBackdropColour);
    const int32_t offset = BackdropColourOffset;
    GfxReleaseTextureSlot(kFieldTileSheet);
    BackdropColourOffset = 0;
    EmuMapWrite16(kBackdropColour, 0x7FFF);
    EmuScreenMode = kScreenModeField;
    AppDrawFrame(1);
    EXPECT_EQ(BackPixel(480, 320), 255) << "the field picture drew its backdrop";

    GfxSetBattleDrawers(1);
    AppDrawFrame(1);
    GfxSetBattleDrawers(0);
    EXPECT_EQ(BackPixel(480, 320), 0) << "the battle frame drew no field picture";
    EmuMapWrite16(kBackdropColour, colour);
    BackdropColourOffset = offset;
    EmuScreenMode = 0;
}

// A skipped or a frozen frame draws nothing but gives the GL the screens' viewports (the
// letterbox of a 1000 x 500 window, which each screen took when it was made).
TEST_F(FrameDrawWindow, SkippedAndFrozenFramesOnlyApplyTheScreensViewports) {
    ResizeTo(1000, 500);
    AppDrawFrame(1);  // a drawn frame takes the new view size
    const bool hadManager = UiGetMgr() != nullptr;
    UiMgrInit();
    const int screen = UiGetMgr()->AttachScreen(new cUiFlbDummy(), -1, nullptr, 10);
    ASSERT_GE(screen, 0);
    const uint32_t before = AppDrawnFrameCounter;
    EmuScreenMode = kScreenModeField;
    for (const bool frozen : {false, true}) {
        glViewport(1, 2, 3, 4);
        if (frozen) {
            GfxFreezeScreen();
            AppDrawFrame(1);
            GfxUnfreezeScreen();
        } else {
            AppDrawFrame(0);
        }
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 125) << frozen;
        EXPECT_EQ(viewport[1], 0) << frozen;
        EXPECT_EQ(viewport[2], 750) << frozen;
        EXPECT_EQ(viewport[3], 500) << frozen;
    }
    EXPECT_EQ(AppDrawnFrameCounter, before) << "nothing was presented";
    UiGetMgr()->DestroyScreen(screen, true);
    if (!hadManager) UiMgrShutdown();
    EmuScreenMode = 0;
}

TEST_F(FrameDrawWindow, ASkippedFrameNeitherPresentsNorClears) {
    AppDrawFrame(1);
    PaintVirtualScreen();
    ASSERT_EQ(BackPixel(480, 320), 255);
    AppDrawFrame(0);
    EXPECT_EQ(BackPixel(480, 320), 255);  // the back buffer is left alone
    GfxFreezeScreen();
    AppDrawFrame(1);
    GfxUnfreezeScreen();
    EXPECT_EQ(BackPixel(480, 320), 255);  // a frozen screen behaves as skipped
    AppDrawFrame(1);
    EXPECT_EQ(BackPixel(480, 320), 0);  // a drawn frame clears to black
}

// An event effect that is on is drawn in the frame (here the light bar, which needs no
// picture, in the plain branch and in the opening); once it is stopped nothing of it is left.
TEST_F(FrameDrawWindow, AnEventEffectThatIsOnIsDrawn) {
    auto brightPixels = [] {
        const std::vector<uint8_t> pixels = BackBuffer();
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) n += pixels[i] > 100 ? 1 : 0;
        return n;
    };
    const int fadeLayer = GfxIsFadeLayerEnabled();
    GfxDisableFadeLayer();  // no fade over the scene
    for (int mode : {0, 12}) {
        EmuScreenMode = static_cast<uint8_t>(mode);
        GfxStartLightBarEffect(0);
        AppDrawFrame(1);
        EXPECT_GT(brightPixels(), 0) << mode;
        GfxStopEventEffect();
        AppDrawFrame(1);
        EXPECT_EQ(brightPixels(), 0) << mode;
    }
    if (fadeLayer != 0) GfxEnableFadeLayer();
}

// What each screen mode draws, back to front, read from the picture: the backdrop
// (palette entry 0, here pure blue) is drawn over the whole screen with no depth test, so
// a pass drawn before it is lost; the light bar (an event effect, white at 70 %) drawn
// after it shows over the blue (or grey over black). A mode whose row has no backdrop leaves
// black where the bar is not; a mode whose row draws no event effect shows no bar. The rail
// ride's track comes after both: its ground, a dark red fill drawn the same way as the
// backdrop, hides them.
TEST_F(FrameDrawWindow, EachScreenModeDrawsItsPassesBackToFront) {
    constexpr uint32_t kBackdropColour = 0x05000000;
    const uint16_t colour = EmuMapRead16(kBackdropColour);
    const int32_t offset = BackdropColourOffset;
    const int fadeLayer = GfxIsFadeLayerEnabled();
    GfxDisableFadeLayer();  // no fade over the scene
    GfxReleaseTextureSlot(146);  // no field tile sheet: the field picture is its backdrop
    BackdropColourOffset = 0;
    EmuMapWrite16(kBackdropColour, 0x7C00);
    EmuMapWrite16(0x04000000, 0x0080);  // the menus' emulated picture blanked
    struct Counts {
        int backdrop = 0, bar = 0, railGround = 0;
    };
    auto count = [] {
        const std::vector<uint8_t> px = BackBuffer();
        Counts n;
        for (size_t i = 0; i < px.size(); i += 4) {
            if (px[i] < 30 && px[i + 1] < 30 && px[i + 2] > 200) ++n.backdrop;
            if (px[i] > 100) ++n.bar;
            if (px[i] >= 6 && px[i] <= 10 && px[i + 1] == 0 && px[i + 2] == 0) ++n.railGround;
        }
        return n;
    };
    struct Case {
        const char* label;
        int mode;
        bool backdrop, bar, railGround;
    } const cases[] = {
        {"no mode", 0, true, true, false},
        {"rail ride", 8, false, false, true},
        {"unknown mode takes the last row", 200, true, true, false},
        {"opening", 12, true, true, false},
        {"world-map ground view outside 3-D", 2, false, true, false},
        {"world-map view 13 outside 3-D", 13, false, true, false},
        {"world-map scene program", 9, true, false, false},
        {"ending", 17, true, false, false},
        {"field without its tile sheet: nothing follows the picture", 1, true, false, false},
        {"battle mode with the drawers off", 6, false, false, false},
        {"framework menus", 16, false, false, false},
    };
    for (const Case& c : cases) {
        EmuScreenMode = static_cast<uint8_t>(c.mode);
        GfxStartLightBarEffect(0);
        AppDrawFrame(1);
        const Counts n = count();
        GfxStopEventEffect();
        if (c.backdrop)
            EXPECT_GT(n.backdrop, 960 * 640 / 2) << c.label;
        else
            EXPECT_EQ(n.backdrop, 0) << c.label;
        if (c.bar)
            EXPECT_GT(n.bar, 0) << c.label << ": the event effect over the backdrop";
        else
            EXPECT_EQ(n.bar, 0) << c.label;
        if (c.railGround)
            EXPECT_GT(n.railGround, 960 * 640 / 2) << c.label;
        else
            EXPECT_EQ(n.railGround, 0) << c.label;
    }
    GfxReleaseTextureSlot(kWmRailTrackTextureSlot);  // the rail ride loaded its track sheet
    EmuMapWrite16(0x04000000, 0);
    EmuMapWrite16(kBackdropColour, colour);
    BackdropColourOffset = offset;
    EmuScreenMode = 0;
    if (fadeLayer != 0) GfxEnableFadeLayer();
}

// The fade layer's overlay comes last, over every pass: a finished fade-out to black
// leaves nothing of the backdrop or of the event effect drawn before it.
TEST_F(FrameDrawWindow, TheFadeOverlayIsDrawnOverThePasses) {
    constexpr uint32_t kBackdropColour = 0x05000000;
    const uint16_t colour = EmuMapRead16(kBackdropColour);
    const int32_t offset = BackdropColourOffset;
    const int fadeLayer = GfxIsFadeLayerEnabled();
    BackdropColourOffset = 0;
    EmuMapWrite16(kBackdropColour, 0x7C00);  // blue
    EmuScreenMode = 0;
    auto lit = [] {
        const std::vector<uint8_t> px = BackBuffer();
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) != 0 ? 1 : 0;
        return n;
    };
    GfxStartLightBarEffect(0);
    GfxDisableFadeLayer();
    AppDrawFrame(1);
    EXPECT_GT(lit(), 960 * 640 / 2) << "the backdrop and the bar without the fade layer";
    const bool hadFades = GfxGetFadeManager() != nullptr;
    GfxCreateFadeObjects();  // as the game's start makes them
    GfxEnableFadeLayer();
    GfxFadeOut(0, 1);  // to black in one frame
    for (int i = 0; i < 3; ++i) GfxUpdateFade();
    AppDrawFrame(1);
    EXPECT_EQ(lit(), 0) << "the black overlay over everything";
    GfxAllowFadeCancel();
    GfxCancelFade();
    if (!hadFades) GfxDestroyFadeManager();
    GfxStopEventEffect();
    EmuMapWrite16(kBackdropColour, colour);
    BackdropColourOffset = offset;
    if (fadeLayer != 0) GfxEnableFadeLayer(); else GfxDisableFadeLayer();
}

// In the field the battle-entry swirl (white outside a diamond, over everything) follows
// the field picture, and only when the field tile sheet is there: without it nothing
// follows the picture's backdrop.
TEST_F(FrameDrawWindow, TheBattleSwirlFollowsTheFieldPictureWhenItsTileSheetIsThere) {
    render_test::DataFolder data;
    const std::string name = "field/map/map001.bin.gz";
    render_test::WriteFile(data.Path(name),
                           render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "fieldmaps" / "map_plain.bin.gz"));
    constexpr uint32_t kBackdropColour = 0x05000000;
    const uint16_t colour = EmuMapRead16(kBackdropColour);
    const int32_t offset = BackdropColourOffset;
    const int fadeLayer = GfxIsFadeLayerEnabled();
    GfxDisableFadeLayer();
    BackdropColourOffset = 0;
    EmuMapWrite16(kBackdropColour, 0x7C00);  // blue
    EmuScreenMode = kScreenModeField;
    auto corner = [] {  // the top-left corner of the virtual screen, outside every diamond
        uint8_t rgba[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(4, 640 - 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    for (const bool sheet : {false, true}) {
        GfxReleaseTextureSlot(146);
        if (sheet) {
            GfxSetTextureSlotName(146, name.c_str(), kSlotKindFieldMap);
            GfxLoadTextureSlot(146);
            ASSERT_NE(GfxGetTextureSlot(146)->pixels, nullptr);
        }
        GfxStartBattleSwirl();
        AppDrawFrame(1);
        GfxStopBattleSwirl();
        EXPECT_EQ(corner(), (sheet ? std::vector<int>{255, 255, 255} : std::vector<int>{0, 0, 255})) << sheet;
    }
    GfxReleaseTextureSlot(146);
    EmuMapWrite16(kBackdropColour, colour);
    BackdropColourOffset = offset;
    EmuScreenMode = 0;
    if (fadeLayer != 0) GfxEnableFadeLayer();
}

// The world map's special sprites show in the 3-D world-map view and in the scene
// program, and each frame uploads the cells they need before it draws them: a sheet
// recoloured after it was loaded shows its new colours in the next frame.
TEST_F(FrameDrawWindow, TheWorldMapsSpecialSpritesAreUploadedAndDrawn) {
    render_test::DataFolder data;
    std::filesystem::copy(std::filesystem::path(QX7_TEST_DATA) / "worldmap_sprites" / "obb", data.Path(""),
                          std::filesystem::copy_options::recursive);
    const int fadeLayer = GfxIsFadeLayerEnabled();
    GfxDisableFadeLayer();  // no fade over the scene
    GfxResetCharacterPaletteCache();
    struct Case {
        int screenMode, sceneMode;
    } const cases[] = {{2, 2}, {9, -1}};
    for (const Case& c : cases) {
        for (int slot = 18; slot <= 27; ++slot) GfxReleaseTextureSlot(slot);
        if (c.sceneMode >= 0) GfxSetWorld3dMode(c.sceneMode);
        ASSERT_EQ(GfxIsWorld3dMode(), c.sceneMode >= 0 ? 1 : 0);
        EmuScreenMode = static_cast<uint8_t>(c.screenMode);
        // A character sheet's cell 0 over (160-208, 88-136) of the virtual screen.
        WmSetSpecialSprite(0, 18, 5 * 256, 100, 100, 0.0f);
        WmSpriteAutoClear = 1;
        AppDrawFrame(1);
        EXPECT_GT(BackPixel(2 * 184, 640 - 2 * 112), 150) << c.screenMode;  // the sheet's red
        EXPECT_EQ(BackPixel(2 * 150, 640 - 2 * 112), 0) << c.screenMode;
        // Red and green of every palette entry swapped: the red cell turns green.
        uint8_t* palette = GfxGetTextureSlot(18)->workingPalette;
        ASSERT_NE(palette, nullptr);
        for (int i = 0; i < 256; ++i) std::swap(palette[4 * i], palette[4 * i + 1]);
        GfxMarkSheetDirty(18);
        WmSetSpecialSprite(0, 18, 5 * 256, 100, 100, 0.0f);
        AppDrawFrame(1);
        EXPECT_LT(BackPixel(2 * 184, 640 - 2 * 112), 100) << c.screenMode;
        GfxLeaveWorld3d();
    }
    WmSpriteAutoClear = 0;
    WmClearSpecialSpriteSlots();
    for (int slot = 18; slot <= 27; ++slot) GfxReleaseTextureSlot(slot);
    GfxResetCharacterPaletteCache();
    EmuScreenMode = 0;
    if (fadeLayer != 0) GfxEnableFadeLayer();
}

TEST_F(FrameDrawWindow, ANewWindowSizeIsUsedByTheNextDrawnFrame) {
    AppDrawFrame(1);
    ResizeTo(1000, 500);
    AppDrawFrame(0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 960);  // a skipped frame keeps the old letterbox
    AppDrawFrame(1);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 125);
    EXPECT_EQ(viewport[2], 750);
}

}  // namespace

}  // namespace frame_draw_test
