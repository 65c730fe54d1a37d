// The ending as the event commands start it: one run plays a chain of scenes, one frame
// per pass of the ending loop, until a scene stores 0xFF.
#pragma once

#include <cstdint>

extern "C" {
// Runs the ending from the scene in 0x02000201; returns when it is over, with A, X, Y,
// the data bank and the flags as they were.
void EndRunEnding();
// Per frame while the scene index is not 0xFF: the scene step, the tasks, the frame
// step, the fog and the staff-roll flash; then the floor backdrop's release.
void EndRunEndingLoop();
// 1 while the high-resolution floor backdrop is set up; the loop's end releases it.
extern uint8_t EndFloorActive;
// 1 after load and after every run; the fog scenes clear it.
extern uint8_t EndLineTableFlag;
}

extern "C" {
// The grassland floor of the ending for a world-map scene: the grassland backdrop's tiles
// and maps in video memory, screen mode 17, the perspective floor with
// "Graphic/Ending/EndGrassland.png" switched on, and the ending's floor-release flag set.
void EndSetupGrasslandFloor();
}
