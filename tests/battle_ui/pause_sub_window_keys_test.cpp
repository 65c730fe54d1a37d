// The battle paused and resumed with the pause key over a sub-window of the command palette
// (the slot reels, the special move, the sword techniques, the magic list), in each layout:
// the sub-window switched the auto key off (and the special move the escape key too), and
// after the resume those keys still do nothing; the sub-window stays open and sends its
// command once when played. Two members in a row, a pause over each.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_sword_layout.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/battle_slot.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_sword.h"
#include "ui/tap_group.h"

namespace pause_sub_window_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kLeft;
using battlekeys::kPause;
using battlekeys::kRight;
using battlekeys::kUp;
using battleram::RingRecord;

// The keys of the auto button (the fourth face button) and of the escape button (the
// right shoulder).
constexpr SDL_Scancode kAuto = SDL_SCANCODE_A;
constexpr SDL_Scancode kEscape = SDL_SCANCODE_E;
constexpr int kMagic = 2;
constexpr int kTechniques = 7;
constexpr int kSpecialMove = 10;
constexpr int kReels = 15;

struct Case {
    const char* name;
    int layout;
    int command;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PauseOverSubWindow : public BattleKeys, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        BattleKeys::SetUp();
        keyboard_.reset();
        keyboard_ = std::make_unique<KeyboardSlotsInUse>(std::initializer_list<std::pair<int, SDL_Scancode>>{
            {0, kConfirm}, {1, kCancel}, {2, kAuto}, {6, kPause}, {10, kEscape},
            {11, kUp}, {12, kDown}, {13, kLeft}, {14, kRight}});
        for (const int slot : {0, 1}) {
            // The command as the fourth entry (magic stays the second); move 0 of the
            // special move, technique 0 and a monster spell known; one monster stands.
            if (GetParam().command != kMagic && GetParam().command != kTechniques)
                SetCommandList(slot, 3, GetParam().command, 0, 0);
            SetSpell(slot, 1, 3, 0, 0x41, 1);
            SetW(wram::kDisplayCurrentMp.address + 2 * static_cast<uint32_t>(slot), 50);
            SetW(wram::kDisplayMaximumMp.address + 2 * static_cast<uint32_t>(slot), 50);
        }
        wram::kAbilityMaskChar5.Set(0x01);
        SetB(0x02003A75, 0x01);
        SetB(battlesword::kLearnedTechniques, 0x01);
    }
    bool Open() const {
        const cBattleCommand::cCommandPallete& p = Palette();
        switch (GetParam().command) {
            case kReels: return p.slotReel->open != 0;
            case kSpecialMove: return p.specialMove->open != 0;
            case kTechniques: return p.IsSwordSelectionOpen();
            default: return List().IsOpen();
        }
    }
    // The keys the open sub-window switched off, pressed: auto always, escape over the
    // special move. Neither turns its button on, and the sub-window stays open with its
    // command unsent.
    void PressTheKeysSwitchedOff(const char* when) const {
        SCOPED_TRACE(when);
        Press(kAuto, 12);
        if (GetParam().command == kSpecialMove) Press(kEscape, 12);
        EXPECT_EQ(Tree().model->autoButton->on, 0) << "auto-battle stays off";
        EXPECT_FALSE(Options().IsAutoBattle());
        EXPECT_EQ(Tree().model->escapeButton->on, 0) << "escape stays off";
        ASSERT_TRUE(Open()) << "the sub-window stays open";
        ASSERT_TRUE(TakeRecords().empty()) << "nothing sent";
    }
    // The pause key held until the pause screen is up and let go, and again until the
    // battle resumes.
    static void PauseAndResume() {
        const cUiFlbBattlePauseIcon& icon = *Tree().model->pauseIcon;
        for (int i = 0; i < 12 && icon.state == 0; ++i) Frame({kPause});
        Frames(5);
        ASSERT_EQ(icon.state, 1) << "the pause screen is up";
        for (int i = 0; i < 12 && BCmdIsPaused() != 0; ++i) Frame({kPause});
        Frames(5);
        ASSERT_EQ(BCmdIsPaused(), 0) << "the pause key resumes";
        ASSERT_EQ(icon.state, 0) << "the pause screen is gone";
    }
    // The player's part on the open sub-window, up to the command it sends.
    void Play() const {
        switch (GetParam().command) {
            case kReels:
                for (int reel = 0; reel < 3; ++reel) {
                    Frames(22);
                    Frame({kConfirm});
                    Frame();
                }
                break;
            case kSpecialMove:
                EnterUpDownUp();
                Press(kConfirm);
                break;
            case kMagic:
                Press(kConfirm);  // the spell
                Press(kConfirm, 12);  // its target
                break;
            default: Press(kConfirm, 12);
        }
    }
    // One turn of slot: the keys open the sub-window, the keys it switched off are pressed
    // at once and after a pause over it, and the sub-window is played to its command.
    void Turn(int slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        ASSERT_EQ(Tree().model->QueueFront(), slot);
        ASSERT_EQ(CurrentGroup(), 11 + slot) << "its menu has the keys";
        const cBattleCommand::cCharMenu& menu = *Tree().model->charMenus[static_cast<size_t>(slot)];
        const int position = menu.PositionOf(GetParam().command == kMagic ? 1 : 3);
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        for (int i = 0; i < 8 && groups.GetGroupCursor(11 + slot) != position; ++i)
            Press(GetParam().layout != 0 ? kRight : kDown);
        ASSERT_EQ(groups.GetGroupCursor(11 + slot), position);
        Press(kConfirm);
        ASSERT_TRUE(Open()) << "the confirm opens the sub-window";
        ASSERT_NO_FATAL_FAILURE(PressTheKeysSwitchedOff("opened"));
        ASSERT_NO_FATAL_FAILURE(PauseAndResume());
        ASSERT_NO_FATAL_FAILURE(PressTheKeysSwitchedOff("resumed"));
        Play();
        std::vector<RingRecord> sent;
        for (int i = 0, after = 0; i < 120 && after < 10; ++i) {
            Frame();
            for (const RingRecord& r : TakeRecords()) sent.push_back(r);
            after += sent.empty() ? 0 : 1;
        }
        ASSERT_EQ(sent.size(), 1u) << "the member's command, once";
        EXPECT_EQ(sent[0].slot, slot);
        EXPECT_EQ(sent[0].command, GetParam().command);
        EXPECT_FALSE(Open());
        SetCombatantFlags(slot, 0x07);  // its command taken: the member waits for its next turn
        Frames(3);
    }
};

TEST_P(PauseOverSubWindow, TheKeysTheSubWindowSwitchedOffStayOffAfterTheResume) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().layout));
    ASSERT_NO_FATAL_FAILURE(Turn(0));
    ASSERT_NO_FATAL_FAILURE(Turn(1));
    Press(kAuto, 12);
    EXPECT_EQ(Tree().model->autoButton->on, 1) << "with no sub-window open the auto key turns auto-battle on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseOverSubWindow,
    ::testing::Values(Case{"ClassicReels", 0, kReels}, Case{"NewReels", 1, kReels}, Case{"MirroredReels", 2, kReels},
                      Case{"ClassicSpecialMove", 0, kSpecialMove}, Case{"NewSpecialMove", 1, kSpecialMove},
                      Case{"MirroredSpecialMove", 2, kSpecialMove}, Case{"ClassicTechniques", 0, kTechniques},
                      Case{"NewTechniques", 1, kTechniques}, Case{"MirroredTechniques", 2, kTechniques},
                      Case{"ClassicMagic", 0, kMagic}, Case{"NewMagic", 1, kMagic}, Case{"MirroredMagic", 2, kMagic}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace pause_sub_window_keys_test
