// The frame draw: the passes by screen mode and their order (no window needed: the
// passes of neighbours not built yet are read from the pending-call log), and the
// OpenGL results of a drawn and a skipped frame in a real window under X.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "../render/render_test_support.h"
#include "support/test_paths.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "common/pending_call.h"
#include "game/ending/ending_draw.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "app/app.h"
#include "native/flb_effects.h"
#include "store/display.h"
#include "app/frame_draw.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "render/battle_drawers.h"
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

struct Call {
    std::string name;
    std::vector<int64_t> args;
    bool operator==(const Call& o) const { return name == o.name && args == o.args; }
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << c.name;
    if (!c.args.empty()) {
        os << "(";
        for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
        os << ")";
    }
    return os;
}

// The drawing passes and UI-tail steps the frame draw may call. Each is probed once to
// learn whether it is still pending: passes that have been built draw for real and do
// not show in the call log, so the expected order is checked over the pending ones.
struct Pass {
    const char* name;
    std::function<void()> probe;
};

const std::vector<Pass>& Passes() {
    static const std::vector<Pass> passes = {
        {"GfxDrawFieldPicture", [] { GfxDrawFieldPicture(); }},
        {"GfxDrawBattleSwirl", [] { GfxDrawBattleSwirl(); }},
        {"GfxDrawMosaicEffect", [] { GfxDrawMosaicEffect(); }},
        {"GfxRunSlotPaletteQueue", [] { GfxRunSlotPaletteQueue(); }},
        {"GfxUploadVisibleSheetCells", [] { GfxUploadVisibleSheetCells(); }},
        {"WmDrawSpecialSprites", [] { WmDrawSpecialSprites(0); }},
        {"GfxDrawWorld3dFlagged", [] { GfxDrawWorld3dFlagged(); }},
        {"GfxDrawWorld3dScene", [] { GfxDrawWorld3dScene(); }},
        {"GfxDrawEventEffect", [] { GfxDrawEventEffect(); }},
        {"GfxDrawTintsAtLayerDepths", [] { GfxDrawTintsAtLayerDepths(); }},
        {"GfxDrawBackdrop", [] { GfxDrawBackdrop(250); }},
        {"GfxDrawScanlineLayers", [] { GfxDrawScanlineLayers(); }},
        {"GfxDrawFloorLines", [] { GfxDrawFloorLines(); }},
        {"GfxDrawOpeningTown", [] { GfxDrawOpeningTown(); }},
        {"GfxDrawOpeningSnowBack", [] { GfxDrawOpeningSnowBack(); }},
        {"GfxDrawOpeningSprites", [] { GfxDrawOpeningSprites(); }},
        {"GfxDrawOpeningSnowFront", [] { GfxDrawOpeningSnowFront(); }},
        {"GfxDrawEndingFogLayer", [] { GfxDrawEndingFogLayer(0); }},
        {"EndDrawObjectPictures", [] { EndDrawObjectPictures(); }},
        {"WmDrawRailTrack", [] { WmDrawRailTrack(); }},
        {"GfxDrawBattleLayers", [] { GfxDrawBattleLayers(1); }},
        {"UiDrawScreens", [] { UiDrawScreens(); }},
        {"GfxDrawOpeningCredits", [] { GfxDrawOpeningCredits(); }},
        {"UiFingerCursorTick", [] { UiFingerCursorTick(); }},
        {"EmuUpdateEventBlowIcon", [] { EmuUpdateEventBlowIcon(); }},
        {"UiNaviHintReopen", [] { UiNaviHintReopen(); }},
        {"UiPartyChangeUpdate", [] { UiPartyChangeUpdate(); }},
        {"UiPlayTimeUpdate", [] { UiPlayTimeUpdate(); }},
        {"EmuApplyCountdownRequest", [] { EmuApplyCountdownRequest(); }},
        {"UiApplyScreenViewports", [] { UiApplyScreenViewports(); }},
    };
    return passes;
}

std::set<std::string> PendingPasses() {
    PendingReset();
    for (const Pass& p : Passes()) p.probe();
    std::set<std::string> pending;
    for (const Pass& p : Passes())
        if (PendingCallCount(p.name) > 0) pending.insert(p.name);
    PendingReset();
    // The world map's built hooks load their sheets into texture slots 18 and up; a later
    // game init zeroes the slot table, so they are released here.
    for (int slot = 18; slot <= 40; ++slot) GfxReleaseTextureSlot(slot);
    return pending;
}

