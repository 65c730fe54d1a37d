// The pieces every end-to-end suite shares: a private X server, one run of the real game
// program on a data set of tools/make_e2e_dataset.py with its state report, keys sent as X
// events, screenshots, and the pending calls it logged.
//
// The game is started under an X server of its own (XServer says why), with a private
// data home, the data set as its working folder's obb/, the silent audio driver and a
// state report (QX7_STATE_REPORT, app/state_report.h). The game paces itself at 60 frames
// a second, and on a busy machine it runs slower, so every wait counts the game's own
// frames in its report, never seconds: a stage gets the same emulated time however
// loaded the machine is. The one wall-clock limit is the guard against a hung game: a
// wait gives up when the frame count has not moved for kStallSeconds.
//
// Every key press is confirmed twice: the report must show the key held (the game has
// seen it) and released again before the press counts, and the stages check the state
// the press should cause, pressing again (a bounded number of times) when the game took
// the key at a moment it does not act on it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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

// A wait gives up when the game's frame count stands still this long: a hung or stopped
// game. It is the only wall-clock limit of a run.
constexpr int kStallSeconds = 120;

// Frames within which a key sent to the game must show as held (and, once let go, as
// released) in the report.
constexpr long kKeyFrames = 30;

struct Report {
    std::map<std::string, std::string> values;
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    long Number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? -1 : std::strtol(it->second.c_str(), nullptr, 10);
    }
    // The input driver's buttons held in any frame since the report before (the "input"
    // line), or 0: which keys the game has seen.
    unsigned long Input() const {
        auto it = values.find("input");
        return it == values.end() ? 0 : std::strtoul(it->second.c_str(), nullptr, 16);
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
    // The leader's tile (the "leader_tile" line), or (-1, -1).
    std::pair<int, int> LeaderTile() const {
        int x = -1, y = -1;
        const auto it = values.find("leader_tile");
        if (it != values.end()) std::istringstream(it->second) >> x >> y;
        return {x, y};
    }
    // Whether the screens under the UI manager's root (the "screens" line) include the
    // layout `name` ("FieldMenu_Item").
    bool ShowsScreen(const std::string& name) const {
        const auto it = values.find("screens");
        if (it == values.end()) return false;
        std::istringstream in(it->second);
        std::string screen;
        while (in >> screen)
            if (screen == name) return true;
        return false;
    }
    std::string Text() const {
        std::string t;
        for (const auto& [k, v] : values) t += k + "=" + v + " ";
        return t;
    }
};

// A command's standard output (empty when it failed).
inline std::string Capture(const std::string& command) {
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

// One `xdotool -` process that sends the run's key events: it takes a command a line and
// carries it out at once. Starting xdotool for every event takes up to a second on a busy
// machine, and a key let go that late is held for dozens of frames, long enough for the
// game's key repeat to step a cursor twice.
class KeySender {
public:
    explicit KeySender(std::string display) : display_(std::move(display)) {}
    ~KeySender() { Stop(); }
    KeySender(const KeySender&) = delete;
    KeySender& operator=(const KeySender&) = delete;

    // Sends `command` ("keydown Return") and answers once xdotool has carried it out;
    // false when xdotool cannot be started or does not answer (a second process is tried).
    bool Send(const std::string& command) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd_ < 0 && !Start()) return false;
            if (SendAndAcknowledge(command)) return true;
            Stop();
        }
        return false;
    }

private:
    bool Start() {
        // The environment with the game's display, made before the fork: the child only
        // calls what is safe between a fork and an exec.
        std::vector<std::string> entries = {"DISPLAY=" + display_};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) entries.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& entry : entries) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char program[] = "xdotool", script[] = "-";
        char* argv[] = {program, script, nullptr};
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pair[1], 0);
            dup2(pair[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            execvpe(program, argv, envp.data());
            _exit(127);
        }
        close(pair[1]);
        if (pid_ < 0) {
            close(pair[0]);
            return false;
        }
        fd_ = pair[0];
        return true;
    }
    void Stop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    // The command, then one that prints a line: its line shows that the command is done.
    bool SendAndAcknowledge(const std::string& command) {
        const std::string text = command + "\ngetmouselocation\n";
        if (send(fd_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) return false;
        std::string answer;
        while (answer.find("x:") == std::string::npos || answer.back() != '\n') {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, kStallSeconds * 1000) <= 0) return false;
            char buffer[256];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            answer.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    std::string display_;
    pid_t pid_ = -1;
    int fd_ = -1;
};

