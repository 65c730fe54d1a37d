// The abilities, status and command-setting screens: taps reach the menu that opened the
// screen by index, pad groups at their fixed numbers, a hidden command button that never
// lights up and whose pad entry is skipped, a status decide without second effect, the
// command slots that never show the value 18, and a command-setting screen that destroys
// itself on release.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../screens/common_widget_fixture.h"
#include "list_player_input.h"
#include "menus/status_menu.h"
#include "special_menu_layouts.h"
#include "status_menu_layouts.h"
#include "support/rom_image.h"
#include "touch_menu_fixture.h"
#include "store/buttons.h"
#include "menus/special_menu.h"
#include "screens/common_chara_info.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "menus/special_status_screens.h"
#include "ui/tap_group.h"
#include "ui/tap_screen.h"
#include "support/tap_recorders.h"

namespace special_status_screens_test {

namespace {

using screenlayout::Joined;
using screenlayout::Names;
using screenlayout::Numbered;

using SpecialRecorder = taprecorders::DownUpDecide<cSpecialMenu>;

// The status menu with the calls its screen makes on it written down instead of run.
struct StatusRecorder : cStatusMenu {
    using cStatusMenu::cStatusMenu;
    // Downs and decides share one list, so a test can check their order as well as their
    // arguments. Neither override calls the base class, so the menu does not react to the tap
    // while the screen is being tested.
    std::vector<std::string> seen;
    void OnTapDown(int index) override { seen.push_back("down " + std::to_string(index)); }
    void OnTapDecide(int index) override { seen.push_back("decide " + std::to_string(index)); }
};

// Base for tests that create a screen directly, without a menu behind it. The group controller and
// the key input mode are shared by the whole process, so each test starts with no groups and
// leaves neither groups nor pad mode behind.
class SpecialStatusScreensTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        // The tests look groups up by fixed slot number, so a group left from earlier would be
        // mistaken for one that the screen under test had made.
        ctrl->DeleteAllGroups();
    }
    void TearDown() override {
        ctrl->DeleteAllGroups();
        // Some tests end in pad mode (1). The mode outlives the screen, so it goes back to 0 here
        // for the next test.
        AppSetKeyInputMode(0);
        WidgetTest::TearDown();
    }

    // Registers the layouts of the screen and of the child screens it needs before creating it,
    // then runs Init with the new handle. The result is null if creation fails or gives another
    // type, so callers assert on it first.
    cUiFlbFieldMenuSpecial* Special() {
        Layouts({{cUiFlbFieldMenuSpecial::kScreenId,
                  Joined({Numbered("TAP_Ins", 10, 15), Numbered("TAP_Ins", 20, 21), Numbered("TAP_Ins", 30, 31),
                          Numbered("IMG_Btn_011_Ac_Ins", 0, 2), Numbered("IMG_Btn_002_Ac_Ins", 0, 2),
                          Numbered("IMG_Btn_002_Df_Ins", 0, 2), Numbered("IMG_Btn_002_Off_Ins", 0, 2),
                          Numbered("MES_CC_h_com_mes_Ins", 0, 2),
                          Names({"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000",
                                 "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", "COMMON_Common_Item_Ins0000",
                                 "COMMON_Common_CharaSelect_Ins0000", "COMMON_Common_CharaSelect_Ins0001",
                                 "COMMON_Common_CharaInfo_Special_Ins0000"})})},
                 {203, {}},
                 {204, {}},
                 {cUiFlbCommonItem::kScreenId, {}},
                 {cUiFlbCommonCharaSelect::kScreenId,
                  Joined({Numbered("TAP_Ins", 0, 4), Numbered("COMMON_Common_anime_Btn_CharaSelect_00_On_Ins", 0, 3),
                          Names({"COMMON_Common_anime_Btn_012_On_Ins0000"})})},
                 {205, {}},
                 {189, {}},
                 {cUiFlbCommonCharaInfoSpecial::kScreenId, {}},
                 {kFingerRow, {}}});
        const int h = UiCreateScreen(cUiFlbFieldMenuSpecial::kScreenId, -1, nullptr, 0x800010);
        auto* screen = dynamic_cast<cUiFlbFieldMenuSpecial*>(UiGetScreen(h));
        if (screen != nullptr) screen->Init(h);
        return screen;
    }

