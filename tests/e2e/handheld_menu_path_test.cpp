// A key-driven, handheld-style menu reached through the game: the synthetic data set's
// save (tools/e2e_dataset_handheld.py) carries the game's own custom button map, under
// which the confirm key gives the game's menu button. Loaded from the title, the field
// opens the main menu on that button as it does on the handheld (not through the touch
// menu icon), and the main menu's Bestiary entry then runs the handheld-style bestiary,
// drawn on the emulated picture with the data set's program data (its glyph fonts, texts,
// window tiles and frame map), which the game reads from the data folder's program/.
// Back on the field, the loaded leader walks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/e2e_harness.h"

namespace handheld_menu_path_test {

namespace {

using e2e::Game;
using e2e::GameRun;
using e2e::Report;

constexpr long kScreenModeField = 1;
constexpr long kScreenModeTitleDemo = 7;
constexpr long kScreenModeMenus = 16;

constexpr long kStageFrames = 1800;
constexpr long kPressFrames = 120;

// The tile the save's leader stands on (SAVE_TILE of tools/e2e_dataset_handheld.py).
const std::pair<int, int> kSavedTile = {8, 8};

// The bestiary list's display control (its layout registers).
constexpr unsigned long kBestiaryListDisplay = 0x3F40;

constexpr char kDataSet[] = "title";
using HandheldBestiaryPath = GameRun<kDataSet, true>;

// The report's handheld-style menu line: whether one runs, and its display control.
struct HandheldMenu {
    int running = -1;
    unsigned long display = 0;
};
HandheldMenu HandheldMenuOf(const Report& r) {
    HandheldMenu m;
    const auto it = r.values.find("handheld_menu");
    if (it != r.values.end()) std::istringstream(it->second) >> m.running >> std::hex >> m.display;
    return m;
}

bool OnTheSavedTile(const Report& r) {
    return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 3 && r.LeaderTile() == kSavedTile &&
           r.values.count("event") && r.values.at("event") == "FA0000";
}

bool InTheBestiaryList(const Report& r) {
    const HandheldMenu m = HandheldMenuOf(r);
    return r.Number("screen_mode") == kScreenModeMenus && m.running == 1 && m.display == kBestiaryListDisplay;
}

// Glyph g of the data set's fonts sets pixel (x, y) (glyph_pixel of
// tools/e2e_dataset_program_texts.py): column 0 and a pattern of g's bits, rows 0-6.
bool GlyphPixel(int g, int x, int y) {
    if (g == 0 || g == 32 || y > 6 || x > 4) return false;
    return x == 0 || ((g >> ((x - 1 + y) % 8)) & 1) != 0;
}

bool IsTextColour(const Game::Picture& p, int x, int y) {
    return p.Channel(x, y, 0) > 200 && p.Channel(x, y, 1) > 200 && p.Channel(x, y, 2) > 200;
}

// A pixel of the list frame's inside: window colour 1 of the save's window colours (pure
// blue), darkened line by line by the gradation but never to black.
bool IsWindowBlue(const Game::Picture& p, int x, int y) {
    return p.Channel(x, y, 0) < 40 && p.Channel(x, y, 1) < 40 && p.Channel(x, y, 2) > 100;
}

// The title menu's load entry (under New Game) loads the save's file: the field comes
// back on map 3 with the leader on the tile it was saved on.
TEST_F(HandheldBestiaryPath, TheTitleMenuLoadsTheSaveOnItsTile) {
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.Number("screen_mode") == kScreenModeTitleDemo; },
                               kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->PressUntil("Return", [](const Report& r) { return r.Number("screen_mode") == kScreenModeMenus; },
                                  kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    // The title menu takes no key in the first 32 frames of its loop.
    ASSERT_TRUE(game_->WaitFor([](const Report& r) { return r.ModeFrames(kScreenModeMenus) >= 60; }, kStageFrames));
    ASSERT_TRUE(game_->PressKey("Down"));
    ASSERT_TRUE(game_->WaitFrames(8));
    // Enter chooses the entry, the file and Yes.
    game_->PressUntil("Return", OnTheSavedTile, 30, 8);
    ASSERT_TRUE(game_->WaitFor(OnTheSavedTile, kStageFrames)) << game_->ReadReport().Text() << game_->Err();
    ASSERT_TRUE(game_->WaitFrames(30));  // the map's fade-in
    EXPECT_TRUE(OnTheSavedTile(game_->ReadReport())) << game_->ReadReport().Text();
}

// On the idle tile the confirm key, which the save's button map turns into the game's
// menu button, opens the main menu: the touch main menu, as its own switch keeps it, but
// opened by the button (the touch menu switch off), so that its Bestiary entry (the
// seventh, six steps down) runs the handheld-style bestiary.
TEST_F(HandheldBestiaryPath, TheMappedKeyOpensTheMainMenuAndItsBestiaryEntryTheHandheldBestiary) {
    ASSERT_TRUE(OnTheSavedTile(game_->ReadReport())) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->PressUntil("Return", [](const Report& r) { return r.ShowsScreen("FieldMenu_Top"); }, kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_EQ(HandheldMenuOf(game_->ReadReport()).running, 0) << "the main menu is the touch one";
    ASSERT_TRUE(game_->WaitFrames(24));  // the main menu's fade-in
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(game_->PressKey("Down"));
        ASSERT_TRUE(game_->WaitFrames(8));
    }
    ASSERT_TRUE(game_->PressUntil("Return", InTheBestiaryList, kPressFrames, 4))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_FALSE(game_->ReadReport().ShowsScreen("FieldMenu_Top")) << game_->ReadReport().Text();
}

// The bestiary's list in the drawn frame: the list frame in the save's window colour,
// darker towards the bottom (the gradation), and on the first row (row 1, monster 0,
// defeated five times) its number, right-aligned in three digits at x 48, drawn as the
// font's glyph of "1" in the text colour over the frame.
TEST_F(HandheldBestiaryPath, TheBestiaryListIsDrawnWithItsFrameAndItsRows) {
    ASSERT_TRUE(InTheBestiaryList(game_->ReadReport())) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(30));  // the palette's fade-in
    const Game::Picture p = game_->EmulatedPicture("bestiary");
    ASSERT_FALSE(p.Empty()) << "no screenshot of the game's window";

