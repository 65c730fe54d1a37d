// The slot reels: stops on symbol boundaries, the press cooldown, the steered match of reels
// 2 and 3, the results, the first-spin rule of the roll and the pause.
#include <gtest/gtest.h>

#include "battle_slot_layout.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_slot.h"

namespace battle_slot_test {

using battletree::TreeTest;

// Three equal symbols give the symbol plus one, so 5, 5, 5 gives 6. The one mixed line that counts
// is 0, 0, 2 with result 0, and its order matters: 0, 2, 0 is a miss, 7. Three times 0xFF is a
// miss too, although the values are equal.
TEST(SlotReelResults, SymbolsGiveTheirLine) {
    const struct {
        int a, b, c, result;
    } cases[] = {{0, 0, 2, 0}, {0, 0, 0, 1}, {1, 1, 1, 2}, {2, 2, 2, 3}, {3, 3, 3, 4}, {4, 4, 4, 5},
                 {5, 5, 5, 6}, {0, 2, 0, 7}, {1, 1, 2, 7}, {0, 0, 1, 7}, {0xFF, 0xFF, 0xFF, 7}};
    for (const auto& c : cases) EXPECT_EQ(SlotReelResult(c.a, c.b, c.c), c.result) << c.a << c.b << c.c;
}

// A plain function has no object to keep its state in, so the roll's answer and its call count are
// globals; SetUp zeroes both for each test.
int g_rollCalls = 0;
int g_rollValue = 0;
int TestRoll() {
    ++g_rollCalls;
    return g_rollValue;
}

class SlotReels : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{138, battleslot::SlotLayout()}, {139, {}}, {218, {}}, {219, {}}, {220, {}}}));
        SetB(battleram::kReadyMask, 0x0F);
        StartBattle();
        ASSERT_EQ(State(), 3);
        reels = Tree().model->palette->slotReel;
        ASSERT_NE(reels, nullptr);
        g_rollCalls = 0;
        g_rollValue = 0;
        reels->SetRoll(TestRoll);
        reels->Open(2);
        ASSERT_EQ(reels->open, 1);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so reels can still be null here.
        if (reels != nullptr) reels->SetRoll(nullptr);
        TreeTest::TearDown();
    }
    // Steps the reels alone, not the whole battle tree, so one call is exactly one frame of
    // spinning.
    void Frame(bool press = false) {
        battletree::Buttons(press ? 1 : 0);
        reels->Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Presses on the current frame and runs until the reel rests; answers the frames
    // after the press.
    int StopReel(int r) {
        Frame(true);
        int frames = 0;
        // State 2 is a reel at rest. The limit of 40 frames turns a reel that never stops into a
        // failed check instead of an endless loop.
        while (reels->reelState[r] != 2 && frames < 40) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The first strip position reel r could rest on after a press at spin frame f, and
    // whether one of the four from there shows the symbol.
    bool WithinReach(int r, int f, int symbol) const {
        // A strip position lasts 5 frames. A press at frame 7 gives 7 / 5 + 1 = 2, so positions
        // 2-5 are in reach; at frame 79 the result 16 wraps to position 0.
        const int start = f > 0 ? (f / 5 + 1) % 16 : 1;
        for (int k = 0; k < 4; ++k)
            if (reels->strips[r][(start + k) % 16] == symbol) return true;
        return false;
    }
    // The counterpart for unsteered reels: a different symbol may be demanded only if one of the
    // same four positions has it.
    bool OtherWithinReach(int r, int f, int symbol) const {
        const int start = f > 0 ? (f / 5 + 1) % 16 : 1;
        for (int k = 0; k < 4; ++k)
            if (reels->strips[r][(start + k) % 16] != symbol) return true;
        return false;
    }
    cUiFlbBattleSlot* reels = nullptr;
};

TEST_F(SlotReels, EachReelHasItsStrip) {
    const uint8_t want[3][16] = {
        {0, 1, 3, 2, 5, 3, 5, 4, 1, 5, 2, 5, 4, 3, 5, 4},
        {0, 5, 2, 3, 4, 5, 2, 3, 4, 5, 1, 4, 3, 5, 1, 4},
        {0, 5, 4, 5, 2, 3, 4, 5, 1, 3, 4, 5, 2, 4, 3, 1},
    };
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(reels->strips[r][i], want[r][i]) << "reel " << r << " position " << i;
}

TEST_F(SlotReels, StopButtonTakesTouchesAtTheReelScreensPriority) {
    // The palette makes the reel screen at 0x800300; its stop tap carries the same
    // priority, so it is served before the battle screens' taps under the reels.
    const UiTapRecord* stop = mgr->FindTap(reels->screen, reels->tap);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->priority, 0x800300u);
}

// A press on a boundary rests there at once, and one two frames past it rests 3 frames later. The
// 20 frames before each press let the cooldown run out.
TEST_F(SlotReels, FirstPressStopsReelOneOnTheNextSymbolBoundary) {
    Frames(20);
    for (int offset = 0; offset < 5; ++offset) {
        SCOPED_TRACE(offset);
        reels->Open(2);
        Frames(20 + offset);
        const int pressedAt = reels->spinFrame;
        ASSERT_EQ(pressedAt % 5, offset % 5);
        const int frames = StopReel(0);
        EXPECT_LE(frames, 5);
        EXPECT_EQ(reels->stopFrame % 5, 0);
        EXPECT_EQ(reels->stopFrame - pressedAt, offset == 0 ? 0 : 5 - offset);
        EXPECT_EQ(reels->symbols[0], reels->strips[0][reels->stopFrame / 5]);
        EXPECT_EQ(reels->phase, 1);
    }
}

