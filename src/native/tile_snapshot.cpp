// The snapshot of the visible tiles on the maps whose events change them, the map-175
// latch and the current map number for native and framework callers.
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kWindow = 16;

struct LayerWindow {
    uint32_t map, snapshot;
    EmuByte centreX, centreY, maskX, maskY;
};

const LayerWindow kLayers[2] = {
    {wram::kLayerMap0, wram::kTileSnapshotLayer1, wram::kLayer1TileX, wram::kLayer1TileY, wram::kLayer0WidthMask,
     wram::kLayer0HeightMask},
    {wram::kLayerMap1, wram::kTileSnapshotLayer2, wram::kLayer2TileX, wram::kLayer2TileY, wram::kLayer1WidthMask,
     wram::kLayer1HeightMask},
};

// Walks both 16 x 16 windows around the view centres, wrapping with the map's masks.
template <typename Copy>
void ForEachWindowCell(Copy copy) {
    for (const LayerWindow& l : kLayers) {
        const uint32_t maskX = l.maskX.Get(), maskY = l.maskY.Get();
        const uint32_t x0 = (l.centreX.Get() - 7u) & maskX;
        const uint32_t y0 = (l.centreY.Get() - 7u) & maskY;
        for (uint32_t r = 0; r < kWindow; ++r)
            for (uint32_t c = 0; c < kWindow; ++c)
                copy(l.map + ((y0 + r) & maskY) * 256 + ((x0 + c) & maskX), l.snapshot + r * kWindow + c);
    }
}

bool SnapshotMap(uint32_t m) { return m == 84 || m == 262; }

}  // namespace

extern "C" {

uint8_t NFldSnapshotEnable = 0;
uint8_t MapFieldEffectLatch = 0;

void NFldSnapshotVisibleTiles() {
    if (NFldSnapshotEnable == 0) return;
    ForEachWindowCell([](uint32_t cell, uint32_t kept) { EmuMapWrite8(kept, EmuMapRead8(cell)); });
}

void NFldRestoreVisibleTiles() {
    if (NFldSnapshotEnable == 0) return;
    ForEachWindowCell([](uint32_t cell, uint32_t kept) { EmuMapWrite8(cell, EmuMapRead8(kept)); });
}

void NFldUpdateSnapshotEnable() { NFldSnapshotEnable = SnapshotMap(wram::kFieldMapNumber.Get()) ? 1 : 0; }

void NFldDisableMapSnapshot() { NFldSnapshotEnable = 0; }

void NFldLatchMap175() {
    if (wram::kFieldMapNumber.Get() == 175) MapFieldEffectLatch = 1;
}

int NFldGetMapNumber() { return wram::kFieldMapNumber.Get(); }

}  // extern "C"
