// The player's path through the real game program, on the synthetic data set that
// tools/make_e2e_dataset.py builds at build time (tests/CMakeLists.txt).
//
// One run of QX7 serves a whole suite (e2e_harness.h): it is started before the first
// stage. Each stage waits, within a bounded number of the game's frames, for the emulated
// state it expects in the game's state report, then takes a screenshot of the X screen and
// checks that it is not blank. Keys reach the game as X key events (xdotool); a press is
// given again, a few times at most, until the state it should cause shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_harness.h"

namespace player_path_test {

namespace {

using e2e::GameRun;
using e2e::Report;

// Screen-mode values of the report (machine/screen_mode.h).
constexpr long kScreenModeField = 1;
constexpr long kScreenModeTitleDemo = 7;
constexpr long kScreenModeBattle = 6;
constexpr long kScreenModeMenus = 16;
constexpr long kScreenModeOpening = 12;

// The battle menu's state while a member's command window takes input.
constexpr long kBattleMenuCommandWindow = 5;

// Frames a stage gives the game to reach the state it waits for (30 s of game time).
constexpr long kStageFrames = 1800;
// Frames a press is given to show its effect before it is given again: more than any
// reaction of the path takes (a fade, a menu opening or closing).
constexpr long kPressFrames = 120;

constexpr char kTitleDataSet[] = "title";

// The player's path in one run: the start logo, the title scene and menu, a new game on
// the first field map, talking to an object, walking, the main menu with its items, status
// and equipment pages, a save, the main menu scrolled to its last command, a map change
// and an event battle in which the leader casts two spells and fights it to its end.
using PlayerPath = GameRun<kTitleDataSet>;

// The start logo comes up first, then the title-logo scene of the new-game script's 0xA9.
TEST_F(PlayerPath, StartLogoThenTitleScene) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("frames") >= 30; }, kStageFrames))
        << "no state report; output:\n" << game_->Out() << game_->Err();
    // The logo's 3.5 s have not passed: the machine is still in its start logo, no mode set.
    EXPECT_LT(game_->ReadReport().Number("screen_mode"), kScreenModeField) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("logo"), 2) << "the start logo left the screen blank";

    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeTitleDemo; },
                               kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    // Half a second of the scene's layout.
    ASSERT_TRUE(game_->WaitFrames(30));
    EXPECT_GT(game_->ScreenColours("title"), 2) << "the title scene left the screen blank";
}

// The confirm key (Enter) during the title scene skips it: 0xA9 opens the title menu,
// which runs in the menu system (screen mode 16) and shows the data set's title layout.
TEST_F(PlayerPath, EnterDuringTheTitleSceneOpensTheTitleMenu) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeTitleDemo) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->PressUntil("Return", [](const Report& r) { return r.Number("screen_mode") == kScreenModeMenus; },
                                  kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->ReadReport().Number("map"), 23);  // the title's map
    ASSERT_TRUE(game_->WaitFrames(60));
    EXPECT_GT(game_->ScreenColours("title-menu"), 2) << "the title menu left the screen blank";
    // The texts of the message data show on the drawn frame: the boxes of the New Game and
    // Quit entries' labels and of the footer (make_e2e_dataset.title_menu_layout), each one
    // colour without a text, hold the glyphs' colours; and every label the layouts named
    // was found in the message data.
    EXPECT_GT(game_->ViewColours("title-new-game", 172, 178, 136, 16), 2) << "no text on the New Game entry";
    EXPECT_GT(game_->ViewColours("title-quit", 172, 250, 136, 16), 2) << "no text on the Quit entry";
    EXPECT_GT(game_->ViewColours("title-footer", 142, 298, 196, 12), 2) << "no text on the footer";
    EXPECT_EQ(game_->ReadReport().Number("not_found_labels"), 0) << game_->ReadReport().Text();
}

// A new game's start: the field on map 3, the leader on (8, 8), the event ended.
bool OnTheFirstMap(const Report& r) {
    return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 3 && r.values.count("leader_tile") &&
           r.values.at("leader_tile") == "8 8" && r.values.count("event") && r.values.at("event") == "FA0000";
}

// A new game's opening scene comes up and Enter skips it: true once it has gone.
bool SkipTheOpening(e2e::Game& game) {
    return game.WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeOpening; }, kStageFrames) &&
           game.PressUntil("Return", [](const Report& r) { return r.Number("screen_mode") != kScreenModeOpening; },
                           kPressFrames, 10);
}

// Enter on the title menu's first entry (without a save: "New Game") ends the menu with
// choice 1; 0xAB seeds the random sources and the script goes on to the opening scene,
// which Enter skips; then character 0 becomes the party's leader, field map 3 loads and
// fades in with the leader on (8, 8), and the event ends, which hands the leader to the
// player.
TEST_F(PlayerPath, EnterOnTheTitleMenuStartsANewGameOnTheFirstMap) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeMenus) << game_->ReadReport().Text();
    // The menu takes no key while it fades in: a press it missed is given again.
    ASSERT_TRUE(game_->PressUntil("Return", [](const Report& r) { return r.Number("screen_mode") != kScreenModeMenus; },
                                  kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(SkipTheOpening(*game_)) << "no opening scene to skip: " << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFor(OnTheFirstMap, kStageFrames)) << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(30));
    EXPECT_GT(game_->ScreenColours("new-game"), 2) << "the first map left the screen blank";
}

bool InTheMenus(const Report& r) { return r.Number("screen_mode") == kScreenModeMenus; }
bool OnTheField(const Report& r) { return r.Number("screen_mode") == kScreenModeField; }

// The pad cursor's entry in its current group (the "tap_group" line), or -1.
long CursorEntry(const Report& r) {
    const auto it = r.values.find("tap_group");
    long group = -1, entry = -1;
    if (it != r.values.end()) std::istringstream(it->second) >> group >> entry;
    return group >= 0 ? entry : -1;
}

// The leader's tile when the first run saved on map 3 (the second run loads that save).
std::pair<int, int> tileAtSave = {-1, -1};

