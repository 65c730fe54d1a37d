// Event script interpreter entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/events/event_flags.h"
#include "game/events/event_script.h"

extern "C" {
void EvtClearFlagB(int n) { PendingCall("EvtClearFlagB", 0, {n}); }
int EvtTestFlag(int n) { return static_cast<int>(PendingCall("EvtTestFlag", 0, {n})); }
int EvtRunEventScript() { return static_cast<int>(PendingCall("EvtRunEventScript", 0)); }
void EvtSetFlag(int n) { PendingCall("EvtSetFlag", 0, {n}); }
void EvtClearFlag(int n) { PendingCall("EvtClearFlag", 0, {n}); }
int EvtFindMapPosition(const uint8_t* list, int x, int y) {
    return static_cast<int>(PendingCall("EvtFindMapPosition", 0, {list ? list[0] : -1, x, y}));
}
// Storage owned by the event commands; it moves there when they are built.
uint8_t EvtGameStartDone = 0;
}
