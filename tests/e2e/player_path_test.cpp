// The player's path through the real game program, on the synthetic data set that
// tools/make_e2e_dataset.py builds at build time (tests/CMakeLists.txt).
//
// One run of QX7 serves a whole suite: it is started before the first stage, under an X
// server of its own (XServer below says why), with a private data home, the data set as
// its working folder's obb/, the silent audio driver and a state report (QX7_STATE_REPORT,
// host/state_report.h). Each stage waits, within a bounded time, for the emulated state it
// expects in that report, and most take a screenshot of the X screen and check that it is
// not blank. Keys reach the game as X key events (xdotool). The game paces itself at 60
// frames a second, so the waits poll the report of an external process rather than step
// a clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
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
#include "support/test_paths.h"

namespace player_path_test {

namespace {

namespace fs = std::filesystem;

// Pending names the path still reaches that other branches of this wave are building; each
// leaves this list when its real function lands. Any other "[pending]" line fails the run.
const std::set<std::string> kPendingBuiltElsewhere = {
    "GfxClearLayerBuffers",        // the machine reset clears the layer buffers
    "UiNaviHintApplyVisibility",   // the field frame's navigation hint
    "AppSetPlayState",             // the title presentation's play state
    "GfxIsPartyFigureEffectActive",  // the battle's party figure effect
    "MenuRunMain",                 // the main menu's runner
    "UiNaviMapShow",               // the world map's navigation map
    "UiTitleOpen",                 // the title menu's screen hooks
    "UiTitleClose",
    "UiTitleGetState",
    "UiTitleGetChoice",
    "UiTitleSetCursor",
    "UiTitleCornerSetButton",
    "UiTitleCornerIsFirst",
    "UiTitleCornerIsSecond",
    "UiTitleCornerClearSelection",
};

struct Report {
    std::map<std::string, std::string> values;
    std::string Value(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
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

// A private X server for one game run. The test run's own server is shared with tests
// that open windows of their own; each new window takes the keyboard focus, and a game
// that loses the focus pauses (as it should), which would stall the path at random.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            if (fds[1] != 3) {
                dup2(fds[1], 3);
                close(fds[1]);
            }
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n > 0) number.append(c, static_cast<size_t>(n));
            else if (n == 0) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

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
            // The window-system libraries keep memory until exit; the path is what matters.
            {"ASAN_OPTIONS", "detect_leaks=0"},
        };
        apptest::StartProcess(process_, apptest::GameProgramPath(), env, dir_ / "work", dir_.Path().string());
    }

    // Whether the game still runs; once it has ended, its exit code is kept (-1 for a
    // signal).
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

    // Presses and releases one key in the game's window.
    bool PressKey(const std::string& key) {
        if (!FocusWindow()) return false;
        return Run("xdotool key --delay 150 " + key + " >/dev/null 2>&1") == 0;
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

// Screen-mode values of the report (machine/screen_mode.h).
constexpr long kScreenModeField = 1;
constexpr long kScreenModeTitleDemo = 7;
constexpr long kScreenModeBattle = 6;
constexpr long kScreenModeOpening = 12;
constexpr long kScreenModeMenus = 16;
constexpr long kScreenModeEnding = 17;

constexpr int kStageSeconds = 45;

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

constexpr char kTitleDataSet[] = "title";
constexpr char kFieldDataSet[] = "field";
constexpr char kOpeningDataSet[] = "opening";
constexpr char kEndingDataSet[] = "ending";
constexpr char kWorldMapDataSet[] = "worldmap";

// The player's path from the start: logo, title, new game.
using PlayerPath = GameRun<kTitleDataSet>;
// The path after the title, on the data set whose new-game script leaves the title out:
// the field, walking, the menus. The title menu cannot give "new game" yet (see
// EnterDuringTheTitleSceneOpensTheTitleMenu); this run covers what follows it meanwhile.
using NewGame = GameRun<kFieldDataSet>;
// Scripted jumps of the data set's new-game script to the opening, the ending and the
// world map.
using Opening = GameRun<kOpeningDataSet>;
using Ending = GameRun<kEndingDataSet>;
using WorldMap = GameRun<kWorldMapDataSet>;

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

// The confirm key (Enter) during the title scene skips it: 0xA9 opens the title menu,
// which runs in the menu system (screen mode 16).
//
// The title menu's screen hooks (UiTitleOpen, UiTitleGetState, UiTitleGetChoice and the
// corner hooks) still answer through their pending lines: the menu shows nothing and never
// gives a choice, so "new game" cannot be picked yet and the path stops here. The data
// set's script goes on, once it can, with 0xAB and a change to field map 3.
TEST_F(PlayerPath, EnterDuringTheTitleSceneOpensTheTitleMenu) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeTitleDemo) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->PressKey("Return")) << "xdotool found no window of the game";
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeMenus; },
                               kStageSeconds))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->ReadReport().Number("map"), 23);  // the title's map
}