// A file's bytes ("" when it cannot be read).
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The field message window in a report: the type (0-14) on screen now or -1, the host
// frames one was up so far, and the type last seen.
struct MessageWindow {
    long now = -2, frames = -1, last = -2;
};
MessageWindow MessageWindowOf(const Report& r) {
    MessageWindow w;
    const auto it = r.values.find("message_window");
    if (it != r.values.end()) std::istringstream(it->second) >> w.now >> w.frames >> w.last;
    return w;
}

// The data set's 3-line window (its layout: tools/e2e_dataset_message.py).
constexpr long kThreeLineWindow = 7;

// Walking up from (8, 8), the leader stops below the object standing at (8, 5); the
// action key (Enter) facing it runs the object's event script (at 0x0200 of the event
// bank: message 1, then the wait for the message window, then 60 frames), which ends
// again, and the leader walks again.
//
// Message 1's text comes from the data set's message data (tools/
// e2e_dataset_program_messages.py): the 3-line window shows it and stays up, the event
// waiting on it, until the confirm key closes it.
TEST_F(PlayerPath, TheActionKeyFacingAnObjectRunsItsEvent) {
    ASSERT_TRUE(game_->HoldKey("Up"));
    const bool below = game_->WaitFor([](const Report& r) { return r.LeaderTile() == std::make_pair(8, 6); }, kStageFrames);
    // It stays there: the object blocks the next step.
    game_->WaitFrames(20);
    game_->ReleaseKey("Up");
    ASSERT_TRUE(below) << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().LeaderTile(), std::make_pair(8, 6));
    const MessageWindow before = MessageWindowOf(game_->ReadReport());
    ASSERT_EQ(before.now, -1) << game_->ReadReport().Text();
    ASSERT_GE(before.frames, 0) << game_->ReadReport().Text();

    // Held until the event runs: the leader looks for someone to talk to only every fourth
    // frame, which a short press can miss.
    ASSERT_TRUE(game_->HoldUntil(
        "Return", [](const Report& r) { return r.values.count("event") && r.values.at("event").rfind("FA02", 0) == 0; },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();

    // The message window came up: the data set's 3-line window, and it stays.
    ASSERT_TRUE(game_->WaitFor(
        [&before](const Report& r) {
            const MessageWindow w = MessageWindowOf(r);
            return w.frames > before.frames && w.now == kThreeLineWindow;
        },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(60));
    EXPECT_EQ(MessageWindowOf(game_->ReadReport()).now, kThreeLineWindow) << game_->ReadReport().Text();
    // The confirm key closes it, the event's wait is released and the event ends.
    EXPECT_TRUE(game_->PressUntil(
        "Return",
        [](const Report& r) {
            return r.values.count("event") && r.values.at("event") == "FA0000" && MessageWindowOf(r).now == -1;
        },
        kPressFrames, 4))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_GT(game_->ScreenColours("talked"), 2);

    // The leader walks again: a step down, and back up below the object.
    ASSERT_TRUE(game_->HoldUntil("Down", [](const Report& r) { return r.LeaderTile().second >= 7; }, kStageFrames))
        << game_->ReadReport().Text();
    EXPECT_TRUE(game_->HoldUntil("Up", [](const Report& r) { return r.LeaderTile() == std::make_pair(8, 6); }, kStageFrames))
        << game_->ReadReport().Text();
}

// Held arrow keys walk the leader: right, then down.
TEST_F(PlayerPath, ArrowKeysWalkTheLeader) {
    const auto [x0, y0] = game_->ReadReport().LeaderTile();
    ASSERT_GE(x0, 0) << game_->ReadReport().Text();

    ASSERT_TRUE(game_->HoldUntil(
        "Right",
        [x0 = x0, y0 = y0](const Report& r) { return r.LeaderTile().first >= x0 + 2 && r.LeaderTile().second == y0; },
        kStageFrames))
        << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().values["map"], "3");

    EXPECT_TRUE(game_->HoldUntil("Down", [y0 = y0](const Report& r) { return r.LeaderTile().second >= y0 + 2; },
                                 kStageFrames))
        << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("walked"), 2);
}

// The menu key (Escape) on the field opens the main menu through the menu system (screen
// mode 16); the back key (Backspace) closes it, and the field comes back on the same map
// with the leader on the same tile.
TEST_F(PlayerPath, TheMenuKeyOpensTheMainMenuAndTheFieldComesBack) {
    // The last step of the walk ends first: the same tile over a third of a second.
    Report before = game_->ReadReport();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(game_->WaitFrames(20));
        const Report now = game_->ReadReport();
        const bool still = now.LeaderTile() == before.LeaderTile();
        before = now;
        if (still) break;
    }
    ASSERT_EQ(before.Number("screen_mode"), kScreenModeField) << before.Text();
    // The field takes the menu key only on a frame it is idle on; a press it saw on another
    // frame is given again.
    ASSERT_TRUE(game_->PressUntil("Escape", InTheMenus, kPressFrames)) << game_->ReadReport().Text() << game_->Err();
    // A press the menu's first frames miss is given again.
    ASSERT_TRUE(game_->PressUntil("BackSpace", OnTheField, kPressFrames)) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(30));
    const Report after = game_->ReadReport();
    EXPECT_EQ(after.Number("map"), 3) << after.Text();
    EXPECT_EQ(after.LeaderTile(), before.LeaderTile()) << after.Text();
    EXPECT_GT(game_->ScreenColours("after-menu"), 2);
}

