// The world map's scene programs: short cinematics that the flight script starts, each
// taking the world map over for its own frames and returning to the script (the circle
// scene never returns), the palette fade they share, and the routines of their frame.
#pragma once

#include <cstdint>

#include "game/worldmap/worldmap_sprites.h"

// Frames a fly-by or cruise scene holds at full picture waiting for its object to pass
// the threshold; far above any real scene. Past it the fade-out starts as the threshold
// would have started it (logged once).
inline constexpr int kWmSceneHoldLimit = 0x4000;

extern "C" {
// ---- the scene frame ----------------------------------------------------------------------
// Stores 0xE0 into the y byte of sprite entries 52-126 of the sprite table buffer; keeps
// the status word and the data bank.
void WmHideSceneSprites();
// Writes one straight edge from (x1, y1) down to line y2 into byte column c of the window
// table and closes the column on the lines outside it (arguments in the zero page:
// 0x58 x1, 0x59 y1, 0x5A x2, 0x5B y2, word 0x60 c).
void WmRasteriseWindowEdge();
// Port-side flag read by WmSelectVehicleSheet: not 0 draws the flying vehicle with its
// second pair of pictures on every world map.
extern int32_t WmVehicleVariantFlag;
void WmSetVehicleVariantFlag(int value);

// ---- the palette fade ---------------------------------------------------------------------
// Keeps background colours 0-127 as three arrays of 5-bit components.
void WmSplitPaletteColours();
// The entry of flight-script opcode 0xF6: continues into WmSplitPaletteColours.
void WmSplitPaletteColoursEntry();
// Rebuilds colours 0-127 from the kept components times the factor in 0x02000058 / 256.
void WmScaleFadeColours();

// ---- the scenes ---------------------------------------------------------------------------
void WmRunFlybyScene();       // opcodes 0xE1-0xF2, screen mode 9
void WmRunShakeScene();       // opcodes 0xF3 and 0xF5, screen mode 13
void WmRunShakeSceneEntry();  // the jump entry of opcode 0xF5
void WmRunDomeScene();        // opcode 0xF8, screen mode 14
void WmRunCircleScene();      // opcode 0xF9; never returns
void WmRunCruiseScene();      // opcode 0xFA, screen mode 15
void WmRunPathScene();        // opcode 0xFC
void WmRunBeamScene();        // opcode 0xFE, screen mode 11

// ---- neighbours the scenes call ----------------------------------------------------------
// Object list walk of the scene frames (the handlers read the scene number and move the
// scene words).
void WmUpdateObjects();
// The scene sprites, the sprite grid, the HDMA set-up and the haze gradient come from
// worldmap_sprites.h.
// Circle windows: half-widths for the radius in 0x02000058 (8.8), then the spans of one
// circle (centre x 0x58, centre line 0x5A, table offset 0x5C, radius 0x5E).
void WmBuildCircleHalfWidths();
void WmBuildCircleWindowLines();
// 8 KB from 0x7E:2000 to VRAM word 0x5000; 4 KB from 0x7E:2000 to VRAM word 0x4400.
void WmDmaSceneBuffer8K();
void WmDmaSceneBuffer4K();
}
