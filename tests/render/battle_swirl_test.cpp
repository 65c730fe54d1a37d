// The battle-entry swirl drawn frame by frame (sampled pixels), and the fade cues as a
// table of rows and near misses, seen through the fade overlay.
#include "render/battle_swirl.h"

#include <gtest/gtest.h>

#include <string>

#include "render/blend.h"
#include "render/fade_controls.h"
#include "render_test_support.h"

namespace battle_swirl_test {

namespace {

using render_test::Pixel;

bool White(int x, int y) { return Pixel(x, y)[0] > 250; }
bool Black(int x, int y) { return Pixel(x, y)[0] < 5; }

void DrawSwirlFrame() {
    render_test::BeginScene(0, 0, 0);
    GfxDrawBattleSwirl();
}

TEST(BattleSwirl, TurnsFortyFiveDegreesADrawnFrameWhileTheHoleCloses) {
    ASSERT_TRUE(render_test::Open());
    GfxStartBattleSwirl();
    EXPECT_EQ(GfxIsBattleSwirlActive(), 1);
    EXPECT_EQ(GfxGetBattleSwirlStep(), 0);

    // Step 1 at 45 degrees: the diamond of half-diagonal 320 becomes an upright square
    // of half-side 226, so the far left and right edges are covered; unrotated they
    // would lie inside the hole.
    DrawSwirlFrame();
    EXPECT_EQ(GfxGetBattleSwirlStep(), 1);
    EXPECT_TRUE(White(5, 160));
    EXPECT_TRUE(White(474, 160));
    EXPECT_TRUE(Black(30, 160));
    EXPECT_TRUE(Black(240, 160));
    EXPECT_TRUE(Black(240, 5));

    for (int i = 2; i <= 8; ++i) DrawSwirlFrame();
    // Step 8 is drawn unrotated: diamond x 190..290, y 145..175.
    EXPECT_EQ(GfxGetBattleSwirlStep(), 8);
    EXPECT_TRUE(Black(240, 160));
    EXPECT_TRUE(Black(200, 160));
    EXPECT_TRUE(Black(240, 148));
    EXPECT_TRUE(White(185, 160));
    EXPECT_TRUE(White(240, 140));
    EXPECT_TRUE(White(240, 180));
    EXPECT_TRUE(White(215, 150));  // outside the diamond, inside its bounding box
    EXPECT_TRUE(White(0, 0));
    EXPECT_TRUE(White(479, 319));

    // Past step 23 the step stays 23 (315 degrees) and the closed hole leaves the
    // screen covered.
    for (int i = 9; i <= 40; ++i) DrawSwirlFrame();
    EXPECT_EQ(GfxGetBattleSwirlStep(), 23);
    for (auto [x, y] : {std::pair{235, 150}, {245, 170}, {200, 160}, {0, 319}, {479, 0}}) EXPECT_TRUE(White(x, y));

    GfxStopBattleSwirl();
    EXPECT_EQ(GfxIsBattleSwirlActive(), 0);
    EXPECT_EQ(GfxGetBattleSwirlStep(), 23);  // kept until the next start
    GfxStartBattleSwirl();
    EXPECT_EQ(GfxGetBattleSwirlStep(), 0);
    GfxStopBattleSwirl();
}

struct Cue {
    char which;  // 'A' or 'B'
    int a, b, c;
    int grey;     // the overlay over black after one update, -1 when no fade runs
    int fadeOut;  // direction after the cue (-1: not checked)
};

// Each cue on a fresh fade manager, then one host frame of the fade over black.
void CheckCue(const Cue& cue) {
    SCOPED_TRACE(std::string(1, cue.which) + "(" + std::to_string(cue.a) + ", " + std::to_string(cue.b) + ", " +
                 std::to_string(cue.c) + ")");
    GfxDestroyFadeManager();
    GfxCreateFadeObjects();
    GfxAllowFadeCancel();
    if (cue.which == 'A')
        GfxFadeCueA(cue.a, cue.b, cue.c);
    else
        GfxFadeCueB(cue.a, cue.b, cue.c);
    render_test::BeginScene(0, 0, 0);
    GfxUpdateFade();
    GfxDrawFadeOverlay();
    const int got = Pixel(240, 160)[0];
    if (cue.grey < 0)
        EXPECT_EQ(got, 0);
    else
        EXPECT_NEAR(got, cue.grey, 2);
    if (cue.fadeOut >= 0) {
        EXPECT_EQ(GfxIsFadeOut(), cue.fadeOut);
    }
    GfxDestroyFadeManager();
}

TEST(FadeCue, EveryRowStartsItsWhiteFadeAndNearMissesNothing) {
    ASSERT_TRUE(render_test::Open());
    const Cue cues[] = {
        // GfxFadeCueA rows: fade-out over 2 frames (alpha 1/2), fade-in over 2 (1 - 1/2),
        // fade-out over 8 (1/8), a constant white overlay.
        Cue{'A', 0, 0, 0, 128, 1}, Cue{'A', 0, 0, 1, 128, 1}, Cue{'A', 1, 15, 0, 128, 0}, Cue{'A', 1, 15, 9, 128, 0},
        Cue{'A', 2, 3, 8, 32, 1}, Cue{'A', 3, 0, 0, 255, 1}, Cue{'A', 3, 99, 7, 255, 1},
        // near misses
        Cue{'A', 0, 0, 2, -1, -1}, Cue{'A', 0, 1, 0, -1, -1}, Cue{'A', 1, 14, 0, -1, -1}, Cue{'A', 2, 0, 7, -1, -1},
        Cue{'A', 4, 0, 0, -1, -1},
        // GfxFadeCueB rows: out over 2, in over 3 (1 - 1/3), out over 32 (1/32).
        Cue{'B', 0, 0, 0, 128, 1}, Cue{'B', 0, 0, 1, 128, 1}, Cue{'B', 1, 15, 5, 170, 0}, Cue{'B', 2, 0, 9, 8, 1},
        // near misses
        Cue{'B', 0, 0, 2, -1, -1}, Cue{'B', 0, 3, 0, -1, -1}, Cue{'B', 1, 14, 0, -1, -1}, Cue{'B', 2, 1, 0, -1, -1},
        Cue{'B', 3, 0, 0, -1, -1}};
    for (const Cue& cue : cues) CheckCue(cue);
}

TEST(FadeCue, TypeThreeCancelsARunningFadeFirst) {
    ASSERT_TRUE(render_test::Open());
    GfxDestroyFadeManager();
    GfxCreateFadeObjects();
    GfxAllowFadeCancel();
    GfxFadeIn(0, 30);  // a black fade-in is running
    GfxFadeCueA(3, 0, 0);
    render_test::BeginScene(0, 0, 0);
    for (int i = 0; i < 3; ++i) GfxUpdateFade();
    GfxDrawFadeOverlay();
    EXPECT_GT(Pixel(240, 160)[0], 250);  // constant white, not the fade-in
    GfxDestroyFadeManager();
}

}  // namespace

}  // namespace battle_swirl_test
