// Ending routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"

// The ending's shots
#include "game/ending/ending_shots.h"
void EndRunShotWork(uint32_t index) { PendingCall("EndRunShotWork", 0, {index}); }
