// The draw hook of the world map's eight special sprite slots: per slot the sheet load,
// the cells to upload and the quads to draw, built as a plain list and then run against
// the texture slots (special sprite slot i uses texture slot 18 + i, a mount's rider the
// next one).
#pragma once

#include <array>
#include <cstdint>

#include "game/worldmap/world_travel.h"

// First texture slot of the special sprites.
inline constexpr int kWmSpecialSpriteTextureSlot = 18;

enum class WmSpriteOpKind : uint8_t {
    LoadTga,     // the colour-mapped TGA "character/chare6.tga.gz" into `slot`
    LoadSheet,   // character sheet `sheet` into `slot`
    Upload,      // cells of the source rectangle (u, v, uw, vh) of `slot`
    Quad,        // source (u, v, uw, vh) of `slot` at (x, y, w, h)
    QuadHiRes,   // as Quad from a sheet held at 7 times the nominal resolution
    QuadFloat,   // as Quad at the float rectangle (fx, fy, fw, fh)
};

struct WmSpriteOp {
    WmSpriteOpKind kind;
    uint8_t mirror;  // Quad kinds: drawn from x + w with width -w
    int16_t slot;
    int32_t sheet;
    int32_t x, y, w, h;
    float fx, fy, fw, fh;
    int32_t u, v, uw, vh;
    int32_t z;
};

// One pass of the hook over the eight slots; fixed capacity, nothing allocated.
struct WmSpriteDrawList {
    static constexpr int kCapacity = 64;
    std::array<WmSpriteOp, kCapacity> ops;
    int count = 0;
    int32_t backFlagAfter = 0;  // the back flag as the pass leaves it
};

// Builds one pass (upload 1, draw 0) from the table, the back flag and the party
// leader's character sheet (the rider of a mount).
void WmBuildSpecialSpriteDrawList(const WmSpecialSpriteSlotRecord* slots, int upload, int32_t backFlag,
                                  int leaderSheet, WmSpriteDrawList* out);

// Clips an op's source rectangle to a picture of width x height pixels, moving and
// shrinking its destination in proportion. False when nothing of it is left.
bool WmClipSpriteOp(WmSpriteOp* op, int width, int height);
