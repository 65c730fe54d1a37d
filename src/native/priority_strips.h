// The two priority tile maps of the field (the marked, front-of-sprites quadrants of the
// background layers): strips for newly exposed rows and columns, whole rebuilds, and the
// transfers that bring them and the game's own layer tile maps into VRAM.
#pragma once

#include <cstdint>

// One queued priority strip: destinations are VRAM byte addresses inside a 2 KB priority
// map (a row uses `left` only).
struct PriorityStripEntry {
    uint8_t pending;  // 2 = queued
    uint32_t left;
    uint32_t right;
};

struct PriorityStripQueueState {
    PriorityStripEntry layer1Column;
    PriorityStripEntry layer1Row;
    PriorityStripEntry layer2Column;
    PriorityStripEntry layer2Row;
};

extern "C" {
extern PriorityStripQueueState PriorityStripQueue;

// Whole priority-map rebuilds from the layer maps over the current 16 x 16 view window.
void NFldRebuildCombinedPriorityMap();
void NFldRebuildSeparatePriorityMaps();
void NFldRebuildPriorityMapWithRowBelow();
// Both priority map work copies into VRAM.
void NFldCopyPriorityMaps();
}
