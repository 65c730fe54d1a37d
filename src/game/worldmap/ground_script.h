// Pieces of the ground script that its command files share.
#pragma once

#include <cstdint>

namespace wm_ground {
// A command answers true to go on with the next command in the same run, false to end
// the frame.
using Command = bool (*)();

// The castle's sinking and rising commands 0xFD and 0xFE.
bool CastleSinks();
bool CastleRises();

// The four navigation-map calls that keep the map open and shown.
void ShowNaviMap();
}  // namespace wm_ground
