// The monster library over a headless UI manager with small layouts (every instance a
// 10 x 10 square, so the grid clip holds one cell a row): taps only on visible cells and
// none once a drag starts, the icon slots with their fallback and limit, tappable cells,
// and the menu's two exits over real host frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../ui/flb_test_support.h"
#include "../ui/mes_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "game/battle/bestiary_counters.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/display.h"
#include "machine/memory_map.h"
#include "menus/monster_detail.h"
#include "menus/monster_grid.h"
#include "menus/monster_library.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "frame_keys.h"
#include "menu_frame_driver.h"

namespace monster_library_screens_test {
namespace {

using screenlayout::Instance;

// The row number ties the layout to the code: SetUp writes the root's instances under it and
// BuildGrid creates the root screen from it, so the two must agree.
constexpr int kRootRow = 100;
// Where SetUp puts the root's AREA_Ins0000. The touches are given relative to this point, so
// kAreaY + 2 lies two points below the top of the grid's area.
constexpr int kAreaX = 200, kAreaY = 200;

// Writes the whole 16-bit word, two bytes per monster. The top bit of that word is the viewed
// flag, so a plain count such as 3 also marks the monster as not yet viewed.
void SetCount(int monster, uint16_t word) { EmuMapWrite16(kMonsterDefeatCounters + 2u * static_cast<uint32_t>(monster), word); }

// Gives each test a UI manager, input objects and a data folder with just the layout rows these
// screens need. The tests then either drive a bare grid made by BuildGrid, or step a whole
// cMonsterLibraryMenu and read the word it returns. Counters, buttons, keys and touches are global
// state, so a test sets what it depends on and TearDown clears part of it.
class LibraryScreensTest : public MenuFrameTest {
protected:
    // The UI manager and the input objects come up before any screen is made, and the rows are on
    // disk before the test body asks for one. A failed ASSERT here skips the test body but still
    // runs TearDown, which is why TearDown checks its pointers.
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        ASSERT_NE(UiGetMgr(), nullptr);
        ASSERT_EQ(AppCreateInputObjects(), 1);
        touch_test::ClearTouches();
        // One cell layout serves rows 54, 55 and 56, so cells made from any of them have the same
        // size and the scroll distances in the tests are plain multiples of 10.
        const std::vector<Instance> cell = {{"AREA_Ins0000", 0, 0},
                                            {"NULL_IMG_Ico_New_00_Ins0000"},
                                            {"NULL_IMG_Ico_Medal_Ins0000"},
                                            {"NULL_IMG_Frame_Medal_Ins0000"},
                                            {"NULL_ICON_MONS_Ins0000"}};
        std::vector<std::pair<int, std::vector<Instance>>> rows = {
            {kRootRow,
             {{"COMMON_Common_MonsterList_Ins0000", 0, 0},
              {"SCISSOR_Ins0000", 0, 0},
              {"SCISSOR_Ins0001", 0, 0},
              {"AREA_Ins0000", kAreaX, kAreaY},
              {"AREA_Ins0001", 300, 0},
              {"TAP_Ins0010", 100, 300},
              {"TAP_Ins0011", 120, 300},
              {"IMG_Btn_024_Ac_Ins0000"},
              {"IMG_Btn_024_Ac_Ins0002"},
              {"IMG_Scrollbar_00_Ins0000"}}},
            {54, cell},
            {55, cell},
            {56, cell},
            {101,
             {{"AREA_Ins0000"},
              {"AREA_Ins0001"},
              {"TAP_Ins0001", 100, 0},
              {"TAP_Ins0002", 120, 0},
              {"TAP_Ins0003", 140, 0},
              {"TAP_Ins0004", 160, 0},
              {"COMMON_Common_MonsterList_Ins0000"},
              {"COMMON_Common_MonsterPicture_Ins0000"},
              {"COMMON_Common_MonsterContents_Name_Ins0000"},
              {"COMMON_Common_Bg_Ins0000"},
              {"IMG_Btn_Arrow_Left_00_Ins0001"},
              {"IMG_Btn_Arrow_Right_00_Ins0001"}}},
            {57, {{"AREA_Ins0000"}}},
            {58, {{"NULL_PICT_MONS_Ins0000"}, {"NULL_BG_BATTLE_Ins0000"}}},
        };
        // These rows are written with no instances: a screen made from one of them exists but has
        // nothing on it to find.
        for (int row : {7, 203, 206, 207, 208, 215, 216, 264}) rows.push_back({row, {}});
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    // Takes things down in the reverse of their dependence: tap groups, then screens, then the
    // manager, and the base fixture last. Key input mode goes back to 0 because several tests
    // switch it to 1.
    void TearDown() override {
        touch_test::ClearTouches();
        AppSetKeyInputMode(0);
        if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->DeleteAllGroups();
        // Takes the front record afresh on every turn instead of iterating, since destroying a
        // screen changes the list being walked.
        while (UiGetMgr() != nullptr && !UiGetMgr()->Records().empty())
            UiGetMgr()->DestroyScreen(UiGetMgr()->Records().front().handle, true);
        UiMgrShutdown();
        MenuFrameTest::TearDown();
    }

