// The world map, the ending and the opening in the real game program, each reached from
// the new-game script of a data set of tools/make_e2e_dataset.py (the starts of
// tools/e2e_dataset_worldmap.py): one run of QX7 per start (e2e_harness.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "e2e/e2e_harness.h"

namespace worldmap_path_test {

namespace {

using e2e::GameRun;
using e2e::Report;

// Screen-mode values of the report (machine/screen_mode.h).
constexpr long kScreenModeField = 1;
constexpr long kScreenModeWorldGround = 2;
constexpr long kScreenModeWorldFlight = 4;
constexpr long kScreenModeOpening = 12;
constexpr long kScreenModeEnding = 17;

// Frames a stage gives the game to reach the state it waits for (30 s of game time).
constexpr long kStageFrames = 1800;
// Frames a press is given to show its effect before it is given again.
constexpr long kPressFrames = 180;

// The world map's position in the report, or (-1, -1).
std::pair<long, long> WorldPosition(const Report& r) {
    long x = -1, y = -1;
    const auto it = r.values.find("world_position");
    if (it != r.values.end()) std::istringstream(it->second) >> x >> y;
    return {x, y};
}

bool InMode(const Report& r, long mode) { return r.Number("screen_mode") == mode; }

// The share of the pixels in the middle row of the screenshot `name` (taken by
// Game::ScreenColours) that are not black, or -1 when it cannot be read. The game's window
// sits in the middle of the X screen, so the row crosses the middle of its picture.
double MiddleRowLitShare(const e2e::Game& game, const std::string& name) {
    const std::string shot = game.ScreenshotPath(name);
    const std::string share = e2e::Capture("convert '" + shot +
                                           "' -gravity center -crop x1+0+0 +repage -colorspace gray -threshold 6% "
                                           "-format '%[fx:mean]' info: 2>/dev/null");
    return share.empty() ? -1.0 : std::strtod(share.c_str(), nullptr);
}

// Presses `key` until the game is in screen mode `mode`, a few times at most: a view
// takes keys only once its opening sequence (a lift-off, a landing) has ended.
bool PressUntilMode(e2e::Game& game, const std::string& key, long mode) {
    return game.PressUntil(key, [mode](const Report& r) { return InMode(r, mode); }, kPressFrames, 6);
}

constexpr char kWorldMapDataSet[] = "worldmap";
constexpr char kEndingDataSet[] = "ending";
constexpr char kOpeningDataSet[] = "opening";

// The new-game script sets the parked-vehicle flag and changes to world map 0 at tile
// (0x80, 0x80) with the vehicle flying.
using WorldMap = GameRun<kWorldMapDataSet>;
// The new-game script runs the ending from scene 2 (0xBA 2), then goes to field map 3.
using Ending = GameRun<kEndingDataSet>;
// The new-game script runs the opening scene (0xAA), then goes to field map 3.
using Opening = GameRun<kOpeningDataSet>;

// The event's world-map change opens the flight view over the arrival tile: the camera
// is at the tile's pixel position, and the vehicle's sprite shows.
TEST_F(WorldMap, TheEventOpensTheFlightViewOverTheArrivalTile) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return InMode(r, kScreenModeWorldFlight); }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(WorldPosition(game_->ReadReport()), std::make_pair(0x800L, 0x800L)) << game_->ReadReport().Text();
    const long entered = game_->ReadReport().ModeFrames(kScreenModeWorldFlight);
    ASSERT_TRUE(game_->WaitFor(
        [entered](const Report& r) { return r.ModeFrames(kScreenModeWorldFlight) >= entered + 30; }, kStageFrames));
    EXPECT_GT(game_->ScreenColours("flight"), 2) << "the flight view left the screen blank";
    // The ground under the vehicle, the sea ahead of it and the ground beyond fill the
    // view's middle: no black band crosses it.
    EXPECT_GE(MiddleRowLitShare(*game_, "flight"), 0.5) << "the middle of the flight view is black";
}

// Confirm held flies the vehicle forward (north at the start heading); cancel lands it on
// the ground view; confirm on the vehicle's tile boards it again and the flight view
// comes back; a second landing puts the party on the ground once more.
TEST_F(WorldMap, FlyLandBoardAndLandAgain) {
    ASSERT_TRUE(InMode(game_->ReadReport(), kScreenModeWorldFlight)) << game_->ReadReport().Text();
    const auto start = WorldPosition(game_->ReadReport());

    ASSERT_TRUE(game_->HoldUntil(
        "Return",
        [start](const Report& r) {
            const auto p = WorldPosition(r);
            return p.first == start.first && p.second <= start.second - 64;
        },
        kStageFrames))
        << game_->ReadReport().Text();

    // Landing: cancel in the flight view.
    ASSERT_TRUE(PressUntilMode(*game_, "BackSpace", kScreenModeWorldGround)) << game_->ReadReport().Text() << game_->Err();
    const long landed = game_->ReadReport().ModeFrames(kScreenModeWorldGround);
    ASSERT_TRUE(game_->WaitFor(
        [landed](const Report& r) { return r.ModeFrames(kScreenModeWorldGround) >= landed + 60; }, kStageFrames));
    EXPECT_TRUE(InMode(game_->ReadReport(), kScreenModeWorldGround)) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("landed"), 2) << "the ground view left the screen blank";

    // Boarding: confirm on the parked vehicle's tile (the landing tile).
    ASSERT_TRUE(PressUntilMode(*game_, "Return", kScreenModeWorldFlight)) << game_->ReadReport().Text() << game_->Err();
    const long flying = game_->ReadReport().ModeFrames(kScreenModeWorldFlight);
    ASSERT_TRUE(game_->WaitFor(
        [flying](const Report& r) { return r.ModeFrames(kScreenModeWorldFlight) >= flying + 30; }, kStageFrames));
    EXPECT_TRUE(InMode(game_->ReadReport(), kScreenModeWorldFlight)) << game_->ReadReport().Text();

    EXPECT_TRUE(PressUntilMode(*game_, "BackSpace", kScreenModeWorldGround)) << game_->ReadReport().Text();
}

TEST_F(WorldMap, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

// The ending's run from scene 2: the cloud shot over its floor picture (screen mode 17)
// for its 240 frames and the closing fade, then the event goes on to field map 3.
TEST_F(Ending, TheEventRunsTheCloudShotAndReturnsToTheField) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.ModeFrames(kScreenModeEnding) >= 60; }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    // 60 of the shot's 240 frames: it still shows.
    ASSERT_TRUE(InMode(game_->ReadReport(), kScreenModeEnding)) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("ending"), 2) << "the ending's floor left the screen blank";
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) { return InMode(r, kScreenModeField) && r.Number("map") == 3; }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    // The whole shot ran: its wait of 240 frames passed in the ending's mode.
    EXPECT_GE(game_->ReadReport().ModeFrames(kScreenModeEnding), 240) << game_->ReadReport().Text();
}

TEST_F(Ending, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

// The opening scene runs in its own screen mode (12) and draws its floor and pictures.
TEST_F(Opening, TheEventRunsTheOpeningScene) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.ModeFrames(kScreenModeOpening) >= 60; }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(InMode(game_->ReadReport(), kScreenModeOpening)) << game_->ReadReport().Text();
    EXPECT_GT(game_->ScreenColours("opening"), 2) << "the opening left the screen blank";
}

TEST_F(Opening, QuitsCleanly) {
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

}  // namespace

}  // namespace worldmap_path_test
