// Cinematics that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/demos/demos.h"

extern "C" {
void DemoRunSkyIsland() { PendingCall("DemoRunSkyIsland", 0); }
void DemoRunOpening() { PendingCall("DemoRunOpening", 0); }
void DemoRunWorldDestruction() { PendingCall("DemoRunWorldDestruction", 0); }
void DemoRunTitleLogo() { PendingCall("DemoRunTitleLogo", 0); }
}