    // Stores a small test picture under the fallback icon's file name. No monster's own icon is
    // written, so a cell that gets an icon after this call got it through the fallback.
    void WriteFallbackIcon() {
        const auto quarter = render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "effects" / "quarter.png");
        render_test::WriteFile(folder.Path("Graphic/Ui/Monster_S/mon00a_S_a.png"), quarter);
    }

    // A grid built on the root, showing list `list`.
    int BuildGrid(cMonsterList& grid, int list) {
        // The cells are allocated before the grid is built on its root, and a list is chosen last,
        // when there are cells to fill. The root is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        const int root = UiCreateScreen(kRootRow, -1, nullptr, 0x800005);
        EXPECT_GE(root, 0);
        grid.AllocateCells();
        grid.Build(root);
        grid.SelectList(list);
        return root;
    }
    // Lists, in ascending order, the cells that own a tap; -1 in a cell's tap means it has none.
    // The walk stops at the current list's count, so cells beyond the list are not looked at.
    static std::vector<int> CellsWithTaps(const cMonsterList& grid) {
        std::vector<int> out;
        for (int i = 0; i < grid.count; ++i)
            if (grid.cells[i].tap != -1) out.push_back(i);
        return out;
    }

    // Both members outlive TearDown, so the screens destroyed there can still reach the texture
    // manager and the data folder.
    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
};

// Follows one grid through press, small move, drag and scroll, then a second grid through a long
// press. Each touch event is followed by one Update, which stands for one frame.
TEST_F(LibraryScreensTest, OnlyVisibleCellsCarryTapsAndADragRemovesThem) {
    cMonsterList grid;
    BuildGrid(grid, 0);
    // With cells 10 points high and one to a row, cell 0 starts at the top of the area and cell 1
    // ten points below it, so the visible range is 0 to 1.
    EXPECT_EQ(grid.firstVisible, 0);
    EXPECT_EQ(grid.lastVisible, 1) << "one cell a row; the clip shows the tops of two";
    EXPECT_EQ(CellsWithTaps(grid), (std::vector<int>{0, 1}));

    // A press that moves 6 points stays a press; the seventh point makes it a drag.
    touch_test::Touch(touch_test::Ev::kDown, kAreaX + 5, kAreaY + 2);
    grid.Update();
    // From y + 2 to y + 8 is a move of 6 points; the later move to y + 9 makes it 7 and crosses
    // the limit. Distance is measured from where the press began, not from the previous event.
    touch_test::Touch(touch_test::Ev::kMove, kAreaX + 5, kAreaY + 8);
    grid.Update();
    EXPECT_EQ(grid.state, CPartsFlick::kPressed);
    EXPECT_EQ(CellsWithTaps(grid).size(), 2u);
    touch_test::Touch(touch_test::Ev::kMove, kAreaX + 5, kAreaY + 9);
    grid.Update();
    EXPECT_EQ(grid.state, CPartsFlick::kDragging);
    EXPECT_TRUE(CellsWithTaps(grid).empty()) << "a drag never taps a cell";
    // The Update that turns the press into a drag does not yet report movement; the next one does,
    // after a further move of 3 points. Code that polls IsMoving therefore learns of the drag one
    // frame after the state changes.
    EXPECT_FALSE(grid.IsMoving()) << "moving from the next frame on";
    touch_test::Touch(touch_test::Ev::kMove, kAreaX + 5, kAreaY + 12);
    grid.Update();
    EXPECT_TRUE(grid.IsMoving()) << "a tap that watches the grid sees the drag as a scroll";
    // The finger is lifted and the touches are cleared without another Update, then the grid is
    // released, so that the second grid starts with a fresh press on the same area.
    touch_test::Touch(touch_test::Ev::kUp, kAreaX + 5, kAreaY + 12);
    touch_test::ClearTouches();
    grid.Release();

    // A press held 120 frames in place becomes a drag too.
    cMonsterList held;
    // List 1 is used here, and the check that some cell has a tap matters: without it, the final
    // check for no taps could pass on a grid that never had any.
    BuildGrid(held, 1);
    ASSERT_FALSE(CellsWithTaps(held).empty());
    touch_test::Touch(touch_test::Ev::kDown, kAreaX + 5, kAreaY + 5);
    held.Update();
    // The press is frame 0 and this loop runs frames 1 to 119, leaving the state at kPressed. The
    // move after the loop is frame 120, where it turns into a drag. All the moves go to the same
    // point, so the distance stays 0 and time alone decides.
    for (int frame = 1; frame < 120; ++frame) {
        touch_test::Touch(touch_test::Ev::kMove, kAreaX + 5, kAreaY + 5);
        held.Update();
    }
    EXPECT_EQ(held.state, CPartsFlick::kPressed);
    touch_test::Touch(touch_test::Ev::kMove, kAreaX + 5, kAreaY + 5);
    held.Update();
    EXPECT_EQ(held.state, CPartsFlick::kDragging);
    EXPECT_TRUE(CellsWithTaps(held).empty());
}

// Opening a cell takes two things at once, a defeat and a tap. Cell 0 is visible but undefeated,
// cell 1 has both, and cell 5 is defeated but outside the visible range 0 to 1.
TEST_F(LibraryScreensTest, OnlyDefeatedVisibleCellsOpen) {
    // The counts are written before the grid is built, so the cells already show them when the
    // list is selected. Tests that change a count later call Fill on the cell themselves.
    SetCount(MenuMonsterLibraryEntry(0, 1)->monster, 1);
    SetCount(MenuMonsterLibraryEntry(0, 5)->monster, 1);
    cMonsterList grid;
    const int root = BuildGrid(grid, 0);
    (void)root;
    const cMonsterListItem& undefeated = grid.cells[0];
    const cMonsterListItem& defeated = grid.cells[1];
    EXPECT_FALSE(grid.IsTappableCell(undefeated.handle, undefeated.tap));
    EXPECT_TRUE(grid.IsTappableCell(defeated.handle, defeated.tap));
    EXPECT_FALSE(grid.IsTappableCell(grid.cells[5].handle, grid.cells[5].tap)) << "out of sight: no tap";
    // Pressing highlights the cell and moves the grid's cursor to it.
    grid.PressCell(defeated.handle, defeated.tap, false);
    // The highlight is a screen handle, so anything but -1 means that one was made for the pressed
    // cell.
    EXPECT_EQ(grid.selected, 1);
    EXPECT_NE(grid.highlight, -1);
}

// A scale of -1 flips a picture about its origin and throws it to the left of its place, so a
// mirrored icon is also shifted right by its width. The shift depends on the size class, which is
// why a large and a medium cell are both tried.
TEST_F(LibraryScreensTest, MirroredCellsAreFlippedInPlaceByTheirSize) {
    SetCount(262, 1);  // list 1 large entry 38
    SetCount(316, 1);  // list 1 medium entry 22
    SetCount(127, 0);  // list 1 large entry 60: undefeated, shown as the placeholder
    cMonsterList grid;
    BuildGrid(grid, 1);
    const struct {
        // The x is the expected shift in points; it is not read for the case that is not mirrored.
        // Monster 127 does have a mirrored picture, but while undefeated its cell shows the
        // placeholder, which must stay unflipped.
        int index, x;
        bool mirrored;
    } cases[] = {{38, 84, true}, {22, 64, true}, {60, -1, false}};
    for (const auto& c : cases) {
        const cMonsterListItem& cell = grid.cells[c.index];
        EXPECT_EQ(cell.look.mirrored, c.mirrored) << c.index;
        cUiFlbBase* screen = UiGetScreen(cell.handle);
        ASSERT_NE(screen, nullptr);
        const CFlbShapeRecord* icon = screen->FindInstance("NULL_ICON_MONS_Ins0000");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->overrideScaleX, c.mirrored ? -1.0f : 1.0f) << c.index;
        if (c.mirrored) {
            // Matrix offsets are in twentieths of a point: a large cell's 84 points are stored as
            // 1680 and a medium cell's 64 as 1280.
            EXPECT_EQ(icon->overrides.matrix.tx, 20 * c.x) << c.index;
            EXPECT_EQ(icon->overrides.matrix.ty, 0) << c.index;
        }
    }
}

