// The small common screens: navigation-map markers placed by the map's size (truncating
// toward zero) and hidden while the map is idle, the finger cursor's direction, the
// question bubble that stops on its last frame, the location that two maps share and the
// running countdown in place of the play time.
#include <gtest/gtest.h>

#include "common/pending_call.h"
#include "common_widget_fixture.h"
#include "store/menu_game_data.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/screen_panels.h"
#include "support/field_buttons_screens.h"
#include "ui/ui_mgr.h"

namespace screen_panels_test {

namespace {

using screenlayout::Names;

class ScreenPanelsTest : public widgettest::WidgetTest {};

// Checks placement first, with the map open, and then visibility as the map closes. The navigation
// state is shared between screens, so it is reset at both ends.
TEST_F(ScreenPanelsTest, MarkersFollowTheMapSizeAndHideWhileTheMapIsIdle) {
    Layouts({{238, Names({"IMG_Navimap_Plus_00_Ins0000"})}, {34, {}}});
    UiResetFieldNavigationState();
    UiNaviMapOpen();
    auto* marker = Make<cUiFlbCommonNaviMapPoint>(238);
    ASSERT_NE(marker, nullptr);
    marker->Open();
    // The map position and the screen offset it must give. At size 1, y = 0 and y = -1 both give
    // 50, because the scaled -1 is a fraction that truncates to 0; rounding down would give 49.
    // Size 3 gives the same 0, 0 as size 0.
    struct Case {
        int size, x, y, wantX, wantY;
    };
    for (const Case& c : {Case{1, -1, -1, 8, 50}, Case{1, 256, 0, 153, 50}, Case{1, 100, 200, 64, 163},
                          Case{2, 10, 20, 18, 70}, Case{0, 10, 20, 0, 0}, Case{3, 10, 20, 0, 0}}) {
        // The size is set before the position, so that SetPos places the marker for the new size.
        UiNaviMapSetSize(c.size);  // sizes outside 0-2 read as 0
        marker->SetPos(c.x, c.y);
        EXPECT_EQ(marker->offsetX, c.wantX) << c.size << " " << c.x;
        EXPECT_EQ(marker->offsetY, c.wantY) << c.size << " " << c.y;
        // The marker keeps the map position it was given; only the offsets are scaled.
        EXPECT_EQ(marker->x, c.x);
    }
    // The last case left the map at size 0 but still open, and the marker must still show.
    marker->Refresh();
    EXPECT_NE(marker->flags & kUiScreenShown, 0u);
    UiNaviMapClose();
    // The shown flag is checked after a Refresh, the step in which the marker looks at the map
    // again.
    marker->Refresh();
    EXPECT_EQ(marker->flags & kUiScreenShown, 0u);
    UiResetFieldNavigationState();
}

// Directions 0 and 1 each show one picture and hide the other. The right picture is put up before
// the odd value is tried, so a fall back to the left one would be noticed.
TEST_F(ScreenPanelsTest, FingerCursorPointsOneWayAndKeepsOtherDirectionsStored) {
    Layouts({{216, Names({"IMG_Cur_M_Left_00_Ins0000", "IMG_Cur_M_Right_00_Ins0000"})}});
    auto* finger = Make<cUiFlbCommonCurYubi>(216);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->direction, 0);
    finger->SetDirection(1);
    EXPECT_TRUE(Visible(finger, "IMG_Cur_M_Right_00_Ins0000"));
    EXPECT_FALSE(Visible(finger, "IMG_Cur_M_Left_00_Ins0000"));
    finger->SetDirection(7);
    // The value is stored as given, without being limited to 0 or 1, so code that reads direction
    // can meet numbers that have no picture.
    EXPECT_EQ(finger->direction, 7);
    EXPECT_TRUE(Visible(finger, "IMG_Cur_M_Right_00_Ins0000")) << "other values change nothing else";
    finger->SetDirection(0);
    EXPECT_TRUE(Visible(finger, "IMG_Cur_M_Left_00_Ins0000"));
    EXPECT_FALSE(Visible(finger, "IMG_Cur_M_Right_00_Ins0000"));
}

TEST_F(ScreenPanelsTest, QuestionBubbleShowsTheChosenButtonAndStopsOnItsLastFrame) {
    Layouts({{241, Names({"IMG_Btn_020_Df_Ins0000", "IMG_Btn_020_Df_Ins0001"})}});
    auto* bubble = Make<cUiFlbCommonQuestion>(241);
    ASSERT_NE(bubble, nullptr);
    // Neither button shows before Play, which picks one by its argument: choice 1 shows the
    // instance ending in 0001.
    EXPECT_FALSE(Visible(bubble, "IMG_Btn_020_Df_Ins0000"));
    EXPECT_FALSE(Visible(bubble, "IMG_Btn_020_Df_Ins0001"));
    bubble->Play(1);
    EXPECT_EQ(bubble->playing, 1);
    EXPECT_EQ(bubble->choice, 1);
    EXPECT_TRUE(Visible(bubble, "IMG_Btn_020_Df_Ins0001"));
    EXPECT_FALSE(Visible(bubble, "IMG_Btn_020_Df_Ins0000"));
    // The limit of 10 updates makes a bubble that never stops fail the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 10 && bubble->playing != 0; ++frame) bubble->Update();
    EXPECT_EQ(bubble->playing, 0);
}

TEST_F(ScreenPanelsTest, TwoMapsShowLocation143OnlyOnceFlag164IsSet) {
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->TestFlagAt2176(164));
    // With the flag clear, maps 153 and 146 keep their own numbers. Map 150 is the control that
    // stays unchanged in both halves.
    for (int map : {153, 146, 150}) EXPECT_EQ(cUiFlbCommonProgress::RemapLocation(data, map), map);
    // Without game data there is no flag to test, and the map number comes back as it was.
    EXPECT_EQ(cUiFlbCommonProgress::RemapLocation(nullptr, 153), 153);
    // The data is released before the bit is written, so the next Get takes it up afresh with the
    // flag set.
    MenuGameData::Release();
    // Flag 164 is bit 4 of byte 20 (164 / 8 = 20, remainder 4), so this sets 0x10 at offset 2196.
    // The OR keeps the byte's other flags.
    BlockAt(2176 + 164 / 8)[0] |= 1 << (164 % 8);
    data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->TestFlagAt2176(164));
    EXPECT_EQ(cUiFlbCommonProgress::RemapLocation(data, 153), 143);
    EXPECT_EQ(cUiFlbCommonProgress::RemapLocation(data, 146), 143);
    EXPECT_EQ(cUiFlbCommonProgress::RemapLocation(data, 150), 150);
}

