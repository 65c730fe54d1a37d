// The configuration widget on headless pages: value choices and their wrap, the pattern
// change that fades and asks for a restart (only on a real change), decides ignored
// under a fade, the music player's records, play and stop, and values from a damaged
// save kept inside their rows.
#include "menus/config_widget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "../ui/ui_mgr_support.h"
#include "common/pending_call.h"
#include "app/frame.h"
#include "store/menu_game_data.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "ui/ui_mgr.h"

namespace config_widget_test {

namespace {

std::vector<screenlayout::Instance> Named(const std::vector<std::string>& names) {
    std::vector<screenlayout::Instance> out;
    for (const std::string& n : names) out.push_back({n});
    return out;
}

std::string Ins(const std::string& stem, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "_Ins%04d", n);
    return stem + buffer;
}

class ConfigWidgetTest : public uimgr_test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        PendingReset();
        MenuGameData::Release();
        // The pages: every tap the entries name (with the page's images and labels).
        std::vector<std::string> top, bottom;
        for (int t : {0, 1, 2, 10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 40, 41, 42, 50, 51,
                      52, 60, 61, 62, 120, 121, 122, 123, 124, 130, 131, 132, 133, 134, 150, 151, 152, 153})
            top.push_back(Ins("TAP", t));
        for (int t : {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 90, 91, 92, 93, 100, 101, 102, 202})
            bottom.push_back(Ins("TAP", t));
        for (int i = 0; i < 14; ++i) top.push_back(Ins("COMMON_Common_anime_Btn_026", i));
        bottom.push_back("COMMON_Common_anime_Btn_027_Ins0000");
        bottom.push_back("COMMON_Common_anime_Btn_026_Ins0007");
        bottom.push_back("COMMON_Common_anime_Btn_026_Ins0008");
        bottom.push_back("MES_CC_h_music_nam_Ins0000");
        bottom.push_back("IMG_Btn_014_Ac_Ins0000");
        ASSERT_TRUE(screenlayout::WriteRows(
            folder, {{1, Named({"SCISSOR_Ins0000", "SCISSOR_Ins0001", "COMMON_Common_Config_Top_Ins0000",
                                "COMMON_Common_Config_Bottom_Ins0000"})},
                     {2, Named(top)},
                     {5, Named(bottom)},
                     {180, {}},
                     {185, {}},
                     {191, {}},
                     {200, {}},
                     {201, {}},
                     {203, {}}}));
    }
    void TearDown() override {
        if (widget != nullptr) widget->Close();
        GfxDestroyFadeManager();
        MenuGameData::Release();
        PendingReset();
        ManagerTest::TearDown();
    }
    cUiFlbCommonConfig* Open() {
        handle = UiCreateScreen(1, -1, nullptr, 0x800000);
        widget = dynamic_cast<cUiFlbCommonConfig*>(UiGetScreen(handle));
        if (widget == nullptr) return nullptr;
        widget->scissorParent = handle;
        widget->configScreen = handle;  // a screen exists to show the help line
        widget->SetMusic(3);
        widget->CreatePages(2);
        widget->Open(handle, 0x800003, nullptr);
        return widget;
    }
    void Decide(int entry) { widget->SendTap(2, entry); }

    int handle = -1;
    cUiFlbCommonConfig* widget = nullptr;
};

TEST_F(ConfigWidgetTest, PatternRowOffersTwelveValuesThatWrap) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_GE(widget->TopPage(), 0);
    ASSERT_GE(widget->BottomPage(), 0);
    for (int v = 0; v < 12; ++v) EXPECT_GE(widget->TapId(ConfigOptionValueEntries[10][v]), 0) << v;
    EXPECT_EQ(widget->Value(10), 0);
    EXPECT_EQ(widget->CycleValue(10, -1), 11);
    EXPECT_EQ(widget->CycleValue(10, 1), 1);
    EXPECT_EQ(widget->CycleValue(12, 1), -1);
    EXPECT_EQ(widget->RowOfListIndex(10), 10);
    EXPECT_EQ(widget->RowOfListIndex(11), 12);  // the window size row is skipped
    EXPECT_EQ(widget->PageOfEntry(29), widget->BottomPage());
    EXPECT_EQ(widget->PageOfEntry(54), widget->TopPage());
    EXPECT_EQ(widget->PageOfEntry(64), -1);
    EXPECT_TRUE(cUiFlbCommonConfig::IsHeaderEntry(29));
    EXPECT_FALSE(cUiFlbCommonConfig::IsHeaderEntry(30));
}

TEST_F(ConfigWidgetTest, EveryEntryTapsItsOwnButton) {
    ASSERT_NE(Open(), nullptr);
    std::set<std::tuple<int, int, int, int, int>> places;
    int taps = 0;
    for (int e = 0; e < 64; ++e) {
        if (widget->TapId(e) < 0) continue;
        ++taps;
        int l = 0, t = 0, r = 0, b = 0;
        ASSERT_NE(UiGetTapBounds(widget->PageOfEntry(e), widget->TapId(e), &l, &t, &r, &b), 0)
            << "entry " << e << " has no button of its own (a name registered twice answers tap 0)";
        EXPECT_TRUE(places.insert({widget->PageOfEntry(e), l, t, r, b}).second) << "entry " << e << " shares its button";
    }
    EXPECT_EQ(taps, 63) << "all but the row that is not offered";
}