std::vector<Call> LoggedPasses() {
    std::set<std::string> names;
    for (const Pass& p : Passes()) names.insert(p.name);
    std::vector<Call> calls;
    for (const PendingCallRecord& r : PendingCallLog())
        if (names.count(r.name)) calls.push_back({r.name, r.args});
    return calls;
}

std::vector<Call> OnlyPending(const std::vector<Call>& calls, const std::set<std::string>& pending) {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (pending.count(c.name)) out.push_back(c);
    return out;
}

const std::vector<Call> kUiTail = {
    {"UiDrawScreens", {}},       {"GfxDrawOpeningCredits", {}}, {"UiFingerCursorTick", {}},
    {"EmuUpdateEventBlowIcon", {}}, {"UiNaviHintReopen", {}},   {"UiPartyChangeUpdate", {}},
    {"UiPlayTimeUpdate", {}},    {"EmuApplyCountdownRequest", {}},
};

std::vector<Call> WithTail(std::vector<Call> passes) {
    passes.insert(passes.end(), kUiTail.begin(), kUiTail.end());
    return passes;
}

struct ModeCase {
    const char* label;
    int mode;
    std::vector<std::pair<const char*, int64_t>> answers;  // predicates that must answer non-zero
    std::vector<Call> passes;                               // before the UI tail
};

class FrameDrawPasses : public testing::TestWithParam<ModeCase> {
protected:
    void TearDown() override {
        PendingReset();
        EmuScreenMode = 0;
    }
};

TEST_P(FrameDrawPasses, RunInTheirOrder) {
    const ModeCase& c = GetParam();
    const std::set<std::string> pending = PendingPasses();
    for (const auto& [name, value] : c.answers) {
        // Predicates that have been built can no longer be steered from here.
        PendingReset();
        if (std::string(name) == "GfxIsBattleDrawActive") GfxIsBattleDrawActive();
        if (std::string(name) == "GfxIsWorld3dMode") GfxIsWorld3dMode();
        if (std::string(name) == "GfxIsEventEffectActive") GfxIsEventEffectActive();
        if (std::string(name) == "GfxIsBattleSwirlActive") GfxIsBattleSwirlActive();
        if (std::string(name) == "GfxIsMode7FloorEnabled") GfxIsMode7FloorEnabled();
        if (std::string(name) == "GfxDrawFieldPicture") GfxDrawFieldPicture();
        if (std::string(name) == "GfxDrawWorld3dFlagged") GfxDrawWorld3dFlagged();
        if (PendingCallCount(name) == 0) GTEST_SKIP() << name << " is built; steer it through its own controls";
    }
    PendingReset();
    for (const auto& [name, value] : c.answers) PendingSetAnswer(name, value);
    EmuScreenMode = static_cast<uint8_t>(c.mode);
    const uint32_t before = AppDrawnFrameCounter;

    AppDrawFrame(1);

    EXPECT_EQ(AppDrawnFrameCounter, before + 1);
    EXPECT_EQ(LoggedPasses(), OnlyPending(WithTail(c.passes), pending)) << c.label;
}

const std::vector<Call> kFloor = {{"GfxDrawScanlineLayers", {}}, {"GfxDrawFloorLines", {}}};

