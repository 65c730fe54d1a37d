// Small shared pieces of the menus: index wrapping, a paged list cursor, the held-button
// word, colour blending and fades over 15-bit colours, and screen-map rectangle copies.
// Colour and map buffers hold little-endian 16-bit entries as emulated memory does.
#pragma once

#include <cstdint>

extern "C" {
// value + delta, clamped to 0..count - 1, or wrapped into it. A count of 0 answers value.
int MenuWrapIndex(int value, int count, int delta, int wrap);
// Moves a cursor through `total` items shown `columns` a row by `deltaRows` whole rows
// (remembered row: the row the list shows the cursor in, 255 after a jump to the first
// or last row). Answers 1 when the index changed. Columns 0 changes nothing.
int MenuPageListCursor(uint16_t* index, uint16_t* rememberedRow, uint16_t* row, int total, int deltaRows,
                       int columns);
// The held keys of the auto-repeat state without the four directions.
uint32_t MenuKeyFlags();
// Per 5-bit channel: (weight x colour + (32 - weight) x source) / 32.
void MenuBlendToColour(uint16_t* dst, uint16_t colour, const uint16_t* src, int count, int weight);
// Per 5-bit channel: ((32 - weight) x b + weight x a) / 32.
void MenuBlendColours(uint16_t* dst, const uint16_t* a, const uint16_t* b, int count, int weight);
// Level -32..0 towards black, 0..32 towards white.
void MenuFadeColours(uint16_t* dst, const uint16_t* src, int count, int level);
// Copies a rectangle of 16-bit map entries row by row through the BIOS copy with raw
// addresses (both maps must be arena storage; at least one row is copied).
void MenuCopyMapRect(uint16_t* dst, int x, int y, int dstPitch, const uint16_t* src, int sx, int sy, int srcPitch,
                     int width, int rows);
// The same rectangle, each entry's tile moved by `tileOffset` (10 bits) and its palette
// by `palette` (4 bits); the flip bits are kept.
void MenuBlitMapEntries(uint16_t* dst, int x, int y, int dstPitch, const uint16_t* src, int sx, int sy,
                        int srcPitch, int width, int rows, int tileOffset, int palette);
}

// Whether a screen creation answered an error code (below 0: a missing layout, a bad row,
// a factory that failed). Then it says so on the error stream, naming `menu`: no tap can
// ever reach a screen that was never made, so the menu gives up and leaves as its cancel
// would rather than wait for ever. (Without a UI manager the creation answers 0 and a
// menu runs headless, without screens.)
bool MenuScreenFailed(int handle, const char* menu);

// The display language of the settings (0 when there are none).
int MenuLanguage();
