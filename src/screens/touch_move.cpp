// The vehicle's touch overlay: hooks that open, poll and close it, the long-press
// detector, and the compass, ascend/descend and blow-icon screen classes.
#include "screens/touch_move.h"

#include <new>

#include "screens/field_overlay_bridges.h"
#include "store/display.h"
#include "store/virtual_pad.h"
#include "machine/memory_map.h"
#include "screens/field_overlays.h"
#include "screens/screen_factories.h"
#include "ui/ui_mgr.h"

namespace {

// Screen numbers handed to UiCreateScreen; the two effect rows are the press effects that
// SetUpButtons creates for the ascend and descend buttons.
constexpr int kRdRow = 240;
constexpr int kCompassRow = 242;
constexpr int kGroundArrowRow = 243;
constexpr int kAscendEffectRow = 212;
constexpr int kDescendEffectRow = 211;
constexpr uint32_t kOverlayPriority = 0x810000;
constexpr int kRoot = -1;
// Compared with a counter that starts at 1 on the press frame, so a long press needs 29 further
// counts when that frame adds none.
constexpr int kLongPressFrames = 30;
constexpr uint32_t kVehicleBits = 0x02001F64;  // its low 9 bits: the airship is in use

const char* const kAscendImage = "IMG_Btn_UpDown_Up_Df_Ins0000";
const char* const kDescendImage = "IMG_Btn_UpDown_Down_Df_Ins0000";
const char* const kBlowImages[3] = {"IMG_Ico_blow_down_00_Ins0000", "IMG_Ico_blow_exclamation_00_Ins0000",
                                    "IMG_Ico_blow_ride_00_Ins0000"};

// State shared by the hooks and the button screen. The compass, rd and groundArrow handles use 0
// for "no screen", which is why the hooks test for values above 0. rdActive is set by a press of
// either button and outlasts the finger's release until a decide, UiTouchRdUpdate or the close
// clears it.
struct Overlay {
    int state = 0;  // 0 closed, 1 open, 2 long press detected
    int count = 0;
    int compass = 0;
    int rd = 0;
    int groundArrow = 0;
    uint8_t rdActive = 0;
};
Overlay g_overlay;

template <class T>
T* Object(int handle) {
    // The cast also gives null when the handle now belongs to a screen of another class, so
    // callers need only the one null test.
    return handle > 0 ? dynamic_cast<T*>(UiGetScreen(handle)) : nullptr;
}

int CreateUnderRoot(int row) {
    // Failure codes are folded into 0, so a stored handle is either positive or "none".
    const int handle = UiCreateScreen(row, kRoot, nullptr, kOverlayPriority);
    return handle > 0 ? handle : 0;
}

}  // namespace

// ---- compass ------------------------------------------------------------------------------

int32_t cUiFlbFieldCompass::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // Applies a heading that was set before this load; the stored value outlives the layout.
    GotoAndStop(heading_);
    return result;
}

void cUiFlbFieldCompass::SetHeading(int heading) {
    heading_ = heading;
    GotoAndStop(heading);
}

// ---- ascend and descend buttons -------------------------------------------------------------

void cUiFlbFieldRd::SetUpButtons() {
    ExcludeInstance(kAscendImage);
    ExcludeInstance(kDescendImage);
    // The effects come before the taps because each tap is registered with its effect's handle.
    // They stay hidden here, and a failed creation is passed on as -1, leaving the button usable
    // without an effect.
    ascendEffect_ = CreateUnderRoot(kAscendEffectRow);
    descendEffect_ = CreateUnderRoot(kDescendEffectRow);
    if (ascendEffect_ > 0) UiHideScreen(ascendEffect_);
    if (descendEffect_ > 0) UiHideScreen(descendEffect_);
    ascendTap_ = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, kAscendImage, ascendEffect_ > 0 ? ascendEffect_ : -1,
                              -1, "COMMON_Common_anime_Btn_UpDown_Up_On_Ins0000", -1, nullptr, 0);
    descendTap_ = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, kDescendImage,
                               descendEffect_ > 0 ? descendEffect_ : -1, -1,
                               "COMMON_Common_anime_Btn_UpDown_Down_On_Ins0000", -1, nullptr, 0);
    // The first of the three sounds is silent since OnTapDown plays its own through
    // PlayCancelSound.
    for (int tap : {ascendTap_, descendTap_}) UiSetTapSounds(handle, tap, kUiNoSound, 358, 356);
}

