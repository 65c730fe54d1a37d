// Sword techniques: the selection's buttons and cursor, the mirrored layout, and the charge
// with its levels, medal and completion, alone and under the palette.
#include <gtest/gtest.h>

#include "battle_sword_layout.h"
#include "battle_tree_fixture.h"
#include "battle_ui/parts/battle_sword.h"
#include "common/pending_call.h"

namespace battle_sword_test {

using battletree::TreeTest;

class SwordTechniques : public TreeTest {
protected:
    // The layouts, the slot flags and the ready mask are all set before StartBattle, so that the
    // battle comes up with its four slots able to act.
    void SetUp() override {
        TreeTest::SetUp();
        battlesword::WriteSwordLayouts(folder);
        for (int s = 0; s < 4; ++s) SetCombatantFlags(s, 0x0F);  // every slot able and ready
        SetB(battleram::kReadyMask, 0x0F);
        StartBattle();
        ASSERT_EQ(State(), 3);
    }
    static cBattleCommand::cCommandPallete& Palette() { return *Tree().model->palette; }
    // Counts the positions that hold a tap; -1 marks a position without a button.
    static int Registered(const cUiFlbBattleMotalSwordSelect& s) {
        int n = 0;
        for (int32_t t : s.taps) n += t != -1;
        return n;
    }
};

TEST_F(SwordTechniques, RememberedCursorOutsideTheLearnedOnesSelectsTheFirst) {
    // A remembered cursor is kept from 0 to count - 1: with four learned, 3 stays 3 while 4 falls
    // back to 0. Values such as -1 and 254 fall back in the same way.
    const struct {
        int count, remembered, cursor;
    } cases[] = {{4, -1, 0}, {4, 0, 0}, {4, 3, 3}, {4, 4, 0}, {4, 254, 0}, {1, 7, 0}};
    for (const auto& c : cases) {
        cUiFlbBattleMotalSwordSelect select;
        select.SetUp(1, c.count, c.remembered);
        EXPECT_EQ(select.cursor, c.cursor) << c.count << " learned, remembered " << c.remembered;
    }
}

TEST_F(SwordTechniques, OneLearnedTechniqueShowsOneButtonAndIsIssuedAtOnce) {
    SetB(battlesword::kLearnedTechniques, 0x01);
    ASSERT_TRUE(Palette().OpenSubWindow(7, 1, 2, 1));
    cUiFlbBattleMotalSwordSelect& select = *Palette().swordSelect;
    EXPECT_EQ(select.open, 1);
    EXPECT_EQ(Registered(select), 1);
    ASSERT_NE(select.taps[0], -1);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 9);
    // -1 means that nothing is chosen yet. A press moves the cursor and leaves this value alone; a
    // decide sets it.
    EXPECT_EQ(select.GetChoice(), -1);
    select.controller.OnTapDown(select.taps[0]);
    EXPECT_EQ(select.GetChoice(), -1) << "a press only points";
    select.controller.OnTapDecide(select.taps[0]);
    EXPECT_EQ(select.GetChoice(), 0);
    // The palette picks up the choice on its next update, closes the selection and, for technique
    // 0, creates no charge in swordWait.
    Palette().Update();
    EXPECT_FALSE(Palette().IsSwordSelectionOpen());
    for (auto* charge : Palette().swordWait) EXPECT_EQ(charge, nullptr) << "technique 0 needs no charge";
}

// A short tap on the battle field while the selection waits takes the technique under
// the cursor, as a decide on it would.
TEST_F(SwordTechniques, AShortBackgroundTapTakesTheTechniqueAtTheCursor) {
    SetB(battlesword::kLearnedTechniques, 0x0F);
    ASSERT_TRUE(Palette().OpenSubWindow(7, 1, 2, 1));
    cUiFlbBattleMotalSwordSelect& select = *Palette().swordSelect;
    ASSERT_NE(select.taps[2], -1);
    // The press moves the cursor to technique 2 without choosing it, so the background tap has
    // something other than the first technique to take.
    select.controller.OnTapDown(select.taps[2]);
    ASSERT_EQ(select.GetChoice(), -1);
    Tree().ShortBackgroundTap();
    EXPECT_EQ(select.GetChoice(), 2);
}

