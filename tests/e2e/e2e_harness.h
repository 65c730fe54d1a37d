// The pieces every end-to-end suite shares: a private X server, one run of the real game
// program on a data set of tools/make_e2e_dataset.py with its state report, keys sent as X
// events, screenshots, and the pending calls it logged.
//
// The game is started under an X server of its own (XServer says why), with a private
// data home, the data set as its working folder's obb/, the silent audio driver and a
// state report (QX7_STATE_REPORT, host/state_report.h). The game paces itself at 60 frames
// a second, so the waits poll the report of an external process rather than step a clock.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/app_test_support.h"
#include "support/private_x_server.h"
#include "support/test_paths.h"

namespace e2e {

namespace fs = std::filesystem;

// Pending names the path reaches that stay pending, as nothing describes what they would
// do; each leaves this list when its real function lands. Any other "[pending]" line
// fails the run.
const std::set<std::string> kPendingBuiltElsewhere = {
    "GfxClearLayerBuffers",        // the machine reset clears the layer buffers
};

struct Report {
    std::map<std::string, std::string> values;
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    long Number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? -1 : std::strtol(it->second.c_str(), nullptr, 10);
    }
    // Host frames spent so far in screen mode `mode` (the "modes" line, "4:96" pairs; a
    // scene that came and went between two reports still counts), or 0.
    long ModeFrames(long mode) const {
        const auto it = values.find("modes");
        if (it == values.end()) return 0;
        std::istringstream in(it->second);
        std::string pair;
        while (in >> pair) {
            const size_t colon = pair.find(':');
            if (colon != std::string::npos && std::strtol(pair.c_str(), nullptr, 10) == mode)
                return std::strtol(pair.c_str() + colon + 1, nullptr, 10);
        }
        return 0;
    }
    std::string Text() const {
        std::string t;
        for (const auto& [k, v] : values) t += k + "=" + v + " ";
        return t;
    }
};

// A command's standard output (empty when it failed).
std::string Capture(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
        pclose(p);
    }
    return out;
}

// A private X server for one game run (tests/support/private_x_server.h says why).
using XServer = testsupport::PrivateXServer;

class Game {
public:
    // `variant`: the data set's folder under E2eDataSet() (tests/CMakeLists.txt).
    explicit Game(const std::string& variant) : dataSet_(fs::path(qx7_test::E2eDataSet()) / variant / "obb") {
        fs::create_directories(dir_.Path() / "work");
        fs::create_directories(dir_.Path() / "data");
        fs::create_directories(dir_.Path() / "run");
        fs::create_directory_symlink(dataSet_, dir_.Path() / "work" / "obb");
    }

    bool HasDisplay() const { return !x_.Display().empty(); }
    bool DataSetBuilt() const { return fs::exists(dataSet_ / "misc/rom.bin.gz"); }
    std::string DataSet() const { return dataSet_.string(); }

    void Start() {
        if (x_.Display().empty()) return;
        std::map<std::string, std::string> env = {
            {"DISPLAY", x_.Display()},
            {"XDG_DATA_HOME", dir_ / "data"},
            {"XDG_RUNTIME_DIR", dir_ / "run"},
            {"HOME", dir_.Path().string()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"SDL_VIDEODRIVER", "x11"},
            {"QX7_STATE_REPORT", ReportPath()},
            // A leak ends the game with LeakSanitizer's exit code, so every quit checks for
            // them. The preloaded library keeps the GL driver loaded until that check
            // (keep_libraries_loaded.c says why) and comes before the sanitizer's
            // runtime; the TLS setting is the test entries' own (scripts/run-test-entry).
            {"LD_PRELOAD", qx7_test::KeepLoadedLibrary()},
            {"ASAN_OPTIONS", "detect_leaks=1:intercept_tls_get_addr=0:verify_asan_link_order=0"},
        };
        apptest::StartProcess(process_, apptest::GameProgramPath(), env, dir_ / "work", dir_.Path().string());
    }

