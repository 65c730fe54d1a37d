// The rename frame's taps and pad groups, the save screen's file highlight and title, and
// the cloud screen's button states and pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../menus/touch_menu_fixture.h"
#include "../ui/mes_test_support.h"
#include "machine/memory_map.h"
#include "menus/cloud_save_menu.h"
#include "menus/rename_menu.h"
#include "menus/save_menu.h"
#include "render/fade_controls.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "store/text_input.h"
#include "screens/common_chara_select.h"
#include "screens/input_screens.h"
#include "screens/load_save_screens.h"
#include "support/shown_label.h"
#include "support/store_sandbox.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"
#include "ui/tap_group.h"

namespace input_and_save_screens_test {

namespace {

using screenlayout::Names;

using shownlabel::ShownColour;

// Whether the named instance of a screen (made by a menu) is shown.
bool Shown(cUiFlbBase* screen, const char* name) {
    CFlbObjectManager& objects = screen->Layout()->GetObjectManager();
    const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
    return object != nullptr && object->overrides.visible != 0;
}

// The rename frame as the rename menu builds it: the menu creates the screen and has it
// set itself up with its own handle.
class RenameFrameTest : public MenuTouchTest {
protected:
    void TearDown() override {
        menu_.reset();
        AppSetTextInput(nullptr);
        MenuRenameCharacter = -1;
        MenuRenameEditing = 0;
        MenuTouchTest::TearDown();
    }

    std::unique_ptr<cReNameMenu> menu_;
};

TEST_F(RenameFrameTest, TheRenameFrameKeepsItsTapsAndShowsNoSecondEffect) {
    Layouts({{cUiFlbInput::kScreenId,
              Names({"TAP_Ins0000", "TAP_Ins0002", "TAP_Ins0003", "COMMON_Common_anime_Btn_010_On_Ins0000",
                     "COMMON_Common_anime_Btn_010_On_Ins0001", "NULL_FACE_L_Ins0000", "IMG_Ico_Back_00_Ins0000"})},
             {cUiFlbInput::kEffectScreenId, Names({})}});
    menu_ = std::make_unique<cReNameMenu>(0x82);
    ASSERT_EQ(menu_->Step(nullptr), 0x01000000u);
    cUiFlbInput* input = menu_->screen;
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->Layout(), nullptr);
    for (int index : {0, 4, -1, 99}) EXPECT_EQ(input->GetTapId(index), -1) << index;
    for (int index : {1, 2, 3}) EXPECT_GE(input->GetTapId(index), 0) << index;
    EXPECT_FALSE(Shown(input, "IMG_Ico_Back_00_Ins0000"));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ASSERT_NE(ctrl->Group(0), nullptr);
    EXPECT_EQ(ctrl->Group(0)->GetEntryCount(), 2);
    ASSERT_NE(ctrl->Group(1), nullptr);
    EXPECT_EQ(ctrl->Group(1)->entries.at(0).tapId, input->GetTapId(3));

    // A decide leaves the press effect as the press left it; nothing more is shown.
    input->OnTapDown(input->GetTapId(1));
    EXPECT_NE(UiGetScreen(input->defaultEffect)->flags & kUiScreenShown, 0u);
    input->OnTapUp(input->GetTapId(1));
    input->OnTapDecide(input->GetTapId(1));
    EXPECT_EQ(UiGetScreen(input->defaultEffect)->flags & kUiScreenShown, 0u);
    input->RemoveTaps();
    EXPECT_EQ(input->GetTapId(1), -1);
}

// The save menus over a private, empty store, with texts that have messages so that
// their colours can be read back.
class SaveMenusTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        ASSERT_TRUE(sandbox_.Ok());
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        SaveDeviceKind = 1;
        SaveContainer::Instance().Reset(false);
        GfxClearBlackStartPending();
    }
    void TearDown() override {
        save_.reset();
        cloud_.reset();
        SaveContainer::Instance().Reset(false);
        GfxClearBlackStartPending();
        MenuTouchTest::TearDown();
        UiMesMgrShutdown();
        mes_test::Unregister();
    }

    StoreSandbox sandbox_{"savescreens"};
    std::unique_ptr<cSaveMenu> save_;
    std::unique_ptr<cCloudSaveMenu> cloud_;
};
class SaveScreenTest : public SaveMenusTest {};
class CloudScreenTest : public SaveMenusTest {};

