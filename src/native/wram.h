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