    // Whether the game still runs; once it has ended, its exit code is kept (-1 for a
    // signal). A check that finds it ended reaps it, so the code must be kept here.
    bool Running() {
        if (process_.pid <= 0) return false;
        int status = 0;
        if (waitpid(process_.pid, &status, WNOHANG) != process_.pid) return true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        process_.pid = -1;
        return false;
    }
    std::string Out() const { return process_.Out(); }
    std::string Err() const {
        std::ifstream in(process_.errPath);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Closes the game (SIGTERM reaches it as a quit event) and answers its exit code, or
    // -1 when it ended on a signal or did not end within 30 seconds.
    int Quit() {
        if (!Running()) return exitCode_;
        kill(process_.pid, SIGTERM);
        exitCode_ = process_.Wait(30);
        return exitCode_;
    }

    // Starts the game again after it has ended, with the same data home; the last run's
    // state report goes first.
    void Restart() {
        if (Running()) return;
        fs::remove(ReportPath());
        Start();
    }

    std::string ReportPath() const { return dir_ / "state"; }
    // The private XDG_DATA_HOME the game runs with.
    fs::path DataHome() const { return dir_.Path() / "data"; }
    Report ReadReport() const {
        Report r;
        std::ifstream in(ReportPath());
        std::string line;
        while (std::getline(in, line)) {
            const size_t space = line.find(' ');
            if (space != std::string::npos) r.values[line.substr(0, space)] = line.substr(space + 1);
        }
        return r;
    }

    // Polls the report until `done` holds, the game ends or `seconds` pass.
    bool WaitFor(const std::function<bool(const Report&)>& done, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(ReadReport())) return true;
            if (!Running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Where the screenshot `name` taken by ScreenColours is kept for the run.
    std::string ScreenshotPath(const std::string& name) const { return dir_ / (name + ".png"); }

    // The number of distinct colours on the X screen now (0 when no screenshot was taken).
    long ScreenColours(const std::string& name) {
        const std::string shot = ScreenshotPath(name);
        if (Run("import -window root 'png:" + shot + "' 2>/dev/null") != 0) return 0;
        return std::strtol(Capture(OnDisplay("convert '" + shot + "' -format '%k' info: 2>/dev/null")).c_str(), nullptr, 10);
    }

    // Gives the game's window the keyboard focus; false when it has no window.
    bool FocusWindow() {
        const std::string window = Capture(OnDisplay("xdotool search --pid " + std::to_string(process_.pid) + " 2>/dev/null | head -n 1"));
        if (window.empty()) return false;
        const std::string id = window.substr(0, window.find('\n'));
        return Run("xdotool windowfocus --sync " + id + " >/dev/null 2>&1") == 0;
    }

    // Presses one key in the game's window and lets it go after the game has run a few
    // frames with it held, as a player's press lasts: a press and release that reach the
    // game between two of its frames (a busy machine) would never be seen as held.
    bool PressKey(const std::string& key) {
        if (!FocusWindow()) return false;
        const long from = ReadReport().Number("frames");
        if (Run("xdotool keydown " + key + " >/dev/null 2>&1") != 0) return false;
        WaitFor([from](const Report& r) { return r.Number("frames") >= from + 3; }, 5);
        return Run("xdotool keyup " + key + " >/dev/null 2>&1") == 0;
    }

    // Holds a key down in the game's window until ReleaseKey.
    bool HoldKey(const std::string& key) {
        if (!FocusWindow()) return false;
        return Run("xdotool keydown " + key + " >/dev/null 2>&1") == 0;
    }
    void ReleaseKey(const std::string& key) { Run("xdotool keyup " + key + " >/dev/null 2>&1"); }

    // Names of the pending calls the program logged that no other branch is building.
    std::vector<std::string> UnexpectedPendingCalls() const {
        std::vector<std::string> names;
        for (const std::string& line : apptest::Lines(Err())) {
            const std::string prefix = "[pending] ";
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string name = line.substr(prefix.size());
            if (kPendingBuiltElsewhere.count(name) == 0) names.push_back(name);
        }
        return names;
    }

private:
    int exitCode_ = -1;
    // A shell command with the game's display.
    std::string OnDisplay(const std::string& command) const { return "DISPLAY=" + x_.Display() + " " + command; }
    int Run(const std::string& command) const { return std::system(OnDisplay(command).c_str()); }

    fs::path dataSet_;
    XServer x_;
    apptest::TempDir dir_;
    apptest::BackgroundProcess process_;
};


// One run of the game per suite, on the data set `Variant`.
template <const char* Variant>
class GameRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new Game(Variant);
        if (game_->DataSetBuilt()) game_->Start();
    }
    static void TearDownTestSuite() {
        game_->Quit();
        delete game_;
        game_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(game_->DataSetBuilt()) << "no data set at " << game_->DataSet();
        ASSERT_TRUE(game_->HasDisplay()) << "no private X server (Xvfb) could be started";
        ASSERT_TRUE(game_->Running()) << "the game is not running; its output:\n" << game_->Out() << game_->Err();
    }
    void TearDown() override {
        EXPECT_EQ(game_->UnexpectedPendingCalls(), std::vector<std::string>{}) << game_->Err();
    }
    static Game* game_;
};
template <const char* Variant>
Game* GameRun<Variant>::game_ = nullptr;

}  // namespace e2e
