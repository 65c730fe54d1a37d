// Work-RAM places owned by the native field display routines.
#pragma once

#include "machine/memory_map.h"

namespace wram {
// Up to four 16x16 sprite mask images, 128 bytes each: four 32-byte tiles in the order
// top-left, top-right, bottom-left, bottom-right.
inline constexpr uint32_t kMaskImages = 0x02030680;
// The field sprite list built each field frame (1 KB, copied to OAM as it stands).
inline constexpr uint32_t kFieldOamBuffer = 0x02030780;
}  // namespace wram
