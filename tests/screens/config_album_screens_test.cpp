// The remaining field-menu screens: the help groups of the configuration screen, the
// summon's MP cost under the stat flags, and the challenger screen's entries and its
// decide rule (a first decide of another entry than the last only selects it).
#include "screens/config_album_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../menus/touch_menu_fixture.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/ui_mgr_support.h"
#include "machine/memory_map.h"
#include "menus/colosseum_menu.h"
#include "store/menu_game_data.h"
#include "store/param_record.h"
#include "support/rom_image.h"
#include "ui/flb_layout.h"
#include "ui/flb_shape.h"
#include "ui/ui_mgr.h"

namespace config_album_screens_test {

namespace {

class FieldScreensTest : public uimgr_test::ManagerTest {
protected:
    // Whether the named instance of a screen is shown (1) or hidden (0); -2 when missing.
    static int Visible(int handle, const char* name) {
        cUiFlbBase* screen = UiGetScreen(handle);
        if (screen == nullptr || screen->Layout() == nullptr) return -2;
        CFlbObjectManager& m = screen->Layout()->GetObjectManager();
        CFlbObject* object = m.FindObject(m.FindNameIndex(name));
        return object == nullptr ? -2 : object->overrides.visible;
    }
    void SetUp() override {
        ManagerTest::SetUp();
        MenuGameData::Release();
    }
    void TearDown() override {
        MenuGameData::Release();
        ManagerTest::TearDown();
    }
};

TEST_F(FieldScreensTest, HelpGroupsAnswerTheirFirstOption) {
    ASSERT_TRUE(screenlayout::WriteRow(folder, 102, screenlayout::Names({"MES_LT_hcamp_str_table_Ins0000"})));
    const int h = UiCreateScreen(102, -1, nullptr, 0x800002);
    auto* screen = dynamic_cast<cUiFlbFieldMenuConfig*>(UiGetScreen(h));
    ASSERT_NE(screen, nullptr);
    struct Case {
        int option, first;
    } const cases[] = {{0, 0}, {2, 0}, {12, 6}, {41, 29}, {45, 42}, {49, 49}, {53, 50}, {58, 54}, {63, 59}, {64, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(screen->ShowHelpForOption(c.option), c.first) << c.option;
}

TEST_F(FieldScreensTest, TheConfigurationScreenCarriesItsLinkedScreenEveryFrame) {
    ASSERT_TRUE(screenlayout::WriteRow(folder, 102, screenlayout::Names({"AREA_Ins0000", "AREA_Ins0001"})));
    ASSERT_TRUE(screenlayout::WriteRow(folder, 14, screenlayout::Names({})));
    const int h = UiCreateScreen(102, -1, nullptr, 0x800002);
    const int linked = UiCreateScreen(14, -1, nullptr, 0x800001);
    auto* screen = dynamic_cast<cUiFlbFieldMenuConfig*>(UiGetScreen(h));
    ASSERT_NE(screen, nullptr);
    screen->SetUpLinkedList(linked, h, "AREA_Ins0000", h, "AREA_Ins0000", h, nullptr, "AREA_Ins0001", 6, 1, 9, 1);
    EXPECT_EQ(screen->linkedHandle, linked);
    for (float y : {-12.75f, -20.0f}) {
        screen->scrollY = y;
        screen->Update();
        const cUiFlbBase* moved = UiGetScreen(linked);
        ASSERT_NE(moved, nullptr);
        EXPECT_NE(moved->offsetY, 0) << y;
        EXPECT_EQ(moved->offsetY, static_cast<int>(screen->scrollY)) << y;
        EXPECT_EQ(moved->offsetX, static_cast<int>(screen->scrollX)) << y;
    }
}

// The sheet's own frame steps its flick once before the list's update steps it again: a
// coasting flick covers two steps (speed, then speed less a tenth) in one frame.
TEST_F(FieldScreensTest, TheConfigurationSheetStepsItsFlickTwiceAFrame) {
    ASSERT_TRUE(screenlayout::WriteRow(folder, 102, screenlayout::Names({"AREA_Ins0000", "AREA_Ins0001"})));
    const int h = UiCreateScreen(102, -1, nullptr, 0x800002);
    auto* screen = dynamic_cast<cUiFlbFieldMenuConfig*>(UiGetScreen(h));
    ASSERT_NE(screen, nullptr);
    screen->SetUpLinkedList(-1, h, "AREA_Ins0000", h, "AREA_Ins0000", h, nullptr, "AREA_Ins0001", 6, 1, 9, 1);
    screen->SetBounds(0, 0, 0, 10000);
    screen->scrollEnabled = 1;
    screen->scrollY = -100.0f;
    screen->state = CPartsFlick::kCoasting;
    screen->speed = 10.0f;
    screen->direction = 1;
    screen->Update();
    EXPECT_NEAR(std::fabs(screen->scrollY + 100.0f), 10.0f + 9.0f, 1e-3);
    EXPECT_NEAR(screen->speed, 10.0f * 0.9f * 0.9f, 1e-3);
}

TEST_F(FieldScreensTest, SummonCostFollowsTheStatFlags) {
    RomImageSandbox rom;
    // Order entry 0 is beast 2, whose record asks 25 MP.
    RomImageSandbox::At(0x0862CA34 + 14 * 2 + 5) = 25;
    RomImageSandbox::At(0x0862CC40 + 2) = 1;  // the order table: beast 2 comes first
    const uint32_t flags = 0x020011A0 + 55;
    const uint8_t saved = EmuMapRead8(flags);
    struct Case {
        int flags, cost;
    } const cases[] = {{0, 25}, {0x20, 13}, {0x40, 1}, {0x60, 1}};
    for (const Case& c : cases) {
        EmuMapWrite8(flags, static_cast<uint8_t>(c.flags));
        EXPECT_EQ(cUiFlbFieldMenuPhantomBeast::GetMpCost(0), c.cost) << c.flags;
    }
    EmuMapWrite8(flags, saved);
}

// The challenger screen as the colosseum menu sets it up: the menu creates it, gives it
// the party's four places and listens to it; a decide that reaches the menu chooses.
class ChallengerScreenTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        Layouts({{cColosseumMenuSelectChallenger::kScreenId,
                  Named({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003",
                         "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0000",
                         "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0001",
                         "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0002",
                         "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0003", "COMMON_Common_Colosseum_Ins0000",
                         "COMMON_Common_Bg_Ins0000"})},
                 {223, {}},
                 {173, Named({"MES_CC_h_cha_mes_Ins0001"})}});
    }
    static void Member(int c, int position, const char* name) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        Join(c, position);
        cMobileAdditionalParam::GetInstance()->Names().SetName(c, name, 27);
    }
    // The name under the challenger on the left (the text part of its MES_ record).
    static std::string LeftName(const cUiFlbFieldMenuSelectChallenger& screen) {
        const cUiFlbBase* panel = UiGetScreen(screen.Panel());
        const CFlbShapeRecord* record = panel != nullptr ? panel->FindInstance("MES_CC_h_cha_mes_Ins0001") : nullptr;
        return record != nullptr ? std::string(record->instanceName + FlbMesLabelStart(record->instanceName)) : "";
    }
    // The member the menu has chosen, as it goes back to the game.
    static int Chosen() { return MenuGameData::Get()->GetResultWord(1); }
};

TEST_F(ChallengerScreenTest, ChallengerDecidesOnlyTheSameEntryTwice) {
    Member(5, 0, "Abel");
    Member(7, 1, "Cora");
    cColosseumMenuSelectChallenger menu;
    ASSERT_EQ(menu.Step(nullptr), 0x01000000u);
    cUiFlbFieldMenuSelectChallenger* screen = menu.screen;
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 4; ++i) ASSERT_GE(screen->TapId(i), 0) << i;
    EXPECT_EQ(screen->Filled(), 2);
    EXPECT_TRUE(screen->IsTapEnabled(screen->TapId(1)));
    EXPECT_FALSE(screen->IsTapEnabled(screen->TapId(2)));