    EXPECT_TRUE(IsWindowBlue(p, 220, 20)) << std::hex << p.Rgb(220, 20);
    EXPECT_TRUE(IsWindowBlue(p, 220, 100)) << std::hex << p.Rgb(220, 100);
    EXPECT_GT(p.Channel(220, 20, 2), p.Channel(220, 100, 2)) << "the gradation darkens the frame downwards";

    constexpr int kRowY = 60, kDigitX = 48 + 2 * 6;  // two blank digits of the glyph width before "1"
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y << " of the glyph of 1: " << std::hex
                                            << p.Rgb(kDigitX + x, kRowY + y));
            if (GlyphPixel('1', x, y))
                EXPECT_TRUE(IsTextColour(p, kDigitX + x, kRowY + y));
            else
                EXPECT_TRUE(IsWindowBlue(p, kDigitX + x, kRowY + y));
        }
    // The leading blanks draw nothing.
    for (int x = 48; x < kDigitX; ++x) EXPECT_FALSE(IsTextColour(p, x, kRowY)) << x;
}

// The back key (the handheld's B) leaves the bestiary; the menus go on to the config menu
// and the field comes back on the saved tile once they are left.
TEST_F(HandheldBestiaryPath, TheBackKeyLeavesTheBestiary) {
    ASSERT_TRUE(InTheBestiaryList(game_->ReadReport())) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->PressUntil("BackSpace", [](const Report& r) { return HandheldMenuOf(r).running == 0; },
                                  kPressFrames))
        << game_->ReadReport().Text() << game_->Err();
    EXPECT_TRUE(game_->PressUntil("BackSpace", OnTheSavedTile, kPressFrames, 10)) << game_->ReadReport().Text();
}

// The loaded game is the player's on a tile that starts no event as on any other: back on
// the field, the arrow keys walk the leader a step down off the saved tile and a step up
// onto it again, where it comes to rest. (A step clears the save's saving-allowed flag,
// which takes the main menu's file save away, so the walk comes after the menus.)
TEST_F(HandheldBestiaryPath, TheLoadedLeaderWalksOffTheSavedTileAndBack) {
    ASSERT_TRUE(OnTheSavedTile(game_->ReadReport())) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->HoldUntil(
        "Down", [](const Report& r) { return r.LeaderTile().second > kSavedTile.second; }, kStageFrames))
        << "the loaded leader did not step down: " << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().LeaderTile().first, kSavedTile.first) << game_->ReadReport().Text();
    ASSERT_TRUE(game_->HoldUntil("Up", [](const Report& r) { return r.LeaderTile() == kSavedTile; }, kStageFrames))
        << "the loaded leader did not step back up: " << game_->ReadReport().Text();
    ASSERT_TRUE(game_->WaitFrames(30));  // the step's last pixels
    EXPECT_TRUE(OnTheSavedTile(game_->ReadReport())) << game_->ReadReport().Text();
}

TEST_F(HandheldBestiaryPath, QuitsCleanly) { EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err(); }

}  // namespace

}  // namespace handheld_menu_path_test