    // Opens the command-setting screen over three slots (instances 0 to 2) and fifteen grid
    // positions (instances 10 to 24, so position p is instance p + 10). Set the command bytes and
    // the key input mode before calling this: the mode in force at Init decides whether the cursor
    // starts on the slots or on the grid.
    cUiFlbFieldMenuStatusZire* Zire() {
        std::vector<screenlayout::Instance> names = Joined(
            {Numbered("TAP_Ins", 0, 2), Numbered("TAP_Ins", 10, 24), Names({"TAP_Ins0030"}),
             Numbered("COMMON_Common_anime_Btn_010_On_Ins", 0, 2),
             Numbered("COMMON_Common_anime_Btn_010_On_Ins", 10, 24), Numbered("COMMON_Common_anime_Cur_S_Ins", 0, 2),
             Numbered("COMMON_Common_anime_Cur_S_Ins", 10, 24)});
        Layouts({{cUiFlbFieldMenuStatusZire::kScreenId, names}, {187, {}}, {kFingerRow, {}}});
        const int h = UiCreateScreen(cUiFlbFieldMenuStatusZire::kScreenId, -1, nullptr, 0x800010);
        auto* screen = dynamic_cast<cUiFlbFieldMenuStatusZire*>(UiGetScreen(h));
        if (screen != nullptr) screen->Init(h);
        return screen;
    }

    // The command bytes of the command-setting screen's character.
    static void Commands(MenuGameData& data, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        // Writes straight into the live record, so GetCommands and a screen opened later see the
        // change. The four command bytes are 22 to 25, in slot order.
        uint8_t* record = data.Record(cUiFlbFieldMenuStatusZire::kCharacter);
        record[22] = a;
        record[23] = b;
        record[24] = c;
        record[25] = d;
    }

    // The ASSERT leaves only this helper, not the calling test, so the test goes on after a
    // missing group. The slot number is printed with each failure to tell the calls apart.
    void ExpectPassive(int slot, int tapId, uint32_t mask) {
        auto* passive = dynamic_cast<cTapPassiveButton*>(ctrl->Group(slot));
        ASSERT_NE(passive, nullptr) << slot;
        EXPECT_EQ(passive->entries.at(0).tapId, tapId) << slot;
        EXPECT_EQ(passive->buttonMask, mask) << slot;
    }

    // Borrowed from the UI in SetUp, never deleted here.
    cTapGroupCtrl* ctrl = nullptr;
};

