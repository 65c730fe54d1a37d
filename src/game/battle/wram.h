// Places of work RAM that the battle rules own and the field and the menus share.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The item inventory: 288 slots in two parallel arrays.
inline constexpr uint32_t kInventoryItems = 0x02039010;   // low 8 bits of the item; 0xFF empty
inline constexpr uint32_t kInventoryCounts = 0x02039130;  // bits 0-6 count, bit 7 item bit 8
inline constexpr uint32_t kInventorySlots = 288;
}  // namespace wram
