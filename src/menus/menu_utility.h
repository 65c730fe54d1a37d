// The menus' small shared functions: screen-map rectangle copies.
#pragma once

#include <cstdint>

// Copies `rows` rows of `width` 16-bit entries from (sx, sy) of `source` (pitch in
// entries) to (x, y) of `destination`, one BIOS copy per row with host addresses.
void MenuCopyMapRect(uint16_t* destination, int x, int y, int destinationPitch, const uint16_t* source, int sx, int sy,
                     int sourcePitch, int width, int rows);
// The same rectangle entry by entry, each entry's tile moved by `tileOffset` (10 bits)
// and its palette by `palette` (4 bits), flip bits kept.
void MenuBlitMapEntries(uint16_t* destination, int x, int y, int destinationPitch, const uint16_t* source, int sx, int sy,
                        int sourcePitch, int width, int rows, int tileOffset, int palette);
