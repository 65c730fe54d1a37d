// The menu icon, the navigation hint and the navigation map over headless layouts: what
// keeps them shut, when the icon's tap counts, the hint's two modes, the map's sizes
// with their taps, drags and markers, and stored sizes and modes the screens do not know.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/navigation_screens.h"
#include "store/controllers.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"

namespace field_navigation_test {

namespace {

using navscreens::kBubbleRow;
using navscreens::kHintRow;
using navscreens::kMapRow;
using navscreens::kMenuIconRow;
using touch_test::Ev;

constexpr uint32_t kVehicleBits = 0x02001F64;
constexpr uint32_t kEventFlags = 0x02001E80;

uint8_t& Stored(int offset) { return cMobileAdditionalParam::GetInstance()->Flags().area[offset]; }

class FieldNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiFlags = 0;
        EmuMapWrite16(kVehicleBits, 0);
        for (int n : {220, 262, 267, 268}) EmuMapWrite8(kEventFlags + n / 8, 0);
        InputDevicesGet()->Keyboard().State().Clear();
    }
    void TearDown() override {
        UiFlags = 0;
        EmuMapWrite16(kVehicleBits, 0);
        for (int n : {220, 262, 267, 268}) EmuMapWrite8(kEventFlags + n / 8, 0);
        InputDevicesGet()->Keyboard().State().Clear();
    }

    navscreens::Screens screens;
};

TEST_F(FieldNavigationTest, TheKeepClosedBitKeepsIconAndHintShutButNotTheMap) {
    UiSetFlags(4);
    UiFieldMenuIconOpen();
    UiNaviHintOpen();
    UiNaviMapOpen();
    EXPECT_FALSE(screens.Live(kMenuIconRow));
    EXPECT_FALSE(screens.Live(kHintRow));
    EXPECT_TRUE(screens.Live(kMapRow));
    EXPECT_EQ(UiFieldMenuIconHandle(), 0);
    EXPECT_EQ(UiNaviHintGetState(), 0);

    UiClearFlags(4);
    UiFieldMenuIconOpen();
    UiNaviHintOpen();
    ASSERT_NE(screens.Icon(), nullptr);
    ASSERT_NE(screens.Hint(), nullptr);
    EXPECT_EQ(UiFieldMenuIconHandle(), screens.Icon()->handle);
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1);
    EXPECT_EQ(UiNaviHintGetState(), 1);
    EXPECT_TRUE(screens.Live(196)) << "the icon's press effect";
    EXPECT_TRUE(screens.Live(kBubbleRow));
    const size_t live = screens.mgr->Records().size();
    UiFieldMenuIconOpen();
    UiNaviHintOpen();
    EXPECT_EQ(screens.mgr->Records().size(), live) << "open already: nothing more";

    EXPECT_EQ(UiFieldMenuIconClose(), 0);
    UiNaviHintClose();
    UiNaviMapClose();
    for (int row : {kMenuIconRow, kHintRow, kMapRow, kBubbleRow, 196, 197}) EXPECT_FALSE(screens.Live(row)) << row;
    EXPECT_EQ(UiFieldMenuIconClose(), 0);
    // Closed, the hooks answer their defaults.
    EXPECT_EQ(UiFieldMenuIconIsActive() + UiFieldMenuIconIsPressed() + UiFieldMenuIconIsTouched(), 0);
    EXPECT_EQ(UiNaviHintGetState() + UiNaviHintIsPressed() + UiNaviMapIsTapped() + UiNaviMapIsActive(), 0);
    EXPECT_EQ(UiNaviMapIsIdle(), 1);
    EXPECT_EQ(UiNaviMapGetSize(), 0);
}

