// Field tile-map transfers and tile animation: the queued priority strips and the game's
// own layer strips into VRAM, whole-layer rebuilds and copies, animated background tiles.
#include <algorithm>

#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/priority_strips.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kStripHalfwords = 64;
constexpr uint32_t kColumnHalfwords = 32;
constexpr uint32_t kLayerMapBytes = 0x800;
constexpr uint32_t kLayer3AnimationVram = 0x06006000;  // game VRAM word 0x3000
constexpr uint32_t kLayer3AnimationEnd = 0x06008000;   // the layer-3 graphics end here
constexpr uint32_t kTileAnimationVram = 0x06005000;    // game VRAM word 0x2800
constexpr uint32_t kTileAnimationBytes = 128;          // four tiles a record

uint32_t GameVram(uint32_t wordAddress) { return kEmuVramBase + 2 * (wordAddress & 0xFFFF); }

// A queued strip's halfwords each land inside its own 2 KB priority map: a column starts
// up to 0x1FE bytes in and steps 64 bytes a tile, a row starts up to 0x7FE bytes in, so
// both would otherwise run past the map into the next one or object VRAM.
void CopyPriorityColumn(uint32_t source, uint32_t destination) {
    const uint32_t map = destination & ~(wram::kPriorityMapBytes - 1);
    const uint32_t start = destination - map;
    for (uint32_t i = 0; i < kColumnHalfwords; ++i)
        EmuMapWrite16(map + ((start + 64 * i) & (wram::kPriorityMapBytes - 1)), EmuMapRead16(source + 2 * i));
}
void CopyPriorityRow(uint32_t source, uint32_t destination) {
    const uint32_t map = destination & ~(wram::kPriorityMapBytes - 1);
    const uint32_t start = destination - map;
    for (uint32_t i = 0; i < kStripHalfwords; ++i)
        EmuMapWrite16(map + ((start + 2 * i) & (wram::kPriorityMapBytes - 1)), EmuMapRead16(source + 2 * i));
}

void FlushPriorityStrips(PriorityStripEntry& column, PriorityStripEntry& row, uint32_t columnBuffer, uint32_t rowBuffer) {
    if (column.pending != 0) {
        column.pending = 0;
        CopyPriorityColumn(columnBuffer, column.left);
        CopyPriorityColumn(columnBuffer + 64, column.right);
    } else if (row.pending != 0) {
        row.pending = 0;
        CopyPriorityRow(rowBuffer, row.left);
    }
}

// The game's own strips go to its layer tile maps: a column is 32 halfwords one map row
// (64 bytes) apart.
void CopyGameColumn(uint32_t source, uint32_t wordAddress) {
    const uint32_t destination = GameVram(EmuMapRead16(wordAddress));
    for (uint32_t i = 0; i < kColumnHalfwords; ++i) EmuMapWrite16(destination + 64 * i, EmuMapRead16(source + 2 * i));
}
void CopyGameRow(uint32_t source, uint32_t wordAddress) {
    EmuCopy(source, GameVram(EmuMapRead16(wordAddress)), 2 * kStripHalfwords);
}

bool TakeStrip(uint32_t state) {
    const uint32_t address = wram::kLayerStripRequests + state;
    if (EmuMapRead8(address) != 2) return false;
    EmuMapWrite8(address, 0);
    return true;
}
constexpr uint32_t kL1Row = 0, kL1Column = 1, kL2Row = 2, kL2Column = 3, kL3Row = 4, kL3Column = 5;

void RebuildPriorityMaps() {
    if (FieldDisplayModes.priorityMapWithRowBelow) NFldRebuildPriorityMapWithRowBelow();
    else if (FieldDisplayModes.separatePriorityMaps) NFldRebuildSeparatePriorityMaps();
    else NFldRebuildCombinedPriorityMap();
}

}  // namespace

