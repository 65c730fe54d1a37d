// The phantom beast menu over a headless UI manager with small layouts: its 31 rows with
// their taps, the confirmation panel's taps while a move is asked for, and every screen
// gone when the menu ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "../ui/flb_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/display.h"
#include "machine/memory_map.h"
#include "menus/phantom_beast_menu.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "menu_frame_driver.h"

namespace phantom_beast_screens_test {
namespace {

using screenlayout::Instance;

constexpr uint32_t kBeastOrder = 0x0862CC40;
constexpr uint32_t kOwnedBits = 0x02039000;

class PhantomBeastScreensTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        ASSERT_NE(UiGetMgr(), nullptr);
        ASSERT_EQ(AppCreateInputObjects(), 1);
        touch_test::ClearTouches();
        for (uint32_t i = 0; i < 33; ++i) {
            saved_.push_back({kBeastOrder + i, EmuMemory::Rom()[kBeastOrder + i - kEmuRomBase]});
            EmuMemory::Rom()[kBeastOrder + i - kEmuRomBase] = static_cast<uint8_t>(i + 1);
        }
        for (int c = 0; c < 14; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            RecordOf(c)[30] = 255;
        }
        std::vector<std::pair<int, std::vector<Instance>>> rows = {
            {93,
             {{"TAP_Ins0020", 300, 0},
              {"TAP_Ins0021", 320, 0},
              {"AREA_Ins0000", 0, 0},
              {"AREA_Ins0001"},
              {"IMG_Scrollbar_00_Ins0000"},
              {"SCISSOR_Ins0000"},
              {"SCISSOR_Ins0001"},
              {"SCISSOR_Ins0100"},
              {"SCISSOR_Ins0101"},
              {"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000"},
              {"COMMON_Common_anime_Btn_Arrow_00_On_Ins0001"},
              {"COMMON_Common_Bg_Ins0000"},
              {"COMMON_Common_PhantomBeast_Ins0000", 0, 0},
              {"COMMON_Common_PhantomBeast_change_Ins0000"},
              {"COMMON_Common_CharaInfo_PhantomBeast_Ins0000"},
              {"NULL_PB_Ins0000"}}},
            {46,
             {{"AREA_Ins0000", 0, 0},
              {"COMMON_Common_anime_Btn_009_On_Ins0000"},
              {"COMMON_Common_anime_Cur_S_Ins0000"},
              {"NULL_FACE_S_Ins0000"},
              {"NULL_STAR_Ins0000"},
              {"NULL_IMG_Ico_Crystal_00_Ins0000"}}},
            {47, {{"TAP_Ins0001", 40, 0}, {"COMMON_Common_anime_Btn_004_On_Ons0000"}, {"COMMON_Common_anime_Btn_004_On_Ons0001"}}},
            {263, {{"COMMON_Common_anime_Cur_S_Ins0000"}, {"COMMON_Common_Status_Ins0000"}, {"NULL_FACE_M_Ins0000"}}},
        };
        for (int row : {7, 10, 181, 186, 203, 216}) rows.push_back({row, {}});
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    void TearDown() override {
        for (const auto& [address, value] : saved_) EmuMemory::Rom()[address - kEmuRomBase] = value;
        touch_test::ClearTouches();
        AppSetKeyInputMode(0);
        if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->DeleteAllGroups();
        while (UiGetMgr() != nullptr && !UiGetMgr()->Records().empty())
            UiGetMgr()->DestroyScreen(UiGetMgr()->Records().front().handle, true);
        UiMgrShutdown();
        MenuFrameTest::TearDown();
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;

private:
    std::vector<std::pair<uint32_t, uint8_t>> saved_;
};

TEST_F(PhantomBeastScreensTest, RowsTapsAndTheConfirmationPanelComeAndGoWithTheMenu) {
    EmuMapWrite8(kOwnedBits, 1u << 3);
    Join(0, 0);
    Join(1, 1);
    RecordOf(1)[30] = 3;
    {
        cPhantomBeastMenu menu;
        menu.character = 0;
        uint8_t parameters[144] = {};
        ASSERT_EQ(menu.Step(parameters), 0x01000000u);
        ASSERT_NE(menu.root, -1);
        for (int i = 0; i < cPhantomBeastMenu::kRows; ++i) {
            EXPECT_NE(menu.items[i].handle, -1) << i;
            EXPECT_NE(menu.items[i].tap, -1) << i;
        }
        ASSERT_NE(menu.changePanel, -1);
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 0);
        EXPECT_EQ(UiIsTapEnabled(menu.changePanel, menu.yesTap), 0);

        // Row 4 shows beast 3, held by character 1: the panel asks.
        menu.SelectRow(4);
        menu.Decide();
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 1);
        EXPECT_EQ(UiIsTapEnabled(menu.changePanel, menu.yesTap), 1);
        EXPECT_EQ(UiIsTapEnabled(menu.changePanel, menu.noTap), 1);
        EXPECT_EQ(UiIsTapEnabled(menu.root, menu.previousTap), 0) << "no character change meanwhile";
        EXPECT_EQ(UiIsScreenShown(menu.items[4].handle), 0) << "the list is hidden";
        menu.ConfirmYes();
        EXPECT_EQ(RecordOf(0)[30], 3);
        EXPECT_EQ(RecordOf(1)[30], 255);
        EXPECT_EQ(UiIsScreenShown(menu.changePanel), 0);
        EXPECT_EQ(UiIsTapEnabled(menu.root, menu.previousTap), 1);
        EXPECT_EQ(UiIsScreenShown(menu.items[4].handle), 1);

        InputDevicesGet()->Keyboard().State().bits |= 1u << 1;
        EXPECT_EQ(menu.Step(parameters), 0x02010000u);
    }
    EXPECT_TRUE(UiGetMgr()->Records().empty()) << "every screen of the menu is gone with it";
}

}  // namespace
}  // namespace phantom_beast_screens_test
