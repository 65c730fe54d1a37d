// The world map's mode-7 tile map and the routines around it: the ring window of 64 x 64
// metatiles around the position (built once, then streamed a row or a column a frame),
// the tile graphics upload, the animated tiles and colour cycle, the map patches of the
// event flags and the per-frame camera updates.
#pragma once

extern "C" {
// The whole window into the tile buffer, then into VRAM from word 0 (256 x 256 map).
void WmBuildMode7Tilemap();
// One new metatile row or column when the scroll accumulators hold a whole metatile.
void WmStreamMapTiles();
// The twins of the two above over the half-size map (128 x 128 metatiles).
void WmLoadSmallMapTiles();
void WmStreamSmallMapTiles();
// Sets bit 7 of every byte of the 16 KB tile block and sends it to VRAM 0x06004000.
void WmUploadTileBlock();

// Copies the animated tile blocks out of VRAM and sets the row phases.
void WmInitTileAnimation();
// One frame of the animated tiles, and the colour cycle of world map 0.
void WmAnimateTiles();

// Writes the replacement metatiles of every patch whose event flag is set into the map.
void WmApplyMapPatches();

// Per-frame perspective: scale tables, then the camera.
void WmUpdateAerialView();
void WmUpdateGroundView();
}