// Writes the shared button state directly, past its const getter, so that a cursor can be tested
// without keyboard or frames. The values stay until the next call, so a test that uses this ends
// by setting them to 0.
void Buttons(uint32_t held, uint32_t pressed, uint32_t repeat) {
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    state->held = held;
    state->pressed = pressed;
    state->released = 0;
    state->repeat = repeat;
}

// Drives the grid's key cursor by itself, with active set by hand and no group controller. The
// rule under test is that a cursor move scrolls only when the entered cell is outside the visible
// range, and then puts that cell's row at the top.
TEST_F(LibraryScreensTest, TheKeyCursorScrollsTheRowItEntersToTheTop) {
    cMonsterList grid;
    BuildGrid(grid, 0);
    cTapGroupMonsterList cursor(&grid);
    cursor.active = 1;
    cursor.cursor = 0;
    Buttons(0, 0, 0);
    cursor.Update();  // arms once the buttons are up
    ASSERT_EQ(cursor.armed, 1);

    // Down: seven entries on (a small row), past the two visible cells: that row goes to
    // the top.
    Buttons(0x20, 0x20, 0x20);
    cursor.Update();
    // The step down is the seven cells of a small row, although this layout places one cell to a
    // row on the screen. Entry 7 therefore lies seven rows of 10 points down, which gives the
    // scroll of -70.
    EXPECT_EQ(cursor.cursor, 7);
    EXPECT_EQ(grid.selected, 7);
    EXPECT_EQ(grid.firstVisible, 7);
    EXPECT_FLOAT_EQ(grid.scrollY, -70.0f);
    EXPECT_EQ(grid.cells[7].tap != -1, true) << "the taps follow the visible cells";
    EXPECT_EQ(grid.cells[0].tap, -1);
    // Right: the next entry, still visible: no scroll.
    Buttons(0x80, 0x80, 0x80);
    cursor.Update();
    // After the scroll the visible cells are 7 and 8, so the step to 8 stays within them.
    EXPECT_EQ(cursor.cursor, 8);
    EXPECT_FLOAT_EQ(grid.scrollY, -70.0f);
    // Up twice: back above the first visible cell, which scrolls to the top.
    Buttons(0x10, 0x10, 0x10);
    cursor.Update();
    // Up takes seven off again, 8 to 1. Cell 1 is above the first visible cell 7, so it becomes
    // the new top, and the step left to cell 0 then brings the scroll back to 0.
    EXPECT_EQ(cursor.cursor, 1);
    EXPECT_EQ(grid.firstVisible, 1);
    Buttons(0x40, 0x40, 0x40);
    cursor.Update();
    EXPECT_EQ(cursor.cursor, 0);
    EXPECT_FLOAT_EQ(grid.scrollY, 0.0f);
    // Left at the first entry: nothing moves.
    cursor.Update();
    // The same Left state is still set for this second Update. The cursor stays at 0 and neither
    // goes negative nor wraps to the end of the list.
    EXPECT_EQ(cursor.cursor, 0);
    Buttons(0, 0, 0);
}

