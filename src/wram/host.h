// Named work-RAM places that the host's files read and write: the game block of the live
// parameter record. Places of the machine (the event flags, the configuration byte, ...)
// keep their names from machine/wram.h; the flag bytes counted by the achievements are the
// field's (wram/field.h).
#pragma once

#include <cstdint>

#include "machine/wram.h"

namespace wram {
inline constexpr uint32_t kGameBlock = 0x02001600;          // the game block, up to 0x02001FFF
}  // namespace wram
