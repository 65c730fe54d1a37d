// Process start, game init, run and shut-down.
#include "app/app.h"

#include <GL/glew.h>
#include <SDL.h>

#include <array>
#include <cstdarg>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/frame.h"
#include "battle_ui/battle_cmd.h"
#include "battle_ui/parts/screen_factories.h"
#include "app/machine_bridges.h"
#include "app/program_data.h"
#include "bridges/screen_setup.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/game_hooks.h"
#include "game/save/save_packing.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/char_code_map.h"
#include "store/data_file.h"
#include "store/display.h"
#include "store/host_frame.h"
#include "store/pacing.h"
#include "store/param_record.h"
#include "store/save_image.h"
#include "store/settings.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/rom_patches.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/program_data_folder.h"
#include "native/battle_messages.h"
#include "native/flb_effects.h"
#include "platform/instance_guard.h"
#include "platform/store_client.h"
#include "render/battle_overlays.h"
#include "render/bg_layers.h"
#include "render/blend.h"
#include "render/field_sprites.h"
#include "render/scanline_layers.h"
#include "render/screen_offsets.h"
#include "render/texture_slots.h"
#include "screens/field_overlays.h"
#include "screens/finger_cursor.h"
#include "screens/screen_factories.h"
#include "sound/sound_system.h"
#include "ui/font.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

extern "C" {
int32_t AppSoundStartAttempted = 0;
int32_t AppSoundSuspended = 0;
int32_t AppFullScreenState = 0;
}

namespace {

// Where the data-file layer looks, relative to the working folder.
constexpr char kArchiveFileName[] = "main.obb";
constexpr char kDataFolderName[] = "obb/";

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
int g_savedWidth = kAppDefaultWindowWidth;
int g_savedHeight = kAppDefaultWindowHeight;
std::string g_settingsPath;
bool g_settingsPathBuilt = false;

// The window icon: 32 x 32 pixels, red in the lowest byte, then green, blue, alpha.
// A round badge in deep blue with a pale rim and a light diamond in the middle.
constexpr int kIconSize = 32;
constexpr std::array<uint32_t, kIconSize * kIconSize> MakeIcon() {
    std::array<uint32_t, kIconSize * kIconSize> pixels{};
    auto rgba = [](uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; };
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            // Distances doubled so that the centre (15.5, 15.5) lands on whole numbers.
            const int dx = 2 * x - 31;
            const int dy = 2 * y - 31;
            const int d2 = dx * dx + dy * dy;
            const int manhattan = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            uint32_t pixel = 0;
            if (d2 <= 30 * 30) pixel = rgba(0xD8, 0xE4, 0xF0, 0xFF);  // rim
            if (d2 <= 26 * 26) pixel = rgba(0x1C, 0x2C, 0x5C, 0xFF);  // face
            if (manhattan <= 18) pixel = rgba(0xF0, 0xD8, 0x78, 0xFF);  // diamond
            if (manhattan <= 8) pixel = rgba(0xFF, 0xF8, 0xE0, 0xFF);   // its bright core
            pixels[static_cast<size_t>(y * kIconSize + x)] = pixel;
        }
    }
    return pixels;
}
constexpr std::array<uint32_t, kIconSize * kIconSize> kIconPixels = MakeIcon();

bool UsableWindowSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kAppMaxWindowSize && height <= kAppMaxWindowSize;
}

std::string AbsoluteInWorkingFolder(const char* relative) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::current_path(error);
    if (error) return relative;
    return (base / relative).string();
}

// One line on standard output, flushed before the process may end.
void PrintStartupFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintStartupFailure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

