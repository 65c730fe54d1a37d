// Map loading routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/maps/map_loading.h"

extern "C" {
void MapLoadFieldMap() { PendingCall("MapLoadFieldMap", 0); }
// Storage owned by the map load; it moves there when that is built.
uint8_t MapFlagCopyDone = 0;
}
