// The host frame's working time on the synthetic data set (tools/make_e2e_dataset.py
// --start field), in the release configuration.
//
//   scripts/with-xvfb build/bench/bench/qx7_host_frame_bench [--frames N] [--window WxH] [--data OBB_DIR]
//
// --window resizes the game's window once it is up (without it the window keeps the
// settings' size, 800 x 600 by default): on a software GL the frame's cost grows with the
// pixels drawn.
//
// The program starts the game itself, as QX7's main does (AppMain), in a private working
// folder whose obb/ is the data set, with a private data home and the dummy audio driver,
// on the X display of DISPLAY. A pacing-wait observer (app/frame.h) sees where each host
// frame's pacing wait begins and ends: a frame's working time is the wall time from the end
// of one wait to the beginning of the next, so it holds the game's own routines up to its
// frame wait, the event pump, the VBlank work, the updates, the draw and the swap, and
// nothing of the pacing sleep. Beside it: the part of it spent in the buffer swap (this
// program times SDL_GL_SwapWindow; on a software GL the swap waits for the rasteriser to
// draw the frame's commands and copies the picture to the X server), the main thread's CPU
// time over the same stretch, and the whole process's CPU time per frame (sound and the
// software rasteriser's threads too), that CPU time split by kind of thread, and the main
// thread's CPU time inside the pacing wait (its last millisecond is spent yielding, as a
// zero-millisecond sleep does).
//
// Scenes, each measured over N frames (600 by default) after it has settled:
//   field standing  map 3, the leader at rest on its entry tile
//   bestiary        the handheld-style bestiary's list, a menu drawn on the emulated
//                   picture: reached as a player with a custom button map reaches it (the
//                   confirm key gives the game's menu button on the idle field, the main
//                   menu's Bestiary entry, six steps down), then left with the back key
//   field walking   map 3, the leader walking down and up (arrow keys held in turns)
//   battle          the event battle of map 4's event tile, reached by walking right
//                   through map 3's exit column
// Keys reach the game as SDL key events pushed into its queue. After the last scene the
// figures are printed and the game leaves through its quit path.
//
// The custom button map is the game's own configuration (work RAM 0x02001D50-0x02001D54,
// which a loaded game or the config menu sets): the bench writes it once the first map is
// up and sets the map up from it as the next map cycle would (FldSetUpButtonMap). The
// bestiary's graphics and texts are the data set's obb/program/ (tools/
// e2e_dataset_handheld.py), which the game reads from its data folder as QX7 does.
#include <GL/glew.h>
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/frame.h"
#include "app/frame_draw.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/buttons.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kModeField = 1;
constexpr uint8_t kModeBattle = 6;
constexpr uint8_t kModeMenus = 16;
// Frames a scene may take to come up before the run gives up.
constexpr long kSceneTimeoutFrames = 60 * 60;
// Frames left to settle before measuring: the field's fade-in, the battle's opening.
constexpr long kFieldSettleFrames = 90;
constexpr long kBattleSettleFrames = 180;
// Frames each arrow key is held while walking.
constexpr long kWalkTurnFrames = 48;
// Frames between two key taps in the menus, and how long a tap holds its key.
constexpr long kTapFrames = 16;
constexpr long kTapHoldFrames = 6;
// Frames the main menu and the bestiary are given to fade in.
constexpr long kMenuSettleFrames = 60;
// The custom button map: raw A (the confirm key) gives action 3, the menu button.
constexpr uint32_t kPadConfig = 0x02001D54;
constexpr uint8_t kCustomMapBit = 0x40;
constexpr uint32_t kCustomMap = 0x02001D50;
constexpr uint8_t kCustomMapBytes[4] = {0x32, 0x34, 0x56, 0x06};

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Sample {
    double wallMs;
    double threadMs;
    double swapMs;
    double waitThreadMs;  // the main thread's CPU time in the pacing wait that followed
};

// CPU seconds of the process's threads by kind: the name without its number, the main
// thread as "main" (from /proc, in clock ticks).
using ThreadCpu = std::map<std::string, double>;

ThreadCpu ReadThreadCpu() {
    ThreadCpu cpu;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    const std::string self = std::to_string(getpid());
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
        std::ifstream in(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::string name = stat.substr(open + 1, close - open - 1);
        if (task.path().filename() == self) name = "main";
        while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '-' ||
                                 name.back() == ':' || name.back() == '_'))
            name.pop_back();
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double ticks = 0.0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::strtod(field.c_str(), nullptr);  // utime, stime
        cpu[name] += ticks / tick;
    }
    return cpu;
}