void cUiFlbFieldRd::ReleaseButtons() {
    // The taps refer to the effect screens, so they go first. This uses the screen's own handle
    // and therefore has to run before the screen itself is destroyed.
    UiRemoveTap(handle, ascendTap_);
    UiRemoveTap(handle, descendTap_);
    if (ascendEffect_ > 0) UiDestroyScreen(ascendEffect_);
    if (descendEffect_ > 0) UiDestroyScreen(descendEffect_);
    ascendTap_ = descendTap_ = ascendEffect_ = descendEffect_ = 0;
}

void cUiFlbFieldRd::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    // Other taps of the base class must not count as ascend or descend activity.
    if (id != ascendTap_ && id != descendTap_) return;
    (id == ascendTap_ ? ascendHeld_ : descendHeld_) = 1;
    PlayCancelSound(id);
    g_overlay.rdActive = 1;
}

void cUiFlbFieldRd::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    // Both flags are cleared whichever tap ended, so neither button can stay held. rdActive is
    // left set for the per-frame query.
    ascendHeld_ = descendHeld_ = 0;
}

void cUiFlbFieldRd::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    ascendHeld_ = descendHeld_ = 0;
    g_overlay.rdActive = 0;
}

// ---- blow icon ----------------------------------------------------------------------------

int32_t cUiFlbFieldBlow::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    // None of the three pictures shows after loading; SetType or ShowOnly brings one in.
    for (const char* image : kBlowImages) ExcludeInstance(image);
    IncludeInstance("IMG_Ico_Blow_Pop_00_Ins0000");
    return result;
}

void cUiFlbFieldBlow::SetPos(int x, int y) {
    // The position is also kept here because HitTest scales the hit area around it.
    x_ = x;
    y_ = y;
    SetPosition(x, y);
}

void cUiFlbFieldBlow::SetHitArea(int left, int top, int right, int bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // The edges are offsets from the icon's position. Until this flag is set, UpdateHit reports no
    // hit.
    areaSet_ = 1;
}

void cUiFlbFieldBlow::SetType(int type) {
    if (type < 0 || type > 2) return;
    type_ = type;
    IncludeInstance(kBlowImages[type]);
    // The tap is registered on the owner screen and not on this one, so RemoveTap, SilenceTap and
    // HitTest address it through owner_ too.
    tap_ = UiAddTapPlain(owner_, kBlowImages[type]);
}

void cUiFlbFieldBlow::RemoveTap() {
    UiRemoveTap(owner_, tap_);
    tap_ = 0;
}

void cUiFlbFieldBlow::SilenceTap() { UiSetTapSounds(owner_, tap_, kUiNoSound, kUiNoSound, kUiNoSound); }

// Mode 0 hides all three pictures but leaves shown_ alone, so mode 1 can bring back the choice
// made by ShowOnly. Other modes are only recorded.
void cUiFlbFieldBlow::SetVisibleMode(int mode) {
    for (int i = 0; i < 3; ++i) {
        if (mode == 0)
            ExcludeInstance(kBlowImages[i]);
        else if (mode == 1 && shown_[i] != 0)
            IncludeInstance(kBlowImages[i]);
    }
    visibleMode_ = mode;
}

void cUiFlbFieldBlow::ShowOnly(int type) {
    // Type 3 is accepted on purpose of the loop below: it matches no picture and so hides all
    // three.
    if (type < 0 || type > 3) return;
    for (int i = 0; i < 3; ++i) {
        shown_[i] = i == type ? 1 : 0;
        if (shown_[i] != 0)
            IncludeInstance(kBlowImages[i]);
        else
            ExcludeInstance(kBlowImages[i]);
    }
}

uint8_t cUiFlbFieldBlow::UpdateHit() {
    // Cleared first, so a hit lasts for one update only.
    hit_ = 0;
    if (areaSet_ != 0 && EmuWasTapped() != 0) hit_ = HitTest();
    return hit_;
}

