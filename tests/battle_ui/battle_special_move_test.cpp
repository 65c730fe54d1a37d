// The special-move input: the pattern match with its pad allowance, the held-frame rule,
// single entries per touch, the input cap, the result delay and the pause.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "battle_special_move_layout.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_special_move.h"
#include "sound/sound_bridge.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "wram/field.h"

namespace battle_special_move_test {

using battletree::TreeTest;
using Inputs = std::array<SpecialMoveInput, kSpecialMoveInputs>;

// Codes fill the array from the front and share one fromPad, so a sequence never mixes pad and
// arrow entries. Entries past the list keep the values that in{} gives them. The list must not
// hold more than kSpecialMoveInputs codes, because n indexes the array directly.
Inputs Sequence(std::initializer_list<int> codes, int fromPad) {
    Inputs in{};
    int n = 0;
    for (int c : codes) in[n++] = SpecialMoveInput{c, fromPad};
    return in;
}

// Codes run clockwise from right: 0 right, 1 down-right, 2 down, ... 7 up-right; each is
// entered with the buttons that name its direction.
TEST(SpecialMovePatterns, PadMasksGiveDirectionCodes) {
    constexpr uint32_t kUp = kButtonUp, kDown = kButtonDown, kLeft = kButtonLeft, kRight = kButtonRight;
    // The first eight rows go once round the circle. The other five must give -1: nothing held,
    // two opposite directions, and the confirm, which spoils the mask even beside a valid
    // direction.
    const struct {
        uint32_t held;
        int code;
    } cases[] = {{kRight, 0},        {kDown | kRight, 1}, {kDown, 2},       {kDown | kLeft, 3},
                 {kLeft, 4},         {kUp | kLeft, 5},    {kUp, 6},         {kUp | kRight, 7},
                 {0, -1},            {kUp | kDown, -1},   {kLeft | kRight, -1}, {kButtonConfirm, -1},
                 {kButtonConfirm | kRight, -1}};
    for (const auto& c : cases) EXPECT_EQ(SpecialMoveCode(c.held), c.code) << "mask " << c.held;
}

TEST(SpecialMovePatterns, SequencesMatchTheFirstLearnedMove) {
    // Bit n of learned stands for move n, so 0x04 is move 2 alone and 0x44 is moves 2 and 6. Move
    // 2 is 1, 7, 4, 0: in 2, 1, 7, 4, 0 the leading 2 is a neighbour of the diagonal 1 and is
    // passed over, which the pad allows up to twice before a diagonal.
    const struct {
        std::initializer_list<int> codes;
        int fromPad;
        uint8_t learned;
        int move;
        const char* why;
    } cases[] = {
        {{6, 2, 6}, 1, 0x01, 0, "up, down, up"},
        {{6, 2, 6}, 0, 0xFF, 0, "the arrows give the same"},
        {{6, 2, 6}, 1, 0xFE, -1, "move 0 not learned"},
        {{6, 2, 6, 6}, 1, 0xFF, -1, "extra input fails"},
        {{6, 2}, 1, 0xFF, -1, "a short input fails"},
        {{}, 1, 0xFF, -1, "nothing entered"},
        {{1, 7, 4, 0}, 0, 0x04, 2, "move 2 exactly"},
        {{2, 1, 7, 4, 0}, 1, 0x04, 2, "one neighbour rolled through on the pad"},
        {{0, 2, 1, 6, 0, 7, 4, 0}, 1, 0x04, 2, "two neighbours before each diagonal"},
        {{2, 0, 2, 1, 7, 4, 0}, 1, 0x04, -1, "three neighbours in a row fail"},
        {{2, 1, 7, 4, 0}, 0, 0x04, -1, "the arrows have no allowance"},
        {{2, 1, 7, 4, 0}, 1, 0x01 | 0x20, -1, "the allowance is for moves 2, 4 and 6 only"},
        {{0, 1, 2, 3, 4, 5, 6}, 1, 0x20, 5, "move 5"},
        {{6, 7, 0, 1, 2, 3, 4, 5, 6}, 1, 0x80, 7, "the longest pattern"},
        {{1, 7, 0, 4, 2, 6}, 1, 0x44, 6, "move 2 fails on its third element, move 6 matches"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpecialMoveMatch(Sequence(c.codes, c.fromPad), c.learned), c.move) << c.why;
}

class SpecialMove : public TreeTest {
protected:
    // The layouts and the ready mask are in place before the battle starts, and the screen is
    // fetched from the palette afterwards. The buttons are let go before Open, since a confirm
    // held at that moment would not be taken.
    void SetUp() override {
        TreeTest::SetUp();
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{137, battlespecial::SpecialMoveLayout()}, {217, {}}}));
        SetB(battleram::kReadyMask, 0x0F);
        StartBattle();
        ASSERT_EQ(State(), 3);
        move = Tree().model->palette->specialMove;
        ASSERT_NE(move, nullptr);
        // Bit 0 alone: the tests start with move 0 learned, which is up, down, up (6, 2, 6).
        wram::kAbilityMaskChar5.Set(0x01);
        Held(0);
        move->Open(1);
        ASSERT_EQ(move->open, 1);
    }
    // Writes straight into the button state that the screen reads, past its const access. The mask
    // stays held over later Update calls until the next Held, so each test must let go itself.
    static void Held(uint32_t held) { const_cast<ButtonState*>(AppGetButtonState())->held = held; }
    // Holds a mask for a number of frames, then lets go for one frame.
    void Hold(uint32_t held, int frames) {
        Held(held);
        for (int i = 0; i < frames; ++i) move->Update();
        Held(0);
        // The empty frame ends the hold, so the same direction can be entered again by the next
        // call. Hold(kButtonUp, 6) therefore runs seven updates and enters up once, on the sixth.
        move->Update();
    }
    cUiFlbBattleSpecialMove* move = nullptr;
};

