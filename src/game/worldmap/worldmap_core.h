// World-map core routines that the world-map loop and its scene programs call: the
// position advance, the flight descent step and the counted frame waits.
#pragma once

#include <cstdint>

// Frame steps after which a frame wait gives up on the frame flag (no wait of the game
// needs more than a few).
inline constexpr int kWmFrameWaitLimit = 600;

extern "C" {
// Moves the position one frame along the heading at the current speed, wrapping the
// integer parts at 4096.
void WmAdvancePosition();
// One frame of a descent: the vertical speed grows downwards down to a limit, and the
// descent ends when the height would pass below 0.
void WmStepDescentSpeed();

// The holds of the world-map loop between views: whole world-map frames counted on the
// countdown byte 0x02000023.
void WmRunAerialCountdown();
void WmRunGroundCountdownFast();
void WmRunGroundCountdown();
void WmRunFlashOrAerialCountdown();

// The world-map frame interrupt: the frame transfers, then the frame flag 0x02000024 up.
void WmRunFrameInterrupt();
}
