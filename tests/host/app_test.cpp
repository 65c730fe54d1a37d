// Program start, game init, run and shut-down: the pure choices, the window and its
// OpenGL state under X, the order of the subsystem calls, and the built game program
// run as a real process.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"
#include "machine/machine_hooks.h"
#include "sound/sound_log.h"
#include "sound/sound_system.h"
#include "app/app.h"
#include "store/buttons.h"
#include "store/display.h"
#include "app/frame.h"
#include "app/frame_draw.h"
#include "store/save_image.h"
#include "store/settings.h"
#include "store/char_code_map.h"
#include "machine/memory_map.h"
#include "platform/clock.h"
#include "platform/instance_guard.h"
#include "platform/store_client.h"
#include "render/bg_layers.h"
#include "render/blend.h"
#include "render/field_sprites.h"
#include "render/scanline_layers.h"
#include "render/screen_offsets.h"
#include "render/texture_slots.h"
#include "ui/font.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace app_test {

namespace {

using apptest::TempDir;

// ---- the start-up window size ---------------------------------------------------------

struct StartSizeCase {
    const char* label;
    int width, height, fullScreen;
    std::vector<AppDisplaySize> displays;
    int expectWidth, expectHeight;
};

class AppStartWindowSize : public testing::TestWithParam<StartSizeCase> {};

TEST_P(AppStartWindowSize, IsChosenFromSettingsAndDisplays) {
    const StartSizeCase& c = GetParam();
    int w = -1, h = -1;
    AppChooseStartWindowSize(c.width, c.height, c.fullScreen, c.displays.data(), static_cast<int>(c.displays.size()),
                             &w, &h);
    EXPECT_EQ(w, c.expectWidth) << c.label;
    EXPECT_EQ(h, c.expectHeight) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppStartWindowSize,
    testing::Values(
        StartSizeCase{"clamped to the one display", 1920, 1080, 0, {{1366, 768}}, 1366, 768},
        StartSizeCase{"each dimension to its smallest", 1920, 1080, 0, {{1920, 1080}, {1280, 1024}}, 1280, 1024},
        StartSizeCase{"dimensions from different displays", 1600, 1200, 0, {{1280, 1440}, {2560, 1000}}, 1280, 1000},
        StartSizeCase{"fits: unchanged", 800, 600, 0, {{1024, 768}}, 800, 600},
        StartSizeCase{"full screen is not clamped", 1920, 1080, 1, {{1366, 768}}, 1920, 1080},
        StartSizeCase{"no display readable", 1920, 1080, 0, {}, 1920, 1080},
        StartSizeCase{"zero size falls back to the default", 0, 0, 0, {{1024, 768}}, 640, 480},
        StartSizeCase{"zero width falls back", 0, 600, 0, {{1024, 768}}, 640, 480},
        StartSizeCase{"negative height falls back", 800, -600, 0, {{1024, 768}}, 640, 480},
        StartSizeCase{"absurd width falls back", 100000, 600, 0, {{1024, 768}}, 640, 480},
        StartSizeCase{"absurd size in full screen falls back", 70000, 70000, 1, {{1024, 768}}, 640, 480},
        StartSizeCase{"default size still clamped by a tiny display", 0, 0, 0, {{320, 240}}, 320, 240}),
    [](const testing::TestParamInfo<StartSizeCase>& info) { return apptest::CaseName(info.param.label); });

// ---- the keyboard record ----------------------------------------------------------------

TEST(AppKeyboardMap, DefaultRecordHoldsTheTwelveKeys) {
    KeyMapStore* store = AppGetKeyMapStore();
    store->Clear();
    AppInstallDefaultKeyboardMap();
    ASSERT_EQ(store->Count(), 1u);
    const KeyMapRecord& r = store->Record(0);
    EXPECT_EQ(r.Name(), "Keyboard_Default_GUID");
    EXPECT_EQ(r.kind, 0);
    struct Slot {
        int slot, key, code;
    };
    const Slot expected[] = {{11, 82, 0x148}, {12, 81, 0x150}, {13, 80, 0x14B}, {14, 79, 0x14D},
                             {0, 40, 0x1C},   {1, 42, 0x0E},   {3, 41, 0x01},   {2, 27, 0x2D},
                             {9, 225, 0x2A},  {10, 229, 0x36}, {4, 43, 0x0F},   {6, 44, 0x39}};
    std::set<int> assigned;
    for (const Slot& s : expected) {
        assigned.insert(s.slot);
        EXPECT_EQ(r.current[s.slot].key, s.key) << "slot " << s.slot;
        EXPECT_EQ(r.current[s.slot].code, s.code) << "slot " << s.slot;
        EXPECT_EQ(r.saved[s.slot].key, s.key) << "slot " << s.slot;
        EXPECT_EQ(r.saved[s.slot].code, s.code) << "slot " << s.slot;
    }
    for (int slot = 0; slot < kKeyMapSlotCount; ++slot) {
        if (assigned.count(slot)) continue;
        EXPECT_EQ(r.current[slot].key, -1) << "slot " << slot;
        EXPECT_EQ(r.saved[slot].key, -1) << "slot " << slot;
    }
    store->Clear();
}

TEST(AppKeyboardMap, AnExistingRecordOnlyBecomesAKeyboard) {
    KeyMapStore* store = AppGetKeyMapStore();
    store->Clear();
    store->AddRecord("Keyboard_Default_GUID", 1);
    store->SetKeyPair("Keyboard_Default_GUID", 0, 77, 0x33, false);
    AppInstallDefaultKeyboardMap();
    ASSERT_EQ(store->Count(), 1u);
    EXPECT_EQ(store->Record(0).kind, 0);
    EXPECT_EQ(store->Record(0).current[0].key, 77);  // the player's mapping stays
    store->Clear();
}

// ---- the settings file --------------------------------------------------------------------

TEST(AppSettingsFile, AMissingFileIsWrittenWithTheDefaults) {
    TempDir dir;
    store::SetUserDataFolderOverride(dir.Path().string());
    AppForgetSettingsPath();
    AppGetKeyMapStore()->Clear();
    AppDefaultSettings(AppGetSettings());
    AppLoadSettingsFile();
    const std::string path = dir / "settings.bin";
    EXPECT_EQ(std::string(AppGetSettingsPath()), path);
    const std::vector<uint8_t> bytes = apptest::ReadFile(path);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 800);  // default width
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 600);

    // A later save goes to the same path.
    AppGetSettings()->words[SettingsBlock::kWidthWord] = 1234;
    AppSaveSettingsFile();
    EXPECT_EQ(apptest::ReadFile(path)[0] | apptest::ReadFile(path)[1] << 8, 1234);
    AppDefaultSettings(AppGetSettings());
    AppForgetSettingsPath();
    store::SetUserDataFolderOverride("");
}

