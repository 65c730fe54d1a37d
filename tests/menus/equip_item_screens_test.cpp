// The equipment and item screens, opened by their menus: taps reach the menu by index
// (the optimum button inert in mode 1, every place of the information panel as 7 +
// place), the pad groups at their fixed numbers, the simple item screen without tabs,
// the tab and back callbacks (B left to the item menu while its detail view is open), and
// the sort flash that ends by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../screens/common_widget_fixture.h"
#include "../ui/mes_test_support.h"
#include "list_player_input.h"
#include "menus/equip_menu.h"
#include "menus/item_menu.h"
#include "menus/equip_screen.h"
#include "menus/item_screen.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"
#include "support/tap_recorders.h"

namespace equip_item_screens_test {

namespace {

using screenlayout::Names;

using EquipRecorder = taprecorders::DownUpDecide<cEquipMenu>;

// Both overrides write the call down and do not pass it on to cItemMenu, so a tap reported through
// them changes nothing in the menu. The rest of cItemMenu runs as it is: the states, OnTab and the
// list handling are the real ones, which the detail view test relies on.
struct ItemRecorder : cItemMenu {
    std::vector<std::string> seen;
    void OnTapDown(int index) override { seen.push_back("down " + std::to_string(index)); }
    // Writes both the raw tap id and the index, so a test has to build the expected text from the
    // screen's TapId, which is given out at run time.
    void OnTapDecide(int tapId, int index) override {
        seen.push_back("decide " + std::to_string(tapId) + " " + std::to_string(index));
    }
};

// Holds the menu that owns the screen under test. Equip and ItemByMenu open a screen through its
// menu, Item creates one directly, and Callback and ExpectPassive then look at the tap groups the
// screen registered. Tests address those groups by fixed number, so the controller must start
// empty.
class EquipItemScreensTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        // Groups left in the shared controller would take up the fixed numbers, and the simple
        // screen test expects groups 1 and 2 to be absent.
        ctrl->DeleteAllGroups();
    }
    // The menus go first, while the controller and the base fixture's screen manager are still up;
    // then come the groups, and the base fixture last.
    void TearDown() override {
        equipMenu.reset();
        itemMenu.reset();
        ctrl->DeleteAllGroups();
        // The input mode is program-wide state that the detail view test sets to 1; without this
        // line it would carry over into later tests.
        AppSetKeyInputMode(0);
        WidgetTest::TearDown();
    }

    // The equip menu (its calls written down) opened for the member at party position 0:
    // the equipment screen it set up.
    cUiFlbFieldMenuEqu* Equip() {
        // Sixteen records of 37 bytes lie one after another. Record 0 starts with 0 and the other
        // fifteen with 0xFF, which leaves a single character in use. Byte 592 = 16 x 37 is the
        // first one after the records.
        BlockAt(0)[0] = 0;
        for (int c = 1; c < 16; ++c) BlockAt(37 * c)[0] = 0xFF;
        BlockAt(592)[0] = 0x40;
        // Each entry pairs a screen id with the instance names its layout holds. They are
        // registered before the menu starts, because starting it creates the screens. A name that
        // a test passes to Visible has to be in this list.
        Layouts({{cUiFlbFieldMenuEqu::kScreenId,
                  Names({"TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0000", "COMMON_Common_anime_Btn_006_On_Ins0001",
                         "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                         "IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001", "IMG_Btn_006_Ac_Ins0002",
                         "IMG_Btn_024_Off_Ins0000", "MES_CC_hcamp_str_table3_Ins0000", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Parameter_Ins0000", "COMMON_Common_Equ_Ins0000",
                         "COMMON_Common_CharaInfo_Equ_Ins0000", "SCISSOR_Ins0100", "SCISSOR_Ins0101",
                         "AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000", "SCISSOR_Ins0001",
                         "IMG_Scrollbar_00_Ins0000"})},
                 {183, {}},
                 {203, {}},
                 {cUiFlbCommonParameter::kScreenId, {}},
                 {cUiFlbCommonEqu::kScreenId, Names({"AREA_Ins0000"})},
                 {cUiFlbCommonEqu::kCursorScreenId, {}},
                 {cUiFlbCommonCharaInfoEqu::kScreenId, {}},
                 {kFingerRow, {}}});
        // The fixture keeps the menu, so the screen pointer returned here is borrowed and stays
        // usable after the helper returns. The caller checks it for null.
        equipMenu = std::make_unique<EquipRecorder>(0);
        equipMenu->Start();
        return equipMenu->EquipScreen();
    }

