// The touch item menu over its item screen: the first tap on a row shows its help and
// the second uses it, an empty inventory leaves the pad on the tabs, the rows a long list
// re-uses as the pad scrolls it are filled again (in the wager list too, down to the last
// rows of a full inventory), and the tabs lead to the rare list, Sort and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../screens/common_widget_fixture.h"
#include "list_player_input.h"
#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "menus/item_menu.h"
#include "store/menu_game_data.h"
#include "menus/item_screen.h"
#include "support/rom_image.h"
#include "ui/flb_shape.h"
#include "ui/tap_group.h"

namespace item_menu_screen_test {
namespace {

using listinput::Pad;
using screenlayout::Names;

constexpr uint32_t kItems = 0x0862CC64;
constexpr const char* kHelp = "MES_LT_h_itm2_mes_Ins0000";

class ItemMenuScreenTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        ctrl->DeleteAllGroups();
        AppSetKeyInputMode(0);
        touch_test::ClearTouches();
        for (int c = 0; c < 16; ++c) BlockAt(37 * c)[0] = 0xFF;
        for (int c = 0; c < 2; ++c) {
            BlockAt(37 * c)[0] = static_cast<uint8_t>(c);
            BlockAt(592 + c)[0] = static_cast<uint8_t>(0x40 | c << 3);
            BlockAt(37 * c + 11)[0] = 100;
            BlockAt(37 * c + 9)[0] = 50;
        }
        Layouts({{cUiFlbFieldMenuItem::kScreenId,
                  Names({"TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0001", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Item_Ins0000", "COMMON_Common_ItemInfo_Ins0000",
                         "COMMON_Common_CharaSelect_Ins0000", "COMMON_Common_CharaSelect_Ins0001",
                         "MES_CC_hcamp_str_table1_Ins0000", kHelp, "IMG_Btn_006_Ac_Ins0000",
                         "IMG_Btn_006_Ac_Ins0001", "IMG_Btn_006_Ac_Ins0002", "AREA_Ins0000", "AREA_Ins0001",
                         "SCISSOR_Ins0000", "SCISSOR_Ins0001", "IMG_Scrollbar_00_Ins0000"})},
                 {183, {}},
                 {cUiFlbCommonItem::kScreenId, Names({"AREA_Ins0000", "MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000"})},
                 {cUiFlbCommonItem::kCursorScreenId, {}},
                 {cUiFlbCommonItemInfo::kScreenId, Names({"MES_RC_num_Ins0004", "MES_RC_num_Ins0005"})},
                 {cUiFlbCommonCharaSelect::kScreenId, Places()},
                 {cUiFlbCommonCharaSelectStatus::kScreenId, {}},
                 {kFingerRow, {}}});
    }
    void TearDown() override {
        menu.reset();
        ctrl->DeleteAllGroups();
        AppSetKeyInputMode(0);
        WidgetTest::TearDown();
    }

    // The character selections' four member places, in a row below everything else.
    static std::vector<screenlayout::Instance> Places() {
        std::vector<screenlayout::Instance> places;
        for (int p = 0; p < 4; ++p) places.push_back({"TAP_Ins000" + std::to_string(p), 40 * p, 200, 30, 30});
        return places;
    }
    static void Item(int id, int byte0) { RomImageSandbox::At(kItems + 30u * id) = static_cast<uint8_t>(byte0); }
    // The text a MES_ instance of the item info shows (its name after "MES_" and the anchor code).
    std::string InfoText(const char* name) const {
        const CFlbShapeRecord* record = Screen()->ItemInfo()->FindInstance(name);
        return record != nullptr ? std::string(record->instanceName).substr(7) : "";
    }

    // The menu started and its list opened.
    cItemMenu& Open() {
        menu = std::make_unique<cItemMenu>(0);
        menu->Start();
        menu->RunState();
        EXPECT_EQ(menu->StateWord(), kItemMenuUseList);
        menu->RunState();
        return *menu;
    }
    cUiFlbFieldMenuItem* Screen() const { return menu->ItemScreen(); }
    cUiFlbCommonItem* List() const { return Screen()->ItemList(); }
    void Tap(int n) const { listinput::TapRow(List(), n); }
    // The finger on the place of party member p in a character selection.
    static void TapPlace(cUiFlbCommonCharaSelect* select, int p) {
        ASSERT_NE(select, nullptr);
        listinput::TapInstance(select->ownHandle, select->taps[p]);
    }
    // Whether the row of list entry n is drawn: shown on the manager and inside the band.
    bool RowShown(int n) const {
        const int slot = UiListSlotOf(List(), n);
        cUiFlbCommonListBase* row = List()->RowScreen(slot);
        return row != nullptr && UiIsScreenShown(List()->GetRowHandle(slot)) == 1 && row->drawEnabled != 0;
    }
    // The number text of the row that shows list entry n ("" without such a row).
    std::string RowNumber(int n) const {
        cUiFlbCommonListBase* row = List()->RowScreen(UiListSlotOf(List(), n));
        const CFlbShapeRecord* record = row != nullptr ? row->FindInstance("MES_RC_num_Ins0000") : nullptr;
        return record != nullptr ? std::string(record->instanceName).substr(7) : "";
    }

