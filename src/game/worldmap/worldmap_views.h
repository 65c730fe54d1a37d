// The flight-type views of the world map (flight, riding, small map), the frame loop they
// share, and the scenes a landing plays before the screen goes off.
#pragma once

#include <cstdint>

extern "C" {
// The loop shared by the three flight-type views, entered at the end of each view's
// set-up: the common start, the fade-in, one emulated frame a pass, then a battle
// hand-off or one of the endings. Answers a WmViewEnd (worldmap_entry.h).
int WmRunFlightTypeLoop();

// The landing scenes: the camera curve with the fade-out of the flight and small-map
// views, and the riding view's scene played by the world-map objects.
void WmRunFlightFadeOutScene();
void WmRunFlightEventScene();
}

// The take-off camera's steps a frame, which a landing replays backwards: scale, near and
// far distance, horizon height, and the screen origin's y step of the landing.
struct WmCameraStep {
    uint16_t scale, near;
    uint8_t far, height, originY;
};
extern const WmCameraStep kWmCameraSteps[32];

// Passes the event scene waits for its end (a minute of frames) before it ends by itself.
inline constexpr int kWmEventSceneFrameLimit = 3600;

// How the flight-type loop waits while the window has no focus: one call per wait (the
// default pumps the host's events, then sleeps until the next event or 100 ms). Null
// restores the default.
using WmFocusWaitFn = void (*)();
void WmSetFocusWait(WmFocusWaitFn wait);