struct SceneFigures {
    const char* name;
    std::vector<Sample> samples;
    double processCpuMs = 0.0;  // per frame, whole frame cycle, every thread
    uint32_t drawn = 0;
    ThreadCpu threadCpuMs;      // per frame, by kind of thread
};

enum class Phase {
    kWaitField,
    kSettleStanding,
    kStanding,
    kToMainMenu,
    kToBestiary,
    kSettleBestiary,
    kBestiary,
    kBackToField,
    kWalking,
    kToBattle,
    kSettleBattle,
    kBattle,
    kDone
};

bool Measuring(Phase phase) {
    return phase == Phase::kStanding || phase == Phase::kBestiary || phase == Phase::kWalking || phase == Phase::kBattle;
}

struct Run {
    long frames = 600;
    int windowWidth = 0;  // 0: the window size of the settings
    int windowHeight = 0;
    Phase phase = Phase::kWaitField;
    long phaseFrames = 0;  // frames since the phase began
    long totalFrames = 0;
    // Clocks at the end of the last pacing wait.
    double wallAtWaitEnd = -1.0;
    double threadAtWaitEnd = 0.0;
    double threadAtWaitBegin = -1.0;
    double swapSinceWaitEnd = 0.0;  // seconds in the buffer swap in this frame
    double processAtPhaseStart = 0.0;
    ThreadCpu threadsAtPhaseStart;
    uint32_t drawnAtPhaseStart = 0;
    SDL_Scancode heldKey = SDL_SCANCODE_UNKNOWN;
    std::vector<SceneFigures> scenes;
    fs::path home;
};

Run g_run;

void SendKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}

void Hold(SDL_Scancode code) {
    if (g_run.heldKey == code) return;
    if (g_run.heldKey != SDL_SCANCODE_UNKNOWN) SendKey(g_run.heldKey, false);
    g_run.heldKey = code;
    if (code != SDL_SCANCODE_UNKNOWN) SendKey(code, true);
}

// Taps the keys of `keys` one after the other, one every kTapFrames frames of the phase
// from its frame `from` on; true once the last has been let go.
bool TapKeys(long from, std::initializer_list<SDL_Scancode> keys) {
    if (g_run.phaseFrames < from) return false;
    const long tap = (g_run.phaseFrames - from) / kTapFrames, at = (g_run.phaseFrames - from) % kTapFrames;
    if (tap >= static_cast<long>(keys.size())) return true;
    const SDL_Scancode key = keys.begin()[tap];
    if (at == 0) SendKey(key, true);
    if (at == kTapHoldFrames) SendKey(key, false);
    return false;
}

void Enter(Phase phase) {
    g_run.phase = phase;
    g_run.phaseFrames = 0;
    g_run.processAtPhaseStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    g_run.threadsAtPhaseStart = ReadThreadCpu();
    g_run.drawnAtPhaseStart = AppDrawnFrameCounter;
}

void BeginScene(const char* name, Phase phase) {
    Enter(phase);
    g_run.scenes.push_back(SceneFigures{name, {}, 0.0, 0, {}});
    g_run.scenes.back().samples.reserve(static_cast<size_t>(g_run.frames));
}

// Ends the scene after its last sample: process CPU per frame and frames drawn.
void EndScene() {
    SceneFigures& scene = g_run.scenes.back();
    scene.processCpuMs = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - g_run.processAtPhaseStart) * 1000.0 /
                         static_cast<double>(scene.samples.size());
    scene.drawn = AppDrawnFrameCounter - g_run.drawnAtPhaseStart;
    for (const auto& [name, seconds] : ReadThreadCpu()) {
        const auto before = g_run.threadsAtPhaseStart.find(name);
        const double used = seconds - (before == g_run.threadsAtPhaseStart.end() ? 0.0 : before->second);
        if (used > 0.0) scene.threadCpuMs[name] = used * 1000.0 / static_cast<double>(scene.samples.size());
    }
}

