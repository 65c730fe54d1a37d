// The New layout's character menus in a running battle: the mirrored grid, the templates
// shown where a character's entries are empty, character 12's own ids, the single
// all-targets entry and the list shown only for the queue's front.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "battle_ui/command_button.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "store/buttons.h"
#include "store/menu_game_data.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace char_menu_new_test {

constexpr uint32_t kControlBytes = 0x020032B8;
constexpr uint32_t kSubLists = 0x0200205E;
constexpr int kMemberGroup = 17;

void Pad(uint32_t repeat, uint32_t pressed = 0) {
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    state->held = pressed;
    state->pressed = pressed;
    state->released = 0;
    state->repeat = repeat;
}


class CharMenuNew : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        PlantPartyWithoutCommands();
        BattleGfxBusyWord = 0;
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        Options().SetCommandLayout(0);
        TreeTest::TearDown();
    }
    void Start(int setting) {
        Options().SetCommandLayout(static_cast<uint8_t>(setting));
        StartBattle();
        ASSERT_EQ(Tree().newLayout, 1);
        Tree().model->readyQueue = {0};
    }
    static cBattleCommand::cCharMenu::cModel& Menu(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]->model; }
    // Per grid position: the id shown, or -1 for a hidden button.
    static std::vector<int> Grid(int slot) {
        std::vector<int> ids;
        for (const cBattleCommand::cCommandButton* b : Menu(slot).buttons)
            ids.push_back(b->view->IsShownWithInput() ? b->model->id : -1);
        return ids;
    }
    static std::vector<bool> Enabled(int slot) {
        std::vector<bool> on;
        for (const cBattleCommand::cCommandButton* b : Menu(slot).buttons) on.push_back(b->view->IsEnabled());
        return on;
    }
};

TEST_F(CharMenuNew, TemplatesFillTheGridAndSettingTwoMirrorsIt) {
    SetCharacter(0, 1);
    SetCommandList(0, 0, 0, 0, 0);  // only attack is the slot's own
    Start(1);
    Menu(0).Refresh(true, false);
    // Command order 0, 4, 1, 5, 3, 6, 2, 7; entry 2 of the template shows blank (id reset).
    EXPECT_EQ(Grid(0), (std::vector<int>{0, 255, 30, 21, 5, 1, 20, 240}));
    EXPECT_EQ(Menu(0).buttons[1]->model->label, 5923);
    EXPECT_EQ(Enabled(0), (std::vector<bool>{true, false, true, true, false, false, true, true}))
        << "templates disabled; the slot's own and fixed entries and the member button enabled";
    // The pad walks the grid in order: four to a row, one to a column.
    auto* t = dynamic_cast<cTapGroupNewCharaMenuListTable*>(Menu(0).Table());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->order.size(), 8u);
    EXPECT_EQ(t->verticalStep, 4);
    EXPECT_EQ(t->horizontalStep, 1);
    EXPECT_EQ(t->wrapKind, 1);
    Tree().model->charMenus[0]->SetMode(0);
}

TEST_F(CharMenuNew, SettingTwoPutsEntryZeroAtThreeAndTheMemberAtFour) {
    SetCharacter(0, 1);
    SetCommandList(0, 0, 0, 0, 0);
    Start(2);
    Menu(0).Refresh(true, false);
    const std::vector<int> grid = Grid(0);
    EXPECT_EQ(grid[3], 0);
    EXPECT_EQ(grid[4], 240);
}

TEST_F(CharMenuNew, CharacterTwelveShowsItsOwnIdsAfterTheFirst) {
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    uint8_t* record = data->Record(12);
    ASSERT_NE(record, nullptr);
    const std::array<uint8_t, 4> saved = {record[22], record[23], record[24], record[25]};
    const std::array<uint8_t, 4> ids = {1, 2, 255, 21};
    for (int i = 0; i < 4; ++i) record[22 + i] = ids[static_cast<size_t>(i)];
    SetCharacter(0, 12);
    Start(1);
    for (int i = 0; i < 4; ++i) record[22 + i] = saved[static_cast<size_t>(i)];
    Menu(0).Refresh(true, false);
    // Positions of entries 0-3: 0, 4, 1, 5. The first id is never shown.
    const std::vector<int> grid = Grid(0);
    EXPECT_EQ(grid[0], -1);
    EXPECT_EQ(grid[4], 2);
    EXPECT_EQ(grid[1], -1) << "an id of 255 hides the button";
    EXPECT_EQ(grid[5], 21);
    EXPECT_FALSE(Menu(0).buttons[4]->view->IsEnabled());
}

TEST_F(CharMenuNew, OnlyTheQueueFrontShowsItsList) {
    SetCharacter(1, 2);
    Start(1);
    Menu(1).Refresh(true, false);
    for (int id : Grid(1)) EXPECT_EQ(id, -1) << "slot 1 is not in front";
    EXPECT_EQ(Menu(1).entryCount, 0);
    Tree().model->readyQueue = {1};
    EXPECT_GE(Menu(1).Refresh(true, false), 0);
    auto* table = dynamic_cast<cTapGroupNewCharaMenuListTable*>(Menu(1).Table());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(table->verticalStep, 4);
    EXPECT_EQ(table->wrapKind, 1);
}

