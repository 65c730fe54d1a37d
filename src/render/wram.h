// Work-RAM places that the renderer's effect layers read.
#pragma once

#include "machine/memory_map.h"

namespace wram {
// The event circle mask: its flag bits (0x8F keep it on), size and centre, written by
// the game each frame.
inline constexpr EmuByte kCircleMaskFlags{0x0200077B};
inline constexpr EmuByte kCircleMaskSize{0x0200077C};
inline constexpr EmuByte kCircleMaskCentreX{0x0200077D};
inline constexpr EmuByte kCircleMaskCentreY{0x0200077E};
// The field position the event mask rectangle follows.
inline constexpr EmuWord kMaskRectX{0x0200005C};
inline constexpr EmuWord kMaskRectY{0x02000060};
// First of the halfwords whose bits mirror the opening's snow tiles horizontally
// (halfword at + (order >> 8), bit order & 7).
inline constexpr EmuWord kOpeningTileMirrorBits{0x02000500};
}  // namespace wram