// The main menu's pages, one after the other, each left again by the back key
// (Backspace): Items (the first command, where the cursor starts), Status (three steps
// down, then the party member) and Equipment (one step up from Status, then the member).
// Each page is its own screen with the main menu's screens gone, and the menus hand from
// one to the next without going back to the field. Back on the main menu the cursor
// stands on the command whose page was left, and the back key twice (once to let go of
// that command) closes the menus: the field comes back on the same map, the leader on
// the same tile.
TEST_F(PlayerPath, TheMainMenusItemsStatusAndEquipmentPagesOpenAndGoBack) {
    const Report before = game_->ReadReport();
    ASSERT_EQ(before.Number("screen_mode"), kScreenModeField) << before.Text();
    // Presses `key`, a few times at most, until `page` is up alone: a press the menus miss
    // while a page opens or closes is given again.
    const auto pressUntil = [this](const char* key, const std::string& page, const std::string& gone) {
        const auto shown = [&page, &gone](const Report& r) { return r.ShowsScreen(page) && !r.ShowsScreen(gone); };
        return game_->PressUntil(key, shown, kPressFrames, 4) && game_->WaitFrames(12);
    };
    // Presses `key` `n` times, eight frames apart.
    const auto steps = [this](const char* key, int n) {
        for (int i = 0; i < n; ++i)
            if (!game_->PressKey(key) || !game_->WaitFrames(8)) return false;
        return true;
    };

    ASSERT_TRUE(game_->PressUntil("Escape", [](const Report& r) { return r.ShowsScreen("FieldMenu_Top"); }, kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(24));  // the main menu's fade-in
    const long fieldFrames = game_->ReadReport().ModeFrames(kScreenModeField);

    ASSERT_TRUE(pressUntil("Return", "FieldMenu_Item", "FieldMenu_Top")) << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeMenus);
    EXPECT_GT(game_->ScreenColours("items"), 2) << "the items page left the screen blank";
    ASSERT_TRUE(pressUntil("BackSpace", "FieldMenu_Top", "FieldMenu_Item")) << game_->ReadReport().Text() << game_->Err();

    // Status: the confirm key first offers the party's faces, then picks the leader's.
    ASSERT_TRUE(steps("Down", 3));
    ASSERT_TRUE(steps("Return", 1));
    ASSERT_TRUE(pressUntil("Return", "FieldMenu_Status", "FieldMenu_Top")) << game_->ReadReport().Text() << game_->Err();
    EXPECT_GT(game_->ScreenColours("status"), 2) << "the status page left the screen blank";
    ASSERT_TRUE(pressUntil("BackSpace", "FieldMenu_Top", "FieldMenu_Status")) << game_->ReadReport().Text() << game_->Err();

    ASSERT_TRUE(steps("Up", 1));
    ASSERT_TRUE(steps("Return", 1));
    ASSERT_TRUE(pressUntil("Return", "FieldMenu_Equ", "FieldMenu_Top")) << game_->ReadReport().Text() << game_->Err();
    EXPECT_GT(game_->ScreenColours("equipment"), 2) << "the equipment page left the screen blank";
    ASSERT_TRUE(pressUntil("BackSpace", "FieldMenu_Top", "FieldMenu_Equ")) << game_->ReadReport().Text() << game_->Err();

    // The pages ran one after the other inside the menus: not one frame went to the field.
    EXPECT_EQ(game_->ReadReport().ModeFrames(kScreenModeField), fieldFrames) << game_->ReadReport().Text();

    // The first back key lets go of the command the main menu came back to, the second
    // closes the menus.
    ASSERT_TRUE(steps("BackSpace", 1));
    ASSERT_TRUE(game_->PressUntil("BackSpace", OnTheField, kPressFrames, 6)) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(30));
    const Report after = game_->ReadReport();
    EXPECT_EQ(after.Number("map"), 3) << after.Text();
    EXPECT_EQ(after.LeaderTile(), before.LeaderTile()) << after.Text();
    EXPECT_FALSE(after.ShowsScreen("FieldMenu_Top")) << after.Text();
    EXPECT_GT(game_->ScreenColours("after-pages"), 2);
}

// The main menu's file save (the sixth command, five steps down with the Down key; the
// fifth, Save, keeps a quick save instead) opens the save menu, as the data set lets the
// player save anywhere; the confirm key picks the first file and confirms its Yes: the
// save data and its cloud copy, there since the start as an empty save image, are written
// again with the file. The back key then leaves the menus, and the field comes back on
// the same map with the leader on the same tile.
TEST_F(PlayerPath, SaveChosenByKeysWritesTheLocalAndTheCloudCopy) {
    const Report before = game_->ReadReport();
    ASSERT_EQ(before.Number("screen_mode"), kScreenModeField) << before.Text();
    ASSERT_TRUE(game_->PressUntil("Escape", InTheMenus, kPressFrames)) << game_->ReadReport().Text() << game_->Err();
    // Two thirds of a second for the menu's fade-in, then about eight frames a step.
    ASSERT_TRUE(game_->WaitFrames(40));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(game_->PressKey("Down"));
        ASSERT_TRUE(game_->WaitFrames(8));
    }
    const std::filesystem::path local = game_->DataHome() / "QX7" / "data";
    const std::filesystem::path cloud = game_->DataHome() / "QX7" / "remote" / "data";
    // Both copies exist from the start (an empty save image); the save rewrites them.
    const std::string localBefore = FileBytes(local);
    const std::string cloudBefore = FileBytes(cloud);
    const auto saved = [&] { return FileBytes(local) != localBefore && FileBytes(cloud) != cloudBefore; };
    // Enter decides Save, then the file, then the confirmation; a press the menus miss
    // while they open is given again, a few times at most.
    game_->PressUntil("Return", [&saved](const Report&) { return saved(); }, 30, 12);
    ASSERT_TRUE(FileBytes(local) != localBefore) << game_->ReadReport().Text() << game_->Err();
    EXPECT_TRUE(FileBytes(cloud) != cloudBefore);
    EXPECT_GT(game_->ScreenColours("saved"), 2) << "the save menu left the screen blank";

    // The back key goes from the saved file to the main menu, and from there to the field.
    ASSERT_TRUE(game_->PressUntil("BackSpace", OnTheField, 45, 10)) << game_->ReadReport().Text();
    const Report after = game_->ReadReport();
    EXPECT_EQ(after.Number("map"), 3) << after.Text();
    EXPECT_EQ(after.LeaderTile(), before.LeaderTile()) << after.Text();
    tileAtSave = before.LeaderTile();
}

// The data set's main menu command list (make_e2e_dataset.py, COMMAND_*): its place on
// the 480 x 320 screen, its row pitch, the rows its area shows, the buttons' width, and the
// colours of the first and the last (ninth) command's buttons.
constexpr int kCommandListX = 20, kCommandListY = 40, kCommandPitch = 26, kCommandRowsShown = 6, kCommandWidth = 150;
constexpr int kCommands = 9;
constexpr uint32_t kFirstCommandColour = 0x3C3C78, kLastCommandColour = 0xDC3C78;