uint8_t cUiFlbFieldBlow::HitTest() const {
    int endX = 0, endY = 0;
    AppGetTouchRelease(0, &endX, &endY);
    int x = 0, y = 0;
    AppWindowToLogical(&x, &y, endX, endY);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (UiGetTapBounds(owner_, tap_, &left, &top, &right, &bottom) == 0) return 0;
    // The vertical factor divides by the icon's y position: at or above the top edge
    // nothing can be hit.
    if (y_ <= 0) return 0;
    // The tap's bounds give the scale from layout to logical coordinates. With bounds left 456,
    // right 504 and bottom 268 and the icon at (240, 134), both factors are 2. An area of -24, 0,
    // 24, 60 then covers x between 432 and 528 and y between 268 and 388, the edges themselves
    // excluded.
    const float sx = static_cast<float>(left + right) / 480.0f;
    const float sy = static_cast<float>(bottom) / static_cast<float>(y_);
    const bool across = static_cast<int>((x_ + left_) * sx) < x && x < static_cast<int>((x_ + right_) * sx);
    const bool down = static_cast<int>((y_ + top_) * sy) < y && y < static_cast<int>((y_ + bottom_) * sy);
    return across && down ? 1 : 0;
}

// The factories give null when memory runs out instead of throwing.
cUiFlbBase* UiNewFieldBlow() { return new (std::nothrow) cUiFlbFieldBlow(); }
cUiFlbBase* UiNewFieldCompass() { return new (std::nothrow) cUiFlbFieldCompass(); }
cUiFlbBase* UiNewFieldRd() { return new (std::nothrow) cUiFlbFieldRd(); }

// ---- hooks --------------------------------------------------------------------------------

