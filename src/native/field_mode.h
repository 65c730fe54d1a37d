// Native field routines.
#pragma once

#include <cstdint>

extern "C" {
void NFldEnterFieldMode();
// While NFldSnapshotEnable is set: copies the visible 16 x 16 tile window of the layer-1
// and layer-2 map buffers into the two 256-byte snapshots at 0x02030B80 and 0x02030C80.
void NFldSnapshotVisibleTiles();
// Non-zero while the tile snapshots are in use (saved with a quick save).
extern uint8_t NFldSnapshotEnable;
}
