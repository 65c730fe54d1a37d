// The special menu's texts on its headless abilities screen, the menu opened as the main
// menu's word asks: the command buttons of a member with one special command, the magic
// rows by usability (partly learned rows in the progress colour, refusal sounds on
// restore), the ability lists' rows (also those the long list re-uses while it scrolls),
// the target panel chosen by the list column and the decide sounds of the target entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../ui/mes_test_support.h"
#include "special_menu_layouts.h"
#include "menus/special_menu.h"
#include "screens/common_chara_info.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "store/buttons.h"
#include "support/rom_image.h"
#include "list_player_input.h"
#include "touch_menu_fixture.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"

namespace special_menu_screens_test {

namespace {

namespace keys = listinput::keys;

constexpr uint32_t kSpells = 0x0862BC34;
constexpr int kLearn = 617;

class SpecialScreensTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        AppSetConfirmStyle(2);  // the confirm slot confirms
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        ctrl->DeleteAllGroups();
        SpecialResetCursorMemory();
        Layouts(special_menu_layouts::MenuScreens());
        for (int c = 0; c < 16; ++c) BlockAt(37 * c)[0] = 0xFF;
        Member(0, 0);
    }
    void TearDown() override {
        menu.reset();
        listinput::HoldKeys({});
        AppSetConfirmStyle(-1);
        SpecialResetCursorMemory();
        UiMesMgrShutdown();
        mes_test::Unregister();
        MenuTouchTest::TearDown();
    }

    // The menu opened for the member at party position 0, as the main menu's word asks.
    void Open() {
        menu = std::make_unique<cSpecialMenu>(0x30000u);
        ASSERT_EQ(menu->Step(record), 0x01000000u);
        screen = menu->specialScreen;
        ASSERT_NE(screen, nullptr);
    }
    static void Member(int c, int position) {
        uint8_t* r = BlockAt(37 * c);
        std::memset(r, 0, 37);
        r[0] = static_cast<uint8_t>(c);
        r[9] = 100;
        r[11] = 200;
        r[13] = 50;
        r[15] = 99;
        r[22] = 2;
        r[23] = r[24] = r[25] = 255;
        r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        *BlockAt(592 + c) = static_cast<uint8_t>(0x40 | position << 3);
    }
    static void Spell(int id, bool field) {
        RomImageSandbox::At(kSpells + 14 * id + 3) = field ? 1 : 0;
        RomImageSandbox::At(kSpells + 14 * id + 5) = 5;
    }
    // One press of a key: held through a frame, then a frame with it let go.
    uint32_t Press(int slot) {
        listinput::HoldKeys({slot});
        const uint32_t word = menu->Step(record);
        listinput::HoldKeys({});
        return word == 0x01000000u ? menu->Step(record) : word;
    }
    // B presses the back button, which decides once its press time (10 frames) is over.
    uint32_t PressBack() {
        uint32_t word = Press(keys::kBack);
        for (int frame = 0; frame < 10 && word == 0x01000000u; ++frame) word = menu->Step(record);
        return word;
    }
    // A finger on one of the screen's taps, then the menu's frame.
    uint32_t Touch(int index) {
        TouchTap(screen->handle, screen->TapId(index));
        return menu->Step(record);
    }
    cUiFlbCommonItem* List() const { return screen->List(); }
    static bool Shown(const cUiFlbCommonCharaSelect* panel) { return panel != nullptr && UiIsScreenShown(panel->ownHandle) == 1; }
    const UiListRow* Row(int n) const { return List()->GetRow(UiListSlotOf(List(), n)); }
    // Whether the row of list entry n is drawn: shown on the manager and inside the band.
    bool Drawn(int n) const {
        const int slot = UiListSlotOf(List(), n);
        const cUiFlbBase* row = List()->RowScreen(slot);
        return row != nullptr && UiIsScreenShown(List()->GetRowHandle(slot)) == 1 && row->drawEnabled != 0;
    }

    RomImageSandbox rom_;
    cTapGroupCtrl* ctrl = nullptr;
    cUiFlbFieldMenuSpecial* screen = nullptr;
    std::unique_ptr<cSpecialMenu> menu;
    SpecialRunRecord record;
};

