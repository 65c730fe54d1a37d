// One host frame: events, focus handling, emulated VBlank work, input, updates, the
// frame-skip decision, drawing and the pacing sleep.
//
// The translated game owns the outer loop: each time game code ends an emulated frame,
// the end-of-frame service calls AppRunFrame once (the menus' frame wait and the
// start-up notice loop call it too). Everything runs on the main thread.
//
// Focus: losing the window's focus pauses the game. In battle the battle pause screen
// opens and frames go on; in the framework menus (screen modes 10 and 16) frames go on
// with the sound suspended; everywhere else frames become paused frames that only read
// input, run the emulated VBlank work and present, and the game's field and world-map
// loops only pump events while AppFocusState is 0.
#pragma once

#include <cstdint>

#include "store/pacing.h"
#include "store/run_state.h"

extern "C" {
void AppRunFrame();
// Drains the platform event queue (full screen toggle, input devices, quit, text input,
// focus); also called in a loop by the game while AppFocusState is 0.
void AppPumpEvents();

// True once the start-up notice is confirmed: by its own touch, or by the confirm
// button (keyboard or controller, as it confirms everywhere else) pressed in the last
// host frame. The notice that the save could not be written is never confirmed; only
// the quit path ends it. The machine reset's notice loop asks it after every frame.
int AppIsStartupNoticeConfirmed();
}

// The deferred focus loss countdown: -1 none, else pumps left before the loss counts.
int32_t AppPendingFocusLoss();

// Back to the start state: focused, no quit request, nothing deferred (tests).
void AppResetFrameState();

// Diagnostics for the frame-time benchmark (bench/host_frame_time.cpp): the observer is
// called with 1 as a host frame's pacing wait begins and with 0 as it ends, so that the
// time between an end and the next begin is the frame's working time. None by default;
// null removes it.
using AppPacingWaitObserver = void (*)(int waiting);
void AppSetPacingWaitObserver(AppPacingWaitObserver observer);

extern "C" {
// Sleeps until a host event is queued or `timeoutMs` has passed (a plain sleep when the
// event system is not up); the event stays queued for AppPumpEvents.
void AppWaitForEvents(int timeoutMs);
}
