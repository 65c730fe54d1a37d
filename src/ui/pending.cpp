// Layout and screen framework entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "ui/finger_cursor.h"
#include "ui/font.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

extern "C" {
void UiMgrInit() { PendingCall("UiMgrInit", 0); }
void UiMgrShutdown() { PendingCall("UiMgrShutdown", 0); }
void UiApplyScreenViewports() { PendingCall("UiApplyScreenViewports", 0); }
void UiDrawScreens() { PendingCall("UiDrawScreens", 0); }
void UiFingerCursorDestroy() { PendingCall("UiFingerCursorDestroy", 0); }
void UiFingerCursorTick() { PendingCall("UiFingerCursorTick", 0); }
void UiLayoutCacheRelease(uint32_t id) { PendingCall("UiLayoutCacheRelease", 0, {id}); }
void UiUpdateScreens() { PendingCall("UiUpdateScreens", 0); }
void UiPauseScreens(int pause) { PendingCall("UiPauseScreens", 0, {pause}); }
void UiSetTextTextureBuildFlag(int value) { PendingCall("UiSetTextTextureBuildFlag", 0, {value}); }
int UiCreateScreen(int id, int parent, const char* anchor, uint32_t priority) { return static_cast<int>(PendingCall("UiCreateScreen", 0, {id, parent, anchor != nullptr, priority})); }
void UiShowScreen(int handle) { PendingCall("UiShowScreen", 0, {handle}); }
void UiHideScreen(int handle) { PendingCall("UiHideScreen", 0, {handle}); }
uint32_t UiSetScreenPos(int handle, int x, int y) { return static_cast<uint32_t>(PendingCall("UiSetScreenPos", 0, {handle, x, y})); }
void UiResetAllTaps() { PendingCall("UiResetAllTaps", 0); }
int UiDestroyScreen(int handle) { return static_cast<int>(PendingCall("UiDestroyScreen", 0, {handle})); }
}

cUiFlbBase* UiGetScreen(int handle) { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiGetScreen", 0, {handle}))); }
extern "C" {
}
