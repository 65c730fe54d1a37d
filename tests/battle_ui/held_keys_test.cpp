// Keys held and pressed through the host frames across the battle's sub-windows: the
// confirm that opens the special move or resumes the battle under it, or is held with the
// key that does, a direction or cancel held across either, and the way back from the
// special move and the slot reels after a two-spell cast.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/char_menu.h"

namespace held_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kLeft;
using battlekeys::kPause;
using battlekeys::kRight;
using battlekeys::kUp;

// The special move opened by a held confirm, or the battle paused and resumed by keys
// while it is open; `with` is a key held together with the confirm.
class SpecialMoveKeys : public BattleKeys {
protected:
    static void FrameWithConfirm(std::optional<SDL_Scancode> with) {
        if (with) Frame({kConfirm, *with});
        else Frame({kConfirm});
    }
    // Slot 0's fourth entry is the special move, move 0 known; its confirm is held until the
    // screen is open and a frame past it. `with` is pressed the frame before the confirm and
    // held on with it; down, as the last of the three downs that reach the entry.
    void OpenSpecialMoveHoldingTheConfirm(std::optional<SDL_Scancode> with = std::nullopt) {
        SetCommandList(0, 3, 10, 0, 0);
        wram::kAbilityMaskChar5.Set(0x01);
        SetB(0x02003A75, 0x01);
        ASSERT_NO_FATAL_FAILURE(Start(0));
        for (int i = 0; i < (with == kDown ? 2 : 3); ++i) Press(kDown);
        if (with) Frame({*with});
        const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
        for (int i = 0; i < 12 && move.open == 0; ++i) FrameWithConfirm(with);
        ASSERT_EQ(move.open, 1) << "the held confirm opens the special move";
        FrameWithConfirm(with);
        ASSERT_EQ(move.state, 0);
        ASSERT_EQ(move.length, 0);
    }
    // The pause key held until the pause screen is up, then let go.
    static void PutUpThePauseScreen() {
        const cUiFlbBattlePauseIcon& icon = *Tree().model->pauseIcon;
        for (int i = 0; i < 12 && icon.state == 0; ++i) Frame({kPause});
        Frames(3);
        ASSERT_EQ(icon.state, 1) << "the pause screen is up";
        ASSERT_EQ(BCmdIsPaused(), 1);
    }
    // The confirm held on the pause screen until the battle resumes; `held` counts its frames.
    static void ResumeHoldingTheConfirm(int* held = nullptr, std::optional<SDL_Scancode> with = std::nullopt) {
        int frames = 0;
        for (; frames < 40 && BCmdIsPaused() != 0; ++frames) FrameWithConfirm(with);
        if (held != nullptr) *held = frames;
        ASSERT_EQ(BCmdIsPaused(), 0) << "the held confirm resumes";
    }
};

// The battle paused and resumed by keys while the special move is open.
class ResumeKeys : public SpecialMoveKeys {};

// The special move reads the held keys. The confirm that leaves the pause screen, held on
// past the frame the resume clears the buttons, is the press that resumed the battle: the
// special move does not take it as the end of its input. Once let go, the input goes on
// as before.
TEST_F(ResumeKeys, TheConfirmThatResumesTheBattleIsNotTakenByTheSpecialMove) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMove());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    ASSERT_EQ(move.state, 0);

    ASSERT_NO_FATAL_FAILURE(PutUpThePauseScreen());

    int held = 0;
    ASSERT_NO_FATAL_FAILURE(ResumeHoldingTheConfirm(&held));
    for (int i = 0; i < 20; ++i, ++held) Frame({kConfirm});
    Frames(70);
    EXPECT_EQ(move.state, 0) << "held " << held << " frames: still entering";
    EXPECT_EQ(move.length, 0);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    EnterUpDownUp();
    EXPECT_EQ(ConfirmSpecialMove(), (std::vector<battleram::RingRecord>{{0, 10, 0, 0x100, 0, 0}}))
        << "up, down, up and a new confirm: move 0 against the monsters";
}