// How many pixels of the picture inside the rectangle (in points of the 480 x 320 screen)
// have the colour, each channel within 8.
int PixelsOfColour(const e2e::Game::Picture& picture, int x0, int y0, int width, int height, uint32_t colour) {
    int n = 0;
    for (int y = y0 / 2; y < (y0 + height) / 2; ++y)
        for (int x = x0 / 2; x < (x0 + width) / 2; ++x) {
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(picture.Channel(x, y, c) - static_cast<int>(colour >> (16 - 8 * c) & 0xFF)) <= 8;
            n += near ? 1 : 0;
        }
    return n;
}

// The main menu's command list shows six of its nine commands at a time. The Down key
// steps the pad cursor down the list, and past the sixth command the list scrolls: with
// the cursor on the ninth, the last command's button shows inside the list's area, and the
// first command's button, scrolled out, no longer does. The back key then leaves the menus.
TEST_F(PlayerPath, TheMainMenusCursorBringsItsLastCommandIntoView) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeField) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->PressUntil("Escape", [](const Report& r) { return r.ShowsScreen("FieldMenu_Top"); }, kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(40));  // the menu's fade-in
    ASSERT_EQ(CursorEntry(game_->ReadReport()), 0) << game_->ReadReport().Text();
    // A step takes about eight frames; a command the menu cannot offer now is stepped over.
    ASSERT_TRUE(game_->PressUntil("Down", [](const Report& r) { return CursorEntry(r) == kCommands - 1; }, 12, kCommands))
        << "the cursor did not reach the last command: " << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(12));
    const e2e::Game::Picture picture = game_->EmulatedPicture("main-menu-last-command");
    ASSERT_FALSE(picture.Empty());
    const int area = kCommandPitch * kCommandRowsShown;
    const int button = (kCommandWidth / 2) * (kCommandPitch / 2 - 1);
    EXPECT_GE(PixelsOfColour(picture, kCommandListX, kCommandListY, kCommandWidth, area, kLastCommandColour), button / 2)
        << "the last command does not show in the list";
    EXPECT_EQ(PixelsOfColour(picture, kCommandListX, kCommandListY, kCommandWidth, area, kFirstCommandColour), 0)
        << "the first command still shows in the list";

    ASSERT_TRUE(game_->PressUntil("BackSpace", OnTheField, 45, 10)) << game_->ReadReport().Text();
}

// The extra trigger of the data set's program data (make_e2e_dataset.py,
// EXTRA_TRIGGER_*): map 3's tile (6, 8), which the ROM's trigger table does not know,
// starts its script (event offset 0x0400) when the leader steps on it. The script shows
// message 2, whose text the message data gives: the window stays up until the confirm key
// closes it, and then the event ends. The message is shown once: the leader steps off the
// tile and back onto it, and it does not come up again.
constexpr std::pair<int, int> kExtraTriggerTile = {6, 8};
TEST_F(PlayerPath, TheExtraTriggerTileStartsItsEventWhoseMessageWaitsForTheConfirmKey) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeField) << game_->ReadReport().Text();
    const auto started = [](const Report& r) { return r.values.count("event") && r.values.at("event").rfind("FA04", 0) == 0; };
    // To the trigger's row first, then left along it onto the tile.
    const int row = game_->ReadReport().LeaderTile().second;
    if (row != kExtraTriggerTile.second) {
        ASSERT_TRUE(game_->HoldUntil(row > kExtraTriggerTile.second ? "Up" : "Down",
                                     [](const Report& r) { return r.LeaderTile().second == kExtraTriggerTile.second; },
                                     kStageFrames))
            << game_->ReadReport().Text();
    }
    const MessageWindow before = MessageWindowOf(game_->ReadReport());
    ASSERT_TRUE(game_->HoldUntil("Left", started, kStageFrames)) << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->ReadReport().LeaderTile(), kExtraTriggerTile) << game_->ReadReport().Text();

    // The window comes up and stays: two seconds later it is still there and the event
    // still waits on it.
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return MessageWindowOf(r).now == kThreeLineWindow; }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(120));
    const Report waiting = game_->ReadReport();
    EXPECT_EQ(MessageWindowOf(waiting).now, kThreeLineWindow) << waiting.Text();
    EXPECT_GE(MessageWindowOf(waiting).frames, before.frames + 120) << waiting.Text();
    EXPECT_TRUE(started(waiting)) << waiting.Text();
    EXPECT_GT(game_->ScreenColours("extra-trigger-message"), 2);

    // The confirm key closes it and the event ends; the tile, stood on again, starts
    // nothing that waits.
    ASSERT_TRUE(game_->PressUntil(
        "Return", [](const Report& r) { return r.values.count("event") && r.values.at("event") == "FA0000" && MessageWindowOf(r).now == -1; },
        kPressFrames, 4))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(60));
    EXPECT_EQ(MessageWindowOf(game_->ReadReport()).now, -1) << game_->ReadReport().Text();

    // The tile starts its script on every idle frame the leader stands on it; the script
    // shows its message once and, its flag set, returns at once after that. A step off
    // the tile and back onto it brings the message up no more.
    const long shownFrames = MessageWindowOf(game_->ReadReport()).frames;
    ASSERT_TRUE(game_->HoldUntil("Right", [](const Report& r) { return r.LeaderTile().first > kExtraTriggerTile.first; },
                                 kStageFrames))
        << game_->ReadReport().Text();
    // Back from the right: the leader's tile is the trigger's from the first pixel of that
    // step, so the key is let go while the step lasts and the leader stops on the tile.
    ASSERT_TRUE(game_->HoldUntil("Left", [](const Report& r) { return r.LeaderTile() == kExtraTriggerTile; }, kStageFrames))
        << game_->ReadReport().Text();
    // A second on the tile: the message would be up by then.
    ASSERT_TRUE(game_->WaitFrames(60));
    const Report again = game_->ReadReport();
    EXPECT_EQ(again.LeaderTile(), kExtraTriggerTile) << again.Text();
    EXPECT_EQ(MessageWindowOf(again).now, -1) << "the one-time message came up again: " << again.Text();
    EXPECT_EQ(MessageWindowOf(again).frames, shownFrames) << "the one-time message came up again: " << again.Text();
    EXPECT_TRUE(again.Has("event") && again.values.at("event") == "FA0000") << again.Text();
}