TEST_F(SpecialStatusScreensTest, AbilitiesReportByIndexAndAHiddenCommandButtonNeverLightsUp) {
    cUiFlbFieldMenuSpecial* screen = Special();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < cUiFlbFieldMenuSpecial::kTaps; ++i) ASSERT_GE(screen->TapId(i), 0) << i;
    EXPECT_TRUE(screen->IsTapEnabled(8));
    EXPECT_FALSE(screen->IsTapEnabled(9));
    EXPECT_FALSE(screen->IsTapEnabled(10));
    auto* buttons = dynamic_cast<cTapGroupFinger*>(ctrl->Group(1));
    ASSERT_NE(buttons, nullptr);
    // The group holds only the command buttons, which are taps 1 to 6, so entry = button - 1. The
    // starting cursor 1 therefore stands on button 2, and button 5 is entry 4.
    EXPECT_EQ(buttons->entries.size(), 6u);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    EXPECT_EQ(buttons->GetCursor(), 1);
    ExpectPassive(7, screen->TapId(0), 0x2);
    ExpectPassive(2, screen->TapId(7), 0x200);
    ExpectPassive(3, screen->TapId(8), 0x100);
    // Both selection groups must return false from their callback for event 0, so that the event
    // is not taken as handled by the screen.
    for (int slot : {4, 5}) {
        auto* selection = dynamic_cast<cTapGroupFinger*>(ctrl->Group(slot));
        ASSERT_NE(selection, nullptr) << slot;
        EXPECT_EQ(selection->entries.size(), 5u) << slot;
        EXPECT_FALSE(selection->callback(selection->callbackUser, 0, 0, -1, -1)) << "the selections only sound";
    }

    // Buttons 4 to 6 use the Btn_002 pictures numbered button - 4, so hiding button 5 must take
    // away picture 0001 as well as pad entry 4.
    screen->SetCommandButton(5, false);
    EXPECT_FALSE(buttons->IsEntryEnabled(4)) << "the pad skips a hidden command button";
    EXPECT_FALSE(Visible(screen, "IMG_Btn_002_Df_Ins0001"));
    // Selecting the hidden button must light neither its own picture nor the first button's.
    screen->SelectButton(5);
    EXPECT_FALSE(Visible(screen, "IMG_Btn_002_Ac_Ins0001"));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_011_Ac_Ins0000"));
    screen->SetCommandButton(5, true);
    EXPECT_TRUE(buttons->IsEntryEnabled(4));
    // 7 and 3 lie just outside the buttons that can be hidden, 4 to 6. Both calls must be ignored;
    // without the range check they would reach entries 6 and 2.
    screen->SetCommandButton(7, false);
    screen->SetCommandButton(3, false);
    for (int entry = 0; entry < 6; ++entry) EXPECT_TRUE(buttons->IsEntryEnabled(entry)) << "out of range: " << entry;
    // The same call that had no effect while button 5 was hidden now lights it, so hiding leaves
    // nothing behind once the button is shown again.
    screen->SelectButton(5);
    EXPECT_TRUE(Visible(screen, "IMG_Btn_002_Ac_Ins0001"));

    // Deciding on a button also moves the highlight: button 2 lights Btn_011 picture 2 - 1 = 0001,
    // and the picture of button 5 goes dark, since one button is lit at a time.
    screen->OnTapDecide(screen->TapId(2));
    EXPECT_TRUE(Visible(screen, "IMG_Btn_011_Ac_Ins0001"));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_002_Ac_Ins0001"));

    // The list group is looked up in slot 0 only after this call, which sets the list up.
    screen->SetUpList(4, 3, 86, 3);
    auto* list = dynamic_cast<cTapGroupListTable*>(ctrl->Group(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(screen->List()->GetListKind(), 2);
    EXPECT_FALSE(list->callback(list->callbackUser, 0, 0, -1, -1));
    // The second argument is the event: 0 is left alone and gives false, while 2, a decide, gives
    // true.
    EXPECT_TRUE(list->callback(list->callbackUser, 2, 0, -1, -1)) << "a decide in the list is the menu's";
    // Groups 2 and 3 are the ones checked above with masks 0x200 and 0x100; one call switches
    // both.
    screen->SetArrowGroupsEnabled(false);
    EXPECT_FALSE(ctrl->IsGroupEnabled(2));
    EXPECT_FALSE(ctrl->IsGroupEnabled(3));
    // Release gives up the tap ids but leaves the object alive, so reading TapId afterwards is
    // valid here. The command-setting screen differs: its pointer is dead after Release.
    screen->Release();
    EXPECT_EQ(screen->TapId(0), -1);
}

// The six ability buttons are one line for the pad: up or left steps back, down or right
// steps on, wrapping at the ends.
TEST_F(SpecialStatusScreensTest, TheAbilityButtonsStepWithEveryArrow) {
    cUiFlbFieldMenuSpecial* screen = Special();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 1);
    ASSERT_EQ(ctrl->GetGroupCursor(1), 1);
    // The rows build on each other: each cursor is the result of all presses so far, starting from
    // 1. The last row steps back from 0 and lands on 5, so rows cannot be reordered or removed
    // alone.
    const struct {
        uint32_t button;
        int cursor;
    } moves[] = {{kButtonDown, 2}, {kButtonRight, 3}, {kButtonUp, 2}, {kButtonLeft, 1}, {kButtonUp, 0}, {kButtonUp, 5}};
    for (const auto& m : moves) {
        listinput::Pad(m.button);
        EXPECT_EQ(ctrl->GetGroupCursor(1), m.cursor) << "button " << m.button;
    }
    screen->Release();
}