TEST_F(FieldNavigationTest, TheIconsTapNeedsKeepEnabledTheFrameBeforeButButtonThreeCountsAnyway) {
    UiFieldMenuIconOpen();
    UiFieldMenuIconEnable();
    cUiFlbFieldMenuIcon* icon = screens.Icon();
    ASSERT_NE(icon, nullptr);
    ASSERT_GT(icon->tap, 0);
    ASSERT_NE(UiGetTapGroupCtrl(), nullptr);
    EXPECT_NE(UiGetTapGroupCtrl()->Group(1), nullptr) << "the first enabling installs the pad's group";

    // No keep-enabled: the first frame switches the tap off, the finger does nothing.
    EXPECT_TRUE(screens.Tap(icon, icon->tap));
    EXPECT_EQ(UiFieldMenuIconIsTouched(), 0);
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 0);

    // Asked for every frame, the tap works again.
    float x = 0, y = 0;
    ASSERT_TRUE(navscreens::Screens::TapCentre(icon, icon->tap, &x, &y));
    UiFieldMenuIconKeepEnabled();
    screens.Frame(Ev::kDown, x, y);
    EXPECT_EQ(UiFieldMenuIconIsTouched(), 1) << "the finger is down on it";
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 0);
    UiFieldMenuIconClearTouch();
    EXPECT_EQ(UiFieldMenuIconIsTouched(), 0);
    EXPECT_EQ(UiFieldMenuIconPoll(), 0);  // the poll asks for the next frame too
    screens.Frame(Ev::kUp, x, y);
    touch_test::ClearTouches();
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 1);
    EXPECT_EQ(UiFieldMenuIconIsTouched(), 1);
    UiFieldMenuIconClearPressed();
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 0);

    // Disabled, the icon is hidden and its touches do not count.
    UiFieldMenuIconDisable();
    EXPECT_EQ(UiFieldMenuIconIsActive(), 0);
    UiFieldMenuIconShow();
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1);
    UiFieldMenuIconKeepEnabled();
    screens.Frame(Ev::kDown, x, y);
    UiFieldMenuIconKeepEnabled();
    screens.Frame(Ev::kUp, x, y);
    touch_test::ClearTouches();
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 0);
    UiFieldMenuIconHide();
    EXPECT_EQ(UiFieldMenuIconIsActive(), 0);

    // Logical button 3 presses the menu whether the icon is up or not, and stays down.
    InputDevicesGet()->Keyboard().State().Set(3, true);
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 1);
    EXPECT_EQ(UiFieldMenuIconIsTouched(), 1);
    EXPECT_EQ(UiFieldMenuIconClose(), 0);
    EXPECT_EQ(UiFieldMenuIconIsPressed(), 1);
    EXPECT_EQ(InputDevicesGet()->IsButtonDown(3, false), 1) << "asking does not consume the button";
}

TEST_F(FieldNavigationTest, TheHintSwitchesBetweenItsTwoModesAndRemembersTheChoice) {
    UiNaviHintOpen();  // a fresh record: mode 1, no text, the tap to mode 0 registered
    cUiFlbFieldQuestion* hint = screens.Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->taps[0], 0);
    EXPECT_EQ(hint->taps[1], -1);

    float x = 0, y = 0;
    ASSERT_TRUE(navscreens::Screens::TapCentre(hint, hint->taps[0], &x, &y));
    screens.Frame(Ev::kDown, x, y);
    EXPECT_EQ(UiNaviHintIsPressed(), 1);
    UiNaviHintClearPressed();
    EXPECT_EQ(UiNaviHintIsPressed(), 0);
    screens.Frame(Ev::kUp, x, y);
    touch_test::ClearTouches();
    EXPECT_EQ(hint->currentMode, 0);
    EXPECT_EQ(Stored(kFlagHintTextMode), 0) << "kept in the parameter record";
    // The bubble plays; at its end the hint takes the tap back to mode 1 and shows its text.
    for (int frame = 0; frame < 5 && hint->taps[1] <= 0; ++frame) screens.mgr->UpdateScreens();
    EXPECT_GT(hint->taps[1], 0);
    EXPECT_EQ(hint->taps[0], -1);
    EXPECT_TRUE(navscreens::Screens::Visible(hint, "MES_LC_navi_mes_Ins0000"));
    EXPECT_TRUE(navscreens::Screens::Visible(hint, "NULL_IMG_Ico_navi_vodo_Ins0000"));

    // The next hint opens in mode 0 with its text.
    UiNaviHintClose();
    UiNaviHintOpen();
    hint = screens.Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->taps[1], 0);
    EXPECT_EQ(hint->taps[0], -1);
    EXPECT_TRUE(navscreens::Screens::Visible(hint, "MES_LC_navi_mes_Ins0000"));
    EXPECT_TRUE(navscreens::Screens::Visible(screens.One(UiScreenTable[kBubbleRow].id), "IMG_Btn_020_Df_Ins0001"));
}