TEST_F(SpecialScreensTest, OneSpecialCommandLabelsButtonFourAlone) {
    BlockAt(23)[0] = 10;  // command-table entry 3
    Open();
    EXPECT_EQ(menu->commandSlots[0], 3);
    EXPECT_EQ(menu->commandSlots[1], -1);
    EXPECT_EQ(menu->commandSlots[2], -1);
    EXPECT_TRUE(screen->IsTapEnabled(4));
    EXPECT_FALSE(screen->IsTapEnabled(5));
    EXPECT_FALSE(screen->IsTapEnabled(6));
    EXPECT_TRUE(screen->CommandVisible(4));
    EXPECT_FALSE(screen->CommandVisible(5));
    EXPECT_FALSE(screen->CommandVisible(6));
    EXPECT_TRUE(Visible(screen, "IMG_Btn_002_Df_Ins0000"));
    for (const char* name : {"IMG_Btn_002_Df_Ins0001", "IMG_Btn_002_Df_Ins0002", "MES_CC_h_com_mes_Ins0002",
                             "IMG_Btn_002_Off_Ins0002", "IMG_Btn_002_Ac_Ins0001"})
        EXPECT_FALSE(Visible(screen, name)) << name;
}

TEST_F(SpecialScreensTest, MagicRowsFollowTheUsabilityOfEachSpell) {
    // The list opens with its cursor on the first entry to stand on, the partly learned
    // 45, whose row the cursor does not highlight: each row shows its own state.
    Spell(45, true);
    Spell(46, true);
    Spell(47, false);  // learned, not for the field
    *BlockAt(kLearn + 45) = 40;
    *BlockAt(kLearn + 46) = 255;
    *BlockAt(kLearn + 47) = 255;
    Open();
    ASSERT_EQ(menu->menuState, kSpecialMagicView1);
    ASSERT_NE(Row(0), nullptr);
    EXPECT_EQ(List()->cursorIndex, 0);
    EXPECT_EQ(Row(0)->state, kUiRowMarked) << "partly learned: the progress colour";
    EXPECT_EQ(UiRowStateColour(Row(0)->state), 0xFFD0AAD8u);
    EXPECT_EQ(Row(0)->tapSound, 356);
    EXPECT_EQ(Row(0)->restoreSound, 358);
    EXPECT_EQ(Row(1)->state, kUiRowNormal);
    EXPECT_EQ(Row(1)->restoreSound, 356);
    EXPECT_EQ(Row(2)->state, kUiRowDisabled);
    EXPECT_EQ(Row(2)->restoreSound, 358);
    for (int n : {0, 1, 2}) EXPECT_TRUE(Drawn(n)) << n;
    for (int n : {3, 8, 9}) EXPECT_FALSE(Drawn(n)) << n << ": not learned, or past the kind's nine entries";
}