    screen->OnTapDecide(screen->TapId(0));  // entry 0: at once
    EXPECT_EQ(Chosen(), 5);
    screen->OnTapDown(screen->TapId(1));
    EXPECT_EQ(LeftName(*screen), "Cora") << "the press reaches the listener";
    screen->OnTapDecide(screen->TapId(1));  // another entry: selected only
    EXPECT_EQ(Chosen(), 5);
    screen->OnTapDecide(screen->TapId(1));  // the second decide reaches the listener
    EXPECT_EQ(Chosen(), 7);
    EXPECT_EQ(screen->Selected(), 1);
    screen->SelectEntry(0);
    EXPECT_EQ(screen->Selected(), 0);
    screen->SelectEntry(4);
    EXPECT_EQ(screen->Selected(), 0) << "no such entry";
    screen->Release();
    EXPECT_EQ(screen->TapId(0), -1);
}

TEST_F(FieldScreensTest, SummonWithTwoSpellsShowsTwoLearnRows) {
    RomImageSandbox rom;
    std::vector<std::string> names;
    for (int r = 0; r < 5; ++r)
        for (const char* stem : {"MES_LC_h_magna", "MES_LC_hcamp_str_table577", "MES_LC_num_speed", "MES_RC_num_percent",
                                 "MES_RC_hcamp_str_table576"}) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%s_Ins%04d", stem, r);
            names.push_back(buffer);
        }
    names.push_back("MES_LC_h_bon2_mes_Ins0000");
    names.push_back("IMG_PhantomBeast_BG_00_Ins000");
    std::vector<screenlayout::Instance> instances;
    for (const std::string& n : names) instances.push_back({n});
    ASSERT_TRUE(screenlayout::WriteRow(folder, 93, instances));
    const int h = UiCreateScreen(93, -1, nullptr, 0x800002);
    auto* screen = dynamic_cast<cUiFlbFieldMenuPhantomBeast*>(UiGetScreen(h));
    ASSERT_NE(screen, nullptr);
    screen->ownHandle = h;

    // Beast 0 first in order; two spells in pairs 1 and 3, no bonus; rows 0-4 were hidden.
    RomImageSandbox::At(0x0862CC40) = 1;
    const uint32_t t = 0x0862A480;
    for (uint32_t i = 0; i < 11; ++i) RomImageSandbox::At(t + i) = 255;
    RomImageSandbox::At(t + 2) = 10;
    RomImageSandbox::At(t + 3) = 5;
    RomImageSandbox::At(t + 6) = 20;
    RomImageSandbox::At(t + 7) = 7;
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    screen->HideDetail();
    screen->ShowLearnList(data, 0, 0);
    for (const char* shown : {"MES_LC_h_magna_Ins0000", "MES_RC_num_percent_Ins0001", "MES_RC_hcamp_str_table576_Ins0001",
                              "IMG_PhantomBeast_BG_00_Ins000"})
        EXPECT_EQ(Visible(h, shown), 1) << shown;
    for (const char* hidden : {"MES_LC_h_magna_Ins0002", "MES_LC_num_speed_Ins0003", "MES_RC_hcamp_str_table576_Ins0004",
                               "MES_LC_h_bon2_mes_Ins0000"})
        EXPECT_EQ(Visible(h, hidden), 0) << hidden;
}

TEST_F(FieldScreensTest, AlbumPageWithoutPictureHidesIt) {
    ASSERT_TRUE(screenlayout::WriteRow(folder, 99, screenlayout::Names({"NULL_SS_Ins0000", "MES_LC_num_Ins0000"})));
    const int h = UiCreateScreen(99, -1, nullptr, 0x800002);
    auto* screen = dynamic_cast<cUiFlbFieldMenuEventAlbum*>(UiGetScreen(h));
    ASSERT_NE(screen, nullptr);
    screen->ShowPage(7, "albumtitle_mes001", "albumcontent_mes001", nullptr);
    EXPECT_EQ(Visible(h, "NULL_SS_Ins0000"), 0);
}

}  // namespace

}  // namespace config_album_screens_test
