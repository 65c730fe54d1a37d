// Host services that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "host/frame.h"
#include "host/save_state.h"

extern "C" {
void AppResetSaveState() { PendingCall("AppResetSaveState", 0); }
void AppLoadLastSlotInfo() { PendingCall("AppLoadLastSlotInfo", 0); }
int SaveGetLoadState() { return static_cast<int>(PendingCall("SaveGetLoadState", 0)); }
void AppRunFrame() { PendingCall("AppRunFrame", 0); }
}
