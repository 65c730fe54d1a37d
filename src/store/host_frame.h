// The frame's services that code below the program calls: run one host frame, drain the
// host's event queue, and sleep until a host event arrives. The frame (src/app) fills them
// at start-up (AppRegisterLayers), before anything calls them; a call before that is a
// start-up fault and ends the process with a message naming the hook.
#pragma once

#include "common/hook.h"

struct HostFrameHooks {
    // One whole host frame (app/frame.h AppRunFrame).
    Hook<void()> runFrame{"HostFrameHooks.runFrame"};
    // Drains the event queue (AppPumpEvents).
    Hook<void()> pumpEvents{"HostFrameHooks.pumpEvents"};
    // Sleeps until an event is queued (AppWaitForEvents).
    Hook<void(int timeoutMs)> waitForEvents{"HostFrameHooks.waitForEvents"};
};

// Sets all three hooks at once.
void HostSetFrameHooks(const HostFrameHooks& hooks);

// Runs one host frame: events, input, the emulated VBlank work, drawing and pacing.
void HostRunFrame();
// Drains the host's event queue; the game's loops call it while the window has no focus.
void HostPumpEvents();
// Sleeps until a host event is queued or `timeoutMs` has passed; the event stays queued.
void HostWaitForEvents(int timeoutMs);
