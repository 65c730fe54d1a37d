// Named work-RAM places of the native field routines.
#pragma once

#include <cstdint>

namespace wram {
// The visible 16 x 16 tiles of the layer-1 and layer-2 maps, kept across battles, the
// main menu and saves on the maps whose events change them.
inline constexpr uint32_t kTileSnapshotLayer1 = 0x02030B80u;
inline constexpr uint32_t kTileSnapshotLayer2 = 0x02030C80u;
}  // namespace wram
