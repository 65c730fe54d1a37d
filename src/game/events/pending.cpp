// Event script interpreter entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/events/event_script.h"
#include "game/events/wram.h"

extern "C" {
// Every command whose handler is still to come: logs its byte and stops in place.
EvtEnd EvtPendingCommand() {
    PendingCall("EvtPendingCommand", 0, {wram::kEventCommandByte.Get()});
    return EvtEnd::StopInPlace;
}
}
