// The ending's shots: the scene-specific work of the opening and credit shots (set-ups of
// the backdrops, their tasks, credit pictures, fades and palette loads) that the scene
// machine runs inside its handlers.
#pragma once

#include <cstdint>

// The work of scene `index` (0 to 138) beyond its wait, next scene and shot start.
void EndRunShotWork(uint32_t index);
