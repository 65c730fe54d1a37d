// Small routines of the ending: object starters and two task bodies, fades of palette
// rows to black, colour-math and line-effect set-ups, the video-memory clear, the tile
// row tables, the 2-bit tile upload and the packed screen graphics.
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

extern "C" {
// A drifter at column 192, row 88 with the script 0xF0:0C87, sprite flags 1.
void EndStartObjectTaskA();
// A sparkle at column 121, row 176 with the script 0xF0:0620 for 600 frames.
void EndStartObjectTaskB();
// Task body: layer-3 vertical scroll - 1 every fourth tick until the scene clock equals
// the word at 0x02000064; ends then, without a last step.
void EndTimedDecrementTask();
// A swaying object in group 2; answers X = its slot (0xFFFF when none was free).
void EndStartOrbitTask();
// Task body of the swaying objects.
void EndTaskBodyOrbit();
// Six swaying objects from the ROM table at 0xF1:0640.
void EndStartOrbitGroup();
// Rows 5, 6, 1, 2 (A), rows 1, 2 (B), row 0 (C) of the ending palette faded to black.
void EndFadeRowsToBlackA();
void EndFadeRowsToBlackB();
void EndFadeRowToBlackC();
// Colour maths on layer 1 ($2131 = 1).
void EndSetColourMath();
// Line-DMA channel 2: the fixed colour per line from the ROM table 0xF1:BA98.
void EndStartFixedColourLines();
// 64 KB of video memory to 0 through the data port.
void EndClearVideoMemory();
// The per-tile palette-row table pointer 0x02000091 to 0xF1:083C (A) or 0xF1:07C4 (B).
void EndSelectTileRowsA();
void EndSelectTileRowsB();
// Y = VRAM word address, source 0x020000E7-0x020000E9, length 0x020000EB: every 16-byte
// 2-bitplane tile as 8 words and 8 zero words, while the index is below the length.
void EndUpload2bppTiles();
// Two packed blocks through 0x7E:C000 to VRAM words 0x4000 (0x1A20 bytes) and 0x5000
// (0x400 bytes, bit 15 added to every word).
void EndLoadPackedScreenGraphics();
}

// The swaying objects of a 6-entry ROM table {script word, velocity x high byte, row}:
// each started with EndStartOrbitTask and filled; `after` (may be null) then gets its slot.
void EndStartOrbitGroupFrom(uint32_t table, void (*after)(uint32_t slot));
