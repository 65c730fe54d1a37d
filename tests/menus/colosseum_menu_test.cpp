// The colosseum's challenger menu over a headless UI manager: the first filled party place
// is shown, a place decided twice in a row sends its member, whose entry goes back as
// the result, and the menus end after the fade; without its screen the menu cannot wait
// for a choice and leaves at once.
#include "menus/colosseum_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../ui/flb_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "store/display.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "store/menu_game_data.h"
#include "ui/flb_shape.h"
#include "ui/tap_group.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"
#include "frame_keys.h"
#include "menu_frame_driver.h"

namespace colosseum_menu_test {
namespace {

class ColosseumMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        ASSERT_NE(UiGetMgr(), nullptr);
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        ASSERT_TRUE(screenlayout::WriteRows(
            folder, {{cColosseumMenuSelectChallenger::kScreenId,
                      screenlayout::Names({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003",
                                           "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0000",
                                           "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0001",
                                           "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0002",
                                           "COMMON_Common_anime_Btn_Colosseum_00_On_Ins0003",
                                           "COMMON_Common_Colosseum_Ins0000", "COMMON_Common_Bg_Ins0000"})},
                     {223, {}},
                     {173, screenlayout::Names({"MES_CC_h_cha_mes_Ins0001"})}}));
    }
    void TearDown() override {
        if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->DeleteAllGroups();
        while (UiGetMgr() != nullptr && !UiGetMgr()->Records().empty())
            UiGetMgr()->DestroyScreen(UiGetMgr()->Records().front().handle, true);
        UiMgrShutdown();
        MenuFrameTest::TearDown();
    }
    static void Member(int c, int position, const char* name) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        Join(c, position);
        cMobileAdditionalParam::GetInstance()->Names().SetName(c, name, 27);
    }
    // The name shown under the challenger on the left (the text part of its MES_ record).
    static std::string LeftName(const cColosseumMenuSelectChallenger& menu) {
        const cUiFlbBase* panel = UiGetScreen(menu.screen->Panel());
        const CFlbShapeRecord* record = panel != nullptr ? panel->FindInstance("MES_CC_h_cha_mes_Ins0001") : nullptr;
        return record != nullptr ? std::string(record->instanceName + FlbMesLabelStart(record->instanceName)) : "";
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
};

TEST_F(ColosseumMenuTest, TheChosenPlaceSendsItsMemberAndTheMenusEndAfterTheFade) {
    Member(5, 1, "Abel");
    Member(7, 3, "Cora");
    uint32_t word = 0;
    {
        cColosseumMenuSelectChallenger menu;
        ASSERT_EQ(menu.Step(nullptr), 0x01000000u);
        ASSERT_NE(menu.screen, nullptr);
        EXPECT_EQ(menu.partySlots[0], 255);
        EXPECT_EQ(menu.partySlots[1], 5);
        EXPECT_EQ(menu.screen->Selected(), 1) << "the first filled place is shown";
        EXPECT_EQ(menu.screen->Filled(), 2);
        EXPECT_EQ(LeftName(menu), "Abel");

        // Place 3 decided twice in a row: its member goes.
        menu.screen->OnTapDown(menu.screen->TapId(3));
        EXPECT_EQ(LeftName(menu), "Cora") << "the focused place shows its member";
        menu.screen->OnTapDecide(menu.screen->TapId(3));
        menu.screen->OnTapDecide(menu.screen->TapId(3));
        // A 16-frame fade-out that nothing draws here: it ends when the test says so, on
        // the third step of the wait, and the menu waits for it.
        GfxCreateFadeObjects();
        int frames = 0, waiting = 0;
        do {
            word = menu.Step(nullptr);
            if (menu.fadeState == 2 && ++waiting == 3) {
                cFadeMgr* fade = GfxGetFadeManager();
                ASSERT_NE(fade, nullptr);
                EXPECT_EQ(fade->direction, 1);
                EXPECT_EQ(fade->frameCount, 16);
                fade->finishCounter = 2;
            }
        } while (word == 0x01000000u && ++frames < 64);
        EXPECT_EQ(waiting, 3);
        GfxDestroyFadeManager();
    }
    EXPECT_EQ(word, 0x02000000u) << "the menu system ends";
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(1), 7);
    MenuGameData::Get()->WriteResult(7);
    EXPECT_EQ(EmuMapRead8(0x02000208), 7) << "byte 3 of the wager's result";
    EXPECT_TRUE(UiGetMgr()->Records().empty()) << "the screen goes with the menu";
}

// Keys alone: the arrows move over the filled places (up and down as well as left and
// right, skipping an empty place) and confirm sends the member under the cursor at once.
TEST_F(ColosseumMenuTest, KeysAloneMoveOverThePlacesAndSendTheMemberUnderTheCursor) {
    const framekeys::FrameKeyboard keyboard;
    Member(2, 0, "Dan");
    Member(5, 1, "Abel");
    Member(7, 3, "Cora");
    uint32_t word = 0;
    {
        cColosseumMenuSelectChallenger menu;
        auto frame = [&] { word = menu.Step(nullptr); };
        frame();
        ASSERT_NE(menu.screen, nullptr);
        frame();
        cTapGroupCtrl* groups = UiGetTapGroupCtrl();
        ASSERT_EQ(groups->GetCurrentGroup(), 0);
        EXPECT_EQ(groups->GetGroupCursor(0), 0);
        const struct {
            SDL_Scancode key;
            int place;
        } moves[] = {{SDL_SCANCODE_DOWN, 1}, {SDL_SCANCODE_DOWN, 3}, {SDL_SCANCODE_UP, 1},
                     {SDL_SCANCODE_RIGHT, 3}, {SDL_SCANCODE_LEFT, 1}, {SDL_SCANCODE_DOWN, 3}};
        for (const auto& m : moves) {
            framekeys::Press(m.key, frame);
            EXPECT_EQ(groups->GetGroupCursor(0), m.place) << SDL_GetScancodeName(m.key);
        }
        EXPECT_EQ(LeftName(menu), "Cora") << "the place under the cursor shows its member";
        framekeys::Press(SDL_SCANCODE_RETURN, frame);
        for (int n = 0; n < 64 && word == 0x01000000u; ++n) frame();
    }
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(1), 7);
}

TEST_F(ColosseumMenuTest, WithoutItsScreenTheMenuLeavesWithNoChallenger) {
    UiMgrShutdown();
    Member(5, 0, "Abel");
    cColosseumMenuSelectChallenger menu;
    uint32_t word = 0;
    int frames = 0;
    do {
        word = menu.Step(nullptr);
    } while (word == 0x01000000u && ++frames < 64);
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(1), 255);
    UiMgrInit();
}

}  // namespace
}  // namespace colosseum_menu_test