// The key cursor wakes on the first entry to stand on; the confirm key decides the entry
// under it and opens the target panel of its column.
TEST_F(SpecialScreensTest, TheTargetPanelFollowsTheListColumnAndSoundsFollowTheRules) {
    Member(1, 1);
    for (int s : {45, 47}) {
        Spell(s, true);
        *BlockAt(kLearn + s) = 255;
    }
    RomImageSandbox::At(kSpells + 14 * 45) = 0x20;  // may target all
    BlockAt(37 + 9)[0] = 200;                        // member 1 at full HP: no target for a cure
    Open();
    ASSERT_EQ(Press(keys::kDown), 0x01000000u);
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    ASSERT_EQ(Press(keys::kConfirm), 0x01000000u);
    EXPECT_EQ(menu->menuState, kSpecialTarget);
    EXPECT_EQ(menu->targetPanelFlag, 0);
    EXPECT_TRUE(Shown(screen->CharaSelect(1))) << "columns 0 and 1: the panel at Ins0000";
    EXPECT_FALSE(Shown(screen->CharaSelect(0)));
    EXPECT_EQ(screen->CharaSelect(1)->enabledMask, 0x13u);
    EXPECT_FALSE(screen->IsTapEnabled(7));
    // Every magic tab looks off but the current one (kind 1: the second tab).
    EXPECT_TRUE(Visible(screen, "IMG_Btn_011_Off_Ins0000"));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_011_Off_Ins0001"));
    EXPECT_TRUE(Visible(screen, "IMG_Btn_011_Off_Ins0002"));

    // The cursor on member 1 and the confirm key: the cure is refused there and nothing is
    // cast; the caster can be a target.
    ASSERT_EQ(Press(keys::kDown), 0x01000000u);
    ASSERT_EQ(Press(keys::kConfirm), 0x01000000u);
    EXPECT_EQ(menu->menuState, kSpecialTarget);
    EXPECT_EQ(BlockAt(37 + 9)[0], 200);
    for (int which = 0; which < 2; ++which) {
        const cUiFlbCommonCharaSelect* panel = screen->CharaSelect(which);
        EXPECT_EQ(panel->sounds[0].second, 338) << which;
        EXPECT_EQ(panel->sounds[1].second, 358) << which;
        EXPECT_EQ(panel->sounds[2].second, 358) << which;
        EXPECT_EQ(panel->sounds[4].second, 338) << which;
    }

    // The panel's close button by touch, then the entry of the third column by keys (the
    // first key after a touch wakes the cursor).
    ASSERT_EQ(Touch(9), 0x01000000u);
    EXPECT_EQ(menu->menuState, kSpecialMagicView1);
    ASSERT_EQ(Press(keys::kRight), 0x01000000u);
    ASSERT_EQ(Press(keys::kRight), 0x01000000u);
    ASSERT_EQ(Press(keys::kConfirm), 0x01000000u);
    EXPECT_EQ(menu->menuState, kSpecialTarget);
    EXPECT_EQ(menu->targetPanelFlag, 1);
    EXPECT_TRUE(Shown(screen->CharaSelect(0))) << "column 2: the panel at Ins0001";
    EXPECT_EQ(screen->CharaSelect(0)->enabledMask, 0x03u) << "47 may not target all";
}

// B is the back button's key.
TEST_F(SpecialScreensTest, InKeyModeTheFirstBackTakesTheCursorToTheTabsAndTheSecondLeaves) {
    Spell(45, true);
    *BlockAt(kLearn + 45) = 255;
    Open();
    ASSERT_EQ(Press(keys::kDown), 0x01000000u);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 0) << "the key cursor in the list";
    EXPECT_EQ(PressBack(), 0x01000000u);
    EXPECT_EQ(menu->menuState, kSpecialMagicView1);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    EXPECT_EQ(List()->listActive, 1);
    EXPECT_EQ(PressBack(), 0x02010000u);

    // A fresh opening, the back button tapped by a finger: it leaves at once.
    menu.reset();
    ctrl->DeleteAllGroups();
    Open();
    EXPECT_EQ(Touch(0), 0x02010000u) << "by touch the first back leaves";
}

