// Named work-RAM places of the world map's mode-7 tile map, its animated tiles and its
// map patches. The world map's zero page means other things than the field's: the words
// that already carry a world-map name elsewhere (native/wram.h) are reached through that
// name, the rest are named here.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// Metatile numbers of the world: 256 x 256 (row y at +0x100 y), or on the half-size map
// 128 x 128 in the first 16 KB (row y at +0x80 y). Bank 0x7F.
inline constexpr uint32_t kWmMapData = 0x02010000;
// 256 metatiles x 4 tile numbers (top-left, top-right, bottom-left, bottom-right); the
// 16 KB tile graphics block follows it.
inline constexpr uint32_t kWmMetatileTable = 0x02006F50;
inline constexpr uint32_t kWmTileBlock = 0x02007350;
inline constexpr uint32_t kWmTileBlockBytes = 0x4000;
// The whole mode-7 tile map, 128 rows of 128 tile numbers.
inline constexpr uint32_t kWmTileBuffer = 0x02002000;
// A new metatile row: top tile row, bottom tile row, indexed by tile-map column.
inline constexpr uint32_t kWmRowTileBuffer = 0x02006D50;
// A new metatile column: left and right tile column, indexed by tile-map row.
inline constexpr uint32_t kWmColumnTileBuffer = 0x02006E50;
// VRAM word addresses of the prepared row and column; 0x8000 (bit 15) = none.
inline constexpr EmuWord kWmTileTransferAddressA{0x02000044};
inline constexpr EmuWord kWmTileTransferAddressB{0x02000046};
// Long pointer into the map (low word, bank byte 0x7F) and the inner loop counter of the
// tile-map builders.
inline constexpr EmuWord kWmMapPointer{0x0200005E};
inline constexpr EmuByte kWmMapPointerBank{0x02000060};
inline constexpr EmuWord kWmStreamCount2{0x02000068};
// Animated tiles: two blocks of two 8 x 8 tiles (one byte a pixel), a phase byte per
// animated pixel row and the frames to the next colour rotation.
inline constexpr uint32_t kWmAnimatedTiles = 0x0200B750;
inline constexpr uint32_t kWmTilePhases = 0x0200B850;
inline constexpr EmuWord kWmColourCycleTimer{0x0200B860};
// The three background colours 109-111 of the world map's palette work copy that rotate.
inline constexpr uint32_t kWmCycledColours = 0x0200E0DA;
}  // namespace wram
