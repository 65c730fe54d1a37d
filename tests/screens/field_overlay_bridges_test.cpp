// The field overlays as translated code drives them: the blow icon of the touch-movement
// overlay, the event blow icon, the speaker name plate and short-tap detection. Screens
// are made by the real UI manager from layouts in a private data folder
// (support/ui_bridge_fixture.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/ui_bridges.h"
#include "common/pending_call.h"
#include "screens/field_buttons.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "store/display.h"
#include "store/menu_game_data.h"
#include "support/field_buttons_screens.h"
#include "support/navigation_screens.h"
#include "support/touch_overlay.h"
#include "support/ui_bridge_fixture.h"
#include "ui/ui_mgr.h"

namespace field_overlay_bridges_test {

namespace {

using uibridge::g_now;
using uibridge::UiBridgeTest;

// ---- blow icons ----------------------------------------------------------------------------------

TEST_F(UiBridgeTest, BlowIconDoesNothingWhileClosed) {
    EXPECT_EQ(EmuQueryBlowIcon(), -1);
    EXPECT_EQ(EmuSetBlowIconValue(1), 0);
    EmuSetBlowIconParams(1, 2, 3, 4);
    EmuSetBlowIconPos(5, 6);
    EmuShowBlowIcon();
    EXPECT_EQ(EmuCloseBlowIcon(), 0);
}

TEST_F(UiBridgeTest, BlowIconLifecycle) {
    BlowManager();
    EmuOpenBlowIcon();
    const int handle = Handle();
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(Screen()->idString, "UI_COMMON_FIELD_BLOW");
    EXPECT_EQ(Screen()->priority, 0x800EF0u);
    auto* blow = dynamic_cast<cUiFlbFieldBlow*>(Screen());
    ASSERT_NE(blow, nullptr);
    EmuOpenBlowIcon();
    EXPECT_EQ(ScreenCount(), 1);

    // The value picks the image, registered as a tap of the icon's own screen; no finger
    // lifted inside it: no hit.
    EXPECT_EQ(EmuSetBlowIconValue(2), 0);
    EXPECT_EQ(BlowImages(blow), (std::vector<int>{0, 0, 1}));
    const int tap = blow->TapId();
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_NE(UiGetTapBounds(handle, tap, &left, &top, &right, &bottom), 0);
    EXPECT_EQ(EmuSetBlowIconValue(2), 0);  // unchanged value: ignored
    EXPECT_EQ(blow->TapId(), tap);
    // A short tap inside the hit area below the icon is its state.
    EmuSetBlowIconPos(240, 134);
    EmuSetBlowIconParams(-24, 0, 24, 60);
    UiGetMgr()->UpdateScreens();
    EXPECT_EQ(EmuQueryBlowIcon(), 0);
    for (int32_t event : {kAppTouchEventDown, kAppTouchEventUp}) {
        AppQueueTouchEvent(0, event, 240.0f, 170.0f);
        AppUpdateTouches();
        EmuUpdateTapDetect();
    }
    EXPECT_EQ(EmuQueryBlowIcon(), 1);
    UiHideScreen(handle);
    EmuShowBlowIcon();
    EXPECT_EQ(UiIsScreenShown(handle), 1);

    EmuSetBlowIconKeyMode(1);
    EXPECT_EQ(EmuCloseBlowIcon(), 0);
    EXPECT_EQ(UiGetScreen(handle), nullptr);
    EXPECT_EQ(EmuGetBlowIconKeyMode(), 0);
    EXPECT_EQ(EmuQueryBlowIcon(), -1);
    EXPECT_EQ(EmuSetBlowIconValue(3), 0);  // closed: nothing
}

TEST_F(UiBridgeTest, HideRequestWithUiFlag2ShowsTheExclamation) {
    BlowManager();
    UiFlags = 2;  // bit value 2 set: also keeps the icon up
    EXPECT_EQ(EmuRequestEventBlowIcon(-1), 0);
    EmuUpdateEventBlowIcon();  // opens; the one-frame delay runs
    const int handle = Handle();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Screen()->priority, 0x801000u);
    EXPECT_EQ(std::vector<int>({Screen()->offsetX, Screen()->offsetY}), std::vector<int>({240, 128}));
    cUiFlbBase* blow = Screen();
    EXPECT_EQ(BlowImages(blow), (std::vector<int>{0, 0, 0}));
    EmuUpdateEventBlowIcon();
    EXPECT_EQ(BlowImages(blow), (std::vector<int>{0, 1, 0})) << "the exclamation";
    blow->ExcludeInstance(kBlowImages[1]);
    EmuUpdateEventBlowIcon();  // shown equals requested: nothing more
    EXPECT_EQ(BlowImages(blow), (std::vector<int>{0, 0, 0}));

