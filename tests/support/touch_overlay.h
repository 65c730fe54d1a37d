// The vehicle's touch overlay (compass, ground arrow, ascend and descend buttons, blow
// icon) on a headless UI manager, for tests of the code that drives it: layouts for its
// screens, and fingers as the player puts them on its buttons, its blow icon or the field.
#pragma once

#include <utility>
#include <vector>

#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "field_win_screens.h"
#include "store/virtual_pad.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/touch_move.h"
#include "ui/screen_table.h"

namespace touchoverlay {

constexpr int kBlowRow = 39;
constexpr int kRdRow = 240;
constexpr int kCompassRow = 242;
constexpr int kGroundArrowRow = 243;
constexpr int kMenuIconRow = 31;
constexpr int kMenuIconEffectRow = 196;

constexpr int kLongPressFrames = 30;

// Where a finger on the field goes down: clear of every button.
constexpr float kFieldX = 300, kFieldY = 150;

class Overlay : public fieldwin::Screens {
public:
    Overlay() {
        UiResetTouchMoveState();
        UiResetFieldNavigationState();
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
        rows.push_back({kBlowRow,
                        {{"IMG_Ico_blow_down_00_Ins0000", 0, 0},
                         {"IMG_Ico_blow_exclamation_00_Ins0000", 0, 0},
                         {"IMG_Ico_blow_ride_00_Ins0000", 0, 0},
                         {"IMG_Ico_Blow_Pop_00_Ins0000", 0, 0}}});
        rows.push_back({kRdRow,
                        {{"IMG_Btn_UpDown_Up_Df_Ins0000", 100, 100},
                         {"IMG_Btn_UpDown_Down_Df_Ins0000", 100, 200},
                         {"COMMON_Common_anime_Btn_UpDown_Up_On_Ins0000", 100, 100},
                         {"COMMON_Common_anime_Btn_UpDown_Down_On_Ins0000", 100, 200}}});
        for (int row : {kCompassRow, kGroundArrowRow, 211, 212, kMenuIconRow, kMenuIconEffectRow}) rows.push_back({row, {}});
        // The menu icon, the navigation hint and map with their effects, bubble and markers.
        for (int row : {30, 34, 197, 241, 237, 238, 239}) rows.push_back({row, {}});
        EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    ~Overlay() {
        touch_test::ClearTouches();
        UiTouchMoveClose();
        UiResetTouchMoveState();
        UiResetFieldNavigationState();
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        AppVirtualPadState.downX = AppVirtualPadState.downY = 0;
    }

    bool Live(int row) const { return !All(UiScreenTable[row].id).empty(); }
    cUiFlbFieldRd* Rd() const { return dynamic_cast<cUiFlbFieldRd*>(One(UiScreenTable[kRdRow].id)); }
    cUiFlbFieldBlow* Blow() const { return dynamic_cast<cUiFlbFieldBlow*>(One(UiScreenTable[kBlowRow].id)); }

    // A finger down on the ascend (true) or descend button, taken by the screens.
    bool Press(bool ascend) {
        cUiFlbFieldRd* rd = Rd();
        int left = 0, top = 0, right = 0, bottom = 0;
        if (rd == nullptr ||
            UiGetTapBounds(rd->handle, ascend ? rd->AscendTap() : rd->DescendTap(), &left, &top, &right, &bottom) == 0)
            return false;
        buttonX_ = (left + right) / 2.0f;
        buttonY_ = (top + bottom) / 2.0f;
        touch_test::Touch(touch_test::Ev::kDown, buttonX_, buttonY_);
        mgr->UpdateScreens();
        return true;
    }
    // The finger on a button lifted.
    void Release() {
        touch_test::Touch(touch_test::Ev::kUp, buttonX_, buttonY_);
        mgr->UpdateScreens();
        touch_test::ClearTouches();
    }

    // One host frame of a finger on the field: its event, then the tap detection.
    static void FieldFrame(touch_test::Ev ev, float x = kFieldX, float y = kFieldY) {
        touch_test::Touch(ev, x, y);
        EmuUpdateTapDetect();
    }
    // A finger down on the field and held there for `frames` frames of the detector, as
    // the vehicle control asks it once a frame; the finger stays down and moving within
    // its circle, so the detector's next ask counts frame `frames` + 1.
    static void HoldOnField(int frames) {
        AppVirtualPadState.downX = static_cast<int>(kFieldX);
        AppVirtualPadState.downY = static_cast<int>(kFieldY);
        for (int i = 0; i < frames; ++i) {
            FieldFrame(i == 0 ? touch_test::Ev::kDown : touch_test::Ev::kMove, kFieldX, kFieldY + (i % 2));
            UiTouchHoldUpdate();
        }
        FieldFrame(touch_test::Ev::kMove, kFieldX, kFieldY + 2);
    }
    // A short tap inside the blow icon's hit area (the icon at its opening place).
    void TapBlow() {
        cUiFlbFieldBlow* blow = Blow();
        if (blow == nullptr) return;
        blow->SetPos(240, 134);
        mgr->UpdateScreens();
        FieldFrame(touch_test::Ev::kDown, 240, 170);
        FieldFrame(touch_test::Ev::kUp, 240, 170);
    }

private:
    float buttonX_ = 0, buttonY_ = 0;
};

// The overlay's state 1 (open) or 2 (a finger held into a long press) without screens,
// for code that only reads the state; LeaveState puts everything back.
inline void EnterState(int state) {
    UiResetTouchMoveState();
    if (state < 1) return;
    UiTouchMoveOpen();
    if (state == 2) {
        Overlay::HoldOnField(kLongPressFrames - 1);
        UiTouchHoldUpdate();
    }
}
inline void LeaveState() {
    touch_test::ClearTouches();
    UiResetTouchMoveState();
    EmuResetUiBridgeState();
    EmuResetFieldOverlayBridgeState();
    AppVirtualPadState.downX = AppVirtualPadState.downY = 0;
}

}  // namespace touchoverlay
