// The ground view (screen mode 2) with its hand-offs and its entry and exit sequences,
// and the rail ride (screen mode 8) with the routines only it uses. Both views are
// entered from WmRunWorldMap (WmRunGroundView, WmRunRailRide in worldmap_entry.h).
#pragma once

#include <cstdint>

extern "C" {
// The entry sequence of the ground view: the objects of scene 9 walk in while the screen
// fades up; it ends when they put the object list back to 3, and clears bit 4 of the
// state flags.
void WmRunGroundEntrySequence();
// The exit sequence before take-off: the objects of scene 6 board the flying vehicle; once
// they bring scene word 12 to 0x3C0 the screen fades to black.
void WmRunGroundExitSequence();

// Frames after which a sequence stops waiting for its objects and ends as their signal
// would have ended it (logged once). Far above any real sequence; tests lower it.
extern uint32_t WmGroundSequenceFrameLimit;
// Frames after which a rail ride that has not reached the end of its track ends as the
// end event would end it (logged once). Far above any real ride; tests lower it.
extern uint32_t WmRailRideFrameLimit;

// The rail ride's own routines.
// The 29 rail pictures (twelve sizes each, largest first) from the packed stream at
// 0x0200A000 into 0x02002000, pictures 17-28 the mirror images of 0-11.
void WmBuildRailTrackTables();
// VRAM words 0x2000-0x5FFF: block n of 64 words gets n.
void WmFillRailTileColours();
// The ride's 512-byte palette named by the pointer at 0x0200006A, to the palette image and
// the palette work copy.
void WmLoadRailPalette();
// The 696-byte rail table of the ROM to 0x02010800.
void WmLoadRailRomTable();
}

// The ground view's menu hand-off, for tests: the host byte that makes the next frame
// clear the touch queues.
extern "C" uint16_t WmTouchResetRequest;