// The game's start with a damaged file: the file is kept whole beside the new one, and
// the message says where.
TEST(AppSettingsFile, ADamagedFileIsKeptAsideAndReplacedWithTheDefaults) {
    TempDir dir;
    store::SetUserDataFolderOverride(dir.Path().string());
    AppForgetSettingsPath();
    AppGetKeyMapStore()->Clear();
    AppDefaultSettings(AppGetSettings());
    const std::string path = dir / "settings.bin";
    // A block of 1920 x 1080 that promises two key-map records and holds half of one.
    std::vector<uint8_t> damaged(64 + 218, 0x5A);
    const uint8_t head[] = {0x80, 0x07, 0, 0, 0x38, 0x04, 0, 0};
    std::copy(std::begin(head), std::end(head), damaged.begin());
    damaged[56] = 2;
    damaged[57] = damaged[58] = damaged[59] = 0;
    apptest::WriteFile(path, damaged);

    testing::internal::CaptureStderr();
    AppLoadSettingsFile();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string kept = path + ".damaged.bak";
    EXPECT_EQ(apptest::ReadFile(kept), damaged);
    EXPECT_NE(said.find(kept), std::string::npos) << said;

    std::vector<uint8_t> defaults(64);
    const int32_t words[16] = {800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, 1};
    for (int w = 0; w < 16; ++w) defaults[4 * w] = static_cast<uint8_t>(words[w]);
    for (int w = 0; w < 16; ++w) defaults[4 * w + 1] = static_cast<uint8_t>(words[w] >> 8);
    EXPECT_EQ(apptest::ReadFile(path), defaults);
    AppForgetSettingsPath();
    store::SetUserDataFolderOverride("");
}

// ---- window, context and display set-up under X -------------------------------------------

class AppWindow : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(AppInitSdl(), 0) << "no X display? " << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        PendingReset();
    }
    void TearDown() override {
        AppDestroyWindow();
        SDL_Quit();
        PendingReset();
        AppFullScreenState = 0;
    }

    static SDL_Rect DesktopBounds() {
        SDL_Rect r{};
        SDL_GetDisplayBounds(0, &r);
        return r;
    }

    // Waits until the X server has shown the new window: the player's Alt+Enter comes
    // long after that, and a switch asked for before it may never be applied.
    static testing::AssertionResult WaitUntilShown() {
        for (int i = 0; i < 500; ++i) {  // up to 5 s on a busy machine
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    return testing::AssertionSuccess();
            SDL_Delay(10);
        }
        return testing::AssertionFailure() << "the window was never shown";
    }

    // Pumps X events until the window reports the size (the server applies it later).
    static testing::AssertionResult WaitForWindowSize(int w, int h) {
        int cw = 0, ch = 0;
        for (int i = 0; i < 500; ++i) {  // up to 5 s on a busy machine
            SDL_PumpEvents();
            AppGetWindowSize(&cw, &ch);
            if (cw == w && ch == h) return testing::AssertionSuccess();
            SDL_Delay(10);
        }
        return testing::AssertionFailure() << "the window is " << cw << " x " << ch << ", not " << w << " x " << h;
    }
};

TEST_F(AppWindow, SetupDisplayLeavesTheFixedOpenGlState) {
    ASSERT_EQ(AppCreateWindow("start test", 960, 600, 0), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AppSetupDisplay(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "display 960 600\n");

    // Letterbox: unit = min(320, 300) = 300, view 900 x 600 centred.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 30);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 900);
    EXPECT_EQ(viewport[3], 600);

    GLint value = 0;
    GLfloat f[4] = {};
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, f);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
    EXPECT_EQ(value, GL_GREATER);
    glGetFloatv(GL_ALPHA_TEST_REF, f);
    EXPECT_NEAR(f[0], 0.1f, 1e-6);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, f);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 0.0f);
    EXPECT_FLOAT_EQ(f[2], 0.0f);
    EXPECT_FLOAT_EQ(f[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_REPLACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A double-buffered context with a depth buffer. (The swap interval cannot be read
    // back here: the software renderer under Xvfb has no swap control.)
    int attribute = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &attribute);
    EXPECT_EQ(attribute, 1);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &attribute);
    EXPECT_GE(attribute, 16);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(AppGetWindow())), "start test");
}

TEST_F(AppWindow, UnusableSizesOpenTheDefaultWindow) {
    const int sizes[][2] = {{0, 0}, {0, 480}, {-640, 480}, {100000, 100000}, {640, 20000}};
    for (const auto& s : sizes) {
        ASSERT_EQ(AppCreateWindow("start test", s[0], s[1], 0), 1) << s[0] << " x " << s[1];
        int w = 0, h = 0;
        AppGetWindowSize(&w, &h);
        EXPECT_EQ(w, 640) << s[0] << " x " << s[1];
        EXPECT_EQ(h, 480) << s[0] << " x " << s[1];
        AppDestroyWindow();
    }
}