    // Builds the item screen without an item menu behind it, so itemMenu stays null and no taps
    // are recorded. The simple form is tested this way; tests that need the menu use ItemByMenu.
    cUiFlbFieldMenuItem* Item(bool simple) {
        Layouts({{cUiFlbFieldMenuItem::kScreenId,
                  Names({"TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0001", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Item_Ins0000", "COMMON_Common_ItemInfo_Ins0000",
                         "COMMON_Common_CharaSelect_Ins0000", "COMMON_Common_CharaSelect_Ins0001",
                         "MES_CC_hcamp_str_table1_Ins0000", "MES_CC_hcamp_str_table560_Ins0000",
                         "MES_LC_hcamp_str_table663_Ins0000", "IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001",
                         "IMG_Btn_006_Ac_Ins0002", "IMG_Btn_006_Off_Ins0002", "IMG_Btn_006_Df_Ins0000"})},
                 {183, {}},
                 {cUiFlbCommonItem::kScreenId, {}},
                 {cUiFlbCommonItemInfo::kScreenId, {}},
                 {cUiFlbCommonCharaSelect::kScreenId, {}},
                 {kFingerRow, {}}});
        const int h = UiCreateScreen(cUiFlbFieldMenuItem::kScreenId, -1, nullptr, 0x800010);
        // The cast gives null when no screen was created or it is of another type. Init is then
        // skipped and the caller's ASSERT_NE ends the test.
        auto* screen = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(h));
        if (screen != nullptr) screen->Init(h, simple);
        return screen;
    }

    // The item menu (its tab calls written down) opened on its touch screen: the item
    // screen it set up.
    cUiFlbFieldMenuItem* ItemByMenu() {
        // Has more than the layouts in Item: the area, scissor and scrollbar instances, an area in
        // the list's own layout, and the list cursor and character status screens. The menu's
        // touch list and ShowCursor work with these.
        Layouts({{cUiFlbFieldMenuItem::kScreenId,
                  Names({"TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0001", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Item_Ins0000", "COMMON_Common_ItemInfo_Ins0000",
                         "COMMON_Common_CharaSelect_Ins0000", "COMMON_Common_CharaSelect_Ins0001",
                         "MES_CC_hcamp_str_table1_Ins0000", "MES_CC_hcamp_str_table560_Ins0000",
                         "MES_LC_hcamp_str_table663_Ins0000", "IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001",
                         "IMG_Btn_006_Ac_Ins0002", "IMG_Btn_006_Off_Ins0002", "IMG_Btn_006_Df_Ins0000",
                         "AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000", "SCISSOR_Ins0001",
                         "IMG_Scrollbar_00_Ins0000"})},
                 {183, {}},
                 {cUiFlbCommonItem::kScreenId, Names({"AREA_Ins0000"})},
                 {cUiFlbCommonItem::kCursorScreenId, {}},
                 {cUiFlbCommonItemInfo::kScreenId, {}},
                 {cUiFlbCommonCharaSelect::kScreenId, {}},
                 {cUiFlbCommonCharaSelectStatus::kScreenId, {}},
                 {kFingerRow, {}}});
        itemMenu = std::make_unique<ItemRecorder>();
        itemMenu->Start();
        return itemMenu->ItemScreen();
    }

    // Runs a group's callback as the controller would.
    bool Callback(int slot, int code, int index = 0, int screen = -1, int tapId = -1) {
        cTapGroupCtrl::cTapGroup* group = ctrl->Group(slot);
        if (group == nullptr || group->callback == nullptr) {
            // The false returned here could satisfy an EXPECT_FALSE in the caller, so the missing
            // callback is recorded as a failure of its own.
            ADD_FAILURE() << "no callback in group " << slot;
            return false;
        }
        return group->callback(group->callbackUser, code, index, screen, tapId);
    }

    // Checks that the group in a slot is a passive button with exactly one tap and the given pad
    // mask. A missing group and one of another type both end at the null check, since the cast of
    // null is null. A failed ASSERT leaves this helper but not the calling test, hence the slot
    // number in the messages.
    void ExpectPassive(int slot, int screen, int tapId, uint32_t mask) {
        auto* passive = dynamic_cast<cTapPassiveButton*>(ctrl->Group(slot));
        ASSERT_NE(passive, nullptr) << slot;
        ASSERT_EQ(passive->entries.size(), 1u) << slot;
        EXPECT_EQ(passive->entries[0].screen, screen) << slot;
        EXPECT_EQ(passive->entries[0].tapId, tapId) << slot;
        EXPECT_EQ(passive->buttonMask, mask) << slot;
    }

    // Borrowed from UiGetTapGroupCtrl and shared by the whole program; the fixture empties it but
    // does not delete it.
    cTapGroupCtrl* ctrl = nullptr;
    std::unique_ptr<EquipRecorder> equipMenu;
    std::unique_ptr<ItemRecorder> itemMenu;
};

