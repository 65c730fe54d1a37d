// The built game program started as a player starts it, each time on a tiny data folder
// of the test's own that is damaged in one way: a ROM image cut short ends the start with
// one line and code 1; a missing or damaged layout and a damaged sound bank are named once
// while the game goes on and still quits with 0; a save damaged on disk after the first
// run is kept aside with its bytes, a new save is made, and the game waits at its notice.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/save_image.h"
#include "startup_support.h"
#include "support/test_paths.h"
#include "ui/screen_table.h"

namespace damaged_data_test {

namespace {

namespace fs = std::filesystem;
using startuptest::CountLines;
using startuptest::WaitUntil;

constexpr int kStartLogoRow = 64;        // the first screen of an ordinary start
constexpr int kSaveNoticeFrameRow = 37;  // the frame of the notice about repaired saves
constexpr int kWaitMs = 60000;           // a sanitized program under a software X server

std::string LayoutOf(int row) { return UiScreenTable[row].layoutPath; }

class GameStart : public testing::Test {
public:
    // A file of the data folder ("misc/rom.bin.gz").
    std::string Work(const std::string& name) const { return dir_ / ("work/obb/" + name); }

protected:
    void SetUp() override {
        program_ = apptest::GameProgramPath();
        ASSERT_TRUE(fs::exists(program_)) << "the game program is not built at " << program_;
        for (const char* folder : {"work", "data", "run"}) fs::create_directories(dir_.Path() / folder);
        fs::permissions(dir_.Path() / "run", fs::perms::owner_all);
        ASSERT_TRUE(display_.Ok()) << "no Xvfb";
    }

    // Every run gets the test's own display: on the run's shared one another test's
    // window can take the focus, and the game pauses while it has none.
    std::map<std::string, std::string> Environment() const {
        std::map<std::string, std::string> env = {
            {"XDG_DATA_HOME", dir_ / "data"}, {"XDG_RUNTIME_DIR", dir_ / "run"}, {"HOME", dir_.Path().string()},
            {"SDL_AUDIODRIVER", "dummy"},     {"SDL_VIDEODRIVER", "x11"},
            // The window-system libraries keep memory until exit; the exit code and the
            // output are what is checked.
            {"ASAN_OPTIONS", "detect_leaks=0"}, {"DISPLAY", display_.Name()}};
        return env;
    }

    std::string Save(const std::string& name) const { return dir_ / ("data/QX7/" + name); }
    void GiveRomImage() { ASSERT_TRUE(apptest::WriteGzip(Work("misc/rom.bin.gz"), apptest::RomPattern(4096))); }

    void Start() {
        apptest::StartProcess(game_, program_, Environment(), dir_ / "work", dir_.Path().string());
    }
    bool ErrShows(const std::string& text, int timeoutMs = kWaitMs) const {
        return WaitUntil([&] { return game_.Err().find(text) != std::string::npos; }, timeoutMs);
    }
    bool Running() const { return game_.pid > 0 && waitpid(game_.pid, nullptr, WNOHANG) == 0; }
    // SIGTERM reaches the game as the window's close: its exit code.
    int Close() {
        if (game_.pid <= 0 || kill(game_.pid, SIGTERM) != 0) return -1;
        return game_.Wait(kWaitMs / 1000);
    }

