// The touch-control layer of the event interpreter: before every command of 0x35-0xFF it
// keeps the virtual pad out of the way of events (suppress, allow again, hide for a few
// frames) and records in EventUiContext what kind of event step runs. It never changes
// emulated memory nor what the command does.
#pragma once

#include <cstdint>

#include "game/field/field_game.h"

// The virtual-pad services the layer calls; tests may replace them to see the calls.
struct EvtVirtualPadServices {
    int (*isSuppressed)();
    void (*suppress)();
    void (*allow)();
    int (*isHeldOff)();
    int (*setHideFrames)(int frames);
};
// Null restores the machine's own services.
void EvtSetVirtualPadServices(const EvtVirtualPadServices* services);

extern "C" {
// The touch-control rules of the port, run before every command of 0x35-0xFF.
void EvtApplyTouchRules(int index);
// 1: the pad is to be allowed again at a later command of this event step.
extern int32_t VirtualPadReleasePending;
// 1: on map 0x189 the pending release waits for command 0x4B.
extern int32_t VirtualPadLateRelease;
// Set by the all-conditions flag branches at fixed places; each is read and cleared once
// by the layer in place of a release.
extern int32_t VirtualPadSkipOnceA;
extern int32_t VirtualPadSkipOnceB;
// Command indexes (byte - 0x35): [0] the last command, [1] the one before it.
extern uint16_t EventCommandHistory[2];
}

// The kind of the running event step, 0 to 5: the byte the field's pending global save
// reads (a save runs only while it is 0 or 2). One byte under both names.
inline uint8_t& EventUiContext = FldAutoSaveCause;

// All host state of the layer back to 0 (EventUiContext included).
void EvtResetTouchRules();
