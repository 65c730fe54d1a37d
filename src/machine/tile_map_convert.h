// The console's tile-map words in the handheld's layout.
#pragma once

#include <cstdint>

extern "C" {
// Converts count / 2 tile-map words in place from `address` (clamped to the region the
// address lies in): the tile number gets `tileOffset`, palette bits 10-12 move to 12-14,
// bit 15 is set, the two flip bits 14-15 move to 10-11, and bits 8-9 of the count shifted
// down by 8 are ORed in (0 for every count below 0x10000). No result.
void EmuConvertTileMap(uint32_t address, uint32_t count, uint32_t tileOffset);
}