TEST_F(EquipItemScreensTest, EquipmentReportsTapsByIndexAndModeOneMakesTheOptimumButtonInert) {
    cUiFlbFieldMenuEqu* screen = Equip();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < cUiFlbFieldMenuEqu::kTaps; ++i) ASSERT_GE(screen->TapId(i), 0) << i;
    EXPECT_FALSE(screen->IsTapEnabled(6));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_006_Ac_Ins0002"));
    ASSERT_NE(screen->CharaInfoPanel(), nullptr);
    // The panel reports its places to the screen, which passes them on to the menu. The
    // PlacePressed, PlaceReleased and PlaceDecided calls further down enter at that point.
    EXPECT_EQ(screen->CharaInfoPanel()->listener, screen);
    // The panels' places in the drawing order, from the screen's own priority.
    ASSERT_NE(screen->ParameterPanel(), nullptr);
    ASSERT_NE(screen->EquipList(), nullptr);
    EXPECT_EQ(screen->ParameterPanel()->priority, screen->priority + 2);
    EXPECT_EQ(screen->EquipList()->priority, screen->priority + 1);
    EXPECT_EQ(screen->CharaInfoPanel()->priority, screen->priority - 2);
    EquipRecorder& menu = *equipMenu;

    screen->SetMode(1);
    // For k = 1, 2, 3 mode 1 expects 358, 358, 356, while mode 0 below expects 356, 358, 356, so
    // the mode changes the sound of k = 1 alone.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(screen->TapSound(screen->TapId(2), k), k == 3 ? 356 : 358) << k;
    EXPECT_TRUE(Visible(screen, "IMG_Btn_024_Off_Ins0000"));
    EXPECT_EQ(screen->CharaInfoPanel()->restricted, 1);
    // The screen takes tap ids and hands indices to the menu. Down, up and decide are all tried
    // because the recorder notes all three, and a single one getting through would show in seen.
    screen->OnTapDown(screen->TapId(2));
    screen->OnTapUp(screen->TapId(2));
    screen->OnTapDecide(screen->TapId(2));
    EXPECT_TRUE(menu.seen.empty()) << "the inert button reaches nobody";
    EXPECT_EQ(screen->CharaInfoPanel()->flashRunning, 0);

    // Still in mode 1: remove all keeps working while the optimum button is inert. Its "decide 3"
    // is the first entry of the list compared below, since seen is not cleared in between.
    screen->OnTapDecide(screen->TapId(3));
    EXPECT_EQ(screen->CharaInfoPanel()->flashRunning, 1) << "remove all starts the release flash";
    screen->SetMode(0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(screen->TapSound(screen->TapId(2), k), k == 2 ? 358 : 356) << k;
    EXPECT_FALSE(Visible(screen, "IMG_Btn_024_Off_Ins0000"));
    screen->OnTapDecide(screen->TapId(2));

    // The information panel's places: 1-5 as 7 + place, place 0 and a tap on no place as 7.
    screen->PlacePressed(0);
    // Plain addition would give 7 - 1 = 6, which is one of the screen's own tap indices, so a tap
    // on no place has to be reported as 7.
    screen->PlacePressed(-1);
    screen->PlaceReleased(5);
    screen->PlaceDecided(3);
    EXPECT_EQ(menu.seen, (std::vector<std::string>{"decide 3", "decide 2", "down 7", "down 7", "up 12", "decide 10"}));

    // Buttons are numbered 0 to 2 here, like the IMG_Btn_006_Ac instances, while their taps have
    // the indices 1 to 3. Selecting one puts out the others.
    screen->SelectButton(2);
    EXPECT_TRUE(Visible(screen, "IMG_Btn_006_Ac_Ins0002"));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_006_Ac_Ins0000"));
    screen->SelectButton(3);
    EXPECT_TRUE(Visible(screen, "IMG_Btn_006_Ac_Ins0002")) << "a button out of range changes nothing";
    // Kept before Release because TapId answers -1 afterwards; the old id is needed to show that
    // the manager has dropped the tap as well.
    const int back = screen->TapId(0);
    screen->Release();
    EXPECT_EQ(screen->TapId(0), -1);
    EXPECT_EQ(mgr->FindTap(screen->handle, back), nullptr);
}

