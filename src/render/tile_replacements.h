// High-resolution replacements of tile blocks that events write into the field layers.
#pragma once

#include <cstdint>

extern "C" {
// 0 when the block address is not one of the replaced blocks or the layer is above 1;
// otherwise redraws the block at (x, y) of that layer from its replacement.
int GfxRedrawReplacedTileBlock(int layer, int map, uint32_t blockAddress, int x, int y);
}
