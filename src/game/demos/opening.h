// The opening: the cinematic of a new game, at 20 frames a second, with its set-up, its
// main loop and its scene states (0 set-up, 1 intro, 2 credits, 3 finish). The entry is
// DemoRunOpening (demos.h). Translated routines.
#pragma once

#include <cstdint>

// Frames of the intro and of the credits, counted at 20 frames a second.
inline constexpr uint32_t kDemoOpeningIntroFrames = 322;
inline constexpr uint32_t kDemoOpeningCreditsFrames = 2280;
// The perspective floor's picture.
inline constexpr const char* kDemoOpeningFloorPicture = "Graphic/Opening/op_snow_field.png";

extern "C" {
// Registers, music 4, frame state, tasks and the mode-7 graphics.
void DemoSetupOpening();
// Once a frame the scene state, then the tasks and the frame step, until the scene ends or
// A is newly pressed (a skip: DemoSkipped 0xFF, no tasks or frame step that pass); then
// the fade-out and the world map's work block given back.
void DemoRunOpeningLoop();
// X = 2 x the scene state; an index above 3 runs state 0.
void DemoRunOpeningState();
// The mode-7 centre words to M7X and M7Y and to the port's mode-7 view.
void DemoLatchMode7Centre();
}