TEST_F(EquipItemScreensTest, EquipmentPadGroupsSitAtTheirNumbers) {
    cUiFlbFieldMenuEqu* screen = Equip();
    ASSERT_NE(screen, nullptr);
    const int own = screen->handle;
    auto* buttons = dynamic_cast<cTapGroupFinger*>(ctrl->Group(0));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->entries.size(), 3u);
    // Cursor position i stands for tap index i + 1, because index 0 is the back tap and has its
    // own passive group.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons->entries[i].tapId, screen->TapId(i + 1));
    EXPECT_EQ(buttons->columns, 3);
    EXPECT_EQ(buttons->fingerAlpha, 128);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    EXPECT_EQ(buttons->GetCursor(), 0);
    // The masks are the keypad bits for B (0x2), L (0x200) and R (0x100), so these taps answer to
    // a key without the cursor being on them.
    ExpectPassive(7, own, screen->TapId(0), 0x2);
    ExpectPassive(3, own, screen->TapId(4), 0x200);
    ExpectPassive(4, own, screen->TapId(5), 0x100);

    // The cursor moving onto a button only sounds; a decide lets the group press it.
    EXPECT_TRUE(Callback(0, 0));
    EXPECT_TRUE(Callback(0, 1));
    EXPECT_FALSE(Callback(0, 2, 1, own, screen->TapId(2)));

    // The list the menu set up.
    ASSERT_NE(dynamic_cast<cTapGroupListTable*>(ctrl->Group(2)), nullptr);
    // The list answers the other way round from the buttons: the cursor's arrival is left to the
    // group and the decide is taken.
    EXPECT_FALSE(Callback(2, 0));
    EXPECT_TRUE(Callback(2, 2)) << "a decide in the list is the menu's";
    screen->Release();
}

