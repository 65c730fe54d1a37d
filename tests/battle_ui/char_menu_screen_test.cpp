// The character menus on the screen: the classic window's slide with the gauge (and its
// stay below with the time gauge hidden), the buttons showing the list, taps that make a
// menu the active one, a released tap giving the focus back, the list table's focus
// callback and the list's touch areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "battle_ui/command_button.h"
#include "game/battle_display/battle_frame_loop.h"
#include "ui/tap_group.h"

namespace char_menu_screen_test {

using Menu = cBattleCommand::cCharMenu;


TEST(CharMenuTabPieces, SlotDigitReplacesTheSecondCharacterAfterTheSide) {
    EXPECT_EQ(BCmdTabPieceName("IMG_Win_Battle_Command_Bl_00_01_Ins0000", 2), "IMG_Win_Battle_Command_Bl_02_01_Ins0000");
    EXPECT_EQ(BCmdTabPieceName("IMG_Win_Battle_Command_Br_00_00_Ins0000", 3), "IMG_Win_Battle_Command_Br_03_00_Ins0000");
    EXPECT_EQ(BCmdTabPieceName("IMG_Win_Battle_Command_Bl_00_00_Ins0001", 9), "IMG_Win_Battle_Command_Bl_00_00_Ins0001")
        << "a slot above 3 takes slot 0's names";
}

class CharMenuScreen : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        PlantReadyParty();
        for (int s = 0; s < 4; ++s) {
            SetCommandList(s, 0, 0, 0, 0);
            SetCommandList(s, 1, 2, 0, 0);
            SetCommandList(s, 2, 255, 0, 0);
            SetCommandList(s, 3, 255, 0, 0);
        }
        PlantMonster(0, 1, 100);
        BattleGfxBusyWord = 0;
        StartBattle();
        Queue().clear();
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        TreeTest::TearDown();
    }
    static Menu& M(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    static std::deque<int32_t>& Queue() { return Tree().model->readyQueue; }
    // One battle frame with the slot's gauge in battle RAM; then how far below its open
    // place (the command screen's anchor of the slot) the window is drawn.
    int DrawnOffsetAfterFrame(int slot, int gauge) {
        static constexpr const char* kOpenPlaces[4] = {"COMMON_Common_Battle_Cmd_Ins0011", "COMMON_Common_Battle_Cmd_Ins0021",
                                                       "COMMON_Common_Battle_Cmd_Ins0031", "COMMON_Common_Battle_Cmd_Ins0041"};
        SetGauge(slot, gauge);
        BCmdUpdate();
        UiUpdateScreens();
        int x = 0, open = 0, drawn = 0;
        EXPECT_EQ(UiGetInstancePos(Tree().view->handle, kOpenPlaces[slot], &x, &open), 0);
        EXPECT_EQ(UiGetInstancePos(M(slot).view->handle, "NULL_SDCHARA_Ins0000", &x, &drawn), 0);
        return drawn - open;
    }
    // The ids shown on the visible buttons, in button order.
    static std::vector<int> ShownButtons(int slot) {
        std::vector<int> ids;
        for (const cBattleCommand::cCommandButton* b : M(slot).model->buttons)
            if (b->view->IsShownWithInput()) ids.push_back(b->model->id);
        return ids;
    }
};

