// Map loading routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/maps/map_loading.h"

extern "C" {
void MapSetLayerScrollRegisters() { PendingCall("MapSetLayerScrollRegisters", 0); }
}
