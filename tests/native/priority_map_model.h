// Test support: synthetic field layers in emulated work RAM, and an independent model of
// the 16 x 16 metatile view window shown as a 32 x 32 priority tile map.
//
// The model works from the tile map's side: for each of the 32 x 32 tiles it finds the
// one window cell whose ring column and row it belongs to (the window covers 16
// consecutive cells, so exactly one cell of them has x AND 15 equal to the tile's column
// / 2), then the quadrant of that cell's metatile.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "machine/memory_map.h"

namespace priority_model {

inline constexpr uint32_t kLayerMap[2] = {0x02010000, 0x02014000};
inline constexpr uint32_t kFormation[2] = {0x0201C000, 0x0201C800};
inline constexpr uint32_t kFlags[2] = {0x02020000, 0x02020400};
inline constexpr uint32_t kWidthMask[2] = {0x02000086, 0x02000088};
inline constexpr uint32_t kHeightMask[2] = {0x02000087, 0x02000089};
inline constexpr uint32_t kCentre[2] = {0x02021C04, 0x02021C06};

inline uint16_t Word(int layer, uint32_t q, uint32_t m) { return EmuMapRead16(kFormation[layer] + 0x200 * q + 2 * m); }
inline uint8_t Flag(int layer, uint32_t q, uint32_t m) { return EmuMapRead8(kFlags[layer] + 256 * q + m); }
inline uint16_t Front(int layer, uint32_t q, uint32_t m) {
    const uint16_t w = Word(layer, q, m);
    return Flag(layer, q, m) != 0 && (w & 0x3FF) != 0 ? w : 0;
}
inline void SetMetatile(int layer, uint32_t m, const uint16_t words[4], const uint8_t flags[4]) {
    for (uint32_t q = 0; q < 4; ++q) {
        EmuMapWrite16(kFormation[layer] + 0x200 * q + 2 * m, words[q]);
        EmuMapWrite8(kFlags[layer] + 256 * q + m, flags[q]);
    }
}

// Random metatile definitions for both layers (about a third of quadrants marked, some
// tile numbers 0, metatile 0 empty) and random layer maps of the given size masks.
inline void FillRandomLayers(uint32_t seed, uint8_t widthMask, uint8_t heightMask) {
    std::mt19937 rng(seed);
    for (int layer = 0; layer < 2; ++layer) {
        for (uint32_t m = 0; m < 256; ++m) {
            uint16_t words[4];
            uint8_t flags[4];
            for (uint32_t q = 0; q < 4; ++q) {
                words[q] = m == 0 ? 0 : static_cast<uint16_t>(rng() & 0xFFFF);
                if (rng() % 5 == 0) words[q] &= 0xFC00;  // tile number 0
                flags[q] = rng() % 3 == 0 ? 1 : 0;
            }
            SetMetatile(layer, m, words, flags);
        }
        EmuMapWrite8(kWidthMask[layer], widthMask);
        EmuMapWrite8(kHeightMask[layer], heightMask);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                EmuMapWrite8(kLayerMap[layer] + 256 * y + x, static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng()));
    }
}

struct WindowCell {
    uint32_t x, y;  // map cell (masked)
};

// The map cell of layer `layer`'s window whose ring position holds tile (tx, ty) of the
// 32 x 32 priority map, and the quadrant of it the tile shows.
inline WindowCell CellAt(int layer, uint32_t tx, uint32_t ty, uint32_t* quadrant) {
    const uint32_t wm = EmuMapRead8(kWidthMask[layer]), hm = EmuMapRead8(kHeightMask[layer]);
    const uint32_t x0 = (EmuMapRead8(kCentre[layer]) - 7) & 0xFF & wm;
    const uint32_t y0 = (EmuMapRead8(kCentre[layer] + 1) - 7) & 0xFF & hm;
    const uint32_t wx = x0 + (((tx / 2) - x0) & 15);  // the one window column with this ring column
    const uint32_t wy = y0 + (((ty / 2) - y0) & 15);
    *quadrant = 2 * (ty & 1) + (tx & 1);
    return {wx & wm, wy & hm};
}
inline uint32_t MetatileAt(int layer, WindowCell c) { return EmuMapRead8(kLayerMap[layer] + 256 * c.y + c.x); }

