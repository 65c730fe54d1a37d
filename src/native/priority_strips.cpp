// Priority tile strips and whole priority-map rebuilds.
//
// A metatile's quadrant goes into a priority map only when its flag byte is nonzero and its
// tile number (bits 0-9 of the tile word) is nonzero. In separate mode each layer has its
// own priority map; in combined mode both share layer 1's, and where a layer-1 quadrant
// lands on a slot a layer-2 quadrant already holds, the layer-2 metatile is shown as
// sprites instead.
#include "native/priority_strips.h"

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/overlap_sprites.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kStripBytes = 128;
constexpr uint32_t kTileNumberMask = 0x3FF;

// Formation words and quadrant flags of layer 1 (0) or layer 2 (1).
uint16_t TileWord(int layer, uint32_t q, uint32_t m) {
    const uint32_t base = layer == 0 ? wram::kQuadrantTileTables : wram::kQuadrantTileTables1;
    return EmuMapRead16(base + 0x200 * q + 2 * (m & 0xFF));
}
uint8_t QuadrantFlag(int layer, uint32_t q, uint32_t m) {
    const uint32_t base = layer == 0 ? wram::kTileFlagBytes : wram::kMetatilePriority1;
    return EmuMapRead8(base + 256 * q + (m & 0xFF));
}
// The word to put in a priority map for quadrant q of metatile m, or 0 when it has none.
uint16_t PriorityWord(int layer, uint32_t q, uint32_t m) {
    const uint16_t word = TileWord(layer, q, m);
    return QuadrantFlag(layer, q, m) != 0 && (word & kTileNumberMask) != 0 ? word : 0;
}
bool AllTilesEmpty(int layer, uint32_t m) {
    for (uint32_t q = 0; q < 4; ++q)
        if ((TileWord(layer, q, m) & kTileNumberMask) != 0) return false;
    return true;
}

// Slot of quadrant q of metatile k in a 128-byte strip buffer: a column has its left tile
// column first, a row its upper tile row.
uint32_t ColumnSlot(uint32_t buffer, uint32_t k, uint32_t q) { return buffer + 64 * (q & 1) + 2 * (2 * k + (q >> 1)); }
uint32_t RowSlot(uint32_t buffer, uint32_t k, uint32_t q) { return buffer + 64 * (q >> 1) + 2 * (2 * k + (q & 1)); }

uint32_t ListedMetatile(uint32_t list, uint32_t k) { return EmuMapRead8(list + 4 * k); }

void QueueColumn(PriorityStripEntry& entry, uint32_t map, uint32_t w) {
    entry.left = map + 2 * (w & 0xFF);
    entry.right = map + 2 * ((w + 1) & 0xFF);
    entry.pending = 2;
}
void QueueRow(PriorityStripEntry& entry, uint32_t map, uint32_t w) {
    entry.left = map + 2 * (w & 0x3FF);
    entry.right = 0;
    entry.pending = 2;
}

bool StripListed(uint32_t state) { return EmuMapRead8(wram::kLayerStripRequests + state) == 2; }
// Strip state bytes, in order: layer-1 row, layer-1 column, layer-2 row, layer-2 column.
constexpr uint32_t kL1Row = 0, kL1Column = 1, kL2Row = 2, kL2Column = 3;

struct StripKind {
    bool column;
    uint32_t l1List, l2List;
    uint32_t l1State, l2State;
    uint32_t l1Word, l2Word;  // addresses of the game VRAM word addresses
};
constexpr StripKind kColumns{true, wram::kLayer1ColumnCells, wram::kLayer2ColumnCells, kL1Column, kL2Column,
                             wram::kLayer1LeftColumnVram.address, wram::kLayer2LeftColumnVram.address};
constexpr StripKind kRows{false, wram::kLayer1RowCells, wram::kLayer2RowCells, kL1Row, kL2Row,
                          wram::kLayer1RowVram.address, wram::kLayer2RowVram.address};

