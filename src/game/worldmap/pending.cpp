// World-map routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"

extern "C" {
int WmRunWorldMap(int entry) { return static_cast<int>(PendingCall("WmRunWorldMap", 0, {entry})); }
}

extern "C" {
int WmEnterRailRide() { return static_cast<int>(PendingCall("WmEnterRailRide", 0)); }
}
