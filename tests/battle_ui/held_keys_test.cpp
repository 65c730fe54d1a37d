// Keys held and pressed through the host frames across the battle's sub-windows: the
// confirm that resumes the battle under the special move, the way back from the special
// move and the slot reels after a two-spell cast, and where the cursor of the menu that
// opened a sub-window stands after backing out of it.
#include <gtest/gtest.h>

#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/char_menu.h"
#include "wram/field.h"

namespace held_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kControlBytes;
using battlekeys::kDown;
using battlekeys::kPause;
using battlekeys::kUp;

// The special move reads the held keys. The confirm that leaves the pause screen, held on
// past the frame the resume clears the buttons, is the press that resumed the battle: the
// special move does not take it as the end of its input. Once let go, the input goes on
// as before.
TEST_F(BattleKeys, TheConfirmThatResumesTheBattleIsNotTakenByTheSpecialMove) {
    SetCommandList(0, 3, 10, 0, 0);
    wram::kAbilityMaskChar5.Set(0x01);
    SetB(0x02003A75, 0x01);
    Start(0);
    for (int i = 0; i < 3; ++i) Press(kDown);
    Press(kConfirm);
    cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    ASSERT_EQ(move.open, 1);
    ASSERT_EQ(move.state, 0);

    const cUiFlbBattlePauseIcon& icon = *Tree().model->pauseIcon;
    for (int i = 0; i < 12 && icon.state == 0; ++i) Frame({kPause});
    Frames(3);
    ASSERT_EQ(icon.state, 1) << "the pause screen is up";
    ASSERT_EQ(BCmdIsPaused(), 1);

    int held = 0;
    for (; held < 40 && BCmdIsPaused() != 0; ++held) Frame({kConfirm});
    ASSERT_EQ(BCmdIsPaused(), 0) << "the held confirm resumes";
    for (int i = 0; i < 20; ++i, ++held) Frame({kConfirm});
    Frames(70);
    EXPECT_EQ(move.state, 0) << "held " << held << " frames: still entering";
    EXPECT_EQ(move.length, 0);
    EXPECT_TRUE(TakeRecords().empty()) << "no special move spent";

    for (const SDL_Scancode key : {kUp, kDown, kUp}) {
        for (int i = 0; i < 6; ++i) Frame({key});
        Frame();
    }
    Frame({kConfirm});
    std::vector<battleram::RingRecord> issued;
    for (int i = 0; i < 70 && issued.empty(); ++i) {
        Frame();
        issued = TakeRecords();
    }
    EXPECT_EQ(issued, (std::vector<battleram::RingRecord>{{0, 10, 0, 0x100, 0, 0}}))
        << "up, down, up and a new confirm: move 0 against the monsters";
}

}  // namespace held_keys_test