// Separate mode: each layer's front quadrants in its own map (1024 halfwords).
inline std::vector<uint16_t> SeparateMap(int layer) {
    std::vector<uint16_t> out(1024);
    for (uint32_t ty = 0; ty < 32; ++ty)
        for (uint32_t tx = 0; tx < 32; ++tx) {
            uint32_t q;
            const WindowCell c = CellAt(layer, tx, ty, &q);
            out[32 * ty + tx] = Front(layer, q, MetatileAt(layer, c));
        }
    return out;
}

// Combined mode with both layers on and both windows at the same place (the layers scroll
// together): layer 1's front quadrants in front of layer 2's. With `drop`, a layer-2
// quadrant is left out where the layer-1 metatile of the same cell has no tile at all.
// Every cell where a layer-1 front quadrant covered a layer-2 one is named once, as its
// layer-2 cell, in `overlaps`.
inline std::vector<uint16_t> CombinedMap(bool drop, std::vector<WindowCell>* overlaps) {
    std::vector<uint16_t> out(1024);
    std::vector<bool> named(1024, false);
    for (uint32_t ty = 0; ty < 32; ++ty)
        for (uint32_t tx = 0; tx < 32; ++tx) {
            uint32_t q;
            const WindowCell c1 = CellAt(0, tx, ty, &q);
            const WindowCell c2 = CellAt(1, tx, ty, &q);
            const uint32_t m1 = MetatileAt(0, c1);
            bool layer1Empty = true;
            for (uint32_t k = 0; k < 4; ++k) layer1Empty = layer1Empty && (Word(0, k, m1) & 0x3FF) == 0;
            const uint16_t back = drop && layer1Empty ? 0 : Front(1, q, MetatileAt(1, c2));
            const uint16_t front = Front(0, q, m1);
            out[32 * ty + tx] = front != 0 ? front : back;
            const uint32_t cell = 32 * (ty / 2) + tx / 2;
            if (front != 0 && back != 0 && overlaps != nullptr && !named[cell]) {
                named[cell] = true;
                overlaps->push_back(c2);
            }
        }
    return out;
}

// Row-below mode (layer 1): the front quadrants, and below every window cell that has one
// its lower neighbour's four tile words whatever their marks. Where a neighbour and a
// cell's own quadrants meet, the later cell in window order (row by row) wins.
inline std::vector<uint16_t> RowBelowMap() {
    std::vector<uint16_t> out(1024, 0);
    const uint32_t wm = EmuMapRead8(kWidthMask[0]), hm = EmuMapRead8(kHeightMask[0]);
    const uint32_t x0 = (EmuMapRead8(kCentre[0]) - 7) & wm, y0 = (EmuMapRead8(kCentre[0] + 1) - 7) & hm;
    const uint32_t offs[4] = {0, 1, 32, 33};
    for (uint32_t i = 0; i < 16; ++i)
        for (uint32_t j = 0; j < 16; ++j) {
            const uint32_t x = x0 + j, y = y0 + i;
            const uint32_t ring = 64 * (y & 15) + 2 * (x & 15);
            const uint32_t m = MetatileAt(0, {x & wm, y & hm});
            bool any = false;
            for (uint32_t q = 0; q < 4; ++q)
                if (const uint16_t w = Front(0, q, m)) {
                    out[ring + offs[q]] = w;
                    any = true;
                }
            if (!any) continue;
            const uint32_t below = 64 * ((y + 1) & 15) + 2 * (x & 15);
            const uint32_t mb = MetatileAt(0, {x & wm, (y + 1) & hm});
            for (uint32_t q = 0; q < 4; ++q) out[below + offs[q]] = Word(0, q, mb);
        }
    return out;
}

}  // namespace priority_model
