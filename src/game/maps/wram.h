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

// ---- the map's objects, overlay sprites, windows and name on map entry -----------------------
namespace wram {
inline constexpr EmuByte kMapObjectCount{0x0200078F};    // records 16 onward in use by the map
// Zero-page bytes the object graphics reset clears (0x0200004A, the fade control, with them).
inline constexpr EmuWord kObjectResetWord48{0x02000048};
inline constexpr EmuByte kVramFillZero{0x02000081};      // source byte of the object VRAM fill
inline constexpr uint32_t kOverlayPatternNumbers = 0x02000633;  // 16 bytes; the tile table follows
inline constexpr uint32_t kOverlayBlockSize = 272;       // up to the map-change bytes at 0x02000743
inline constexpr EmuByte kMessageReply{0x020000D3};      // the name display clears it
// VRAM word of the object image being uploaded.
inline constexpr EmuWord kImageVramWord{0x0200003B};
inline constexpr uint32_t kFacePalette = 0x020075E0;     // colours 0xF0-0xFF of the second copy
}  // namespace wram