TEST_F(AppWindow, ToggleGoesToDesktopFullScreenAndBackToTheSavedSize) {
    ASSERT_EQ(AppCreateWindow("start test", 800, 500, 0), 1);
    ASSERT_TRUE(WaitUntilShown());
    const SDL_Rect desktop = DesktopBounds();

    EXPECT_EQ(AppToggleFullScreen(), 0);
    EXPECT_EQ(AppFullScreenState, 1);
    EXPECT_EQ(SDL_GetWindowFlags(AppGetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_TRUE(WaitForWindowSize(desktop.w, desktop.h));
    int saved[2] = {};
    AppGetSavedWindowSize(&saved[0], &saved[1]);
    EXPECT_EQ(saved[0], 800);
    EXPECT_EQ(saved[1], 500);

    EXPECT_EQ(AppToggleFullScreen(), 0);
    EXPECT_EQ(AppFullScreenState, 0);
    EXPECT_EQ(SDL_GetWindowFlags(AppGetWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_TRUE(WaitForWindowSize(800, 500));
    int gw = 0, gh = 0;
    AppGetGeometryWindowSize(&gw, &gh);  // handed to the next drawn frame's letterbox
    EXPECT_EQ(gw, 800);
    EXPECT_EQ(gh, 500);
}

// Alt+Enter as the player gives it: through the event pump, and the next drawn frame
// letterboxes the new window size.
TEST_F(AppWindow, AltEnterTogglesThroughTheEventPumpAndTheNextFrameTakesTheNewLetterbox) {
    ASSERT_EQ(AppCreateWindow("start test", 800, 500, 0), 1);
    ASSERT_TRUE(WaitUntilShown());
    testing::internal::CaptureStdout();
    AppSetupDisplay();
    testing::internal::GetCapturedStdout();
    const SDL_Rect desktop = DesktopBounds();
    // Alt+Enter through the pump until the state flips: SDL drops a queued key event when
    // the window's keyboard focus changes in the same pump (other test windows on the
    // same X display take the focus now and then), so a dropped press is given again.
    auto pressAltEnter = [](int expectedState) {
        for (int attempt = 0; attempt < 100 && AppFullScreenState != expectedState; ++attempt) {
            SDL_Event e;
            SDL_zero(e);
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_RETURN;
            e.key.keysym.sym = SDLK_RETURN;
            e.key.keysym.mod = KMOD_RALT;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            AppPumpEvents();
            if (AppFullScreenState != expectedState) SDL_Delay(10);
        }
    };
    // The letterbox of a drawn frame: the largest 3:2 area, centred.
    auto expectLetterbox = [](int w, int h, const char* when) {
        AppDrawFrame(1);
        const double unit = std::min(w / 3.0, h * 0.5);
        const int vw = static_cast<int>(unit * 3.0), vh = static_cast<int>(unit * 2.0);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], (w - vw) / 2) << when;
        EXPECT_EQ(viewport[1], (h - vh) / 2) << when;
        EXPECT_EQ(viewport[2], vw) << when;
        EXPECT_EQ(viewport[3], vh) << when;
    };
    expectLetterbox(800, 500, "windowed");

    pressAltEnter(1);
    ASSERT_EQ(AppFullScreenState, 1);
    EXPECT_EQ(SDL_GetWindowFlags(AppGetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    ASSERT_TRUE(WaitForWindowSize(desktop.w, desktop.h));
    expectLetterbox(desktop.w, desktop.h, "full screen");

    pressAltEnter(0);
    ASSERT_EQ(AppFullScreenState, 0);
    ASSERT_TRUE(WaitForWindowSize(800, 500));
    expectLetterbox(800, 500, "back in a window");
}

TEST_F(AppWindow, AFullScreenStartTogglesToTheSavedWindowSize) {
    // The saved size is 640 x 480 in a fresh process; an earlier toggle in the same
    // process may have changed it.
    int saved[2] = {};
    AppGetSavedWindowSize(&saved[0], &saved[1]);
    ASSERT_EQ(AppCreateWindow("start test", 1920, 1080, 1), 1);
    EXPECT_NE(SDL_GetWindowFlags(AppGetWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
    ASSERT_TRUE(WaitUntilShown());
    AppToggleFullScreen();
    EXPECT_TRUE(WaitForWindowSize(saved[0], saved[1]));
    EXPECT_EQ(AppFullScreenState, 0);
}

// ---- game init, run and shut-down: order of the subsystem calls --------------------------

// The sound library's log is the one voice of game init and shut-down that speaks while
// they run: what the other subsystems have made or released by its first line is the
// order in which the sound system comes among them.
struct SubsystemMoment {
    bool seen = false;
    bool uiManager = false, messageManager = false, blendManager = false, fadeManager = false;
    bool screenOffsets = false, charMap = false, slotPixels = false;
    uint8_t romByte = 0;
};

// A work texture slot that nothing in these tests loads, and a ROM byte that the start-up
// adjustments change (its low half counts up by 3).
constexpr int kProbeSlot = 236;
constexpr uint32_t kAdjustedRomByte = 0x0861DC69;

SubsystemMoment TakeMoment() {
    SubsystemMoment m;
    m.seen = true;
    m.uiManager = UiGetMgr() != nullptr;
    m.messageManager = UiMesLanguage() != kUiMesNoManager;
    m.blendManager = EmuGetBlendManager() != nullptr;
    m.fadeManager = GfxGetFadeManager() != nullptr;
    // The offsets answer 0 for every screen while they do not exist.
    GfxSetScreenOffset(0, 3, 4);
    m.screenOffsets = GfxGetScreenOffsetX(0) == 3;
    GfxSetScreenOffset(0, 0, 0);
    m.charMap = !CharCodeMap().empty();
    m.slotPixels = GfxGetTextureSlot(kProbeSlot)->pixels != nullptr;
    m.romByte = EmuMapRead8(kAdjustedRomByte);
    return m;
}

std::mutex g_soundLogLock;
std::vector<std::string> g_soundLog;
SubsystemMoment g_atFirstSoundLine;
const char* g_momentLine = "";  // the line that takes the moment

// The library may log from its own threads.
void NoteSoundLine(const char* line, void*) {
    std::lock_guard<std::mutex> lock(g_soundLogLock);
    g_soundLog.emplace_back(line);
    if (!g_atFirstSoundLine.seen && std::strstr(line, g_momentLine) != nullptr) g_atFirstSoundLine = TakeMoment();
}

void ListenToSound(const char* momentLine) {
    std::lock_guard<std::mutex> lock(g_soundLogLock);
    g_soundLog.clear();
    g_atFirstSoundLine = {};
    g_momentLine = momentLine;
    SndSetLogSink(NoteSoundLine, nullptr);
}

bool SoundLogHas(const char* text) {
    std::lock_guard<std::mutex> lock(g_soundLogLock);
    for (const std::string& line : g_soundLog)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class AppGameInit : public testing::Test {
protected:
    void SetUp() override {
        store::SetUserDataFolderOverride(dir_ / "user");
        cwd_.emplace(dir_.Path());
        PendingReset();
        AppSoundStartAttempted = 0;
        AppSoundSuspended = 1;
    }
    void TearDown() override {
        // The managers and the sound system the start made must not outlive the test:
        // the tests after it expect a host without them (a leftover screen would take
        // the viewport of every later frame).
        UiMesMgrShutdown();
        UiMgrShutdown();
        GfxDestroyScreenOffsets();
        if (AppSoundStartAttempted) SndSystemRelease();
        cwd_.reset();
        store::SetUserDataFolderOverride("");
        PendingReset();
        AppSoundStartAttempted = 0;
        AppSoundSuspended = 0;
    }
    TempDir dir_;
    std::optional<apptest::ScopedCwd> cwd_;
};

TEST_F(AppGameInit, LoadsTheRomImageAndCreatesTheSubsystemsInOrder) {
    // The image reaches past the places of the start-up adjustments and of the one
    // unconditional patch, each given a value of its own.
    std::vector<uint8_t> rom = apptest::RomPattern(0x720000);
    rom[0x61DC69] = 0x1E;  // low half + 3
    rom[0x61D307] = 0xFE;  // high half + 1, low half + 2, each modulo 16
    rom[0x61D901] = 0xA7;
    rom[0x61E82E] = 0x55;  // becomes the byte at 0x0861D901
    rom[0x71E5C6] = 0x10;  // OR 0x04
    ASSERT_TRUE(apptest::WriteGzip(dir_ / "obb/misc/rom.bin.gz", rom));
    std::memset(EmuMemory::Rom(), 0, rom.size());
    UiMesMgrShutdown();
    UiMgrShutdown();
    GfxDestroyScreenOffsets();
    EmuDestroyBlendManager();
    GfxDestroyFadeManager();

    testing::internal::CaptureStdout();
    ListenToSound("");
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(AppInitGame(), 0);
    const int drawn = std::rand();
    const std::time_t after = std::time(nullptr);
    SndSetLogSink(nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The C library's generator was seeded with the time of the start.
    bool seeded = false;
    for (std::time_t t = before; t <= after && !seeded; ++t) {
        std::srand(static_cast<unsigned>(t));
        seeded = std::rand() == drawn;
    }
    EXPECT_TRUE(seeded);

    // The sound system came up before the ROM image and the managers.
    ASSERT_TRUE(g_atFirstSoundLine.seen) << "the sound system was started";
    EXPECT_EQ(g_atFirstSoundLine.romByte, 0) << "the ROM image was not loaded yet";
    EXPECT_FALSE(g_atFirstSoundLine.uiManager);
    EXPECT_FALSE(g_atFirstSoundLine.messageManager);
    EXPECT_FALSE(g_atFirstSoundLine.blendManager);
    EXPECT_FALSE(g_atFirstSoundLine.fadeManager);
    EXPECT_FALSE(g_atFirstSoundLine.screenOffsets);
    // Its update thread runs: a second one is refused.
    EXPECT_EQ(SndStartUpdateThread(), 255) << "the update thread was not started";
    EXPECT_EQ(AppSoundStartAttempted, 1);
    EXPECT_EQ(AppSoundSuspended, 0);

    // The image was loaded, then patched and adjusted.
    EXPECT_EQ(std::memcmp(EmuMemory::Rom(), rom.data(), 300000), 0);
    EXPECT_EQ(EmuMapRead8(0x0861DC69), 0x11);
    EXPECT_EQ(EmuMapRead8(0x0861D307), 0x00);
    EXPECT_EQ(EmuMapRead8(0x0861E82E), 0xA7);
    EXPECT_EQ(EmuMapRead8(0x0871E5C6), 0x14);

    EXPECT_NE(UiGetMgr(), nullptr) << "the UI manager exists";
    EXPECT_NE(UiMesLanguage(), kUiMesNoManager) << "the message manager exists";
    EXPECT_NE(EmuGetBlendManager(), nullptr) << "the blend manager exists";
    EXPECT_NE(GfxGetFadeManager(), nullptr) << "the fade manager exists";
    GfxSetScreenOffset(0, 3, 4);
    EXPECT_EQ(GfxGetScreenOffsetX(0), 3) << "the screen offsets exist";
    EXPECT_NE(AppGetInputObject(), nullptr);

    // Sound is started once only: a second start would log (an "already initialized"
    // warning, or the failures of a start that failed before).
    ListenToSound("");
    EXPECT_EQ(AppInitGame(), 0);
    SndSetLogSink(nullptr, nullptr);
    EXPECT_FALSE(SoundLogHas("Initialize"));
    UiMesMgrShutdown();
    GfxDestroyScreenOffsets();
}

TEST_F(AppGameInit, AFailedSoundStartLeavesTheGameSilent) {
    ASSERT_TRUE(apptest::WriteGzip(dir_ / "obb/misc/rom.bin.gz", apptest::RomPattern(1024)));
    SndSystemInitialize();  // running (now or from an earlier test): the game's start answers 255
    EXPECT_EQ(AppInitGame(), 0);
    EXPECT_EQ(SndStartUpdateThread(), 0) << "the failed start started no update thread";
    EXPECT_EQ(AppSoundStartAttempted, 1);
    EXPECT_EQ(AppSoundSuspended, 1);  // untouched: no sound was started
    EXPECT_EQ(SndSystemRelease(), 0);
}

struct RomProblemCase {
    const char* label;
    std::function<void(const TempDir&)> make;
    std::vector<std::string> mustContain;
};

class AppRomImageProblem : public AppGameInit, public testing::WithParamInterface<RomProblemCase> {};

TEST_P(AppRomImageProblem, StopsTheStartWithOneLineNamingIt) {
    const RomProblemCase& c = GetParam();
    c.make(dir_);
    const std::string cwd = std::filesystem::current_path().string();
    EmuMapWrite8(0x0861DC69, 0);
    EmuMapWrite8(0x0871E5C6, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AppInitGame(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = apptest::Lines(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("\"misc/rom.bin.gz\""), std::string::npos) << lines[0];
    for (const std::string& text : c.mustContain) {
        std::string expanded = text;
        const size_t at = expanded.find("$CWD");
        if (at != std::string::npos) expanded.replace(at, 4, cwd);
        EXPECT_NE(lines[0].find(expanded), std::string::npos) << c.label << ": " << lines[0];
    }
    // Nothing after the ROM image ran (neither the patches nor the adjustments), and the
    // started sound was released again.
    EXPECT_EQ(EmuMapRead8(0x0871E5C6), 0) << "a ROM patch was applied";
    EXPECT_EQ(EmuMapRead8(0x0861DC69), 0) << "a ROM adjustment was made";
    EXPECT_EQ(UiGetMgr(), nullptr) << "the UI manager was created";
    EXPECT_EQ(SndSystemRelease(), 255) << "the sound system was still running";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppRomImageProblem,
    testing::Values(
        RomProblemCase{"missing", [](const TempDir&) {}, {"not found", "$CWD/main.obb", "$CWD/obb/"}},
        RomProblemCase{"larger than the ROM region",
                       [](const TempDir& d) {
                           apptest::WriteGzip(d / "obb/misc/rom.bin.gz", std::vector<uint8_t>(8388609, 0));
                       },
                       {"8388609", "8388608", "$CWD/obb/"}},
        RomProblemCase{"damaged",
                       [](const TempDir& d) {
                           apptest::WriteGzip(d / "obb/misc/rom.bin.gz", apptest::RomPattern(5000));
                           std::vector<uint8_t> bytes = apptest::ReadFile(d / "obb/misc/rom.bin.gz");
                           for (size_t i = 12; i + 8 < bytes.size(); ++i) bytes[i] ^= 0x5A;  // body, not the trailer
                           apptest::WriteFile(d / "obb/misc/rom.bin.gz", bytes);
                       },
                       {"could not be read", "$CWD/obb/"}},
        // Cut short on disk with a zero-filled tail: its "trailer" says 0 bytes.
        RomProblemCase{"cut short",
                       [](const TempDir& d) {
                           apptest::WriteGzip(d / "obb/misc/rom.bin.gz", apptest::RomPattern(50000));
                           std::vector<uint8_t> bytes = apptest::ReadFile(d / "obb/misc/rom.bin.gz");
                           bytes.resize(bytes.size() / 2);
                           bytes.insert(bytes.end(), 8, 0);
                           apptest::WriteFile(d / "obb/misc/rom.bin.gz", bytes);
                       },
                       {"could not be read", "$CWD/obb/"}},
        // Cut short with another tail: its "trailer" claims more than the file can hold.
        RomProblemCase{"cut short, claiming too much",
                       [](const TempDir& d) {
                           apptest::WriteGzip(d / "obb/misc/rom.bin.gz", apptest::RomPattern(50000));
                           std::vector<uint8_t> bytes = apptest::ReadFile(d / "obb/misc/rom.bin.gz");
                           bytes.resize(bytes.size() / 2);
                           bytes.insert(bytes.end(), 4, 0xFF);
                           apptest::WriteFile(d / "obb/misc/rom.bin.gz", bytes);
                       },
                       {"could not be read", "$CWD/obb/"}},
        RomProblemCase{"empty",
                       [](const TempDir& d) { apptest::WriteGzip(d / "obb/misc/rom.bin.gz", {}); },
                       {"is empty", "$CWD/obb/"}}),
    [](const testing::TestParamInfo<RomProblemCase>& info) { return apptest::CaseName(info.param.label); });

// A wall clock that only moves when the program sleeps, so that the start logo's frames
// pass without waiting for them in real time.
class ScopedFakeClock {
public:
    ScopedFakeClock() {
        s_nowMs = 1'800'000'000'000;  // a moment in 2027
        s_sleptMs = 0;
        platform::SetWallTimeSource(&Now);
        platform::SetSleepHook(&Sleep);
    }
    ~ScopedFakeClock() {
        platform::SetWallTimeSource(nullptr);
        platform::SetSleepHook(nullptr);
    }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
    static int64_t SleptMs() { return s_sleptMs; }

private:
    static platform::WallTime Now() { return {s_nowMs / 1000, static_cast<int32_t>(s_nowMs % 1000)}; }
    // A zero sleep still lets a millisecond pass, as a yield on a real clock eventually does.
    static void Sleep(uint32_t ms) {
        const uint32_t step = std::max<uint32_t>(ms, 1);
        s_nowMs += step;
        s_sleptMs += step;
    }
    static inline int64_t s_nowMs = 0;
    static inline int64_t s_sleptMs = 0;
};

// The game's top routine never returns: the run's test puts this in its place and notes
// what the run had set up by the time it was called.
const char kSystemFont[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
struct TopRoutineMoment {
    bool ran = false;
    bool fontLoaded = false, tileImagesReset = false, floorOff = false, atlasMade = false, layersAsked = false;
};
TopRoutineMoment g_atTopRoutine;
void TopRoutineStandIn() {
    const FieldAtlas& a = GfxGetFieldAtlas();
    g_atTopRoutine.ran = true;
    // A font loads into the holder at any time, but only an enabled holder gives it out.
    g_atTopRoutine.fontLoaded = UiFontLoad(kSystemFont, kUiFontBaseSize) == 1 && UiFontIsLoaded() != 0;
    g_atTopRoutine.tileImagesReset = GfxGetObjBlockTag(0) == -1;
    g_atTopRoutine.floorOff = GfxIsMode7FloorEnabled() == 0;
    g_atTopRoutine.atlasMade = a.savedPalettes != nullptr && a.effectPalettes != nullptr;
    // The field mode entry's last step asks the renderer for both layer pictures.
    g_atTopRoutine.layersAsked = a.buffers[0].stripForce != 0 && a.buffers[1].stripForce != 0;
}

int SDLCALL DropFocusLoss(void*, SDL_Event* e) {
    return !(e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

TEST(AppRun, SetsTheDisplayUpThenStartsTheGameAndReleasesTheFont) {
    PendingReset();
    ScopedFakeClock clock;
    // Another test program's window on the same X display may take the focus before or
    // while the logo runs; its paused frames would then pace on the swap, not on the clock.
    SDL_SetEventFilter(DropFocusLoss, nullptr);
    AppResetFrameState();  // nor may a loss an earlier test saw still hold
    AppSoundSuspended = 0;
    // A load an earlier test left repaired, recreated or unwritten would hold the reset on
    // its start-up notice, which nothing here confirms.
    const int32_t loadState = SaveGetContainer()->loadState;
    SaveGetContainer()->loadState = kSaveLoaded;
    GfxSetObjBlockTag(0, 5);
    GfxSetMode7FloorEnabled(1);
    GfxFreeBgPaletteBuffers();
    UiFontRelease();
    testing::internal::CaptureStdout();
    EmuTopRoutine = &TopRoutineStandIn;
    g_atTopRoutine = {};
    EXPECT_EQ(AppRun(), 0);  // returns: the top routine is a stand-in
    EmuTopRoutine = &FldRunGame;
    const std::string out = testing::internal::GetCapturedStdout();
    // The game ran paced frames (the start logo's) before its top routine: the clock
    // was asked to wait for them.
    EXPECT_GT(ScopedFakeClock::SleptMs(), 1000);
    EXPECT_EQ(out.rfind("display ", 0), 0u) << out;
    // The display set-up, the font and the field mode entry came before the top routine.
    ASSERT_TRUE(g_atTopRoutine.ran) << "the game's top routine ran";
    EXPECT_TRUE(g_atTopRoutine.tileImagesReset) << "the sprite tile images were reset";
    EXPECT_TRUE(g_atTopRoutine.atlasMade) << "the field atlas was made";
    EXPECT_TRUE(g_atTopRoutine.floorOff) << "the perspective floor was switched off";
    EXPECT_TRUE(g_atTopRoutine.fontLoaded) << "the font holder was made";
    EXPECT_TRUE(g_atTopRoutine.layersAsked) << "the field mode was entered";
    EXPECT_EQ(UiFontIsLoaded(), 0) << "the font was released after the game";
    SaveGetContainer()->loadState = loadState;
    SDL_SetEventFilter(nullptr, nullptr);
    PendingReset();
}

// The sound system goes last: by the first line of its release everything else is gone.
TEST(AppShutdown, ReleasesTheSubsystemsInOrder) {
    PendingReset();
    AppSoundStartAttempted = 1;
    SndSystemInitialize();  // 255 when an earlier test left it running
    SndStartUpdateThread();
    UiMgrInit();
    UiMesMgrInit();
    EmuCreateBlendManager();
    GfxCreateFadeObjects();
    GfxCreateScreenOffsets();
    AppBuildCharMap();
    GfxCreateBlankSlot(kProbeSlot, 8, 8);
    ASSERT_TRUE(TakeMoment().slotPixels);
    ListenToSound("SoundSystem::Release");
    AppShutdown();
    SndSetLogSink(nullptr, nullptr);
    ASSERT_TRUE(g_atFirstSoundLine.seen) << "the sound system was released";
    EXPECT_FALSE(g_atFirstSoundLine.uiManager);
    EXPECT_FALSE(g_atFirstSoundLine.messageManager);
    EXPECT_FALSE(g_atFirstSoundLine.blendManager);
    EXPECT_FALSE(g_atFirstSoundLine.fadeManager);
    EXPECT_FALSE(g_atFirstSoundLine.screenOffsets);
    EXPECT_FALSE(g_atFirstSoundLine.charMap);
    EXPECT_FALSE(g_atFirstSoundLine.slotPixels);
    EXPECT_TRUE(SoundLogHas("sound update thread join")) << "its update thread was stopped";
    EXPECT_EQ(SndSystemRelease(), 255) << "the sound system still ran";

    // Without an attempted sound start there is nothing to release: a sound system that
    // the game did not start is left running.
    AppSoundStartAttempted = 0;
    ASSERT_EQ(SndSystemInitialize(), 0);
    AppShutdown();
    EXPECT_EQ(SndSystemRelease(), 0) << "the shut-down released a sound system it had not started";
    PendingReset();
}

TEST(AppQuitPathDeathTest, WritesTheSettingsAndExitsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    apptest::DeathTestFolder dir("QX7_QUIT_PATH_TEST_FOLDER");
    ASSERT_FALSE(dir.Path().empty());
    store::SetUserDataFolderOverride(dir.Path().string());
    AppForgetSettingsPath();  // built again from the folder above, in the child
    std::filesystem::remove(dir / "settings.bin");
    EXPECT_EXIT(
        {
            AppGetSettings()->words[SettingsBlock::kWidthWord] = 1111;
            AppQuitPath();
        },
        testing::ExitedWithCode(0), "");
    store::SetUserDataFolderOverride("");
    AppForgetSettingsPath();
    const std::vector<uint8_t> bytes = apptest::ReadFile(dir / "settings.bin");
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1111);
}

// A screen that notes whether the program still ran when it was destroyed: past the
// running flag a screen keeps its layout and pictures, so one still open at the quit would
// be lost to the process end.
int g_probeDestroyedRunning = -1;

class QuitProbeScreen : public cUiFlbDummy {
public:
    ~QuitProbeScreen() override { g_probeDestroyedRunning = AppRunningFlag; }
};

void ReportQuitProbe() { std::fprintf(stderr, "probe destroyed while running: %d\n", g_probeDestroyedRunning); }

TEST(AppQuitPathDeathTest, ClosesTheScreensStillOpenBeforeTheProgramStopsRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    apptest::DeathTestFolder dir("QX7_QUIT_SCREENS_TEST_FOLDER");
    ASSERT_FALSE(dir.Path().empty());
    store::SetUserDataFolderOverride(dir.Path().string());
    AppForgetSettingsPath();
    EXPECT_EXIT(
        {
            UiMgrInit();
            const int parent = UiGetMgr()->AttachScreen(new cUiFlbDummy(), -1, nullptr, 10);
            UiGetMgr()->AttachScreen(new QuitProbeScreen(), parent, nullptr, 11);
            std::atexit(ReportQuitProbe);
            AppQuitPath();
        },
        testing::ExitedWithCode(0), "probe destroyed while running: 1");
    store::SetUserDataFolderOverride("");
    AppForgetSettingsPath();
}

// ---- the built program as a real process --------------------------------------------------

class AppProgram : public testing::Test {
protected:
    void SetUp() override {
        program_ = apptest::GameProgramPath();
        ASSERT_TRUE(std::filesystem::exists(program_)) << "the game program is not built at " << program_;
        std::filesystem::create_directories(dir_.Path() / "work");
        std::filesystem::create_directories(dir_.Path() / "data");
        std::filesystem::create_directories(dir_.Path() / "run");
    }

    std::map<std::string, std::string> Environment(std::map<std::string, std::string> env = {}) const {
        env.emplace("XDG_DATA_HOME", dir_ / "data");
        env.emplace("XDG_RUNTIME_DIR", dir_ / "run");
        env.emplace("HOME", dir_.Path().string());
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("SDL_VIDEODRIVER", "x11");
        // The child's window-system libraries keep memory until exit; only the exit
        // code and the output matter here.
        env.emplace("ASAN_OPTIONS", "detect_leaks=0");
        return env;
    }

    apptest::ProcessResult Run(std::map<std::string, std::string> env = {}) {
        return apptest::RunProcess(program_, {}, Environment(std::move(env)), dir_ / "work");
    }

    std::string SettingsPath() const { return dir_ / "data/QX7/settings.bin"; }
    void GiveRomImage() { ASSERT_TRUE(apptest::WriteGzip(dir_ / "work/obb/misc/rom.bin.gz", apptest::RomPattern(4096))); }

    std::string program_;
    TempDir dir_;
};

TEST_F(AppProgram, WithoutGameDataEndsWithOneLineNamingTheRomImage) {
    const apptest::ProcessResult r = Run();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> lines = apptest::Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find("\"misc/rom.bin.gz\""), std::string::npos);
    EXPECT_NE(lines[0].find(dir_ / "work/main.obb"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(dir_ / "work/obb/"), std::string::npos) << lines[0];
    // The settings file was created with the defaults before anything else.
    EXPECT_EQ(apptest::ReadFile(SettingsPath()).size(), 64u);
}

TEST_F(AppProgram, ASecondInstanceExitsWithOneBeforeAnyWindow) {
    GiveRomImage();
    apptest::ScopedEnv runtime("XDG_RUNTIME_DIR", dir_ / "run");
    platform::InstanceGuard first;
    ASSERT_EQ(first.Acquire("VESPERHOLMANDRIX"), platform::InstanceGuardResult::kAcquired);

    const apptest::ProcessResult second = Run({{"SDL_VIDEODRIVER", "no_such_driver"}});
    ASSERT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "");  // no message for a second instance
    // It stopped before reading the settings, so long before SDL and any window.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    // Once the first one is gone the same start gets further (here to SDL, which fails).
    first.Release();
    const apptest::ProcessResult again = Run({{"SDL_VIDEODRIVER", "no_such_driver"}});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.out.rfind("SDL could not initialize! SDL_Error: ", 0), 0u) << again.out;
}

// Two real copies of the game program. The first waits at its start-up notice (its save
// data is damaged), window open, frames running; the second must stop with 1 at once and
// say nothing. Closing the first (SIGTERM reaches it as a quit event) takes it through
// the quit path: settings written, exit code 0.
TEST_F(AppProgram, ASecondCopyExitsWithOneWhileTheFirstRunsAndTheFirstQuitsWithZero) {
    GiveRomImage();
    std::vector<uint8_t> damaged(147280);
    for (size_t i = 0; i < damaged.size(); ++i) damaged[i] = static_cast<uint8_t>(i * 131 + 7);
    apptest::WriteFile(dir_ / "data/QX7/data", damaged);

    std::map<std::string, std::string> env = {
        {"XDG_DATA_HOME", dir_ / "data"}, {"XDG_RUNTIME_DIR", dir_ / "run"},  {"HOME", dir_.Path().string()},
        {"SDL_AUDIODRIVER", "dummy"},     {"SDL_VIDEODRIVER", "x11"},         {"ASAN_OPTIONS", "detect_leaks=0"}};
    apptest::BackgroundProcess first;
    apptest::StartProcess(first, program_, env, dir_ / "work", dir_.Path().string());
    // Running once its display is set up (the line comes just before the game starts).
    bool running = false;
    for (int i = 0; i < 3000 && !running; ++i) {
        running = first.Out().find("display ") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(running) << "the first copy did not get to its display set-up: " << first.Out();
    ASSERT_EQ(kill(first.pid, 0), 0) << "the first copy ended on its own";
    std::filesystem::remove(SettingsPath());

    const apptest::ProcessResult second = Run();
    ASSERT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "");  // no message, no display set-up
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));  // stopped before the settings

    ASSERT_EQ(kill(first.pid, SIGTERM), 0);
    EXPECT_EQ(first.Wait(), 0);
    // Written by the quit path: the block and the keyboard record start-up installed.
    const std::vector<uint8_t> bytes = apptest::ReadFile(SettingsPath());
    ASSERT_GT(bytes.size(), 64u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 800);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Keyboard_Default_GUID"), std::string::npos);
}

TEST_F(AppProgram, AFailedSdlStartPrintsOneLineAfterTheSettingsWereWritten) {
    GiveRomImage();
    const apptest::ProcessResult r = Run({{"SDL_VIDEODRIVER", "no_such_driver"}});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> lines = apptest::Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0].rfind("SDL could not initialize! SDL_Error: ", 0), 0u);
    // SDL failed, yet the settings file exists with the defaults: it was written first.
    const std::vector<uint8_t> bytes = apptest::ReadFile(SettingsPath());
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 800);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 600);
    EXPECT_EQ(bytes[16], 0);  // windowed
}

struct ProgramSizeCase {
    const char* label;
    std::optional<std::vector<uint8_t>> settings;  // nullopt: no settings file
    int expectWidth, expectHeight;                 // -1: the desktop's size
    // The program runs through its start logo (3.5 s of real time) to the game's top
    // routine; otherwise it is closed as soon as its display is set up.
    bool runsToTheTopRoutine;
};

class AppProgramWindow : public AppProgram, public testing::WithParamInterface<ProgramSizeCase> {};

TEST_P(AppProgramWindow, OpensItsWindowAtTheChosenSize) {
    const ProgramSizeCase& c = GetParam();
    GiveRomImage();
    if (c.settings) apptest::WriteFile(SettingsPath(), *c.settings);

    // The desktop size, asked of the same X server. Only the video subsystem is taken
    // and given back: a test before this one in the same process may still hold SDL with
    // its GL driver loaded, and a full SDL_Quit would unload that driver under it.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << "no X display? " << SDL_GetError();
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(0, &mode);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const int w = c.expectWidth < 0 ? mode.w : c.expectWidth;
    const int h = c.expectHeight < 0 ? mode.h : c.expectHeight;
    const std::string displayLine = "display " + std::to_string(w) + " " + std::to_string(h) + "\n";

    if (c.runsToTheTopRoutine) {
        // The game's top routine never returns: the program is still running well after
        // its start logo, in the game's loop, and closing it then (SIGTERM reaches it as a
        // quit event) takes it through the quit path with exit code 0.
        apptest::BackgroundProcess p;
        apptest::StartProcess(p, program_, Environment(), dir_ / "work", dir_.Path().string());
        bool shown = false;
        for (int i = 0; i < 3000 && !shown; ++i) {
            shown = p.Out().find("display ") != std::string::npos;
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(shown) << "the program did not get to its display set-up: " << p.Out();
        std::this_thread::sleep_for(std::chrono::seconds(5));  // the logo takes 3.5 s
        int status = 0;
        EXPECT_EQ(waitpid(p.pid, &status, WNOHANG), 0) << "the program ended during the game: " << p.Out();
        ASSERT_EQ(kill(p.pid, SIGTERM), 0);
        EXPECT_EQ(p.Wait(), 0) << p.Out();
        EXPECT_EQ(p.Out().find("top routine returned"), std::string::npos) << p.Out();
        EXPECT_NE(p.Out().find(displayLine), std::string::npos) << c.label << ": " << p.Out();
        return;
    }

    // The display line comes once the window is open; closing the program then (SIGTERM
    // reaches it as a quit event) takes it through the quit path with exit code 0.
    apptest::BackgroundProcess p;
    apptest::StartProcess(p, program_, Environment(), dir_ / "work", dir_.Path().string());
    bool shown = false;
    for (int i = 0; i < 3000 && !shown; ++i) {
        shown = p.Out().find("display ") != std::string::npos;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(shown) << "the program did not get to its display set-up: " << p.Out();
    ASSERT_EQ(kill(p.pid, SIGTERM), 0);
    EXPECT_EQ(p.Wait(), 0) << p.Out();
    EXPECT_NE(p.Out().find(displayLine), std::string::npos) << c.label << ": " << p.Out();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AppProgramWindow,
    testing::Values(ProgramSizeCase{"no settings file: the defaults", std::nullopt, 800, 600, true},
                    ProgramSizeCase{"zero size", apptest::SettingsFile(0, 0, 0), 640, 480, false},
                    ProgramSizeCase{"wider than the display", apptest::SettingsFile(5000, 300, 0), -1, 300, false},
                    ProgramSizeCase{"taller than the display", apptest::SettingsFile(300, 5000, 0), 300, -1, false}),
    [](const testing::TestParamInfo<ProgramSizeCase>& info) { return apptest::CaseName(info.param.label); });

}  // namespace

}  // namespace app_test