// A magic tab chosen with the keys puts the cursor on the kind's first entry to stand on
// and scrolls that entry's row onto the page the list shows (four rows of three): when the
// tab opens its list anew, and when it is the tab shown with its list scrolled past that
// row; each path twice.
TEST_F(SpecialScreensTest, AMagicTabChosenByKeysShowsTheRowOfItsCursor) {
    Spell(45, true);
    // Kind 1 entry 0; kind 0 entries 13 (row 4) and 25 (row 8); kind 2 entry 16 (row 5).
    for (int s : {45, 13, 55, 40}) *BlockAt(kLearn + s) = 255;
    Open();
    ASSERT_EQ(Press(keys::kDown), 0x01000000u);
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    ASSERT_EQ(PressBack(), 0x01000000u);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 1) << "the key cursor on the tabs";
    ASSERT_EQ(ctrl->GetGroupCursor(1), 1);
    const auto expectCursorOnPage = [&](int kind, int entry) {
        ASSERT_EQ(menu->menuState, kSpecialMagicView0 + kind);
        EXPECT_EQ(ctrl->GetCurrentGroup(), 0) << "the key cursor in the list";
        EXPECT_EQ(ctrl->GetGroupCursor(0), entry);
        EXPECT_EQ(List()->cursorIndex, entry);
        EXPECT_TRUE(Visible(screen, "MES_LT_help_Ins0000"));
        const int row = entry / 3;
        EXPECT_LE(List()->topRow, row) << "the cursor's row " << row << " lies above the page";
        EXPECT_GT(List()->topRow + 4, row) << "the cursor's row " << row << " lies below the page";
    };
    const auto choose = [&] {
        ASSERT_EQ(Press(keys::kConfirm), 0x01000000u);
        for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(menu->Step(record), 0x01000000u);
    };
    // From the second tab: Left onto the first, Right twice onto the third, and so on.
    const struct {
        int steps, tab, kind, entry;
    } choices[] = {{-1, 0, 0, 13}, {+2, 2, 2, 16}, {-2, 0, 0, 13}, {+2, 2, 2, 16}};
    for (const auto& c : choices) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab);
        for (int n = 0; n < (c.steps < 0 ? -c.steps : c.steps); ++n)
            ASSERT_EQ(Press(c.steps < 0 ? keys::kLeft : keys::kRight), 0x01000000u);
        ASSERT_EQ(ctrl->GetGroupCursor(1), c.tab);
        choose();
        expectCursorOnPage(c.kind, c.entry);
        ASSERT_EQ(PressBack(), 0x01000000u);
        ASSERT_EQ(ctrl->GetCurrentGroup(), 1);
    }
    // The first tab again, its list taken down to entry 25 by the pad, and the same tab
    // chosen once more: the cursor goes back up to entry 13 and the list with it.
    ASSERT_EQ(Press(keys::kLeft), 0x01000000u);
    ASSERT_EQ(Press(keys::kLeft), 0x01000000u);
    choose();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "the shown tab, round " << round + 1);
        for (int n = 0; n < 16 && ctrl->GetGroupCursor(0) != 25; ++n) ASSERT_EQ(Press(keys::kRight), 0x01000000u);
        ASSERT_EQ(ctrl->GetGroupCursor(0), 25);
        ASSERT_EQ(List()->topRow, 5) << "the last page";
        ASSERT_EQ(PressBack(), 0x01000000u);
        ASSERT_EQ(ctrl->GetGroupCursor(1), 0);
        choose();
        expectCursorOnPage(0, 13);
    }
}

// A command button chosen with the keys puts the cursor on the first learned entry of its
// list and shows that entry's row, also when the button is chosen again after the pad took
// the list down to a later entry and back took the cursor to the tabs; each path twice.
TEST_F(SpecialScreensTest, ACommandButtonChosenByKeysShowsTheRowOfItsFirstLearnedEntry) {
    Spell(45, true);
    *BlockAt(kLearn + 45) = 255;
    BlockAt(23)[0] = 16;           // the long ability list's command, on button 4
    BlockAt(1836 + 5)[0] = 0x01;   // its entry 40 (row 13) learned
    BlockAt(1836 + 25)[0] = 0x01;  // and its entry 200 (row 66)
    Open();
    ASSERT_EQ(Press(keys::kDown), 0x01000000u);
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    ASSERT_EQ(PressBack(), 0x01000000u);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 1);
    ASSERT_EQ(Press(keys::kRight), 0x01000000u);
    ASSERT_EQ(Press(keys::kRight), 0x01000000u);
    ASSERT_EQ(ctrl->GetGroupCursor(1), 3) << "on the first command button";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(testing::Message() << "choice " << round + 1);
        ASSERT_EQ(Press(keys::kConfirm), 0x01000000u);
        for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(menu->Step(record), 0x01000000u);
        ASSERT_EQ(menu->menuState, 7);
        EXPECT_EQ(ctrl->GetCurrentGroup(), 0) << "the key cursor in the list";
        EXPECT_EQ(ctrl->GetGroupCursor(0), 40);
        EXPECT_EQ(List()->cursorIndex, 40);
        EXPECT_EQ(List()->cursorVisible, 1);
        EXPECT_LE(List()->topRow, 13) << "the cursor's row lies above the page";
        EXPECT_GT(List()->topRow + 4, 13) << "the cursor's row lies below the page";
        // The pad on to the next learned entry, far down the list, which follows it.
        ASSERT_EQ(Press(keys::kRight), 0x01000000u);
        ASSERT_EQ(ctrl->GetGroupCursor(0), 200);
        ASSERT_GT(List()->topRow, 13) << "the page of entry 200";
        ASSERT_EQ(PressBack(), 0x01000000u);
        ASSERT_EQ(ctrl->GetCurrentGroup(), 1);
        ASSERT_EQ(ctrl->GetGroupCursor(1), 3);
        if (round == 1) {
            // Over to a magic tab and back to the button: its list is laid out anew.
            ASSERT_EQ(Press(keys::kLeft), 0x01000000u);
            ASSERT_EQ(Press(keys::kConfirm), 0x01000000u);
            for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(menu->Step(record), 0x01000000u);
            ASSERT_EQ(menu->menuState, kSpecialMagicView2);
            ASSERT_EQ(ctrl->GetCurrentGroup(), 1) << "nothing to stand on in that list";
            ASSERT_EQ(Press(keys::kRight), 0x01000000u);
        }
    }
}