class Game {
public:
    // `variant`: the data set's folder under E2eDataSet() (tests/CMakeLists.txt). With
    // `handheld`, the run starts on a data home that holds the data set's save/data as the
    // local and the cloud copy; the game reads the handheld-style menus' graphics and texts
    // from the data set's obb/program/.
    explicit Game(const std::string& variant, bool handheld = false)
        : dataSet_(fs::path(qx7_test::E2eDataSet()) / variant / "obb"), handheld_(handheld), keys_(x_.Display()) {
        fs::create_directories(dir_.Path() / "work");
        fs::create_directories(dir_.Path() / "data");
        if (handheld_) {
            const fs::path save = dataSet_.parent_path() / "save" / "data";
            fs::create_directories(DataHome() / "QX7" / "remote");
            std::error_code error;
            fs::copy_file(save, DataHome() / "QX7" / "data", error);
            fs::copy_file(save, DataHome() / "QX7" / "remote" / "data", error);
        }
        fs::create_directories(dir_.Path() / "run");
        fs::create_directory_symlink(dataSet_, dir_.Path() / "work" / "obb");
        // The report is replaced whole by a rename: each new one arrives as a move.
        reports_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (reports_ >= 0) inotify_add_watch(reports_, dir_.Path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Game() {
        if (reports_ >= 0) close(reports_);
    }

    bool HasDisplay() const { return !x_.Display().empty(); }
    bool DataSetBuilt() const {
        return fs::exists(dataSet_ / "misc/rom.bin.gz") &&
               (!handheld_ || (fs::exists(dataSet_.parent_path() / "save" / "data") &&
                               fs::exists(dataSet_ / "program")));
    }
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
        for (const auto& [name, value] : environment_) env[name] = value;
        apptest::StartProcess(process_, apptest::GameProgramPath(), env, dir_ / "work", dir_.Path().string());
    }

    // An environment variable of the game's runs from the next start on (on top of those
    // Start sets, which it may replace).
    void SetEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }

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
    // What the current run of the game has printed on standard output and standard error
    // since it started: a start (Restart too) begins both files anew.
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
    // The frame count of the report now (-1 before the first report).
    long Frames() const { return ReadReport().Number("frames"); }

    // Reads every new report until `done` holds for one. False when the game ends, when
    // `frames` frames have passed since the first report this wait read, or when the
    // frame count stands still for kStallSeconds (which is said on the error output).
    bool WaitFor(const std::function<bool(const Report&)>& done, long frames) {
        long first = -1, last = -1;
        auto moved = std::chrono::steady_clock::now();
        for (;;) {
            const Report r = ReadReport();
            if (done(r)) return true;
            const long now = r.Number("frames");
            if (now != last) {
                last = now;
                moved = std::chrono::steady_clock::now();
            }
            if (first < 0) first = now;
            if (first >= 0 && now >= first + frames) return false;
            if (!Running()) return false;
            if (std::chrono::steady_clock::now() - moved > std::chrono::seconds(kStallSeconds)) {
                std::fprintf(stderr, "[e2e] the game's frame count stood at %ld for %d s\n", last, kStallSeconds);
                return false;
            }
            AwaitReport();
        }
    }
    // Lets `n` frames pass.
    bool WaitFrames(long n) {
        const long from = Frames();
        return WaitFor([from, n](const Report& r) { return r.Number("frames") >= from + n; }, n + 1);
    }

    // Where the screenshot `name` taken by ScreenColours is kept for the run.
    std::string ScreenshotPath(const std::string& name) const { return dir_ / (name + ".png"); }

    // The number of distinct colours on the X screen now (0 when no screenshot was taken).
    long ScreenColours(const std::string& name) {
        const std::string shot = ScreenshotPath(name);
        if (Run("import -window root 'png:" + shot + "' 2>/dev/null") != 0) return 0;
        return std::strtol(Capture(OnDisplay("convert '" + shot + "' -format '%k' info: 2>/dev/null")).c_str(), nullptr, 10);
    }

    // The number of distinct colours inside a box of the 480 x 320 virtual screen, in a
    // screenshot of the game's window (kept as ScreenshotPath(name)) cropped to the
    // window's letterboxed 3:2 view; 0 when no screenshot could be taken. A box that a
    // layout fills with one colour shows 1 until a text is drawn over it.
    long ViewColours(const std::string& name, int x, int y, int width, int height) {
        const std::string shot = ScreenshotPath(name);
        const View view = ShootView(shot);
        if (view.width <= 0) return 0;
        const double scale = view.width / 480.0;
        const auto at = [scale](int v) { return static_cast<int>(v * scale); };
        const std::string crop = std::to_string(at(width)) + "x" + std::to_string(at(height)) + "+" +
                                 std::to_string(view.x + at(x)) + "+" + std::to_string(view.y + at(y));
        return std::strtol(
            Capture("convert '" + shot + "' -crop " + crop + " +repage -format '%k' info: 2>/dev/null").c_str(), nullptr,
            10);
    }

