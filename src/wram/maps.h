// Named work-RAM places of map loading. The current map number is the machine's
// kFieldMapNumber; the palette and tile animation bytes of the record keep the renderer's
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

// Unpacking buffer of the map loader: packed graphics, formation sets and layer maps
// arrive here (bank 0x7F); the layer-3 graphics keep their 64-byte palette head in
// front, and the 8 KB of tiles after it go to video memory.
inline constexpr uint32_t kMapUnpackBuffer = 0x0201D040u;
inline constexpr uint32_t kMapUnpackBufferHighBytes = 0x0201D440u;  // a formation set's high bytes
inline constexpr uint32_t kBg3GraphicsTiles = 0x0201D080u;
// The first frames of the sixteen animated tiles (2 KB), and the unpacked layer-3
// animation graphics.
inline constexpr uint32_t kTileAnimationFirstFrames = 0x02009F00u;
inline constexpr uint32_t kBg3AnimationGraphics = 0x0200BF00u;
// The layer-3 animation: its counter (the renderer's kStripSelector), then ten halfwords
// (speed, size, eight frame offsets).
inline constexpr uint32_t kBg3AnimationFrameWords = 0x020010D3u;
// Scroll limits of the follow scroll, in tiles: lowest x, highest x, lowest y, highest y.
inline constexpr uint32_t kFieldScrollLimits = 0x0200062C;
inline constexpr EmuByte kFieldScrollLimitLowX{kFieldScrollLimits};
inline constexpr EmuByte kFieldScrollLimitHighX{kFieldScrollLimits + 1};
inline constexpr EmuByte kFieldScrollLimitLowY{kFieldScrollLimits + 2};
inline constexpr EmuByte kFieldScrollLimitHighY{kFieldScrollLimits + 3};
// Layer-3 tile position (x, y) beside the field's layer-1 and layer-2 counters.
inline constexpr EmuByte kLayer3TileX{0x02000545};
inline constexpr EmuByte kLayer3TileY{0x02000546};
}  // namespace wram

// Offsets within the property record.
namespace maprec {
inline constexpr uint32_t kTilePropertySet = 0x04;
inline constexpr uint32_t kGraphicsNumbers = 0x07;  // 48 bits of packed numbers
inline constexpr uint32_t kLayerSizes12 = 0x17;
inline constexpr uint32_t kLayerSizes3 = 0x18;
inline constexpr uint32_t kBgPalette = 0x19;
inline constexpr uint32_t kPaletteAnimation = 0x1A;
inline constexpr uint32_t kAnimations = 0x1B;
inline constexpr uint32_t kScrollWidth = 0x1E;
inline constexpr uint32_t kScrollHeight = 0x1F;
}  // namespace maprec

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
// VRAM word of the object image being uploaded.
inline constexpr EmuWord kImageVramWord{0x0200003B};
inline constexpr uint32_t kFacePalette = 0x020075E0;     // colours 0xF0-0xFF of the second copy
}  // namespace wram
// ---- the map load sequence and its steps ------------------------------------------------
// Places that other subsystems named first keep their names: the destination map, the
// current map and the entry tile (machine/wram.h), the entry options, the reload byte, the
// fade, the layer tiles, scroll words and strip states (wram/field.h), the event call
// stack and the command scratch word (wram/events.h), the object lists
// (wram/objects.h), record byte 1 (kWaveMode, bit 7 the special sprite tiles) and
// record byte 32 (kLayer2Effect, the colour-maths row) in wram/render.h.
namespace wram {
inline constexpr uint32_t kLayerMapNumbers = 0x0200052D;     // three 10-bit numbers, packed
inline constexpr uint32_t kLayerStartOffsets = 0x02000532;   // layer 2 x, y, layer 3 x, y (tiles)
inline constexpr EmuByte kScrollRateRow{0x02000536};
inline constexpr EmuByte kMapMusic{0x0200053C};              // 0: keep what plays
inline constexpr uint32_t kLayerDriftRates = 0x0200054B;     // layer 2 x, y, layer 3 x, y (words)
inline constexpr uint32_t kLayerScrollFactors = 0x02000553;  // layer 2 x, y, layer 3 x, y
inline constexpr EmuWord kEventFlags496{0x02001EBE};         // event flags 0x1F0-0x1FF
// The entrance event's script, written here and run from game address 0x7FF800.
inline constexpr uint32_t kEntranceScriptBuffer = 0x0201F800;
// Zero-page work of the loaders: the bank byte of the graphics set being sent; with
// kCommandScratch (0x0200002A, low and high) the 24-bit script whose first byte decides
// whether the entrance event runs.
inline constexpr EmuByte kScratch2C{0x0200002C};
// The decompressed tile map of one layer before its rows are spread over the grid.
inline constexpr uint32_t kLayerMapBufferSize = 0x2000;      // 128 columns x 64 rows
// Lookup tables of the sprite high table: byte index, clear mask, set mask.
inline constexpr uint32_t kSpriteHighIndexTable = 0x02007800;
inline constexpr uint32_t kSpriteHighClearTable = 0x02007900;
inline constexpr uint32_t kSpriteHighSetTable = 0x02007A00;
}  // namespace wram

// ROM tables of the map load.
inline constexpr uint32_t kEntranceScriptTable = 0x08710B90u;  // 3 bytes a map
inline constexpr uint32_t kLayerMapTable = 0x087FF3FCu;        // 3 bytes a layer map number
inline constexpr uint32_t kLayerMapBase = 0xD48446u;           // game address the offsets count from
inline constexpr uint32_t kLayerScrollRateTable = 0x08712CF4u; // 8 bytes a row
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