    EmuPlaceEventBlowIcon(10, 20);
    EXPECT_EQ(std::vector<int>({Screen()->offsetX, Screen()->offsetY}), std::vector<int>({44, 40}));

    UiFlags = 0;
    EmuUpdateEventBlowIcon();  // flags cleared: the icon goes
    EXPECT_EQ(UiGetScreen(handle), nullptr);
}

TEST_F(UiBridgeTest, EventBlowIconTypes) {
    BlowManager();
    UiFlags = 1;  // keeps the icon up; bit value 2 clear: no exclamation rule
    EmuUpdateEventBlowIcon();
    cUiFlbBase* blow = Screen();
    ASSERT_NE(blow, nullptr);
    struct Case {
        int type;
        std::vector<int> images;
    } const cases[] = {{0, {1, 0, 0}}, {-1, {0, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 0, 0}}, {1, {0, 1, 0}}};
    for (const Case& c : cases) {
        EmuRequestEventBlowIcon(c.type);
        EmuUpdateEventBlowIcon();
        EmuUpdateEventBlowIcon();
        EXPECT_EQ(BlowImages(blow), c.images) << c.type;
    }
}

// ---- name plate -------------------------------------------------------------------------------------

TEST_F(UiBridgeTest, NamePlateShowHideRestoreClose) {
    Manager({261});
    EmuOpenNamePlate();
    const int handle = Handle();
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(Screen()->idString, "UI_FIELD_WIN_NAME");
    EXPECT_NE(dynamic_cast<cUiFlbFieldWinName*>(Screen()), nullptr);
    EXPECT_EQ(Screen()->priority, 0x800000u);
    EXPECT_EQ(UiDashShoesConditions() & 2, 0) << "the plate is a window: the dash-shoes button stays away";

    EmuShowNamePlate(5474);  // no message manager: an empty name
    EXPECT_EQ(EmuIsNamePlateShown(), 1);
    EXPECT_EQ(UiIsScreenShown(handle), 1);

    EmuHideNamePlate(0);
    EXPECT_EQ(UiIsScreenShown(handle), 0);
    UiShowScreen(handle);
    EmuHideNamePlate(0);  // once only
    EXPECT_EQ(UiIsScreenShown(handle), 1);
    UiHideScreen(handle);
    EmuRestoreNamePlate();
    EXPECT_EQ(UiIsScreenShown(handle), 1);
    UiHideScreen(handle);
    EmuRestoreNamePlate();  // once only
    EXPECT_EQ(UiIsScreenShown(handle), 0);

    EmuCloseNamePlate();
    EXPECT_EQ(UiGetScreen(handle), nullptr);
    EXPECT_NE(UiDashShoesConditions() & 2, 0);
    EXPECT_EQ(EmuIsNamePlateShown(), 0);
    EmuShowNamePlate(5474);  // closed: nothing
    EXPECT_EQ(EmuIsNamePlateShown(), 0);
    UiResetFieldButtonState();
}

// ---- taps ----------------------------------------------------------------------------------------------

class TapDetectTest : public UiBridgeTest {
protected:
    // One host frame at time t with an optional touch event on slot 0.
    void Frame(double t, int32_t event = kAppTouchEventNone) {
        g_now = t;
        if (event != kAppTouchEventNone) AppQueueTouchEvent(0, event, 10.0f, 10.0f);
        AppUpdateTouches();
        EmuUpdateTapDetect();
    }
};

TEST_F(TapDetectTest, ShortTouchTapsForAQuarterSecond) {
    Frame(1000.0, kAppTouchEventDown);
    EXPECT_EQ(EmuWasTapped(), 0);
    Frame(1000.2, kAppTouchEventUp);
    EXPECT_EQ(EmuWasTapped(), 1);
    EXPECT_EQ(EmuWasTouchForField(), 1);
    Frame(1000.4);
    EXPECT_EQ(EmuWasTapped(), 1);
    Frame(1000.45);
    EXPECT_EQ(EmuWasTapped(), 0);
}

TEST_F(TapDetectTest, LongTouchDoesNotTap) {
    Frame(1000.0, kAppTouchEventDown);
    Frame(1000.3, kAppTouchEventUp);
    EXPECT_EQ(EmuWasTapped(), 0);
}

TEST_F(TapDetectTest, ATouchOwnedByAControlIsNotForTheField) {
    {
        // The menu icon, the navigation hint and the map, each holding the touch.
        navscreens::Screens screens;
        UiFieldMenuIconOpen();
        UiNaviHintOpen();
        UiNaviMapOpen();
        ASSERT_NE(screens.Icon(), nullptr);
        ASSERT_NE(screens.Hint(), nullptr);
        ASSERT_NE(screens.Map(), nullptr);
        for (int owner = 0; owner < 3; ++owner) {
            SCOPED_TRACE(owner);
            EmuResetUiBridgeState();
            PendingReset();
            Frame(1000.0, kAppTouchEventDown);
            Frame(1000.1, kAppTouchEventUp);
            ASSERT_EQ(EmuWasTapped(), 1);
            if (owner == 0) screens.Icon()->pressedDown = 1;
            if (owner == 1) screens.Hint()->pressed = 1;
            if (owner == 2) screens.Map()->pressed = 1;
            Frame(1000.15);
            EXPECT_EQ(UiFieldMenuIconIsTouched() + UiNaviHintIsPressed() + UiNaviMapIsTapped(), 0);
            EXPECT_EQ(EmuWasTapped(), 0);
            EXPECT_EQ(EmuWasTouchForField(), 0);
        }
        MenuGameData::Release();  // made for the window colour of the screens' layouts
    }
    // The ascend button of the touch overlay, pressed: its activity is taken.
    EmuResetUiBridgeState();
    PendingReset();
    touchoverlay::Overlay overlay;
    UiTouchMoveOpen();
    Frame(1000.0, kAppTouchEventDown);
    Frame(1000.1, kAppTouchEventUp);
    ASSERT_EQ(EmuWasTapped(), 1);
    ASSERT_TRUE(overlay.Press(true));
    ASSERT_EQ(UiTouchRdIsActive(), 1);
    Frame(1000.15);
    EXPECT_EQ(UiTouchRdIsActive(), 0);
    EXPECT_EQ(EmuWasTapped(), 0);
    EXPECT_EQ(EmuWasTouchForField(), 0);
}

TEST_F(TapDetectTest, AFingerOnThePartyChangeOrTheDashShoesIsNotForTheField) {
    fieldbuttons::Buttons buttons;
    UiPartyChangeOpen();
    UiPartyChangeSetEnabled(1);
    UiDashShoesOpen();
    UiDashShoesSetAvailable(1);
    UiDashShoesUpdate();
    cUiFlbFieldPartyChange* party = buttons.Party();
    cUiFlbFieldDashoes* dash = buttons.Dash();
    ASSERT_NE(party, nullptr);
    ASSERT_NE(dash, nullptr);
    struct Case {
        int handle, tap;
        int (*owns)();
    } const cases[] = {{party->handle, party->TapId(), UiPartyChangeGetState},
                       {dash->handle, dash->TapId(), UiDashShoesIsTouched}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        EmuResetUiBridgeState();
        Frame(1000.0, kAppTouchEventDown);
        Frame(1000.1, kAppTouchEventUp);
        ASSERT_EQ(EmuWasTapped(), 1);
        ASSERT_TRUE(buttons.Down(c.handle, c.tap));
        ASSERT_EQ(c.owns(), 1);
        Frame(1000.15);  // idle: the button's touch is cleared, the tap dropped
        EXPECT_EQ(c.owns(), 0);
        EXPECT_EQ(EmuWasTapped(), 0);
        EXPECT_EQ(EmuWasTouchForField(), 0);
        touch_test::ClearTouches();
    }
}

}  // namespace

}  // namespace field_overlay_bridges_test
