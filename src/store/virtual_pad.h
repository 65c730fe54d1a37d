// The on-screen virtual pad: a stick that would follow a touch dragged away from where
// it went down.
//
// This program creates no pad screen and has no touch source, so the pad only keeps its
// flags and positions: every operation that would need the screen object returns at
// once, and the answers are those of a pad without a screen. The layout framework's
// finger-cursor services read and clear the same state (AppVirtualPadState).
#pragma once

#include <cstdint>

class cUiFlbFieldVirtualPad;

// Distance (virtual-screen units) below which a touch counts as a tap, not a drag.
inline constexpr double kAppVirtualPadTapDistance = 50.0;

struct AppVirtualPadStateRecord {
    cUiFlbFieldVirtualPad* screen;  // never created: null for the life of the process
    int32_t handle;                 // -1
    int32_t hideCountdown;          // frames; nothing sets it above 0
    uint8_t visible;                // 1 at start
    uint8_t active;                 // 0 at start
    uint8_t slot0Flag;              // written by every routed touch frame, read by nothing
    int32_t dragX, dragY;           // drag position
    int32_t downX, downY;           // remembered touch-down position
};

extern "C" {
extern AppVirtualPadStateRecord AppVirtualPadState;

// Active flag 1.
void AppEnableVirtualPad();
// Active flag 0 and hide countdown 0.
void AppDisableVirtualPad();
// Without a pad screen: answers 0 and changes nothing.
int AppShowVirtualPad(int show);
// Stores flag != 0 in the slot-0 flag.
void AppSetVirtualPadFlag(int flag);
// True when the remembered touch-down position and touch slot 0's move position are
// less than 50 units apart.
int AppIsVirtualPadTap();
// The touch routing's call with a touch state and its start position; without a pad
// screen it does nothing.
void AppUpdateVirtualPad(int state, int x, int y);
}

// Back to the start-of-process state (tests).
void AppResetVirtualPad();
