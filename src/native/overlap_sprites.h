// Layer-2 front tiles that the combined priority map cannot hold, shown as sprites: a
// 16 x 16 image per such metatile made at map load, a 32-entry list of placed images, and
// sprite palettes that copy the background palettes the images use.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOverlapNoImage = 0x80000000u;
inline constexpr uint32_t kOverlapEntries = 32;
inline constexpr uint32_t kOverlapMaxImages = 32;

extern "C" {
// Empties the image table, the sprite list and the palette map; then, in combined mode with
// both layers' priorities on, makes the images of the map.
void NFldResetOverlapSprites();
void NFldScanOverlapMetatiles();
// Image n for metatile m from its four tile words and quadrant flag bytes (top-left,
// top-right, bottom-left, bottom-right); answers n + 1 when an image was made, else n.
uint32_t NFldMakeOverlapImage(uint32_t n, uint32_t m, const uint16_t words[4], const uint8_t flags[4]);
// One 8 x 8 tile copied, mirrored by bit 10 (horizontally) and bit 11 (vertically) of `word`.
void NFldCopyTileFlipped(uint32_t source, uint32_t destination, uint32_t word);
// The image of layer-2 metatile m (low 8 bits) placed at metatile (x, y) of the map.
void NFldAddOverlapSprites(uint32_t m, uint32_t x, uint32_t y);
// Index of the first free list entry, or -1.
int NFldFindFreeOverlapEntry();
// Empties the sprite list (every entry free).
void NFldClearOverlapSpriteList();
}