TEST_F(SpecialMove, DirectionCountsOnItsSixthHeldFrame) {
    Held(kButtonRight);
    // A straight direction is not entered during its first five frames, so a thumb passing over it
    // quickly on the way to a diagonal leaves no entry.
    for (int i = 0; i < 5; ++i) move->Update();
    EXPECT_EQ(move->length, 0);
    move->Update();
    ASSERT_EQ(move->length, 1);
    EXPECT_EQ(move->input[0].code, 0);
    EXPECT_EQ(move->input[0].fromPad, 1);
    for (int i = 0; i < 20; ++i) move->Update();
    EXPECT_EQ(move->length, 1) << "a held direction is entered once";
    // Nothing is let go in between: the change from right to down-right is enough to make a new
    // entry.
    Held(kButtonDown | kButtonRight);
    move->Update();
    EXPECT_EQ(move->length, 2) << "a diagonal counts at once";
    EXPECT_EQ(move->input[1].code, 1);
}

TEST_F(SpecialMove, AnEnteredDirectionLightsItsOwnArrowForSixFrames) {
    // Finds the arrow by name on each call. A missing layout or object also reads as unlit, so it
    // is the check that arrow 0 does light which shows that the lookup works.
    auto lit = [this](int code) {
        CFlb* layout = move->Layout();
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const std::string name = "IMG_Ico_Mash_Arrow_1" + std::to_string(code) + "_Ins0000";
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name.c_str()));
        return object != nullptr && object->overrides.visible != 0;
    };
    for (int i = 0; i < 3; ++i) move->Update();
    for (int code = 0; code < 8; ++code) EXPECT_FALSE(lit(code)) << "idle: arrow " << code;
    Held(kButtonRight);  // code 0, entered on the sixth frame
    for (int i = 0; i < 6; ++i) move->Update();
    ASSERT_EQ(move->length, 1);
    // The light is looked at one update after the entry. Five more updates make six since the
    // entry, and the arrow is dark again although right is still held.
    move->Update();
    for (int code = 0; code < 8; ++code) EXPECT_EQ(lit(code), code == 0) << "arrow " << code;
    for (int i = 0; i < 5; ++i) move->Update();
    EXPECT_FALSE(lit(0)) << "six frames after the entry";
}

