// The ending's scene tasks and short effects: drifting layers, a sprite that waits and
// then glides, the path-driven walker with its object picture, a slot holder, the
// fade-in starter and a one-frame dim. Task bodies follow the contract of ending_tasks.h.
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The walker's animation script (bank 0xF1).
inline constexpr uint32_t kEndWalkerScript = 0x05AA;
inline constexpr uint32_t kEndWalkerScriptBank = 0xF1;

extern "C" {
// Starters: each answers X = the new slot (0xFFFF when none was free).
// The layer-1 drift in group 0, 180 frames.
void EndStartLayer1Drift();
// The walker in group 2; the scene places it through X.
void EndStartPathSprite();
// The brightness fade-in in group 0, then the ending's line tables reset (line kind 0).
void EndStartFadeIn();
// Brightness 1 for one frame step, then 15.
void EndDimOneFrame();
// The current task's counter - 1 (16-bit, wrapping, no test).
void EndCountDownTask();

// Task bodies.
// While its counter runs: layer 1 one pixel right every 4th tick; ends at 0.
void EndLayer1DriftTask();
// Layer 2 one pixel right (left) every 2nd tick, for good.
void EndLayer2DriftRightTask();
void EndLayer2DriftLeftTask();
// Unseen for 64 frames, then moves and draws.
void EndDelayedMoverTask();
// Walks the seven legs of its path, filing its object picture until the last leg, then
// walks on until its pixel x is 0 and ends.
void EndPathSpriteTask();
// Holds its slot.
void EndIdleTask();
}
