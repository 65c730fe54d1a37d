// The world map's terrain table (2 x 256 property words, the first half for world 0,
// the second for world 1, indexed by tile id) as the ground view reads it.
#pragma once

#include <cstdint>

// The table itself is the flight code's WmTerrainTable().
#include "game/worldmap/flight_travel.h"

// Property bits of the ground view.
inline constexpr uint16_t kWmTileBlocked = 0x0010;     // the walking party cannot enter
inline constexpr uint16_t kWmTileRaised = 0x0020;      // standing on it raises the party frame
inline constexpr uint16_t kWmTileEncounters = 0x0040;  // random encounters can happen

