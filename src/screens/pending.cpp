// Screen hooks that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "screens/notice.h"

extern "C" {
void UiNoticeOpen() { PendingCall("UiNoticeOpen", 0); }
void UiNoticeSetKind(int kind) { PendingCall("UiNoticeSetKind", 0, {kind}); }
int UiNoticeIsConfirmed() { return static_cast<int>(PendingCall("UiNoticeIsConfirmed", 0)); }
void UiNoticeClose() { PendingCall("UiNoticeClose", 0); }
int UiTouchMoveState() { return static_cast<int>(PendingCall("UiTouchMoveState", 0)); }
}
