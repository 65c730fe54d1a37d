// Ending routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"

// The ending's task kinds
#include "game/ending/ending_task_kinds.h"
#include "machine/cpu_state.h"
extern "C" {
void EndBrightnessUpTask() { PendingCall("EndBrightnessUpTask", 0); }
void EndSpawnDrifter() { EmuSetX(static_cast<uint32_t>(PendingCall("EndSpawnDrifter", 0xFFFF))); }
void EndSparkleTask() { PendingCall("EndSparkleTask", 0); }
void EndBrightnessDownTask() { PendingCall("EndBrightnessDownTask", 0); }
}

// The ending's shots
#include "game/ending/ending_shots.h"
void EndRunShotWork(uint32_t index) { PendingCall("EndRunShotWork", 0, {index}); }
