// The ending's shots: the scene-specific work of the opening and credit shots (set-ups of
// the backdrops, their tasks, credit pictures, fades and palette loads) that the scene
// machine runs inside its handlers.
#pragma once

#include <cstdint>

// The work of scene `index` (0 to 138) beyond what the scene table does for it (the wait
// guard, and for most scenes the next scene, the wait, the shot start and the line kind).
// The airship shot and the credit openers do all of their own work.
void EndRunShotWork(uint32_t index);

extern "C" {
// The cloud shots' common set-up: the mode-7 display, the cloud backdrop, the camera, the
// matrix line effects, the palettes, a steep floor and the camera driver.
void EndSetupCloudFloor();
// Task body of the cloud sea's scroll (scene 5, and entry 6 with the scene's X).
void EndCloudScrollTask();
}
