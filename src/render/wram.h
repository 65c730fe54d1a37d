// Work-RAM and I/O places that the field picture reads: metatile definitions and maps,
// layer sizes and scrolls, the animation counters of the atlas, the layer effect bytes.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {

// ---- metatiles ---------------------------------------------------------------------
// Four arrays of 256 halfword entries (top-left, top-right, bottom-left, bottom-right).
inline constexpr uint32_t kMetatileSet0 = 0x0201C000;
inline constexpr uint32_t kMetatileSet1 = 0x0201C800;
// Four arrays of 256 quadrant priority bytes in the same order.
inline constexpr uint32_t kMetatilePriority0 = 0x02020000;
inline constexpr uint32_t kMetatilePriority1 = 0x02020400;
// The layers' metatile maps: 64 rows of 256 one-byte cells each.
inline constexpr uint32_t kLayerMap0 = 0x02010000;
inline constexpr uint32_t kLayerMap1 = 0x02014000;
inline constexpr uint32_t kLayerMap2 = 0x02018000;

// Width and height of each layer minus one (wrap masks): layer 0, 1, 2.
inline constexpr EmuByte kLayer0WidthMask{0x02000086};
inline constexpr EmuByte kLayer0HeightMask{0x02000087};
inline constexpr EmuByte kLayer1WidthMask{0x02000088};
inline constexpr EmuByte kLayer1HeightMask{0x02000089};
inline constexpr EmuByte kLayer2WidthMask{0x0200008A};
inline constexpr EmuByte kLayer2HeightMask{0x0200008B};

// Scroll of each layer in game pixels.
inline constexpr EmuWord kLayer0ScrollX{0x0200005C};
inline constexpr EmuWord kLayer0ScrollY{0x02000060};
inline constexpr EmuWord kLayer1ScrollX{0x02000064};
inline constexpr EmuWord kLayer1ScrollY{0x02000068};
inline constexpr EmuWord kLayer2ScrollX{0x0200006C};
inline constexpr EmuWord kLayer2ScrollY{0x02000070};

// ---- effects of the field picture ----------------------------------------------------
// The layer-2 effect byte (blend of layer 2; 12 also selects a pass order).
inline constexpr EmuByte kLayer2Effect{0x02000540};
// Palette-animation mode (0 off).
inline constexpr EmuByte kPaletteAnimMode{0x0200053A};
// Animated tiles on when non-zero; bits 5-7 strip animation; low 5 bits 13: animated
// tiles count as unchanged cells.
inline constexpr EmuByte kTileAnimFlags{0x0200053B};
// Frame word of animated tile group j at + 13 j (frame in bits 9-10).
inline constexpr uint32_t kTileAnimGroups = 0x02001069;
inline constexpr uint32_t kTileAnimGroupStride = 13;
// Strip animation: selector (bits 9-11), divisor and the frame halfword table.
inline constexpr EmuWord kStripSelector{0x020010D1};
inline constexpr EmuWord kStripDivisor{0x020010D5};
inline constexpr uint32_t kStripTimers = 0x020010D7;
// Palette-animation channel c: counter at + 8 c, palette index at kPaletteAnimIndex + 8 c.
inline constexpr uint32_t kPaletteAnimCounter = 0x020010E9;
inline constexpr uint32_t kPaletteAnimIndex = 0x020010EB;
// Wave mode (bits 2-4) and the wave phase.
inline constexpr EmuByte kWaveMode{0x02000521};
inline constexpr EmuByte kWavePhase{0x02000046};
// Non-zero while the event flash shows (fixed colour goes to the flash).
inline constexpr EmuByte kEventFlash{0x02000781};
// Direct-page bytes holding the address of the event command being run.
inline constexpr EmuByte kEventAddressLow{0x020000E5};
inline constexpr EmuByte kEventAddressMid{0x020000E6};
inline constexpr EmuByte kEventAddressHigh{0x020000E7};
// Backdrop colour table base (read at + NFldBackdropColourOffset).
inline constexpr uint32_t kBackdropColourTable = 0x02007100;
// The address of the backdrop colour for an offset: below 256 palette entry 0, else the
// table's halfword, which must lie inside work RAM (0 otherwise: reads 0, ignores writes).
inline uint32_t BackdropColourAddress(int32_t offset) {
    if (offset < 256) return 0x05000000u;
    const uint64_t at = uint64_t(kBackdropColourTable) + uint32_t(offset);
    return at + 2 <= 0x02040000u ? static_cast<uint32_t>(at) : 0u;
}
// The two halfwords map 300 compares before its masked layer-1 pass.
inline constexpr EmuWord kMap300CompareA{0x02000070};
inline constexpr EmuWord kMap300CompareB{0x02000060};
// The game's monochrome flag.
inline constexpr EmuByte kMonochrome{0x0200625D};

// Background 2 control (I/O): bits 0-1 the layer-2 priority.
inline constexpr EmuWord kBg2Control{0x0400000E};

}  // namespace wram