    // The emulated picture as the game's window shows it: a screenshot of the window (kept
    // as ScreenshotPath(name)) read at the centre of each of the picture's 240 x 160
    // pixels inside the window's letterboxed 3:2 view, which the picture fills (menu mode
    // draws it at twice its size on the 480 x 320 virtual screen). Empty when no
    // screenshot could be taken.
    struct Picture {
        static constexpr int kWidth = 240, kHeight = 160;
        std::vector<uint8_t> rgb;
        bool Empty() const { return rgb.size() != static_cast<size_t>(3 * kWidth * kHeight); }
        // Channel c (0 red, 1 green, 2 blue) of pixel (x, y).
        int Channel(int x, int y, int c) const { return rgb[3 * (static_cast<size_t>(y) * kWidth + x) + c]; }
        uint32_t Rgb(int x, int y) const {
            return static_cast<uint32_t>(Channel(x, y, 0) << 16 | Channel(x, y, 1) << 8 | Channel(x, y, 2));
        }
    };
    Picture EmulatedPicture(const std::string& name) {
        Picture picture;
        const std::string shot = ScreenshotPath(name), samples = dir_ / (name + ".rgb");
        const View view = ShootView(shot);
        if (view.width <= 0) return picture;
        const std::string crop = std::to_string(view.width) + "x" + std::to_string(view.height) + "+" +
                                 std::to_string(view.x) + "+" + std::to_string(view.y);
        if (std::system(("convert '" + shot + "' -crop " + crop + " +repage -sample " + std::to_string(Picture::kWidth) +
                         "x" + std::to_string(Picture::kHeight) + "! -depth 8 'rgb:" + samples + "' 2>/dev/null")
                            .c_str()) != 0)
            return picture;
        std::ifstream in(samples, std::ios::binary);
        picture.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return picture;
    }

    // Presses one key in the game's window: it goes down, stays down until the report
    // shows the game holding it, and comes up again until the report shows it let go. A
    // press and release that reached the game between two of its frames would never be
    // seen, and one held past the key repeat's delay would count twice. False when the
    // game never saw it (the window is given the focus again for a second try).
    bool PressKey(const std::string& key) {
        if (!HoldKey(key)) return false;
        return ReleaseKey(key);
    }