// Map 3's exit column x = 20 leads to map 4, tile (5, 5): walking right reaches it.
TEST_F(PlayerPath, TheExitColumnChangesToTheNextMap) {
    ASSERT_TRUE(game_->HoldUntil("Right", [](const Report& r) { return r.Number("map") == 4; }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.Number("screen_mode") == kScreenModeField && r.values.count("leader_tile") &&
                   r.values.at("leader_tile") == "5 5";
        },
        kStageFrames))
        << game_->ReadReport().Text();
    // Half a second for the fade-in of the new map.
    ASSERT_TRUE(game_->WaitFrames(30));
    EXPECT_GT(game_->ScreenColours("next-map"), 2) << "the new map left the screen blank";
}

// The event tile (7, 5) of map 4, two steps right of the arrival, starts an event battle:
// the battle display sets up and shows its background.
TEST_F(PlayerPath, TheEventTileStartsABattle) {
    // The field as it is before the battle, for the comparison once the field is back.
    EXPECT_GT(game_->ScreenColours("before-battle"), 2) << "the field before the battle left the screen blank";
    ASSERT_TRUE(game_->HoldUntil("Right", [](const Report& r) { return r.Number("screen_mode") == kScreenModeBattle; },
                                 kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(30));
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeBattle);
    EXPECT_GT(game_->ScreenColours("battle"), 2) << "the battle left the screen blank";
}

// The battle's pause in a report (the "battle_pause" line): paused, the pause icon taking
// input, the pause screen up; -1 each outside battle.
struct BattlePause {
    long paused = -1, icon = -1, screen = -1;
};
BattlePause BattlePauseOf(const Report& r) {
    BattlePause p;
    const auto it = r.values.find("battle_pause");
    if (it != r.values.end()) std::istringstream(it->second) >> p.paused >> p.icon >> p.screen;
    return p;
}
// The battle paused under its pause screen.
bool UnderThePauseScreen(const Report& r) {
    const BattlePause p = BattlePauseOf(r);
    return p.paused == 1 && p.screen == 1 && p.icon == 0;
}
// The rounds running, the pause icon taking input and no pause screen up.
bool RunningWithThePauseIcon(const Report& r) {
    const BattlePause p = BattlePauseOf(r);
    return p.paused == 0 && p.screen == 0 && p.icon == 1;
}

// The battle sets up the data set's formation 0: the leader with the HP of its start data,
// monster 0 in slots 0-2, each with its one HP; the leader's gauge fills first (speed 40 against a
// monster held still) and the battle menu opens the leader's command window (state 5).
TEST_F(PlayerPath, TheBattleOpensTheLeadersCommandWindow) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeBattle) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.values.count("battle_hp") && r.values.at("battle_hp").rfind("50 0 0 0 1 1 1 ", 0) == 0 &&
                   r.values.count("battle_monsters") && r.values.at("battle_monsters") == "07";
        },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    // The window is open for the player once the set-up is done and the pause icon takes
    // input; the stages after this one start from there, not from a set-up still running.
    EXPECT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.Number("battle_menu_state") == kBattleMenuCommandWindow && RunningWithThePauseIcon(r);
        },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
}

// Losing the window's focus in battle (switching to another window) pauses the battle
// under its pause screen; getting the focus back leaves it up, and the confirm key (Enter)
// resumes from it. The resuming press chooses nothing in the leader's command window.
TEST_F(PlayerPath, AFocusLossPausesTheBattleAndAKeyResumesIt) {
    ASSERT_TRUE(RunningWithThePauseIcon(game_->ReadReport())) << game_->ReadReport().Text();
    const long cursor = CursorEntry(game_->ReadReport());
    ASSERT_TRUE(game_->LoseFocus());
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return UnderThePauseScreen(r) && r.Number("focus") == 0; },
                               kPressFrames))
        << game_->ReadReport().Text();
    ASSERT_TRUE(game_->RegainFocus());
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("focus") == 2; }, kPressFrames))
        << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(12));
    EXPECT_TRUE(UnderThePauseScreen(game_->ReadReport())) << "regaining the focus leaves the pause screen up";
    ASSERT_TRUE(game_->PressUntil("Return", RunningWithThePauseIcon, kPressFrames, 3)) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(12));
    EXPECT_EQ(game_->ReadReport().Number("battle_menu_state"), kBattleMenuCommandWindow) << game_->ReadReport().Text();
    EXPECT_EQ(CursorEntry(game_->ReadReport()), cursor) << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().Number("battle_list"), -1) << game_->ReadReport().Text();
}

// The HP of the monster in slot `slot` in a battle report, or -1.
long MonsterHp(const Report& r, int slot) {
    const auto it = r.values.find("battle_hp");
    if (it == r.values.end()) return -1;
    std::istringstream in(it->second);
    long hp = -1;
    for (int combatant = 0; combatant <= 4 + slot; ++combatant) in >> hp;
    return in ? hp : -1;
}

// The actions the battle took from its queue so far ("battle_actions": command and
// argument, "02:01" for Magic with spell 1).
std::vector<std::string> BattleActions(const Report& r) {
    std::vector<std::string> actions;
    const auto it = r.values.find("battle_actions");
    std::istringstream in(it != r.values.end() ? it->second : "");
    for (std::string a; in >> a;) actions.push_back(a);
    return actions;
}

// The data set's magic (tools/e2e_dataset_magic.py): the two spells the leader knows, on
// the magic list's first tab at positions 1 and 2 (a tab places a spell by its number).
constexpr long kFirstSpell = 1, kSecondSpell = 2;
// The magic list's kind in the "battle_list" line; the command window's entries.
constexpr long kMagicList = 0;
constexpr long kFightEntry = 0, kMagicEntry = 1;