// Says in one line why the ROM image cannot be used, naming the places searched.
void ReportRomImageProblem() {
    const std::string archive = AbsoluteInWorkingFolder(kArchiveFileName);
    const std::string folder = AbsoluteInWorkingFolder(kDataFolderName);
    Tarn::File file;
    if (!file.Open(kAppRomImageName)) {
        // A gzip file whose length word cannot be right is refused at the open already:
        // it is there, but damaged.
        std::error_code error;
        if (std::filesystem::exists(std::string(kDataFolderName) + kAppRomImageName, error)) {
            PrintStartupFailure(
                "QX7 cannot start: the ROM image \"%s\" in the data folder \"%s\" could not be read (damaged or "
                "unreadable).\n",
                kAppRomImageName, folder.c_str());
            return;
        }
        PrintStartupFailure(
            "QX7 cannot start: the ROM image \"%s\" was not found; searched the data archive \"%s\" and the "
            "data folder \"%s\".\n",
            kAppRomImageName, archive.c_str(), folder.c_str());
        return;
    }
    const std::string where = file.IsArchiveEntry() ? "the data archive \"" + archive + "\""
                                                    : "the data folder \"" + folder + "\"";
    const int64_t size = file.Size();
    if (size > static_cast<int64_t>(kEmuRomSize)) {
        PrintStartupFailure(
            "QX7 cannot start: the ROM image \"%s\" in %s holds %" PRId64
            " bytes, more than the %u bytes of the emulated ROM.\n",
            kAppRomImageName, where.c_str(), size, static_cast<unsigned>(kEmuRomSize));
        return;
    }
    // A member cut short can read as 0 bytes long too: only one that inflates to nothing
    // is empty.
    uint8_t none = 0;
    if (size == 0 && file.Read(&none, 0) >= 0) {
        PrintStartupFailure("QX7 cannot start: the ROM image \"%s\" in %s is empty.\n", kAppRomImageName,
                            where.c_str());
        return;
    }
    PrintStartupFailure("QX7 cannot start: the ROM image \"%s\" in %s could not be read (damaged or unreadable).\n",
                        kAppRomImageName, where.c_str());
}

// Checks before any window appears that the ROM image can be found, is not empty and
// fits the ROM region; the full read (which finds damaged data) happens in game init.
bool RomImageLooksUsable() {
    Tarn::File file;
    if (!file.Open(kAppRomImageName)) return false;
    const int64_t size = file.Size();
    return size > 0 && size <= static_cast<int64_t>(kEmuRomSize);
}

void BuildSettingsPath() {
    if (g_settingsPathBuilt) return;
    g_settingsPathBuilt = true;
    g_settingsPath = AppBuildSettingsPath();
    AppGetSettings();
}

}  // namespace

void AppChooseStartWindowSize(int settingsWidth, int settingsHeight, int fullScreen,
                              const AppDisplaySize* displays, int displayCount, int* width, int* height) {
    int w = settingsWidth;
    int h = settingsHeight;
    if (!UsableWindowSize(w, h)) {
        w = kAppDefaultWindowWidth;
        h = kAppDefaultWindowHeight;
    }
    if (fullScreen == 0 && displays != nullptr) {
        for (int i = 0; i < displayCount; ++i) {
            // A display reporting no size says nothing about what fits.
            if (displays[i].width > 0 && displays[i].width < w) w = displays[i].width;
            if (displays[i].height > 0 && displays[i].height < h) h = displays[i].height;
        }
    }
    if (width) *width = w;
    if (height) *height = h;
}

SDL_Window* AppGetWindow() { return g_window; }

void AppGetSavedWindowSize(int* width, int* height) {
    if (width) *width = g_savedWidth;
    if (height) *height = g_savedHeight;
}

void AppForgetSettingsPath() {
    g_settingsPathBuilt = false;
    g_settingsPath.clear();
}

extern "C" {

// ---- process start ------------------------------------------------------------------

int AppMain(int argc, char** argv) {
    (void)argc;
    (void)argv;

    // The machine core reaches the host, the sound, the renderer and the game through
    // the hooks it offers; the layout framework makes the screens of the layers above
    // through its screen table. Both are filled before anything runs.
    AppRegisterLayers();

    // 1: one instance at a time. The guard is held for the life of the process; when the
    // lock file cannot be made at all the game still starts (nothing is known to run).
    static platform::InstanceGuard instanceGuard;
    if (instanceGuard.Acquire(kAppInstanceName) == platform::InstanceGuardResult::kAlreadyRunning) return 1;

    // 2: platform services.
    if (!store::Init()) return 1;

    // 3: settings (a missing file is written with the defaults now, before SDL starts).
    AppLoadSettingsFile();

    // Without the ROM image the game cannot run: say so before any window appears.
    AppOpenArchive();
    if (!RomImageLooksUsable()) {
        ReportRomImageProblem();
        return 1;
    }

    // 4: SDL.
    if (AppInitSdl() != 0) return 1;

    // 5: window size from the settings; unusable sizes fall back to the default size, and
    // a windowed size is clamped per dimension to the smallest display mode.
    const int fullScreen = AppGetFullScreenSetting();
    AppFullScreenState = fullScreen != 0 ? 1 : 0;
    std::vector<AppDisplaySize> displays;
    const int displayCount = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displayCount; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(i, &mode) == 0) displays.push_back({mode.w, mode.h});
    }
    int width = 0;
    int height = 0;
    AppChooseStartWindowSize(AppGetWindowWidthSetting(), AppGetWindowHeightSetting(), fullScreen, displays.data(),
                             static_cast<int>(displays.size()), &width, &height);

    // 6-9.
    if (!AppCreateWindow(kAppTitle, width, height, fullScreen)) return 1;
    AppInstallDefaultKeyboardMap();
    if (AppInitGame() != 0) return 1;
    SDL_RaiseWindow(g_window);

    // 10. The game's top routine never returns during play. While the translated game
    // is not built it does: say so, and leave through the orderly shut-down with a
    // failure code rather than ending as if the player had quit.
    AppRun();
    std::printf("QX7 stopped: the game's top routine returned; the translated game is not built yet\n");
    AppQuitWithCode(2);
}

