// The state report that end-to-end tests read from the running program.
#include <gtest/gtest.h>

#include "../menus/list_player_input.h"
#include "../screens/common_widget_fixture.h"
#include "../ui/flb_test_support.h"
#include "../ui/mes_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "app/app.h"
#include "app/state_report.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/parts/battle_views.h"
#include "game/battle/place_bits.h"
#include "store/buttons.h"
#include "store/display.h"
#include "store/inventory.h"
#include "store/param_record.h"
#include "screens/shop_screen.h"
#include "screens/shop_widgets.h"
#include "support/held_keys.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"
#include "support/shop_screens.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace state_report_test {

TEST(AppStateReport, NamesTheModeMapLeaderTileAndScriptPointer) {
    const uint8_t mode = EmuScreenMode;
    EmuScreenMode = 1;
    wram::kFieldMapNumber.Set(0x123);
    wram::kPartyTileX.Set(17);
    wram::kPartyTileY.Set(42);
    wram::kEventAddressLow.Set(0x03);
    wram::kEventAddressMid.Set(0x00);
    wram::kEventAddressHigh.Set(0xFA);
    const std::string text = AppStateReportText(600);
    EmuScreenMode = mode;
    EXPECT_NE(text.find("frames 600\n"), std::string::npos) << text;
    EXPECT_NE(text.find("screen_mode 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("map 291\n"), std::string::npos) << text;
    EXPECT_NE(text.find("leader_tile 17 42\n"), std::string::npos) << text;
    EXPECT_NE(text.find("event FA0003\n"), std::string::npos) << text;
}

// The world map's position, and the frames of each mode seen: a scene that has come and
// gone between two reports still counts.
TEST(AppStateReport, NamesTheWorldPositionAndTheFramesOfEachMode) {
    const uint8_t mode = EmuScreenMode;
    wram::wm::kWmPositionX.Set(0x0812);
    wram::wm::kWmPositionY.Set(0x0345);
    EmuScreenMode = 17;
    for (int i = 0; i < 3; ++i) AppCountStateReportFrame();
    EmuScreenMode = 4;
    AppCountStateReportFrame();
    const std::string text = AppStateReportText(10);
    EmuScreenMode = mode;
    EXPECT_NE(text.find("world_position 2066 837\n"), std::string::npos) << text;
    const size_t modes = text.find("\nmodes ");
    ASSERT_NE(modes, std::string::npos) << text;
    const std::string line = text.substr(modes + 1, text.find('\n', modes + 1) - modes - 1);
    EXPECT_NE(line.find(" 17:"), std::string::npos) << line;
    EXPECT_NE(line.find(" 4:"), std::string::npos) << line;
    EXPECT_LT(line.find(" 4:"), line.find(" 17:")) << "modes in increasing order: " << line;
}

// Whether a handheld-style menu runs (its keys come from the key register) and the display
// control it has set.
TEST(AppStateReport, NamesTheHandheldMenuAndItsDisplayControl) {
    const uint16_t dispcnt = EmuMapRead16(0x04000000);
    EmuMapWrite16(0x04000000, 0x3F40);
    AppSetMenuKeyRegister(1);
    const std::string running = AppStateReportText(1);
    AppSetMenuKeyRegister(0);
    const std::string none = AppStateReportText(2);
    EmuMapWrite16(0x04000000, dispcnt);
    EXPECT_NE(running.find("\nhandheld_menu 1 3F40\n"), std::string::npos) << running;
    EXPECT_NE(none.find("\nhandheld_menu 0 3F40\n"), std::string::npos) << none;
}

// In a battle the report also gives the combatants' HP, MP and gauges (party slots, then
// monster slots), the monster slots in use, the battle menu's state and the touch
// interface's open list; elsewhere not.
TEST(AppStateReport, NamesTheBattleValuesOnlyInABattle) {
    const uint8_t mode = EmuScreenMode;
    for (uint32_t x = 0; x < 20; x += 2) {
        wram::ForCombatant(wram::kCurrentHp, x).Set(0);
        wram::ForCombatant(wram::kCurrentMp, x).Set(0);
        wram::ForCombatant(wram::kTurnGauge, x).Set(0);
    }
    wram::ForCombatant(wram::kCurrentHp, 0).Set(50);
    wram::ForCombatant(wram::kCurrentHp, 8).Set(1);
    wram::ForCombatant(wram::kCurrentMp, 2).Set(33);
    wram::ForCombatant(wram::kCurrentMp, 10).Set(999);
    wram::ForCombatant(wram::kTurnGauge, 18).Set(0x1234);
    wram::kMonsterSlotsFilled.Set(0x01);
    wram::kBMenuStateByte.Set(5);
    EmuScreenMode = 1;
    const std::string field = AppStateReportText(1);
    EmuScreenMode = 6;
    const std::string battle = AppStateReportText(2);
    EmuScreenMode = mode;
    EXPECT_EQ(field.find("battle_"), std::string::npos) << field;
    EXPECT_NE(battle.find("\nbattle_hp 50 0 0 0 1 0 0 0 0 0\n"), std::string::npos) << battle;
    EXPECT_NE(battle.find("\nbattle_mp 0 33 0 0 0 999 0 0 0 0\n"), std::string::npos) << battle;
    EXPECT_NE(battle.find("\nbattle_gauge 0 0 0 0 0 0 0 0 0 4660\n"), std::string::npos) << battle;
    EXPECT_NE(battle.find("\nbattle_monsters 01\n"), std::string::npos) << battle;
    EXPECT_NE(battle.find("\nbattle_menu_state 5\n"), std::string::npos) << battle;
    EXPECT_NE(battle.find("\nbattle_list -1\n"), std::string::npos) << "no battle interface, no list: " << battle;
}

// The screens under the UI manager's root name the page of the menus that is up: by layout
// file, in the order they were made; a screen inside another is not named.
TEST(AppStateReport, NamesTheLayoutsOfTheScreensUnderTheRoot) {
    constexpr int kTopRow = 90, kCommandRow = 91, kItemRow = 94;
    render_test::DataFolder folder;
    ASSERT_TRUE(screenlayout::WriteRows(folder, {{kTopRow, {{"COMMON_Common_Fieldmenu_Cmd_Ins0000"}}},
                                                 {kCommandRow, {}},
                                                 {kItemRow, {}}}));
    flbtest::FakeTexManager textures;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    EXPECT_NE(AppStateReportText(1).find("\nscreens\n"), std::string::npos) << "no manager, no screens";
    UiMgrInit();
    EXPECT_NE(AppStateReportText(1).find("\nscreens\n"), std::string::npos);
    const int top = UiCreateScreen(kTopRow, -1, nullptr, 0x800002);
    ASSERT_GT(top, 0);
    ASSERT_GT(UiCreateScreen(kCommandRow, top, "COMMON_Common_Fieldmenu_Cmd_Ins0000", 0x800003), 0);
    const int item = UiCreateScreen(kItemRow, -1, nullptr, 0x800000);
    ASSERT_GT(item, 0);
    EXPECT_NE(AppStateReportText(2).find("\nscreens FieldMenu_Top FieldMenu_Item\n"), std::string::npos)
        << AppStateReportText(2);
    UiDestroyScreen(top);
    EXPECT_NE(AppStateReportText(3).find("\nscreens FieldMenu_Item\n"), std::string::npos) << AppStateReportText(3);
    UiDestroyScreen(item);
    UiMgrShutdown();
}

// The pad cursor: the group it moves in and its entry there (none before a group is chosen).
TEST(AppStateReport, NamesThePadCursorsGroupAndEntry) {
    constexpr int kTopRow = 90;
    render_test::DataFolder folder;
    ASSERT_TRUE(screenlayout::WriteRows(folder, {{kTopRow, screenlayout::Names({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002"})}}));
    flbtest::FakeTexManager textures;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    EXPECT_NE(AppStateReportText(1).find("\ntap_group -1 -1\n"), std::string::npos) << AppStateReportText(1);
    const int screen = UiCreateScreen(kTopRow, -1, nullptr, 0x800002);
    ASSERT_GT(screen, 0);
    cTapGroupTable* column = UiNewTapGroupTable(1, 1);
    for (const char* tap : {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002"}) column->AddEntry(screen, UiAddTap(screen, tap, -1, -1));
    groups->SetGroup(2, column);
    groups->SelectGroup(2, 1);
    EXPECT_NE(AppStateReportText(2).find("\ntap_group 2 1\n"), std::string::npos) << AppStateReportText(2);
    groups->DeleteAllGroups();
    UiDestroyScreen(screen);
    UiMgrShutdown();
}

// The report's line of a key ("keys", "commands", ...), without the key; "" without it.
std::string LineOf(const std::string& text, const std::string& key) {
    const size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    return text.substr(from, text.find('\n', from) - from);
}

// Where the keys are: the current group, enabled or not, passive or not, its cursor, the
// entry showing it, whether it can be chosen and whether its button is shown (1), hidden
// (0) or missing from the layout (-1); and the passive buttons a key can press.
TEST(AppStateReport, NamesWhereTheKeysAreAndWhetherTheButtonUnderTheCursorIsShown) {
    constexpr int kTopRow = 90;
    render_test::DataFolder folder;
    ASSERT_TRUE(screenlayout::WriteRows(folder, {{kTopRow, screenlayout::Names({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002"})}}));
    flbtest::FakeTexManager textures;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(LineOf(AppStateReportText(1), "keys"), "-1 0 0 -1 -1 0 0 -1");
    const int screen = UiCreateScreen(kTopRow, -1, nullptr, 0x800002);
    ASSERT_GT(screen, 0);
    cTapGroupTable* column = UiNewTapGroupTable(1, 1);
    for (const char* tap : {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002"}) column->AddEntry(screen, UiAddTap(screen, tap, -1, -1));
    // A tap the layout lacks: its registration answers an error code, which the group keeps.
    const int missing = UiAddTap(screen, "TAP_Ins0009", -1, -1);
    ASSERT_LT(missing, -1);
    column->AddEntry(screen, missing);
    groups->SetGroup(2, column);
    groups->SelectGroup(2, 1);
    EXPECT_EQ(LineOf(AppStateReportText(2), "keys"), "2 1 0 1 1 1 1 -1");
    // A disabled tap on a shown screen is a shown button; a disabled group is not enabled.
    UiDisableTap(screen, column->entries[1].tapId);
    EXPECT_EQ(LineOf(AppStateReportText(3), "keys"), "2 1 0 1 1 1 1 -1");
    groups->SetGroupEnabled(2, false);
    EXPECT_EQ(LineOf(AppStateReportText(4), "keys"), "2 0 0 1 1 1 1 -1");
    groups->SetGroupEnabled(2, true);
    groups->SetGroupCursor(2, 3);
    EXPECT_EQ(LineOf(AppStateReportText(5), "keys"), "2 1 0 3 3 1 -1 -1");
    // A passive button over a shown tap counts; none counts once its screen is hidden, and
    // the cursor then stands on a hidden button.
    groups->SetGroupCursor(2, 0);
    groups->SetGroup(7, UiNewTapPassiveButton(screen, column->entries[2].tapId, 0x2));
    EXPECT_EQ(LineOf(AppStateReportText(6), "passive_keys"), "1");
    UiHideScreen(screen);
    EXPECT_EQ(LineOf(AppStateReportText(7), "keys"), "2 1 0 0 0 1 0 -1");
    EXPECT_EQ(LineOf(AppStateReportText(7), "passive_keys"), "0");
    groups->DeleteAllGroups();
    UiDestroyScreen(screen);
    UiMgrShutdown();
}

// The commands the battle's command ring takes while the rounds run, one for each record
// written, and those of them that no key decided: no key pressed since the command before.
// The battle logic takes the records between two host frames, all four at once too.
TEST(AppStateReport, CountsTheCommandsTheRingTakesAndThoseNoKeyDecided) {
    const uint8_t mode = EmuScreenMode;
    KeyboardSlotsInUse keyboard({{0, SDL_SCANCODE_RETURN}});
    BattleCommandManager* manager = BCmdManagerGet();
    const int32_t state = manager->state;
    for (uint32_t w = 0; w < 4; ++w) EmuMapWrite8(wram::kCommandInputQueue + 8 * w, 0xFF);
    wram::kInputReadPosition.Set(0);
    const auto commands = [] {
        const std::string line = LineOf(AppStateReportText(1), "commands");
        return line.substr(0, line.rfind(' '));  // without the frame of the last keyless one
    };
    const auto frame = [] { AppCountStateReportFrame(); };
    // The battle logic's intake: every filled record from the read position on.
    const auto take = [] {
        uint32_t read = wram::kInputReadPosition.Get();
        for (uint32_t w = read / 8; EmuMapRead8(wram::kCommandInputQueue + 8 * (w % 4)) != 0xFF; ++w) {
            EmuMapWrite8(wram::kCommandInputQueue + 8 * (w % 4), 0xFF);
            read = (read + 8) % 32;
        }
        wram::kInputReadPosition.Set(static_cast<uint8_t>(read));
    };
    const auto press = [&] {
        HoldKeys({SDL_SCANCODE_RETURN});
        frame();
        HoldKeys({});
        frame();
    };
    EmuScreenMode = 6;
    manager->state = 3;
    frame();
    const std::string before = commands();
    const auto count = [&before](unsigned long sent, unsigned long keyless) {
        std::istringstream in(before);
        unsigned long s = 0, k = 0, a = 0;
        in >> s >> k >> a;
        return std::to_string(s + sent) + " " + std::to_string(k + keyless) + " " + std::to_string(a);
    };

    press();
    BCmdPushCommand(0, 1, 0, 0x100, 0, 0);
    frame();
    EXPECT_EQ(commands(), count(1, 0)) << "a key decided it";
    take();
    frame();
    BCmdPushCommand(0, 1, 0, 0x100, 0, 0);
    frame();
    EXPECT_EQ(commands(), count(2, 1)) << "no key since the command before";
    take();
    frame();
    // Four commands, each after a key, all taken at once by the logic, and in the same
    // frame one more with no key: one each, the last keyless.
    for (int i = 0; i < 4; ++i) {
        press();
        BCmdPushCommand(i, 1, 0, 0x100, 0, 0);
        frame();
    }
    EXPECT_EQ(commands(), count(6, 1));
    take();
    BCmdPushCommand(1, 1, 0, 0x100, 0, 0);
    frame();
    EXPECT_EQ(commands(), count(7, 2));
    take();
    // Outside the rounds nothing counts.
    manager->state = 2;
    BCmdPushCommand(0, 1, 0, 0x100, 0, 0);
    frame();
    EXPECT_EQ(commands(), count(7, 2));
    take();
    manager->state = state;
    EmuScreenMode = mode;
}

// The battle-command layout setting of the parameter record and the cursor-memory bit of
// the game's configuration byte, as the battle reads them.
TEST(AppStateReport, NamesTheLayoutSettingAndTheCursorMemoryOption) {
    MobileOptionView& options = cMobileAdditionalParam::GetInstance()->Options();
    const uint8_t layout = options.GetCommandLayout();
    const uint8_t config = wram::kConfigByte1.Get();
    options.SetCommandLayout(2);
    wram::kConfigByte1.Set(config | 0x40);
    EXPECT_EQ(LineOf(AppStateReportText(1), "options"), "2 1");
    options.SetCommandLayout(0);
    wram::kConfigByte1.Set(config & ~0x40);
    EXPECT_EQ(LineOf(AppStateReportText(2), "options"), "0 0");
    options.SetCommandLayout(layout);
    wram::kConfigByte1.Set(config);
}

// The main menu's help line: the command under the command list's cursor (group 0) and
// what the line shows: the label set into its text, nothing while the text is hidden, a
// literal text as it stands, "absent" for a layout without the line; nothing at all once
// the page is hidden, nor outside the menus.
TEST(AppStateReport, NamesTheCommandUnderTheCursorAndWhatTheMainMenusHelpLineShows) {
    constexpr int kTopRow = 90;
    constexpr const char* kHelp = "MES_CC_hcamp_str_Ins0000";
    render_test::DataFolder folder;
    ASSERT_TRUE(screenlayout::WriteRows(folder, {{kTopRow, screenlayout::Names({"TAP_Ins0000"})}}));
    flbtest::FakeTexManager textures;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    const uint8_t mode = EmuScreenMode;
    EmuScreenMode = 16;  // the menus
    EXPECT_EQ(LineOf(AppStateReportText(1), "help"), "-") << "no page, no help line";
    // A layout without the line.
    const int bare = UiCreateScreen(kTopRow, -1, nullptr, 0x800003);
    ASSERT_GT(bare, 0);
    EXPECT_EQ(LineOf(AppStateReportText(1), "help"), "main -1 | absent");
    UiDestroyScreen(bare);
    UiMgrShutdown();  // the layout read again
    ASSERT_TRUE(screenlayout::WriteRows(
        folder, {{kTopRow, screenlayout::Names({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", kHelp})}}));
    UiMgrInit();
    groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    const int top = UiCreateScreen(kTopRow, -1, nullptr, 0x800003);
    ASSERT_GT(top, 0);
    cTapGroupTable* commands = UiNewTapGroupTable(1, 1);
    for (const char* tap : {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002"}) commands->AddEntry(top, UiAddTap(top, tap, -1, -1));
    groups->SetGroup(0, commands);
    groups->SelectGroup(0, 0);
    UiSetInstanceLabel(top, kHelp, "L5661");
    EXPECT_EQ(LineOf(AppStateReportText(2), "help"), "main 0 | label L5661");
    groups->SetGroupCursor(0, 2);
    UiSetInstanceLabel(top, kHelp, "L5664");
    EXPECT_EQ(LineOf(AppStateReportText(3), "help"), "main 2 | label L5664");
    UiHideInstance(top, kHelp);
    EXPECT_EQ(LineOf(AppStateReportText(4), "help"), "main 2 | hidden");
    UiShowInstance(top, kHelp);
    UiSetInstanceText(top, kHelp, " ");
    EXPECT_EQ(LineOf(AppStateReportText(5), "help"), "main 2 | text \" \"");
    EmuScreenMode = 6;
    EXPECT_EQ(LineOf(AppStateReportText(6), "help"), "-") << "outside the menus";
    EmuScreenMode = 16;
    UiHideScreen(top);
    EXPECT_EQ(LineOf(AppStateReportText(7), "help"), "-");
    EmuScreenMode = mode;
    groups->DeleteAllGroups();
    UiDestroyScreen(top);
    UiMgrShutdown();
}

// The shop played by keys: on the Buy tab the detail panel and the ware under the finger
// (its place on the list and the item the shop sells there), on the Sell tab the sale
// panel and the inventory position under the cursor (its item and count), each panel
// with the help message of that item (id + 1529; the fixture's message data labels each
// message "L" and its index); a sold-out inventory leaves the sale panel a single blank.
class AppStateReportShop : public widgettest::WidgetTest {
protected:
    static constexpr int kShop = 3;
    static constexpr uint32_t kShops = 0x0862A000;

    void SetUp() override {
        WidgetTest::SetUp();
        for (int c = 0; c < 16; ++c) BlockAt(37 * c)[0] = 0xFF;  // no actor anywhere
        for (int i = 0; i < 3; ++i) BlockAt(608)[i] = static_cast<uint8_t>(1000 >> 8 * i);  // the gold
        Layouts(shopscreens::LayoutRows());
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        AppCreateInputObjects();
        mode_ = EmuScreenMode;
        EmuScreenMode = 16;  // the shop is a menu
    }
    void TearDown() override {
        EmuScreenMode = mode_;
        AppSetKeyInputMode(0);
        if (shop_ != nullptr) shop_->Release();
        WidgetTest::TearDown();
        UiMesMgrShutdown();
        mes_test::Unregister();
    }
    // A plain item of a price, and the shop's wares.
    static void Ware(int item, uint16_t price) { itemrom::ItemRecord().Byte(0, 0x02).Word(28, price).Plant(item); }
    static void Wares(std::initializer_list<int> items) {
        RomImageSandbox::At(kShops + 9 * kShop) = 0;
        int i = 0;
        for (int item : items) RomImageSandbox::At(kShops + 9 * kShop + 1 + i++) = static_cast<uint8_t>(item);
        for (; i < 8; ++i) RomImageSandbox::At(kShops + 9 * kShop + 1 + i) = 0xFF;
    }
    // The shop as its hooks make it.
    void Open() {
        const int h = UiCreateScreen(cUiFlbShop::kScreenId, -1, nullptr, 0x818002);
        shop_ = dynamic_cast<cUiFlbShop*>(UiGetScreen(h));
        ASSERT_NE(shop_, nullptr);
        shop_->shopNumber = kShop;
        shop_->Init();
        shop_->Update();
    }
    static std::string Help() { return LineOf(AppStateReportText(1), "help"); }
    // A press of a pad button and the frames after it.
    static void Press(uint32_t button) {
        listinput::Pad(button);
        for (int i = 0; i < 10; ++i) UiUpdateScreens();
    }

    RomImageSandbox rom_;
    cUiFlbShop* shop_ = nullptr;
    uint8_t mode_ = 0;
};

TEST_F(AppStateReportShop, NamesTheEntryUnderTheCursorAndWhatTheShopsDetailPanelsShow) {
    Ware(19, 10);
    Ware(20, 12);
    Ware(40, 8);
    Ware(41, 8);
    Wares({19, 0xFF, 20});  // the second ware at entry 2: the finger skips the empty entry
    AppSetInventoryEntry(0, 40, 2);
    AppSetInventoryEntry(1, 41, 1);
    Open();
    Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
    if (UiShopNumberEntry) Press(kButtonCancel);
    EXPECT_EQ(Help(), "buy 0 19 | label L1548");
    Press(kButtonRight);
    EXPECT_EQ(Help(), "buy 2 20 | label L1549");
    Press(kButtonCancel);  // the list lets go for the tabs
    Press(kButtonDown);
    Press(kButtonConfirm);  // the Sell tab
    EXPECT_EQ(Help(), "sell 0 40 2 | label L1569");
    Press(kButtonRight);
    EXPECT_EQ(Help(), "sell 1 41 1 | label L1570");
    // The last of position 1 sold: the cursor goes on to position 0, the panel with it.
    Press(kButtonConfirm);
    Press(kButtonConfirm);
    EXPECT_EQ(Help(), "sell 0 40 2 | label L1569");
    // Both of position 0 sold: nothing is left to describe.
    Press(kButtonConfirm);
    Press(kButtonRight);
    Press(kButtonConfirm);
    EXPECT_EQ(AppGetInventoryCount(0), 0) << Help();
    const std::string help = Help();
    EXPECT_EQ(help.substr(help.find('|')), "| text \" \"") << help;
}

}  // namespace state_report_test