// Closing the window takes the game through its quit path: exit code 0.
TEST_F(PlayerPath, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

// The new-game script sets up character 0 as the party's leader and changes to field
// map 3 at tile (8, 8); the map loads, fades in and shows.
TEST_F(NewGame, TheFirstFieldMapShowsWithTheLeaderOnItsEntryTile) {
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 3 && r.Value("event") == "FA0000";
        },
        kStageSeconds))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->ReadReport().Value("leader_tile"), "8 8");
    // Half a second for the fade-in.
    const long entered = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([entered](const Report& r) { return r.Number("frames") >= entered + 30; }, kStageSeconds));
    EXPECT_GT(game_->ScreenColours("field"), 2) << "the field map left the screen blank";
}

// The leader's tile in a report, or (-1, -1).
std::pair<int, int> LeaderTile(const Report& r) {
    int x = -1, y = -1;
    const auto it = r.values.find("leader_tile");
    if (it != r.values.end()) std::istringstream(it->second) >> x >> y;
    return {x, y};
}

// Walking up from (8, 8), the leader stops below the object standing at (8, 5); the
// action key (Enter) facing it runs the object's event script (at 0x0200 of the event
// bank: message 1, then a wait), which ends again.
//
// The message itself shows nothing: its text would come from the message text block the
// original program carries, which no registration call of this program gives yet.
TEST_F(NewGame, TheActionKeyFacingAnObjectRunsItsEvent) {
    ASSERT_TRUE(game_->HoldKey("Up"));
    const bool below = game_->WaitFor([](const Report& r) { return LeaderTile(r) == std::make_pair(8, 6); }, kStageSeconds);
    // It stays there: the object blocks the next step.
    const long reached = game_->ReadReport().Number("frames");
    game_->WaitFor([reached](const Report& r) { return r.Number("frames") >= reached + 20; }, kStageSeconds);
    game_->ReleaseKey("Up");
    ASSERT_TRUE(below) << game_->ReadReport().Text();
    EXPECT_EQ(LeaderTile(game_->ReadReport()), std::make_pair(8, 6));

    // Held until the event runs: the leader looks for someone to talk to only every fourth
    // frame, which a short press can miss on a slow machine.
    ASSERT_TRUE(game_->HoldKey("Return"));
    const bool talked = game_->WaitFor(
        [](const Report& r) { return r.Value("event").rfind("FA02", 0) == 0; },
        kStageSeconds);
    game_->ReleaseKey("Return");
    ASSERT_TRUE(talked) << game_->ReadReport().Text() << game_->Err();
    EXPECT_TRUE(game_->WaitFor([](const Report& r) { return r.Value("event") == "FA0000"; },
                               kStageSeconds))
        << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("talked"), 2);
}

// Held arrow keys walk the leader: right, then down.
TEST_F(NewGame, ArrowKeysWalkTheLeader) {
    const auto [x0, y0] = LeaderTile(game_->ReadReport());
    ASSERT_GE(x0, 0) << game_->ReadReport().Text();

    ASSERT_TRUE(game_->HoldKey("Right"));
    const bool right = game_->WaitFor(
        [x0 = x0, y0 = y0](const Report& r) { return LeaderTile(r).first >= x0 + 2 && LeaderTile(r).second == y0; },
        kStageSeconds);
    game_->ReleaseKey("Right");
    ASSERT_TRUE(right) << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().Value("map"), "3");

    ASSERT_TRUE(game_->HoldKey("Down"));
    const bool down =
        game_->WaitFor([y0 = y0](const Report& r) { return LeaderTile(r).second >= y0 + 2; }, kStageSeconds);
    game_->ReleaseKey("Down");
    EXPECT_TRUE(down) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("walked"), 2);
}