// The confirm held at the resume, once let go, is a confirm again at its very next press,
// with no other key pressed between: here it ends the input with nothing entered.
TEST_F(ResumeKeys, TheConfirmHeldAtTheResumeIsTakenAtItsNextPressOnceLetGo) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMove());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    ASSERT_NO_FATAL_FAILURE(PutUpThePauseScreen());
    ASSERT_NO_FATAL_FAILURE(ResumeHoldingTheConfirm());
    Frames(5);
    ASSERT_EQ(move.state, 0) << "let go: still entering";
    EXPECT_FALSE(ConfirmSpecialMove().empty()) << "pressed anew, the confirm ends the input";
}

// The pause key pressed on the pause screen and the confirm pressed while it is held: both
// are down when the resume lands. Letting the pause key go first leaves the confirm alone,
// still the one held at the resume: it ends no input and spends no turn. Let go and
// pressed anew, the confirm is taken.
TEST_F(ResumeKeys, AConfirmHeldWithThePauseKeyThatResumesIsTakenOnlyOnceLetGo) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMove());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    ASSERT_NO_FATAL_FAILURE(PutUpThePauseScreen());

    Frame({kPause});
    int frames = 0;
    for (; frames < 40 && BCmdIsPaused() != 0; ++frames) Frame({kPause, kConfirm});
    ASSERT_EQ(BCmdIsPaused(), 0) << "the pause key resumes, the confirm held with it";
    ASSERT_GT(frames, 1) << "the confirm was down before the resume landed";
    for (int i = 0; i < 3; ++i) Frame({kPause, kConfirm});
    for (int i = 0; i < 20; ++i) Frame({kConfirm});
    Frames(70);
    EXPECT_EQ(move.state, 0) << "the pause key let go first: still entering";
    EXPECT_EQ(move.length, 0);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    EnterUpDownUp();
    EXPECT_EQ(ConfirmSpecialMove(), (std::vector<battleram::RingRecord>{{0, 10, 0, 0x100, 0, 0}}))
        << "up, down, up and a new confirm: move 0 against the monsters";
}

// The confirm that resumed the battle, still held, does not keep a direction pressed with
// it from counting: the direction is entered as itself, once, on its sixth held frame, and
// nothing is evaluated when either goes up.
TEST_F(ResumeKeys, ADirectionPressedWhileTheResumingConfirmIsHeldIsEnteredAsThatDirection) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMove());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    ASSERT_NO_FATAL_FAILURE(PutUpThePauseScreen());
    ASSERT_NO_FATAL_FAILURE(ResumeHoldingTheConfirm());
    for (int i = 0; i < 3; ++i) Frame({kConfirm});
    ASSERT_EQ(move.state, 0);
    ASSERT_EQ(move.length, 0);

    for (int i = 0; i < 20; ++i) Frame({kConfirm, kUp});
    EXPECT_EQ(move.state, 0) << "nothing evaluated";
    ASSERT_EQ(move.length, 1) << "up, once";
    EXPECT_EQ(move.input[0].code, 6);
    EXPECT_EQ(move.input[0].fromPad, 1);
    for (int i = 0; i < 3; ++i) Frame({kConfirm});
    Frames(70);
    EXPECT_EQ(move.state, 0);
    EXPECT_EQ(move.length, 1);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    // The up entered is the first of move 0's: down, up and a new confirm complete it.
    for (const SDL_Scancode key : {kDown, kUp}) {
        for (int i = 0; i < 6; ++i) Frame({key});
        Frame();
    }
    EXPECT_EQ(ConfirmSpecialMove(), (std::vector<battleram::RingRecord>{{0, 10, 0, 0x100, 0, 0}}))
        << "move 0 against the monsters";
}

// The special move chosen by a confirm that is held on as the screen opens, with a
// direction pressed before it goes up: a player rolling from the confirm onto an arrow.
class OpenKeys : public SpecialMoveKeys {};