TEST_F(FieldNavigationTest, HidingShowingRefreshAndReopenOfTheHint) {
    UiNaviHintOpen();
    ASSERT_NE(screens.Hint(), nullptr);
    UiNaviHintHide();
    EXPECT_EQ(UiNaviHintGetState(), 0);
    UiNaviHintShow();
    EXPECT_EQ(UiNaviHintGetState(), 1);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ASSERT_NE(ctrl, nullptr);
    // The button group (X, the fourth face button) presses the hint's tap, once: shown
    // again while shown, the hint keeps the group it has.
    const cTapGroupCtrl::cTapGroup* const group = ctrl->Group(2);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetEntryCount(), 1);
    EXPECT_EQ(group->entries[0].tapId, screens.Hint()->taps[0]);
    UiNaviHintShow();
    EXPECT_EQ(ctrl->Group(2), group);
    UiNaviHintRequestHide(1);
    EXPECT_EQ(UiNaviHintGetState(), 0);
    EXPECT_EQ(ctrl->Group(2), nullptr);
    // Shown again, X presses the same tap again; hidden again, the group goes again.
    UiNaviHintSetHidden(0);
    EXPECT_EQ(UiNaviHintGetState(), 1);
    ASSERT_NE(ctrl->Group(2), nullptr);
    ASSERT_EQ(ctrl->Group(2)->GetEntryCount(), 1);
    EXPECT_EQ(ctrl->Group(2)->entries[0].tapId, screens.Hint()->taps[0]);
    UiNaviHintHide();
    EXPECT_EQ(ctrl->Group(2), nullptr);
    UiNaviHintShow();
    EXPECT_NE(ctrl->Group(2), nullptr);
    // A request without hiding hides a hint whose current mode is 1, not one in mode 0.
    screens.Hint()->currentMode = 0;
    UiNaviHintRequestHide(0);
    EXPECT_EQ(UiNaviHintGetState(), 1);
    screens.Hint()->currentMode = 1;
    UiNaviHintRequestHide(0);
    EXPECT_EQ(UiNaviHintGetState(), 0);

    // A refresh removes the taps; the next open makes the hint anew.
    const int before = screens.Hint()->handle;
    UiNaviHintRefresh();
    EXPECT_EQ(screens.Hint()->taps[0], -1);
    UiNaviHintShow();
    EXPECT_EQ(ctrl->Group(2), nullptr) << "no button over a tap the refresh removed";
    UiNaviHintOpen();
    ASSERT_NE(screens.Hint(), nullptr);
    EXPECT_NE(screens.Hint()->handle, before);

    // Closed, the hint takes its key with it, and comes back once the game counted two
    // frames.
    UiNaviHintShow();
    ASSERT_NE(ctrl->Group(2), nullptr);
    UiNaviHintClose();
    EXPECT_EQ(ctrl->Group(2), nullptr);
    UiNaviHintCountFrame();
    UiNaviHintReopen();
    EXPECT_EQ(screens.Hint(), nullptr);
    UiNaviHintCountFrame();
    UiNaviHintReopen();
    EXPECT_NE(screens.Hint(), nullptr);
}