// Covers three rules of the icon slots: a picture that was not found is remembered, the number of
// slots is a hard limit, and a released slot can be used again at once.
TEST_F(LibraryScreensTest, IconsFallBackAndAtMostFortyAreLoaded) {
    cMonsterList grid;
    BuildGrid(grid, 0);
    EXPECT_EQ(grid.IconsInUse(), 0) << "no picture at all: the slots stay free";
    EXPECT_EQ(grid.cells[0].icon, nullptr);

    WriteFallbackIcon();
    grid.LoadIcon(0);
    // Cell 0 was tried while the folder had no picture, and that failure sticks even though the
    // file exists now. Selecting the list again clears it.
    EXPECT_EQ(grid.cells[0].icon, nullptr) << "not tried again before the list is shown anew";
    grid.SelectList(0);
    // Asks for 45 icons, cells 0 to 44, with 40 slots to give. The first 40 cells fill them, so
    // cell 39 is the last with an icon and cell 40 the first without.
    for (int i = 0; i < 45; ++i) grid.LoadIcon(i);
    EXPECT_EQ(grid.IconsInUse(), kMonsterIconSlots);
    EXPECT_NE(grid.cells[0].icon, nullptr) << "the fallback picture";
    EXPECT_NE(grid.cells[39].icon, nullptr);
    EXPECT_EQ(grid.cells[40].icon, nullptr) << "no slot left";
    grid.ReleaseIcon(3);
    EXPECT_EQ(grid.cells[3].icon, nullptr);
    // Cell 40 was refused earlier for want of a slot. Unlike a missing picture, that refusal is
    // not remembered, so the same call succeeds once cell 3 has given its slot back.
    grid.LoadIcon(40);
    EXPECT_NE(grid.cells[40].icon, nullptr) << "a freed slot takes the next cell";
    EXPECT_EQ(grid.IconsInUse(), kMonsterIconSlots);
}