// The confirm goes up first: it is not taken, and the direction pressed while it was held
// counts as that direction from its own press, on its sixth held frame.
TEST_F(OpenKeys, ADirectionPressedWhileTheOpeningConfirmIsHeldIsEnteredAndTheConfirmIsNot) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMoveHoldingTheConfirm());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    for (int i = 0; i < 2; ++i) Frame({kConfirm, kRight});
    for (int i = 0; i < 3; ++i) Frame({kRight});
    EXPECT_EQ(move.state, 0) << "nothing evaluated";
    EXPECT_EQ(move.length, 0) << "right held five frames";
    Frame({kRight});
    ASSERT_EQ(move.length, 1) << "right on its sixth held frame";
    EXPECT_EQ(move.input[0].code, 0);
    EXPECT_EQ(move.input[0].fromPad, 1);
    Frames(70);
    EXPECT_EQ(move.state, 0);
    EXPECT_EQ(move.length, 1);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    // No move is 0xFFFF, of which the record's argument byte keeps 0xFF.
    EXPECT_EQ(ConfirmSpecialMove(), (std::vector<battleram::RingRecord>{{0, 10, 0xFF, 0x100, 0, 0}}))
        << "a new confirm: right alone is no move";
}

// The direction goes up first, before it counts: the confirm left held alone is still the
// one held since the screen opened, and letting it go ends no input. A new confirm does.
TEST_F(OpenKeys, TheOpeningConfirmLetGoAfterADirectionIsNotTaken) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMoveHoldingTheConfirm());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    for (int i = 0; i < 3; ++i) Frame({kConfirm, kRight});
    for (int i = 0; i < 3; ++i) Frame({kConfirm});
    Frames(70);
    EXPECT_EQ(move.state, 0) << "nothing evaluated";
    EXPECT_EQ(move.length, 0);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    EnterUpDownUp();
    EXPECT_EQ(ConfirmSpecialMove(), (std::vector<battleram::RingRecord>{{0, 10, 0, 0x100, 0, 0}}))
        << "up, down, up and a new confirm: move 0 against the monsters";
}

// A direction or cancel held as the special move opens (held on while the confirm that
// opens it is pressed), or held on the pause screen through the resume. `code` is what the
// key enters pressed anew: a direction its code after six held frames; -1 for cancel,
// which enters nothing on this screen and backs out of it instead.
struct HeldKey {
    const char* name;
    SDL_Scancode key;
    bool atResume;
    int code;
};

class HeldAcrossEntry : public SpecialMoveKeys, public ::testing::WithParamInterface<HeldKey> {
protected:
    // The screen taking input with the case's key held, and nothing else.
    void EnterHoldingTheKey() {
        const SDL_Scancode key = GetParam().key;
        if (!GetParam().atResume) {
            ASSERT_NO_FATAL_FAILURE(OpenSpecialMoveHoldingTheConfirm(key));
        } else {
            ASSERT_NO_FATAL_FAILURE(OpenSpecialMove());
            ASSERT_NO_FATAL_FAILURE(PutUpThePauseScreen());
            for (int i = 0; i < 3; ++i) Frame({key});
            ASSERT_NO_FATAL_FAILURE(ResumeHoldingTheConfirm(nullptr, key));
            Frame({kConfirm, key});
        }
        Frame({key});
        const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
        ASSERT_EQ(move.open, 1);
        ASSERT_EQ(move.state, 0);
        ASSERT_EQ(move.length, 0);
    }
};