TEST_F(ConfigWidgetTest, OnlyARealPatternChangeFadesAndAsksForARestart) {
    GfxCreateFadeObjects();
    GfxEnableFadeLayer();
    ASSERT_NE(Open(), nullptr);
    Decide(ConfigOptionValueEntries[10][0]);  // the pattern already chosen
    EXPECT_EQ(widget->patternChanged, 0);
    EXPECT_EQ(GfxIsFadeOut(), 0);

    Decide(ConfigOptionValueEntries[10][11]);
    EXPECT_EQ(widget->Value(10), 11);
    EXPECT_EQ(widget->patternChanged, 1);
    EXPECT_EQ(GfxIsFadeOut(), 1);

    // Under the fade a decide changes nothing.
    ASSERT_EQ(GfxIsFadeCovering(), 1);
    Decide(ConfigOptionValueEntries[3][0]);
    EXPECT_EQ(widget->Value(3), 0);
    EXPECT_EQ(widget->CycleValue(3, 1), 1);
}

TEST_F(ConfigWidgetTest, ChosenValuesAreStoredAndApplied) {
    ASSERT_NE(Open(), nullptr);
    Decide(ConfigOptionValueEntries[4][5]);
    Decide(ConfigOptionValueEntries[6][2]);
    Decide(ConfigOptionValueEntries[0][1]);  // music off
    EXPECT_EQ(widget->Value(4), 5);
    EXPECT_EQ(widget->Value(6), 2);
    EXPECT_EQ(widget->Value(0), 1);
    widget->SendTap(2, 54);  // a header only shows its effect
    EXPECT_EQ(widget->Value(0), 1);
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    widget->StoreSettings(data);
    EXPECT_EQ(data->GetOption(kMenuOptBattleSpeed), 5);
    EXPECT_EQ(data->GetOption(kMenuOptBattleWindow), 2);
    EXPECT_EQ(data->GetOption(kMenuOptMusicVolume), 1);
}

TEST_F(ConfigWidgetTest, ValuesOutsideTheirRowLoadAsTheFirst) {
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    data->SetOption(kMenuOptBattleWindow, 7);  // three values only
    data->SetOption(kMenuOptWindowPattern, 31);
    data->SetOption(kMenuOptBattleSpeed, 4);
    ASSERT_NE(Open(), nullptr);
    widget->LoadValues(data);
    EXPECT_EQ(widget->Value(6), 0);
    EXPECT_EQ(widget->Value(10), 0);
    EXPECT_EQ(widget->Value(4), 4);
    widget->Refresh();  // shows the first value without reading past the entries
    widget->LoadValues(nullptr);
    EXPECT_EQ(widget->Value(4), 4);
}

TEST_F(ConfigWidgetTest, MusicPlayerStepsWrapsPlaysAndStops) {
    EXPECT_EQ(ConfigMusicRecordAt(26).sound, 29);
    EXPECT_STREQ(ConfigMusicRecordAt(26).label, "h_music_nam26");
    EXPECT_EQ(ConfigMusicRecordAt(51).sound, 52);
    EXPECT_STREQ(ConfigMusicRecordAt(51).label, "h_music_nam58");
    EXPECT_EQ(ConfigMusicRecordAt(74).sound, 99);
    EXPECT_STREQ(ConfigMusicRecordAt(74).label, "h_music_nam96");

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(widget->MusicRecord(), 2);  // the field's music 3
    Decide(43);
    Decide(43);
    Decide(43);
    EXPECT_EQ(widget->MusicRecord(), 74);  // left from record 0
    Decide(45);
    EXPECT_EQ(widget->MusicRecord(), 0);

    // Play: selected at once, playing after two updates; play again stops it.
    Decide(44);
    EXPECT_EQ(widget->SelectedMusic(), 1);
    EXPECT_EQ(AppGetPlayState(), 4) << "the host plays";
    widget->Update();
    EXPECT_EQ(widget->PlayingMusic(), 3);
    widget->Update();
    EXPECT_EQ(widget->PlayingMusic(), 1);
    Decide(44);
    EXPECT_EQ(widget->SelectedMusic(), kConfigNoMusic);
    EXPECT_EQ(AppGetPlayState(), 0);
    widget->Update();
    EXPECT_EQ(widget->PlayingMusic(), kConfigNoMusic);

    // Closing gives the field its music back.
    widget->Close();
    EXPECT_EQ(widget->PlayingMusic(), 3);
    EXPECT_EQ(widget->TapId(44), -1);
    EXPECT_EQ(widget->TopPage(), -1);
}

}  // namespace

}  // namespace config_widget_test
