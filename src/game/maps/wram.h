// Named work-RAM places of map loading. The current map number is the machine's
// kCurrentMap; the palette and tile animation bytes of the record keep the renderer's
// names (kPaletteAnimMode, kTileAnimFlags).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The current map's 33-byte property record, copied from the ROM table at each fresh
// entry of a map.
inline constexpr uint32_t kMapPropertyRecord = 0x02000520u;
inline constexpr uint32_t kMapPropertyRecordSize = 33;
inline constexpr EmuByte kMapMaskPicture{0x02000531};      // record byte 0x11; 0: no mask
inline constexpr EmuWord kMapLayer3MapWord{0x0200052F};   // record word 0x0F: bits 4-13 layer-3 map
}  // namespace wram

// The ROM table of property records, one a map.
inline constexpr uint32_t kMapPropertyTable = 0x086E1880u;

namespace wram {
// ---- the field's per-line register tables (HDMA layout) --------------------------------------
// Nine line tables of 92 bytes (28 three-byte entries: line count, 16-bit data pointer in
// bank 0x7E), table n at kFieldLineTables + 92 n.
inline constexpr uint32_t kFieldLineTables = 0x02007B40;
inline constexpr uint32_t kFieldLineTableBytes = 92;
inline constexpr uint32_t kFieldLineTableCount = 9;
// The data blocks the line tables point at.
inline constexpr uint32_t kFieldLineDataArea = 0x0200814C;
// The map's colour-maths and screen-layer bytes (CGADSUB, CGWSEL, TM, TS) are the field's
// kColourMathA-D.
}  // namespace wram