// The equipment screen's three buttons are one line for the pad: up or left steps back,
// down or right steps on, wrapping at the ends.
TEST_F(EquipItemScreensTest, TheEquipmentButtonsStepWithEveryArrow) {
    cUiFlbFieldMenuEqu* screen = Equip();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 0);
    ASSERT_EQ(ctrl->GetGroupCursor(0), 0);
    // The rows are one continuous walk, each starting where the last one ended: 0, 1, 2, wrap to
    // 0, wrap back to 2, then 1 and 2. Moving or removing a row changes the cursor expected in
    // those after it.
    const struct {
        uint32_t button;
        int cursor;
    } moves[] = {{kButtonDown, 1}, {kButtonDown, 2}, {kButtonDown, 0}, {kButtonUp, 2}, {kButtonLeft, 1}, {kButtonRight, 2}};
    for (const auto& m : moves) {
        // Goes through pad input instead of Callback, so the controller itself moves the cursor.
        listinput::Pad(m.button);
        EXPECT_EQ(ctrl->GetGroupCursor(0), m.cursor) << "button " << m.button;
    }
    screen->Release();
}

TEST_F(EquipItemScreensTest, SimpleItemScreenHasNoTabsSortOrSelections) {
    // Its heading is message 5806, told apart from its neighbour.
    const mes_test::Bytes overrides = mes_test::OverrideTable({{5806, "Rare"}, {5807, "Other"}});
    ASSERT_EQ(mes_test::RegisterWithOverrides(overrides), 0);
    UiMesMgrInit();
    cUiFlbFieldMenuItem* screen = Item(true);
    // The messages are taken down right after the screen is built and before any assertion on it,
    // so a failing check cannot leave the test texts registered. The heading can still be read
    // later because its text was copied into the screen's instance.
    UiMesMgrShutdown();
    mes_test::Unregister();
    ASSERT_NE(screen, nullptr);
    const CFlbShapeRecord* heading = screen->FindInstance("MES_CC_hcamp_str_table1_Ins0000");
    ASSERT_NE(heading, nullptr);
    // The label is kept inside the instance name, and FlbMesLabelStart gives the offset at which
    // its text begins.
    EXPECT_STREQ(heading->instanceName + FlbMesLabelStart(heading->instanceName), "Rare");
    for (int i = 0; i < cUiFlbFieldMenuItem::kTaps; ++i) EXPECT_EQ(screen->TapId(i), -1) << i;
    EXPECT_TRUE(screen->TapAreas().empty());
    EXPECT_EQ(ctrl->Group(1), nullptr);
    EXPECT_EQ(ctrl->Group(2), nullptr) << "no Select/Start tab switching";
    EXPECT_EQ(screen->CharaSelect(0), nullptr);
    EXPECT_FALSE(Visible(screen, "IMG_Btn_006_Df_Ins0000"));
    EXPECT_FALSE(Visible(screen, "MES_CC_hcamp_str_table560_Ins0000"));
    // The back button's group exists in the simple form too, but with tap id 0 where the
    // registered taps above all answer -1.
    ExpectPassive(7, screen->handle, 0, 0x2);
    EXPECT_FALSE(Callback(7, 2)) << "the back callback acts outside simple mode only";
    screen->Release();
}

