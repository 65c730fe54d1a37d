// Named work-RAM places of the native field routines.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The visible 16 x 16 tiles of the layer-1 and layer-2 maps, kept across battles, the
// main menu and saves on the maps whose events change them.
inline constexpr uint32_t kTileSnapshotLayer1 = 0x02030B80u;
inline constexpr uint32_t kTileSnapshotLayer2 = 0x02030C80u;
// Up to four 16x16 sprite mask images, 128 bytes each: four 32-byte tiles in the order
// top-left, top-right, bottom-left, bottom-right.
inline constexpr uint32_t kMaskImages = 0x02030680;
// The field sprite list built each field frame (1 KB, copied to OAM as it stands).
inline constexpr uint32_t kFieldOamBuffer = 0x02030780;
}  // namespace wram

namespace wram {
// ---- the field sprite list ------------------------------------------------------------------
// The map's overlap sprites: 32 entries of 8 bytes (x, y, attr1 bits, attr2; x 0x8000 = free).
inline constexpr uint32_t kOverlapSpriteList = 0x02030500;
// Four 1 KB buckets of the sort by priority, one after the other (field scratch that the
// ending's final picture also stages in, as kEmuFinalStaging).
inline constexpr uint32_t kSpriteSortBuckets = 0x0202B900;
// One priority per 16 x 16 screen cell (32 columns of 16 rows) for the grid passes: the
// first sort bucket's bytes, used before the sort.
inline constexpr uint32_t kSpriteCellGrid = kSpriteSortBuckets;
}  // namespace wram