TEST_F(SpecialStatusScreensTest, StatusTapsSitAtTheirGroupsAndTheSecondPageHidesTheLeftArrow) {
    Layouts(
        {{cUiFlbFieldMenuStatus::kScreenId,
          Joined({Numbered("TAP_Ins", 1, 3),
                  Names({"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                         "COMMON_Common_Status_Ins0000", "COMMON_Common_Parameter_Ins0000",
                         "COMMON_Common_anime_Btn_008_On_Ins0000", "IMG_Win_FieldMenu_Status_00_Ins0000",
                         "IMG_Win_FieldMenu_Status_00_Ins0001", "IMG_Btn_Arrow_Left_00_Ins0000"})})},
         {203, {}},
         {185, {}},
         {cUiFlbCommonStatus::kScreenId, {}},
         {cUiFlbCommonParameter::kScreenId, {}},
         {kFingerRow, {}}});
    const int h = UiCreateScreen(cUiFlbFieldMenuStatus::kScreenId, -1, nullptr, 0x800010);
    auto* screen = dynamic_cast<cUiFlbFieldMenuStatus*>(UiGetScreen(h));
    ASSERT_NE(screen, nullptr);
    screen->Init(h, h);
    for (int i = 0; i < cUiFlbFieldMenuStatus::kTaps; ++i) ASSERT_GE(screen->TapId(i), 0) << i;
    ASSERT_NE(screen->StatusPanel(), nullptr);
    // Slot 7 and mask 0x2 match the abilities screen, but the 0x200 and 0x100 groups sit one slot
    // lower here, at 1 and 2.
    ExpectPassive(7, screen->TapId(0), 0x2);
    ExpectPassive(1, screen->TapId(1), 0x200);
    ExpectPassive(2, screen->TapId(2), 0x100);
    ASSERT_NE(dynamic_cast<cTapGroupFinger*>(ctrl->Group(0)), nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);

    // Tap 1 belongs to group 1 and tap 2 to group 2, so checking the tap of one arrow and the
    // group of the other covers both arrows and both effects of the call.
    screen->DisableArrows();
    EXPECT_FALSE(screen->IsTapEnabled(1));
    EXPECT_FALSE(ctrl->IsGroupEnabled(2));
    // The two window pictures are swapped, not stacked: 0000 must go when 0001 appears. Tap 4 is
    // switched off along with the page change.
    screen->ShowSecondPage();
    EXPECT_FALSE(Visible(screen, "IMG_Win_FieldMenu_Status_00_Ins0000"));
    EXPECT_TRUE(Visible(screen, "IMG_Win_FieldMenu_Status_00_Ins0001"));
    EXPECT_FALSE(Visible(screen, "IMG_Btn_Arrow_Left_00_Ins0000"));
    EXPECT_FALSE(screen->IsTapEnabled(4));
    screen->Release();
}

// The abilities screen as the special menu opens it for the member at party position 0.
class AbilitiesScreenTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        Layouts(special_menu_layouts::MenuScreens());
        // Byte 0 is set to 0xFF in all sixteen records first, and record 0 is then zeroed, so it
        // alone differs. In the other order the loop would overwrite the prepared record.
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        uint8_t* r = RecordOf(0);
        std::memset(r, 0, kMenuRecordSize);
        // Only the first command slot is filled, with command 2; 255 in the remaining bytes means
        // an empty slot.
        r[22] = 2;
        for (int k = 23; k < 26; ++k) r[k] = 255;
        for (int k = 30; k < 37; ++k) r[k] = 255;
        Join(0, 0);
    }
    void TearDown() override {
        // The menu goes first, while the fixture it was built on still stands. The cursor memory
        // lives outside the menu object, so it is reset separately to keep one test's cursor out
        // of the next.
        menu.reset();
        SpecialResetCursorMemory();
        MenuTouchTest::TearDown();
    }

    RomImageSandbox rom_;
    std::unique_ptr<SpecialRecorder> menu;
    SpecialRunRecord record;
};

TEST_F(AbilitiesScreenTest, TheAbilitiesScreenReportsItsTapsByIndexToTheMenu) {
    menu = std::make_unique<SpecialRecorder>(0x30000u);
    // One step is enough to open the menu. It also creates the abilities screen, so specialScreen
    // may be read only after it.
    ASSERT_EQ(menu->Step(record), 0x01000000u);
    cUiFlbFieldMenuSpecial* screen = menu->specialScreen;
    ASSERT_NE(screen, nullptr);
    menu->seen.clear();  // the opening's own press on its first command button
    screen->OnTapDown(screen->TapId(7));
    screen->OnTapUp(screen->TapId(7));
    screen->OnTapDecide(screen->TapId(2));
    // -5 is no tap of this screen. The decide is still passed on, with index -1, so the menu must
    // be ready to receive -1.
    screen->OnTapDecide(-5);
    EXPECT_EQ(menu->seen, (std::vector<std::string>{"down 7", "up 7", "decide 2", "decide -1"}));
}