int AppInitSdl() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        PrintStartupFailure("SDL could not initialize! SDL_Error: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return 0;
}

void AppLoadSettingsFile() {
    BuildSettingsPath();
    SettingsBlock* block = AppGetSettings();
    if (AppLoadSettings(block, g_settingsPath.c_str()) == 0) AppSaveSettings(block, g_settingsPath.c_str());
}

void AppSaveSettingsFile() {
    BuildSettingsPath();
    AppSaveSettings(AppGetSettings(), g_settingsPath.c_str());
}

const char* AppGetSettingsPath() { return g_settingsPath.c_str(); }

int AppCreateWindow(const char* title, int width, int height, int fullScreen) {
    if (!UsableWindowSize(width, height)) {
        width = kAppDefaultWindowWidth;
        height = kAppDefaultWindowHeight;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS;
    if (fullScreen != 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (g_window == nullptr) {
        PrintStartupFailure("Couldn't create SDL window: %s\n", SDL_GetError());
        return 0;
    }

    SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(kIconPixels.data()), kIconSize, kIconSize,
                                                 32, kIconSize * 4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u,
                                                 0xFF000000u);
    if (icon != nullptr) {
        SDL_SetWindowIcon(g_window, icon);
        SDL_FreeSurface(icon);
    }

    g_context = SDL_GL_CreateContext(g_window);
    if (g_context == nullptr) {
        PrintStartupFailure("Couldn't create OpenGL context: %s\n", SDL_GetError());
        return 0;
    }
    SDL_GL_SetSwapInterval(1);

    if (glewInit() != GLEW_OK) {
        PrintStartupFailure("Initialization Failed.\n");
        return 0;
    }

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && std::strcmp(version, "1.1.0") == 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Missing graphics acceleration",
                                 "The device doesn't meet the system requirements,\r\n you may experience "
                                 "significant performance problems.",
                                 g_window);
    }
    return 1;
}

int AppLoadRomImage() {
    if (GfxLoadRomImageSlot() != 0) return 1;
    ReportRomImageProblem();
    return 0;
}

int AppInitGame() {
    // 1: data archive index.
    AppOpenArchive();

    // 2: sound, attempted once; a failed start leaves the game running without sound.
    if (AppSoundStartAttempted == 0) {
        AppSoundStartAttempted = 1;
        if (static_cast<int8_t>(SndSystemInitialize()) >= 0) {
            SndStartUpdateThread();
            AppSoundSuspended = 0;
        }
    }

    // 3-5: texture slots, the ROM image (slot 1) and the virtual-pad picture (slot 0).
    GfxInitTextureSlots();
    if (AppLoadRomImage() == 0) {
        // The sound threads must not outlive the failed start.
        SndSystemRelease();
        AppSoundStartAttempted = 0;
        return 1;
    }
    GfxSetTextureSlotName(0, kAppVirtualPadImageName, kSlotKindTgaRgba);
    GfxLoadTextureSlot(0);

    // 6-7: ROM patches and the nibble adjustments.
    EmuApplyRomPatches();
    EmuAdjustRomNibbles();

    // 8-10: parameter record and character-code map, save container, achievements, the
    // first load of the save data.
    AppInitParamAndCharMap();
    SaveGetContainer();
    AppAchievementsInit();
    SaveLoad();

    // 11: UI manager and message manager.
    UiMgrInit();
    UiMesMgrInit();

    // The handheld-style menus' window graphics are read from the data folder when a menu
    // first asks for them.
    MenuLookUpProgramDataFolder();
    // The game's own tables, texts and fonts from the data folder, before the machine
    // reset binds the text tables and fonts.
    AppLoadProgramData();

    // 12: blend manager, fade objects, screen offsets.
    EmuCreateBlendManager();
    GfxCreateFadeObjects();
    GfxCreateScreenOffsets();

    // 13: the C library's generator, used by the UI's random helpers.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // 14: input objects.
    if (AppGetInputObject() == nullptr) AppCreateInputObjects();
    return 0;
}