extern "C" {

cUiFlbBase* UiFieldCompassOpen() {
    // Null here means "already open" as well as "could not be created"; only a fresh compass is
    // returned.
    if (Object<cUiFlbFieldCompass>(g_overlay.compass) != nullptr) return nullptr;
    g_overlay.compass = CreateUnderRoot(kCompassRow);
    return Object<cUiFlbFieldCompass>(g_overlay.compass);
}

int UiFieldCompassClose() {
    const int result = g_overlay.compass > 0 ? UiDestroyScreen(g_overlay.compass) : 0;
    // Zeroed even when nothing was destroyed, so that a later open starts from "none".
    g_overlay.compass = 0;
    return result;
}

void UiFieldCompassSetHeading(int degrees) {
    // A heading that arrives while no compass is open is dropped. The value goes to the timeline
    // unchanged as its frame.
    if (cUiFlbFieldCompass* compass = Object<cUiFlbFieldCompass>(g_overlay.compass)) compass->SetHeading(degrees);
}

void UiTouchMoveOpen() {
    // A second open changes nothing. Below, each screen is created only if its handle no longer
    // finds one.
    if (g_overlay.state != 0) return;
    g_overlay.state = 1;
    UiFieldCompassOpen();
    if (UiGetScreen(g_overlay.groundArrow) == nullptr) {
        g_overlay.groundArrow = CreateUnderRoot(kGroundArrowRow);
        if (g_overlay.groundArrow > 0) UiSetScreenPos(g_overlay.groundArrow, 240, 265);
    }
    if (Object<cUiFlbFieldRd>(g_overlay.rd) == nullptr) {
        g_overlay.rd = CreateUnderRoot(kRdRow);
        // Buttons are set up only on a newly created screen; doing it for an existing one would
        // register the taps twice.
        if (cUiFlbFieldRd* rd = Object<cUiFlbFieldRd>(g_overlay.rd)) rd->SetUpButtons();
    }
    EmuOpenBlowIcon();
    EmuSetBlowIconValue(0);
    EmuSetBlowIconParams(-24, 0, 24, 60);
    UiFieldMenuIconOpen();
    // Mode 2 is chosen while any of the nine airship bits is set, otherwise mode 1.
    UiFieldMenuIconSetMode((EmuMapRead16(kVehicleBits) & 0x1FF) != 0 ? 2 : 1);
}

int UiTouchMoveClose() {
    if (g_overlay.state == 0) return 0;
    g_overlay.state = 0;
    UiFieldCompassClose();
    if (cUiFlbFieldRd* rd = Object<cUiFlbFieldRd>(g_overlay.rd)) {
        // Taps are reset while the buttons still exist, then the buttons and effects are released,
        // and the screen that owns them goes last.
        UiResetAllTaps();
        rd->ReleaseButtons();
        UiDestroyScreen(g_overlay.rd);
    }
    g_overlay.rd = 0;
    g_overlay.rdActive = 0;
    EmuCloseBlowIcon();
    if (g_overlay.groundArrow > 0) UiDestroyScreen(g_overlay.groundArrow);
    g_overlay.groundArrow = 0;
    return UiFieldMenuIconClose();
}

int UiTouchMoveState() { return g_overlay.state; }

// Called once per frame; returns 1 while a long press is in force. A press starts the count,
// dragging frames raise or clear it, and a count of 30 sets state 2. Without an open overlay or a
// touch meant for the field it returns before changing anything.
int UiTouchHoldUpdate() {
    Overlay& o = g_overlay;
    if (o.state == 0 || EmuWasTouchForField() == 0) return 0;
    if (AppGetTouchPress(0, nullptr, nullptr) != 0) {
        // A new press restarts the count, which also ends an earlier long press.
        o.count = 1;
    } else if (o.count == 0) {
        o.state = 1;
        return 0;
    }
    // Holding a button suspends the detection: the count is neither raised nor cleared, but no
    // long press is reported.
    if (cUiFlbFieldRd* rd = Object<cUiFlbFieldRd>(o.rd); rd != nullptr && (rd->AscendHeld() || rd->DescendHeld())) {
        o.state = 1;
        return 0;
    }
    if (AppGetTouchDrag(0, nullptr, nullptr) != 0) {
        if (AppIsVirtualPadTap() != 0)
            ++o.count;
        else if (o.count < kLongPressFrames)
            o.count = 0;
    }
    // A zero result here ends the touch, so the count starts again from the next press.
    if (AppGetTouchRelease(0, nullptr, nullptr) == 0) {
        o.count = 0;
        o.state = 1;
        return 0;
    }
    if (o.count >= kLongPressFrames) {
        o.state = 2;
        return 1;
    }
    o.state = 1;
    return 0;
}

int UiTouchRdIsActive() { return Object<cUiFlbFieldRd>(g_overlay.rd) != nullptr && g_overlay.rdActive != 0 ? 1 : 0; }

// This reports the descend button; UiTouchRdIsHeld below reports the ascend button.
int UiTouchRdIsPressed() {
    const cUiFlbFieldRd* rd = Object<cUiFlbFieldRd>(g_overlay.rd);
    return rd != nullptr && rd->DescendHeld() ? 1 : 0;
}

int UiTouchRdIsHeld() {
    const cUiFlbFieldRd* rd = Object<cUiFlbFieldRd>(g_overlay.rd);
    return rd != nullptr && rd->AscendHeld() ? 1 : 0;
}

void UiTouchRdUpdate() {
    // Clears the activity mark even if a button is still held; only another press sets it again.
    if (Object<cUiFlbFieldRd>(g_overlay.rd) != nullptr) g_overlay.rdActive = 0;
}

int UiTouchBlowQuery() { return EmuQueryBlowIcon(); }

// Maps altitude 0 to y 134 and 127 to y 56. The multiplication precedes the integer division to
// keep the steps fine: 64 gives 4992 / 127 = 39, so y is 95.
void UiTouchBlowSetHeight(int altitudeByte) { EmuSetBlowIconPos(240, 134 - altitudeByte * 78 / 127); }

void UiGroundArrowShow() {
    if (g_overlay.groundArrow > 0) UiShowScreen(g_overlay.groundArrow);
}

void UiGroundArrowHide() {
    if (g_overlay.groundArrow > 0) UiHideScreen(g_overlay.groundArrow);
}

void UiResetTouchMoveState() { g_overlay = {}; }

}  // extern "C"