// The set-up gives each window the distance between its closed and open places on the
// command screen (the fixture's layout: closed at 300, open at 200, 220, 240 and 260 for
// slots 0 to 3); a battle frame with the slot's gauge puts the window there: the slide
// offset less gauge / 65535 of it. Slot 1's offset is 80 pixels; 13107 and 39321 are a
// fifth and three fifths of 65535, so the window rises by exactly 16 and 48 pixels.
TEST_F(CharMenuScreen, ClassicWindowSlidesByItsOffsetWithTheGauge) {
    constexpr int kOffset = 80;  // slot 1
    struct Case {
        int gauge;
        int offset;
    } const cases[] = {
        {65535, 0},       // just before full: at the open place
        {256, 80},        // just filling: a third of a pixel above the closed place
        {13107, 64},
        {39321, 32},
        {100, 0},         // full and not blocked: open
    };
    for (const Case& c : cases) EXPECT_EQ(DrawnOffsetAfterFrame(1, c.gauge), c.offset) << c.gauge;
    SetCombatantFlags(1, 0x0B);  // bit 2 clear: blocked
    EXPECT_EQ(DrawnOffsetAfterFrame(1, 100), kOffset) << "a full gauge of a blocked slot stays closed";
}

// Configuration byte 1 bit 7 hides the time gauge: the classic window stays closed while
// the gauge fills, and a full gauge opens it only while auto-battle is off.
TEST_F(CharMenuScreen, HiddenTimeGaugeKeepsTheClassicWindowClosedWhileFilling) {
    constexpr int kOffset = 300 - 240;  // slot 2
    SetB(0x02001D4E, 0x80);
    for (int gauge : {256, 2000, 30000, 65535}) EXPECT_EQ(DrawnOffsetAfterFrame(2, gauge), kOffset) << "filling " << gauge;
    struct Case {
        bool hidden, autoBattle;
        int offset;
    } const full[] = {
        {true, false, 0},         // full: the window opens for the player's choice
        {true, true, kOffset},    // auto-battle chooses: the window stays down
        {false, true, 0},         // a shown gauge opens the window even under auto-battle
    };
    for (const Case& c : full) {
        SetB(0x02001D4E, c.hidden ? 0x80 : 0x00);
        Options().SetAutoBattle(c.autoBattle);
        DrawnOffsetAfterFrame(2, 30000);
        EXPECT_EQ(DrawnOffsetAfterFrame(2, 100), c.offset) << "hidden " << c.hidden << ", auto " << c.autoBattle;
    }
    Options().SetAutoBattle(false);
}

TEST_F(CharMenuScreen, ButtonsShowTheListAndTheirTableFollowsThem) {
    M(0).model->Refresh(true, false);
    EXPECT_EQ(ShownButtons(0), (std::vector<int>{0, 2, 21, 20, 30}));
    const cTapGroupCharaMenuListTable* table = M(0).model->Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetEntryCount(), 10) << "one entry per button";
    EXPECT_EQ(table->CountEnabledEntries(), 5) << "enabled only where a button is shown";
    BattleGfxBusyWord = 1;
    M(0).model->Refresh(true, false);
    EXPECT_EQ(M(0).model->Table()->CountEnabledEntries(), 0) << "busy graphics disable the table";
    M(0).character = 255;
    M(0).model->Refresh(true, false);
    EXPECT_TRUE(ShownButtons(0).empty()) << "a slot without member shows nothing";
}

TEST_F(CharMenuScreen, TapOnAnotherMenuMakesItActiveAndEndsThisSlotsSelection) {
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    target.SetPendingCommand(0, 0);
    target.StartForCommand(1, 0x41, 0xFFFF);
    ASSERT_TRUE(target.IsSelecting());
    Queue() = {1, 2};
    M(2).model->Refresh(true, false);
    M(2).model->buttons[1]->control->tapEvent.OnTapDown(0);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{2, 1})) << "the tapped menu's slot goes in front";
    EXPECT_EQ(Tree().model->activeSlot, 2);
    EXPECT_EQ(M(2).model->rememberedEntry, 1);
    EXPECT_EQ(M(2).model->cursorEntry, 1);
    EXPECT_FALSE(target.IsSelecting()) << "slot 1's target selection ended";
    EXPECT_EQ(M(1).model->listMode, 0);
}

