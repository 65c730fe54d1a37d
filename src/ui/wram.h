// Work-RAM places that the layout framework reads.
#pragma once

#include "machine/memory_map.h"

namespace wram {
// The game's configuration byte; bits 0-4 the window colour.
inline constexpr EmuByte kConfigByte1{0x02001D4E};
}  // namespace wram
