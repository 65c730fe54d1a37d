// Graphics loaders of the world-map views: the tile buffer to VRAM and the scene
// metasprite tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wram/worldmap.h"


extern "C" {
// The 16 KB tile buffer 0x7E:2000 to VRAM word 0x6000.
void WmUploadTileBuffer();
// Copies the registered metasprite tables to 0x020093D0 and 0x020095D0 (zeros, logged
// once, when none are registered); leaves X = 0x13D6.
void WmLoadSceneMetasprites();
// Hands over the two metasprite tables of the game's data: 108 offsets (216 bytes) and
// 5078 bytes of records (a count byte, then 4 bytes a piece). Refused (returns 0, keeps
// what was registered) when a size is wrong, an offset points outside the records or a
// record's pieces run past them. Both tables null forget the registered ones (the scenes
// then draw no sprites) and answer 1.
int WmRegisterSceneMetasprites(const uint8_t* index, size_t indexBytes, const uint8_t* data, size_t dataBytes);
// An empty routine, called where a hook does nothing in this system.
void EmptyFunction();
}

extern "C" {
// Decompresses the packed block whose game address (moved down by 0xE81B2 in the image)
// the native parameter block names at +4 into the destination at +0. The output stops
// at the end of the world-map area the destination lies in; a destination outside those
// areas or a source outside the ROM image decodes nothing (both logged). A = 0 after,
// negative clear, zero source 0, carry kept.
void WmDecompressRelocatedData();
}
