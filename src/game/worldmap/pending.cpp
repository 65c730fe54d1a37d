// World-map routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"

#include "game/worldmap/worldmap_entry.h"
extern "C" {
int WmRunGroundView() { return static_cast<int>(PendingCall("WmRunGroundView", 0)); }
int WmRunRailRide() { return static_cast<int>(PendingCall("WmRunRailRide", 0)); }
}