TEST_F(CharMenuNew, ATapOnAMenuWindowMakesItsSlotTheFront) {
    SetCharacter(2, 3);
    Start(1);
    cBattleCommand::cCharMenu& menu = *Tree().model->charMenus[2];
    menu.control->tapEvent.OnTapDecide(menu.view->tapId);
    EXPECT_EQ(Tree().model->tappedSlot, 2) << "the window was the one tapped";
    EXPECT_EQ(Tree().model->QueueFront(), 2);
    EXPECT_EQ(Tree().model->activeSlot, 2);
    Options().SetAutoBattle(true);
    Tree().model->tappedSlot = -1;
    menu.control->tapEvent.OnTapDecide(menu.view->tapId);
    EXPECT_EQ(Tree().model->tappedSlot, -1) << "nothing while auto-battle is on";
    Options().SetAutoBattle(false);
}

TEST_F(CharMenuNew, EveryTargetListIsOneEntry) {
    SetCharacter(0, 1);
    Start(1);
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    target.SetPendingCommand(0, 0);
    target.StartForCommand(0, 0x04, 0xFFFF);
    ASSERT_EQ(Menu(0).listMode, 5);
    Menu(0).Refresh(true, false);
    int shown = 0;
    for (int id : Grid(0)) shown += id != -1;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Menu(0).buttons[0]->view->IsShownWithInput()) << "at the position of entry 0";
    target.End();
}

// Back from a target list, every command button of the mirrored grid is a plain button
// again (a party list with scope 0 makes its buttons toggles), while the member button
// keeps the style it was made with.
TEST_F(CharMenuNew, CommandButtonsLeaveTheTargetListsTapStyleButTheMemberKeepsItsOwn) {
    SetCharacter(0, 1);
    SetCommandList(0, 0, 0, 0, 0);
    SetCommandList(0, 1, 5, 0, 0);  // entry 1 stands at position 7 with setting 2
    Start(2);
    Menu(0).Refresh(true, false);
    ASSERT_EQ(Grid(0)[7], 5);
    ASSERT_EQ(Grid(0)[4], 240);
    EXPECT_EQ(Menu(0).buttons[4]->view->tapStyle, 2);
    Menu(0).SetMode(1);
    ASSERT_EQ(Menu(0).listMode, 1);
    EXPECT_EQ(Menu(0).buttons[7]->view->tapStyle, 1);
    Menu(0).SetMode(0);
    EXPECT_EQ(Menu(0).buttons[7]->view->tapStyle, 0);
    EXPECT_EQ(Menu(0).buttons[4]->view->tapStyle, 2);
}

// A slot that controls a monster shows the monster's spells, and the member button stays
// where the command list had it: shown, enabled, and reached by the pad, whether the
// sub-list came while the slot was in front or while it waited behind another.
class MemberBesideSubList : public CharMenuNew, public ::testing::WithParamInterface<bool> {};

TEST_P(MemberBesideSubList, TheMemberButtonStaysShownEnabledAndReachable) {
    SetCharacter(0, 1);
    Start(1);
    Tree().model->readyQueue = GetParam() ? std::deque<int32_t>{0, 1} : std::deque<int32_t>{1, 0};
    BCmdUpdate();
    ASSERT_EQ(Menu(0).listMode, 0);
    SetB(kControlBytes, 5 << 1);  // controls monster 1 (combatant 5)
    SetCombatantFlags(5, 1);
    const int spells[4] = {30, 255, 31, 255};
    for (int e = 0; e < 4; ++e) SetB(kSubLists + 3 * e, spells[e]);
    BCmdUpdate();
    ASSERT_EQ(Menu(0).listMode, 4);
    Tree().model->readyQueue = {0, 1};
    BCmdUpdate();

    // Spells 0 and 2 at the positions of their entries (0 and 1), the member button at 7.
    EXPECT_EQ(Grid(0), (std::vector<int>{30, 31, -1, -1, -1, -1, -1, 240}));
    using Button = cBattleCommand::cCommandButton;
    EXPECT_EQ(Menu(0).buttons[1]->model->kind, Button::kSubListSpell);
    EXPECT_EQ(Menu(0).buttons[7]->model->kind, Button::kCommand) << "the member is no spell";
    EXPECT_TRUE(Menu(0).buttons[7]->view->IsEnabled()) << "other members can take the list";
    EXPECT_TRUE(UiGetTapGroupCtrl()->IsGroupEnabled(kMemberGroup + 0));
    ASSERT_NE(Menu(0).Table(), nullptr);
    EXPECT_TRUE(Menu(0).Table()->IsEntryEnabled(7));

    // Its passive group's focus puts the list cursor on it; decide hands the list to the
    // next member.
    UiGetTapGroupCtrl()->SetCurrentGroup(11 + 0);
    EXPECT_TRUE(BCmdMemberFocus(0, 0, 0, -1, -1));
    EXPECT_EQ(Menu(0).Table()->GetCursor(), 7);
    Pad(0);
    UiTapGroupCtrlUpdate();  // the table waits for every button to be released
    Pad(0, kButtonConfirm);
    UiTapGroupCtrlUpdate();
    Pad(0);
    EXPECT_EQ(Tree().model->QueueFront(), 1);
}

INSTANTIATE_TEST_SUITE_P(InFrontOrWaiting, MemberBesideSubList, ::testing::Bool());

}  // namespace char_menu_new_test
