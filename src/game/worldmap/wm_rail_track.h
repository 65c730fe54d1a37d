// The mine-cart ride's picture: the main track as one strip fading with distance, the
// first run of the branch track, and the track-side sprites back to front. The geometry
// is built from the rail ride's arrays into fixed buffers, then drawn with the client
// arrays of fixed-function GL.
#pragma once

#include <cstdint>

#include "game/worldmap/rail_ride.h"

inline constexpr int kWmRailTrackTextureSlot = 18;
inline constexpr int kWmRailPictureSlotBase = 19;  // picture p in slot 19 + p

// One row of the track-side picture table.
struct WmRailSpriteKind {
    uint8_t kind;
    uint8_t picture;
    uint8_t widthFactor, heightFactor;
    uint16_t firstRow, rows, sheetHeight;
    uint8_t mirror;
};

// A strip's vertices: 3 position, 2 texture and 4 colour floats each.
template <int N>
struct WmRailStrip {
    float positions[3 * N];
    float texcoords[2 * N];
    float colours[4 * N];
    int vertices = 0;
};

struct WmRailSprite {
    int picture;  // texture slot 19 + picture
    WmRailStrip<4> strip;
};

struct WmRailGeometry {
    WmRailStrip<2 * kWmRailSegments> track;
    WmRailStrip<2 * kWmRailSegments> branch;  // drawn only with 4 or more vertices
    WmRailSprite sprites[kWmRailObjects];     // from record 63 down to record 0
    int spriteCount = 0;
};

// The track-side picture row of a kind, or null when the table has none.
const WmRailSpriteKind* WmFindRailSpriteKind(uint32_t kind);

// Builds the ride's geometry from the segment and object records and the scroll phase
// (0-3) of the track texture.
void WmBuildRailGeometry(const WmRailSegmentRecord* segments, const WmRailObjectRecord* objects, uint32_t phase,
                         WmRailGeometry* out);
