// The spine of the game program: process start, game init, the hand-over to the
// translated game, and the orderly release of everything on quit.
//
// Everything here runs on the main thread. After start-up the host regains control
// once per emulated frame through AppRunFrame (app/frame.h) and leaves through the
// quit path of the event pump (AppQuitPath).
#pragma once

#include <cstdint>

#include "store/run_state.h"

struct SDL_Window;

// The product title: the window title and the name of the single-instance guard.
inline constexpr char kAppTitle[] = "Vesperholmandrix";
inline constexpr char kAppInstanceName[] = "VESPERHOLMANDRIX";

// The ROM image and the virtual-pad picture read at game init.
inline constexpr char kAppRomImageName[] = "misc/rom.bin.gz";
inline constexpr char kAppVirtualPadImageName[] = "misc/vpad.bin.gz";

// The windowed size used when the settings hold no usable size, and the size restored
// by the first switch back from a full-screen start.
inline constexpr int kAppDefaultWindowWidth = 640;
inline constexpr int kAppDefaultWindowHeight = 480;
// A settings size outside 1..kAppMaxWindowSize in either dimension is not usable.
inline constexpr int kAppMaxWindowSize = 16384;

extern "C" {

// ---- host state (main thread) ---------------------------------------------------------
// 1 once game init has attempted the sound start (whether or not it succeeded).
extern int32_t AppSoundStartAttempted;
// 1 while the host has suspended the sound system for focus loss.
extern int32_t AppSoundSuspended;
// 1 while the window is in desktop full-screen mode.
extern int32_t AppFullScreenState;

// ---- process start --------------------------------------------------------------------
// The whole start: instance guard, platform services, settings, SDL, window, game init,
// run. 0 after a normal run, 1 on any start-up failure (with one line on standard
// output, none for a second instance). The arguments are not used.
int AppMain(int argc, char** argv);

// SDL video (then joystick and game controller). 0 on success, 1 on failure.
int AppInitSdl();

// Builds the settings path once and reads the settings file; writes one at once when
// the read fails, so a missing file is created with the defaults.
void AppLoadSettingsFile();
// Writes the settings file to the same path.
void AppSaveSettingsFile();
// The settings path built by AppLoadSettingsFile ("" before the first call).
const char* AppGetSettingsPath();

// Window, OpenGL context (swap interval 1), GLEW. 1 on success, 0 on failure (with one
// line on standard output). A size outside 1..kAppMaxWindowSize in either dimension is
// replaced by the default size, so damaged settings cannot stop every start.
int AppCreateWindow(const char* title, int width, int height, int fullScreen);

// Creates the subsystems in their fixed order. 0 on success; 1 when the ROM image
// cannot be loaded, after printing one line that names it and the places searched.
int AppInitGame();
// Fills the hooks the lower layers offer the folders above them: the machine core's
// (through its bridges), the battle code's port to the touch command interface, the
// screen table's rows of the screen classes, the hooks of the UI manager and the
// message window, and the frame's services to the layers below it (store/host_frame.h).
// The process start calls it before anything runs; a test program calls it before its
// tests.
void AppRegisterLayers();

// Run-start display set-up: view size from the settings, window size from the window
// ("display %d %d" on standard output), letterbox viewport, the fixed OpenGL state,
// renderer work textures. Answers 0.
int AppSetupDisplay();

// Display set-up, font, pacing start, machine reset and the translated game. Returns 0,
// and only if the game's top routine returns.
int AppRun();

// The current client size of the game window (0 x 0 without a window).
void AppGetWindowSize(int* width, int* height);
// Presents the back buffer; nothing without a window.
void AppSwapWindow();
// Alt+Enter: switches between a window and desktop full screen. Answers 0.
int AppToggleFullScreen();

// Releases the subsystems in their fixed order (the quit path calls it).
void AppShutdown();
// Deletes the OpenGL context and destroys the window; nothing when there is none.
void AppDestroyWindow();
// The quit path of the event pump: running flag 0, AppShutdown, settings written,
// context and window destroyed, SDL and the platform services shut down, exit code 0.
[[noreturn]] void AppQuitPath();
// The same orderly shut-down, ending the process with `code`.
[[noreturn]] void AppQuitWithCode(int code);

// Loads the ROM image into the emulated ROM region through texture slot 1. Answers 1,
// or 0 after printing one line on standard output that names the image and the places
// searched (missing, unreadable, damaged, or larger than the 8 MB region): the game
// must not start on an empty ROM image.
int AppLoadRomImage();
}

// The current mode size of one display.
struct AppDisplaySize {
    int width;
    int height;
};

// The window size a start asks for: the settings size, replaced by the default size
// when either dimension is unusable (0, negative, above kAppMaxWindowSize); for a
// windowed start each dimension is then clamped on its own to the smallest width and
// height over the displays. A full-screen start is not clamped.
void AppChooseStartWindowSize(int settingsWidth, int settingsHeight, int fullScreen,
                              const AppDisplaySize* displays, int displayCount, int* width, int* height);

// The game window (null before AppCreateWindow and after AppDestroyWindow).
SDL_Window* AppGetWindow();
// The saved windowed size restored when leaving full screen.
void AppGetSavedWindowSize(int* width, int* height);
// Forgets the settings path, so that the next AppLoadSettingsFile or AppSaveSettingsFile
// builds it again from the user data folder of that moment (tests; the program builds
// it once).
void AppForgetSettingsPath();