std::vector<Call> Concat(std::initializer_list<std::vector<Call>> parts) {
    std::vector<Call> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    ScreenModes, FrameDrawPasses,
    testing::Values(
        ModeCase{"field with swirl",
                 1,
                 {{"GfxDrawFieldPicture", 1}, {"GfxIsBattleSwirlActive", 1}},
                 {{"GfxDrawFieldPicture", {}}, {"GfxDrawBattleSwirl", {}}, {"GfxDrawMosaicEffect", {}}}},
        ModeCase{"field", 1, {{"GfxDrawFieldPicture", 1}}, {{"GfxDrawFieldPicture", {}}, {"GfxDrawMosaicEffect", {}}}},
        ModeCase{"field without its tile sheet: nothing follows", 1, {}, {{"GfxDrawFieldPicture", {}}}},
        ModeCase{"world map in 3-D, late pass drew, event effect",
                 2,
                 {{"GfxIsWorld3dMode", 1}, {"GfxDrawWorld3dFlagged", 1}, {"GfxIsEventEffectActive", 1}},
                 {{"GfxDrawWorld3dScene", {}},
                  {"GfxRunSlotPaletteQueue", {}},
                  {"GfxUploadVisibleSheetCells", {}},
                  {"WmDrawSpecialSprites", {1}},
                  {"WmDrawSpecialSprites", {0}},
                  {"GfxDrawWorld3dFlagged", {}},
                  {"GfxDrawEventEffect", {}},
                  {"GfxDrawMosaicEffect", {}},
                  {"GfxDrawTintsAtLayerDepths", {}}}},
        ModeCase{"world-map view outside 3-D",
                 13,
                 {},
                 {{"GfxRunSlotPaletteQueue", {}},
                  {"GfxUploadVisibleSheetCells", {}},
                  {"GfxDrawMosaicEffect", {}},
                  {"GfxDrawTintsAtLayerDepths", {}}}},
        ModeCase{"menu over the 3-D world map draws nothing of the scene", 16, {{"GfxIsWorld3dMode", 1}}, {}},
        ModeCase{"battle mode with the drawers off", 6, {}, {}},
        ModeCase{"world-map scene program with floor",
                 9,
                 {{"GfxIsMode7FloorEnabled", 1}},
                 Concat({{{"GfxDrawBackdrop", {250}}},
                         kFloor,
                         {{"WmDrawSpecialSprites", {1}}, {"WmDrawSpecialSprites", {0}}}})},
        ModeCase{"world-map scene program without floor",
                 9,
                 {},
                 {{"GfxDrawBackdrop", {250}}, {"WmDrawSpecialSprites", {1}}, {"WmDrawSpecialSprites", {0}}}},
        ModeCase{"opening",
                 12,
                 {{"GfxIsMode7FloorEnabled", 1}, {"GfxIsEventEffectActive", 1}},
                 Concat({{{"GfxDrawBackdrop", {250}}},
                         kFloor,
                         {{"GfxDrawEventEffect", {}},
                          {"GfxDrawOpeningTown", {}},
                          {"GfxDrawOpeningSnowBack", {}},
                          {"GfxDrawOpeningSprites", {}},
                          {"GfxDrawOpeningSnowFront", {}},
                          {"GfxDrawTintsAtLayerDepths", {}}}})},
        ModeCase{"ending",
                 17,
                 {{"GfxIsMode7FloorEnabled", 1}},
                 Concat({{{"GfxDrawBackdrop", {250}}, {"GfxDrawEndingFogLayer", {1}}},
                         kFloor,
                         {{"GfxDrawEndingFogLayer", {0}}, {"GfxDrawEndingFogLayer", {2}}, {"EndDrawObjectPictures", {}}}})},
        ModeCase{"rail ride",
                 8,
                 {{"GfxIsEventEffectActive", 1}},
                 {{"GfxDrawBackdrop", {250}},
                  {"GfxDrawEventEffect", {}},
                  {"WmDrawRailTrack", {}},
                  {"GfxDrawTintsAtLayerDepths", {}}}},
        ModeCase{"no mode", 0, {}, {{"GfxDrawBackdrop", {250}}, {"GfxDrawTintsAtLayerDepths", {}}}},
        ModeCase{"unknown mode takes the last row",
                 200,
                 {},
                 {{"GfxDrawBackdrop", {250}}, {"GfxDrawTintsAtLayerDepths", {}}}},
        ModeCase{"battle drawers on",
                 6,
                 {{"GfxIsBattleDrawActive", 1}},
                 {{"GfxDrawBattleLayers", {1}}, {"GfxDrawMosaicEffect", {}}, {"GfxDrawTintsAtLayerDepths", {}}}},
        ModeCase{"battle drawers win over the screen mode",
                 1,
                 {{"GfxIsBattleDrawActive", 1}, {"GfxDrawFieldPicture", 1}},
                 {{"GfxDrawBattleLayers", {1}}, {"GfxDrawMosaicEffect", {}}, {"GfxDrawTintsAtLayerDepths", {}}}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return apptest::CaseName(info.param.label); });

// With the battle drawers switched on the frame takes the battle branch whatever the
// screen mode: the battle frame draw hands the BG priorities to the effect layers.
TEST(FrameDrawBattle, SwitchedOnDrawersTakeTheBattleBranch) {
    for (uint8_t mode : {6, 1}) {
        // The battle branch gives the effect layers their priorities.
        PendingReset();
        GfxStartFlbEffect(1, "magic");
        GfxSetBattleDrawers(1);
        EmuScreenMode = mode;
        AppDrawFrame(1);
        EXPECT_NE(GfxFlbEffectLayer(1).elements[0].pendingPriority, -1) << int(mode);
        GfxSetBattleDrawers(0);
        GfxStartFlbEffect(1, "magic");
        PendingReset();
        AppDrawFrame(1);
        EXPECT_EQ(GfxFlbEffectLayer(1).elements[0].pendingPriority, -1) << int(mode);
    }
    GfxEndFlbEffect();
    EmuScreenMode = 0;
    PendingReset();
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
        PendingReset();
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
        std::vector<uint8_t> pixels(size_t(960) * 640 * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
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
