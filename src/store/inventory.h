// The inventory: 288 positions in the first extension block of work RAM (item numbers
// from byte 16, counts from byte 304; bit 7 of a count is bit 8 of its item). The game-data
// view, the menus and the save packing read and write it through these calls.
#pragma once

#include <cstdint>

inline constexpr uint32_t kExt1 = 0x02039000;  // the first extension block
inline constexpr int kInventorySize = 288;

// Positions outside 0..287 read as item 0 / count 0 and are not written.
int AppGetInventoryItem(int position);
int AppGetInventoryCount(int position);
void AppSetInventoryEntry(int position, int item, int count);