// The status screen as the status menu opens it for the member at party position 0.
class StatusScreenTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        ctrl->DeleteAllGroups();
        Layouts(status_menu_layouts::MenuScreens(
            Joined({Numbered("TAP_Ins", 0, 3),
                    Names({"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                           "COMMON_Common_Status_Ins0000", "COMMON_Common_Parameter_Ins0000",
                           "COMMON_Common_anime_Btn_008_On_Ins0000", "IMG_Win_FieldMenu_Status_00_Ins0000",
                           "IMG_Win_FieldMenu_Status_00_Ins0001", "IMG_Btn_Arrow_Left_00_Ins0000", "SCISSOR_Ins0100",
                           "SCISSOR_Ins0101", "COMMON_Common_CharaInfo_Status_Ins0000"})})));
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        uint8_t* r = RecordOf(0);
        std::memset(r, 0, kMenuRecordSize);
        // Unlike the abilities fixture, all four command bytes are empty here.
        for (int k = 22; k < 26; ++k) r[k] = 255;
        for (int k = 30; k < 37; ++k) r[k] = 255;
        Join(0, 0);
    }
    void TearDown() override {
        // Destroys the menu before the base fixture takes down what the menu was using.
        menu.reset();
        MenuTouchTest::TearDown();
    }
    cTapGroupCtrl* ctrl = nullptr;
    std::unique_ptr<StatusRecorder> menu;
    StatusRunRecord record;
};

TEST_F(StatusScreenTest, StatusDecideShowsNoSecondEffectAndTheCommandTapLeadsThePad) {
    menu = std::make_unique<StatusRecorder>(0x60000u);
    ASSERT_EQ(menu->Step(record), 0x01000000u);
    cUiFlbFieldMenuStatus* screen = menu->statusObject;
    ASSERT_NE(screen, nullptr);
    // The decide reaches the menu as index 3, but the command effect stays hidden; it is EnableTap
    // below that shows it.
    screen->OnTapDecide(screen->TapId(3));
    EXPECT_EQ(UiIsScreenShown(screen->CommandEffect()), 0) << "no second effect on a decide";

    // Tap 3 is what the pad stands on, so disabling it leaves no current group (-1), and enabling
    // it makes group 0 current again.
    screen->DisableTap(3);
    EXPECT_EQ(ctrl->GetCurrentGroup(), -1);
    EXPECT_FALSE(screen->IsTapEnabled(3));
    screen->EnableTap(3);
    EXPECT_TRUE(screen->IsTapEnabled(3));
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    EXPECT_EQ(UiIsScreenShown(screen->CommandEffect()), 1);
    // The test never calls OnTapDown. The "down 3" comes from switching the tap off and on, so
    // enabling it counts as a press for the menu.
    EXPECT_EQ(menu->seen, (std::vector<std::string>{"decide 3", "down 3"}));
    screen->HideEffects();
    EXPECT_EQ(UiIsScreenShown(screen->CommandEffect()), 0);
}