// The save screen as the save menu builds it: the menu registers the Yes, No and Back
// taps and the five file taps on the screen and hands it their ids, and titles it by its
// state; a decided file tap then moves the highlight.
TEST_F(SaveScreenTest, OnlyANewFileMovesTheHighlightAndTitleModeZeroKeepsTheLabel) {
    std::vector<screenlayout::Instance> names;
    for (int k = 0; k < 5; ++k) names.push_back({"IMG_Btn_001_Ac_Ins000" + std::to_string(k)});
    for (int k = 0; k < 9; ++k) names.push_back({"TAP_Ins000" + std::to_string(k)});
    for (const char* n : {"MES_CC_hcamp_str_table_Ins0000", "IMG_Line_00_Ins0002", "IMG_Line_00_Ins0003"})
        names.push_back({n});
    Layouts({{cUiFlbLoadSave::kScreenId, names}, {183, {}}, {204, {}}, {UiGetBackgroundScreenId(), {}}});
    EmuMapWrite8(0x02000224, 3);  // the last file used: the cursor starts on file 2
    save_ = std::make_unique<cSaveMenu>(0);
    ASSERT_EQ(save_->Step(nullptr), cSaveMenu::kRunning);
    auto* save = dynamic_cast<cUiFlbLoadSave*>(UiGetScreen(save_->loadSave));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(save->Layout(), nullptr);
    constexpr const char* kTitle = "MES_CC_hcamp_str_table_Ins0000";
    EXPECT_EQ(shownlabel::ShownLabel(save, kTitle), "hcamp_str_table7") << "the file save's title";
    EXPECT_EQ(save->currentFile, 2);

    save->HideInstance("IMG_Line_00_Ins0002");
    save->HideInstance("IMG_Line_00_Ins0003");
    save->ResetInstances();
    // Lines 0-2 shown, taps 0-7 hidden; the next ones are left as they were.
    EXPECT_TRUE(Shown(save, "IMG_Line_00_Ins0002"));
    EXPECT_FALSE(Shown(save, "IMG_Line_00_Ins0003"));
    EXPECT_FALSE(Shown(save, "TAP_Ins0007"));
    EXPECT_TRUE(Shown(save, "TAP_Ins0008"));
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(Shown(save, ("IMG_Btn_001_Ac_Ins000" + std::to_string(k)).c_str()));
    TouchTap(save_->loadSave, save_->fileTaps[2]);  // the current file: no change
    EXPECT_TRUE(Shown(save, "IMG_Btn_001_Ac_Ins0003"));
    TouchTap(save_->loadSave, save_->fileTaps[3]);
    EXPECT_EQ(save->currentFile, 3);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Shown(save, ("IMG_Btn_001_Ac_Ins000" + std::to_string(k)).c_str()), k == 3) << k;
    }
    for (int32_t button : {save_->yesTap, save_->noTap, save_->backTap}) TouchTap(save_->loadSave, button);
    save->OnTapDecide(99);
    EXPECT_EQ(save->currentFile, 3);
    EXPECT_TRUE(Shown(save, "IMG_Btn_001_Ac_Ins0003"));

    const std::pair<int, const char*> titles[] = {{1, "hcamp_str_table7"},   {7, "hcamp_str_table7"},
                                                  {2, "hcamp_str_table676"}, {3, "hcamp_str_table692"},
                                                  {6, "hcamp_str_table692"}, {4, "hcamp_str_table826"},
                                                  {5, "hcamp_str_table827"}};
    for (const auto& [mode, label] : titles) {
        save->SetInstanceLabel(kTitle, "hcamp_str_table1");
        save->SetTitle(mode);
        EXPECT_EQ(shownlabel::ShownLabel(save, kTitle), label) << mode;
        EXPECT_EQ(ShownColour(save, kTitle), kUiLabelColour) << mode;
    }
    save->SetInstanceTextColour(kTitle, kUiValueColour);
    save->SetTitle(0);  // colours only
    EXPECT_EQ(shownlabel::ShownLabel(save, kTitle), "hcamp_str_table827");
    EXPECT_EQ(ShownColour(save, kTitle), kUiLabelColour);
}