// The value at fraction q of the sorted values (nearest rank).
double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(q * static_cast<double>(values.size()) + 0.999999);
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void PrintFigures() {
    std::printf("\nhost frame working time (wall, end of one pacing wait to the start of the next), ms\n");
    std::printf("%-16s %6s %8s %8s %8s %8s | %-17s | %-17s | %10s %6s\n", "scene", "frames", "median", "p99",
                "mean", "max", "of it in the swap", "main thread CPU", "process", "drawn");
    std::printf("%-16s %6s %8s %8s %8s %8s | %8s %8s | %8s %8s | %10s %6s\n", "", "", "", "", "", "", "median",
                "p99", "median", "p99", "CPU/frame", "");
    for (const SceneFigures& scene : g_run.scenes) {
        std::vector<double> wall, thread, swap;
        for (const Sample& s : scene.samples) {
            wall.push_back(s.wallMs);
            thread.push_back(s.threadMs);
            swap.push_back(s.swapMs);
        }
        double sum = 0.0;
        for (double w : wall) sum += w;
        std::printf("%-16s %6zu %8.3f %8.3f %8.3f %8.3f | %8.3f %8.3f | %8.3f %8.3f | %10.3f %6u\n", scene.name,
                    wall.size(), Median(wall), Quantile(wall, 0.99), sum / static_cast<double>(wall.size()),
                    *std::max_element(wall.begin(), wall.end()), Median(swap), Quantile(swap, 0.99), Median(thread),
                    Quantile(thread, 0.99), scene.processCpuMs, scene.drawn);
    }
    std::printf("\nmain thread CPU in the pacing wait (mean, ms a frame):");
    for (const SceneFigures& scene : g_run.scenes) {
        double sum = 0.0;
        for (const Sample& s : scene.samples) sum += s.waitThreadMs;
        std::printf("  %s %.3f", scene.name, sum / static_cast<double>(scene.samples.size()));
    }
    std::printf("\n");
    std::printf("\nCPU per frame by thread (ms, from /proc in clock ticks)\n");
    for (const SceneFigures& scene : g_run.scenes) {
        std::printf("%-16s", scene.name);
        for (const auto& [name, ms] : scene.threadCpuMs) std::printf("  %s %.3f", name.c_str(), ms);
        std::printf("\n");
    }
    std::fflush(stdout);
}

void Fail(const char* what) {
    std::printf("host frame bench: %s (screen mode %u, map %u, leader tile %u %u, after %ld frames)\n", what,
                static_cast<unsigned>(EmuScreenMode), static_cast<unsigned>(wram::kFieldMapNumber.Get()),
                static_cast<unsigned>(wram::kPartyTileX.Get()), static_cast<unsigned>(wram::kPartyTileY.Get()),
                g_run.totalFrames);
    if (!g_run.scenes.empty() && !g_run.scenes.back().samples.empty()) PrintFigures();
    AppQuitWithCode(1);
}

// What draws: the GL renderer and the window's drawable size.
void PrintRenderer() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    std::printf("host frame bench: GL renderer %s, drawable %d x %d\n",
                renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "(none)", w, h);
    std::fflush(stdout);
}

bool EventEnded() {
    return wram::kEventAddressHigh.Get() == 0xFA && wram::kEventAddressMid.Get() == 0 &&
           wram::kEventAddressLow.Get() == 0;
}

// A frame's work is over: take its sample when a scene is measured.
void OnWaitBegins() {
    if (g_run.wallAtWaitEnd < 0.0) return;
    const double wall = Seconds(CLOCK_MONOTONIC);
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID);
    g_run.threadAtWaitBegin = thread;
    if (Measuring(g_run.phase)) {
        g_run.scenes.back().samples.push_back(
            Sample{(wall - g_run.wallAtWaitEnd) * 1000.0, (thread - g_run.threadAtWaitEnd) * 1000.0,
                   g_run.swapSinceWaitEnd * 1000.0, 0.0});
    }
}