TEST_F(SpecialStatusScreensTest, CommandSlotsSkipEighteenAndFollowTheGrid) {
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    Commands(*data, 0x05, 18, 0x30, 0xFF);
    uint8_t commands[4] = {};
    // GetCommands needs no screen; it reads the character's record. 18 is dropped and later bytes
    // move up, so 05, 18, 30, FF become 05, 30, FF. The count 3 includes the empty slot.
    ASSERT_EQ(cUiFlbFieldMenuStatusZire::GetCommands(commands), 3);
    EXPECT_EQ(commands[0], 0x05);
    EXPECT_EQ(commands[1], 0x30) << "18 is never a slot";
    EXPECT_EQ(commands[2], 0xFF);

    struct Case {
        int position, command;
        const char* picture;
        const char* label;
    };
    // The picture number is position + 10. Position 14 and both out-of-range positions give
    // command 0xFF, so the command alone cannot tell them apart; the null picture and label can.
    // EXPECT_STREQ accepts null only against null.
    for (const Case& c : {Case{0, 0x00, "IMG_Btn_010_Df_Ins0010", "MES_LC_h_com_mes00_Ins0000"},
                          Case{2, 0x01, "IMG_Btn_010_Df_Ins0012", "MES_LC_h_com_mes01_Ins0000"},
                          Case{12, 0x13, "IMG_Btn_010_Df_Ins0022", "MES_LC_h_com_mes13_Ins0000"},
                          Case{14, 0xFF, "IMG_Btn_010_Df_Ins0024", "MES_LC_hcamp_str_table588_Ins0000"},
                          Case{15, 0xFF, nullptr, nullptr}, Case{-1, 0xFF, nullptr, nullptr}}) {
        EXPECT_EQ(cUiFlbFieldMenuStatusZire::CommandOfPosition(c.position), c.command) << c.position;
        EXPECT_STREQ(cUiFlbFieldMenuStatusZire::PictureOfPosition(c.position), c.picture) << c.position;
        EXPECT_STREQ(cUiFlbFieldMenuStatusZire::LabelOfPosition(c.position), c.label) << c.position;
    }

    cUiFlbFieldMenuStatusZire* screen = Zire();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CursorMode(), 1) << "touch mode starts on the grid";
    // Drawing order: the slots' press effects just over the screen, both cursors over them.
    for (int s = 0; s < cUiFlbFieldMenuStatusZire::kSlots; ++s) {
        const UiTapArea* area = screen->FindTapArea(screen->SlotTap(s));
        ASSERT_NE(area, nullptr) << s;
        ASSERT_NE(UiGetScreen(area->effect1), nullptr) << s;
        EXPECT_EQ(UiGetScreen(area->effect1)->priority, screen->priority + 1) << s;
    }
    EXPECT_EQ(UiGetScreen(screen->SlotCursor())->priority, screen->priority + 2);
    EXPECT_EQ(UiGetScreen(screen->GridCursor())->priority, screen->priority + 2);
    // Every position gets its command before BuildGridGroup runs, and the group then holds one
    // entry for each of the fifteen.
    for (int p = 0; p < cUiFlbFieldMenuStatusZire::kPositions; ++p)
        screen->AddCommand(p, cUiFlbFieldMenuStatusZire::CommandOfPosition(p));
    screen->BuildGridGroup();
    ASSERT_NE(ctrl->Group(1), nullptr);
    EXPECT_EQ(ctrl->Group(1)->GetEntryCount(), 15);
    ExpectPassive(7, screen->BackTap(), 0x2);

    screen->SelectSlot(0);  // command 5: position 3
    EXPECT_EQ(screen->CurrentSlot(), 0);
    EXPECT_EQ(screen->CurrentPosition(), 3);
    screen->SelectSlot(1);  // command 0x30: in no position, the grid stays
    EXPECT_EQ(screen->CurrentSlot(), 1);
    EXPECT_EQ(screen->CurrentPosition(), 3);
    screen->SelectSlot(2);  // empty: the last position
    EXPECT_EQ(screen->CurrentPosition(), 14);
    // Starting from slot 2 and position 14, each call uses the first number past the end: 15 for
    // positions, 3 for slots.
    screen->AddCommand(15, 0x00);
    screen->SelectPosition(15);
    screen->SelectSlot(3);
    EXPECT_EQ(screen->CurrentPosition(), 14) << "positions and slots out of range change nothing";
    EXPECT_EQ(screen->CurrentSlot(), 2);
    EXPECT_EQ(ctrl->Group(1)->GetEntryCount(), 15);

    // A touch on a grid command chooses it; the back tap asks to close.
    screen->OnTapDown(screen->GridTap(5));
    EXPECT_EQ(screen->CurrentPosition(), 5);
    EXPECT_EQ(screen->commandChosen, 1);
    // The back tap only sets closeRequested. The screen stays up until Release is called.
    screen->OnTapDecide(screen->BackTap());
    EXPECT_EQ(screen->closeRequested, 1);

    // The handle is copied first because Release destroys the object, after which reading
    // screen->handle would be use of freed memory.
    const int own = screen->handle;
    screen->Release();
    EXPECT_EQ(UiGetScreen(own), nullptr) << "release destroys the screen itself";
}

