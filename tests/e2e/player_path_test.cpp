// The player's path through the real game program, on the synthetic data set that
// tools/make_e2e_dataset.py builds at build time (tests/CMakeLists.txt).
//
// One run of QX7 serves the whole suite: it is started before the first stage, under the
// test run's X server, with a private data home, the data set as its working folder's
// obb/, the silent audio driver and a state report (QX7_STATE_REPORT, host/state_report.h).
// Each stage waits, within a bounded time, for the emulated state it expects in that
// report, then takes a screenshot of the X screen and checks that it is not blank. Keys
// reach the game as X key events (xdotool). The game paces itself at 60 frames a second,
// so the waits poll the report of an external process rather than step a clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/app_test_support.h"
#include "support/test_paths.h"

namespace player_path_test {

namespace {

namespace fs = std::filesystem;

// Pending names the path still reaches that other branches of this wave are building; each
// leaves this list when its real function lands. Any other "[pending]" line fails the run.
const std::set<std::string> kPendingBuiltElsewhere = {
    "GfxClearLayerBuffers",        // the machine reset clears the layer buffers
    "UiNaviHintApplyVisibility",   // the field frame's navigation hint
};

struct Report {
    std::map<std::string, std::string> values;
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    long Number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? -1 : std::strtol(it->second.c_str(), nullptr, 10);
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

class Game {
public:
    Game() {
        fs::create_directories(dir_.Path() / "work");
        fs::create_directories(dir_.Path() / "data");
        fs::create_directories(dir_.Path() / "run");
        fs::create_directory_symlink(fs::path(qx7_test::E2eDataSet()) / "obb", dir_.Path() / "work" / "obb");
    }

    bool DataSetBuilt() const { return fs::exists(fs::path(qx7_test::E2eDataSet()) / "obb/misc/rom.bin.gz"); }

    void Start() {
        std::map<std::string, std::string> env = {
            {"XDG_DATA_HOME", dir_ / "data"},
            {"XDG_RUNTIME_DIR", dir_ / "run"},
            {"HOME", dir_.Path().string()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"SDL_VIDEODRIVER", "x11"},
            {"QX7_STATE_REPORT", ReportPath()},
            // The window-system libraries keep memory until exit; the path is what matters.
            {"ASAN_OPTIONS", "detect_leaks=0"},
        };
        apptest::StartProcess(process_, apptest::GameProgramPath(), env, dir_ / "work", dir_.Path().string());
    }

    bool Running() const { return process_.pid > 0 && waitpid(process_.pid, nullptr, WNOHANG) == 0; }
    pid_t Pid() const { return process_.pid; }
    std::string Out() const { return process_.Out(); }
    std::string Err() const {
        std::ifstream in(process_.errPath);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int Quit() {
        if (!Running()) return process_.Wait(1);
        kill(process_.pid, SIGTERM);  // reaches the game as a quit event
        return process_.Wait(30);
    }

    std::string ReportPath() const { return dir_ / "state"; }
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

    // The number of distinct colours on the X screen now (0 when no screenshot was taken).
    long ScreenColours(const std::string& name) {
        const std::string shot = dir_ / (name + ".png");
        if (std::system(("import -window root 'png:" + shot + "' 2>/dev/null").c_str()) != 0) return 0;
        return std::strtol(Capture("convert '" + shot + "' -format '%k' info: 2>/dev/null").c_str(), nullptr, 10);
    }

    // Presses and releases one key in the game's window.
    bool PressKey(const std::string& key) {
        const std::string window = Capture("xdotool search --pid " + std::to_string(process_.pid) + " 2>/dev/null | head -n 1");
        if (window.empty()) return false;
        const std::string id = window.substr(0, window.find('\n'));
        std::system(("xdotool windowfocus --sync " + id + " >/dev/null 2>&1").c_str());
        return std::system(("xdotool key --delay 80 " + key + " >/dev/null 2>&1").c_str()) == 0;
    }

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
    apptest::TempDir dir_;
    apptest::BackgroundProcess process_;
};

// Screen-mode values of the report (machine/screen_mode.h).
constexpr long kScreenModeField = 1;
constexpr long kScreenModeTitleDemo = 7;

constexpr int kStageSeconds = 45;

class PlayerPath : public testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new Game();
        if (game_->DataSetBuilt()) game_->Start();
    }
    static void TearDownTestSuite() {
        game_->Quit();
        delete game_;
        game_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(game_->DataSetBuilt()) << "no data set at " << qx7_test::E2eDataSet();
        ASSERT_TRUE(game_->Running()) << "the game is not running; its output:\n" << game_->Out() << game_->Err();
    }
    void TearDown() override {
        EXPECT_EQ(game_->UnexpectedPendingCalls(), std::vector<std::string>{}) << game_->Err();
    }
    static Game* game_;
};
Game* PlayerPath::game_ = nullptr;

// The start logo comes up first, then the title-logo scene of the new-game script's 0xA9.
TEST_F(PlayerPath, StartLogoThenTitleScene) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("frames") >= 30; }, kStageSeconds))
        << "no state report; output:\n" << game_->Out() << game_->Err();
    // The logo's 3.5 s have not passed: the machine is still in its start logo, no mode set.
    EXPECT_LT(game_->ReadReport().Number("screen_mode"), kScreenModeField) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("logo"), 2) << "the start logo left the screen blank";

    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeTitleDemo; },
                               kStageSeconds))
        << game_->ReadReport().Text() << game_->Err();
    // Half a second of the scene's layout.
    const long entered = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([entered](const Report& r) { return r.Number("frames") >= entered + 30; }, kStageSeconds));
    EXPECT_GT(game_->ScreenColours("title"), 2) << "the title scene left the screen blank";
}

// The title scene plays to its end without a key: 0xA9 leaves the field on the title's
// map 23, which the data set draws.
//
// The new game itself (0xAB with the title menu's choice "new game", then the script's
// change to map 3 with the leader) needs the title menu, whose screen hooks (UiTitleOpen,
// UiTitleGetState, UiTitleGetChoice) still answer through their pending lines: the menu
// never shows and never gives a choice, so no key can pick "new game" yet.
TEST_F(PlayerPath, TitleSceneEndsOnTheTitleMap) {
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) { return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 23; },
        kStageSeconds))
        << game_->ReadReport().Text() << game_->Err();
    // Half a second later the field still runs. Its picture stays blanked: nothing has
    // loaded the map or faded it in, as the script's way on is the missing title choice.
    const long entered = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([entered](const Report& r) { return r.Number("frames") >= entered + 30; }, kStageSeconds));
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeField);
}

// Closing the window takes the game through its quit path: exit code 0, settings written.
TEST_F(PlayerPath, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

}  // namespace

}  // namespace player_path_test
