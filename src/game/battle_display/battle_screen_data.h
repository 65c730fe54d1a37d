// The battle screen's data steps: formation layout and display state reset, monster piece
// tables, display work tables, battle palettes and colour steps.
//
// Translated routines: data bank 0x7E, accumulator 8 bits and index registers 16 bits wide
// at entry; they work on the emulated registers and memory.
#pragma once

extern "C" {
// Start state of the battle display variables, the battle start record, the formation
// layout, and the formation's monster mask into the three live masks. Exit A = 0, X = 0xFFFF.
void BGfxResetDisplayState();
// The current formation's record (word 0x020011E0): layout number, monster mask, the six
// slots' placement and flags.
void BGfxSetUpFormationLayout();

// The six monster slots' piece lists from the formation layout's lists, in four mirror
// variants, and each slot's piece count.
void BGfxBuildMonsterPieceTables();

// X = offset of a graphics set byte in the background records, Y = VRAM word address: the
// set unpacked or copied into the decode buffer and sent on as the load flags say. X, Y kept.
void BGfxLoadBgGraphicsSet();
// X = offset of a record's tile map byte, Y = VRAM word address: the same for the tile map.
void BGfxLoadBgTilemap();
// Native parameter block destination := the decode buffer 7F:C400.
void BGfxSetDecodeBuffer();
// Set-up: the background of the battle's background number, sent at once, its colours into
// palette rows 5-7. Exit A = 0.
void BGfxLoadBackground();
// A = background number: loaded into the spare VRAM areas and palette rows 3-4.
void BGfxLoadIncomingBackground();
// A = background number: loaded into the normal areas through the per-frame VRAM request,
// over several battle frames.
void BGfxReloadBackground();
void BGfxReloadBackgroundAlt();

// The four fixed colour ramps into rows 12-15 of the battle work palette.
void BGfxSetColourRamps();
// Every word of the battle text buffer := 0x00BF. Exit A = 0, X = 152.
void BGfxFillTextBuffer();
// The ten menu marker bytes := 0x38 and the two words beside them. Exit X = 0xE2E0.
void BGfxInitMenuMarkerBytes();
// The packed step table unpacked and its running-sum table built. Exit A = 0, X = 1024.
void BGfxBuildStepSumTable();
// The four per-slot arrays of the animation player to their start values. Exit Y = 16.
void BGfxResetAnimationSlotArrays();

// Word 0x0200002C = step (bits 0-4 count): red, green and blue steps into 0x0200002C,
// 0x0200002E, 0x02000030. Exit A = red step; X, Y kept.
void BGfxMakeColourSteps();
// A = colour: each field less its step, stopping at 0. Exit A = word 0x02000032 = result.
void BGfxDarkenColour();
// A = colour: each field plus its step, stopping at 31. Exit A = word 0x02000032 = result.
void BGfxBrightenColour();
// Masks the window style number to 0-7 and stores it back; X = low word of its graphics,
// Y = word 0x02000010 = 0x0380, A = 0.
void BGfxSelectWindowStyle();
// Set-up: window style graphics, font block, font tiles and sprite tiles to VRAM; base,
// text and window colours into the battle work palette; the menu colours.
void BGfxLoadWindowsAndPalettes();
// Palette entries 20-31 := the normal menu colours. Exit X = 0x0018.
void BGfxRestoreMenuColours();
// Word 0x02007B56 = flash step: entries 20-31 and 40-47 := inverted, darkened colours.
// Exit A = 0, X = 0x0010.
void BGfxSetMenuFlashColours();

// After the monster images are loaded: the distinct palette numbers listed, the first three
// given sprite palette slots 0-2, each monster's display flags and map attributes reset,
// the three palettes into rows 8-10. Exit A = 0.
void BGfxAssignMonsterPalettes();
// The 8192-byte monster tile buffer to VRAM word address 0x3000.
void BGfxUploadMonsterTiles();

// Each frame of the second frame wait: the monster target mask; monsters shown but no
// longer present vanish over 32 battle frames; monsters that joined are shown.
void BGfxRunMonsterVanish();
// One darkening step of sprite palette 3 and of the vanishing monsters' pictures. Exit A = 0.
void BGfxStepVanishPalette();
// The six slots' placement flags as a mask: A (8-bit) = byte 0x02000024 = the mask, X = 12.
void BGfxMonsterFlagMask();
}  // extern "C"