TEST_F(CharMenuScreen, ReleasingATapWithoutDecidingReturnsTheFocusToTheEntryBefore) {
    Menu::cModel& m = *M(0).model;
    m.Refresh(true, false);
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    constexpr int kSlot0Group = 11;
    m.cursorEntry = 0;
    cBattleCommand::cCommandButton& pressed = *m.buttons[1];
    pressed.control->tapEvent.OnTapDown(0);
    ASSERT_EQ(m.cursorEntry, 1);
    ASSERT_EQ(groups->GetGroupCursor(kSlot0Group), 1);
    pressed.control->tapEvent.OnTapUp(0);
    EXPECT_EQ(m.cursorEntry, 0);
    EXPECT_EQ(groups->GetGroupCursor(kSlot0Group), 0);
    EXPECT_TRUE(m.buttons[0]->view->IsFocusedIn(&M(0)));

    // A saved entry whose button is not shown leaves the focus on the pressed one.
    pressed.control->tapEvent.OnTapDown(0);
    pressed.model->savedCursor = 7;
    ASSERT_FALSE(m.buttons[7]->view->IsShownWithInput());
    pressed.control->tapEvent.OnTapUp(0);
    EXPECT_EQ(m.cursorEntry, 1);
    EXPECT_EQ(groups->GetGroupCursor(kSlot0Group), 1);

    // Auto-battle switched on before the release: the focus closes and no button takes it.
    pressed.control->tapEvent.OnTapDown(0);
    ASSERT_TRUE(Tree().IsCommandButtonFocusShown());
    Options().SetAutoBattle(true);
    pressed.control->tapEvent.OnTapUp(0);
    EXPECT_FALSE(Tree().IsCommandButtonFocusShown());
}

// A list rebuilt by force hands the shared focus to the remembered command when it is
// enabled and not command 14, and to the first shown entry of a target list; a focus
// already shown elsewhere stays there.
TEST_F(CharMenuScreen, ARebuiltListFocusesTheRememberedCommandOrTheFirstTarget) {
    Menu::cModel& m = *M(0).model;
    Tree().CloseCommandButtonFocus();
    m.rememberedEntry = 1;
    m.Refresh(true, true);
    EXPECT_TRUE(m.buttons[1]->view->IsFocusedIn(&M(0))) << "remembered command 2 takes the focus";

    M(1).model->rememberedEntry = 0;
    M(1).model->Refresh(true, false);
    EXPECT_TRUE(m.buttons[1]->view->IsFocusedIn(&M(0))) << "a shown focus stays where it is";

    BattleGfxBusyWord = 1;
    m.Refresh(true, true);
    EXPECT_FALSE(Tree().IsCommandButtonFocusShown()) << "a disabled remembered command takes no focus";
    BattleGfxBusyWord = 0;

    SetCommandList(0, 1, 14, 0, 0);
    m.Refresh(true, true);
    EXPECT_FALSE(Tree().IsCommandButtonFocusShown()) << "command 14 takes no focus";

    m.SetMode(2);
    ASSERT_EQ(m.listMode, 2);
    EXPECT_TRUE(m.buttons[0]->view->IsFocusedIn(&M(0))) << "the first shown monster takes the focus";
}

TEST_F(CharMenuScreen, DecideOnADisabledButtonIsRefused) {
    M(0).model->Refresh(true, false);
    cBattleCommand::cCommandButton& defend = *M(0).model->buttons[4];
    ASSERT_EQ(defend.model->id, 21);
    defend.view->SetEnabled(false);
    defend.control->tapEvent.OnTapDecide(0);
    EXPECT_TRUE(TakeRecords().empty());
    defend.view->SetEnabled(true);
    defend.control->tapEvent.OnTapDecide(0);
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 21, 0, 0, 0, 0}}));
}