// Space (the pause button) pauses the battle: the pause screen comes up over it and the
// gauges stand still under it. On a touch device only a tap would leave that screen; here
// Space again resumes, and the battle goes on: the gauges move again, or the leader's
// command window takes input.
void PauseBySpaceAndResume(e2e::Game& game) {
    ASSERT_TRUE(RunningWithThePauseIcon(game.ReadReport())) << game.ReadReport().Text();
    ASSERT_TRUE(game.PressUntil("space", UnderThePauseScreen, kPressFrames, 3)) << game.ReadReport().Text();
    const Report paused = game.ReadReport();
    ASSERT_TRUE(game.WaitFrames(30));
    const Report later = game.ReadReport();
    EXPECT_TRUE(UnderThePauseScreen(later)) << "the pause screen stays up: " << later.Text();
    ASSERT_TRUE(paused.Has("battle_gauge") && later.Has("battle_gauge")) << later.Text();
    EXPECT_EQ(later.values.at("battle_gauge"), paused.values.at("battle_gauge")) << "the gauges stand still";
    EXPECT_EQ(later.Number("battle_menu_state"), paused.Number("battle_menu_state"));
    ASSERT_TRUE(game.PressUntil("space", RunningWithThePauseIcon, kPressFrames, 3)) << game.ReadReport().Text();
    EXPECT_TRUE(game.WaitFor(
        [&paused](const Report& r) {
            return (r.Has("battle_gauge") && r.values.at("battle_gauge") != paused.values.at("battle_gauge")) ||
                   (r.Number("battle_menu_state") == kBattleMenuCommandWindow && CursorEntry(r) >= 0);
        },
        kStageFrames))
        << "the battle did not go on: " << game.ReadReport().Text();
}

// Bytes 0-13 of row `row` of the data set's magic effect table (15-byte rows) in hex, as
// the report gives the effect row that played; empty when the file holds no such row.
std::string RegisteredEffectRow(const e2e::Game& game, long row) {
    std::ifstream in(game.DataSet() + "/program/magic_effects.bin", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string hex;
    if (bytes.size() < static_cast<size_t>(15 * (row + 1))) return hex;
    char text[3];
    for (size_t i = 0; i < 14; ++i) {
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned char>(bytes[static_cast<size_t>(15 * row) + i]));
        hex += text;
    }
    return hex;
}

// The leader casts two spells in turn, each chosen through the command window and the
// magic list. Down moves the command window's cursor from Fight to Magic, the confirm key
// opens the magic list, the arrow keys move its cursor onto the second spell, and the
// confirm key takes it and then the target it offers, the nearest monster: the battle
// casts it. When the leader's gauge has filled again, the command window takes input on
// Magic, the command chosen last; the list opens again, the player moves its cursor onto
// the first spell and takes it and the next monster: that spell is cast. Each spell's
// effect starts from the data set's effect row of that spell. Each spell ends
// the monster it aims at (one HP); the third stands. Between the two, while the leader's
// gauge fills again, Space pauses the battle and Space resumes it
// (PauseBySpaceAndResume).
TEST_F(PlayerPath, TwoSpellsChosenThroughTheMagicListAreCastInTurn) {
    const auto cursorOn = [](long entry) { return [entry](const Report& r) { return CursorEntry(r) == entry; }; };
    const auto listIs = [](long kind) { return [kind](const Report& r) { return r.Number("battle_list") == kind; }; };
    // The battle's set-up may change the performed action word before the leader acts:
    // the stage counts the actions after those.
    const size_t before = BattleActions(game_->ReadReport()).size();
    const auto actions = [before](size_t n) { return [before, n](const Report& r) { return BattleActions(r).size() >= before + n; }; };
    const auto taken = [before](const Report& r) {
        const std::vector<std::string> all = BattleActions(r);
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    };
    // Opens the magic list from the command window, picks the spell at `position` and
    // confirms the target; true once the battle has taken `n` actions.
    const auto cast = [&](long position, size_t n) {
        if (!game_->PressUntil("Down", cursorOn(kMagicEntry), kPressFrames, 3) ||
            !game_->PressUntil("Return", listIs(kMagicList), kPressFrames, 3))
            return false;
        const long at = CursorEntry(game_->ReadReport());
        if (at != position && !game_->PressUntil(at < position ? "Right" : "Left", cursorOn(position), 30, 3)) return false;
        return game_->PressUntil("Return", listIs(-1), kPressFrames, 3) && game_->PressUntil("Return", actions(n), kPressFrames, 4);
    };
    ASSERT_EQ(game_->ReadReport().Number("battle_menu_state"), kBattleMenuCommandWindow) << game_->ReadReport().Text();

    ASSERT_TRUE(cast(kSecondSpell, 1)) << "no spell was cast: " << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(taken(game_->ReadReport()), (std::vector<std::string>{"02:02"})) << game_->ReadReport().Text();
    // The spell's effect starts from the data set's row of it in program/, which the
    // program does not carry: its first 14 bytes are what work RAM holds.
    const std::string row = RegisteredEffectRow(*game_, kSecondSpell);
    ASSERT_EQ(row.size(), 28u) << "no effect row of spell " << kSecondSpell << " in " << game_->DataSet();
    EXPECT_TRUE(game_->WaitFor([&row](const Report& r) { return r.values.count("battle_effect_row") && r.values.at("battle_effect_row") == row; },
                               kStageFrames))
        << "the spell did not play its registered row " << row << ": " << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->Err().find("effect row without data"), std::string::npos) << game_->Err();
    ASSERT_NO_FATAL_FAILURE(PauseBySpaceAndResume(*game_));
    EXPECT_GT(game_->ScreenColours("first-spell"), 2) << "the battle left the screen blank";

    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) { return r.Number("battle_menu_state") == kBattleMenuCommandWindow && CursorEntry(r) >= 0; },
        kStageFrames))
        << "the command window did not come back: " << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(CursorEntry(game_->ReadReport()), kMagicEntry) << game_->ReadReport().Text();
    ASSERT_TRUE(cast(kFirstSpell, 2)) << "no second spell was cast: " << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(taken(game_->ReadReport()), (std::vector<std::string>{"02:02", "02:01"})) << game_->ReadReport().Text();
    // Its effect starts from its own registered row too, about 60 frames after the action
    // is taken (the row of the first spell, in work RAM until then, differs from it).
    const std::string secondRow = RegisteredEffectRow(*game_, kFirstSpell);
    ASSERT_EQ(secondRow.size(), 28u) << "no effect row of spell " << kFirstSpell << " in " << game_->DataSet();
    ASSERT_NE(secondRow, row);
    EXPECT_TRUE(game_->WaitFor(
        [&secondRow](const Report& r) { return r.Has("battle_effect_row") && r.values.at("battle_effect_row") == secondRow; },
        kStageFrames))
        << "the second spell did not play its registered row " << secondRow << ": " << game_->ReadReport().Text()
        << game_->Err();

    const std::string hp = game_->ReadReport().values["battle_hp"];
    EXPECT_EQ(hp.rfind("50 0 0 0 0 0 1 ", 0), 0u) << "each spell ends one monster: " << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeBattle) << game_->ReadReport().Text();
}

