// The phantom beast menu over a headless UI manager with small layouts: its 31 rows with
// their taps, the confirmation panel's taps while a move is asked for, and every screen
// gone when the menu ends.
#include <gtest/gtest.h>

#include <vector>

#include "menus/phantom_beast_menu.h"
#include "ui/ui_mgr.h"
#include "phantom_beast_fixture.h"

namespace phantom_beast_screens_test {
namespace {

using PhantomBeastScreensTest = phantom_beast_fixture::PhantomBeastMenuTest;
namespace keys = listinput::keys;

TEST_F(PhantomBeastScreensTest, RowsTapsAndTheConfirmationPanelComeAndGoWithTheMenu) {
    Own(3);
    Join(0, 0);
    Join(1, 1);
    RecordOf(1)[30] = 3;
    std::vector<Beat> beats;
    beats.push_back([](cPhantomBeastMenu& menu) {
        ASSERT_NE(menu.root, -1);
        for (int i = 0; i < cPhantomBeastMenu::kRows; ++i) {
            EXPECT_NE(menu.items[i].handle, -1) << i;
            EXPECT_NE(menu.items[i].tap, -1) << i;
        }
        ASSERT_NE(menu.changePanel, -1);
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 0);
        EXPECT_EQ(UiIsTapEnabled(menu.changePanel, menu.yesTap), 0);
    });
    Wait(beats, 1);
    // Row 4 shows beast 3, held by character 1: the panel asks.
    Presses(beats, keys::kDown, 4);
    Presses(beats, keys::kConfirm, 1);
    beats.push_back([](cPhantomBeastMenu& menu) {
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 1);
        EXPECT_EQ(UiIsTapEnabled(menu.changePanel, menu.yesTap), 1);
        EXPECT_EQ(UiIsTapEnabled(menu.changePanel, menu.noTap), 1);
        EXPECT_EQ(UiIsTapEnabled(menu.root, menu.previousTap), 0) << "no character change meanwhile";
        EXPECT_EQ(UiIsScreenShown(menu.items[4].handle), 0) << "the list is hidden";
    });
    Presses(beats, keys::kConfirm, 1);  // yes
    beats.push_back([](cPhantomBeastMenu& menu) {
        EXPECT_EQ(RecordOf(0)[30], 3);
        EXPECT_EQ(RecordOf(1)[30], 255);
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 0);
        EXPECT_EQ(UiIsTapEnabled(menu.root, menu.previousTap), 1);
        EXPECT_EQ(UiIsScreenShown(menu.items[4].handle), 1);
    });
    EXPECT_EQ(Play(0, std::move(beats)), 0x02010000u);
    EXPECT_TRUE(UiGetMgr()->Records().empty()) << "every screen of the menu is gone with it";
}

}  // namespace
}  // namespace phantom_beast_screens_test
