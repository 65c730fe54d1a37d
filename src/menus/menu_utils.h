// Small shared pieces of the menus: index wrapping and screen-map rectangle copies.
// Map buffers hold little-endian 16-bit entries as emulated memory does.
#pragma once

#include <cstdint>

extern "C" {
// value + delta, clamped to 0..count - 1, or wrapped into it. A count of 0 answers value.
int MenuWrapIndex(int value, int count, int delta, int wrap);
// Copies a rectangle of 16-bit map entries row by row through the BIOS copy with raw
// addresses (both maps must be arena storage; at least one row is copied).
void MenuCopyMapRect(uint16_t* dst, int x, int y, int dstPitch, const uint16_t* src, int sx, int sy, int srcPitch,
                     int width, int rows);
// The same rectangle, each entry's tile moved by `tileOffset` (10 bits) and its palette
// by `palette` (4 bits); the flip bits are kept.
void MenuBlitMapEntries(uint16_t* dst, int x, int y, int dstPitch, const uint16_t* src, int sx, int sy,
                        int srcPitch, int width, int rows, int tileOffset, int palette);
}
