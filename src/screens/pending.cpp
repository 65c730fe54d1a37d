// Screen hooks that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "screens/battle_switches.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/notice.h"
#include "screens/screen_factories.h"
#include "screens/logo.h"
#include "screens/staffroll_flash.h"
#include "screens/ui_icons.h"

extern "C" {
void UiNaviHintOpen() { PendingCall("UiNaviHintOpen", 0); }
void UiNaviHintRequestHide(int hide) { PendingCall("UiNaviHintRequestHide", 0, {hide}); }
void UiNaviHintSetHidden(int hidden) { PendingCall("UiNaviHintSetHidden", 0, {hidden}); }
int UiNaviHintIsPressed() { return static_cast<int>(PendingCall("UiNaviHintIsPressed", 0)); }
void UiNaviHintClearPressed() { PendingCall("UiNaviHintClearPressed", 0); }
int UiNaviMapIsTapped() { return static_cast<int>(PendingCall("UiNaviMapIsTapped", 0)); }
void UiNaviMapClearTapped() { PendingCall("UiNaviMapClearTapped", 0); }
int UiFieldMenuIconIsActive() { return static_cast<int>(PendingCall("UiFieldMenuIconIsActive", 0)); }
int UiFieldMenuIconIsTouched() { return static_cast<int>(PendingCall("UiFieldMenuIconIsTouched", 0)); }
void UiFieldMenuIconClearTouch() { PendingCall("UiFieldMenuIconClearTouch", 0); }
int UiFieldMenuIconClose() { return static_cast<int>(PendingCall("UiFieldMenuIconClose", 0)); }
void UiNaviHintClose() { PendingCall("UiNaviHintClose", 0); }
void UiNaviHintReopen() { PendingCall("UiNaviHintReopen", 0); }
void UiNaviHintApplyVisibility() { PendingCall("UiNaviHintApplyVisibility", 0); }
void UiFieldMenuIconOpen() { PendingCall("UiFieldMenuIconOpen", 0); }
void UiFieldMenuIconSetMode(int mode) { PendingCall("UiFieldMenuIconSetMode", 0, {mode}); }
void UiFieldMenuIconKeepEnabled() { PendingCall("UiFieldMenuIconKeepEnabled", 0); }
int UiFieldMenuIconIsPressed() { return static_cast<int>(PendingCall("UiFieldMenuIconIsPressed", 0)); }
void UiFieldMenuIconClearPressed() { PendingCall("UiFieldMenuIconClearPressed", 0); }
int UiNaviHintGetState() { return static_cast<int>(PendingCall("UiNaviHintGetState", 0)); }
}

// Screen classes of the game: no factory can make one yet.
cUiFlbBase* UiNewFieldMenuIcon() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuIcon", 0))); }
cUiFlbBase* UiNewFieldNaviMap() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldNaviMap", 0))); }
cUiFlbBase* UiNewFieldQuestion() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldQuestion", 0))); }
cUiFlbBase* UiNewTitleRightTopCorner() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTitleRightTopCorner", 0))); }

extern "C" {
void UiFieldMenuIconCountFrame() { PendingCall("UiFieldMenuIconCountFrame", 0); }
void UiNaviHintCountFrame() { PendingCall("UiNaviHintCountFrame", 0); }
}
extern "C" {
int UiNaviMapGetSize() { return static_cast<int>(PendingCall("UiNaviMapGetSize", 0)); }
void UiNaviMapMarkerOpen(int n) { PendingCall("UiNaviMapMarkerOpen", 0, {n}); }
void UiNaviMapMarkerClose(int n) { PendingCall("UiNaviMapMarkerClose", 0, {n}); }
void UiNaviMapMarkerSetPos(int n, int x, int y) { PendingCall("UiNaviMapMarkerSetPos", 0, {n, x, y}); }
void UiNaviMapMarkerSetHeading(int angle) { PendingCall("UiNaviMapMarkerSetHeading", 0, {angle}); }
int UiNaviMapPlaceX() { return static_cast<int>(PendingCall("UiNaviMapPlaceX", 0)); }
int UiNaviMapPlaceY() { return static_cast<int>(PendingCall("UiNaviMapPlaceY", 0)); }
void UiNaviMapClose() { PendingCall("UiNaviMapClose", 0); }
}
extern "C" {
void UiNaviMapOpen() { PendingCall("UiNaviMapOpen", 0); }
void UiNaviMapSetSize(int sizeIndex) { PendingCall("UiNaviMapSetSize", 0, {sizeIndex}); }
void UiNaviMapRefresh() { PendingCall("UiNaviMapRefresh", 0); }
void UiNaviMapShow() { PendingCall("UiNaviMapShow", 0); }
int UiNaviMapIsActive() { return static_cast<int>(PendingCall("UiNaviMapIsActive", 0)); }
void UiNaviHintRefresh() { PendingCall("UiNaviHintRefresh", 0); }
void UiFieldMenuIconEnable() { PendingCall("UiFieldMenuIconEnable", 0); }
void UiFieldMenuIconDisable() { PendingCall("UiFieldMenuIconDisable", 0); }
int UiFieldMenuIconPoll() { return static_cast<int>(PendingCall("UiFieldMenuIconPoll", 0)); }
}

// Field message windows: the overlay icons they hide and show again
extern "C" {
void UiNaviHintHide() { PendingCall("UiNaviHintHide", 0); }
void UiNaviHintShow() { PendingCall("UiNaviHintShow", 0); }
void UiFieldMenuIconHide() { PendingCall("UiFieldMenuIconHide", 0); }
void UiFieldMenuIconShow() { PendingCall("UiFieldMenuIconShow", 0); }
}
// Panels and small widgets: the navigation hint as its question bubble and map markers reach it
extern "C" int UiNaviMapIsIdle() { return static_cast<int>(PendingCall("UiNaviMapIsIdle", 1)); }
void cUiFlbFieldQuestion::SetTaps(int mode) { PendingCall("cUiFlbFieldQuestion::SetTaps", 0, {mode}); }
void cUiFlbFieldQuestion::ShowHintText() { PendingCall("cUiFlbFieldQuestion::ShowHintText", 0); }
// The title menu and its corner buttons as the title-logo presentation reaches them.
extern "C" {
void UiTitleOpen() { PendingCall("UiTitleOpen", 0); }
void UiTitleClose() { PendingCall("UiTitleClose", 0); }
int UiTitleGetState() { return static_cast<int>(PendingCall("UiTitleGetState", 0)); }
int UiTitleGetChoice() { return static_cast<int>(PendingCall("UiTitleGetChoice", 0)); }
void UiTitleCornerSetButton(int enabled, int index) { PendingCall("UiTitleCornerSetButton", 0, {enabled, index}); }
int UiTitleCornerIsFirst() { return static_cast<int>(PendingCall("UiTitleCornerIsFirst", 0)); }
int UiTitleCornerIsSecond() { return static_cast<int>(PendingCall("UiTitleCornerIsSecond", 0)); }
void UiTitleCornerClearSelection() { PendingCall("UiTitleCornerClearSelection", 0); }
}

// The title menu's cursor as the opening sets it
extern "C" void UiTitleSetCursor(int cursor) { PendingCall("UiTitleSetCursor", 0, {cursor}); }