TEST_F(EquipItemScreensTest, ItemTabsSwitchAndTheSortFlashEndsAfterFifteenFrames) {
    cUiFlbFieldMenuItem* screen = ItemByMenu();
    ASSERT_NE(screen, nullptr);
    // Starts at 1 because index 0, the back tap, is not registered on this screen and is checked
    // separately below.
    for (int i = 1; i < cUiFlbFieldMenuItem::kTaps; ++i) ASSERT_GE(screen->TapId(i), 0) << i;
    EXPECT_EQ(screen->TapId(0), -1) << "no back tap is registered";
    EXPECT_EQ(UiGetTapSoundMute(), 0) << "the tabs' silent start gives the sounds back";
    EXPECT_EQ(screen->ActiveTab(), 1);
    EXPECT_TRUE(screen->IsTapEnabled(1));
    EXPECT_FALSE(screen->IsTapEnabled(4));
    EXPECT_FALSE(screen->IsTapEnabled(5));
    EXPECT_FALSE(Visible(screen, "MES_LC_hcamp_str_table663_Ins0000"));
    ASSERT_NE(screen->CharaSelect(0), nullptr);
    ASSERT_NE(screen->CharaSelect(1), nullptr);
    EXPECT_EQ(screen->CharaSelect(0)->priority, screen->priority + 32);
    EXPECT_EQ(screen->CharaSelect(0)->enabledMask, 0u);
    EXPECT_EQ(UiIsScreenShown(screen->CharaSelect(1)->handle), 0);
    for (int slot : {3, 4}) EXPECT_NE(dynamic_cast<cTapGroupFinger*>(ctrl->Group(slot)), nullptr) << slot;
    auto* tabs = dynamic_cast<cTapGroupFinger*>(ctrl->Group(1));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->entries.size(), 3u);
    auto* tabSwitch = dynamic_cast<cTapGroupTable*>(ctrl->Group(2));
    ASSERT_NE(tabSwitch, nullptr);
    EXPECT_EQ(tabSwitch->IsPassive(), 1);
    // Mask 4 is Select and steps to the previous row, mask 8 is Start and steps to the next.
    EXPECT_EQ(tabSwitch->previousRowMask, 4u);
    EXPECT_EQ(tabSwitch->nextRowMask, 8u);

    ItemRecorder& menu = *itemMenu;
    // Start moves the switch onto the Rare tab, which decides it at once.
    EXPECT_TRUE(Callback(2, 0, 1, screen->handle, screen->TapId(3)));
    EXPECT_EQ(screen->ActiveTab(), 3);
    // Tab n lights instance n - 1: tab 3 lights Ac_Ins0002, tab 1 Ac_Ins0000, and Sort, index 2,
    // flashes Ac_Ins0001.
    EXPECT_TRUE(Visible(screen, "IMG_Btn_006_Ac_Ins0002"));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_006_Ac_Ins0000"));
    screen->SelectTab(2);
    EXPECT_EQ(screen->ActiveTab(), 3) << "only the two tabs can be selected";

    screen->OnTapDecide(screen->TapId(2));
    ASSERT_FALSE(menu.seen.empty()) << "the sort tab reaches the menu";
    // Compares the last entry alone, so anything recorded while the menu opened or the tabs
    // switched does not matter.
    EXPECT_EQ(menu.seen.back(), "decide " + std::to_string(screen->TapId(2)) + " 2");
    EXPECT_EQ(screen->SortFlash(), 15);
    EXPECT_TRUE(Visible(screen, "IMG_Btn_006_Ac_Ins0001"));
    // Runs frames 1 to 14 of the 15, so the button must still be lit after the loop; the single
    // Update below is the fifteenth and puts it out.
    for (int frame = 1; frame < 15; ++frame) screen->Update();
    EXPECT_TRUE(Visible(screen, "IMG_Btn_006_Ac_Ins0001"));
    screen->Update();
    EXPECT_FALSE(Visible(screen, "IMG_Btn_006_Ac_Ins0001")) << "the flash ends without a further tap";
    screen->Release();
}

