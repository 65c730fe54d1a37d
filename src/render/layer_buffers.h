// The renderer's layer buffers.
#pragma once

#include <cstdint>

extern "C" {
void GfxClearLayerBuffers();
// The loaded map file's layer-1 and layer-2 cells into the two layer cell buffers.
void GfxLoadLayerCellsFromMap();
// The two 16 KB layer tile buffers into their backup copies.
void GfxBackUpLayerTileBuffers();
}