TEST_F(CharMenuScreen, ListFocusScrollsTheFocusedRowIntoView) {
    Menu::cModel& m = *M(0).model;
    m.Refresh(true, false);
    struct Case {
        int top, entry, newTop;
    } const cases[] = {
        {0, 1, 0},  // the second visible row: no scroll
        {0, 5, 2},  // row 3, below: it becomes the lower of the two rows
        {3, 1, 1},  // above: it becomes the top row
    };
    for (const Case& c : cases) {
        m.ScrollToRow(c.top);
        EXPECT_TRUE(BCmdClassicListFocus(0, 0, c.entry, -1, -1));
        EXPECT_EQ(m.TopRow(), c.newTop) << "entry " << c.entry;
        EXPECT_EQ(m.rememberedEntry, c.entry);
    }
    EXPECT_FALSE(BCmdClassicListFocus(0, 2, 1, -1, -1)) << "only a focus is taken";
}

TEST_F(CharMenuScreen, TouchAreasHitInclusiveAndRotate) {
    const int root = Tree().view->handle;
    BCmdTouchArea a{root, "COMMON_Common_Battle_Cmd_Ins0011"};
    BCmdTouchArea unnamed{root, nullptr};
    BCmdTouchAreas areas;
    areas.Add(&a);
    areas.Add(&a);
    EXPECT_EQ(areas.Count(), 1u);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(UiGetInstanceBounds(root, a.name, &left, &top, &right, &bottom), 0);
    EXPECT_TRUE(areas.HitTest(left, top)) << "edges included";
    EXPECT_TRUE(areas.HitTest(right, bottom));
    EXPECT_FALSE(areas.HitTest(right + 1, bottom));
    areas.Add(&unnamed);
    EXPECT_TRUE(areas.HitTest(left, top)) << "an unnamed area keeps the rectangle before it";
    EXPECT_TRUE(areas.Remove(&a));
    EXPECT_FALSE(areas.Remove(&a));

    // Each menu knows the four party taps as the areas of the other menus.
    for (int k = 0; k < 4; ++k) {
        const BCmdTouchArea& party = M(1).model->touchAreas[static_cast<size_t>(3 + k)];
        EXPECT_EQ(party.screen, root) << k;
        EXPECT_STREQ(party.name, ("TAP_Ins000" + std::to_string(k)).c_str()) << k;
    }
}

TEST_F(CharMenuScreen, AFlickScrollsTheListOnlyFromInsideItsTouchAreas) {
    Menu::cModel& m = *M(1).model;
    m.Refresh(true, false);
    ASSERT_EQ(m.entryCount, 5);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(UiGetInstanceBounds(M(1).view->handle, "AREA_Ins0002", &left, &top, &right, &bottom), 0);
    const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
    auto drag = [&](float fromX, float fromY) {
        using touch_test::Ev;
        touch_test::Touch(Ev::kDown, fromX, fromY);
        m.Update();
        for (int step = 1; step <= 6; ++step) {
            touch_test::Touch(Ev::kMove, fromX, fromY - 6.0f * step);
            m.Update();
        }
        touch_test::Touch(Ev::kUp, fromX, fromY - 36.0f);
        for (int frame = 0; frame < 30; ++frame) {
            m.Update();
            touch_test::Touch(Ev::kNone);
        }
    };
    drag(470.0f, 5.0f);
    EXPECT_EQ(m.Scroll(), 0.0f) << "a drag outside every touch area leaves the list";
    Tree().Pause();
    drag(x, y);
    EXPECT_EQ(m.Scroll(), 0.0f) << "the lists of a paused battle are not shown and do not move";
    Tree().Resume();
    drag(x, y);
    EXPECT_LT(m.Scroll(), 0.0f) << "a drag inside the menu's area scrolls it";
    EXPECT_GE(m.Scroll(), -(6 - 2 + 0.5f) * static_cast<float>(m.RowPitch())) << "within its bounds and overshoot";
    EXPECT_EQ(m.cursorEntry, m.EntryAtRow(m.RowOfEntry(m.cursorEntry))) << "the cursor stays on a shown row";
}

}  // namespace char_menu_screen_test
