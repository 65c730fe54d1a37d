// Cinematics that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/demos/demos.h"

extern "C" {
void DemoRunWorldDestruction() { PendingCall("DemoRunWorldDestruction", 0); }
}

// Scene steps the cinematics' scene loop calls
#include "machine/cpu_state.h"
#include "game/demos/world_destruction.h"
extern "C" {
void DemoWorldDestructionScene() { PendingCall("DemoWorldDestructionScene", 0, {EmuGetX()}); }
}