// Held on, the key counts for nothing, alone or with up pressed beside it: up reads as up
// alone, entered on its sixth held frame. Let go and pressed anew, the key is a fresh
// press: a direction entered as its code on its sixth frame, cancel backing out of the
// special move with no command issued.
TEST_P(HeldAcrossEntry, IsNotTakenWhileHeldAndIsAFreshPressOnceLetGo) {
    const HeldKey& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterHoldingTheKey());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;

    for (int i = 0; i < 20; ++i) Frame({c.key});
    EXPECT_EQ(move.open, 1) << "held on: still open";
    EXPECT_EQ(move.state, 0);
    EXPECT_EQ(move.length, 0) << "held twenty frames more: nothing entered";

    for (int i = 0; i < 5; ++i) Frame({c.key, kUp});
    EXPECT_EQ(move.length, 0) << "up held five frames";
    for (int i = 0; i < 10; ++i) Frame({c.key, kUp});
    EXPECT_EQ(move.state, 0);
    ASSERT_EQ(move.length, 1) << "up on its sixth held frame, once";
    EXPECT_EQ(move.input[0].code, 6) << "up alone";
    EXPECT_EQ(move.input[0].fromPad, 1);
    Frame({c.key});
    Frame();
    EXPECT_EQ(move.length, 1);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    if (c.code >= 0) {
        for (int i = 0; i < 5; ++i) Frame({c.key});
        EXPECT_EQ(move.length, 1) << "pressed anew, held five frames";
        Frame({c.key});
        ASSERT_EQ(move.length, 2) << "entered on its sixth held frame";
        EXPECT_EQ(move.input[1].code, c.code);
        EXPECT_EQ(move.input[1].fromPad, 1);
        Frame();
        Frames(70);
        EXPECT_EQ(move.state, 0) << "nothing evaluated";
        EXPECT_TRUE(TakeRecords().empty());
    } else {
        Press(c.key, 12);
        EXPECT_FALSE(Palette().IsSubWindowOpen()) << "pressed anew, cancel backs out";
        EXPECT_EQ(move.open, 0);
        Frames(70);
        EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldAcrossEntry,
                         ::testing::Values(HeldKey{"DownAtOpen", kDown, false, 2},
                                           HeldKey{"CancelAtOpen", kCancel, false, -1},
                                           HeldKey{"LeftThroughResume", kLeft, true, 4},
                                           HeldKey{"CancelThroughResume", kCancel, true, -1}),
                         [](const ::testing::TestParamInfo<HeldKey>& info) { return std::string(info.param.name); });

// Slot 0 completes a two-spell cast; slot 1 then opens its special move (command 10) or
// its slot reels (command 15) and backs out with cancel: no spell list opens for anyone,
// and slot 1's menu has the keys again.
class BackAfterTwoSpells : public BattleKeys, public ::testing::WithParamInterface<int> {};

TEST_P(BackAfterTwoSpells, CancelOpensNoSpellList) {
    // Both know a monster spell of the first tab.
    for (int s = 0; s < 2; ++s) {
        SetCommandList(s, 1, 23, 0, 0);
        SetSpell(s, 1, 3, 0, 0x41, 1);
        SetW(wram::kDisplayCurrentMp.address + 2 * static_cast<uint32_t>(s), 50);
        SetW(wram::kDisplayMaximumMp.address + 2 * static_cast<uint32_t>(s), 50);
    }
    SetCommandList(1, 3, GetParam(), 0, 0);
    Start(0);
    Press(kDown);
    Press(kConfirm);
    ASSERT_TRUE(List().IsOpen());
    for (int pick = 0; pick < 2; ++pick) {
        Press(kConfirm);
        ASSERT_TRUE(Target().IsSelecting()) << "pick " << pick;
        Press(kConfirm);
    }
    ASSERT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 23, 3, 0x0100, 3, 0x0100}}));
    ASSERT_FALSE(List().IsOpen());
    SetCombatantFlags(0, 0x07);  // its command taken: slot 0 waits for its next turn
    Frames(3);
    ASSERT_EQ(Tree().model->QueueFront(), 1);

    ChooseFourthEntry();
    ASSERT_TRUE(Palette().IsSubWindowOpen());
    ASSERT_EQ(Palette().OpenCommand(), GetParam());
    Press(kCancel, 12);
    EXPECT_FALSE(Palette().IsSubWindowOpen()) << "cancel closes it";
    EXPECT_FALSE(List().IsOpen()) << "and opens no spell list";
    EXPECT_EQ(CurrentGroup(), 12) << "slot 1's menu has the keys";
    Press(kConfirm);
    EXPECT_TRUE(Palette().IsSubWindowOpen()) << "the confirm opens the sub-window again";
    EXPECT_EQ(Palette().OpenCommand(), GetParam());
    EXPECT_TRUE(TakeRecords().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, BackAfterTwoSpells, ::testing::Values(10, 15));

}  // namespace held_keys_test
