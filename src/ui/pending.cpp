// Layout and screen framework entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "ui/mes_mgr.h"

extern "C" {
void UiMesMgrReloadTextures() { PendingCall("UiMesMgrReloadTextures", 0); }
void UiMesGetText(int id, char* buffer, int size) { PendingCall("UiMesGetText", 0, {id, size}); }
int UiMesLanguage() { return static_cast<int>(PendingCall("UiMesLanguage", -65536)); }
}