TEST_F(SwordTechniques, MirroredLayoutPutsTechniqueZeroAtPositionSeven) {
    Options().SetCommandLayout(2);
    SetB(battlesword::kLearnedTechniques, 0x07);
    ASSERT_TRUE(Palette().OpenSubWindow(7, 0, 1, 1));
    cUiFlbBattleMotalSwordSelect& select = *Palette().swordSelect;
    EXPECT_EQ(Registered(select), 3);
    // taps is indexed by position and GetChoice gives the technique. Mirrored, the position is 7 -
    // technique, so techniques 0 and 2 sit at 7 and 5.
    EXPECT_NE(select.taps[7], -1);
    EXPECT_NE(select.taps[5], -1);
    EXPECT_EQ(select.taps[0], -1);
    select.controller.OnTapDecide(select.taps[7]);
    EXPECT_EQ(select.GetChoice(), 0);
    select.controller.OnTapDecide(select.taps[5]);
    EXPECT_EQ(select.GetChoice(), 2);
}

TEST_F(SwordTechniques, TechniqueThreeChargesThreeLevelsThenCompletes) {
    cUiFlbBattleMotalSwordWait charge(false);
    ASSERT_TRUE(charge.Open(-1, nullptr));
    charge.SetUp(0, 3);
    charge.Start();
    EXPECT_EQ(charge.maximumLevel, 2);
    EXPECT_EQ(charge.active, 1);
    int levelAt[3] = {-1, -1, -1};
    int frame = 0;
    // Three levels of 180 frames make 540 steps. levelAt keeps the first step on which each level
    // shows, counted from 1, and the step after the loop, the 541st, returns 0.
    for (; frame < 540; ++frame) {
        ASSERT_EQ(charge.Step(), 1) << "still charging at frame " << frame + 1;
        if (charge.levelsShown < 3 && levelAt[charge.levelsShown] == -1) levelAt[charge.levelsShown] = frame + 1;
    }
    EXPECT_EQ(levelAt[1], 180);
    EXPECT_EQ(levelAt[2], 360);
    EXPECT_EQ(charge.levelsShown, 2) << "the third level is the last";
    EXPECT_EQ(charge.Step(), 0) << "complete once the gauge effect has played";
}

TEST_F(SwordTechniques, PaletteIssuesTheChargedTechniqueAndDropsTheCharge) {
    ASSERT_TRUE(Palette().StartSwordCharge(2, 3));
    ASSERT_NE(Palette().swordWait[2], nullptr);
    // The same 540 frames, now driven by the palette. The charge is still there after them, and
    // the next update drops it.
    for (int i = 0; i < 540; ++i) Palette().Update();
    EXPECT_NE(Palette().swordWait[2], nullptr);
    Palette().Update();
    EXPECT_EQ(Palette().swordWait[2], nullptr);
}

TEST_F(SwordTechniques, ChargeOfAMenuThatCannotActIsDropped) {
    ASSERT_TRUE(Palette().StartSwordCharge(1, 2));
    // One update with the slot still able shows that the charge survives it, so the drop that
    // follows comes from the status.
    Palette().Update();
    EXPECT_NE(Palette().swordWait[1], nullptr);
    SetStatusA(1, 0x02, 0x02);  // status A1: the slot cannot act
    Palette().Update();
    EXPECT_EQ(Palette().swordWait[1], nullptr);
    // With the slot's menu view closed, StartSwordCharge refuses and returns false.
    Tree().model->charMenus[1]->CloseView();
    EXPECT_FALSE(Palette().StartSwordCharge(1, 2)) << "a charge needs the menu shown";
}

}  // namespace battle_sword_test