// Uses the menu's returned word to tell its outcomes apart: 0x01000000 while the library stays
// open and 0x02010000 when it goes back to the main menu.
TEST_F(LibraryScreensTest, TabsSwitchListsAndBackFromTheGridGoesToTheTabsFirst) {
    AppSetKeyInputMode(1);
    cMonsterLibraryMenu menu;
    uint8_t parameters[144] = {};
    // The first Step is what creates the screens, so the root, the tab taps and the grid's list
    // can be read only after it.
    ASSERT_EQ(menu.Step(parameters), 0x01000000u);
    ASSERT_NE(menu.root, -1);
    EXPECT_EQ(menu.grid.listId, 0);
    EXPECT_EQ(UiIsTapEnabled(menu.root, menu.tabTaps[0]), 1) << "on entry both tabs";
    EXPECT_EQ(UiIsTapEnabled(menu.root, menu.tabTaps[1]), 1);
    // Choosing a tab turns its own tap off and the other's on, so the list on show cannot be
    // chosen again. On entry no tab has been chosen this way, and both taps are on.
    menu.ChooseTab(1);
    EXPECT_EQ(menu.grid.listId, 1);
    EXPECT_EQ(menu.grid.count, 102);
    EXPECT_EQ(UiIsTapEnabled(menu.root, menu.tabTaps[0]), 1);
    EXPECT_EQ(UiIsTapEnabled(menu.root, menu.tabTaps[1]), 0) << "the chosen tab";

    // With the grid's cursor current, pressing B returns the cursor to the tabs and the
    // library stays open.
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    // Puts the cursor in the grid directly instead of confirming on a tab, so this part depends on
    // nothing but the way back.
    groups->SelectGroup(kMonsterGridKeyGroup, 0);
    ASSERT_EQ(groups->GetCurrentGroup(), kMonsterGridKeyGroup);
    // A reference into the live keyboard state: setting bit 1 holds B down for the Steps that
    // follow, until the bit is cleared again.
    uint32_t& keys = InputDevicesGet()->Keyboard().State().bits;
    keys |= 1u << 1;
    EXPECT_EQ(menu.Step(parameters), 0x01000000u);
    keys &= ~(1u << 1);
    // The cursor does not have to move in the frame of the press, so up to 30 frames are allowed
    // and the loop ends as soon as group 0 is current. The menu must report that it stays open in
    // every one of them.
    for (int frame = 0; frame < 30 && groups->GetCurrentGroup() != 0; ++frame)
        ASSERT_EQ(menu.Step(parameters), 0x01000000u) << "frame " << frame;
    EXPECT_EQ(groups->GetCurrentGroup(), 0) << "B took the cursor back to the tabs";
    EXPECT_EQ(menu.grid.highlight, -1);
    // Thirty more frames without a key show that the one press is used up by the return to the
    // tabs and does not also close the library.
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(menu.Step(parameters), 0x01000000u) << "frame " << frame;
    // From the tabs, B leaves to the main menu.
    keys |= 1u << 1;
    EXPECT_EQ(menu.Step(parameters), 0x02010000u);
    keys &= ~(1u << 1);
}

// Entry 61 of list 1 is monster 286, whose second form is 328. Form arrows move between the two
// numbers inside one entry, while the monster arrows move between entries of the list.
TEST_F(LibraryScreensTest, TheDetailPageShowsFormArrowsOnlyForTheTwoFormEntry) {
    cMonsterList grid;
    BuildGrid(grid, 1);
    cMonsterDetail page;
    // The page reads its selection and its neighbours from this grid, so it is given the grid
    // before Init and before any Load.
    page.SetList(&grid);
    page.Init(-1);
    ASSERT_NE(page.root, -1);
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    const auto formTaps = [&] {
        return std::make_pair(UiIsTapEnabled(page.root, page.previousFormTap), UiIsTapEnabled(page.root, page.nextFormTap));
    };
    // The defeat is written under 328 although the entry holds 286: the pair's counts are added
    // together, so either word makes the entry count as defeated.
    SetCount(328, 1);
    grid.selected = 61;
    page.Load();
    EXPECT_EQ(formTaps(), std::make_pair(0, 1));
    // Key groups 2 and 3 follow the previous and next form taps. The first form has no previous
    // one, so group 2 is off with its tap; on the second form the two change places.
    EXPECT_FALSE(groups->IsGroupEnabled(2));
    EXPECT_TRUE(groups->IsGroupEnabled(3));
    EXPECT_EQ(UiIsTapEnabled(page.root, page.nextMonsterTap), 1);
    page.HandleTap(page.root, page.nextFormTap);
    EXPECT_EQ(page.monster, 328);
    EXPECT_EQ(formTaps(), std::make_pair(1, 0));
    EXPECT_TRUE(groups->IsGroupEnabled(2));
    EXPECT_FALSE(groups->IsGroupEnabled(3));
    page.HandleTap(page.root, page.previousFormTap);
    EXPECT_EQ(page.monster, 286);

    // A one-form monster: both form arrows off; the next-monster tap steps (and wraps).
    SetCount(256, 1);
    // Cells 34 and 61 are filled again because their counts were written after the list was
    // selected. They are the only defeated entries of the list, so next goes 34 to 61 and wraps
    // back to 34, and previous from 34 wraps to 61.
    grid.cells[34].Fill();
    grid.cells[61].Fill();
    grid.selected = 34;
    page.Load();
    EXPECT_EQ(formTaps(), std::make_pair(0, 0));
    page.HandleTap(page.root, page.nextMonsterTap);
    EXPECT_EQ(page.monster, 286);
    page.HandleTap(page.root, page.nextMonsterTap);
    EXPECT_EQ(page.monster, 256);
    page.HandleTap(page.root, page.previousMonsterTap);
    EXPECT_EQ(page.monster, 286);
    // Hiding keeps the page's screen, whose tap can still be queried and is now off, but deletes
    // its key groups, so they cannot compete for the pad with the grid's.
    page.Hide();
    EXPECT_EQ(UiIsTapEnabled(page.root, page.nextMonsterTap), 0);
    EXPECT_EQ(groups->Group(0), nullptr) << "its key groups go";
}

