// Screen hooks that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "screens/battle_switches.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/notice.h"
#include "screens/screen_factories.h"
#include "screens/screen_hooks.h"
#include "screens/logo.h"
#include "screens/staffroll_flash.h"
#include "screens/ui_icons.h"

extern "C" {
void UiShopOpen(int shop) { PendingCall("UiShopOpen", 0, {shop}); }
void UiShopSetData(const cShopMenu* record) { PendingCall("UiShopSetData", 0, {reinterpret_cast<intptr_t>(record)}); }
int UiShopGetResult() { return static_cast<int>(PendingCall("UiShopGetResult", 0)); }
int UiShopHandle() { return static_cast<int>(PendingCall("UiShopHandle", -1)); }
void UiShopClose() { PendingCall("UiShopClose", 0); }
}

// Screen classes of the game: no factory can make one yet.
cUiFlbBase* UiNewTitleRightTopCorner() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTitleRightTopCorner", 0))); }

// The navigation hint's visibility request and the navigation map's show, as the
// world-map travel calls them once a frame.
extern "C" {
void UiNaviHintApplyVisibility() { PendingCall("UiNaviHintApplyVisibility", 0); }
}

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
