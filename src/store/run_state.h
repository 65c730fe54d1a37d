#pragma once
// The state of the running program that code below the frame reads: whether it still
// runs, whether it has the focus, the title's quit request, the play state and the drawn
// frame count. The frame (src/app) sets them; nothing here knows the frame.
#include <cstdint>

// Focus states.
inline constexpr int32_t kAppFocusLost = 0;
inline constexpr int32_t kAppFocusRegained = 1;  // not yet handled by a frame
inline constexpr int32_t kAppFocusHeld = 2;

extern "C" {
// 1 from process start; 0 once the quit path has begun. Frame ends test it.
extern int32_t AppRunningFlag;
// 2 focused (initial), 0 focus lost, 1 focus regained and not yet handled by a frame.
extern int32_t AppFocusState;
// Set to 1 by the title screen's quit entry; the event pump then runs the quit path at
// its next event.
extern int32_t AppQuitRequest;
// Incremented by every drawn frame; the native battle routines alternate on bit 0.
extern uint32_t AppDrawnFrameCounter;

// The play state: 0 at start; the title presentation sets 5 while it runs, the
// configuration widget 4 while its music player plays. Only 0, 1, 3, 4 and 5 are states;
// any other value, or the current one, changes nothing.
void AppSetPlayState(int state);
int AppGetPlayState();
}
