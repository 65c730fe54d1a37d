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
// ---- object motion and the view ------------------------------------------------------------
// Layer scroll speeds (s16, 1/256 pixel a frame). Layer 1's x speed is the word that the
// world map calls kWorldPlayerHeading (render/wram.h); the field reads it as that speed.
inline constexpr EmuWord kLayer1ScrollSpeedY{0x02000075};
inline constexpr EmuWord kLayer2ScrollSpeedX{0x02000077};
inline constexpr EmuWord kLayer2ScrollSpeedY{0x02000079};
inline constexpr EmuWord kLayer3ScrollSpeedX{0x0200007B};
inline constexpr EmuWord kLayer3ScrollSpeedY{0x0200007D};
// Parallax factors in sixteenths of layer 1's speed.
inline constexpr EmuByte kParallaxLayer2X{0x02000553};
inline constexpr EmuByte kParallaxLayer2Y{0x02000554};
inline constexpr EmuByte kParallaxLayer3X{0x02000555};
inline constexpr EmuByte kParallaxLayer3Y{0x02000556};
// Scroll limits in tiles, set by map loading; a high limit of 0xFF means none.
inline constexpr EmuByte kScrollLimitXLow{0x0200062C};
inline constexpr EmuByte kScrollLimitXHigh{0x0200062D};
inline constexpr EmuByte kScrollLimitYLow{0x0200062E};
inline constexpr EmuByte kScrollLimitYHigh{0x0200062F};
// The configuration menu's run setting: non-zero = the party runs without the button.
inline constexpr EmuByte kRunSetting{0x02039008};
}  // namespace wram

namespace wram {
// ---- object sprites --------------------------------------------------------------------------
// Sprite band counters: the band offset of the next placement, counted down in bytes.
inline constexpr EmuWord kSpriteBandNormal{0x020000D4};  // starts at 0xA0
inline constexpr EmuWord kSpriteBandFront{0x020000D6};   // starts at 0x20
inline constexpr EmuWord kSpriteBandBack{0x020000D8};    // starts at 0x20
// By band offset k (set up by the map loader): the high-table byte k >> 4, the mask that
// clears the entry's x-bit-8 flag, and that flag.
inline constexpr uint32_t kSpriteHighByteByOffset = 0x02007800;
inline constexpr uint32_t kSpriteHighMaskByOffset = 0x02007900;
inline constexpr uint32_t kSpriteHighFlagByOffset = 0x02007A00;
}  // namespace wram
