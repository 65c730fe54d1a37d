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
// ---- field message hooks --------------------------------------------------------------------
// Set to 1 when a field message ends.
inline constexpr EmuByte kMessageEnded{0x020000D3};
// Second start parameter of a field message (the first is FieldMessageItem).
inline constexpr EmuWord kMessageSecondParam{0x02000584};
// The text area of the field's message window: 8 KB of tiles and a 32 x 32 tile map.
inline constexpr uint32_t kMessageTextTiles = 0x06008000;
inline constexpr uint32_t kMessageTextTilesBytes = 0x2000;
inline constexpr uint32_t kMessageTextMap = 0x0600A800;
inline constexpr uint32_t kMessageTextMapWords = 1024;
}  // namespace wram

namespace wram {
// ---- field window shapes and line effects ----------------------------------------------------
// The two 208-line window buffers (one WIN0H-form halfword per game line) and the byte
// whose bit 0 selects the second.
inline constexpr uint32_t kFieldWindowBufferA = 0x02008CBC;
inline constexpr uint32_t kFieldWindowBufferB = 0x02008E5C;
inline constexpr uint32_t kFieldWindowLines = 208;
inline constexpr EmuByte kFieldWindowBufferToggle{0x02000566};
// The field window buffer that the toggle selects now.
inline uint32_t SelectedFieldWindowBuffer() {
    return (kFieldWindowBufferToggle.Get() & 1) ? kFieldWindowBufferB : kFieldWindowBufferA;
}
// The circle's half-widths by distance from its centre line (up to 256 bytes).
inline constexpr uint32_t kCircleHalfWidths = 0x02007B00;
}  // namespace wram
