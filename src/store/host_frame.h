// The frame's services that code below the program calls: run one host frame, drain the
// host's event queue, and sleep until a host event arrives. The frame (src/app) fills them
// at start-up (AppRegisterLayers), before anything calls them; a call before that is a
// start-up fault and ends the process with a message.
#pragma once

struct HostFrameHooks {
    void (*runFrame)();                  // one whole host frame (app/frame.h AppRunFrame)
    void (*pumpEvents)();                // drains the event queue (AppPumpEvents)
    void (*waitForEvents)(int timeoutMs);  // sleeps until an event is queued (AppWaitForEvents)
};

// Sets all three hooks at once.
void HostSetFrameHooks(const HostFrameHooks& hooks);

// Runs one host frame: events, input, the emulated VBlank work, drawing and pacing.
void HostRunFrame();
// Drains the host's event queue; the game's loops call it while the window has no focus.
void HostPumpEvents();
// Sleeps until a host event is queued or `timeoutMs` has passed; the event stays queued.
void HostWaitForEvents(int timeoutMs);