    std::string program_;
    apptest::TempDir dir_;
    startuptest::PrivateDisplay display_;  // outlives the game
    apptest::BackgroundProcess game_;
};

TEST_F(GameStart, ARomImageCutShortEndsTheStartWithOneLineAndCodeOne) {
    // Cut short on disk with a zero-filled tail: its last four bytes, read as the length,
    // say 0, and a reader that trusted them would start on an empty ROM.
    ASSERT_TRUE(apptest::WriteGzip(Work("misc/rom.bin.gz"), apptest::RomPattern(50000)));
    std::vector<uint8_t> bytes = apptest::ReadFile(Work("misc/rom.bin.gz"));
    bytes.resize(bytes.size() / 2);
    bytes.insert(bytes.end(), 8, 0);
    apptest::WriteFile(Work("misc/rom.bin.gz"), bytes);

    const apptest::ProcessResult r =
        apptest::RunProcess(program_, {}, Environment(), dir_ / "work", kWaitMs / 1000);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> lines = apptest::Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find("\"misc/rom.bin.gz\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("could not be read (damaged"), std::string::npos) << lines[0];
    EXPECT_EQ(r.err.find("[pending]"), std::string::npos) << "the game's code ran:\n" << r.err;
}

// Damage the game goes on without: the file is named once, the game runs on, and closing
// it still takes the quit path.
struct GoesOnCase {
    const char* label;
    std::function<void(const GameStart&)> damage;
    std::string named;  // the start of the line that names the file
};

class GameGoesOn : public GameStart, public testing::WithParamInterface<GoesOnCase> {};

TEST_P(GameGoesOn, NamesTheDamagedFileOnceAndRunsOn) {
    const GoesOnCase& c = GetParam();
    GiveRomImage();
    c.damage(*this);
    Start();
    ASSERT_TRUE(ErrShows(c.named)) << "no line naming the file; the game said:\n" << game_.Err();
    ASSERT_TRUE(Running()) << game_.Err();
    const std::string err = game_.Err();
    // Each file named once, however often the game asked for it.
    std::set<std::string> named;
    for (const std::string& line : apptest::Lines(err)) {
        if (line.rfind(c.named, 0) != 0) continue;
        EXPECT_TRUE(named.insert(line).second) << "named twice: " << line;
    }
    EXPECT_EQ(Close(), 0) << err;
}

GoesOnCase MissingLayout() {
    return {"missing layout", [](const GameStart&) {},
            "[layout] " + LayoutOf(kStartLogoRow) + ": the file cannot be opened or read; its screen is not shown"};
}

GoesOnCase DamagedLayout() {
    return {"damaged layout",
            [](const GameStart& t) {
                const std::vector<uint8_t> damaged =
                    apptest::ReadFile(std::string(qx7_test::DataDir()) + "/flb/damaged/placements_past_end.flb");
                ASSERT_FALSE(damaged.empty());
                ASSERT_TRUE(apptest::WriteGzip(t.Work(LayoutOf(kStartLogoRow)), damaged));
            },
            "[layout] " + LayoutOf(kStartLogoRow) + ": damaged layout ("};
}

// Every effect and music bank is a real bank cut short, so whatever the game plays first
// meets one.
GoesOnCase DamagedBank() {
    return {"damaged bank",
            [](const GameStart& t) {
                std::vector<uint8_t> bank = apptest::ReadFile(std::string(qx7_test::DataDir()) + "/sound/bridge_loop.akb");
                ASSERT_GT(bank.size(), 200u);
                bank.resize(bank.size() - 100);
                for (int id = 0; id < 379; ++id) {
                    char name[32];
                    std::snprintf(name, sizeof name, "sound/s%03d.akb", id);
                    apptest::WriteFile(t.Work(name), bank);
                }
            },
            "[warn]sound bank sound/s"};
}

INSTANTIATE_TEST_SUITE_P(Cases, GameGoesOn, testing::Values(MissingLayout(), DamagedLayout(), DamagedBank()),
                         [](const testing::TestParamInfo<GoesOnCase>& info) {
                             return apptest::CaseName(info.param.label);
                         });

// The first run makes the save; both of its copies are then damaged on disk. The second
// run keeps each aside with its bytes, writes a new save, and waits at its notice until
// the confirm key is pressed.
TEST_F(GameStart, ASaveDamagedAfterTheFirstRunIsKeptAsideAndANewGameWaitsAtTheNotice) {
    GiveRomImage();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return game_.Out().find("display ") != std::string::npos; }, kWaitMs)) << game_.Err();
    ASSERT_EQ(Close(), 0) << game_.Err();
    const std::string local = Save("data");
    const std::string remote = Save("remote/data");
    std::vector<uint8_t> damagedLocal = apptest::ReadFile(local);
    std::vector<uint8_t> damagedRemote = apptest::ReadFile(remote);
    ASSERT_EQ(damagedLocal.size(), 147280u);
    ASSERT_EQ(damagedRemote.size(), 147280u);
    for (size_t i = 5000; i < 5010; ++i) {
        damagedLocal[i] ^= 0xA5;
        damagedRemote[i] ^= 0x3C;
    }
    apptest::WriteFile(local, damagedLocal);
    apptest::WriteFile(remote, damagedRemote);

    ASSERT_FALSE(startuptest::PrivateDisplay::XdotoolPath().empty()) << "xdotool is not installed";
    Start();
    // The notice's frame is asked for (this data set has no layouts, so it is named).
    ASSERT_TRUE(ErrShows("[layout] " + LayoutOf(kSaveNoticeFrameRow))) << game_.Err();
    const std::string err = game_.Err();

    // Each damaged copy is named once with the file that keeps its bytes.
    std::vector<std::string> kept;
    for (const std::string& line : apptest::Lines(err)) {
        const std::string tag = " (damaged) is kept as ";
        if (line.rfind("save: the ", 0) == 0 && line.find(tag) != std::string::npos)
            kept.push_back(line.substr(line.find(tag) + tag.size()));
    }
    ASSERT_EQ(kept.size(), 2u) << err;
    EXPECT_EQ(CountLines(err, "save: the local save copy \"" + local + "\""), 1) << err;
    EXPECT_EQ(CountLines(err, "save: the remote save copy \"data\""), 1) << err;
    std::set<std::vector<uint8_t>> keptBytes;
    for (const std::string& path : kept) keptBytes.insert(apptest::ReadFile(path));
    EXPECT_EQ(keptBytes, (std::set<std::vector<uint8_t>>{damagedLocal, damagedRemote}));

    // A new save in both places, not the damaged bytes.
    for (const std::string& path : {local, remote}) {
        const std::vector<uint8_t> now = apptest::ReadFile(path);
        ASSERT_EQ(now.size(), 147280u) << path;
        EXPECT_NE(now, damagedLocal);
        EXPECT_NE(now, damagedRemote);
        EXPECT_EQ(SaveImportImage(now.data()), 1) << path << " holds no valid save";
    }

    // The game waits at the notice: the start logo comes only after the confirm key.
    const std::string logo = "[layout] " + LayoutOf(kStartLogoRow);
    EXPECT_EQ(game_.Err().find(logo), std::string::npos);
    const std::string window = display_.WaitForWindow("^Vesperholmandrix$", kWaitMs);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(display_.PressUntil(
        window, "Return", [&] { return game_.Err().find(logo) != std::string::npos; }, kWaitMs))
        << game_.Err();
    EXPECT_EQ(Close(), 0);
}

}  // namespace

}  // namespace damaged_data_test
