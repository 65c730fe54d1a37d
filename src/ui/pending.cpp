// Layout and screen framework entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "ui/mes_mgr.h"

extern "C" {
void UiMesMgrReloadTextures() { PendingCall("UiMesMgrReloadTextures", 0); }
}
