// The configuration widget as the configuration menu opens it: value choices and their
// wrap, the pattern change that fades and asks for a restart (only on a real change),
// decides ignored under a fade, the help line a press shows on the configuration screen,
// the pages clipped to that screen's list window, the music player's records, play and
// stop, and values from a damaged save kept inside their rows.
#include "menus/config_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "menus/config_menu.h"
#include "menus/menu_config.h"
#include "render/fade_controls.h"
#include "sound/sound_bridge.h"
#include "store/menu_game_data.h"
#include "store/run_state.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_shape.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"
#include "config_menu_layouts.h"
#include "touch_menu_fixture.h"

namespace config_widget_test {

namespace {

using screenlayout::Instance;

constexpr uint32_t kRunning = 0x01000000;
// Where the configuration screen's list window lies in its layout.
constexpr int kWindowX = 100, kWindowY = 40, kWindowWidth = 200, kWindowHeight = 120;

class ConfigWidgetTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        ConfigRestartScrollRow = ConfigRestartFocusEntry = -1;
        MenuResetConfig(-1);
        fieldMusic_ = SndGetCurrentMusic();
        // The configuration screen, its list window at its own place.
        std::vector<Instance> config = Named({"MES_CC_hcamp_str_table6_Ins0000", "COMMON_Common_BtmPanel_Ins0000",
                                              "COMMON_Common_Bg_Ins0000", "AREA_Ins0000", "AREA_Ins0001",
                                              "IMG_Scrollbar_00_Ins0000"});
        config.push_back({"COMMON_Common_Config_Ins0000", kWindowX, kWindowY});
        config.push_back({"SCISSOR_Ins0000", kWindowX, kWindowY, kWindowWidth, kWindowHeight});
        config.push_back({"SCISSOR_Ins0001", 0, 200, 480, 100});
        config.push_back({"MES_LT_hcamp_str_table_Ins0000"});
        // The widget in the list window: the top page's buttons in rows of 14 from the
        // window's corner, the bottom page's below them, every button inside the window
        // and apart from the others, so that a finger reaches each one.
        auto rows = config_menu_layouts::MenuScreens(config);
        for (auto& [row, instances] : rows) {
            if (row == 1) {
                for (Instance& i : instances) {
                    if (i.name == "COMMON_Common_Config_Top_Ins0000") i.x = i.y = 0;
                    if (i.name == "COMMON_Common_Config_Bottom_Ins0000") i.x = 0, i.y = 60;
                }
            } else if (row == 2 || row == 5) {
                for (size_t n = 0; n < instances.size(); ++n) {
                    instances[n].x = 12 * static_cast<int>(n % 14);
                    instances[n].y = 12 * static_cast<int>(n / 14);
                }
            }
        }
        Layouts(rows);
    }
    void TearDown() override {
        menu.reset();
        SndSetCurrentMusic(fieldMusic_);
        ConfigRestartScrollRow = ConfigRestartFocusEntry = -1;
        MenuTouchTest::TearDown();
    }
    // The configuration menu opened and through its first frame; the widget it set up.
    void Open() {
        menu = std::make_unique<cConfigMenu>(0);
        ASSERT_EQ(Step(), kRunning);
        widget = menu->Widget();
        ASSERT_NE(widget, nullptr);
    }
    uint32_t Step() { return menu->Step(nullptr); }
    // A finger pressed on the button of a widget entry; a finger put down on it and lifted
    // there (the touch path hit-tests it).
    void Press(int entry) { mgr->FocusTap(widget->PageOfEntry(entry), widget->TapId(entry)); }
    void TapEntry(int entry) { TouchTap(widget->PageOfEntry(entry), widget->TapId(entry)); }
    // The message label of the help line the configuration screen shows.
    std::string HelpLine() const {
        cUiFlbBase* screen = UiGetScreen(menu->configHandle);
        const CFlbShapeRecord* line = screen != nullptr ? screen->FindInstance("MES_LT_hcamp_str_table_Ins0000") : nullptr;
        return line != nullptr ? std::string(line->label + FlbMesLabelStart(line->label)) : std::string();
    }

    std::unique_ptr<cConfigMenu> menu;
    cUiFlbCommonConfig* widget = nullptr;

private:
    int32_t fieldMusic_ = 0;
};