extern "C" {

void NFldFlushTileTransfers() {
    FlushPriorityStrips(PriorityStripQueue.layer1Column, PriorityStripQueue.layer1Row, wram::kLayer1PriorityColumn,
                        wram::kLayer1PriorityRow);
    if (FieldDisplayModes.separatePriorityMaps)
        FlushPriorityStrips(PriorityStripQueue.layer2Column, PriorityStripQueue.layer2Row, wram::kLayer3ColumnStrip,
                            wram::kLayer3RowStrip);

    const uint32_t columns = wram::kLayerColumnStrips;
    if (TakeStrip(kL1Column)) {
        CopyGameColumn(columns, wram::kLayer1LeftColumnVram.address);
        CopyGameColumn(columns + 0x40, wram::kLayer1RightColumnVram.address);
    }
    if (TakeStrip(kL2Column)) {
        // The rows wait for a later frame.
        CopyGameColumn(columns + 0x80, wram::kLayer2LeftColumnVram.address);
        CopyGameColumn(columns + 0xC0, wram::kLayer2RightColumnVram.address);
    } else {
        if (TakeStrip(kL1Row)) CopyGameRow(wram::kLayer1RowStrip, wram::kLayer1RowVram.address);
        if (TakeStrip(kL2Row)) CopyGameRow(wram::kLayer2RowStrip, wram::kLayer2RowVram.address);
    }

    // In separate mode the layer-3 buffers hold layer-2 priority strips: a listed layer-3
    // strip is dropped.
    const bool copy = !FieldDisplayModes.separatePriorityMaps;
    if (TakeStrip(kL3Column)) {
        if (copy) {
            CopyGameColumn(wram::kLayer3ColumnStrip, wram::kLayer3LeftColumnVram.address);
            CopyGameColumn(wram::kLayer3ColumnStrip + 0x40, wram::kLayer3RightColumnVram.address);
        }
    } else if (TakeStrip(kL3Row)) {
        if (copy) CopyGameRow(wram::kLayer3RowStrip, wram::kLayer3ImageVram.address);
    }
}

void NFldFlushBgTilemaps() {
    const uint32_t requests = wram::kLayerRefreshStates;
    for (uint32_t layer = 0; layer < 3; ++layer) {
        const uint8_t request = EmuMapRead8(requests + layer);
        if (request != 1 && request != 2) continue;
        wram::kLayerMapDirtyBits.Set(wram::kLayerMapDirtyBits.Get() | 1u << layer);
        EmuMapWrite8(requests + layer, 0);
        if (layer < 2) RebuildPriorityMaps();
        break;
    }
    for (uint32_t layer = 0; layer < 3; ++layer)
        if (EmuMapRead8(requests + layer) != 0) return;

    const uint8_t dirty = wram::kLayerMapDirtyBits.Get();
    wram::kLayerMapDirtyBits.Set(0);
    if (dirty & 3) {
        if (FieldDisplayModes.separatePriorityMaps) NFldCopyPriorityMaps();
        else EmuCopy(wram::kLayer1RefreshCells, wram::kLayer1PriorityMap, wram::kPriorityMapBytes);
    }
    // The layer-1 image's word address shares its place with the tile-row table pointer.
    const uint32_t images = wram::kLayerRefreshImages;
    if (dirty & 1) EmuCopy(images, GameVram(EmuMapRead16(wram::kTileRowTablePointer)), kLayerMapBytes);
    if (dirty & 2) EmuCopy(images + 0x800, GameVram(wram::kLayer2ImageVram.Get()), kLayerMapBytes);
    if (dirty & 4) EmuCopy(images + 0x1000, GameVram(wram::kLayer3ImageVram.Get()), kLayerMapBytes);
}

void NFldAnimateMapTiles() {
    const uint8_t set = wram::kTileAnimFlags.Get();
    if ((wram::kFieldFrameCounterA.Get() & 1) != 0) {
        if ((set & 0xE0) == 0) return;
        // Layer-3 animation record: phase, speed, byte count, eight frame offsets.
        const uint32_t record = wram::kStripSelector.address;
        const uint16_t phase = static_cast<uint16_t>(EmuMapRead16(record) + EmuMapRead16(record + 2));
        EmuMapWrite16(record, phase);
        const uint32_t j = (phase >> 8) & 0xE;
        const uint32_t source = wram::kBg3AnimationGraphics + EmuMapRead16(record + 6 + j);
        // The count comes from work RAM: the copy stops at the end of the layer-3 graphics.
        const uint32_t bytes = std::min<uint32_t>(EmuMapRead16(record + 4) & ~1u, kLayer3AnimationEnd - kLayer3AnimationVram);
        EmuCopy(source, kLayer3AnimationVram, bytes);
        return;
    }
    if (set == 0) return;
    for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t record = wram::kTileAnimGroups + wram::kTileAnimGroupStride * i;
        const uint16_t phase = static_cast<uint16_t>(EmuMapRead16(record) + EmuMapRead16(record + 2));
        EmuMapWrite16(record, phase);
        const uint32_t j = (phase >> 8) & 6;
        const uint32_t source = EmuBankToRegionBase(EmuMapRead8(record + 4)) + EmuMapRead16(record + 5 + j);
        EmuCopy(source, kTileAnimationVram + kTileAnimationBytes * i, kTileAnimationBytes);
    }
}

}  // extern "C"