TEST_F(LibraryScreensTest, TheDetailPageColoursItsLabelInstancesOnly) {
    // The contents row with labels inside and just outside the coloured set.
    const int labels[] = {0, 1, 14, 15, 16, 17, 30, 31, 33};
    // The area comes first and is no label; both loops below recognise labels by the MES_ prefix
    // and pass over it.
    std::vector<Instance> contents = {{"AREA_Ins0000"}};
    // Numbers under 10 get a leading zero, so the number always takes two characters right after
    // the 18 characters of the prefix. The substr(18, 2) further down relies on that.
    for (int n : labels) contents.push_back({"MES_LC_h_zukan_mes" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "_Ins0000"});
    // Replaces row 57 alone; the grid and the page still use the other rows from SetUp. It has to
    // happen before Init, which creates the contents screen from this row.
    ASSERT_TRUE(screenlayout::WriteRows(folder, {{57, contents}}));
    ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
    UiMesMgrInit();
    {
        // The grid and the page live in an inner block so that they are destroyed before the
        // message manager is shut down and the test texts are unregistered.
        cMonsterList grid;
        BuildGrid(grid, 1);
        cMonsterDetail page;
        page.SetList(&grid);
        page.Init(-1);
        ASSERT_NE(page.contents, -1);
        // The test texts have none of these labels: each is given one so that it has a message.
        for (const Instance& label : contents)
            if (label.name.rfind("MES_", 0) == 0) UiSetInstanceLabel(page.contents, label.name.c_str(), "L0002");
        SetCount(256, 1);
        grid.cells[34].Fill();
        grid.selected = 34;
        page.Load();
        // The colours are read from each instance's message after Load. Labels 0, 15, 16 and 31
        // sit next to coloured ones and must keep 0xFFFFFFFF, which catches a range that is one
        // too wide.
        for (const Instance& label : contents) {
            if (label.name.rfind("MES_", 0) != 0) continue;
            const CFlbShapeRecord* record = UiGetScreen(page.contents)->FindInstance(label.name.c_str());
            ASSERT_NE(record, nullptr) << label.name;
            const cSpMessage* message = UiMesPeekMessage(record->message);
            ASSERT_NE(message, nullptr) << label.name;
            const int n = std::stoi(label.name.substr(18, 2));
            const bool coloured = (n >= 1 && n <= 14) || n == 17 || n == 30 || n == 33;
            EXPECT_EQ(static_cast<uint32_t>(message->Template().Colour()), coloured ? 0xFFF8D800u : 0xFFFFFFFFu)
                << label.name;
        }
    }
    UiMesMgrShutdown();
    mes_test::Unregister();
}

// With keys alone: confirm on a tab puts the cursor in the grid; confirm on a cell without
// defeats does nothing, on a defeated one it opens the page; cancel returns to the grid
// with the cell still chosen, and confirm opens it again.
TEST_F(LibraryScreensTest, ConfirmOnADefeatedCellOpensItsPageAndCancelReturnsToTheGrid) {
    const framekeys::FrameKeyboard keyboard;
    AppSetKeyInputMode(1);
    const int monster = MenuMonsterLibraryEntry(0, 1)->monster;
    SetCount(monster, 3);
    cMonsterLibraryMenu menu;
    uint8_t parameters[144] = {};
    uint32_t word = 0;
    // Keeps the word of the latest Step in a variable outside the lambda, so the checks after a
    // key press can see what the menu last returned.
    auto frame = [&] { word = menu.Step(parameters); };
    // Twelve frames let a change started by a key finish before the state is read.
    auto settle = [&] {
        for (int f = 0; f < 12; ++f) frame();
    };
    frame();
    frame();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_EQ(groups->GetCurrentGroup(), 0) << "the tabs' group";
    framekeys::Press(SDL_SCANCODE_RETURN, frame);
    ASSERT_EQ(groups->GetCurrentGroup(), kMonsterGridKeyGroup) << "confirm on a tab goes into its grid";
    ASSERT_EQ(groups->GetGroupCursor(kMonsterGridKeyGroup), 0);

    framekeys::Press(SDL_SCANCODE_RETURN, frame);
    settle();
    // Cell 0 has no defeats, so the menu must still be in the grid after the frames have run, with
    // the page's screen hidden.
    EXPECT_EQ(menu.menuState, cMonsterLibraryMenu::kGrid) << "an undefeated monster has no page";
    EXPECT_EQ(UiIsScreenShown(menu.detail.root), 0);

    framekeys::Press(SDL_SCANCODE_RIGHT, frame);
    ASSERT_EQ(groups->GetGroupCursor(kMonsterGridKeyGroup), 1);
    // The second round starts from the state the first one left, so it shows that cancel restores
    // everything needed to open the page again: the group, the cursor and the cell's tap.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "opening " << round + 1);
        framekeys::Press(SDL_SCANCODE_RETURN, frame);
        settle();
        EXPECT_EQ(word, 0x01000000u);
        ASSERT_EQ(menu.menuState, cMonsterLibraryMenu::kDetail) << "confirm on the defeated cell opens its page";
        EXPECT_EQ(menu.detail.monster, monster);
        // Opening the page sets the viewed flag on top of the count: 3 becomes 0x8000 + 3. The
        // second opening leaves the same value.
        EXPECT_EQ(EmuMapRead16(kMonsterDefeatCounters + 2u * static_cast<uint32_t>(monster)), 0x8003u) << "viewed";
        EXPECT_EQ(UiIsScreenShown(menu.detail.root), 1);
        EXPECT_EQ(UiIsScreenShown(menu.root), 0);
        // The tabs' taps are off while the page is up, so the hidden library does not react;
        // cancel turns them on again.
        EXPECT_EQ(UiIsTapEnabled(menu.root, menu.tabTaps[0]), 0);

        framekeys::Press(SDL_SCANCODE_BACKSPACE, frame);
        settle();
        EXPECT_EQ(word, 0x01000000u) << "cancel on the page stays in the library";
        ASSERT_EQ(menu.menuState, cMonsterLibraryMenu::kGrid);
        EXPECT_EQ(UiIsScreenShown(menu.root), 1);
        EXPECT_EQ(UiIsScreenShown(menu.detail.root), 0);
        EXPECT_EQ(UiIsTapEnabled(menu.root, menu.tabTaps[0]), 1);
        EXPECT_EQ(menu.grid.listId, 0);
        EXPECT_EQ(menu.grid.selected, 1);
        EXPECT_EQ(menu.grid.firstVisible, 0) << "the grid keeps the rows it showed, the cell among them";
        EXPECT_FLOAT_EQ(menu.grid.scrollY, 0.0f);
        // The new mark comes from the viewed flag, which the page set, so the cell must have been
        // refreshed on the way back.
        EXPECT_FALSE(menu.grid.cells[1].look.newMark);
        EXPECT_EQ(groups->GetCurrentGroup(), kMonsterGridKeyGroup);
        EXPECT_EQ(groups->GetGroupCursor(kMonsterGridKeyGroup), 1);
    }
}