TEST_F(ScreenPanelsTest, TheProgressShowsARunningCountdownInMinutesAndSeconds) {
    constexpr int kProgressRow = 11;
    Layouts({{kProgressRow, Names({"MES_LC_h_location_disp_Ins0000", "MES_LC_num_Ins0000", "MES_LC_num_hosu_Ins0000",
                                   "MES_LC_num_gold_Ins0000", "MES_LC_hcamp_str_table13_Ins0000",
                                   "MES_LC_hcamp_str_table12_Ins0000", "MES_LC_hcamp_str_table10_Ins0000"})}});
    auto* progress = Make<cUiFlbCommonProgress>(kProgressRow);
    ASSERT_NE(progress, nullptr);
    EmuMapWrite8(0x02001188, 0x10);  // countdown timer 0 running
    // At 60 frames a second, 3599 frames are 59 full seconds and 59 frames over, shown as 00:59:
    // the part second is dropped. 3600 frames make exactly 01:00.
    EmuMapWrite16(0x02001189, 3599);  // frames left
    progress->ShowSummary(true, false);
    EXPECT_EQ(fieldbuttons::Buttons::TextOf(progress, "MES_LC_num_Ins0000"), "00:59");
    EmuMapWrite16(0x02001189, 3600);
    progress->ShowSummary(true, false);
    EXPECT_EQ(fieldbuttons::Buttons::TextOf(progress, "MES_LC_num_Ins0000"), "01:00");
    // Without the timer flag the stored play time shows.
    progress->ShowSummary(false, false);
    // The countdown still stands at 3600 frames here, so 00:00 shows that the first argument, not
    // the running timer alone, selects the countdown.
    EXPECT_EQ(fieldbuttons::Buttons::TextOf(progress, "MES_LC_num_Ins0000"), "00:00");
}

}  // namespace

}  // namespace screen_panels_test
