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
// X = velocity x + cos(counter) / 16, rounded toward zero (at most 2047 either way).
void EndSwayX();
// Y = velocity y + sin(counter) / 16, likewise.
void EndBobY();
// A = the sine table's entry (A + 0x40) AND 0xFF.
void EndCosine();
// A = the word at 0x020000E0 shifted right by 4.
void EndShiftRight4();
// Counter - 1 while it is not 0; at 0 the state word + 1.
void EndCountDownOrAdvance();
// Six swaying objects from the ROM tables at 0xF1:0628 (A) and 0xF1:0610 (B: sprite
// flags 1, and the picture hook after each).
void EndStartOrbitGroupA();
void EndStartOrbitGroupB();
// A = script address, X = slot: a drifter up and left for 1024 frames.
void EndInitDrifter();
}