// A page reached from another with the shoulder keys: cancel brings the grid back with
// that monster's cell on it, highlighted under the pad and carrying its tap, so that the
// confirm opens its page; R from the first page to a cell below the rows shown, then L
// back to one above them.
TEST_F(LibraryScreensTest, BackFromAPageReachedWithTheShoulderKeysTheGridShowsItsCell) {
    // This test needs the shoulder keys as well, so it sets its own key for each slot. Left Shift
    // serves as L and Right Shift as R.
    const KeyboardSlotsInUse keyboard({{0, SDL_SCANCODE_RETURN},
                                       {1, SDL_SCANCODE_BACKSPACE},
                                       {9, SDL_SCANCODE_LSHIFT},
                                       {10, SDL_SCANCODE_RSHIFT},
                                       {14, SDL_SCANCODE_RIGHT}});
    AppSetKeyInputMode(1);
    const auto monsterOf = [](int cell) { return MenuMonsterLibraryEntry(0, cell)->monster; };
    SetCount(monsterOf(1), 3);
    // Cells 1 and 6 are the only defeated ones, so a shoulder key must jump over the four between
    // them. Cell 6 also lies outside the two cells the grid shows.
    SetCount(monsterOf(6), 2);  // the cells between them never met
    cMonsterLibraryMenu menu;
    uint8_t parameters[144] = {};
    uint32_t word = 0;
    auto frame = [&] { word = menu.Step(parameters); };
    // A key pressed, then frames until a passive button's press time is over.
    auto press = [&](SDL_Scancode key) {
        framekeys::Press(key, frame);
        for (int f = 0; f < 12; ++f) frame();
    };
    frame();
    frame();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    press(SDL_SCANCODE_RETURN);  // from the tab into its grid
    press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(groups->GetGroupCursor(kMonsterGridKeyGroup), 1);
    ASSERT_EQ(menu.grid.lastVisible, 1) << "the grid shows cells 0 and 1";
    press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(menu.menuState, cMonsterLibraryMenu::kDetail);
    ASSERT_EQ(menu.detail.monster, monsterOf(1));
    // Each step begins on an open page and ends by opening the page of the cell it reached, so the
    // second step can start where the first one stopped. The first goes below the visible rows,
    // the second above them.
    const struct {
        SDL_Scancode key;
        int cell;
    } steps[] = {{SDL_SCANCODE_RSHIFT, 6}, {SDL_SCANCODE_LSHIFT, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "to cell " << step.cell);
        press(step.key);
        ASSERT_EQ(menu.menuState, cMonsterLibraryMenu::kDetail);
        ASSERT_EQ(menu.detail.monster, monsterOf(step.cell)) << "the shoulder key's neighbour";
        press(SDL_SCANCODE_BACKSPACE);
        ASSERT_EQ(menu.menuState, cMonsterLibraryMenu::kGrid);
        EXPECT_EQ(word, 0x01000000u);
        // Selection, group cursor, visible range, tap and highlight are separate pieces of state,
        // and all must agree on the new cell. If one lagged behind, the pad would point at a cell
        // that is not shown or cannot be opened.
        EXPECT_EQ(menu.grid.selected, step.cell);
        EXPECT_EQ(groups->GetCurrentGroup(), kMonsterGridKeyGroup);
        EXPECT_EQ(groups->GetGroupCursor(kMonsterGridKeyGroup), step.cell) << "the pad on the cell";
        EXPECT_LE(menu.grid.firstVisible, step.cell) << "the cell lies above the cells shown";
        EXPECT_GE(menu.grid.lastVisible, step.cell) << "the cell lies below the cells shown";
        EXPECT_NE(menu.grid.cells[step.cell].tap, -1) << "the cell carries its tap";
        EXPECT_NE(menu.grid.highlight, -1);
        EXPECT_EQ(UiIsScreenShown(menu.grid.highlight), 1) << "the cell is highlighted";
        press(SDL_SCANCODE_RETURN);
        ASSERT_EQ(menu.menuState, cMonsterLibraryMenu::kDetail) << "the confirm opens the cell's page";
        EXPECT_EQ(menu.detail.monster, monsterOf(step.cell));
    }
}