TEST_F(ConfigWidgetTest, PatternRowOffersTwelveValuesThatWrap) {
    Open();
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
    Open();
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

TEST_F(ConfigWidgetTest, BothPagesClipToTheConfigurationScreensListWindow) {
    Open();
    for (int page : {widget->TopPage(), widget->BottomPage()}) {
        cUiFlbBase* screen = UiGetScreen(page);
        ASSERT_NE(screen, nullptr) << page;
        std::vector<std::array<int32_t, 4>> clips;
        for (const UiPrimitive* p : screen->Drawer()->Primitives())
            if (p->kind == kUiPrimitiveScissor) clips.push_back({p->rect[0], p->rect[1], p->rect[2], p->rect[3]});
        const std::array<int32_t, 4> window{kWindowX, kWindowY, kWindowWidth, kWindowHeight};
        EXPECT_NE(std::find(clips.begin(), clips.end(), window), clips.end())
            << "page " << page << " is not clipped to the list window (" << clips.size() << " clips)";
    }
}

TEST_F(ConfigWidgetTest, APressShowsTheHelpOfItsOptionOnTheConfigurationScreen) {
    Open();
    EXPECT_EQ(HelpLine(), "hcamp_str_table967") << "the menu opens on the help of row 13";
    Press(ConfigOptionValueEntries[10][3]);
    EXPECT_EQ(HelpLine(), "hcamp_str_table869");
    EXPECT_EQ(widget->FocusedRow(), 10);
    Press(ConfigOptionValueEntries[1][2]);
    EXPECT_EQ(HelpLine(), "hcamp_str_table968");
    EXPECT_EQ(widget->FocusedRow(), 1);
}

TEST_F(ConfigWidgetTest, OnlyARealPatternChangeFadesAndAsksForARestart) {
    Open();
    TapEntry(ConfigOptionValueEntries[10][0]);  // the pattern already chosen
    EXPECT_EQ(widget->patternChanged, 0);
    EXPECT_EQ(GfxIsFadeOut(), 0);

    TapEntry(ConfigOptionValueEntries[10][11]);
    EXPECT_EQ(widget->Value(10), 11);
    EXPECT_EQ(widget->patternChanged, 1);
    EXPECT_EQ(GfxIsFadeOut(), 1);

    // Under the fade a decide changes nothing.
    ASSERT_EQ(GfxIsFadeCovering(), 1);
    ASSERT_EQ(widget->Value(3), 1);
    TapEntry(ConfigOptionValueEntries[3][0]);
    EXPECT_EQ(widget->Value(3), 1);
}

TEST_F(ConfigWidgetTest, ChosenValuesAreStoredAndApplied) {
    Open();
    TapEntry(ConfigOptionValueEntries[4][5]);
    TapEntry(ConfigOptionValueEntries[6][2]);
    TapEntry(ConfigOptionValueEntries[0][1]);  // music off
    EXPECT_EQ(widget->Value(4), 5);
    EXPECT_EQ(widget->Value(6), 2);
    EXPECT_EQ(widget->Value(0), 1);
    TapEntry(54);  // a header only shows its effect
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
    Open();  // the menu loads the view's values and shows them without reading past the entries
    EXPECT_EQ(widget->Value(6), 0);
    EXPECT_EQ(widget->Value(10), 0);
    EXPECT_EQ(widget->Value(4), 4);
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

    SndSetCurrentMusic(3);  // the field's music
    Open();
    EXPECT_EQ(widget->MusicRecord(), 2);
    TapEntry(43);
    TapEntry(43);
    TapEntry(43);
    EXPECT_EQ(widget->MusicRecord(), 74);  // left from record 0
    TapEntry(45);
    EXPECT_EQ(widget->MusicRecord(), 0);

    // Play: selected at once, playing after two frames; play again stops it.
    TapEntry(44);
    EXPECT_EQ(widget->SelectedMusic(), 1);
    EXPECT_EQ(AppGetPlayState(), 4) << "the host plays";
    ASSERT_EQ(Step(), kRunning);
    EXPECT_EQ(widget->PlayingMusic(), 3);
    ASSERT_EQ(Step(), kRunning);
    EXPECT_EQ(widget->PlayingMusic(), 1);
    TapEntry(44);
    EXPECT_EQ(widget->SelectedMusic(), kConfigNoMusic);
    EXPECT_EQ(AppGetPlayState(), 0);
    ASSERT_EQ(Step(), kRunning);
    EXPECT_EQ(widget->PlayingMusic(), kConfigNoMusic);

    // Closing gives the field its music back.
    widget->Close();
    EXPECT_EQ(widget->PlayingMusic(), 3);
    EXPECT_EQ(widget->TapId(44), -1);
    EXPECT_EQ(widget->TopPage(), -1);
}

}  // namespace

}  // namespace config_widget_test