    RomImageSandbox rom;
    cTapGroupCtrl* ctrl = nullptr;
    std::unique_ptr<cItemMenu> menu;
};

TEST_F(ItemMenuScreenTest, AFirstTapShowsTheHelpAndASecondUsesTheItem) {
    Item(232, 0x46);
    AppSetInventoryEntry(0, 250, 1);
    AppSetInventoryEntry(4, 232, 3);
    cItemMenu& m = Open();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(m.Position(), 0) << "the first occupied position";
    EXPECT_EQ(m.PartyMask(), 0x3);

    Tap(4);
    EXPECT_EQ(m.Position(), 4);
    EXPECT_TRUE(Visible(Screen(), kHelp));
    EXPECT_EQ(m.StateWord(), kItemMenuUseList) << "a first tap only moves the cursor: its release is a plain decide";

    Tap(4);
    ASSERT_EQ(m.StateWord(), kItemMenuTarget);
    // Column 1: the right panel (selection B) with its pad group.
    EXPECT_TRUE(UiIsScreenShown(Screen()->CharaSelect(1)->handle));
    EXPECT_FALSE(UiIsScreenShown(Screen()->CharaSelect(0)->handle));
    EXPECT_EQ(ctrl->GetCurrentGroup(), 4);
    m.RunState();
    EXPECT_TRUE(Screen()->IsTapEnabled(5));
    EXPECT_FALSE(Screen()->IsTapEnabled(4));

    // The panel opened on the first member: a tap on the second only selects it, a second
    // tap there uses the item on it.
    TapPlace(Screen()->CharaSelect(1), 1);
    EXPECT_EQ(AppGetInventoryCount(4), 3) << "a first tap on another member only selects it";
    EXPECT_EQ(m.StateWord(), kItemMenuTarget);
    TapPlace(Screen()->CharaSelect(1), 1);
    EXPECT_EQ(AppGetInventoryCount(4), 2) << "used on the member below its maximum HP";
    EXPECT_EQ(m.StateWord(), kItemMenuTarget) << "potions are left for a further use";

    m.OnTab(5);
    EXPECT_EQ(m.StateWord(), kItemMenuUseList);
    EXPECT_FALSE(UiIsScreenShown(Screen()->CharaSelect(1)->handle));
}

TEST_F(ItemMenuScreenTest, TheLastPotionUsedClosesThePanelAndTheListGoesOnAtTheFirstItem) {
    Item(232, 0x46);
    AppSetInventoryEntry(2, 232, 1);
    AppSetInventoryEntry(7, 1, 4);
    cItemMenu& m = Open();
    Tap(2);
    Tap(2);
    ASSERT_EQ(m.StateWord(), kItemMenuTarget);
    // Column 2: the left panel (selection A).
    EXPECT_TRUE(UiIsScreenShown(Screen()->CharaSelect(0)->handle));
    EXPECT_EQ(ctrl->GetCurrentGroup(), 3);
    TapPlace(Screen()->CharaSelect(0), 0);  // the member the panel opened on: used at once
    EXPECT_EQ(AppGetInventoryItem(2), kMenuEmptyItem);
    EXPECT_EQ(m.StateWord(), kItemMenuUseList);
    EXPECT_FALSE(UiIsScreenShown(Screen()->CharaSelect(0)->handle));
    EXPECT_FALSE(RowShown(2));
    EXPECT_EQ(ctrl->GetCurrentGroup(), cUiFlbFieldMenuItem::kListGroup);
    EXPECT_EQ(ctrl->GetGroupCursor(cUiFlbFieldMenuItem::kListGroup), 7);
    m.RunState();
    m.RunState();
    EXPECT_EQ(m.Position(), 7) << "the list is built again on the first item";
}