uint32_t Slot(const StripKind& kind, uint32_t buffer, uint32_t k, uint32_t q) {
    return kind.column ? ColumnSlot(buffer, k, q) : RowSlot(buffer, k, q);
}
void Queue(const StripKind& kind, PriorityStripEntry& entry, uint32_t map, uint32_t wordAddress) {
    const uint32_t w = EmuMapRead16(wordAddress);
    if (kind.column) QueueColumn(entry, map, w);
    else QueueRow(entry, map, w);
}

// Separate mode: one layer's strip into its own buffer and priority map. An empty strip
// is still cleared and queued, so old priority tiles at that place disappear.
void BuildSeparateStrip(const StripKind& kind, int layer, uint32_t buffer, PriorityStripEntry& entry) {
    EmuFill(0, buffer, kStripBytes);
    const uint32_t list = layer == 0 ? kind.l1List : kind.l2List;
    for (uint32_t k = 0; k < 16; ++k) {
        const uint32_t m = ListedMetatile(list, k);
        for (uint32_t q = 0; q < 4; ++q) {
            const uint16_t word = PriorityWord(layer, q, m);
            if (word != 0) EmuMapWrite16(Slot(kind, buffer, k, q), word);
        }
    }
    Queue(kind, entry, layer == 0 ? wram::kLayer1PriorityMap : wram::kLayer2PriorityMap,
          layer == 0 ? kind.l1Word : kind.l2Word);
}

// Combined mode: both layers' strips into layer 1's buffer; `across` is the coordinate of
// the strip (column x or row y) and `start` the 16-bit window start along it.
void BuildCombinedStrip(const StripKind& kind, uint32_t buffer, PriorityStripEntry& entry, uint16_t across,
                        uint16_t start) {
    const FieldDisplayModesState& modes = FieldDisplayModes;
    const bool l1Listed = StripListed(kind.l1State);
    const bool l2Listed = StripListed(kind.l2State);
    if (!l1Listed && !l2Listed) return;
    EmuFill(0, buffer, kStripBytes);
    if (modes.layer2PriorityOn && l2Listed) {
        bool written = false;
        for (uint32_t k = 0; k < 16; ++k) {
            const uint32_t m1 = ListedMetatile(kind.l1List, k);
            const uint32_t m2 = ListedMetatile(kind.l2List, k);
            if (modes.dropLayer2UnderEmpty && modes.layer1PriorityOn && AllTilesEmpty(0, m1)) {
                written = true;
                continue;
            }
            for (uint32_t q = 0; q < 4; ++q) {
                const uint16_t word = PriorityWord(1, q, m2);
                if (word == 0) continue;
                EmuMapWrite16(Slot(kind, buffer, k, q), word);
                written = true;
            }
        }
        if (written || !modes.layer1PriorityOn) Queue(kind, entry, wram::kLayer1PriorityMap, kind.l2Word);
    }
    if (modes.layer1PriorityOn && l1Listed) {
        for (uint32_t k = 0; k < 16; ++k) {
            const uint32_t m1 = ListedMetatile(kind.l1List, k);
            bool collides = false;
            for (uint32_t q = 0; q < 4; ++q) {
                const uint16_t word = PriorityWord(0, q, m1);
                if (word == 0) continue;
                const uint32_t slot = Slot(kind, buffer, k, q);
                if (EmuMapRead16(slot) != 0) collides = true;
                EmuMapWrite16(slot, word);
            }
            if (!collides) continue;
            // Metatile k of the strip lies k cells along it from the window's 16-aligned
            // start, one ring further on where it wrapped.
            const uint16_t base = start & 0xFFF0;
            const uint16_t along = static_cast<uint16_t>(base + k + (k < (start & 0xFu) ? 16 : 0));
            const uint32_t m2 = ListedMetatile(kind.l2List, k);
            if (kind.column) NFldAddOverlapSprites(m2, across, along);
            else NFldAddOverlapSprites(m2, along, across);
        }
        Queue(kind, entry, wram::kLayer1PriorityMap, kind.l1Word);
    }
    if (!modes.layer1PriorityOn && !modes.layer2PriorityOn)
        Queue(kind, entry, wram::kLayer1PriorityMap, l1Listed ? kind.l1Word : kind.l2Word);
}

