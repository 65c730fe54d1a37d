// The configuration menu played with the keys alone: each key held through a host frame of
// the menu's step and let go in the next, as the player presses it.
#include <gtest/gtest.h>

#include <memory>

#include "config_menu_layouts.h"
#include "list_player_input.h"
#include "menus/config_menu.h"
#include "menus/config_widget.h"
#include "menus/menu_config.h"
#include "screens/config_album_screens.h"
#include "touch_menu_fixture.h"

namespace config_menu_keys_test {
namespace {

namespace keys = listinput::keys;

constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kRestart = 0x02080000;
constexpr int kPatternRow = 10;

class ConfigMenuKeys : public TouchMenuTest {
protected:
    void SetUp() override {
        TouchMenuTest::SetUp();
        ConfigRestartScrollRow = ConfigRestartFocusEntry = -1;
        MenuResetConfig(-1);
        style_ = AppGetConfirmStyle();
        AppSetConfirmStyle(2);
        ASSERT_TRUE(screenlayout::WriteRows(
            folder, config_menu_layouts::MenuScreens(Named(
                        {"MES_CC_hcamp_str_table6_Ins0000", "COMMON_Common_BtmPanel_Ins0000", "COMMON_Common_Config_Ins0000",
                         "COMMON_Common_Bg_Ins0000", "AREA_Ins0000", "AREA_Ins0001", "IMG_Scrollbar_00_Ins0000",
                         "SCISSOR_Ins0000", "SCISSOR_Ins0001", "MES_LT_hcamp_str_table_Ins0000"}))));
    }
    void TearDown() override {
        menu.reset();
        listinput::HoldKeys({});
        AppSetConfirmStyle(style_);
        ConfigRestartScrollRow = ConfigRestartFocusEntry = -1;
        TouchMenuTest::TearDown();
    }
    uint32_t Step() { return last = menu->Step(nullptr); }
    void Open() {
        menu = std::make_unique<cConfigMenu>(0);
        ASSERT_EQ(Step(), kRunning);
        ASSERT_NE(menu->Widget(), nullptr);
        ASSERT_NE(menu->ConfigScreen(), nullptr);
    }
    // A key held through one step of the menu (one host frame) and let go in the next.
    void Press(int key) {
        listinput::HoldKeys({key});
        Step();
        listinput::HoldKeys({});
        Step();
    }
    static cConfigMenu::cTapGroupConfig* Rows() {
        cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
        return ctrl != nullptr ? dynamic_cast<cConfigMenu::cTapGroupConfig*>(ctrl->Group(0)) : nullptr;
    }

    std::unique_ptr<cConfigMenu> menu;
    uint32_t last = 0;
    int style_ = 0;
};

// A Window Pattern changed with Right restarts the menu; the restarted menu keeps the key
// cursor on the pattern row with the list where it stood, so that Right goes on to the
// next pattern.
TEST_F(ConfigMenuKeys, APatternChangedByKeysKeepsTheKeyCursorOnThePatternRow) {
    Open();
    Press(keys::kDown);  // wakes the key cursor
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    for (int n = 0; n < kPatternRow; ++n) Press(keys::kDown);
    ASSERT_NE(Rows(), nullptr);
    ASSERT_EQ(Rows()->GetCursor(), kPatternRow);
    const int top = menu->ConfigScreen()->topRow;
    ASSERT_GT(top, 0) << "the list scrolled down to the pattern row";

    Press(keys::kRight);
    ASSERT_EQ(menu->Widget()->Value(kPatternRow), 1);
    for (int n = 0; n < 40 && last == kRunning; ++n) {
        FinishFade();
        Step();
    }
    ASSERT_EQ(last, kRestart);

    menu = std::make_unique<cConfigMenu>(0);
    for (int n = 0; n < 3; ++n) {
        Step();
        FinishFade();
    }
    ASSERT_EQ(last, kRunning);
    ASSERT_NE(Rows(), nullptr);
    EXPECT_EQ(Rows()->GetCursor(), kPatternRow) << "the key cursor stays on the pattern row";
    EXPECT_EQ(menu->ConfigScreen()->topRow, top) << "the list where it stood";
    Press(keys::kRight);
    EXPECT_EQ(menu->Widget()->Value(kPatternRow), 2) << "Right goes on to the next pattern";
}

}  // namespace
}  // namespace config_menu_keys_test
