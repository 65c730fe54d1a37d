// The select-all corner button of target selection: the face a target byte gives it, the
// switch between one target and all, the refused button that only shows its press, and the
// return button that ends the selection; a focused target row marks its target, and target
// rows take their tap style on the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_command_ui.h"
#include "game/battle_display/battle_frame_loop.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"

namespace select_all_test {

using battleram::RingRecord;

// Comes right after the tap groups 11 to 14 that the four slots' menus use. The group is on only
// while the button may be decided.
constexpr int kSelectAllGroup = 15;
// These must match the object names in the layout exactly. Visible answers false for a name it
// cannot find, so a misspelt one would let the checks for a hidden icon pass.
constexpr const char* kOneIcon = "IMG_Ico_All_00_Ins0000";
constexpr const char* kAllIcon = "IMG_Ico_All_01_Ins0000";
constexpr const char* kGreyCover = "IMG_Btn_000_Off_Ins0000";

// Starts a battle with a ready party and two monsters, then leaves the queue empty so that each
// test opens target selection itself for the slot it wants.
class SelectAll : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        PlantReadyParty();
        for (int s = 0; s < 4; ++s) SetCommandList(s, 0, 0, 0, 0);
        PlantMonster(0, 1, 100);
        // The larger third number is the monster closer to the party, so single-target selection
        // starts on monster 1, mask 0x0200.
        PlantMonster(1, 2, 200);  // nearer to the party's side
        BattleGfxBusyWord = 0;
        StartBattle();
        // Records pushed during the start are thrown away, because a later test compares the whole
        // ring with a single expected record.
        TakeRecords();
        Tree().model->readyQueue.clear();
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        TreeTest::TearDown();
    }
    static cBattleCommand::cSelectTarget& T() { return *Tree().model->selectTarget; }
    static cBattleCommand::cButtonSelectAll& Button() { return *T().selectAll; }
    // Reads the layout object's visibility override, not what is drawn. A missing screen, layout
    // or object counts as not visible.
    static bool Visible(const char* name) {
        cUiFlbBase* screen = Button().view->Screen();
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }
    static bool GroupOn() { return UiGetTapGroupCtrl()->IsGroupEnabled(kSelectAllGroup); }
    // The button pressed, decided and let go as a finger or the pad does it.
    void Press() { mgr->FocusTap(Button().view->handle, Button().view->tapId); }
    // Decide and LetGo are separate ends of a press: the first carries out the button's action,
    // the second only takes the focus away.
    void Decide() { mgr->DecideTap(Button().view->handle, Button().view->tapId); }
    void LetGo() { mgr->UnfocusTap(Button().view->handle, Button().view->tapId); }
};

TEST_F(SelectAll, TheTargetByteGivesTheAllowedOrRefusedFace) {
    ASSERT_NE(Button().view->Screen(), nullptr);
    EXPECT_FALSE(Button().view->IsShownWithInput()) << "hidden until a target is chosen";
    EXPECT_TRUE(Visible(kOneIcon));
    EXPECT_FALSE(Visible(kAllIcon));
    // In these cases the button is allowed when bits 0x20 and 0x01 are both set, so 0x20 alone and
    // 0x6A are refused. Bit 0x08 makes the first mark cover the whole side, whether or not the
    // button may switch: 0x6A starts on all and stays refused.
    struct Case {
        int byte;
        bool allowed;
        bool all;  // the first mark covers all targets of the side
    } const cases[] = {
        {0x21, true, false},  {0x61, true, false}, {0x69, true, true},   {0x20, false, false},
        {0x41, false, false}, {0x01, false, false}, {0x6A, false, true},
    };
    for (const Case& c : cases) {
        // The pending command goes in before the selection starts, since StartForCommand receives
        // only the slot, the target byte and a mask.
        T().SetPendingCommand(0, 0);
        T().StartForCommand(1, c.byte, 0xFFFF);
        ASSERT_TRUE(T().IsSelecting()) << std::hex << c.byte;
        EXPECT_TRUE(Button().view->IsShownWithInput()) << std::hex << c.byte;
        EXPECT_EQ(GroupOn(), c.allowed) << std::hex << c.byte;
        EXPECT_EQ(Visible(kGreyCover), !c.allowed) << std::hex << c.byte;
        EXPECT_EQ(Button().view->Screen()->TapSound(Button().view->tapId, 1), c.allowed ? 356 : 358) << std::hex << c.byte;
        EXPECT_EQ(Visible(kAllIcon), c.all) << std::hex << c.byte;
        EXPECT_EQ(Visible(kOneIcon), !c.all) << std::hex << c.byte;
        EXPECT_EQ(Button().mode, c.all ? 1 : 0) << std::hex << c.byte;
        T().End();
        EXPECT_FALSE(Button().view->IsShownWithInput()) << std::hex << c.byte;
        EXPECT_FALSE(GroupOn()) << std::hex << c.byte;
        // Selection turns the menu's list into a list of targets. Mode 0 brings the commands back,
        // so the next case starts from the same state.
        Tree().model->charMenus[1]->SetMode(0);
    }
}

