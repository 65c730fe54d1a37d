// What the player sees of the emulated picture, read the way the handheld's display
// reads it: the display control and background control registers in the I/O block, the
// maps and tiles in video memory, the colours in palette memory and the sprites in the
// sprite table. A menu test that asks these functions looks where the player looks, not
// at the menu's own buffers.
//
// Coordinates are emulated screen pixels (240 x 160); the virtual screen shows each one
// as a 2 x 2 block.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/memory_map.h"

namespace picture_probe {

inline constexpr int kWidth = 240;
inline constexpr int kHeight = 160;

inline uint16_t Io16(uint32_t offset) {
    const uint8_t* io = EmuMemory::Io();
    return static_cast<uint16_t>(io[offset] | io[offset + 1] << 8);
}
inline uint16_t Dispcnt() { return Io16(0x00); }
inline bool ForcedBlank() { return (Dispcnt() & 0x80) != 0; }
inline bool BgOn(int bg) { return (Dispcnt() & (0x100 << bg)) != 0; }
inline bool ObjOn() { return (Dispcnt() & 0x1000) != 0; }

struct BgLayer {
    int priority;
    uint32_t charBase;    // byte offset of the character block in video memory
    uint32_t screenBase;  // byte offset of the first screen block in video memory
    bool colour256;
    int widthTiles, heightTiles;
    int hofs, vofs;
};

inline BgLayer Bg(int bg) {
    const uint16_t cnt = Io16(0x08 + 2 * bg);
    const int size = cnt >> 14;
    return {cnt & 3,
            ((cnt >> 2) & 3) * 0x4000u,
            ((cnt >> 8) & 31) * 0x800u,
            (cnt & 0x80) != 0,
            (size & 1) ? 64 : 32,
            (size & 2) ? 64 : 32,
            Io16(0x10 + 4 * bg) & 0x1FF,
            Io16(0x12 + 4 * bg) & 0x1FF};
}

// Video-memory byte offset of the map entry of tile (tx, ty) of a text background.
inline uint32_t MapEntryOffset(const BgLayer& l, int tx, int ty) {
    tx &= l.widthTiles - 1;
    ty &= l.heightTiles - 1;
    uint32_t block = 0;
    if (tx >= 32) block += 1;
    if (ty >= 32) block += l.widthTiles == 64 ? 2 : 1;
    return l.screenBase + block * 0x800u + static_cast<uint32_t>(((ty & 31) * 32 + (tx & 31)) * 2);
}

inline uint16_t VramRead16(uint32_t offset) {
    const uint8_t* v = EmuMemory::Vram();
    return offset + 1 < 0x18000 ? static_cast<uint16_t>(v[offset] | v[offset + 1] << 8) : 0;
}

// The map entry the background shows at screen pixel (x, y), after its scroll.
inline uint16_t MapEntryAt(int bg, int x, int y) {
    const BgLayer l = Bg(bg);
    return VramRead16(MapEntryOffset(l, (x + l.hofs) / 8, (y + l.vofs) / 8));
}

// The palette index of pixel (px, py) of a tile of a character block; 0 is transparent.
inline int TilePixel(uint32_t charBase, bool colour256, int tile, int px, int py, int palette = 0) {
    const uint8_t* v = EmuMemory::Vram();
    if (colour256) {
        const uint32_t at = charBase + static_cast<uint32_t>(tile) * 64 + py * 8 + px;
        return at < 0x18000 ? v[at] : 0;
    }
    const uint32_t at = charBase + static_cast<uint32_t>(tile) * 32 + py * 4 + px / 2;
    if (at >= 0x18000) return 0;
    const int n = (px & 1) ? v[at] >> 4 : v[at] & 15;
    return n == 0 ? 0 : palette * 16 + n;
}

// The background palette index that background `bg` puts at screen pixel (x, y), 0 where
// it is transparent or switched off.
inline int BgColourIndexAt(int bg, int x, int y) {
    if (!BgOn(bg)) return 0;
    const BgLayer l = Bg(bg);
    const int sx = x + l.hofs, sy = y + l.vofs;
    const uint16_t e = VramRead16(MapEntryOffset(l, sx / 8, sy / 8));
    int px = sx & 7, py = sy & 7;
    if (e & 0x400) px = 7 - px;
    if (e & 0x800) py = 7 - py;
    return TilePixel(l.charBase, l.colour256, e & 0x3FF, px, py, e >> 12);
}

// A 15-bit colour of palette memory (0-255 backgrounds, 256-511 sprites).
inline uint16_t PaletteColour(int index) {
    const uint8_t* p = EmuMemory::Palette();
    return static_cast<uint16_t>(p[2 * index] | p[2 * index + 1] << 8);
}

struct Sprite {
    int index;
    int x, y, width, height;
    int tile, palette, priority;
    bool colour256, hflip, vflip;
};

inline std::optional<Sprite> SpriteEntry(int index) {
    static constexpr int kW[4][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}, {8, 8, 8, 8}};
    static constexpr int kH[4][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}, {8, 8, 8, 8}};
    const uint8_t* o = EmuMemory::Oam() + index * 8;
    const uint16_t a0 = static_cast<uint16_t>(o[0] | o[1] << 8);
    const uint16_t a1 = static_cast<uint16_t>(o[2] | o[3] << 8);
    const uint16_t a2 = static_cast<uint16_t>(o[4] | o[5] << 8);
    if ((a0 & 0x300) == 0x200) return std::nullopt;  // hidden
    const int shape = a0 >> 14, size = a1 >> 14;
    Sprite s{index, a1 & 0x1FF, a0 & 0xFF, kW[shape][size], kH[shape][size], a2 & 0x3FF, a2 >> 12, (a2 >> 10) & 3,
             (a0 & 0x2000) != 0, (a0 & 0x100) == 0 && (a1 & 0x1000) != 0, (a0 & 0x100) == 0 && (a1 & 0x2000) != 0};
    if (s.x >= kWidth) s.x -= 512;
    if (s.y >= kHeight) s.y -= 256;
    return s;
}

// The sprite palette index (0-255, 0 transparent) of sprite pixel (px, py).
inline int SpritePixel(const Sprite& s, int px, int py) {
    if (s.hflip) px = s.width - 1 - px;
    if (s.vflip) py = s.height - 1 - py;
    const bool oneDimensional = (Dispcnt() & 0x40) != 0;
    const int unit = s.colour256 ? 2 : 1;
    const int row = oneDimensional ? (s.width / 8) * unit : 32;
    const int tile = s.tile + (py / 8) * row + (px / 8) * unit;
    // 256-colour sprite tiles are numbered in 32-byte units like the 16-colour ones.
    if (s.colour256) return TilePixel(0x10000 + (tile & 1) * 32u, true, (tile / 2) & 0x1FF, px & 7, py & 7);
    return TilePixel(0x10000, false, tile & 0x3FF, px & 7, py & 7, s.palette);
}

// The first sprite of the table (the one drawn on top) with an opaque pixel at screen
// pixel (x, y), when sprites are switched on.
inline std::optional<Sprite> SpriteAt(int x, int y) {
    if (!ObjOn()) return std::nullopt;
    for (int i = 0; i < 128; ++i) {
        const std::optional<Sprite> s = SpriteEntry(i);
        if (!s) continue;
        if (x < s->x || x >= s->x + s->width || y < s->y || y >= s->y + s->height) continue;
        if (SpritePixel(*s, x - s->x, y - s->y) != 0) return s;
    }
    return std::nullopt;
}

}  // namespace picture_probe
