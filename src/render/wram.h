// Named work-RAM places that the renderer's files read: the field layer and mask choice,
// the battle sheets and the picture modes. Places of the machine (the layer-1 map buffer,
// the palette pipeline) keep their names from machine/wram.h and machine/vblank.h.
#pragma once

#include <cstdint>

#include "machine/wram.h"

namespace wram {
// Layer 1 of the field picture (the renderer's layer 0; its map buffer is kLayer1Map) and
// the mask choice.
inline constexpr uint32_t kLayer1WidthMask = 0x02000086;
inline constexpr uint32_t kLayer1HeightMask = 0x02000087;
inline constexpr uint32_t kLayer1ScrollX = 0x0200005C;
inline constexpr uint32_t kLayer1ScrollY = 0x02000060;
inline constexpr uint32_t kMetatileAttrA = 0x02000643;  // + metatile
inline constexpr uint32_t kMetatileAttrB = 0x02007600;  // + metatile
inline constexpr uint32_t kPlayerMetatile = 0x020000AA;
inline constexpr uint32_t kMaskFlagsB8 = 0x020000B8;
inline constexpr uint32_t kMaskFlagB2 = 0x020000B2;
inline constexpr uint32_t kMaskFlags53B = 0x0200053B;

// Battle sheets.
inline constexpr uint32_t kBattleSheetShown = 0x0200617F;  // bit n: party sheet n is drawn as a sprite
inline constexpr uint32_t kMemberStatus = 0x0200618F;      // + 32 x member
inline constexpr uint32_t kStatusAddColour = 0x02007F38;   // 15-bit colour

inline constexpr uint32_t kMonochromeFlag = 0x0200625D;  // the game's monochrome mode
}  // namespace wram
