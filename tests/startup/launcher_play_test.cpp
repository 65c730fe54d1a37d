// The built launcher and the built game as a player uses them, on an X display of the
// test's own: the launcher's Game Settings move A from Return to K and OK writes
// settings.bin; Play starts the real game beside it on a small data folder; the game
// reads the new mapping: at its start-up notice (the save data is damaged, so the notice
// waits for A) Return no longer confirms and K does.
//
// The launcher's windows are Qt widgets, which X cannot see into: the test presses keys
// where the keyboard reaches a control (Tab to Game Settings, Ctrl+Tab to the mapping
// page) and clicks at the place of the A row's icon and of the OK and Play buttons in
// the launcher's fixed-size windows.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "startup_support.h"
#include "ui/screen_table.h"

namespace launcher_play_test {

namespace {

namespace fs = std::filesystem;
using startuptest::WaitUntil;

constexpr int kWaitMs = 60000;  // sanitized Qt and SDL programs under a software X server
constexpr int kStartLogoRow = 64;
constexpr int kSaveNoticeFrameRow = 37;

// Places inside the launcher's windows (700 x 550 settings dialog, 676 x 507 launcher).
constexpr int kARowIconX = 506, kARowIconY = 237;
constexpr int kOkX = 562, kOkY = 525;
constexpr int kPlayX = 499, kPlayY = 397;

// Offset of the keyboard record's slot 0 (A) in settings.bin: the 64-byte block, then
// the record's 32-byte name, then (key, scan code) pairs of 32-bit words.
constexpr size_t kKeyboardSlotA = 64 + 32;
constexpr uint32_t kSdlScancodeK = 14, kScanCodeK = 0x25;

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    if (at + 4 > bytes.size()) return 0xFFFFFFFFu;
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PlaceProgram(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to);
}

class LauncherPlay : public testing::Test {
protected:
    void TearDown() override {
        // The game outlives the launcher: end it by its id if the test did not.
        if (gamePid_ > 0 && !startuptest::ProcessGone(gamePid_)) kill(gamePid_, SIGKILL);
    }