// The menu key (Escape) on the field opens the main menu through the menu system; when it
// closes, the field comes back on the same map with the leader on the same tile.
//
// The main menu's runner (MenuRunMain) still answers through its pending line and returns
// at once, so its items, status and equipment pages and the save menu behind it cannot be
// reached yet; once it is real, a second Escape (back) closes it here.
TEST_F(NewGame, TheMenuKeyOpensTheMainMenuAndTheFieldComesBack) {
    // The last step of the walk ends first: the same tile over a third of a second.
    Report before = game_->ReadReport();
    for (int i = 0; i < 20; ++i) {
        const long f = before.Number("frames");
        ASSERT_TRUE(game_->WaitFor([f](const Report& r) { return r.Number("frames") >= f + 20; }, kStageSeconds));
        const Report now = game_->ReadReport();
        const bool still = LeaderTile(now) == LeaderTile(before);
        before = now;
        if (still) break;
    }
    ASSERT_EQ(before.Number("screen_mode"), kScreenModeField) << before.Text();
    ASSERT_TRUE(game_->PressKey("Escape"));
    ASSERT_TRUE(game_->WaitFor(
        [this](const Report& r) {
            return r.Number("screen_mode") == kScreenModeMenus ||
                   game_->Err().find("[pending] MenuRunMain") != std::string::npos;
        },
        kStageSeconds))
        << game_->ReadReport().Text() << game_->Err();
    for (int i = 0; i < 5 && game_->ReadReport().Number("screen_mode") == kScreenModeMenus; ++i) {
        game_->PressKey("Escape");
        game_->WaitFor([](const Report& r) { return r.Number("screen_mode") != kScreenModeMenus; }, 5);
    }
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeField; }, kStageSeconds))
        << game_->ReadReport().Text();
    const long back = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([back](const Report& r) { return r.Number("frames") >= back + 30; }, kStageSeconds));
    const Report after = game_->ReadReport();
    EXPECT_EQ(after.Number("map"), 3) << after.Text();
    EXPECT_EQ(LeaderTile(after), LeaderTile(before)) << after.Text();
    EXPECT_GT(game_->ScreenColours("after-menu"), 2);
}

// Map 3's exit column x = 20 leads to map 4, tile (5, 5): walking right reaches it.
TEST_F(NewGame, TheExitColumnChangesToTheNextMap) {
    ASSERT_TRUE(game_->HoldKey("Right"));
    const bool changed = game_->WaitFor([](const Report& r) { return r.Number("map") == 4; }, kStageSeconds);
    game_->ReleaseKey("Right");
    ASSERT_TRUE(changed) << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.Number("screen_mode") == kScreenModeField && r.Value("leader_tile") == "5 5";
        },
        kStageSeconds))
        << game_->ReadReport().Text();
    // Half a second for the fade-in of the new map.
    const long entered = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([entered](const Report& r) { return r.Number("frames") >= entered + 30; }, kStageSeconds));
    EXPECT_GT(game_->ScreenColours("next-map"), 2) << "the new map left the screen blank";
}

// The event tile (7, 5) of map 4, two steps right of the arrival, starts an event battle:
// the battle display sets up and shows its background.
//
// The battle does not come to its end yet: the data set's formation, monster and
// character records are zeros, no turn is ever taken and no key ends it; fighting it
// needs records for a monster that can be beaten and a party that acts, and the battle
// menus' remaining pending names.
TEST_F(NewGame, TheEventTileStartsABattle) {
    ASSERT_TRUE(game_->HoldKey("Right"));
    const bool started =
        game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeBattle; }, kStageSeconds);
    game_->ReleaseKey("Right");
    ASSERT_TRUE(started) << game_->ReadReport().Text() << game_->Err();
    const long entered = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([entered](const Report& r) { return r.Number("frames") >= entered + 30; }, kStageSeconds));
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeBattle);
    EXPECT_GT(game_->ScreenColours("battle"), 2) << "the battle left the screen blank";
}

TEST_F(NewGame, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

// A scene reached by the data set's scripted jump runs for a second of frames in its own
// screen mode (or has gone on to what follows it), and the program quits cleanly in it.
// Their pictures are not checked: the scenes draw from ROM tables and pictures the data
// set does not hold, so they show black.
void RunsForASecondIn(Game* game, const std::function<bool(long)>& inScene) {
    ASSERT_TRUE(game->WaitFor([&inScene](const Report& r) { return inScene(r.Number("screen_mode")); }, kStageSeconds))
        << game->ReadReport().Text() << game->Err();
    const long entered = game->ReadReport().Number("emu_frames");
    ASSERT_TRUE(game->WaitFor([entered](const Report& r) { return r.Number("emu_frames") >= entered + 60; }, kStageSeconds))
        << game->ReadReport().Text() << game->Err();
    EXPECT_EQ(game->Quit(), 0) << game->Out() << game->Err();
}

TEST_F(Opening, TheOpeningRuns) {
    RunsForASecondIn(game_, [](long mode) { return mode == kScreenModeOpening; });
}

TEST_F(Ending, TheEndingRuns) {
    RunsForASecondIn(game_, [](long mode) { return mode == kScreenModeEnding; });
}

// The world map's views use screen modes 2 to 5 and 8.
TEST_F(WorldMap, TheWorldMapRuns) {
    RunsForASecondIn(game_, [](long mode) { return (mode >= 2 && mode <= 5) || mode == 8; });
}

}  // namespace

}  // namespace player_path_test