// The wait is over and the next frame's work begins: steer the game, then start the clocks.
void OnWaitEnds() {
    if (g_run.threadAtWaitBegin >= 0.0 && !g_run.scenes.empty() && g_run.phase != Phase::kDone) {
        std::vector<Sample>& samples = g_run.scenes.back().samples;
        if (!samples.empty() && samples.back().waitThreadMs == 0.0)
            samples.back().waitThreadMs = (Seconds(CLOCK_THREAD_CPUTIME_ID) - g_run.threadAtWaitBegin) * 1000.0;
    }
    ++g_run.totalFrames;
    ++g_run.phaseFrames;
    const uint8_t mode = EmuScreenMode;
    const bool measuring = Measuring(g_run.phase);
    if (measuring && AppFocusState != kAppFocusHeld) Fail("the game window lost the focus while measuring");
    switch (g_run.phase) {
        case Phase::kWaitField:
            if (g_run.phaseFrames == 1) {
                if (g_run.windowWidth > 0)
                    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), g_run.windowWidth, g_run.windowHeight);
            } else if (g_run.phaseFrames == 2) {
                PrintRenderer();
            }
            if (mode == kModeField && wram::kFieldMapNumber.Get() == 3 && EventEnded()) Enter(Phase::kSettleStanding);
            else if (g_run.phaseFrames > kSceneTimeoutFrames) Fail("the first field map never came up");
            break;
        case Phase::kSettleStanding:
            if (g_run.phaseFrames >= kFieldSettleFrames) BeginScene("field standing", Phase::kStanding);
            break;
        case Phase::kStanding:
            if (static_cast<long>(g_run.scenes.back().samples.size()) >= g_run.frames) {
                EndScene();
                Enter(Phase::kToMainMenu);
                EmuMapWrite8(kPadConfig, EmuMapRead8(kPadConfig) | kCustomMapBit);
                for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(kCustomMap + i, kCustomMapBytes[i]);
                FldSetUpButtonMap();
            }
            break;
        case Phase::kToMainMenu:
            // The confirm key, which the custom map makes the menu button, until the menus
            // are up.
            if (mode != kModeMenus) {
                if (g_run.phaseFrames % kTapFrames == 1) SendKey(SDL_SCANCODE_RETURN, true);
                if (g_run.phaseFrames % kTapFrames == 1 + kTapHoldFrames) SendKey(SDL_SCANCODE_RETURN, false);
                if (g_run.phaseFrames > kSceneTimeoutFrames) Fail("the mapped confirm key never opened the main menu");
            } else {
                SendKey(SDL_SCANCODE_RETURN, false);
                Enter(Phase::kToBestiary);
            }
            break;
        case Phase::kToBestiary:
            if (AppIsMenuKeyRegister() != 0) {
                SendKey(SDL_SCANCODE_RETURN, false);  // the bestiary may open before its tap ends
                Enter(Phase::kSettleBestiary);
            } else if (TapKeys(kMenuSettleFrames, {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                                SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}) &&
                       g_run.phaseFrames > kMenuSettleFrames + 8 * kTapFrames) {
                Fail("the main menu's Bestiary entry never opened the handheld-style bestiary");
            }
            break;
        case Phase::kSettleBestiary:
            if (AppIsMenuKeyRegister() == 0) Fail("the bestiary ended before it was measured");
            if (g_run.phaseFrames >= kMenuSettleFrames) BeginScene("bestiary", Phase::kBestiary);
            break;
        case Phase::kBestiary:
            if (AppIsMenuKeyRegister() == 0) Fail("the bestiary ended while it was measured");
            if (static_cast<long>(g_run.scenes.back().samples.size()) >= g_run.frames) {
                EndScene();
                Enter(Phase::kBackToField);
            }
            break;
        case Phase::kBackToField:
            // The back key leaves the bestiary and then the menus it hands on to.
            if (mode == kModeField && wram::kFieldMapNumber.Get() == 3 && EventEnded() &&
                g_run.phaseFrames > kMenuSettleFrames) {
                SendKey(SDL_SCANCODE_BACKSPACE, false);
                BeginScene("field walking", Phase::kWalking);
                Hold(SDL_SCANCODE_DOWN);
            } else if (mode != kModeField) {
                if (g_run.phaseFrames % (2 * kTapFrames) == 1) SendKey(SDL_SCANCODE_BACKSPACE, true);
                if (g_run.phaseFrames % (2 * kTapFrames) == 1 + kTapHoldFrames) SendKey(SDL_SCANCODE_BACKSPACE, false);
                if (g_run.phaseFrames > kSceneTimeoutFrames) Fail("the back key never led from the bestiary to the field");
            }
            break;
        case Phase::kWalking:
            if (mode != kModeField || wram::kFieldMapNumber.Get() != 3) Fail("walking left the field map");
            if (static_cast<long>(g_run.scenes.back().samples.size()) >= g_run.frames) {
                EndScene();
                Enter(Phase::kToBattle);
                Hold(SDL_SCANCODE_RIGHT);
            } else if (g_run.phaseFrames % kWalkTurnFrames == 0) {
                Hold((g_run.phaseFrames / kWalkTurnFrames) % 2 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
            }
            break;
        case Phase::kToBattle:
            if (mode == kModeBattle) {
                Hold(SDL_SCANCODE_UNKNOWN);
                Enter(Phase::kSettleBattle);
            } else if (g_run.phaseFrames > kSceneTimeoutFrames) {
                Fail("walking right never reached the battle of map 4");
            }
            break;
        case Phase::kSettleBattle:
            if (mode != kModeBattle) Fail("the battle ended before it was measured");
            if (g_run.phaseFrames >= kBattleSettleFrames) BeginScene("battle", Phase::kBattle);
            break;
        case Phase::kBattle:
            if (mode != kModeBattle) Fail("the battle ended while it was measured");
            if (static_cast<long>(g_run.scenes.back().samples.size()) >= g_run.frames) {
                EndScene();
                g_run.phase = Phase::kDone;
                PrintFigures();
                AppQuitWithCode(0);
            }
            break;
        case Phase::kDone:
            break;
    }
    g_run.swapSinceWaitEnd = 0.0;
    g_run.threadAtWaitEnd = Seconds(CLOCK_THREAD_CPUTIME_ID);
    g_run.wallAtWaitEnd = Seconds(CLOCK_MONOTONIC);
}

