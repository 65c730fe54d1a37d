// World-map core routines that the world-map loop and its scene programs call: the
// position advance, the flight descent step and the counted frame waits.
#pragma once

#include <cstdint>

// Frame steps after which a frame wait gives up on the frame tick (no wait of the game
// needs more than a few).
inline constexpr int kWmFrameWaitLimit = 600;

// One world-map frame wait, shared by the views, the holds, the sequences and the scene
// programs: `beforeFrame` (a camera, the objects; if any), the end of the game frame, the
// matrix update, the frame interrupt and the empty hook, repeated until the frame tick
// reaches `ticks`; then the tick is cleared (the whole word 0x02000024 when `wordTick`).
// The rail ride's VBlank state never counts the tick: there one pass is the frame. A tick
// that never rises ends the wait after `limit` frames, said once.
void WmWaitFrameTick(void (*beforeFrame)() = nullptr, uint32_t ticks = 1, bool wordTick = false,
                     int limit = kWmFrameWaitLimit);
// The brightness one step toward its target (unchanged when equal).
void WmStepBrightness();
// Display control = the brightness, or 0x80 (forced blank) when it is 0.
void WmShowBrightness();

extern "C" {
// Moves the position one frame along the heading at the current speed, wrapping the
// integer parts at 4096.
void WmAdvancePosition();
// One frame of a descent: the vertical speed grows downwards down to a limit, and the
// descent ends when the height would pass below 0.
void WmStepDescentSpeed();

// The holds of the world-map loop between views: whole world-map frames while the
// brightness counts down to 0.
void WmRunAerialCountdown();
void WmRunGroundCountdownFast();
void WmRunGroundCountdown();
void WmRunFlashOrAerialCountdown();

// The world-map frame interrupt: the frame transfers, then the frame flag 0x02000024 up.
void WmRunFrameInterrupt();
}
