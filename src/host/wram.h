// Named work-RAM places that the host's files read and write: the game block of the live
// parameter record, the configuration byte and the flag bytes counted by the achievements.
// Places of the machine (the event flags, ...) keep their names from machine/wram.h.
#pragma once

#include <cstdint>

#include "machine/wram.h"

namespace wram {
inline constexpr uint32_t kGameBlock = 0x02001600;          // the game block, up to 0x02001FFF
inline constexpr EmuByte kConfigByte1{0x02001D4E};          // bit 6: cursor memory on
inline constexpr uint32_t kFlagBytes = 0x02001E40;          // the 320 bytes counted for achievement 20
}  // namespace wram