    apptest::TempDir dir_;
    apptest::BackgroundProcess launcher_;
    pid_t gamePid_ = -1;
};

TEST_F(LauncherPlay, TheGameReadsTheKeyMappingTheLauncherSaved) {
    const fs::path game = apptest::GameProgramPath();
    const fs::path launcher = game.parent_path() / "QX7_Launcher";
    ASSERT_TRUE(fs::exists(game) && fs::exists(launcher)) << "the programs are not built beside " << game;
    startuptest::PrivateDisplay display;
    ASSERT_TRUE(display.Ok()) << "no Xvfb";
    ASSERT_FALSE(startuptest::PrivateDisplay::XdotoolPath().empty()) << "xdotool is not installed";

    for (const char* folder : {"bin", "work", "data/QX7", "run"}) fs::create_directories(dir_.Path() / folder);
    fs::permissions(dir_.Path() / "run", fs::perms::owner_all);
    PlaceProgram(launcher, dir_.Path() / "bin/QX7_Launcher");
    PlaceProgram(game, dir_.Path() / "bin/QX7");
    ASSERT_TRUE(apptest::WriteGzip(dir_ / "work/obb/misc/rom.bin.gz", apptest::RomPattern(4096)));
    // Save data that cannot be used: the game makes it anew and waits at its notice.
    std::vector<uint8_t> damaged(147280);
    for (size_t i = 0; i < damaged.size(); ++i) damaged[i] = static_cast<uint8_t>(i * 131 + 7);
    apptest::WriteFile(dir_ / "data/QX7/data", damaged);

    // The game inherits the launcher's environment and its output files.
    const std::map<std::string, std::string> env = {
        {"DISPLAY", display.Name()},      {"XDG_DATA_HOME", dir_ / "data"}, {"XDG_RUNTIME_DIR", dir_ / "run"},
        {"HOME", dir_.Path().string()},   {"QT_QPA_PLATFORM", "xcb"},       {"SDL_AUDIODRIVER", "dummy"},
        {"SDL_VIDEODRIVER", "x11"},       {"ASAN_OPTIONS", "detect_leaks=0"}};
    apptest::StartProcess(launcher_, dir_ / "bin/QX7_Launcher", env, dir_ / "work", dir_.Path().string());
    const std::string pid = std::to_string(launcher_.pid);

    // Game Settings (one Tab from Play), the mapping page, the A row, K, OK.
    const std::string main = display.WaitForWindow("^Vesperholmandrix Launcher$", kWaitMs, {"--pid", pid});
    ASSERT_FALSE(main.empty()) << launcher_.Err();
    ASSERT_TRUE(display.Type(main, {"Tab", "space"}));
    const std::string settings = display.WaitForWindow("^Game Settings$", kWaitMs, {"--pid", pid});
    ASSERT_FALSE(settings.empty()) << launcher_.Err();
    ASSERT_TRUE(display.Type(settings, {"ctrl+Tab"}));
    ASSERT_TRUE(display.Click(settings, kARowIconX, kARowIconY));
    // The input box: the launcher's window without a title.
    const std::string box = display.WaitForWindow("^$", kWaitMs, {"--pid", pid});
    ASSERT_FALSE(box.empty()) << "the A row's input box did not open";
    ASSERT_TRUE(display.Type(box, {"k"}));
    ASSERT_TRUE(WaitUntil([&] { return display.FindWindow("^$", {"--pid", pid}).empty(); }, kWaitMs))
        << "the input box did not take the key";
    ASSERT_TRUE(display.Click(settings, kOkX, kOkY));
    const std::string settingsFile = dir_ / "data/QX7/settings.bin";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint8_t> bytes = apptest::ReadFile(settingsFile);
            return Word(bytes, kKeyboardSlotA) == kSdlScancodeK && Word(bytes, kKeyboardSlotA + 4) == kScanCodeK;
        },
        kWaitMs))
        << "settings.bin does not map A to K";
    const std::vector<uint8_t> written = apptest::ReadFile(settingsFile);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()) + 64), "Keyboard_Default_GUID");

    // Play: the launcher ends with 0 and the game runs on.
    ASSERT_TRUE(WaitUntil([&] { return !display.FindWindow("^Vesperholmandrix Launcher$", {"--pid", pid}).empty(); },
                          kWaitMs));
    ASSERT_TRUE(display.Click(main, kPlayX, kPlayY));
    EXPECT_EQ(launcher_.Wait(kWaitMs / 1000), 0);
    const std::string window = display.WaitForWindow("^Vesperholmandrix$", kWaitMs);
    ASSERT_FALSE(window.empty()) << "the game did not open its window:\n" << launcher_.Err();
    const std::optional<std::string> windowPid = display.Xdo({"getwindowpid", window});
    ASSERT_TRUE(windowPid.has_value());
    gamePid_ = std::stoi(*windowPid);

    // At its notice the game takes K as A, and Return no more.
    auto said = [&](int row) { return launcher_.Err().find("[layout] " + std::string(UiScreenTable[row].layoutPath)); };
    ASSERT_TRUE(WaitUntil([&] { return said(kSaveNoticeFrameRow) != std::string::npos; }, kWaitMs)) << launcher_.Err();
    const auto logoShown = [&] { return said(kStartLogoRow) != std::string::npos; };
    // Bounded: a Return that were still A would end the notice within a few presses.
    EXPECT_FALSE(display.PressUntil(window, "Return", logoShown, 2000)) << "Return still confirms the notice";
    EXPECT_TRUE(display.PressUntil(window, "k", logoShown, kWaitMs))
        << "K did not confirm the notice:\n" << launcher_.Err();

    ASSERT_EQ(kill(gamePid_, SIGTERM), 0);
    EXPECT_TRUE(WaitUntil([&] { return startuptest::ProcessGone(gamePid_); }, kWaitMs));
}

}  // namespace

}  // namespace launcher_play_test