// The frame's steering applies the kept hidden request, which a message window may have
// set without hiding, or which a hide without a request left unset.
TEST_F(FieldNavigationTest, ApplyingTheVisibilityFollowsTheKeptHiddenRequest) {
    UiNaviHintSetHidden(1);
    UiNaviHintApplyVisibility();  // closed: nothing to apply to
    EXPECT_EQ(UiNaviHintGetState(), 0);

    UiNaviHintOpen();
    ASSERT_NE(screens.Hint(), nullptr);
    EXPECT_EQ(UiNaviHintGetState(), 1) << "the request alone does not hide";
    UiNaviHintApplyVisibility();
    EXPECT_EQ(UiNaviHintGetState(), 0);
    EXPECT_FALSE(screens.Shown(UiScreenTable[kHintRow].id));
    EXPECT_FALSE(screens.Shown(UiScreenTable[kBubbleRow].id)) << "the bubble goes with it";
    UiNaviHintApplyVisibility();
    EXPECT_EQ(UiNaviHintGetState(), 0) << "applied again, it stays hidden";

    // Shown with the request cleared, the next frames keep it up; a hide that set no
    // request lasts only until the next application.
    UiNaviHintSetHidden(0);
    UiNaviHintApplyVisibility();
    EXPECT_EQ(UiNaviHintGetState(), 1);
    screens.Hint()->currentMode = 1;
    UiNaviHintRequestHide(0);
    EXPECT_EQ(UiNaviHintGetState(), 0);
    UiNaviHintApplyVisibility();
    EXPECT_EQ(UiNaviHintGetState(), 1);
    EXPECT_TRUE(screens.Shown(UiScreenTable[kHintRow].id));
    EXPECT_TRUE(screens.Shown(UiScreenTable[kBubbleRow].id));
}

TEST_F(FieldNavigationTest, ASizeTapChangesTheSizeUnlessTheFingerDraggedAway) {
    UiNaviMapOpen();
    cUiFlbFieldNaviMap* map = screens.Map();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(UiNaviMapGetSize(), 0);
    EXPECT_EQ(UiNaviMapImageIndex(), 1 + 4 * map->variant) << "size 0 shows frame 1";
    ASSERT_GT(map->taps[0], 0);
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_Corner_01_Ins0000"));

    // A finger that goes down on the tap and is dragged off it: no size change.
    EXPECT_TRUE(screens.Tap(map, map->taps[0], 12));
    EXPECT_EQ(UiNaviMapGetSize(), 0);

    // A still tap: the map changes to size 1; the markers hide until the change ends.
    UiNaviMapMarkerOpen(1);
    ASSERT_NE(screens.Marker(1), nullptr);
    float x = 0, y = 0;
    ASSERT_TRUE(navscreens::Screens::TapCentre(map, map->taps[0], &x, &y));
    screens.Frame(Ev::kDown, x, y);
    EXPECT_EQ(UiNaviMapIsTapped(), 1);
    screens.Frame(Ev::kUp, x, y);
    touch_test::ClearTouches();
    EXPECT_EQ(UiNaviMapIsTapped(), 0);
    EXPECT_EQ(UiNaviMapGetSize(), 1);
    EXPECT_EQ(Stored(kFlagNaviMapSize), 1);
    EXPECT_EQ(UiNaviMapIsIdle(), 1) << "changing";
    UiNaviMapMarkerRefresh(1);
    EXPECT_EQ(screens.Marker(1)->flags & kUiScreenShown, 0u);
    screens.mgr->UpdateScreens();  // the change's timeline has played
    EXPECT_EQ(UiNaviMapIsIdle(), 0);
    EXPECT_GT(map->taps[1], 0);
    EXPECT_GT(map->taps[3], 0);
    EXPECT_EQ(map->taps[0], 0);
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_Corner_01_Ins0001"));
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_Corner_00_Ins0000"));
    UiNaviMapMarkerRefresh(1);
    EXPECT_NE(screens.Marker(1)->flags & kUiScreenShown, 0u);

    // At a size other than 0, a 12-pixel drag drops the press at once.
    ASSERT_TRUE(navscreens::Screens::TapCentre(map, map->taps[3], &x, &y));
    screens.Frame(Ev::kDown, x, y);
    EXPECT_EQ(UiNaviMapIsTapped(), 1);
    touch_test::Touch(Ev::kMove, x + 12, y);
    map->Update();
    EXPECT_EQ(UiNaviMapIsTapped(), 0);
    touch_test::ClearTouches();

    // A decide whose finger ended 12 pixels from its start is no size tap; the same
    // decide from the pad cursor is.
    screens.Frame(Ev::kDown, x, y);
    touch_test::Touch(Ev::kUp, x, y + 12);
    map->OnTapDecide(map->taps[3]);
    EXPECT_EQ(UiNaviMapGetSize(), 1);
    EXPECT_EQ(map->changing, 0);
    screens.mgr->DecideTap(map->handle, map->taps[3]);
    EXPECT_EQ(UiNaviMapGetSize(), 2);
    EXPECT_EQ(map->changing, 1);
    touch_test::ClearTouches();
}