// The keys fight the battle through the touch battle interface's command window: Up
// moves its cursor from Magic to Fight, the first entry, the confirm key (Enter) chooses
// it and again the target it offers, the last monster; the hit ends it, the confirm key
// takes the battle through its end, and the field comes back on map 4 with the leader on
// the event tile. The battle printed no fault on standard error, as none happened.
TEST_F(PlayerPath, FightChosenByKeysEndsTheBattleAndTheFieldComesBack) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeBattle) << game_->ReadReport().Text();
    // The command window stays in its state between turns; the leader's menu has its pad
    // cursor once the leader's gauge has filled again.
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) { return r.Number("battle_menu_state") == kBattleMenuCommandWindow && CursorEntry(r) >= 0; },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->PressUntil("Up", [](const Report& r) { return CursorEntry(r) == kFightEntry; }, kPressFrames, 3))
        << game_->ReadReport().Text() << game_->Err();
    // A press the interface misses while it opens is given again, a few times at most.
    game_->PressUntil("Return", [](const Report& r) { return MonsterHp(r, 2) == 0; }, kPressFrames, 8);
    ASSERT_EQ(MonsterHp(game_->ReadReport(), 2), 0) << game_->ReadReport().Text() << game_->Err();
    game_->PressUntil("Return", [](const Report& r) { return r.Number("screen_mode") != kScreenModeBattle; }, kPressFrames,
                      12);
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 4 && r.LeaderTile() == std::make_pair(7, 5);
        },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(30));
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeField) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("after-battle"), 2) << "the field after the battle left the screen blank";

    // Nothing went wrong in the battle, and the game said nothing did: the data set is
    // valid battle data throughout, so no line of the battle's own diagnostics shows. Each
    // prints once a run, so a line the data set caused would hide a later, real one; and
    // battle code runs at start-up and in the field too, so the whole run's standard error
    // is read, from the game's start (the suite's one run of it, restarted only after the
    // battle) through the battle's end.
    ASSERT_GT(game_->ReadReport().ModeFrames(kScreenModeBattle), 0) << "no battle began: " << game_->ReadReport().Text();
    const std::string error = game_->Err();
    std::vector<std::string> battleLines;
    for (const std::string& line : apptest::Lines(error))
        if (line.rfind("[battle]", 0) == 0) battleLines.push_back(line);
    EXPECT_EQ(battleLines, std::vector<std::string>{}) << error;

    // The field looks as it did before the battle (the battle's own bytes must not reach
    // its tiles or colours): the screen's mean colour, which the leader's few pixels on
    // another tile hardly move, per channel within 2 %.
    const auto meanColour = [](const std::string& shot) {
        const std::string path = game_->ScreenshotPath(shot);
        std::istringstream in(e2e::Capture("convert '" + path + "' -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info: 2>/dev/null"));
        std::vector<double> rgb(3, -1.0);
        in >> rgb[0] >> rgb[1] >> rgb[2];
        return rgb;
    };
    const std::vector<double> before = meanColour("before-battle"), after = meanColour("after-battle");
    ASSERT_GE(before[2], 0.0) << "no screenshot of the field before the battle";
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(after[c], before[c], 0.02) << "channel " << c << ": the field after the battle looks different from before it";
}

// After the battle the event tile's script ends: the event pointer goes back to idle and
// the leader walks off the tile (down) under the player's control; the field stays, and
// no second battle starts, neither on the tile nor off it.
TEST_F(PlayerPath, AfterTheBattleTheLeaderWalksOffTheEventTileWithoutASecondBattle) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeField) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.values.count("event") && r.values.at("event") == "FA0000"; },
                               kStageFrames))
        << "the event tile's script did not end after the battle: " << game_->ReadReport().Text() << game_->Err();
    const long battleFrames = game_->ReadReport().ModeFrames(kScreenModeBattle);
    ASSERT_GT(battleFrames, 0) << game_->ReadReport().Text();

    ASSERT_TRUE(game_->HoldUntil(
        "Down", [](const Report& r) { return r.Number("screen_mode") != kScreenModeField || r.LeaderTile().second >= 6; },
        kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    // A second of the field off the tile: a battle started by the step would show by then.
    ASSERT_TRUE(game_->WaitFrames(60));
    const Report after = game_->ReadReport();
    EXPECT_EQ(after.Number("screen_mode"), kScreenModeField) << after.Text();
    EXPECT_EQ(after.ModeFrames(kScreenModeBattle), battleFrames) << "a second battle started: " << after.Text();
    EXPECT_EQ(after.Number("map"), 4) << after.Text();
    EXPECT_EQ(after.LeaderTile().first, 7) << after.Text();
    EXPECT_GE(after.LeaderTile().second, 6) << after.Text();
    EXPECT_TRUE(after.Has("event") && after.values.at("event") == "FA0000") << after.Text();
    EXPECT_GT(game_->ScreenColours("off-the-event-tile"), 2) << "the field off the event tile left the screen blank";
}

// Closing the window takes the game through its quit path: exit code 0. A second run
// starts on the same data home.
TEST_F(PlayerPath, QuitsCleanlyAndStartsAgain) {
    // No layout on the whole path named a label the message data does not know.
    EXPECT_EQ(game_->ReadReport().Number("not_found_labels"), 0) << game_->ReadReport().Text();
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
    game_->Restart();
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeTitleDemo; },
                               kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
}