// The first press is ignored and does not start the wait anew: after 19 further frames, 20 from
// the opening, the next press counts.
TEST_F(SlotReels, PressesWithinTwentyFramesDoNothing) {
    Frame(true);
    EXPECT_EQ(reels->phase, 0) << "the cooldown runs from the opening";
    Frames(19);
    EXPECT_EQ(reels->phase, 0);
    StopReel(0);
    ASSERT_EQ(reels->phase, 1);
    Frame(true);
    EXPECT_EQ(reels->phase, 1) << "reel 1 rested, but the last press was under 20 frames ago";
    Frames(20);
    Frame(true);
    EXPECT_EQ(reels->phase, 2);
}

// The reels are steered when the roll is at most the chance times 1000. A roll of 0 steers for
// each symbol; 99999 exceeds 50 x 1000 but not 100 x 1000, so just symbols 4 and 5 match. Starts 7
// frames apart spread the presses over the strip's 80 frames.
TEST_F(SlotReels, SteeredReelsRestOnTheFirstSymbolAndUnsteeredOnAnother) {
    reels->firstSpin = 0;
    for (int value : {0, 99999}) {
        for (int start = 0; start < 80; start += 7) {
            SCOPED_TRACE(::testing::Message() << "roll " << value << " start " << start);
            g_rollValue = value;
            reels->Open(2);
            Frames(20 + start);
            StopReel(0);
            const int symbol = reels->symbols[0];
            constexpr int kChance[6] = {3, 25, 50, 50, 100, 100};
            const bool steered = value <= kChance[symbol] * 1000;
            EXPECT_EQ(reels->forceMatch, steered ? 1 : 0) << "symbols 4 and 5 always match";
            for (int r = 1; r < 3; ++r) {
                Frames(20);
                const int pressedAt = reels->spinFrame;
                StopReel(r);
                // Steering reaches four positions at most, so a match is demanded only if the
                // symbol lies among them.
                if (steered && WithinReach(r, pressedAt, symbol)) {
                    EXPECT_EQ(reels->symbols[r], symbol) << "reel " << r;
                }
                if (!steered && OtherWithinReach(r, pressedAt, symbol)) {
                    EXPECT_NE(reels->symbols[r], symbol) << "reel " << r;
                }
            }
            EXPECT_EQ(reels->phase, 3);
        }
    }
}

TEST_F(SlotReels, ResultIsTakenAfterTheReelsSettle) {
    reels->firstSpin = 0;
    g_rollValue = 0;
    Frames(20);
    StopReel(0);
    Frames(20);
    StopReel(1);
    Frames(20);
    StopReel(2);
    ASSERT_EQ(reels->phase, 3);
    // The settle count may already be running when StopReel returns, so only the rest of the 60
    // frames is waited. The next frame sets the result, and decided follows one frame later.
    Frames(60 - reels->settleCount);
    EXPECT_EQ(reels->phase, 3);
    Frame();
    EXPECT_EQ(reels->phase, 4);
    EXPECT_EQ(reels->result, SlotReelResult(reels->symbols[0], reels->symbols[1], reels->symbols[2]));
    EXPECT_EQ(reels->decided, 0);
    Frame();
    EXPECT_EQ(reels->decided, 1);
    EXPECT_EQ(reels->firstSpin, 0);
}

// A roll of 0 would win for any symbol, so the unset match for symbols 0-3 shows that the roll is
// skipped and not lost. The 80 starts cover each frame of a full turn, 16 positions of 5 frames.
TEST_F(SlotReels, FirstSpinNeverRollsForTheLowSymbols) {
    g_rollValue = 0;
    for (int start = 0; start < 80; ++start) {
        reels->Open(2);
        reels->firstSpin = 1;
        g_rollCalls = 0;
        Frames(20 + start);
        StopReel(0);
        if (reels->symbols[0] <= 3) {
            EXPECT_EQ(g_rollCalls, 0) << "symbol " << int(reels->symbols[0]);
            EXPECT_EQ(reels->forceMatch, 0);
        } else {
            EXPECT_EQ(g_rollCalls, 1);
            EXPECT_EQ(reels->forceMatch, 1);
        }
    }
}

// The 25 frames before the pause outlast the cooldown, so the pause alone holds back the 30
// presses, and the first press after it counts at once.
TEST_F(SlotReels, PausedReelsStandStillAndIgnorePresses) {
    Frames(25);
    reels->SetReelsPaused(true);
    const int frame = reels->spinFrame;
    for (int i = 0; i < 30; ++i) Frame(true);
    EXPECT_EQ(reels->spinFrame, frame);
    EXPECT_EQ(reels->phase, 0);
    reels->SetReelsPaused(false);
    Frame(true);
    EXPECT_EQ(reels->phase, 1);
}

// Closing also disables tap group 8, so the stop button takes no more input, and later Updates
// leave the spin frame alone.
TEST_F(SlotReels, CloseEndsTheSpin) {
    reels->Close();
    EXPECT_EQ(reels->open, 0);
    EXPECT_FALSE(UiGetTapGroupCtrl()->IsGroupEnabled(8));
    const int frame = reels->spinFrame;
    Frames(5);
    EXPECT_EQ(reels->spinFrame, frame);
}

}  // namespace battle_slot_test