int AppSetupDisplay() {
    int width = 0;
    int height = 0;
    AppGetWindowSize(&width, &height);
    AppSetupView(width, height);
    // Renderer work textures.
    GfxResetObjTileImages();
    GfxCreateBgTextures();
    GfxSetMode7FloorEnabled(0);
    return 0;
}

void AppRegisterLayers() {
    InstallMachineBridges();
    BCmdInstallPort();
    RegisterScreens();
    RegisterBattleScreens();
    RegisterMenuHooks();
    RegisterNativeHooks();
    HostSetFrameHooks({AppRunFrame, AppPumpEvents, AppWaitForEvents});
    EmuSetMenuConfigReset([] { MenuResetConfig(-1); });
    RegisterGameHooks();
    GfxSetMessageLanguageQuery(UiMesLanguage);
    RegisterFlbEffects();
    RegisterSaveHooks();
    EmuSetMenuRun([](void* heap, uint32_t bytes) {
        MenuHeapInit(heap, bytes);
        MenuRun();
    });
    AppSetButtonSources({UiMesLanguage, UiTouchMoveState, EmuGetBlowIconKeyMode});
}

int AppRun() {
    AppSetupDisplay();
    UiFontInit();
    AppStartFramePacing();
    // The translated game owns the loop from here; the process ends through the quit
    // path of the event pump.
    EmuReset();
    UiFontRelease();
    return 0;
}

// ---- the window ---------------------------------------------------------------------

void AppGetWindowSize(int* width, int* height) {
    int w = 0;
    int h = 0;
    if (g_window != nullptr) SDL_GetWindowSize(g_window, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void AppSwapWindow() {
    if (g_window != nullptr) SDL_GL_SwapWindow(g_window);
}

int AppToggleFullScreen() {
    if (g_window == nullptr) return 0;
    const Uint32 flags = SDL_GetWindowFlags(g_window);
    const Uint32 newFlags = flags ^ SDL_WINDOW_FULLSCREEN_DESKTOP;
    if ((flags & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowSize(g_window, &g_savedWidth, &g_savedHeight);
        SDL_SetWindowFullscreen(g_window, newFlags & SDL_WINDOW_FULLSCREEN_DESKTOP);
        AppFullScreenState = 1;
    } else {
        SDL_SetWindowFullscreen(g_window, newFlags & SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowSize(g_window, g_savedWidth, g_savedHeight);
        AppFullScreenState = 0;
    }
    int w = 0;
    int h = 0;
    AppGetWindowSize(&w, &h);
    AppSetGeometryWindowSize(w, h);
    return 0;
}

// ---- shut-down ----------------------------------------------------------------------

// The overlays whose owners hold them by pointer, each through its owner's closer; a
// second call finds nothing left.
static void CloseOverlayScreens() {
    UiFingerCursorDestroy();
    UiFieldMenuIconClose();
    EmuCloseEventBlowIcon();
    EmuCloseBlowIcon();
    UiPartyChangeClose();
    UiNaviHintClose();
    UiDashShoesClose();
}

void AppShutdown() {
    AppCloseArchive();

    GfxReleaseBgTextures();
    GfxFreeBgPaletteBuffers();

    EmuDestroyBlendManager();
    GfxDestroyScreenOffsets();
    GfxDestroyFadeManager();

    UiMesMgrShutdown();
    UiMgrShutdown();

    AppReleaseCharMap();

    CloseOverlayScreens();

    GfxReleaseAllTextureSlots();

    if (AppSoundStartAttempted != 0) SndSystemRelease();
}

void AppDestroyWindow() {
    if (g_context != nullptr) {
        SDL_GL_DeleteContext(g_context);
        g_context = nullptr;
    }
    if (g_window != nullptr) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
}

void AppQuitPath() { AppQuitWithCode(0); }

void AppQuitWithCode(int code) {
    // Past the running flag a screen keeps its layout and pictures when it is destroyed,
    // so the screens still open are closed first: the overlays whose owners hold them by
    // pointer through their own closers, then every other one.
    CloseOverlayScreens();
    UiDestroyAllScreens();
    AppRunningFlag = 0;
    AppShutdown();
    AppSaveSettingsFile();
    AppDestroyWindow();
    SDL_Quit();
    store::Shutdown();
    std::fflush(stdout);
    std::exit(code);
}

}  // extern "C"
