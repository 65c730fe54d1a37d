// The player's path through the real game program, on the synthetic data set that
// tools/make_e2e_dataset.py builds at build time (tests/CMakeLists.txt).
//
// One run of QX7 serves a whole suite (e2e_harness.h): it is started before the first
// stage. Each stage waits, within a bounded time, for the emulated state it expects in the
// game's state report, then takes a screenshot of the X screen and checks that it is not
// blank. Keys reach the game as X key events (xdotool).
#include <gtest/gtest.h>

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

constexpr int kStageSeconds = 45;

constexpr char kTitleDataSet[] = "title";
constexpr char kFieldDataSet[] = "field";

// The player's path from the start: logo, title, new game.
using PlayerPath = GameRun<kTitleDataSet>;
// The path after the title, on the data set whose new-game script leaves the title out:
// the field, walking, the menus. The title menu cannot give "new game" yet (see
// EnterDuringTheTitleSceneOpensTheTitleMenu); this run covers what follows it meanwhile.
using NewGame = GameRun<kFieldDataSet>;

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
            return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 3 && r.values.count("event") &&
                   r.values.at("event") == "FA0000";
        },
        kStageSeconds))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(game_->ReadReport().values["leader_tile"], "8 8");
    // Half a second for the fade-in.
    const long entered = game_->ReadReport().Number("frames");
    ASSERT_TRUE(game_->WaitFor([entered](const Report& r) { return r.Number("frames") >= entered + 30; }, kStageSeconds));
    EXPECT_GT(game_->ScreenColours("field"), 2) << "the field map left the screen blank";
}

// Held arrow keys walk the leader: right from (8, 8), then down.
TEST_F(NewGame, ArrowKeysWalkTheLeader) {
    auto leaderAt = [](int x, int y) {
        return [x, y](const Report& r) {
            const auto it = r.values.find("leader_tile");
            if (it == r.values.end()) return false;
            int rx = -1, ry = -1;
            std::istringstream(it->second) >> rx >> ry;
            return (x < 0 ? rx > -x : rx == x) && (y < 0 ? ry > -y : ry == y);
        };
    };
    ASSERT_TRUE(game_->WaitFor(leaderAt(8, 8), kStageSeconds)) << game_->ReadReport().Text();

    ASSERT_TRUE(game_->HoldKey("Right"));
    const bool right = game_->WaitFor(leaderAt(-9, 8), kStageSeconds);  // x past 9, y still 8
    game_->ReleaseKey("Right");
    ASSERT_TRUE(right) << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().values["map"], "3");

    ASSERT_TRUE(game_->HoldKey("Down"));
    const bool down = game_->WaitFor(leaderAt(-9, -9), kStageSeconds);
    game_->ReleaseKey("Down");
    EXPECT_TRUE(down) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("walked"), 2);
}

// Map 3's exit column x = 20 leads to map 4, tile (5, 5): walking right reaches it.
TEST_F(NewGame, TheExitColumnChangesToTheNextMap) {
    ASSERT_TRUE(game_->HoldKey("Right"));
    const bool changed = game_->WaitFor([](const Report& r) { return r.Number("map") == 4; }, kStageSeconds);
    game_->ReleaseKey("Right");
    ASSERT_TRUE(changed) << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) {
            return r.Number("screen_mode") == kScreenModeField && r.values.count("leader_tile") &&
                   r.values.at("leader_tile") == "5 5";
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

}  // namespace

}  // namespace player_path_test
