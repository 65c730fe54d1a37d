/*
 * Runs the target selection, state 56, frame by frame until it commits, cancels or falls back to
 * the return state. Begin enters the state for a kind, and each Frame call writes the frame
 * counter and the buttons before running one step. A finished commit shows as a close request plus
 * an advanced queue counter, and the choice bytes are cleared on leaving. The roulette tests reuse
 * this driver and depend on the frame counter, because the roulette steps only on certain
 * multiples of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/target_screen_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu_targets.h"
#include "native/random_table.h"

namespace targets_selection_test {

using namespace targettest;

constexpr uint32_t kPad = 0x02000004, kCancel = 0x02000009, kFrameCounter = 0x0200000E;
constexpr uint32_t kCursorSound = 0x02000094, kConfirmSound = 0x02000096;
constexpr uint32_t kCloseRequest = 0x02007B9E, kQueueCounter = 0x02007B53;
constexpr uint32_t kTwoPart = 0x02007ABB, kCommandSecondPart = 0x02007ABC;
constexpr uint32_t kRouletteStarted = 0x02006284, kRoulettePosition = 0x02006286;
constexpr uint16_t kConfirm = 0x0080, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
constexpr uint8_t kReturn = 14;

class TargetSelection : public TargetScreenTest {
protected:
    void SetUp() override {
        TargetScreenTest::SetUp();
        Prepare();
    }
    void Prepare() {
        ClearWorkRam();
        PendingReset();
        frame_ = 0;
        SetB(kArrangement, 0);
        SetGroups({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, {}, {});
        SetTargetable(0x0F, 0x3F);
        SetB(kStateByte, kReturn);
    }
    static void Begin(uint8_t kind, uint32_t acting = 0) {
        SetB(kKind, kind);
        SetW(kActing, acting);
        BMenuBeginTargeting();
    }
    // One battle frame of state 56 with these buttons newly pressed.
    void Frame(uint16_t pad = 0, bool cancel = false) {
        // The counter is stored before it advances, so the first frame after Prepare runs with 0,
        // which is already a stepping frame for the roulette.
        SetB(kFrameCounter, frame_++);
        SetW(kPad, pad);
        SetB(kCancel, cancel ? 0x80 : 0);
        BMenuRunTargetSelection();
    }
    static bool Selecting() { return B(kStateByte) == 56; }
    static bool Committed() { return B(kCloseRequest) == 1 && B(kQueueCounter) == 1; }
    static bool ChoiceCleared() { return B(kPartyChoice) == 0 && B(kMonsterChoice) == 0 && B(kGroupFlag) == 0; }

    uint32_t frame_ = 0;
};

TEST_F(TargetSelection, NoChoiceKindCommitsInItsFirstFrameWithoutButtons) {
    Begin(0x5C);
    Frame();
    EXPECT_EQ(B(kStateByte), kReturn);
    EXPECT_TRUE(Committed());
    EXPECT_TRUE(ChoiceCleared());
}

TEST_F(TargetSelection, ConfirmCommitsAndATwoPartCommandAsksForItsSecondChoice) {
    const struct {
        uint8_t twoPart, second;
        uint8_t secondAfter, closeRequest, counter;
    } cases[] = {{0, 0, 0, 1, 1}, {1, 0, 1, 0, 0}, {1, 1, 1, 1, 1}};
    // The middle case is the first half of a two-part command: the state still returns to 14, but
    // only the second-part byte is set, with no close request and no queue advance. The same
    // command with that byte already set commits like a one-part one.
    for (const auto& c : cases) {
        Prepare();
        SetB(kTwoPart, c.twoPart);
        SetB(kCommandSecondPart, c.second);
        Begin(0x41);
        // Written after Begin, which sets the choice itself and would overwrite an earlier value.
        SetB(kMonsterChoice, 0x04);
        Frame();
        EXPECT_TRUE(Selecting());
        Frame(kConfirm, true);  // confirm wins over cancel
        EXPECT_EQ(B(kStateByte), kReturn);
        EXPECT_TRUE(ChoiceCleared());
        EXPECT_EQ(B(kCommandSecondPart), c.secondAfter) << int(c.twoPart) << int(c.second);
        EXPECT_EQ(B(kCloseRequest), c.closeRequest) << int(c.twoPart) << int(c.second);
        EXPECT_EQ(B(kQueueCounter), c.counter) << int(c.twoPart) << int(c.second);
        EXPECT_EQ(B(kConfirmSound), 1);
    }
}

TEST_F(TargetSelection, CancelACloseRequestOrAnEmptiedChoiceLeaveWithoutCommitting) {
    const struct {
        const char* what;
        void (*arrange)();
        bool cancel;
    } cases[] = {
        {"cancel", [] {}, true},
        {"close request", [] { SetB(kCloseRequest, 1); }, false},
        {"no longer targetable", [] { SetTargetable(0x0F, 0x3B); }, false},
    };
    for (const auto& c : cases) {
        Prepare();
        // Starting in the second part shows that leaving also resets that byte to 0, so the
        // command does not resume halfway.
        SetB(kTwoPart, 1);
        SetB(kCommandSecondPart, 1);
        Begin(0x41);
        SetB(kMonsterChoice, 0x04);
        c.arrange();
        Frame(0, c.cancel);
        EXPECT_EQ(B(kStateByte), kReturn) << c.what;
        EXPECT_TRUE(ChoiceCleared()) << c.what;
        EXPECT_EQ(B(kCommandSecondPart), 0) << c.what;
        EXPECT_EQ(B(kQueueCounter), 0) << c.what;
    }
}

TEST_F(TargetSelection, GroupKindSwitchesIntoAnEmptyPartyGroupAndLeavesNextFrame) {
    Begin(0x08, 1);  // party group A chosen whole
    EXPECT_EQ(B(kPartyChoice), 0x0F);
    Frame(kRight);
    // Group 3 has no members here, yet the move is accepted and the flag stays 1. The empty choice
    // ends the selection only when the next frame looks at it.
    EXPECT_EQ(B(kGroupIndex), 3);
    EXPECT_EQ(B(kPartyChoice), 0);
    EXPECT_EQ(B(kGroupFlag), 1);
    EXPECT_EQ(B(kCursorSound), 1);
    EXPECT_TRUE(Selecting());
    Frame();
    EXPECT_EQ(B(kStateByte), kReturn);
    EXPECT_EQ(B(kQueueCounter), 0);
}

TEST_F(TargetSelection, PageButtonsWidenOnlyAloneAndDirectionsNeedExactlyOne) {
    SetOrder(1, {0});  // the first monster is monster 0, monster 3 stands below it
    for (uint32_t slot = 0; slot < 6; ++slot) SetScreenPosition(slot, 40 * slot, 40);
    SetScreenPosition(3, 0, 100);
    Begin(0x61);  // one monster, a page button widens
    Frame(0x0010 | kDown);
    EXPECT_EQ(B(kMonsterChoice), 0x3F);
    EXPECT_EQ(B(kGroupFlag), 1);
    EXPECT_EQ(B(kCursorIndex), 0);  // the directions are not read

    // Narrows the choice back to monster 0 by hand; the cursor never left index 0, so the next
    // move starts there.
    SetB(kMonsterChoice, 0x01);
    SetB(kGroupFlag, 0);
    Frame(0x0030 | kDown);  // both page buttons: no group, the move still runs
    EXPECT_EQ(B(kGroupFlag), 0);
    EXPECT_EQ(B(kMonsterChoice), 0x08);
    EXPECT_EQ(B(kCursorIndex), 3);

    SetB(kCursorSound, 0);
    // Two directions at once move nothing, but the cursor sound still plays, which is why it was
    // zeroed just before.
    Frame(kUp | kLeft);
    EXPECT_EQ(B(kMonsterChoice), 0x08);
    EXPECT_EQ(B(kCursorIndex), 3);
    EXPECT_EQ(B(kCursorSound), 1);
}

class TargetRoulette : public TargetSelection {
protected:
    // Frames until the state leaves 56, at most `limit`; the position after each frame.
    std::vector<uint8_t> RunUntilDone(int limit, int confirmAt = -1, int cancelAt = -1) {
        std::vector<uint8_t> positions;
        for (int f = 0; f < limit && Selecting(); ++f) {
            // Taken before the frame runs, because the committing frame clears the choice; after
            // the loop it holds the target that was committed.
            lastChoice_ = {B(kPartyChoice), B(kMonsterChoice)};
            Frame(f == confirmAt ? kConfirm : 0, f == cancelAt);
            positions.push_back(B(kRoulettePosition));
        }
        return positions;
    }
    // Counts the frames in [from, to) whose position differs from the frame before. `before`
    // stands in for the position ahead of frame 0 and matters only when `from` is 0.
    static int Steps(const std::vector<uint8_t>& positions, size_t from, size_t to, uint8_t before) {
        int steps = 0;
        for (size_t i = from; i < to && i < positions.size(); ++i) {
            if (positions[i] != (i == 0 ? before : positions[i - 1])) ++steps;
        }
        return steps;
    }
    std::pair<uint8_t, uint8_t> lastChoice_;
};

TEST_F(TargetRoulette, StepsEveryFourFramesThenEightStopsHoldsAndCommits) {
    SetB(0x02000072, 0x40);  // the draw reads the entry at the index, then moves it on
    // Gives 8 to 15. It holds only if the roulette's draw is the first one made after the index is
    // set.
    const int countdown = (RandomTable[0x40] & 7) + 8;
    Begin(0x80);
    const std::vector<uint8_t> positions = RunUntilDone(400, 18, 40);  // a late cancel is ignored
    // Frames 0-17 (frame counter = index): steps at 0, 4, 8, 12, 16.
    EXPECT_EQ(Steps(positions, 0, 18, 0), 5);
    // After the confirm: a step at every eighth frame until the countdown stops it.
    const size_t stop = 24 + 8 * (countdown - 1);
    EXPECT_EQ(Steps(positions, 18, stop + 1, 0), countdown - 1);
    EXPECT_EQ(positions.size(), stop + 32 + 1);  // held 32 frames, then committed
    EXPECT_TRUE(Committed());
    EXPECT_EQ(B(kGroupFlag), 0);
    // The target held until the commit is a single targetable one.
    const auto [party, monsters] = lastChoice_;
    EXPECT_EQ(__builtin_popcount(party) + __builtin_popcount(monsters), 1);
    EXPECT_TRUE((party & 0xF0) == 0 && (monsters & 0xC0) == 0);
}

TEST_F(TargetRoulette, WalksEveryTargetableSlotAndGoesOnWhereTheLastOneStopped) {
    // One short of a wrap to 0, so the first step lands on monster slot 0 and the ten steps in 40
    // frames visit all ten combatants once.
    SetB(kRoulettePosition, 0xFF);
    Begin(0x80);
    std::vector<std::pair<uint8_t, uint8_t>> visited;
    for (int f = 0; f < 40; ++f) {
        Frame();
        if (f % 4 == 0) visited.push_back({B(kPartyChoice), B(kMonsterChoice)});
    }
    const std::vector<std::pair<uint8_t, uint8_t>> expected = {
        {0, 0x01}, {0, 0x02}, {0, 0x04}, {0, 0x08}, {0, 0x10}, {0, 0x20},
        {0x01, 0}, {0x02, 0}, {0x04, 0}, {0x08, 0}};
    EXPECT_EQ(visited, expected);
    const uint8_t where = B(kRoulettePosition);
    // The loop leaves the counter at 40, a multiple of four; skipping to 41 keeps `where` valid
    // through the cancelling frame.
    frame_ = 41;  // no step in this frame
    Frame(0, true);
    EXPECT_EQ(B(kStateByte), kReturn);  // cancel before the confirm leaves

    SetB(kStateByte, kReturn);
    Begin(0x80);
    // Begin must leave the position alone, or each new roulette would start from the same place.
    EXPECT_EQ(B(kRoulettePosition), where);
    frame_ = 0;
    Frame();
    EXPECT_EQ(B(kMonsterChoice), 0x01);  // from party slot 3 round to monster slot 0
    // Positions run round a ring of 16, with party slot 3 five places before monster slot 0, the
    // empty places included. The cast keeps the sum in a byte, as the stored position is.
    EXPECT_EQ(B(kRoulettePosition), static_cast<uint8_t>(where + 5));
}

TEST_F(TargetRoulette, ASingleTargetableCombatantIsSteppedOntoEachTime) {
    SetTargetable(0x02, 0);
    Begin(0x80, 1);
    for (int f = 0; f < 12; ++f) {
        Frame();
        EXPECT_EQ(B(kPartyChoice), 0x02);
        EXPECT_EQ(B(kMonsterChoice), 0);
    }
    // Steps come at frames 0, 4 and 8. Party slot 1 sits at place 9, so the position goes 0, 9,
    // 25, 41.
    EXPECT_EQ(B(kRoulettePosition), 3 * 16 - 7);  // three steps of a full round each, the first from 0
}

TEST_F(TargetRoulette, ACloseRequestLeavesEvenAfterTheStop) {
    Begin(0x80);
    // The group flag turns 1 when the countdown stops the roulette, so the loop ends inside the
    // hold, before the commit. The limit of 200 only guards against a roulette that never stops.
    for (int f = 0; f < 200 && B(kGroupFlag) == 0; ++f) Frame(f == 0 ? kConfirm : 0);
    ASSERT_TRUE(Selecting());
    ASSERT_EQ(B(kGroupFlag), 1);  // stopped, holding
    // Unlike cancel, which is ignored once confirm was pressed, a close request still ends the
    // hold, and nothing is queued.
    SetB(kCloseRequest, 1);
    Frame();
    EXPECT_EQ(B(kStateByte), kReturn);
    EXPECT_EQ(B(kQueueCounter), 0);
    EXPECT_TRUE(ChoiceCleared());
}

}  // namespace targets_selection_test