TEST_F(ItemMenuScreenTest, TheWagerListFillsTheRowsThePadScrollsToAndASecondTapChoosesAnItem) {
    AppSetInventoryEntry(0, 6, 1);
    AppSetInventoryEntry(2, 5, 1);  // of no use in the field: not greyed in the wager list
    AppSetInventoryEntry(4, 6, 2);
    AppSetInventoryEntry(45, 6, 3);  // 16 rows: the list re-uses its rows as it scrolls
    menu = std::make_unique<cItemMenu>(1);
    menu->Start();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->Simple());
    EXPECT_EQ(ctrl->GetCurrentGroup(), cUiFlbFieldMenuItem::kListGroup);
    menu->RunState();
    ASSERT_TRUE(List()->RingMode());
    ASSERT_LT(UiListSlotOf(List(), 45), 0);

    // Down the first column to the held item of row 15, then back up to the first.
    AppSetKeyInputMode(1);
    Pad(kButtonDown);
    ASSERT_EQ(List()->topRow, 10);
    EXPECT_TRUE(RowShown(45));
    EXPECT_EQ(RowNumber(45), "3");
    Pad(kButtonUp);
    ASSERT_EQ(List()->topRow, 0);
    // The rows of the top came back into view re-used, and the menu filled them again.
    EXPECT_EQ(RowNumber(0), "1");
    EXPECT_EQ(RowNumber(2), "1");
    EXPECT_EQ(State(List(), 2), kUiRowNormal);
    EXPECT_EQ(RowNumber(4), "2");
    EXPECT_TRUE(RowShown(4));
    for (int n : {1, 3}) EXPECT_FALSE(RowShown(n)) << "an empty position shows nothing: " << n;
    Tap(4);
    EXPECT_EQ(menu->StateWord(), kItemMenuWager);
    Tap(4);
    EXPECT_EQ(menu->StateWord(), kItemMenuLeaveToChallenger);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 6);
}

TEST_F(ItemMenuScreenTest, AnEmptyInventoryLeavesThePadOnTheTabs) {
    AppSetKeyInputMode(1);
    Open();
    EXPECT_EQ(List()->cursorVisible, 0);
    EXPECT_EQ(ctrl->GetCurrentGroup(), cUiFlbFieldMenuItem::kTabGroup);
}

// The three tabs are one line for the pad: up or left steps back, down or right steps on.
TEST_F(ItemMenuScreenTest, TheTabsStepWithEveryArrow) {
    AppSetKeyInputMode(1);
    Open();
    ASSERT_EQ(ctrl->GetCurrentGroup(), cUiFlbFieldMenuItem::kTabGroup);
    ASSERT_EQ(ctrl->GetGroupCursor(cUiFlbFieldMenuItem::kTabGroup), 0);
    const struct {
        uint32_t button;
        int cursor;
    } moves[] = {{kButtonDown, 1}, {kButtonDown, 2}, {kButtonUp, 1}, {kButtonLeft, 0}, {kButtonRight, 1}};
    for (const auto& m : moves) {
        Pad(m.button);
        EXPECT_EQ(ctrl->GetGroupCursor(cUiFlbFieldMenuItem::kTabGroup), m.cursor) << "button " << m.button;
    }
}

TEST_F(ItemMenuScreenTest, TheLastRowsOfAFullInventoryAreFilledWhenThePadReachesThem) {
    Item(7, 0x01);
    Item(8, 0x00);  // of no use: its row is greyed when filled
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, 7, 1);
    AppSetInventoryEntry(285, 7, 5);
    AppSetInventoryEntry(286, 8, 6);
    AppSetInventoryEntry(287, 7, 7);
    Open();
    cUiFlbCommonItem* list = List();
    ASSERT_EQ(list->itemCount, 288);
    ASSERT_LT(UiListSlotOf(list, 285), 0);
    AppSetKeyInputMode(1);
    ctrl->SelectGroup(cUiFlbFieldMenuItem::kListGroup, 0);
    Pad(kButtonDown, 95);  // down the first column to the last row
    ASSERT_EQ(list->topRow, 90);
    // The rows that showed earlier positions show the last three now, as the menu filled them.
    EXPECT_EQ(RowNumber(285), "5");
    EXPECT_EQ(RowNumber(286), "6");
    EXPECT_EQ(RowNumber(287), "7");
    EXPECT_EQ(State(list, 286), kUiRowDisabled);
    EXPECT_EQ(State(list, 287), kUiRowNormal);
    for (int n : {285, 286, 287}) EXPECT_TRUE(RowShown(n)) << n;
    ASSERT_GE(UiListSlotOf(list, 288), 0);
    EXPECT_FALSE(RowShown(288)) << "indexes past 287 are no positions";
}

