// Field overlay screens that game code reaches through the machine's UI bridges: the
// blow icon, the speaker name plate, and the small buttons of the touch field (menu
// icon, party change, dash shoes, navigation hint and map, the RD pad).
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

// Screen 39: the blow icon ("UI_COMMON_FIELD_BLOW"): an action bubble of three types
// (0 get off, 1 exclamation, 2 ride) over the vehicle, and its tap, registered on the
// owner screen. The machine's blow-icon functions drive it.
class cUiFlbFieldBlow : public cUiFlbTapBase {
public:
    // Base load; the three images excluded, the pop-up image included.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void SetOwner(int handle) { owner_ = handle; }
    // Stores the position and moves the screen there.
    void SetPos(int x, int y);
    // The hit area, relative to the position.
    void SetHitArea(int left, int top, int right, int bottom);
    // Includes the image of type `type` (0-2) and registers it as the icon's tap.
    void SetType(int type);
    void RemoveTap();
    void SilenceTap();
    // 0 excludes the three images; 1 includes each whose shown flag is set.
    void SetVisibleMode(int mode);
    // Shows the image of type `type` only; 3 hides all three, larger values do nothing.
    void ShowOnly(int type);
    // The hit flag: set when the area is set, a short tap was seen and HitTest hits.
    uint8_t UpdateHit();
    // 1 when the end point of touch slot 0 lies inside the hit area.
    uint8_t HitTest() const;

    int Type() const { return type_; }
    int TapId() const { return tap_; }

private:
    int type_ = 0;
    int owner_ = 0;
    int tap_ = 0;
    uint8_t hit_ = 0;
    int x_ = 0, y_ = 0;
    uint8_t areaSet_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int visibleMode_ = 0;
    uint8_t shown_[3] = {};
};

// Screen 261: the speaker name plate ("UI_FIELD_WIN_NAME").
class cUiFlbFieldWinName : public cUiFlbBase {
public:
    // Base load; input on, the default name label, hidden until the plate is shown.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // The message label of the speaker's name.
    void SetName(const char* label);
};

extern "C" {
// rgb: red, green, blue bytes; the open event flash animation takes that colour.
void UiEventFlashSetColor(const uint8_t* rgb);
// The UI request word shared by game code and the screen hooks, 0 at start. Bit values
// the screens test: 4 keeps the field menu icon and the navigation hint closed; 1 and 2
// are the blow-icon requests; the event interpreter sets and clears 8, 16, 32, 64, 128
// and 256 around its commands. The accessors are inline: the interpreter uses them around
// every command.
extern uint32_t UiFlags;
// mask AND UiFlags.
inline uint32_t UiTestFlags(uint32_t mask) { return UiFlags & mask; }
// Set and clear bits of the UI request word.
inline void UiSetFlags(uint32_t mask) { UiFlags |= mask; }
inline void UiClearFlags(uint32_t mask) { UiFlags &= ~mask; }
void UiNaviHintOpen();
void UiNaviHintRequestHide(int hide);
void UiNaviHintSetHidden(int hidden);
int UiNaviHintIsPressed();
void UiNaviHintClearPressed();
int UiNaviMapIsTapped();
void UiNaviMapClearTapped();
void UiDashShoesHide();
void UiDashShoesSetNoWindow(int flag);
int UiDashShoesIsTouched();
void UiDashShoesClearTouched();
int UiFieldMenuIconIsActive();
int UiFieldMenuIconIsTouched();
void UiFieldMenuIconClearTouch();
int UiPartyChangeGetState();
void UiPartyChangeReset();
// The party-change button (screen 32): open and close it, its pressed flag, the
// availability request (1 available, -1 not), enabling, and the delay of 2 calls.
void UiPartyChangeOpen();
int UiPartyChangeIsPressed();
void UiPartyChangeClearPressed();
void UiPartyChangeSetAvailable(int available);
void UiPartyChangeSetEnabled(int enabled);
void UiPartyChangeStartDelay();
int UiPartyChangeTakeDelay();
// Availability of the dash-shoes button; 0 also resets the dash to on.
void UiDashShoesSetAvailable(int available);
int UiTouchRdIsActive();
void UiTouchRdUpdate();
// State of the navigation-hint screen (0 when it is not up).
int UiNaviHintGetState();
// Destroys the play-time screen; nothing when it is not open.
void UiPlayTimeClose();
// Touch-movement overlay: 0 closed, 1 open, 2 long press detected.
int UiTouchMoveState();
// Shut-down closes of the field overlay screens; the menu icon's answers the destroy
// result (0 when it was closed).
int UiFieldMenuIconClose();
void UiPartyChangeClose();
void UiNaviHintClose();
void UiDashShoesClose();
// Once a drawn frame, in the UI tail: the navigation hint's reopen, the party-change
// button's pending availability, the play-time screen's pending show or hide.
void UiNaviHintReopen();
void UiPartyChangeUpdate();
void UiPlayTimeUpdate();
// The field icons' per-frame hooks.
void UiNaviHintApplyVisibility();
void UiDashShoesOpen();
void UiDashShoesUpdate();
void UiFieldMenuIconOpen();
void UiFieldMenuIconSetMode(int mode);
void UiFieldMenuIconKeepEnabled();
// 1 when the icon was tapped or its logical button is down.
int UiFieldMenuIconIsPressed();
void UiFieldMenuIconClearPressed();
// Sets the field condition of the dash-shoes screen's display.
void UiDashShoesSetFieldCondition(int flag);
// 1 while the dash-shoes overlay is switched on (the shoes' run is active).
int UiDashShoesIsOn();
// Shows count / 3600 and count / 60 mod 60 as "%02d:%02d" in the field time screen
// (a timer's frames as minutes and seconds), creating it when needed; the next
// UiPlayTimeUpdate puts the text up.
void UiPlayTimeShow(int count);
// Once per leader-movement call: the frame counters of the menu icon and the navigation hint.
void UiFieldMenuIconCountFrame();
void UiNaviHintCountFrame();
}

