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

// ---- priority maps, their strips and the whole-map transfers -------------------------------
// The two 32 x 32 priority tile maps in VRAM (2 KB each).
inline constexpr uint32_t kLayer1PriorityMap = 0x0600F000;
inline constexpr uint32_t kLayer2PriorityMap = 0x0600F800;
inline constexpr uint32_t kPriorityMapBytes = 0x800;
// Priority strip buffers, 128 bytes each (two 64-byte tile columns or rows).
inline constexpr uint32_t kLayer1PriorityRow = 0x02021B00;
inline constexpr uint32_t kLayer1PriorityColumn = 0x02021B80;
// In separate mode the game's layer-3 strip buffers hold the layer-2 priority strips.
inline constexpr uint32_t kLayer3ColumnStrip = 0x0201D940;   // left, right at + 0x40
inline constexpr uint32_t kLayer3RowStrip = 0x0201E9C0;      // also the layer-3 tile map buffer
// Work copy of the layer-1 (combined) priority map; the layer-2 one in separate mode is
// kLayer3RowStrip's whole 2 KB.
inline constexpr uint32_t kPriorityMapBuffer = 0x02020B00;
// Bit 0 layer 1, bit 1 layer 2, bit 2 layer 3: whole tile maps waiting for their copy.
inline constexpr EmuByte kLayerMapDirtyBits{0x0200005A};
// Layer-3 animation graphics (frame offsets in the layer-3 animation record).
inline constexpr uint32_t kBg3AnimationGraphics = 0x0200BF00;

// ---- overlap sprites ------------------------------------------------------------------------
inline constexpr uint32_t kOverlapImageTable = 0x02030100;   // 256 words, by layer-2 metatile
inline constexpr uint32_t kOverlapSpriteList = 0x02030500;   // 32 entries of 8 bytes
inline constexpr EmuByte kOverlapImageCount{0x02030600};     // palette hand-outs so far
inline constexpr uint32_t kOverlapPaletteMap = 0x02030608;   // 8 bytes: sprite palette of bg palette 8 + p
}  // namespace wram