TEST_F(SelectAll, TheReturnButtonEndsTheSelectionAndBringsBackTheRememberedCommand) {
    cBattleCommand::cCharMenu* menu = Tree().model->charMenus[1];
    const cBattleCommand::cCommandButton& third = *menu->model->ButtonAt(2);
    // Touching the third command moves the menu's cursor to entry 2, which differs from the
    // default 0. The check at the end can then tell a restored cursor from a reset one.
    mgr->FocusTap(third.view->handle, third.view->tapId);  // the player touches the third command
    mgr->UnfocusTap(third.view->handle, third.view->tapId);
    T().SetPendingCommand(0, 0);
    T().StartForCommand(1, 0x21, 0xFFFF);
    ASSERT_TRUE(T().IsSelecting());
    ASSERT_EQ(Tree().model->returnButton->active, 1);
    const int modeBefore = menu->model->listMode;
    const cBattleCommand::cButtonReturn& ret = *Tree().model->returnButton;
    // Only the return button is decided here. Ending the selection, restoring the command list and
    // putting the cursor back must all follow from that one tap.
    mgr->DecideTap(ret.view->handle, ret.view->tapId);
    EXPECT_FALSE(T().IsSelecting());
    EXPECT_EQ(menu->model->listMode, 0) << modeBefore;
    EXPECT_EQ(menu->model->cursorEntry, 2);
}

TEST_F(SelectAll, FocusingATargetRowMarksItsTarget) {
    T().SetPendingCommand(0, 0);
    T().StartForCommand(1, 0x61, 0xFFFF);
    ASSERT_TRUE(T().IsSelecting());
    const auto& m = *Tree().model->charMenus[1]->model;
    for (int entry : {1, 0}) {
        const int target = m.entries[static_cast<size_t>(entry)].target;
        // Targets 0 to 3 are party members and monsters start at 4, while monster bits start at 8
        // in the mask. Hence the shift by target + 4: target 5 gives 1 << 9 = 0x200.
        ASSERT_GE(target, 4) << entry;
        EXPECT_TRUE(BCmdNewListFocus(1, 0, entry, -1, -1));
        EXPECT_EQ(T().mask, 1 << (target + 4)) << "entry " << entry;
    }
    T().End();
    Tree().model->charMenus[1]->SetMode(0);
}

TEST_F(SelectAll, TargetRowsTakeTheirTapStyleOnTheNextFrame) {
    T().SetPendingCommand(0, 0);
    T().StartForCommand(1, 0x61, 0xFFFF);
    ASSERT_TRUE(T().IsSelecting());
    // The new styles are stored in the views when the selection starts, but the tap system gets
    // them in this update. Comparing before it could still show the old ones.
    BCmdUpdate();
    int changed = 0;
    for (const cBattleCommand::cCommandButton* b : Tree().model->charMenus[1]->model->buttons) {
        const auto& v = *b->view;
        // A negative id means the button has no tap registered, so there is no style to compare.
        if (v.tapId < 0) continue;
        EXPECT_EQ(UiGetTapStyle(v.handle, v.tapId), v.tapStyle);
        // Counting styles other than 2 keeps the loop from passing merely because no button
        // changed.
        changed += v.tapStyle != 2 ? 1 : 0;
    }
    EXPECT_GT(changed, 0) << "a target list changes some of the buttons' tap style";
    T().End();
    Tree().model->charMenus[1]->SetMode(0);
}