void OnPacingWait(int waiting) {
    if (waiting) OnWaitBegins();
    else OnWaitEnds();
}

void RemoveHome() {
    std::error_code ignored;
    if (!g_run.home.empty()) fs::remove_all(g_run.home, ignored);
}

fs::path DefaultDataSet() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("e2e-data/field/obb") : self.parent_path() / "e2e-data" / "field" / "obb";
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qx7_host_frame_bench [--frames N] [--window WxH] [--data OBB_DIR]"
                 "  (needs DISPLAY: scripts/with-xvfb)\n");
    return 2;
}

}  // namespace

// The buffer swap, timed. On a software GL the swap is where the frame waits for the
// rasteriser to finish the previous frame's drawing and copies the picture to the X
// server. This definition takes the place of SDL's for the whole program.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    const double start = Seconds(CLOCK_MONOTONIC);
    if (real != nullptr) real(window);
    g_run.swapSinceWaitEnd += Seconds(CLOCK_MONOTONIC) - start;
}

int main(int argc, char** argv) {
    fs::path data = DefaultDataSet();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            g_run.frames = std::strtol(argv[++i], nullptr, 10);
            if (g_run.frames < 1 || g_run.frames > 100000) return Usage();
        } else if (arg == "--window" && i + 1 < argc) {
            int& w = g_run.windowWidth;
            int& h = g_run.windowHeight;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 4096 || h > 4096) return Usage();
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            return Usage();
        }
    }
    std::error_code error;
    data = fs::absolute(data, error);
    if (error || !fs::exists(data / "misc/rom.bin.gz")) {
        std::fprintf(stderr, "qx7_host_frame_bench: no data set at %s (make bench builds it)\n", data.c_str());
        return 1;
    }
    // The handheld-style menus' texts, fonts and window graphics, which the game reads
    // from the data folder's program/ as it starts.
    if (!fs::exists(data / "program")) {
        std::fprintf(stderr, "qx7_host_frame_bench: the data set has no program data (make bench builds it)\n");
        return 1;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "qx7_host_frame_bench: no DISPLAY; run it under scripts/with-xvfb\n");
        return 1;
    }

    // A private home: settings, saves and the single-instance lock of this run only.
    char pattern[] = "/tmp/qx7-frame-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("qx7_host_frame_bench: mkdtemp");
        return 1;
    }
    g_run.home = pattern;
    std::atexit(RemoveHome);
    for (const char* sub : {"work", "data", "run"}) fs::create_directories(g_run.home / sub);
    fs::create_directory_symlink(data, g_run.home / "work" / "obb");
    setenv("XDG_DATA_HOME", (g_run.home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_run.home / "run").c_str(), 1);
    setenv("HOME", g_run.home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    fs::current_path(g_run.home / "work");

    std::printf("host frame bench: %ld frames a scene, data set %s\n", g_run.frames, data.c_str());
    std::fflush(stdout);
    AppSetPacingWaitObserver(&OnPacingWait);
    char name[] = "QX7";
    char* args[] = {name, nullptr};
    return AppMain(1, args);
}