// ---- whole rebuilds ------------------------------------------------------------------------

// The 16 x 16 view window of layer 1 (0) or layer 2 (1): its start cell, the size masks.
struct Window {
    uint8_t x, y, widthMask, heightMask;
};
Window ViewWindow(int layer) {
    const uint32_t centre = wram::kRefreshSnapshot + 2 * layer;
    const uint8_t wm = layer == 0 ? wram::kLayer0WidthMask.Get() : wram::kLayer1WidthMask.Get();
    const uint8_t hm = layer == 0 ? wram::kLayer0HeightMask.Get() : wram::kLayer1HeightMask.Get();
    return {static_cast<uint8_t>((EmuMapRead8(centre) - 7) & wm), static_cast<uint8_t>((EmuMapRead8(centre + 1) - 7) & hm),
            wm, hm};
}
struct Cell {
    uint8_t x, y;     // map cell, masked
    uint32_t ring;    // halfword index of the top-left tile in the 32 x 32 priority map
};
Cell WindowCell(const Window& w, uint32_t row, uint32_t column) {
    const uint32_t wx = w.x + column, wy = w.y + row;
    return {static_cast<uint8_t>(wx & w.widthMask), static_cast<uint8_t>(wy & w.heightMask),
            2 * (32 * (wy & 15) + (wx & 15))};
}
uint32_t MapCell(int layer, uint8_t x, uint8_t y) {
    return EmuMapRead8((layer == 0 ? wram::kLayerMap0 : wram::kLayerMap1) + 256u * y + x);
}
constexpr uint32_t kRingOffsets[4] = {0, 1, 32, 33};

// Writes the marked quadrants of metatile m at ring position `ring`; answers whether a
// written slot held a nonzero word (through `collided`) and whether anything was written.
bool WriteMarked(uint32_t map, int layer, uint32_t m, uint32_t ring, bool* collided = nullptr) {
    bool any = false;
    for (uint32_t q = 0; q < 4; ++q) {
        const uint16_t word = PriorityWord(layer, q, m);
        if (word == 0) continue;
        const uint32_t slot = map + 2 * ((ring + kRingOffsets[q]) & 0x3FF);
        if (collided != nullptr && EmuMapRead16(slot) != 0) *collided = true;
        EmuMapWrite16(slot, word);
        any = true;
    }
    return any;
}

}  // namespace