TEST_F(EquipItemScreensTest, ItemTabAndBackCallbacks) {
    cUiFlbFieldMenuItem* screen = ItemByMenu();
    ASSERT_NE(screen, nullptr);
    cUiFlbCommonItem* list = screen->ItemList();
    ASSERT_NE(list, nullptr);

    // The tab callback: with an empty inventory the Use tab only sounds and locks.
    EXPECT_TRUE(Callback(1, 0));
    // Group 1 counts its entries from 0: Use, Sort, Rare, which are tap indices 1, 2 and 3.
    EXPECT_TRUE(Callback(1, 2, 0));
    // The Select/Start switch is left on the row of the other tab: row 1, which leads to tab 3,
    // after Use, and row 0 after Rare.
    EXPECT_EQ(ctrl->GetGroupCursor(2), 1);
    // Read the flag by its value here, not its name: 1 while the list is locked, 0 once it is
    // unlocked.
    EXPECT_EQ(list->selectHooksEnabled, 1) << "the list is locked";
    EXPECT_FALSE(Callback(1, 2, 1)) << "Sort is not consumed on the Use tab";
    screen->SelectTab(3);
    // Also sets up the back checks below, which need the list's group 0 to be the current one.
    EXPECT_TRUE(Callback(1, 2, 2));
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0) << "the Rare tab enters the list";
    EXPECT_EQ(ctrl->GetGroupCursor(2), 0);

    // The back callback, with the pad cursor in the list and both selections shown.
    list->ShowCursor();
    EXPECT_TRUE(Callback(7, 0));
    EXPECT_EQ(UiIsScreenShown(list->cursorScreen), 0);
    screen->CharaSelect(0)->Show();
    screen->CharaSelect(1)->Show();
    // One back from the list does four things: it hides both character selections, unlocks the
    // list and returns the pad to the tabs, group 1. That last step is why the same call is
    // refused a few lines on.
    EXPECT_TRUE(Callback(7, 2));
    EXPECT_EQ(UiIsScreenShown(screen->CharaSelect(0)->handle), 0);
    EXPECT_EQ(UiIsScreenShown(screen->CharaSelect(1)->handle), 0);
    EXPECT_EQ(list->selectHooksEnabled, 0) << "the list is unlocked";
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    EXPECT_FALSE(Callback(7, 2)) << "outside the list the menu handles the back";
    screen->Release();
}

TEST_F(EquipItemScreensTest, ItemBackIsLeftToTheMenuWhileTheDetailViewIsOpen) {
    RomImageSandbox rom;
    // The item record and the inventory entry are in place before the menu opens, so the list it
    // builds contains the weapon.
    itemrom::ItemRecord().Kind(1).Plant(10);  // a weapon: deciding it opens its detail view
    AppSetInventoryEntry(1, 10, 1);
    cUiFlbFieldMenuItem* screen = ItemByMenu();
    ASSERT_NE(screen, nullptr);
    ItemRecorder& menu = *itemMenu;
    // The menu needs two runs of its state function after opening to reach the Use list; the
    // assertion below stops the test if that changes.
    menu.RunState();
    menu.RunState();
    ASSERT_EQ(menu.StateWord(), kItemMenuUseList);

    // The pad cursor in the list, on the weapon: its decide opens the detail view.
    AppSetKeyInputMode(1);
    // List position 1 matches inventory entry 1, where the weapon was put.
    ctrl->SelectGroup(cUiFlbFieldMenuItem::kListGroup, 1);
    listinput::Pad(kButtonConfirm);
    // The recorder swallows OnTapDecide, yet the state changes, so a pad decide in the list
    // reaches the menu by another way.
    ASSERT_EQ(menu.StateWord(), kItemMenuDetail);
    // Makes sure the refusal that follows comes from the open detail view: with the cursor outside
    // the list the callback would answer false as well.
    ASSERT_EQ(ctrl->GetCurrentGroup(), cUiFlbFieldMenuItem::kListGroup);
    EXPECT_FALSE(Callback(7, 2)) << "B is the menu's while the detail view is open";
    // Closes the view through the menu itself. The group stays the same, so the menu's state is
    // what turns the answer to the same B from false to true.
    menu.OnTab(0);
    ASSERT_EQ(menu.StateWord(), kItemMenuUseList);
    EXPECT_TRUE(Callback(7, 2)) << "with the view closed the back callback takes B";
    screen->Release();
}

}  // namespace

}  // namespace equip_item_screens_test