TEST_F(SelectAll, DecideSwitchesBetweenOneTargetAndAllAndBack) {
    struct Case {
        int byte;
        // For slot 2, byte 0x61 starts on the nearer monster, 0x0200, and widens to both, 0x0300.
        // Byte 0x21 starts on the acting slot itself, 1 << 2 = 0x0004, and widens to the party,
        // 0x000F.
        int one, all;  // the masks of one target and of all of its side
    } const cases[] = {{0x61, 0x0200, 0x0300}, {0x21, 0x0004, 0x000F}};
    for (const Case& c : cases) {
        T().SetPendingCommand(0, 0);
        T().StartForCommand(2, c.byte, 0xFFFF);
        ASSERT_EQ(T().mask, c.one) << std::hex << c.byte;
        const int kind = T().Kind();
        Press();
        EXPECT_TRUE(Button().IsFocusShown()) << "the press shows the focus effect";
        // No LetGo is needed, because deciding closes the focus effect as well as switching the
        // scope.
        Decide();
        EXPECT_FALSE(Button().IsFocusShown());
        EXPECT_EQ(T().Scope(), 1) << std::hex << c.byte;
        EXPECT_EQ(T().mask, c.all) << std::hex << c.byte;
        EXPECT_EQ(Button().mode, 1);
        EXPECT_TRUE(Visible(kAllIcon));
        EXPECT_FALSE(Visible(kOneIcon));
        // The second decide must return to the target marked before, not to some default. For 0x61
        // the mask goes 0x0200, 0x0300, 0x0200.
        Decide();
        EXPECT_EQ(T().Scope(), 0) << std::hex << c.byte;
        EXPECT_EQ(T().Kind(), kind) << "the kind is kept";
        EXPECT_EQ(T().mask, c.one) << "back on the same target " << std::hex << c.byte;
        EXPECT_EQ(Button().mode, 0);
        EXPECT_TRUE(Visible(kOneIcon));
        T().End();
        Tree().model->charMenus[2]->SetMode(0);
    }
    // Confirming while all are marked issues them all.
    T().SetPendingCommand(0, 0);
    // A fresh selection starts on one target, so the single Decide below is what makes the issued
    // mask 0x0300. Index 1 of the remembered flags holds the scope.
    T().StartForCommand(3, 0x61, 0xFFFF);
    Decide();
    T().DecideTarget(0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{3, 0, 0, 0x0300, 0, 0}}));
    EXPECT_EQ(Tree().model->charMenus[3]->model->rememberedFlags[1], 1) << "scope all remembered";
}

TEST_F(SelectAll, ARefusedButtonOnlyShowsAndClosesItsPress) {
    T().SetPendingCommand(0, 0);
    // Byte 0x41 lacks bit 0x20, so the button is refused, yet it still reacts to the finger. Both
    // ways of ending the press are tried, and neither may change the marks.
    T().StartForCommand(0, 0x41, 0xFFFF);
    ASSERT_EQ(T().mask, 0x0200);
    Press();
    EXPECT_TRUE(Button().IsFocusShown());
    LetGo();
    EXPECT_FALSE(Button().IsFocusShown()) << "letting go closes the focus effect";
    Press();
    Decide();
    EXPECT_FALSE(Button().IsFocusShown());
    EXPECT_EQ(T().Scope(), 0);
    EXPECT_EQ(T().mask, 0x0200) << "the marks stay";
    EXPECT_EQ(Button().mode, 0);

    // While the pause button holds the battle a press shows nothing; the confirm resumes.
    T().End();
    // Allowed and refused buttons both show their press, so a missing focus effect here can only
    // come from the pause.
    T().StartForCommand(0, 0x61, 0xFFFF);
    auto* pauseScreen = dynamic_cast<cBattleCommandUi*>(ScreenNamed("UI_BATTLE_PAUSESCREEN"));
    ASSERT_NE(pauseScreen, nullptr);
    // The fixture's own Press hides the base class version, so the qualified name is needed to
    // reach the one that takes a key and a condition to wait for.
    ASSERT_TRUE(TreeTest::Press(0x4000, [&] { return pauseScreen->IsShownWithInput(); }));
    ASSERT_EQ(BCmdIsPaused(), 1);
    Press();
    EXPECT_FALSE(Button().IsFocusShown());
    ASSERT_TRUE(TreeTest::Press(kButtonConfirm, [&] { return !pauseScreen->IsShownWithInput(); }));
    EXPECT_EQ(BCmdIsPaused(), 0);
}

}  // namespace select_all_test