// The library is left by the cancel button, whichever face button the confirm style makes
// it (controller B, or controller A when the style swaps them); confirm never leaves.
TEST_F(LibraryScreensTest, TheCancelButtonLeavesUnderEitherConfirmStyle) {
    const framekeys::FrameKeyboard keyboard;
    AppSetKeyInputMode(1);
    // Style 2 confirms with the key for button A, Return, and style 1 with the key for button B,
    // Backspace. Cancel is the other key in each case.
    for (int style : {2, 1}) {
        SCOPED_TRACE(testing::Message() << "confirm style " << style);
        AppSetConfirmStyle(style);
        const SDL_Scancode confirm = style == 2 ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
        const SDL_Scancode cancel = style == 2 ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
        // A new menu for each style: the one before has been destroyed at the end of its turn, and
        // its word had already left the library.
        cMonsterLibraryMenu menu;
        uint8_t parameters[144] = {};
        uint32_t word = 0;
        auto frame = [&] { word = menu.Step(parameters); };
        frame();
        frame();
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 0) << "the tabs' group";
        framekeys::Press(confirm, frame);
        EXPECT_EQ(word, 0x01000000u) << "confirm on a tab stays in the library";
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 2) << "confirm on a tab goes into its grid";
        // Back from the grid goes to the tabs first (once the back button's press time is
        // over), and from the tabs out.
        for (int n = 0; n < 2 && word == 0x01000000u; ++n) {
            // At most two cancels are needed, one from the grid to the tabs and one from the tabs
            // out. The waiting frames stop once the word changes, so they do not step a menu that
            // has already finished.
            framekeys::Press(cancel, frame);
            for (int f = 0; f < 10 && word == 0x01000000u; ++f) frame();
        }
        EXPECT_EQ(word, 0x02010000u) << "cancel goes back to the main menu";
    }
}

// Two menus in separate blocks, one for each way out: 0x02010000 for the main menu by the back
// button, and 0x02000000 for leaving the menus altogether.
TEST_F(LibraryScreensTest, TheBackButtonReturnsToTheMainMenuAndTheTimerLeavesTheMenus) {
    AppSetKeyInputMode(1);
    {
        cMonsterLibraryMenu menu;
        uint8_t parameters[144] = {};
        EXPECT_EQ(menu.Step(parameters), 0x01000000u);
        EXPECT_EQ(menu.percent, 0);
        ASSERT_NE(UiGetTapGroupCtrl(), nullptr);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 0) << "the tabs' group";
        InputDevicesGet()->Keyboard().State().bits |= 1u << 1;
        EXPECT_EQ(menu.Step(parameters), 0x02010000u);
    }
    // Checked after the block has ended, because it is the menu's destructor that takes its
    // screens away.
    EXPECT_TRUE(UiGetMgr()->Records().empty()) << "every screen of the library is gone with it";
    {
        // Monster 19 is the first entry of list 0. One of 384 is about 0.26 per cent, yet the menu
        // shows 1, so a first defeat is not displayed as 0.
        SetCount(19, 1);
        cMonsterLibraryMenu menu;
        uint8_t parameters[144] = {};
        EXPECT_EQ(menu.Step(parameters), 0x01000000u);
        EXPECT_EQ(menu.percent, 1) << "one of 384";
        // The timer is set up through memory: a byte and, directly behind it at an odd address, a
        // 16-bit value of 0. The next Step sees them and leaves without any button; the byte is
        // cleared afterwards so that it does not act on later code.
        EmuMapWrite8(0x02001188, 0x10);
        EmuMapWrite16(0x02001189, 0);
        EXPECT_EQ(menu.Step(parameters), 0x02000000u);
        EmuMapWrite8(0x02001188, 0);
    }
}

}  // namespace
}  // namespace monster_library_screens_test