// The cloud screen as the cloud save menu builds it: the menu registers the button taps
// on the screen and hands it their ids and the screen they are on.
TEST_F(CloudScreenTest, CloudButtonStatesAndPages) {
    std::vector<screenlayout::Instance> names = Names(
        {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "COMMON_Common_Bg_Ins0000", "COMMON_Common_BtmPanel_Ins0000",
         "COMMON_Common_anime_Btn_006_On_Ons0000", "COMMON_Common_anime_Btn_006_On_Ons0001",
         "COMMON_Common_anime_Connect_Ins0000", "IMG_Btn_006_Df_Ins0000", "IMG_Btn_006_Df_Ins0001",
         "MES_CC_hcamp_str_table898_Ins0000", "IMG_Arrow_Left_Ins0000", "IMG_Arrow_Right_Ins0000",
         "MES_LT_hcamp_str_table891_Ins0000", "IMG_Line_00_Ins0000", "MES_LC_h_cha_mes_Ins0033",
         "MES_LT_hcamp_str_table_Ins0001", "MES_LC_hcamp_str_table100_Ins0021", "MES_LT_hcamp_str_table892_Ins0000"});
    Layouts({{cUiFlbLoadSaveCloud::kScreenId, names}, {204, {}}, {183, {}}, {224, {}}, {UiGetBackgroundScreenId(), {}}});
    cloud_ = std::make_unique<cCloudSaveMenu>();
    ASSERT_EQ(cloud_->Step(nullptr), 0x01000000u);
    cUiFlbLoadSaveCloud* cloud = cloud_->cloud;
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(cloud->Layout(), nullptr);
    const std::pair<const char*, const char*> labelled[] = {
        {"MES_LT_hcamp_str_table892_Ins0000", "hcamp_str_table892"},
        {"MES_LC_hcamp_str_table100_Ins0021", "hcamp_str_table100"}};
    for (const auto& [name, label] : labelled) {
        cloud->SetInstanceLabel(name, label);
        cloud->SetInstanceTextColour(name, kUiValueColour);
    }
    cloud->SetColours();
    for (const auto& [name, label] : labelled) EXPECT_EQ(ShownColour(cloud, name), kUiLabelColour) << name;

    constexpr const char* kLabel = "MES_CC_hcamp_str_table898_Ins0000";
    cloud->SetButtonLabel(0, "hcamp_str_table898");
    cloud->SetButtonState(0, 2);
    EXPECT_FALSE(Shown(cloud, "IMG_Btn_006_Df_Ins0000"));
    EXPECT_FALSE(Shown(cloud, kLabel));
    EXPECT_FALSE(cloud->IsTapEnabled(cloud->taps[0]));
    EXPECT_EQ(ShownColour(cloud, kLabel), kUiGreyColour);
    cloud->SetButtonState(0, 1);
    EXPECT_TRUE(Shown(cloud, "IMG_Btn_006_Df_Ins0000"));
    EXPECT_TRUE(Shown(cloud, kLabel));
    EXPECT_FALSE(cloud->IsTapEnabled(cloud->taps[0]));
    EXPECT_EQ(ShownColour(cloud, kLabel), kUiGreyColour) << "shown grey";
    cloud->SetButtonState(0, 0);
    EXPECT_TRUE(cloud->IsTapEnabled(cloud->taps[0]));
    EXPECT_EQ(ShownColour(cloud, kLabel), kUiValueColour);
    cloud->SetButtonState(1, 0);
    cloud->SetButtonState(1, 3);  // no such state
    cloud->SetButtonState(2, 1);  // no such button
    EXPECT_EQ(cloud->GetButtonState(0), 0);
    EXPECT_EQ(cloud->GetButtonState(1), 0);
    EXPECT_EQ(cloud->GetButtonState(2), -1);

    cloud->SetPage(1);
    EXPECT_TRUE(Shown(cloud, "IMG_Arrow_Right_Ins0000"));
    EXPECT_FALSE(Shown(cloud, "IMG_Arrow_Left_Ins0000"));
    EXPECT_TRUE(Shown(cloud, "IMG_Line_00_Ins0000"));
    EXPECT_FALSE(Shown(cloud, "MES_LT_hcamp_str_table891_Ins0000"));
    cloud->SetTitleVisible(0, true);
    cloud->SetPage(0);
    EXPECT_FALSE(Shown(cloud, "IMG_Arrow_Right_Ins0000"));
    EXPECT_FALSE(Shown(cloud, "IMG_Arrow_Left_Ins0000"));
    EXPECT_FALSE(Shown(cloud, "IMG_Line_00_Ins0000"));
    EXPECT_FALSE(Shown(cloud, "MES_LC_h_cha_mes_Ins0033"));
    EXPECT_FALSE(Shown(cloud, "MES_LT_hcamp_str_table_Ins0001"));
    EXPECT_TRUE(Shown(cloud, "MES_LT_hcamp_str_table891_Ins0000"));
    cloud->SetPage(5);
    EXPECT_EQ(cloud->page, 5);
    EXPECT_TRUE(Shown(cloud, "MES_LT_hcamp_str_table891_Ins0000")) << "another page changes only the number";
}

}  // namespace

}  // namespace input_and_save_screens_test