// The second run on the same data home finds the first run's save untouched and opens
// its title menu.
TEST_F(PlayerPath, TheSecondRunKeepsTheSaveAndOpensTheTitleMenu) {
    const std::filesystem::path local = game_->DataHome() / "QX7" / "data";
    const std::filesystem::path cloud = game_->DataHome() / "QX7" / "remote" / "data";
    ASSERT_TRUE(std::filesystem::exists(local));
    const auto size = std::filesystem::file_size(local);
    ASSERT_TRUE(game_->PressUntil("Return", InTheMenus, kPressFrames)) << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(30));
    EXPECT_GT(game_->ScreenColours("second-title-menu"), 2) << "the title menu left the screen blank";
    EXPECT_EQ(std::filesystem::file_size(local), size);
    EXPECT_TRUE(std::filesystem::exists(cloud));
    EXPECT_FALSE(std::filesystem::exists(game_->DataHome() / "QX7" / "data.damaged.bak")) << game_->Err();
}

// With a file saved, the title menu shows its load entry under New Game; above New Game
// stands Continue, for the automatic save the first run made on the field. The cursor
// starts on Continue, two Down presses move it onto the load entry and Enter chooses it;
// the load menu opens on the file saved last, Enter takes the file and Enter again its
// Yes. The file's game comes back, the new-game script asks the field for the slot reload
// (the data set's branch on the loaded-game flag), and the field loads the map the file
// names with the leader on the tile it was saved on.
TEST_F(PlayerPath, TheTitleMenusLoadEntryLoadsTheSaveOnItsMapAndTile) {
    ASSERT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeMenus) << game_->ReadReport().Text();
    ASSERT_NE(tileAtSave, std::make_pair(-1, -1)) << "the first run saved no game";
    // The title menu takes no key in the first 32 frames of its loop.
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.ModeFrames(kScreenModeMenus) >= 60; }, kStageFrames));
    constexpr long kContinueEntry = 0, kLoadEntry = 2;
    ASSERT_EQ(CursorEntry(game_->ReadReport()), kContinueEntry) << game_->ReadReport().Text();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(game_->PressKey("Down"));
        ASSERT_TRUE(game_->WaitFrames(8));
    }
    ASSERT_EQ(CursorEntry(game_->ReadReport()), kLoadEntry) << game_->ReadReport().Text();
    const auto loaded = [](const Report& r) { return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 3; };
    // Enter chooses the entry, the file and Yes; a press the menus miss while they open is
    // given again, a few times at most.
    game_->PressUntil("Return", loaded, 30, 8);
    ASSERT_TRUE(game_->WaitFor(loaded, kStageFrames)) << game_->ReadReport().Text() << game_->Err();
    // The map's fade-in; the leader stands where the file was saved.
    ASSERT_TRUE(game_->WaitFrames(30));
    const Report after = game_->ReadReport();
    EXPECT_EQ(after.Number("screen_mode"), kScreenModeField) << after.Text();
    EXPECT_EQ(after.Number("map"), 3) << after.Text();
    EXPECT_EQ(after.LeaderTile(), tileAtSave) << after.Text();
    EXPECT_EQ(after.values.at("event"), "FA0000") << after.Text();
    EXPECT_GT(game_->ScreenColours("loaded"), 2) << "the loaded map left the screen blank";
}

// The same data set in a run of its own, left alone on the title.
constexpr char kTitleLeftAloneDataSet[] = "title";
using TitleLeftAlone = GameRun<kTitleLeftAloneDataSet>;

// The data set's title-logo scene plays for this many frames when no key skips it
// (LOGO_SCENE_FRAMES of tools/make_e2e_dataset.py).
constexpr long kTitleSceneFrames = 600;

// A player who waits on the title-logo scene sees it play to its end, and then the title
// menu: 0xA9 ends without a choice, and the new-game script goes back to it rather than
// on to 0xAB, which would open the load menu of a choice never made. The menu stays up,
// waiting for the player.
TEST_F(TitleLeftAlone, TheTitleSceneRunsToItsEndAndTheTitleMenuWaits) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeTitleDemo; },
                               kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") != kScreenModeTitleDemo; },
                               kTitleSceneFrames + kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_GE(game_->ReadReport().ModeFrames(kScreenModeTitleDemo), kTitleSceneFrames) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFor(InTheMenus, kStageFrames)) << game_->ReadReport().Text() << game_->Err();
    // Two seconds on, the title menu still waits; no other menu opened on its own.
    ASSERT_TRUE(game_->WaitFrames(120));
    const Report menu = game_->ReadReport();
    EXPECT_TRUE(InTheMenus(menu)) << menu.Text();
    EXPECT_EQ(menu.Number("map"), 23) << menu.Text();
    EXPECT_TRUE(menu.ShowsScreen("Title")) << menu.Text();
    EXPECT_FALSE(menu.ShowsScreen("LoadSave")) << menu.Text();
    EXPECT_GT(game_->ScreenColours("title-menu-after-the-scene"), 2) << "the title menu left the screen blank";
}

// From there New Game starts the game as it does after a skipped scene: the opening,
// then the first map, the leader in the player's hands, who walks it.
TEST_F(TitleLeftAlone, NewGameFromThereStartsAGameOnTheFirstMap) {
    ASSERT_TRUE(InTheMenus(game_->ReadReport())) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->PressUntil("Return", [](const Report& r) { return !InTheMenus(r); }, kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(SkipTheOpening(*game_)) << "no opening scene to skip: " << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFor(OnTheFirstMap, kStageFrames)) << game_->ReadReport().Text() << game_->Err();
    EXPECT_TRUE(game_->HoldUntil("Right", [](const Report& r) { return r.LeaderTile().first >= 10; }, kStageFrames))
        << game_->ReadReport().Text();
}

TEST_F(TitleLeftAlone, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

}  // namespace

}  // namespace player_path_test
