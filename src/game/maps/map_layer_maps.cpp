// The three background-layer tile maps of a field map, the drift and parallax of layers 2
// and 3, and where all three layers start for the first frame of the map.
#include <cinttypes>
#include <cstdio>

#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kLayerGridBytes = 0x4000;  // 64 rows of 256 cells
constexpr uint32_t kLayerMapBufferGame = 0x7FD040;

struct LayerGrid {
    uint32_t offset;  // within bank 0x7F
    EmuByte widthMask;
};
const LayerGrid kGrids[3] = {
    {0x0000, wram::kLayer0WidthMask},
    {0x4000, wram::kLayer1WidthMask},
    {0x8000, wram::kLayer2WidthMask},
};

// Layer k's 10-bit map number from the packed bytes 13-17 of the property record.
uint32_t LayerMapNumber(int k) {
    const uint32_t word = EmuMapRead16(wram::kLayerMapNumbers + static_cast<uint32_t>(k));
    return (word >> (2 * k)) & 0x3FF;
}

void StoreLongPointer(uint32_t at, uint32_t game) {
    EmuNativeParamBlock[at] = static_cast<uint8_t>(game);
    EmuNativeParamBlock[at + 1] = static_cast<uint8_t>(game >> 8);
    EmuNativeParamBlock[at + 2] = static_cast<uint8_t>(game >> 16);
}

// The layer's whole grid to tile 0 through the WRAM data port.
void ClearGrid(uint32_t offset) {
    EmuMapWrite8(kEmuWramPort + 1, offset & 0xFF);
    EmuMapWrite8(kEmuWramPort + 2, offset >> 8);
    EmuMapWrite8(kEmuWramPort + 3, 0x7F);
    EmuLatchWramPortAddress();
    for (uint32_t i = 0; i < kLayerGridBytes; ++i) {
        EmuMapWrite8(kEmuWramPort, 0);
        EmuWriteWramPort();
    }
}

// The signed drift byte times 16, as a 16-bit word.
uint16_t DriftWord(uint8_t b) {
    if ((b & 0x80) == 0) return static_cast<uint16_t>(b * 16);
    return static_cast<uint16_t>(-static_cast<int>((static_cast<uint8_t>(-b)) * 16));
}

struct ScrollAxis {
    uint32_t factor;  // index into kLayerScrollFactors / kLayerStartOffsets
    EmuByte camera, mask, viewTile;
    EmuWord pixel;
};

}  // namespace

extern "C" {

void MapBuildLayerTileMaps() {
    for (int k = 0; k < 3; ++k) {
        const uint32_t n = LayerMapNumber(k);
        // Entry 0 is read too, though a layer without a map never uses it.
        const uint32_t entry = kLayerMapTable + 3 * n;
        const uint32_t offset = EmuMapRead8(entry) | EmuMapRead8(entry + 1) << 8 | EmuMapRead8(entry + 2) << 16;
        StoreLongPointer(4, (kLayerMapBase + offset) & 0xFFFFFF);
        const LayerGrid& grid = kGrids[k];
        if (n == 0) {
            ClearGrid(grid.offset);
            continue;
        }
        StoreLongPointer(0, kLayerMapBufferGame);
        // The buffer holds the 128 x 64 cells the row copy reads; a longer stream would run
        // over the entrance script buffer and out of the bank.
        emu::CallNative([] { NFldDecompressLzssWithin(wram::kLayerMapBufferSize, "layer tile map"); });
        EmuSetA(grid.widthMask.Get());
        EmuSetX(grid.offset);
        MapUnpackLayerMap();
    }
}

void MapSetLayerScrollRates() {
    const uint32_t row = kLayerScrollRateTable + ((wram::kScrollRateRow.Get() * 8u) & 0xFF);
    for (uint32_t i = 0; i < 4; ++i)
        EmuMapWrite16(wram::kLayerDriftRates + 2 * i, DriftWord(static_cast<uint8_t>(EmuMapRead8(row + i))));
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wram::kLayerScrollFactors + i, EmuMapRead8(row + 4 + i));
}

void MapSetLayerScrollPositions() {
    const uint32_t cameraX = wram::kLayer1TileX.Get(), cameraY = wram::kLayer1TileY.Get();
    wram::kLayer0ScrollX.Set((cameraX - 7) * 16);
    wram::kLayer0ScrollY.Set((cameraY - 7) * 16);
    const ScrollAxis axes[4] = {
        {0, wram::kLayer1TileX, wram::kLayer1WidthMask, wram::kLayer2TileX, wram::kLayer1ScrollX},
        {1, wram::kLayer1TileY, wram::kLayer1HeightMask, wram::kLayer2TileY, wram::kLayer1ScrollY},
        {2, wram::kLayer1TileX, wram::kLayer2WidthMask, wram::kLayer3TileX, wram::kLayer2ScrollX},
        {3, wram::kLayer1TileY, wram::kLayer2HeightMask, wram::kLayer3TileY, wram::kLayer2ScrollY},
    };
    for (const ScrollAxis& a : axes) {
        EmuMapWrite8(kEmuMultiplicandA, EmuMapRead8(wram::kLayerScrollFactors + a.factor));
        EmuMapWrite8(kEmuMultiplicandB, a.camera.Get());
        EmuMultiplyInline();
        const uint32_t m = a.mask.Get();
        const uint16_t p =
            static_cast<uint16_t>(EmuMapRead16(kEmuRemainder) + EmuMapRead8(wram::kLayerStartOffsets + a.factor) * 16);
        a.viewTile.Set((p >> 4) & m);
        a.pixel.Set(static_cast<uint16_t>((p - 0x70) & (m * 16 + 15)));
    }
}

}  // extern "C"