extern "C" {

PriorityStripQueueState PriorityStripQueue = {};

void NFldBuildScrollStrips() {
    if (FieldDisplayModes.separatePriorityMaps) {
        if (StripListed(kL2Column)) BuildSeparateStrip(kColumns, 1, wram::kLayer3ColumnStrip, PriorityStripQueue.layer2Column);
        if (StripListed(kL1Column)) BuildSeparateStrip(kColumns, 0, wram::kLayer1PriorityColumn, PriorityStripQueue.layer1Column);
        if (StripListed(kL2Row)) BuildSeparateStrip(kRows, 1, wram::kLayer3RowStrip, PriorityStripQueue.layer2Row);
        if (StripListed(kL1Row)) BuildSeparateStrip(kRows, 0, wram::kLayer1PriorityRow, PriorityStripQueue.layer1Row);
        return;
    }
    const uint16_t x0 = static_cast<uint16_t>(static_cast<int8_t>(wram::kLayer2TileX.Get()) - 7);
    const uint16_t y0 = static_cast<uint16_t>(static_cast<int8_t>(wram::kLayer2TileY.Get()) - 7);
    const uint16_t colX = wram::kLayer2ColumnDirection.Get() != 0 ? x0 : static_cast<uint16_t>(x0 + 15);
    const uint16_t rowY = wram::kLayer2RowDirection.Get() != 0 ? y0 : static_cast<uint16_t>(y0 + 15);
    BuildCombinedStrip(kColumns, wram::kLayer1PriorityColumn, PriorityStripQueue.layer1Column, colX, y0);
    BuildCombinedStrip(kRows, wram::kLayer1PriorityRow, PriorityStripQueue.layer1Row, rowY, x0);
}

void NFldRebuildCombinedPriorityMap() {
    const uint32_t map = wram::kLayer1RefreshCells;
    EmuFill(0, map, wram::kPriorityMapBytes);
    NFldClearOverlapSpriteList();
    const FieldDisplayModesState& modes = FieldDisplayModes;
    const Window w1 = ViewWindow(0), w2 = ViewWindow(1);
    for (uint32_t row = 0; row < 16; ++row) {
        for (uint32_t column = 0; column < 16; ++column) {
            const Cell c1 = WindowCell(w1, row, column), c2 = WindowCell(w2, row, column);
            const uint32_t m1 = MapCell(0, c1.x, c1.y), m2 = MapCell(1, c2.x, c2.y);
            if (modes.layer2PriorityOn) {
                WriteMarked(map, 1, m2, c2.ring);
                if (modes.dropLayer2UnderEmpty) {
                    if (!modes.layer1PriorityOn) continue;
                    if (AllTilesEmpty(0, m1))
                        for (uint32_t q = 0; q < 4; ++q) EmuMapWrite16(map + 2 * ((c2.ring + kRingOffsets[q]) & 0x3FF), 0);
                }
            }
            if (modes.layer1PriorityOn) {
                bool collided = false;
                WriteMarked(map, 0, m1, c1.ring, &collided);
                if (collided) NFldAddOverlapSprites(m2, c2.x, c2.y);
            }
        }
    }
}

void NFldRebuildSeparatePriorityMaps() {
    EmuFill(0, wram::kLayer1RefreshCells, wram::kPriorityMapBytes);
    EmuFill(0, wram::kLayer3RowStrip, wram::kPriorityMapBytes);
    NFldClearOverlapSpriteList();
    const Window w1 = ViewWindow(0), w2 = ViewWindow(1);
    for (uint32_t row = 0; row < 16; ++row) {
        for (uint32_t column = 0; column < 16; ++column) {
            const Cell c1 = WindowCell(w1, row, column), c2 = WindowCell(w2, row, column);
            WriteMarked(wram::kLayer3RowStrip, 1, MapCell(1, c2.x, c2.y), c2.ring);
            WriteMarked(wram::kLayer1RefreshCells, 0, MapCell(0, c1.x, c1.y), c1.ring);
        }
    }
}

void NFldRebuildPriorityMapWithRowBelow() {
    const uint32_t map = wram::kLayer1RefreshCells;
    EmuFill(0, map, wram::kPriorityMapBytes);
    const Window w = ViewWindow(0);
    for (uint32_t row = 0; row < 16; ++row) {
        for (uint32_t column = 0; column < 16; ++column) {
            const Cell c = WindowCell(w, row, column);
            if (!WriteMarked(map, 0, MapCell(0, c.x, c.y), c.ring)) continue;
            // The metatile below is shown in front as a whole; below the 16th window row it
            // lands on the ring row of the first.
            const Cell below = WindowCell(w, row + 1, column);
            const uint32_t m = MapCell(0, c.x, static_cast<uint8_t>((c.y + 1) & w.heightMask));
            for (uint32_t q = 0; q < 4; ++q)
                EmuMapWrite16(map + 2 * ((below.ring + kRingOffsets[q]) & 0x3FF), TileWord(0, q, m));
        }
    }
    EmuCopy(map, wram::kLayer1PriorityMap, wram::kPriorityMapBytes);
}

void NFldCopyPriorityMaps() {
    EmuCopy(wram::kLayer1RefreshCells, wram::kLayer1PriorityMap, wram::kPriorityMapBytes);
    EmuCopy(wram::kLayer3RowStrip, wram::kLayer2PriorityMap, wram::kPriorityMapBytes);
}

}  // extern "C"
