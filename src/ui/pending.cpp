// Layout and screen framework entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "ui/finger_cursor.h"
#include "ui/font.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

extern "C" {
void UiMesMgrReloadTextures() { PendingCall("UiMesMgrReloadTextures", 0); }
void UiMesGetText(int id, char* buffer, int size) { PendingCall("UiMesGetText", 0, {id, size}); }
int UiMesLanguage() { return static_cast<int>(PendingCall("UiMesLanguage", -65536)); }
int UiMesCheckLabel(const char* name) { return static_cast<int>(PendingCall("UiMesCheckLabel", -65536)); }
int UiMesCreateByLabel(const char* name) { return static_cast<int>(PendingCall("UiMesCreateByLabel", -65536)); }
int UiMesCreateByLabelText(const char* name, const char* text) { return static_cast<int>(PendingCall("UiMesCreateByLabelText", -65536)); }
int UiMesCreateByLabelValue(const char* name, int index) { return static_cast<int>(PendingCall("UiMesCreateByLabelValue", -65536, {index})); }
int UiMesDestroy(int handle) { return static_cast<int>(PendingCall("UiMesDestroy", -65536, {handle})); }
int UiMesPushTextArg(int handle, const char* text) { return static_cast<int>(PendingCall("UiMesPushTextArg", -65536, {handle})); }
int UiMesPushMessageArg(int handle, int index) { return static_cast<int>(PendingCall("UiMesPushMessageArg", -65536, {handle, index})); }
int UiMesClearArgs(int handle) { return static_cast<int>(PendingCall("UiMesClearArgs", -65536, {handle})); }
int UiMesSetColour(int handle, int colour) { return static_cast<int>(PendingCall("UiMesSetColour", -65536, {handle, colour})); }
int UiMesGetSize(int handle, int* width, int* height) { if (width) *width = 0; if (height) *height = 0; return static_cast<int>(PendingCall("UiMesGetSize", -65536, {handle})); }
void UiMesMgrInit() { PendingCall("UiMesMgrInit", 0); }
void UiMesMgrShutdown() { PendingCall("UiMesMgrShutdown", 0); }
void UiFontInit() { PendingCall("UiFontInit", 0); }
void UiFontRelease() { PendingCall("UiFontRelease", 0); }
int UiMesDrawAt(int handle, int x, int y, int z) { return static_cast<int>(PendingCall("UiMesDrawAt", -65536, {handle, x, y, z})); }
int UiMesDraw(int handle) { return static_cast<int>(PendingCall("UiMesDraw", -65536, {handle})); }
void UiSetTextTextureBuildFlag(int value) { PendingCall("UiSetTextTextureBuildFlag", 0, {value}); }
void UiMesLineBufferOpen(int id, int parameter1, int parameter2, bool flag, int option) { PendingCall("UiMesLineBufferOpen", 0, {id, parameter1, parameter2, flag, option}); }
int UiMesLineBufferUpdate(int mode) { return static_cast<int>(PendingCall("UiMesLineBufferUpdate", 0, {mode})); }
void UiMesLineBufferInit() { PendingCall("UiMesLineBufferInit", 0); }
const char* UiMesLineBufferGet(int n) { PendingCall("UiMesLineBufferGet", 0, {n}); return " "; }
int UiMesLineAttribute(int n) { return static_cast<int>(PendingCall("UiMesLineAttribute", 0, {n})); }
int UiMesLineOffset() { return static_cast<int>(PendingCall("UiMesLineOffset", 0)); }
const uint8_t* UiMesPageRecordGet(int n, int* count) { if (count) *count = 0; PendingCall("UiMesPageRecordGet", 0, {n}); return nullptr; }
void UiMesWindowInit() { PendingCall("UiMesWindowInit", 0); }
void UiMesWindowSetOrigin(int x, int y) { PendingCall("UiMesWindowSetOrigin", 0, {x, y}); }
void UiMesWindowSetSize(int width, int height) { PendingCall("UiMesWindowSetSize", 0, {width, height}); }
void UiMesWindowSetMessage(int id) { PendingCall("UiMesWindowSetMessage", 0, {id}); }
void UiMesWindowClose() { PendingCall("UiMesWindowClose", 0); }
int UiMesWindowGetState() { return static_cast<int>(PendingCall("UiMesWindowGetState", 0)); }
int UiMesWindowGetLineCount() { return static_cast<int>(PendingCall("UiMesWindowGetLineCount", 0)); }
const char* UiMesLabelById(int id, int table) { return reinterpret_cast<const char*>(static_cast<intptr_t>(PendingCall("UiMesLabelById", 0, {id, table}))); }
void UiTapGroupCtrlInit() { PendingCall("UiTapGroupCtrlInit", 0); }
void UiTapGroupCtrlUpdate() { PendingCall("UiTapGroupCtrlUpdate", 0); }
void UiResetAllTaps() { PendingCall("UiResetAllTaps", 0); }
}

void cUiMgr::DispatchTouch() { PendingCall("cUiMgr::DispatchTouch", 0); }

// Touch screen classes: made once the tap screens exist.
cUiFlbBase* UiNewFlickControl() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFlickControl", 0))); }
cUiFlbBase* UiNewTapBase() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTapBase", 0))); }
cUiFlbBase* UiNewTapExtension() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTapExtension", 0))); }
