// Map block patches: blocks of cells written into a layer's 256 x 256 byte map (native,
// integer arguments).
#pragma once

#include <cstdint>

extern "C" {
// Copies the block (width, height, rows of cells) into the 256 x 256 byte map at
// `destination` with its top-left cell at (x, y), wrapping at 256 both ways; nothing when
// either is missing.
void EvtCopyTileBlock(uint8_t* destination, const uint8_t* block, int x, int y);
// Writes built-in block `type` (0-2; others write nothing) into the layer map at
// 0x02010000 and zeroes the renderer's cells under it; sound effect 0x2C when `sound` is set.
void EvtPatchMapBlock(int x, int y, int type, int sound);
}