// Opened with nothing held (as by a touch), the screen takes a confirm on its first frame;
// opened again for a later turn, it starts a new input the same way.
TEST_F(SpecialMove, AConfirmPressedAfterTheScreenOpenedIsTakenAtOnce) {
    // Mask 1 is the confirm here. State 0 is entering, and state 1 means the confirm was taken and
    // the result is waiting to be reported.
    Held(1);
    move->Update();
    EXPECT_EQ(move->state, 1);

    // The confirm must be let go before Open, or the new input would ignore it until its release.
    Held(0);
    move->Open(1);
    EXPECT_EQ(move->state, 0) << "opened again: entering";
    Hold(kButtonUp, 6);
    Held(1);
    move->Update();
    EXPECT_EQ(move->state, 1);
    EXPECT_EQ(move->input[0].code, 6);

    Held(0);
    move->Open(1);
    EXPECT_EQ(move->state, 0);
    EXPECT_EQ(move->length, 0) << "the last input is gone";
    Held(1);
    move->Update();
    EXPECT_EQ(move->state, 1) << "after a confirm taken in the last input";
}

TEST_F(SpecialMove, LearnedMoveIsReportedAfterTheResultDelay) {
    // The reverse of the order in SetUp: the confirm is already down when the screen opens, so it
    // has to be released and pressed again before it counts.
    Held(1);
    move->Open(1);
    move->Update();
    EXPECT_EQ(move->state, 0) << "the confirm held since opening is not taken";
    Held(0);
    move->Update();
    Hold(kButtonUp, 6);
    Hold(kButtonDown, 6);
    Hold(kButtonUp, 6);
    Held(1);
    move->Update();
    ASSERT_EQ(move->state, 1);
    EXPECT_EQ(move->result, 0);
    // The result is known on the confirm's own frame, but decided stays 0 for 64 more updates. The
    // 65th sets it and moves the state to 2.
    for (int i = 0; i < 64; ++i) move->Update();
    EXPECT_EQ(move->decided, 0);
    move->Update();
    EXPECT_EQ(move->decided, 1);
    EXPECT_EQ(move->state, 2);
}

TEST_F(SpecialMove, UnlearnedMoveGivesNoResult) {
    // The mask changes after SetUp opened the screen and still counts, so the learned moves are
    // read later than Open. The sequence is move 0's, the one move that 0xFE leaves out.
    wram::kAbilityMaskChar5.Set(0xFE);
    Hold(kButtonUp, 6);
    Hold(kButtonDown, 6);
    Hold(kButtonUp, 6);
    Hold(1, 1);
    EXPECT_EQ(move->state, 1);
    EXPECT_EQ(move->result, -1);
}

TEST_F(SpecialMove, InputPastThirtyOneKeepsOverwritingTheLast) {
    // Diagonals enter on one frame, so each call adds an entry: code 3 for even i, code 1 for odd
    // i. Entries 0 to 30 fill up at i = 30, and from then on each new one replaces input[30],
    // ending with the 5 of up-left.
    for (int i = 0; i < 40; ++i) Hold(i % 2 ? kButtonDown | kButtonRight : kButtonDown | kButtonLeft, 1);
    Hold(kButtonUp | kButtonLeft, 1);
    EXPECT_EQ(move->length, 31);
    EXPECT_EQ(move->input[30].code, 5) << "the last entered";
    EXPECT_EQ(move->input[31].code, -1) << "the sequence stays ended";
    EXPECT_EQ(move->input[29].code, 1);
    EXPECT_EQ(move->input[28].code, 3);
}

