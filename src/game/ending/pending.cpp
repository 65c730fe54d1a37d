// Ending routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/ending/ending_draw.h"

extern "C" {
void EndDrawObjects() { PendingCall("EndDrawObjects", 0); }
}

#include "game/ending/ending_run.h"
extern "C" {
void EndRunEnding() { PendingCall("EndRunEnding", 0); }
}
extern "C" {
void EndSetupGrasslandFloor() { PendingCall("EndSetupGrasslandFloor", 0); }
}

// The ending's display registers and floor camera
#include "game/ending/ending_display.h"
extern "C" {
void EndLatchFloorRegisters() { PendingCall("EndLatchFloorRegisters", 0); }
}

// The ending's task kinds
#include "game/ending/ending_task_kinds.h"
extern "C" {
void EndBrightnessUpTask() { PendingCall("EndBrightnessUpTask", 0); }
}