TEST_F(FieldNavigationTest, EachSizeTapLeadsToItsOwnSize) {
    struct Case {
        uint8_t stored;
        int tap, size;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 0}, Case{1, 3, 2}, Case{2, 2, 1}}) {
        Stored(kFlagNaviMapSize) = c.stored;
        UiNaviMapOpen();
        cUiFlbFieldNaviMap* map = screens.Map();
        ASSERT_NE(map, nullptr);
        ASSERT_GT(map->taps[c.tap], 0) << c.tap;
        screens.mgr->DecideTap(map->handle, map->taps[c.tap]);
        EXPECT_EQ(UiNaviMapGetSize(), c.size) << c.tap;
        EXPECT_EQ(int{Stored(kFlagNaviMapSize)}, c.size) << c.tap;
        UiNaviMapClose();
    }
    Stored(kFlagNaviMapSize) = 0;
}

TEST_F(FieldNavigationTest, MarkersArePlacedByTheMapSize) {
    UiNaviMapOpen();
    UiNaviMapSetSize(1);
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerOpen(n);
    for (int n = 0; n < 3; ++n) ASSERT_NE(screens.Marker(n), nullptr) << n;
    struct Case {
        int size, n, x, y, wantX, wantY;
    };
    for (const Case& c : {Case{1, 1, 256, 0, 153, 50}, Case{1, 1, -1, 0, 8, 50}, Case{1, 2, 100, 200, 64, 163},
                          Case{2, 1, 10, 20, 18, 70}, Case{0, 1, 10, 20, 0, 0}}) {
        UiNaviMapSetSize(c.size);
        UiNaviMapMarkerSetPos(c.n, c.x, c.y);
        EXPECT_EQ(screens.Marker(c.n)->offsetX, c.wantX) << c.size << " " << c.x;
        EXPECT_EQ(screens.Marker(c.n)->offsetY, c.wantY) << c.size << " " << c.y;
    }
    UiNaviMapSetSize(1);
    UiNaviMapMarkerSetPos(0, 0, 0);
    EXPECT_EQ(screens.Marker(0)->flags & kUiScreenShown, 0u) << "a place at (0, 0) is no place";
    UiNaviMapMarkerSetPos(0, 16, 32);
    EXPECT_NE(screens.Marker(0)->flags & kUiScreenShown, 0u);
    EXPECT_EQ(screens.Marker(0)->offsetX, 16 * 145 / 256 + 8);

    // Markers outside 0-2 are ignored.
    const size_t live = screens.mgr->Records().size();
    for (int n : {-1, 3, 1000}) {
        UiNaviMapMarkerOpen(n);
        UiNaviMapMarkerSetPos(n, 1, 1);
        UiNaviMapMarkerRefresh(n);
        UiNaviMapMarkerClose(n);
    }
    EXPECT_EQ(screens.mgr->Records().size(), live);
    UiNaviMapMarkerClose(0);
    EXPECT_EQ(screens.Marker(0), nullptr);
    EXPECT_NE(screens.Marker(1), nullptr);
}

