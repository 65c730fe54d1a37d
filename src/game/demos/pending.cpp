// Cinematics that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/demos/demos.h"

extern "C" {
void DemoRunSkyIsland() { PendingCall("DemoRunSkyIsland", 0); }
void DemoRunWorldDestruction() { PendingCall("DemoRunWorldDestruction", 0); }
}

// Scene steps the cinematics' scene loop calls
#include "game/demos/sky_island.h"
#include "machine/cpu_state.h"
#include "game/demos/world_destruction.h"
extern "C" {
void DemoSkyIslandScene() { PendingCall("DemoSkyIslandScene", 0, {EmuGetX()}); }
void DemoWorldDestructionScene() { PendingCall("DemoWorldDestructionScene", 0, {EmuGetX()}); }
}
