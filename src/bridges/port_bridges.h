// Small services the port offers translated code: the virtual pad's visibility around
// scenes, timed scene waits that catch up with real time, a palette area kept across an
// effect routine, and a tile fix of one map.
//
// All of it runs on the main thread. Time is read through an injectable clock (default
// the host clock, AppNowSeconds); the one wait that polls the clock pumps the host's
// events on every poll through an injectable pump (default the frame's HostPumpEvents plus
// a short sleep), so the window stays responsive and a quit is honoured while it waits.
#pragma once

#include <cstdint>

#include "machine/display_regs.h"  // PaletteSave

using EmuClockFn = double (*)();
using EmuPumpFn = void (*)();

// Replace the clock and the wait's event pump (null restores the defaults).
void EmuSetBridgeClock(EmuClockFn clock);
void EmuSetWaitPump(EmuPumpFn pump);
// The bridges' clock, in seconds.
double EmuBridgeNow();

// Every module state of these bridges back to its start-of-process value.
void EmuResetPortBridgeState();

// Seconds of each scene cue of EmuWaitSceneCue; 0 for a cue without a wait.
int EmuSceneCueSeconds(int cue);

extern "C" {
void EmuSuppressVirtualPad();
// Once a host frame: decides whether the virtual pad is enabled.
void EmuUpdateVirtualPad();
// Lets the virtual pad show again (clears the suppression).
void EmuAllowVirtualPad();
int EmuIsVirtualPadSuppressed();
int EmuSetVirtualPadDelay(int frames);
void EmuPartyChangeOpened();
void EmuPartyChangeClosed();
void EmuCheckPartySwitch();
void EmuEndPartyChangeMaps();
int EmuIsPartySwitchPending();
void EmuClearPartySwitch();
void EmuSetWorldMapPadState(int value);
void EmuSetObjectScriptMark(uint32_t value);
uint32_t EmuGetObjectScriptMark();

// Per channel 1 when the screen tint rose at its last change, 2 when it fell, 0 when
// unchanged (outputs may be null).
void EmuGetTintDirections(int* red, int* green, int* blue);
// 512 bytes at an emulated address into / out of PaletteSave.
void EmuSavePaletteBuffer(uint32_t address);
void EmuRestorePaletteBuffer(uint32_t address);
void EmuCopyPaletteAside(uint32_t address);
void EmuClearFlags76To80();

// Timed scene waits.
void EmuStartSceneTimer();
void EmuStopSceneTimer();
void EmuCountSceneFrame();
// The host's pause on focus loss (1) and its end (0): the paused time does not count as
// lag of the scene timer.
void EmuPauseSceneTimer(int paused);
// Catch-up of the 16-bit wait counter at `counter` (0x020000E3): 0 when the scene timer
// is inactive, else 1.
int EmuCatchUpWait30(uint32_t counter);
int EmuCatchUpWait40(uint32_t counter);
int EmuCatchUpWait30Map236(uint32_t counter);
void EmuMarkTime();
// Waits until n seconds have passed since the mark, at most 10 seconds, pumping events;
// then marks now. Without a mark there is no wait. Answers 1.
int EmuWaitSinceMark(int seconds);
// 0xFFFF for cue -1 (no wait), else 0 after the cue's wait.
int EmuWaitSceneCue(int cue);

void EmuFixMap280Tiles();
void EmuOpenSkyIslandFlash();
void EmuCloseSkyIslandFlash();
void EmuClearUnreadFlag();
void EmuSetUnreadFlag();
void EmuSetUnreadFlag2();
// The current world-map object type that EmuSetWorldMapPadState last stored (-1 before).
int EmuGetWorldMapPadState();
}
