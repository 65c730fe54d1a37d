// Event script interpreter entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/events/event_flags.h"

extern "C" {
void EvtClearFlagB(int n) { PendingCall("EvtClearFlagB", 0, {n}); }
int EvtTestFlag(int n) { return static_cast<int>(PendingCall("EvtTestFlag", 0, {n})); }
}