extern "C" {
// The battle tutorial request of the battle command interface: while set, the next
// battle start shows the battle tutorial.
void UiSetBattleTutorialRequest(int flag);
// Where UiSetBattleTutorialRequest hands the request (0 or 1); the battle command
// interface fills it at start.
void UiSetBattleTutorialRequestSink(void (*sink)(int on));
// Start and destroy the event flash animation.
void UiEventFlashOpen();
void UiEventFlashClose();
}

extern "C" {
// Moves the event flash to (x - 48, y - 96) in virtual-screen points.
void UiEventFlashSetPos(int x, int y);
}

// The world map's navigation map and compass: markers 0 place, 1 party, 2 airship.
extern "C" {
int UiNaviMapGetSize();  // 0 when the navigation map is closed
void UiNaviMapMarkerOpen(int n);
void UiNaviMapMarkerClose(int n);
void UiNaviMapMarkerSetPos(int n, int x, int y);
void UiNaviMapMarkerSetHeading(int angle);
int UiNaviMapPlaceX();
int UiNaviMapPlaceY();
void UiNaviMapClose();
// Destroys the compass; the destroy result, 0 when it was not open.
int UiFieldCompassClose();
}

// The world map's screens as its views and scripts drive them: navigation map and hint, field menu icon, the touch-movement
// overlay (compass, ground arrow, RD pad, blow icon) and the left/right selector.
extern "C" {
void UiNaviMapOpen();
// Size index 0 to 2 (sizes 1, 0, 2).
void UiNaviMapSetSize(int sizeIndex);
void UiNaviMapRefresh();
void UiNaviMapShow();  // shows the map when it exists, then refreshes its three markers
// 1 while the navigation map is active; 0 when it does not exist.
int UiNaviMapIsActive();
void UiNaviHintRefresh();
void UiFieldMenuIconEnable();
void UiFieldMenuIconDisable();
int UiFieldMenuIconPoll();
void UiTouchMoveOpen();
// Closes the touch-movement overlay: compass, touch pad, blow icon, ground arrow, then
// the field menu icon; 0 when it was not open.
int UiTouchMoveClose();
int UiTouchHoldUpdate();
int UiTouchRdIsPressed();
int UiTouchRdIsHeld();
void UiTouchBlowSetHeight(int altitudeByte);
int UiTouchBlowQuery();
void UiGroundArrowShow();
void UiGroundArrowHide();
void UiFieldCompassSetHeading(int degrees);
void UiLrSelectOpen();
// The selector's result byte; 1 while it is closed.
int UiLrSelectResult();
// The selector's update and close (screen 36) do nothing without it.
void UiLrSelectUpdate();
void UiLrSelectClose();
}

extern "C" {
// Creates the compass screen when it is not open and answers it; null when it was open.
cUiFlbBase* UiFieldCompassOpen();
}

// Field message windows: the overlay icons hidden while a window is up
extern "C" {
void UiNaviHintHide();
void UiNaviHintShow();
void UiPartyChangeHide();
void UiPartyChangeShow();
void UiFieldMenuIconHide();
void UiFieldMenuIconShow();
}

// Panels and small widgets: the navigation hint as its question bubble and map markers reach it
extern "C" {
// 1 while the navigation map is closed or changing size.
int UiNaviMapIsIdle();
}
// The navigation hint's screen class, which the question bubble tells when it has played.
#include "screens/field_navigation.h"
