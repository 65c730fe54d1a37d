// The kinds of ending task the scenes start. Task bodies (see ending_tasks.h).
#pragma once

extern "C" {
// Brightness 1 up to 15 over 15 frames, then 15; ends.
void EndBrightnessUpTask();
// Brightness 15 down by one each frame until the scene wait is 0, then forced blank.
void EndBrightnessDownTask();
// Starts an EndDrifterTask in group 3; answers X = its slot.
void EndSpawnDrifter();
// Task body of the sparkles.
void EndSparkleTask();
}
