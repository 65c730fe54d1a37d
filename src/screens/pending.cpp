// Screen hooks that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/notice.h"
#include "screens/logo.h"
#include "screens/staffroll_flash.h"
#include "screens/ui_icons.h"

extern "C" {
void UiFieldWinNextPage() { PendingCall("UiFieldWinNextPage", 0); }
void UiFieldWinShowFrame() { PendingCall("UiFieldWinShowFrame", 0); }
void UiFieldWinShowCursor() { PendingCall("UiFieldWinShowCursor", 0); }
void UiFieldWinSetFace(int n) { PendingCall("UiFieldWinSetFace", 0, {n}); }
int UiFieldWinPeekChoice() { return static_cast<int>(PendingCall("UiFieldWinPeekChoice", -1)); }
int UiFieldWinTakeChoice() { return static_cast<int>(PendingCall("UiFieldWinTakeChoice", -1)); }
const char* UiIconPath(int n) { return reinterpret_cast<const char*>(static_cast<intptr_t>(PendingCall("UiIconPath", 0, {n}))); }
void UiEventFlashSetColor(const uint8_t* rgb) {
    PendingCall("UiEventFlashSetColor", 0, {rgb ? rgb[0] : -1, rgb ? rgb[1] : -1, rgb ? rgb[2] : -1});
}
void UiNoticeOpen() { PendingCall("UiNoticeOpen", 0); }
void UiNoticeSetKind(int kind) { PendingCall("UiNoticeSetKind", 0, {kind}); }
int UiNoticeIsConfirmed() { return static_cast<int>(PendingCall("UiNoticeIsConfirmed", 0)); }
void UiNoticeClose() { PendingCall("UiNoticeClose", 0); }
uint32_t UiTestFlags(uint32_t mask) { return static_cast<uint32_t>(PendingCall("UiTestFlags", 0, {mask})); }
void UiNaviHintOpen() { PendingCall("UiNaviHintOpen", 0); }
void UiNaviHintRequestHide(int hide) { PendingCall("UiNaviHintRequestHide", 0, {hide}); }
void UiNaviHintSetHidden(int hidden) { PendingCall("UiNaviHintSetHidden", 0, {hidden}); }
int UiNaviHintIsPressed() { return static_cast<int>(PendingCall("UiNaviHintIsPressed", 0)); }
void UiNaviHintClearPressed() { PendingCall("UiNaviHintClearPressed", 0); }
int UiNaviMapIsTapped() { return static_cast<int>(PendingCall("UiNaviMapIsTapped", 0)); }
void UiNaviMapClearTapped() { PendingCall("UiNaviMapClearTapped", 0); }
void UiDashShoesHide() { PendingCall("UiDashShoesHide", 0); }
void UiDashShoesSetNoWindow(int flag) { PendingCall("UiDashShoesSetNoWindow", 0, {flag}); }
int UiDashShoesIsTouched() { return static_cast<int>(PendingCall("UiDashShoesIsTouched", 0)); }
void UiDashShoesClearTouched() { PendingCall("UiDashShoesClearTouched", 0); }
int UiFieldMenuIconIsActive() { return static_cast<int>(PendingCall("UiFieldMenuIconIsActive", 0)); }
int UiFieldMenuIconIsTouched() { return static_cast<int>(PendingCall("UiFieldMenuIconIsTouched", 0)); }
void UiFieldMenuIconClearTouch() { PendingCall("UiFieldMenuIconClearTouch", 0); }
int UiPartyChangeGetState() { return static_cast<int>(PendingCall("UiPartyChangeGetState", 0)); }
void UiPartyChangeReset() { PendingCall("UiPartyChangeReset", 0); }
int UiTouchRdIsActive() { return static_cast<int>(PendingCall("UiTouchRdIsActive", 0)); }
void UiTouchRdUpdate() { PendingCall("UiTouchRdUpdate", 0); }
int UiTouchMoveState() { return static_cast<int>(PendingCall("UiTouchMoveState", 0)); }
void UiFieldMenuIconClose() { PendingCall("UiFieldMenuIconClose", 0); }
void UiPartyChangeClose() { PendingCall("UiPartyChangeClose", 0); }
void UiPartyChangeUpdate() { PendingCall("UiPartyChangeUpdate", 0); }
void UiNaviHintClose() { PendingCall("UiNaviHintClose", 0); }
void UiNaviHintReopen() { PendingCall("UiNaviHintReopen", 0); }
void UiDashShoesClose() { PendingCall("UiDashShoesClose", 0); }
void UiPlayTimeUpdate() { PendingCall("UiPlayTimeUpdate", 0); }
int UiNaviHintGetState() { return static_cast<int>(PendingCall("UiNaviHintGetState", 0)); }
void UiPlayTimeClose() { PendingCall("UiPlayTimeClose", 0); }
void UiLogoOpen() { PendingCall("UiLogoOpen", 0); }
void UiStaffrollFlashOpen(int n, int kind) { PendingCall("UiStaffrollFlashOpen", 0, {n, kind}); }
void UiStaffrollFlashClose() { PendingCall("UiStaffrollFlashClose", 0); }
int UiLogoGetHandle() { return static_cast<int>(PendingCall("UiLogoGetHandle", 0)); }
void UiFieldWinResetPages() { PendingCall("UiFieldWinResetPages", 0); }
}

void cUiFlbFieldBlow::Bind(int handle) { PendingCall("cUiFlbFieldBlow::Bind", 0, {handle}); }
void cUiFlbFieldBlow::SetParameters(int a, int b, int c, int d) { PendingCall("cUiFlbFieldBlow::SetParameters", 0, {a, b, c, d}); }
void cUiFlbFieldBlow::Reset() { PendingCall("cUiFlbFieldBlow::Reset", 0); }
uint8_t cUiFlbFieldBlow::GetState() { return static_cast<uint8_t>(PendingCall("cUiFlbFieldBlow::GetState", 0)); }
void cUiFlbFieldBlow::SetImage(int n) { PendingCall("cUiFlbFieldBlow::SetImage", 0, {n}); }
int cUiFlbFieldBlow::Commit() { return static_cast<int>(PendingCall("cUiFlbFieldBlow::Commit", 0)); }
void cUiFlbFieldBlow::SetPosition(int x, int y) { PendingCall("cUiFlbFieldBlow::SetPosition", 0, {x, y}); }
void cUiFlbFieldBlow::HideImages(int mode) { PendingCall("cUiFlbFieldBlow::HideImages", 0, {mode}); }
void cUiFlbFieldBlow::ShowType(int type) { PendingCall("cUiFlbFieldBlow::ShowType", 0, {type}); }
void cUiFlbFieldWinName::SetName(const char* text) { PendingCall("cUiFlbFieldWinName::SetName", 0, {text != nullptr}); }
