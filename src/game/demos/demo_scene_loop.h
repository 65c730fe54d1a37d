// The scene loop of the sky-island and world-destruction cinematics and the fade-out task
// every cinematic's main loop ends with. Translated routines.
#pragma once

#include <cstdint>

// The tag of the fade-out task.
inline constexpr uint16_t kDemoFadeOutTag = 0xF0DE;

extern "C" {
// Once a frame: the scene step (X = 2 x the scene state), the tasks, the frame step; when
// a scene step has set bit 7 of the scene state, 15 frames of fade-out, then return.
void DemoSkyIslandLoop();
void DemoWorldDestructionLoop();
// Task body: brightness 15, 14, ... 1 while the frame timer runs; at timer 0 the forced
// blank value 0x80 and the end.
void DemoFadeOutTask();
}

// The closing fade every cinematic's main loop ends with: the frame timer at 15, the
// fade-out task created in group 0, then tasks and frame steps until the timer is 0.
void DemoRunFadeOut();
// The loop of the two above with any scene step.
void DemoRunSceneLoop(void (*sceneStep)());