TEST_F(SpecialMove, TouchedArrowEntersOnceWhileHeld) {
    // The bounds are asked for after a first update. TAP_Ins0002 is the down arrow, which the
    // layout places at 100 + 60 * 1, 60 + 60 * 2, so at 160, 180.
    move->Update();
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(move->GetInstanceBounds("TAP_Ins0002", &left, &top, &right, &bottom));
    const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
    touch_test::Touch(touch_test::Ev::kDown, x, y);
    move->Update();
    for (int i = 0; i < 5; ++i) {
        // The finger wobbles by one unit inside the arrow. Movement during a touch must not count
        // as a new entry.
        touch_test::Touch(touch_test::Ev::kMove, x, y + i % 2);
        move->Update();
    }
    ASSERT_EQ(move->length, 1);
    EXPECT_EQ(move->input[0].code, 2);
    // A touched arrow is not marked as pad input, so the match gives it no allowance for
    // neighbours.
    EXPECT_EQ(move->input[0].fromPad, 0);
    touch_test::Touch(touch_test::Ev::kUp, x, y);
    move->Update();
    touch_test::Touch(touch_test::Ev::kNone);
    move->Update();
    touch_test::Touch(touch_test::Ev::kDown, x, y);
    move->Update();
    EXPECT_EQ(move->length, 2) << "a new touch enters again";
}

// Touches come in window coordinates: on a window that is not 480 x 320 an arrow is
// entered by a touch where the window shows it.
TEST_F(SpecialMove, ArrowTouchedOnALargerLetterboxedWindowIsEntered) {
    move->Update();
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(move->GetInstanceBounds("TAP_Ins0002", &left, &top, &right, &bottom));
    // A 1000 x 600 window shows the view as 900 x 600 from x 50: 1.875 window pixels a unit.
    AppSetGeometryWindowSize(1000, 600);
    AppComputeViewSize();
    // The height sets the scale: 600 / 320 = 1.875 is less than 1000 / 480. The view is then 480 *
    // 1.875 = 900 wide, which leaves 50 at each side and nothing above or below, so x alone gets
    // an offset.
    const float x = 50.0f + 1.875f * (left + right) / 2.0f, y = 1.875f * (top + bottom) / 2.0f;
    touch_test::Touch(touch_test::Ev::kDown, x, y);
    move->Update();
    // The window size is global and is put back before the assertion, because a failing ASSERT
    // leaves the test at once and later tests would run with the large window.
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    ASSERT_EQ(move->length, 1);
    EXPECT_EQ(move->input[0].code, 2);
}

// The pad's covering tap keeps touches off the battle's taps beneath it: it takes them at
// the screen's own priority (the palette makes the screen at 0x800420), and silently.
TEST_F(SpecialMove, TheCoveringTapIsSilentAndTakesTouchesAtTheScreensPriority) {
    const UiTapRecord* cover = mgr->FindTap(move->screen, move->tap);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->priority, 0x800420u);
    UiUpdateScreens();
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_NE(UiGetTapBounds(move->screen, move->tap, &left, &top, &right, &bottom), 0);
    const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
    // Clears the channels of both sounds first, so that an id found there at the end could have
    // come only from this touch.
    for (int id : {356, 358}) SndChannelOfSound(id)->soundId = -1;
    touch_test::Touch(touch_test::Ev::kDown, x, y);
    UiUpdateScreens();
    // Without this check the silence below would prove nothing, as a touch that missed the cover
    // makes no tap sound either.
    ASSERT_NE(mgr->FindTap(move->screen, move->tap)->eventWord & kUiTapEventInside, 0u) << "the cover took the touch";
    touch_test::Touch(touch_test::Ev::kUp, x, y);
    UiUpdateScreens();
    touch_test::Touch(touch_test::Ev::kNone);
    UiUpdateScreens();
    for (int id : {356, 358}) EXPECT_NE(SndChannelOfSound(id)->soundId, id) << "sound " << id;
}

TEST_F(SpecialMove, NothingMovesWhileTheBattleIsPaused) {
    BCmdSetPaused(1, 0);
    Held(kButtonRight);
    // Ten frames would be more than the six that a straight direction needs. The single update
    // after the pause still enters nothing, so the paused frames were not counted.
    for (int i = 0; i < 10; ++i) move->Update();
    EXPECT_EQ(move->length, 0);
    BCmdSetPaused(0, 0);
    move->Update();
    EXPECT_EQ(move->length, 0) << "the hold starts counting after the pause";
}

}  // namespace battle_special_move_test