TEST_F(ItemMenuScreenTest, RememberedCursorAndTopRowReopenTheListWhereItWas) {
    Item(7, 0x00);  // of no use: its rows are greyed when filled
    for (int p = 0; p < 150; ++p) AppSetInventoryEntry(p, 7, 1);
    MenuGameData* data = MenuGameData::Get();
    data->SetOption(kMenuOptCursorMemory, 1);
    data->CursorMemory()[3] = 1;
    data->CursorMemory()[4] = 20;
    data->CursorMemory()[5] = 18;
    cItemMenu& m = Open();
    EXPECT_EQ(m.Position(), 61);
    EXPECT_EQ(List()->topRow, 18);
    EXPECT_EQ(State(List(), 61), kUiRowDisabled);
    EXPECT_EQ(State(List(), 18 * 3 + 17), kUiRowDisabled) << "the whole page is filled";

    // A remembered position that is empty now falls back to the first item, at the top.
    m.OnTab(1);
    data->CursorMemory()[4] = 60;
    m.RunState();
    EXPECT_EQ(m.Position(), 0);
    EXPECT_EQ(List()->topRow, 0);
}

TEST_F(ItemMenuScreenTest, TabsLeadToTheRareListSortAndBack) {
    BlockAt(2234)[0] = 0x05;  // rare items 0 and 2
    AppSetInventoryEntry(3, 1, 2);
    AppSetInventoryEntry(0, 232, 1);
    cItemMenu& m = Open();
    EXPECT_EQ(m.RareCount(), 2);

    m.OnTab(3);
    ASSERT_EQ(m.StateWord(), kItemMenuRareList);
    m.RunState();
    EXPECT_EQ(List()->itemCount, 2);
    EXPECT_EQ(List()->GetListKind(), 1);
    EXPECT_EQ(Screen()->ActiveTab(), cUiFlbFieldMenuItem::kRareTab);
    EXPECT_TRUE(Screen()->IsTapEnabled(1));
    EXPECT_FALSE(Screen()->IsTapEnabled(3));

    m.OnTab(2);
    EXPECT_EQ(m.StateWord(), kItemMenuArrange);
    m.RunState();
    EXPECT_EQ(m.StateWord(), kItemMenuOpenList);
    m.RunState();
    EXPECT_EQ(AppGetInventoryItem(0), 232);
    EXPECT_EQ(AppGetInventoryItem(1), 1) << "sorted";
    m.RunState();
    EXPECT_EQ(Screen()->ActiveTab(), cUiFlbFieldMenuItem::kUseTab);
    EXPECT_TRUE(Screen()->IsTapEnabled(2));
    EXPECT_FALSE(Screen()->IsTapEnabled(1));

    // Back with the pad in the list goes to the tabs; back on the tabs leaves.
    ctrl->SelectGroup(cUiFlbFieldMenuItem::kListGroup, 0);
    m.OnTab(0);
    EXPECT_EQ(ctrl->GetCurrentGroup(), cUiFlbFieldMenuItem::kTabGroup);
    EXPECT_EQ(m.StateWord(), kItemMenuUseList);
    m.OnTab(0);
    EXPECT_EQ(m.StateWord(), kItemMenuLeaveToMain);
    m.OnTab(9);
    EXPECT_EQ(m.StateWord(), kItemMenuLeaveToMain) << "larger tab indexes are ignored";
}

TEST_F(ItemMenuScreenTest, AnEquipmentItemOpensItsDetailAndBackRestoresTheList) {
    Item(10, 0x01);  // a weapon
    RomImageSandbox::At(kItems + 30u * 10 + 20) = 37;  // its battle power
    AppSetInventoryEntry(2, 10, 1);
    cItemMenu& m = Open();
    Tap(2);
    Tap(2);
    ASSERT_EQ(m.StateWord(), kItemMenuDetail);
    EXPECT_EQ(m.busy, 1);
    EXPECT_TRUE(UiIsScreenShown(Screen()->ItemInfo()->handle));
    EXPECT_EQ(InfoText("MES_RC_num_Ins0004"), "37") << "a weapon's battle power";
    EXPECT_EQ(InfoText("MES_RC_num_Ins0005"), "0") << "and no defence";
    m.OnTab(0);
    EXPECT_EQ(m.StateWord(), kItemMenuUseList);
    EXPECT_EQ(m.busy, 0);
    EXPECT_FALSE(UiIsScreenShown(Screen()->ItemInfo()->handle));
    EXPECT_TRUE(RowShown(2));

    // From the detail view straight to the rare items: the pad has the list again.
    Tap(2);
    ASSERT_EQ(m.StateWord(), kItemMenuDetail);
    EXPECT_FALSE(ctrl->IsGroupEnabled(cUiFlbFieldMenuItem::kListGroup));
    m.OnTab(3);
    m.RunState();
    EXPECT_EQ(m.StateWord(), kItemMenuRareList);
    EXPECT_EQ(m.busy, 0);
    EXPECT_FALSE(UiIsScreenShown(Screen()->ItemInfo()->handle));
    EXPECT_TRUE(ctrl->IsGroupEnabled(cUiFlbFieldMenuItem::kListGroup));
}

}  // namespace
}  // namespace item_menu_screen_test