TEST_F(SpecialScreensTest, TheLongAbilityListFillsTheRowsItHasAndRefreshesTheRowsItReuses) {
    BlockAt(1836)[0] = 0x05;      // entries 0 and 2
    BlockAt(1836 + 5)[0] = 0x01;  // entry 40
    BlockAt(23)[0] = 16;          // the long ability list's command
    Open();
    ASSERT_EQ(Touch(4), 0x01000000u);
    ASSERT_EQ(menu->menuState, 7);
    auto label = [&](int n) {
        cUiFlbBase* row = List()->RowScreen(UiListSlotOf(List(), n));
        CFlbShapeRecord* text = row != nullptr ? row->FindInstance("MES_LC_h_rare_mes_Ins0000") : nullptr;
        return text != nullptr ? std::string(text->label) : std::string();
    };
    auto ends = [](const std::string& s, const char* tail) {
        const std::string t = tail != nullptr ? tail : "?";
        return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
    };
    EXPECT_TRUE(ends(label(0), UiMesLabelById(1039, 1))) << label(0);
    EXPECT_TRUE(ends(label(2), UiMesLabelById(1041, 1))) << label(2);
    EXPECT_TRUE(Drawn(0));
    EXPECT_FALSE(Drawn(1));
    EXPECT_FALSE(Drawn(3));
    // Entry 40 lies past the rows the list has: the key cursor going to it (from entry 0
    // over 2, the learned entries) scrolls it into view and re-uses rows, which the menu
    // fills again.
    ASSERT_LT(UiListSlotOf(List(), 40), 0);
    ASSERT_EQ(Press(keys::kRight), 0x01000000u);
    ASSERT_EQ(Press(keys::kRight), 0x01000000u);
    ASSERT_GE(UiListSlotOf(List(), 40), 0);
    EXPECT_TRUE(ends(label(40), UiMesLabelById(1079, 1))) << label(40);
    EXPECT_TRUE(Drawn(40));
    EXPECT_FALSE(Drawn(39));
    EXPECT_FALSE(Drawn(41));
}

TEST_F(SpecialScreensTest, TheEightEntryAbilityListsLeaveTheNinthCellOfTheirGridEmpty) {
    BlockAt(23)[0] = 7;  // command-table entries 2, 3 and 6: buttons 4, 5 and 6
    BlockAt(24)[0] = 10;
    BlockAt(25)[0] = 19;
    for (int flags : {1783, 1832, 1868}) BlockAt(flags)[0] = 0xFF;  // every entry learned
    Open();
    for (int button : {4, 5, 6}) {
        ASSERT_EQ(Touch(button), 0x01000000u);
        ASSERT_EQ(menu->menuState, button == 6 ? 8 : button) << button;
        for (int n = 0; n < 8; ++n) EXPECT_TRUE(Drawn(n)) << button << ": entry " << n;
        EXPECT_FALSE(Drawn(8)) << button << ": three rows of three hold eight entries";
    }
}

}  // namespace

}  // namespace special_menu_screens_test