// Show brings a hidden map back and refreshes the markers with it; with no map it only
// refreshes them (hidden, as the map is closed).
TEST_F(FieldNavigationTest, ShowBringsTheMapBackAndRefreshesTheMarkers) {
    UiNaviMapShow();
    EXPECT_FALSE(screens.Live(kMapRow)) << "no map is made by showing it";

    UiNaviMapOpen();
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerOpen(n);
    ASSERT_NE(screens.Map(), nullptr);
    UiHideScreen(screens.Map()->handle);
    ASSERT_EQ(UiNaviMapIsActive(), 0);
    UiNaviMapShow();
    EXPECT_EQ(UiNaviMapIsActive(), 1);
    const bool idle = UiNaviMapIsIdle() == 1;
    for (int n = 0; n < 3; ++n) {
        ASSERT_NE(screens.Marker(n), nullptr) << n;
        EXPECT_EQ((screens.Marker(n)->flags & kUiScreenShown) != 0, !idle) << "marker " << n;
    }
    UiNaviMapClose();
}

TEST_F(FieldNavigationTest, StoredSizesAndModesTheScreensDoNotKnowReadAsTheDefaults) {
    struct Case {
        uint8_t stored;
        int size, frame;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 0}, Case{2, 2, 3}, Case{3, 0, 1}, Case{255, 0, 1}}) {
        Stored(kFlagNaviMapSize) = c.stored;
        UiNaviMapOpen();
        ASSERT_NE(screens.Map(), nullptr);
        EXPECT_EQ(UiNaviMapGetSize(), c.size) << int{c.stored};
        EXPECT_EQ(UiNaviMapImageIndex(), c.frame + 4 * screens.Map()->variant) << int{c.stored};
        UiNaviMapClose();
    }
    UiNaviMapOpen();
    ASSERT_NE(screens.Map(), nullptr);
    const int variant = screens.Map()->variant;
    for (int size : {2, 7, -1}) {
        UiNaviMapSetSize(size);
        const int want = size == 2 ? 2 : 0;
        EXPECT_EQ(UiNaviMapGetSize(), want) << size;
        EXPECT_EQ(Stored(kFlagNaviMapSize), want) << size;
        EXPECT_EQ(UiNaviMapImageIndex(), (size == 2 ? 2 : 1) + 4 * variant) << "size 2 shows frame 2 here";
    }
    UiNaviMapResetSize();
    EXPECT_EQ(UiNaviMapGetSize(), 0);

    for (uint8_t stored : {0, 1, 2, 255}) {
        Stored(kFlagHintTextMode) = stored;
        UiNaviHintOpen();
        cUiFlbFieldQuestion* hint = screens.Hint();
        ASSERT_NE(hint, nullptr);
        // Mode 0 offers the tap to mode 1, every other mode the tap to mode 0.
        EXPECT_EQ(hint->taps[stored == 0 ? 1 : 0] > 0, true) << int{stored};
        EXPECT_EQ(hint->taps[stored == 0 ? 0 : 1], -1) << int{stored};
        UiNaviHintClose();
    }
}

TEST_F(FieldNavigationTest, TheAirshipPicksTheMapVariantAndItsImage) {
    EmuMapWrite16(kVehicleBits, 0x0100);
    EmuMapWrite8(kEventFlags + 220 / 8, 1 << (220 % 8));
    Stored(kFlagNaviMapSize) = 2;
    UiNaviMapOpen();
    cUiFlbFieldNaviMap* map = screens.Map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->variant, 2);
    EXPECT_EQ(UiNaviMapImageIndex(), 3 + 8);
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_00_Ins0022"));
    EXPECT_FALSE(navscreens::Screens::Visible(map, "IMG_Navimap_00_Ins0002"));
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_06_Ins0002"));
    UiNaviMapClose();
    // The next map loads at the remembered image index: no airship image fits it.
    EmuMapWrite16(kVehicleBits, 0);
    EmuMapWrite8(kEventFlags + 268 / 8, 1 << (268 % 8));
    Stored(kFlagNaviMapSize) = 1;
    UiNaviMapOpen();
    map = screens.Map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(UiNaviMapImageIndex(), 4 * map->variant);
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_04_Ins0000")) << "kind 1, frame 0";
}

}  // namespace

}  // namespace field_navigation_test
