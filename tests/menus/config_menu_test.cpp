// The configuration menu: the configuration reset, the step protocol with the back
// button, the countdown timer and the pattern restart, what leaving stores and the
// cursor-memory reset, the pad cursor over the rows and kept there by a pattern restart from
// the keys, and the prompt of menu id 18.
#include "menus/config_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/param_record.h"
#include "machine/memory_map.h"
#include "menus/menu_config.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "screens/config_album_screens.h"
#include "menus/config_widget.h"
#include "menu_fixture.h"
#include "config_menu_layouts.h"
#include "list_player_input.h"
#include "touch_menu_fixture.h"

namespace config_menu_test {
namespace {

using ConfigResetTest = MenuTest;

TEST_F(ConfigResetTest, TheDefaultsReachTheLiveBytesAndTheRecord) {
    EmuMapWrite8(0x02001D4D, 0x85);  // Active, battle speed 5, message speed 0
    EmuMapWrite8(0x02001D4E, 0xBF);  // gauge off, remove all, pattern 31
    EmuMapWrite8(0x02001D4F, 0x01);  // 4 directions
    cMobileAdditionalParam::GetInstance()->Options().SetMusicVolume(2);
    MenuResetConfig(-1);
    EXPECT_EQ(MenuGameData::PeekByte(787), -1) << "the view is released";
    // Wait, battle speed 2, message speed 2; remember; 8 directions.
    EXPECT_EQ(EmuMapRead8(0x02001D4D) & 0x7F, 0x2A);
    EXPECT_EQ(EmuMapRead8(0x02001D4E), 0x40);
    EXPECT_EQ(EmuMapRead8(0x02001D4F) & 0x80, 0x80);
    EXPECT_EQ(cMobileAdditionalParam::GetInstance()->Options().GetMusicVolume(), 0);
}

constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kTimer0 = 0x02001188;

class ConfigMenuTest : public TouchMenuTest {
protected:
    void SetUp() override {
        TouchMenuTest::SetUp();
        ConfigRestartScrollRow = ConfigRestartFocusEntry = -1;
        MenuResetConfig(-1);
        style_ = AppGetConfirmStyle();
        AppSetConfirmStyle(2);  // the back key is the cancel button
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
    uint32_t Step() {
        last = menu->Step(nullptr);
        return last;
    }
    void Open(int flag = 0) {
        menu = std::make_unique<cConfigMenu>(flag);
        ASSERT_EQ(Step(), kRunning);
        ASSERT_NE(menu->Widget(), nullptr);
        ASSERT_NE(menu->ConfigScreen(), nullptr);
    }
    void DecideValue(int row, int value) { menu->Widget()->SendTap(2, ConfigOptionValueEntries[row][value]); }
    // The back key held through one frame of the menu and let go, as a player presses it:
    // the back button's passive button decides its tap once the press time has run.
    void PressBack() {
        listinput::HoldKeys({listinput::keys::kBack});
        Step();
        listinput::HoldKeys({});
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
    // Steps until the menu leaves (at most `limit` frames).
    uint32_t RunToEnd(int limit = 40) {
        for (int n = 0; n < limit && (last & 0xFF000000u) != 0x02000000u; ++n) Step();
        return last;
    }

    std::unique_ptr<cConfigMenu> menu;
    uint32_t last = 0;
    int style_ = 0;
};

TEST_F(ConfigMenuTest, TheBackButtonStoresTheValuesAndGoesBackToTheMainMenu) {
    cInterrupt* before = cInterrupt::Current();
    Open();
    EXPECT_EQ(cInterrupt::Current(), menu.get());
    EXPECT_EQ(menu->Widget()->Value(3), 1) << "the values come from the game data";
    DecideValue(0, 2);  // music low
    DecideValue(1, 3);  // effects medium
    DecideValue(6, 1);  // battle window tab (left)
    DecideValue(3, 0);  // active
    DecideValue(8, 1);  // remove all
    DecideValue(2, 0);  // 4 directions
    EXPECT_EQ(Step(), kRunning) << "nothing is stored before leaving";
    EXPECT_EQ(EmuMapRead8(0x02001D4D) & 0x08, 0x08);

    PressBack();
    EXPECT_EQ(RunToEnd(), 0x02010000u);
    EXPECT_EQ(cInterrupt::Current(), before);
    EXPECT_EQ(EmuMapRead8(0x02001D4D) & 0x08, 0) << "Active";
    EXPECT_EQ(EmuMapRead8(0x02001D4E) & 0x20, 0x20) << "Remove All";
    EXPECT_EQ(EmuMapRead8(0x02001D4F) & 0x80, 0) << "4 Directions";
    const MobileOptionView options = cMobileAdditionalParam::GetInstance()->Options();
    EXPECT_EQ(options.GetCommandLayout(), 1);
    EXPECT_EQ(options.GetMusicVolume(), 2);
    EXPECT_EQ(options.GetEffectVolume(), 3);
    EXPECT_EQ(menu->configHandle, -1);
    EXPECT_EQ(menu->widgetHandle, -1);
    EXPECT_EQ(ConfigRestartScrollRow, -1);
}

TEST_F(ConfigMenuTest, CursorMemoryIsClearedOnLeavingOnlyWithReset) {
    for (int reset = 0; reset < 2; ++reset) {
        Open();
        MenuGameData* data = MenuGameData::Get();
        data->CursorMemory()[3] = 7;
        DecideValue(9, reset != 0 ? 0 : 1);
        PressBack();
        ASSERT_EQ(RunToEnd(), 0x02010000u);
        EXPECT_EQ(data->CursorMemory()[3], reset != 0 ? 0 : 7) << reset;
        menu.reset();
    }
}

TEST_F(ConfigMenuTest, AnExpiredTimerLeavesTheMenuSystemWithoutStoringTheWidget) {
    Open();
    DecideValue(3, 0);
    EmuMapWrite8(kTimer0, 0x10);  // active, count 0
    EmuMapWrite16(kTimer0 + 1, 0);
    EXPECT_EQ(Step(), 0x02000000u);
    EXPECT_EQ(EmuMapRead8(0x02001D4D) & 0x08, 0x08) << "the widget's values are lost";
    EXPECT_EQ(GfxIsFadeOut(), 1);
}

TEST_F(ConfigMenuTest, APatternChangeRestartsTheMenuAtTheSameScrollWithThePatternRowOpen) {
    Open();
    menu->ConfigScreen()->SetScrollPos(7, 0);
    DecideValue(10, 4);
    EXPECT_EQ(menu->Widget()->patternChanged, 1);
    EXPECT_EQ(Step(), kRunning) << "the fade-out runs first";
    FinishFade();
    const uint32_t word = Step();
    EXPECT_EQ(word, 0x02080000u);
    EXPECT_EQ(ConfigRestartScrollRow, 7);
    EXPECT_EQ(ConfigRestartFocusEntry, 29);
    EXPECT_EQ(EmuMapRead8(0x02001D4E) & 0x1F, 4) << "the pattern is stored";

    // The new instance fades in from black, scrolled back, with the pattern row focused.
    GfxCancelFade();
    menu = std::make_unique<cConfigMenu>(0);
    ASSERT_EQ(Step(), kRunning);
    EXPECT_EQ(GfxIsFadeIn(), 1);
    EXPECT_EQ(menu->ConfigScreen()->topRow, 7);
    EXPECT_EQ(menu->Widget()->FocusedRow(), 10);
    EXPECT_EQ(menu->Widget()->Value(10), 4);
    PressBack();
    for (int n = 0; n < 20; ++n) ASSERT_EQ(Step(), kRunning) << "the back button waits for the fade-in: " << n;
    FinishFade();
    Step();
    EXPECT_EQ(GfxIsFadeFinished(), 0) << "a finished fade-in is cancelled";
    PressBack();
    RunToEnd();
    EXPECT_EQ(last, 0x02010000u);
    EXPECT_EQ(ConfigRestartScrollRow, -1) << "a plain leave forgets the restart";
}

TEST_F(ConfigMenuTest, ThePadCursorWakesOnTheFirstPressThenChangesValuesAndScrolls) {
    Open();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ASSERT_NE(ctrl, nullptr);
    auto* rows = dynamic_cast<cConfigMenu::cTapGroupConfig*>(ctrl->Group(0));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->owner, menu.get());
    EXPECT_EQ(rows->GetEntryCount(), 12) << "the window size row is not offered";

    Buttons(kButtonDown, kButtonDown);
    Step();
    EXPECT_EQ(AppIsKeyInputMode(), 1);
    EXPECT_EQ(rows->GetCursor(), 0) << "the first press only wakes the cursor";

    // Down to the pattern row (list index 10): the list scrolls to keep it the last row.
    Buttons(0, 0);
    rows->Update();
    for (int n = 0; n < 10; ++n) {
        Buttons(kButtonDown, kButtonDown);
        rows->Update();
        Buttons(0, 0);
        rows->Update();
    }
    EXPECT_EQ(rows->GetCursor(), 10);
    EXPECT_EQ(menu->ConfigScreen()->topRow, 7);

    Buttons(kButtonLeft, kButtonLeft);
    rows->Update();
    EXPECT_EQ(menu->Widget()->Value(10), 11) << "left from the first pattern wraps to the last";
    GfxCancelFade();
    menu->Widget()->patternChanged = 0;
    Buttons(kButtonRight, kButtonRight);
    rows->Update();
    EXPECT_EQ(menu->Widget()->Value(10), 0) << "right from the last wraps to the first";
}

// A Window Pattern changed with Right restarts the menu; the restarted menu keeps the key
// cursor on the pattern row with the list where it stood, so that Right goes on to the
// next pattern.
TEST_F(ConfigMenuTest, APatternChangedByKeysKeepsTheKeyCursorOnThePatternRow) {
    Open();
    Press(listinput::keys::kDown);  // wakes the key cursor
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    for (int n = 0; n < 10; ++n) Press(listinput::keys::kDown);
    ASSERT_NE(Rows(), nullptr);
    ASSERT_EQ(Rows()->GetCursor(), 10);
    const int top = menu->ConfigScreen()->topRow;
    ASSERT_GT(top, 0) << "the list scrolled down to the pattern row";

    Press(listinput::keys::kRight);
    ASSERT_EQ(menu->Widget()->Value(10), 1);
    for (int n = 0; n < 40 && last == kRunning; ++n) {
        FinishFade();
        Step();
    }
    ASSERT_EQ(last, 0x02080000u);

    menu = std::make_unique<cConfigMenu>(0);
    for (int n = 0; n < 3; ++n) {
        Step();
        FinishFade();
    }
    ASSERT_EQ(last, kRunning);
    ASSERT_NE(Rows(), nullptr);
    EXPECT_EQ(Rows()->GetCursor(), 10) << "the key cursor stays on the pattern row";
    EXPECT_EQ(menu->ConfigScreen()->topRow, top) << "the list where it stood";
    Press(listinput::keys::kRight);
    EXPECT_EQ(menu->Widget()->Value(10), 2) << "Right goes on to the next pattern";
}

TEST_F(ConfigMenuTest, ThePromptAnswersConfirmOrCancelAndLeavesTheMenuSystem) {
    EmuMapWrite8(0x0200021F, 5);
    Open(1);
    EXPECT_EQ(menu->StateWord(), kConfigPrompt);
    EmuMapWrite16(kKeyInputAddress, static_cast<uint16_t>(~1u & 0x3FF));  // A
    EXPECT_EQ(Step(), 0x02FF0000u);
    EmuMapWrite16(kKeyInputAddress, 0x3FF);
    MenuGameData* data = MenuGameData::Get();
    EXPECT_EQ(data->GetResultWord(0), 0);
    EXPECT_EQ(EmuMapRead8(0x0200021F), 0);
    menu.reset();

    Open(1);
    EmuMapWrite16(kKeyInputAddress, static_cast<uint16_t>(~2u & 0x3FF));  // B
    EXPECT_EQ(Step(), 0x02FF0000u);
    EmuMapWrite16(kKeyInputAddress, 0x3FF);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255);
}

TEST_F(ConfigMenuTest, TheRunnerStepsToTheEndWord) {
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    EXPECT_EQ(MenuRunConfig(0), 0x02000000u);
}

}  // namespace
}  // namespace config_menu_test