    // Holds a key down until ReleaseKey; false when the game does not see it held.
    bool HoldKey(const std::string& key) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!FocusWindow(attempt > 0)) return false;
            const unsigned long before = ReadReport().Input();
            Log(key + " down");
            if (!keys_.Send("keydown " + key)) return false;
            if (WaitFor([before](const Report& r) { return (r.Input() & ~before) != 0; }, kKeyFrames)) {
                Log("held");
                held_ = before;
                return true;
            }
            Log("not seen");
            keys_.Send("keyup " + key);
        }
        return false;
    }
    // Lets the key go, and waits until the game no longer holds it.
    bool ReleaseKey(const std::string& key) {
        Log(key + " up");
        if (!keys_.Send("keyup " + key)) return false;
        const unsigned long before = held_;
        const bool released = WaitFor([before](const Report& r) { return (r.Input() & ~before) == 0; }, kKeyFrames);
        Log(released ? "released" : "still held");
        return released;
    }

    // Takes the keyboard focus from the game's window (to the X server's root window), as
    // a switch to another window does, and gives it back; false when X refused. The game
    // takes each change as a focus event.
    bool LoseFocus() {
        Log("focus away");
        const std::string root = Capture(OnDisplay("xdotool search --maxdepth 0 '' 2>/dev/null | head -n 1"));
        const std::string id = root.substr(0, root.find('\n'));
        return !id.empty() && Run("xdotool windowfocus --sync " + id + " >/dev/null 2>&1") == 0;
    }
    bool RegainFocus() {
        Log("focus back");
        return FocusWindow(true);
    }

    // The keys of the current stage, each step with the frame count and screen mode of the
    // report it was taken at ("[1602 mode 16] Down down [1608 mode 16] held ..."): what a
    // failed stage did.
    const std::string& KeyLog() const { return keyLog_; }
    void ClearKeyLog() { keyLog_.clear(); }

    // Presses `key` until `done` holds: at most `tries` presses, each given `frames`
    // frames to show its effect. The game takes keys only at some moments (a menu still
    // fading in, a field check made every few frames); a press it saw but did not act on
    // is given again. `frames` must exceed the time the effect takes, so that a press is
    // never repeated on a game that is still acting on the last one.
    bool PressUntil(const std::string& key, const std::function<bool(const Report&)>& done, long frames, int tries = 5) {
        for (int i = 0; i < tries; ++i) {
            if (done(ReadReport())) return true;
            if (!PressKey(key)) continue;
            if (WaitFor(done, frames)) return true;
        }
        return done(ReadReport());
    }

    // Holds `key` until `done` holds or `frames` frames pass, then lets it go; answers
    // whether `done` held.
    bool HoldUntil(const std::string& key, const std::function<bool(const Report&)>& done, long frames) {
        if (!HoldKey(key)) return false;
        const bool reached = WaitFor(done, frames);
        ReleaseKey(key);
        return reached;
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
    int exitCode_ = -1;
    // A shell command with the game's display.
    std::string OnDisplay(const std::string& command) const { return "DISPLAY=" + x_.Display() + " " + command; }
    int Run(const std::string& command) const { return std::system(OnDisplay(command).c_str()); }

    // Gives the game's window the keyboard focus, once for each run of the game or again
    // when `again`; false when it has no window. The private X server has no other
    // client that could take the focus away, and each focus change makes the game clear
    // its input, so it is not given again before every key.
    bool FocusWindow(bool again) {
        if (!again && focusedPid_ == process_.pid) return true;
        const std::string id = WindowId();
        if (id.empty()) return false;
        if (Run("xdotool windowfocus --sync " + id + " >/dev/null 2>&1") != 0) return false;
        focusedPid_ = process_.pid;
        return true;
    }

    // The X id of the game's window, or "".
    std::string WindowId() const {
        const std::string window = Capture(OnDisplay("xdotool search --pid " + std::to_string(process_.pid) + " 2>/dev/null | head -n 1"));
        return window.substr(0, window.find('\n'));
    }

    // Where the window's letterboxed 3:2 view lies in a screenshot of the window, in its
    // pixels; width 0 when no screenshot could be taken.
    struct View {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Takes a screenshot of the game's window into `shot` and finds the view in it.
    View ShootView(const std::string& shot) {
        View view;
        const std::string id = WindowId();
        if (id.empty() || Run("import -window " + id + " 'png:" + shot + "' 2>/dev/null") != 0) return view;
        std::istringstream size(Capture("identify -format '%w %h' '" + shot + "' 2>/dev/null"));
        int width = 0, height = 0;
        size >> width >> height;
        if (width <= 0 || height <= 0) return view;
        view.width = std::min(width, height * 3 / 2);
        view.height = view.width * 2 / 3;
        view.x = (width - view.width) / 2;
        view.y = (height - view.height) / 2;
        return view;
    }

    void Log(const std::string& step) {
        const Report r = ReadReport();
        keyLog_ += "[" + std::to_string(r.Number("frames")) + " mode " + std::to_string(r.Number("screen_mode")) + "] " +
                   step + " ";
    }

    // Blocks until the game writes its next report, or for a tenth of a second at most
    // (the callers check the game and the stall guard in between).
    void AwaitReport() {
        pollfd p{reports_, POLLIN, 0};
        if (reports_ < 0 || poll(&p, 1, 100) <= 0) return;
        char events[4096];
        while (read(reports_, events, sizeof events) > 0) {
        }
    }

    fs::path dataSet_;
    bool handheld_ = false;
    XServer x_;
    apptest::TempDir dir_;
    apptest::BackgroundProcess process_;
    KeySender keys_;
    int reports_ = -1;
    pid_t focusedPid_ = -1;
    unsigned long held_ = 0;  // the buttons held before the key HoldKey pressed
    std::string keyLog_;
    std::map<std::string, std::string> environment_;
};


// One run of the game per suite, on the data set `Variant` (with `Handheld`, its save and
// the handheld-style menus' program data: Game says how).
template <const char* Variant, bool Handheld = false>
class GameRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new Game(Variant, Handheld);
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
        game_->ClearKeyLog();
    }
    void TearDown() override {
        EXPECT_EQ(game_->UnexpectedPendingCalls(), std::vector<std::string>{}) << game_->Err();
        if (HasFailure()) std::printf("keys of the stage: %s\n", game_->KeyLog().c_str());
    }
    static Game* game_;
};
template <const char* Variant, bool Handheld>
Game* GameRun<Variant, Handheld>::game_ = nullptr;

}  // namespace e2e
