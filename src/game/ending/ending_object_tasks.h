// The movement steps the ending's object tasks share. They work on the slot in
// EndCurrentTask (0x0200002D). Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// Seven legs of the walker's path: velocity x, velocity y (8.8), frames, 0.
inline constexpr uint32_t kEndLegCount = 7;
extern "C" {
extern const int16_t EndLegTable[kEndLegCount][4];

// Position += velocity (16-bit, wrapping), then the animation step and the sprites.
void EndMoveAndDraw();
// Leg n = the low byte of the slot's bank word: that byte and the state + 1; velocity
// and counter from row n.
void EndNextLeg();
}