TEST_F(SpecialStatusScreensTest, CommandSettingByPadMovesBetweenSlotsAndGrid) {
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    Commands(*data, 0x0A, 0x02, 0xFF, 0xFF);
    AppCreateInputObjects();
    // Set before the screen is created, so that it starts on the slots (cursor mode 0) with the
    // grid cursor hidden.
    AppSetKeyInputMode(1);
    cUiFlbFieldMenuStatusZire* screen = Zire();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CursorMode(), 0);
    EXPECT_EQ(UiIsScreenShown(screen->GridCursor()), 0);
    for (int p = 0; p < cUiFlbFieldMenuStatusZire::kPositions; ++p)
        screen->AddCommand(p, cUiFlbFieldMenuStatusZire::CommandOfPosition(p));
    screen->BuildGridGroup();
    // Slot 0 holds 0x0A, which sits at position 7. In touch mode the same call moves the grid
    // there; by pad it stays at 0 until the slot is decided on.
    screen->SelectSlot(0);
    EXPECT_EQ(screen->CurrentPosition(), 0) << "slot selection leaves the grid alone";

    // By pad, choosing takes two decides. The first, on a slot, moves the cursor to that slot's
    // command in the grid and makes group 1 current; the second, on a grid tap, sets commandChosen
    // and returns to the slots in group 0.
    screen->OnTapDecide(screen->SlotTap(1));  // command 2: position 1
    EXPECT_EQ(screen->CursorMode(), 1);
    EXPECT_EQ(screen->CurrentPosition(), 1);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    screen->OnTapDecide(screen->GridTap(7));
    EXPECT_EQ(screen->commandChosen, 1);
    EXPECT_EQ(screen->CursorMode(), 0);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    // Enters the grid again so that the back tap has a level to leave. Only a back tap on the
    // slots asks to close.
    screen->OnTapDecide(screen->SlotTap(0));
    screen->OnTapDecide(screen->BackTap());  // back from the grid to the slots
    EXPECT_EQ(screen->CursorMode(), 0);
    EXPECT_EQ(screen->closeRequested, 0);
    screen->OnTapDecide(screen->BackTap());
    EXPECT_EQ(screen->closeRequested, 1);
    screen->Release();
}

TEST_F(SpecialStatusScreensTest, CommandSettingTurnsToThePadOnADirectionButton) {
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    Commands(*data, 0x0A, 0x02, 0xFF, 0xFF);
    AppCreateInputObjects();
    AppSetKeyInputMode(0);
    cUiFlbFieldMenuStatusZire* screen = Zire();
    ASSERT_NE(screen, nullptr);
    for (int p = 0; p < cUiFlbFieldMenuStatusZire::kPositions; ++p)
        screen->AddCommand(p, cUiFlbFieldMenuStatusZire::CommandOfPosition(p));
    screen->BuildGridGroup();
    screen->SelectSlot(0);
    ASSERT_EQ(screen->CurrentPosition(), 7);
    // Update reads this shared state, so the test writes presses into it directly. It is cleared
    // before and after use, or a leftover button would count in the next update.
    auto* buttons = const_cast<ButtonState*>(AppGetButtonState());

    // Back on the slots by pad, then a touch: the grid cursor comes back.
    AppSetKeyInputMode(1);
    screen->OnTapDecide(screen->SlotTap(0));
    screen->OnTapDecide(screen->BackTap());
    ASSERT_EQ(screen->CursorMode(), 0);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 0);
    AppSetKeyInputMode(0);
    // Update compares the key input mode with the cursor mode: mode 0 while the cursor is on the
    // slots brings the grid cursor back without any tap.
    screen->Update();
    EXPECT_EQ(screen->CursorMode(), 1);
    EXPECT_EQ(UiIsScreenShown(screen->GridCursor()), 1);

    // A group made current by touch is left, the grid following group 1's cursor.
    ctrl->SetGroupCursor(1, 9);
    // The cursor is put on 9 before the group becomes current, because the next Update copies it
    // into the grid position and then leaves the group (-1).
    ctrl->SetCurrentGroup(1);
    screen->Update();
    EXPECT_EQ(ctrl->GetCurrentGroup(), -1);
    EXPECT_EQ(screen->CurrentPosition(), 9);

    // With no group current, A alone changes nothing; a direction button turns to the pad.
    *buttons = ButtonState{};
    buttons->pressed = 0x1;
    screen->Update();
    EXPECT_EQ(AppIsKeyInputMode(), 0);
    buttons->pressed = 0x80;
    screen->Update();
    *buttons = ButtonState{};
    // The direction press is used up by the switch to pad mode: group 1 becomes current with its
    // cursor still on 9, the position chosen by touch, and does not move one step further.
    EXPECT_EQ(AppIsKeyInputMode(), 1);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    EXPECT_EQ(ctrl->GetGroupCursor(1), 9);
    screen->Release();
}

}  // namespace

}  // namespace special_status_screens_test
