// The emulated picture of the framework menus: composed line by line on the CPU, drawn
// as one texture.
//
// A line is painted back to front: the backdrop, then for each priority from 3 to 0 the
// backgrounds of that priority (higher numbers first) and the sprite pixels of that
// priority, each opaque pixel its window lets through covering what was there. The
// backgrounds are walked a tile row at a time, sprites are looked at only on the lines
// they cross, and what the registers leave off (windows, colour effects, the layer behind
// the front one that only blending reads) costs nothing.
#include "render/emulated_picture.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "render/quads.h"

namespace {

constexpr int W = kEmuPictureWidth;
constexpr int H = kEmuPictureHeight;

// Backgrounds read their maps and tiles from the first 64 KB of video memory only;
// sprite tiles lie in the 32 KB from 0x10000.
constexpr uint32_t kBgVramBytes = 0x10000;
constexpr uint32_t kObjTiles = 0x10000;
// The display reads sprite tiles modulo their area: a 256-colour tile at the last unit
// continues at the area's start.
constexpr uint32_t kObjTileMask = 0x7FFF;

constexpr uint32_t kBldyAddress = 0x04000054;

// Layer numbers of the colour-effect target bits: backgrounds 0-3, sprites, backdrop.
constexpr uint8_t kObjLayer = 4;
constexpr uint8_t kBackdropLayer = 5;

// Window control bits: backgrounds 0-3, sprites, colour effects.
constexpr uint8_t kWindowObj = 0x10;
constexpr uint8_t kWindowEffects = 0x20;
constexpr uint8_t kWindowAll = 0x3F;

constexpr uint8_t kNoPriority = 0xFF;

// Sprite sizes by shape (square, wide, tall) and size.
constexpr int kObjWidth[3][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}};
constexpr int kObjHeight[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};

uint16_t Read16(const uint8_t* p, uint32_t offset) { return static_cast<uint16_t>(p[offset] | p[offset + 1] << 8); }
uint32_t Read32(const uint8_t* p, uint32_t offset) { return Read16(p, offset) | uint32_t{Read16(p, offset + 2)} << 16; }

struct Registers {
    uint16_t dispcnt;
    uint16_t bgcnt[4];
    uint16_t hofs[4], vofs[4];
    uint16_t winH[2], winV[2];
    uint16_t winIn, winOut;
    uint16_t mosaic;
    uint16_t bldcnt, bldalpha, bldy;
};

Registers ReadRegisters(const uint8_t* io) {
    Registers r{};
    r.dispcnt = Read16(io, 0x00);
    for (int b = 0; b < 4; ++b) {
        r.bgcnt[b] = Read16(io, 0x08 + 2 * b);
        r.hofs[b] = Read16(io, 0x10 + 4 * b) & 0x1FF;
        r.vofs[b] = Read16(io, 0x12 + 4 * b) & 0x1FF;
    }
    r.winH[0] = Read16(io, 0x40);
    r.winH[1] = Read16(io, 0x42);
    r.winV[0] = Read16(io, 0x44);
    r.winV[1] = Read16(io, 0x46);
    r.winIn = Read16(io, 0x48);
    r.winOut = Read16(io, 0x4A);
    r.mosaic = Read16(io, 0x4C);
    r.bldcnt = Read16(io, 0x50);
    r.bldalpha = Read16(io, 0x52);
    r.bldy = Read16(io, 0x54);
    return r;
}

// A window edge pair (first edge in the high byte, the edge past the last in the low
// byte): a first edge past the second wraps around the screen.
bool InsideWindow(int v, uint16_t edges) {
    const int first = edges >> 8, end = edges & 0xFF;
    return first <= end ? v >= first && v < end : v >= first || v < end;
}

// `value` over the columns of a line a window's edge pair covers (the same rule).
void FillWindowColumns(uint8_t* control, uint16_t edges, uint8_t value) {
    const int first = edges >> 8, end = edges & 0xFF;
    if (first <= end) {
        std::fill(control + std::min(first, W), control + std::min(end, W), value);
    } else {
        std::fill(control + std::min(first, W), control + W, value);
        std::fill(control, control + std::min(end, W), value);
    }
}

int Channel(uint16_t c, int shift) { return (c >> shift) & 31; }
uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

uint16_t Blend(uint16_t a, uint16_t b, int eva, int evb) {
    int out[3];
    for (int k = 0; k < 3; ++k)
        out[k] = std::min(31, (Channel(a, 5 * k) * eva + Channel(b, 5 * k) * evb) >> 4);
    return Pack(out[0], out[1], out[2]);
}

uint16_t Brighten(uint16_t c, int evy) {
    int out[3];
    for (int k = 0; k < 3; ++k) {
        const int v = Channel(c, 5 * k);
        out[k] = v + (((31 - v) * evy) >> 4);
    }
    return Pack(out[0], out[1], out[2]);
}

uint16_t Darken(uint16_t c, int evy) {
    int out[3];
    for (int k = 0; k < 3; ++k) {
        const int v = Channel(c, 5 * k);
        out[k] = v - ((v * evy) >> 4);
    }
    return Pack(out[0], out[1], out[2]);
}

// A 5-bit channel as 8 bits: c x 255 / 31.
constexpr auto kChannel8 = [] {
    struct Table {
        uint8_t v[32];
    } t{};
    for (int c = 0; c < 32; ++c) t.v[c] = static_cast<uint8_t>(c * 255 / 31);
    return t;
}();

void StoreRgba(uint16_t c, uint8_t* out) {
    out[0] = kChannel8.v[c & 31];
    out[1] = kChannel8.v[c >> 5 & 31];
    out[2] = kChannel8.v[c >> 10 & 31];
    out[3] = 255;
}

// One shown text background as its lines read it.
struct TextBackground {
    uint8_t number, priority;
    uint32_t charBase, screenBase;
    bool colour256;
    int widthMask, heightMask;  // the map's size in pixels, less one
    int blocksWide;             // screen blocks across
    int hofs, vofs;
    int mosaicWidth, mosaicHeight;  // 1 and 1 without mosaic
};

// One sprite of the table that can show, as its lines read it.
struct SpriteEntry {
    int left, top, boxW, boxH, w, h;
    bool affine, mosaic, colour256, hflip, vflip;
    uint8_t mode;  // 0 normal, 1 half-transparent, 2 sprite window
    uint8_t priority;
    uint32_t tile;
    int rowStride, unitsPerTile, paletteBase;
    int pa, pb, pc, pd;
};

// The palette indices (0: transparent) of the tile row a text background's map entry
// shows on map line mapY, left to right on the screen; false when the row is all
// transparent or lies outside the background's 64 KB.
bool TileRow(const TextBackground& bg, const uint8_t* vram, uint16_t entry, int mapY, uint8_t pixels[8]) {
    const uint32_t tile = entry & 0x3FF;
    const int py = (entry & 0x800) ? 7 - (mapY & 7) : mapY & 7;
    if (bg.colour256) {
        const uint32_t at = bg.charBase + tile * 64 + static_cast<uint32_t>(py * 8);
        if (at + 8 > kBgVramBytes) return false;
        if ((Read32(vram, at) | Read32(vram, at + 4)) == 0) return false;
        std::memcpy(pixels, vram + at, 8);
    } else {
        const uint32_t at = bg.charBase + tile * 32 + static_cast<uint32_t>(py * 4);
        if (at + 4 > kBgVramBytes) return false;
        const uint32_t bits = Read32(vram, at);
        if (bits == 0) return false;
        // Pixel i (bits 4i-4i+3) spread to byte i, and the palette bank put into the
        // bytes of the opaque ones.
        uint64_t v = bits;
        v = (v | v << 16) & 0x0000FFFF0000FFFFull;
        v = (v | v << 8) & 0x00FF00FF00FF00FFull;
        v = (v | v << 4) & 0x0F0F0F0F0F0F0F0Full;
        const uint64_t opaque = ((v + 0x7F7F7F7F7F7F7F7Full) >> 7) & 0x0101010101010101ull;
        v |= opaque * (entry >> 12 << 4);
        for (int i = 0; i < 8; ++i) pixels[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    if ((entry & 0x400) != 0) std::reverse(pixels, pixels + 8);
    return true;
}

// Calls put(x, indices, count) for the spans of a text background's screen line y (the
// line of the map that y shows) that hold an opaque pixel, a tile row at most at a time
// (indices 0: transparent).
template <class Put>
void WalkTextLine(const TextBackground& bg, const uint8_t* vram, int y, Put put) {
    const int mapY = (y + bg.vofs) & bg.heightMask;
    const int tileY = mapY >> 3;
    const uint32_t rowBase = bg.screenBase + static_cast<uint32_t>((tileY >> 5) * bg.blocksWide) * 0x800u +
                             static_cast<uint32_t>((tileY & 31) * 64);
    int mapX = bg.hofs & bg.widthMask;
    for (int x = 0; x < W;) {
        const int first = mapX & 7;
        const int span = std::min(8 - first, W - x);
        const int tileX = mapX >> 3;
        const uint32_t entryAt = rowBase + static_cast<uint32_t>(tileX >> 5) * 0x800u + static_cast<uint32_t>((tileX & 31) * 2);
        uint8_t pixels[8];
        if (entryAt + 2 <= kBgVramBytes && TileRow(bg, vram, Read16(vram, entryAt), mapY, pixels))
            put(x, pixels + first, span);
        x += span;
        mapX = (mapX + span) & bg.widthMask;
    }
}

// What one screen line holds while it is painted.
struct Line {
    uint16_t top[W];          // the front colour
    uint8_t topLayer[W];      // its layer
    uint16_t second[W];       // the colour behind it, kept where blending may read it
    uint8_t secondLayer[W];
    uint8_t control[W];       // the window enable bits at each pixel
    uint16_t obj[W];          // the sprite pixel in front
    uint8_t objPriority[W];   // its priority, kNoPriority for none
    uint8_t objHalf[W];       // 1 where it is a half-transparent sprite
    uint8_t objWindow[W];     // 1 inside the sprite window
    uint8_t mosaic[W];        // a mosaic background's line before its blocks
    uint8_t blocks[W];        // and after
};

// A picture's shared state and its lines.
class Composer {
public:
    Composer(const Registers& r, const EmuPictureSources& s) : r_(r), s_(s) {
        for (int i = 0; i < 512; ++i) colours_[i] = Read16(s.palette, 2u * static_cast<uint32_t>(i)) & 0x7FFF;
        // The text backgrounds of the mode, back to front: by priority, then by number.
        const int mode = r.dispcnt & 7;
        const int textBackgrounds = mode == 0 ? 4 : mode == 1 ? 2 : 0;
        for (int priority = 3; priority >= 0; --priority)
            for (int b = textBackgrounds - 1; b >= 0; --b)
                if ((r.dispcnt & (0x100 << b)) != 0 && (r.bgcnt[b] & 3) == priority) bgs_[bgCount_++] = Background(b);
        // Any window bit turns windowing on; the sprite window has an area only where the
        // sprite layer is on too, and without one every pixel outside windows 0 and 1 takes
        // the outside control.
        windows_ = (r.dispcnt & 0xE000) != 0;
        objWindow_ = (r.dispcnt & 0x9000) == 0x9000;
        effect_ = (r.bldcnt >> 6) & 3;
        eva_ = std::min(16, r.bldalpha & 31);
        evb_ = std::min(16, (r.bldalpha >> 8) & 31);
        if ((r.dispcnt & 0x1000) != 0) ReadSprites();
        needSecond_ = effect_ == 1 || halfSprites_;
        effects_ = needSecond_ || (effect_ != 0 && (r.bldcnt & 0x3F) != 0);
    }

    void ComposeLine(int y, uint8_t* out) {
        std::fill(line_.top, line_.top + W, colours_[0]);
        std::fill(line_.topLayer, line_.topLayer + W, kBackdropLayer);
        if (needSecond_) {
            std::fill(line_.second, line_.second + W, colours_[0]);
            std::fill(line_.secondLayer, line_.secondLayer + W, kBackdropLayer);
        }
        // The sprite window area is cleared on every line it is read, sprites or not: what
        // the buffer holds otherwise is another line's, or another picture's.
        if (objWindow_) std::fill(line_.objWindow, line_.objWindow + W, 0);
        const unsigned objPriorities = spriteCount_ > 0 ? DrawSprites(y) : 0;
        if (windows_) WindowLine(y);
        for (int priority = 3, k = 0; priority >= 0; --priority) {
            for (; k < bgCount_ && bgs_[k].priority == priority; ++k) PaintBackground(bgs_[k], y);
            if ((objPriorities & (1u << priority)) != 0) PaintSprites(static_cast<uint8_t>(priority));
        }
        Store(y, out);
    }

private:
    TextBackground Background(int b) const {
        const uint16_t cnt = r_.bgcnt[b];
        TextBackground bg{};
        bg.number = static_cast<uint8_t>(b);
        bg.priority = static_cast<uint8_t>(cnt & 3);
        bg.charBase = ((cnt >> 2) & 3) * 0x4000u;
        bg.screenBase = ((cnt >> 8) & 31) * 0x800u;
        bg.colour256 = (cnt & 0x80) != 0;
        const int size = cnt >> 14;
        bg.blocksWide = (size & 1) ? 2 : 1;
        bg.widthMask = bg.blocksWide * 256 - 1;
        bg.heightMask = (size & 2) ? 511 : 255;
        bg.hofs = r_.hofs[b];
        bg.vofs = r_.vofs[b];
        const bool mosaic = (cnt & 0x40) != 0;
        bg.mosaicWidth = mosaic ? (r_.mosaic & 15) + 1 : 1;
        bg.mosaicHeight = mosaic ? ((r_.mosaic >> 4) & 15) + 1 : 1;
        return bg;
    }

    void ReadSprites() {
        const bool oneDimensional = (r_.dispcnt & 0x40) != 0;
        for (int i = 0; i < 128; ++i) {
            const uint16_t a0 = Read16(s_.oam, 8u * i);
            const uint16_t a1 = Read16(s_.oam, 8u * i + 2);
            const uint16_t a2 = Read16(s_.oam, 8u * i + 4);
            SpriteEntry e{};
            e.affine = (a0 & 0x100) != 0;
            if (!e.affine && (a0 & 0x200) != 0) continue;  // hidden
            e.mode = static_cast<uint8_t>((a0 >> 10) & 3);
            const int shape = a0 >> 14;
            if (e.mode == 3 || shape == 3) continue;
            if (e.mode == 2 && !objWindow_) continue;  // a sprite window nothing reads
            const int size = a1 >> 14;
            e.w = kObjWidth[shape][size];
            e.h = kObjHeight[shape][size];
            const bool doubled = e.affine && (a0 & 0x200) != 0;
            e.boxW = doubled ? 2 * e.w : e.w;
            e.boxH = doubled ? 2 * e.h : e.h;
            e.top = a0 & 0xFF;
            e.left = a1 & 0x1FF;
            if (e.left >= 256) e.left -= 512;
            if (e.left >= W || e.left + e.boxW <= 0) continue;
            e.mosaic = (a0 & 0x1000) != 0;
            e.colour256 = (a0 & 0x2000) != 0;
            e.hflip = !e.affine && (a1 & 0x1000) != 0;
            e.vflip = !e.affine && (a1 & 0x2000) != 0;
            // In 2-D mapping a 256-colour tile number's bit 0 is ignored.
            e.tile = a2 & (e.colour256 && !oneDimensional ? 0x3FEu : 0x3FFu);
            e.priority = static_cast<uint8_t>((a2 >> 10) & 3);
            e.paletteBase = e.colour256 ? 256 : 256 + 16 * (a2 >> 12);
            e.unitsPerTile = e.colour256 ? 2 : 1;
            e.rowStride = oneDimensional ? (e.w / 8) * e.unitsPerTile : 32;
            e.pa = 256, e.pb = 0, e.pc = 0, e.pd = 256;
            if (e.affine) {
                const uint32_t group = 32u * ((a1 >> 9) & 31);
                e.pa = static_cast<int16_t>(Read16(s_.oam, group + 6));
                e.pb = static_cast<int16_t>(Read16(s_.oam, group + 14));
                e.pc = static_cast<int16_t>(Read16(s_.oam, group + 22));
                e.pd = static_cast<int16_t>(Read16(s_.oam, group + 30));
            }
            if (e.mode == 1) halfSprites_ = true;
            sprites_[spriteCount_++] = e;
        }
    }

    // The palette index (0: transparent) of a sprite's pixel (tx, ty).
    uint8_t SpritePixel(const SpriteEntry& e, int tx, int ty) const {
        const uint8_t* tiles = s_.vram + kObjTiles;
        const uint32_t unit = e.tile + static_cast<uint32_t>((ty >> 3) * e.rowStride + (tx >> 3) * e.unitsPerTile);
        if (e.colour256) return tiles[(unit * 32 + static_cast<uint32_t>((ty & 7) * 8 + (tx & 7))) & kObjTileMask];
        const uint8_t pair = tiles[(unit * 32 + static_cast<uint32_t>((ty & 7) * 4 + (tx & 7) / 2)) & kObjTileMask];
        return (tx & 1) ? pair >> 4 : pair & 15;
    }

    // Row ty of a sprite, left to right in the sprite (e.w indices), a tile row at a time.
    void SpriteRow(const SpriteEntry& e, int ty, uint8_t* out) const {
        const uint8_t* tiles = s_.vram + kObjTiles;
        const uint32_t rowUnit = e.tile + static_cast<uint32_t>((ty >> 3) * e.rowStride);
        for (int c = 0; c < e.w / 8; ++c, out += 8) {
            const uint32_t unit = rowUnit + static_cast<uint32_t>(c * e.unitsPerTile);
            // A tile row never crosses a unit, so its bytes lie together in the area.
            if (e.colour256) {
                std::memcpy(out, tiles + ((unit * 32 + static_cast<uint32_t>((ty & 7) * 8)) & kObjTileMask), 8);
            } else {
                const uint8_t* pairs = tiles + ((unit * 32 + static_cast<uint32_t>((ty & 7) * 4)) & kObjTileMask);
                for (int i = 0; i < 4; ++i) {
                    out[2 * i] = pairs[i] & 15;
                    out[2 * i + 1] = pairs[i] >> 4;
                }
            }
        }
    }

    // A sprite's opaque pixel at column x of the line, into the sprite buffers.
    void PutSpritePixel(const SpriteEntry& e, int x, uint8_t index) {
        if (e.mode == 2) {
            line_.objWindow[x] = 1;
            return;
        }
        // The first sprite in table order wins among equal priorities.
        if (line_.objPriority[x] <= e.priority) return;
        line_.obj[x] = colours_[e.paletteBase + index];
        line_.objPriority[x] = e.priority;
        line_.objHalf[x] = e.mode == 1 ? 1 : 0;
    }

    // Every sprite that crosses line y, into the sprite buffers; answers the priorities
    // drawn (bit p for priority p) and keeps the columns they cover.
    unsigned DrawSprites(int y) {
        std::fill(line_.objPriority, line_.objPriority + W, kNoPriority);
        const int mosaicWidth = (r_.mosaic >> 8 & 15) + 1;
        const int mosaicHeight = (r_.mosaic >> 12 & 15) + 1;
        objFrom_ = W, objTo_ = 0;
        for (int i = 0; i < spriteCount_; ++i) {
            const SpriteEntry& e = sprites_[i];
            // The box covers the lines from its Y down, modulo 256: a box that crosses
            // line 256 goes on at the top of the screen.
            int row = (y - e.top) & 0xFF;
            if (row >= e.boxH) continue;
            const int from = std::max(0, e.left), to = std::min(W, e.left + e.boxW);
            objFrom_ = std::min(objFrom_, from);
            objTo_ = std::max(objTo_, to);
            if (!e.affine && !e.mosaic) {
                uint8_t pixels[64];
                SpriteRow(e, e.vflip ? e.h - 1 - row : row, pixels);
                for (int x = from; x < to; ++x) {
                    const int column = x - e.left;
                    const uint8_t index = pixels[e.hflip ? e.w - 1 - column : column];
                    if (index != 0) PutSpritePixel(e, x, index);
                }
                continue;
            }
            // Mosaic blocks lie on a grid fixed to the screen: a pixel shows the sprite's
            // pixel at its block's first line and column, or the sprite's first row or
            // column where the block starts before the sprite.
            if (e.mosaic) row = std::max(0, row - y % mosaicHeight);
            for (int x = from; x < to; ++x) {
                int column = x - e.left;
                if (e.mosaic) column = std::max(0, column - x % mosaicWidth);
                int tx, ty;
                if (e.affine) {
                    const int dx = column - e.boxW / 2, dy = row - e.boxH / 2;
                    tx = ((e.pa * dx + e.pb * dy) >> 8) + e.w / 2;
                    ty = ((e.pc * dx + e.pd * dy) >> 8) + e.h / 2;
                    if (tx < 0 || tx >= e.w || ty < 0 || ty >= e.h) continue;
                } else {
                    tx = e.hflip ? e.w - 1 - column : column;
                    ty = e.vflip ? e.h - 1 - row : row;
                }
                if (const uint8_t index = SpritePixel(e, tx, ty); index != 0) PutSpritePixel(e, x, index);
            }
        }
        unsigned priorities = 0;
        for (int x = objFrom_; x < objTo_; ++x)
            if (line_.objPriority[x] != kNoPriority) priorities |= 1u << line_.objPriority[x];
        return priorities;
    }

    // The enable bits of the windows at each pixel of line y.
    void WindowLine(int y) {
        std::fill(line_.control, line_.control + W, static_cast<uint8_t>(r_.winOut & kWindowAll));
        if (objWindow_) {
            const uint8_t inside = (r_.winOut >> 8) & kWindowAll;
            for (int x = 0; x < W; ++x)
                if (line_.objWindow[x]) line_.control[x] = inside;
        }
        if ((r_.dispcnt & 0x4000) != 0 && InsideWindow(y, r_.winV[1]))
            FillWindowColumns(line_.control, r_.winH[1], (r_.winIn >> 8) & kWindowAll);
        if ((r_.dispcnt & 0x2000) != 0 && InsideWindow(y, r_.winV[0]))
            FillWindowColumns(line_.control, r_.winH[0], r_.winIn & kWindowAll);
    }

    // A background's pixels from x on (palette indices, 0 transparent) in front where
    // their window lets them through; without branches on the pixels, which are often
    // mixed.
    template <bool kSecond, bool kWindows>
    void PaintSpan(int x0, const uint8_t* indices, int count, uint8_t layer) {
        const uint8_t bit = static_cast<uint8_t>(1u << layer);
        for (int i = 0; i < count; ++i) {
            const int x = x0 + i;
            const uint8_t index = indices[i];
            const bool on = index != 0 && (!kWindows || (line_.control[x] & bit) != 0);
            const uint16_t front = line_.top[x];
            const uint8_t frontLayer = line_.topLayer[x];
            if (kSecond) {
                line_.second[x] = on ? front : line_.second[x];
                line_.secondLayer[x] = on ? frontLayer : line_.secondLayer[x];
            }
            line_.top[x] = on ? colours_[index] : front;
            line_.topLayer[x] = on ? layer : frontLayer;
        }
    }

    template <bool kSecond, bool kWindows>
    void PaintBackgroundAs(const TextBackground& bg, int y) {
        if (bg.mosaicWidth == 1 && bg.mosaicHeight == 1) {
            WalkTextLine(bg, s_.vram, y, [&](int x, const uint8_t* indices, int count) {
                PaintSpan<kSecond, kWindows>(x, indices, count, bg.number);
            });
            return;
        }
        // Mosaic blocks on the screen's grid: each pixel shows the block's first.
        std::fill(line_.mosaic, line_.mosaic + W, 0);
        WalkTextLine(bg, s_.vram, y - y % bg.mosaicHeight,
                     [&](int x, const uint8_t* indices, int count) { std::memcpy(line_.mosaic + x, indices, count); });
        for (int x = 0; x < W; ++x) line_.blocks[x] = line_.mosaic[x - x % bg.mosaicWidth];
        PaintSpan<kSecond, kWindows>(0, line_.blocks, W, bg.number);
    }

    void PaintBackground(const TextBackground& bg, int y) {
        if (needSecond_)
            windows_ ? PaintBackgroundAs<true, true>(bg, y) : PaintBackgroundAs<true, false>(bg, y);
        else
            windows_ ? PaintBackgroundAs<false, true>(bg, y) : PaintBackgroundAs<false, false>(bg, y);
    }

    template <bool kSecond, bool kWindows>
    void PaintSpritesAs(uint8_t priority) {
        for (int x = objFrom_; x < objTo_; ++x) {
            const bool on = line_.objPriority[x] == priority && (!kWindows || (line_.control[x] & kWindowObj) != 0);
            const uint16_t front = line_.top[x];
            const uint8_t frontLayer = line_.topLayer[x];
            if (kSecond) {
                line_.second[x] = on ? front : line_.second[x];
                line_.secondLayer[x] = on ? frontLayer : line_.secondLayer[x];
            }
            line_.top[x] = on ? line_.obj[x] : front;
            line_.topLayer[x] = on ? kObjLayer : frontLayer;
        }
    }

    void PaintSprites(uint8_t priority) {
        if (needSecond_)
            windows_ ? PaintSpritesAs<true, true>(priority) : PaintSpritesAs<true, false>(priority);
        else
            windows_ ? PaintSpritesAs<false, true>(priority) : PaintSpritesAs<false, false>(priority);
    }

    // The line's colour effects and its RGBA pixels.
    void Store(int y, uint8_t* out) {
        if (!effects_) {
            for (int x = 0; x < W; ++x) StoreRgba(line_.top[x], out + 4 * x);
            return;
        }
        const uint16_t bldy = y < s_.lineBldyCount && s_.lineBldy != nullptr ? Read16(s_.lineBldy, 2u * y) : r_.bldy;
        const int evy = std::min(16, bldy & 31);
        for (int x = 0; x < W; ++x) {
            uint16_t c = line_.top[x];
            const int layer = line_.topLayer[x];
            const bool effects = !windows_ || (line_.control[x] & kWindowEffects) != 0;
            const bool firstTarget = effects && (r_.bldcnt & (1 << layer)) != 0;
            // A half-transparent sprite, or a first target under alpha blending, over a
            // second target blends with it: chosen without a branch, as the layers of
            // blended pictures are often mixed.
            bool blended = false;
            if (needSecond_) {
                const bool halfSprite = effects && layer == kObjLayer && line_.objHalf[x] != 0;
                const bool secondTarget = layer != kBackdropLayer && (r_.bldcnt & (0x100 << line_.secondLayer[x])) != 0;
                blended = secondTarget && (halfSprite || (firstTarget && effect_ == 1));
                const uint16_t mixed = Blend(c, line_.second[x], eva_, evb_);
                c = blended ? mixed : c;
            }
            if (!blended && firstTarget && effect_ == 2)
                c = Brighten(c, evy);
            else if (!blended && firstTarget && effect_ == 3)
                c = Darken(c, evy);
            StoreRgba(c, out + 4 * x);
        }
    }

    const Registers r_;
    const EmuPictureSources& s_;
    uint16_t colours_[512];  // palette memory as 15-bit colours
    TextBackground bgs_[4];
    int bgCount_ = 0;  // shown, in painting order: back to front
    SpriteEntry sprites_[128];
    int spriteCount_ = 0;
    int objFrom_ = 0, objTo_ = 0;  // the columns of the line's sprite pixels
    bool windows_ = false, objWindow_ = false, halfSprites_ = false;
    int effect_ = 0, eva_ = 0, evb_ = 0;
    bool needSecond_ = false;  // blending may read the layer behind the front one
    bool effects_ = false;     // some colour effect may apply
    Line line_;
};

// ---- the texture of the pass ---------------------------------------------------------------

constexpr int kTextureSide = 256;
constexpr int kPictureDepth = 250;

uint8_t g_pixels[kEmuPictureBytes];
GLuint g_texture = 0;
SDL_GLContext g_textureContext = nullptr;
EmuPictureDrawCounts g_drawCounts;

// The I/O bytes a picture depends on: DISPCNT, the display's registers from BG0CNT to
// BLDY, and DMA0's registers (they say whether and from where BLDY is fed line by line).
// DISPSTAT and VCOUNT are left out: they follow the beam and decide nothing drawn.
struct IoRange {
    uint32_t offset, size;
};
constexpr IoRange kPictureIo[] = {{0x00, 0x04}, {0x08, 0x4E}, {0xB0, 0x0C}};
constexpr uint32_t kPictureIoBytes = [] {
    uint32_t bytes = 0;
    for (const IoRange& range : kPictureIo) bytes += range.size;
    return bytes;
}();

// Everything the composer read for the picture in g_pixels, as it was then, and what it
// answered. Comparing these bytes with the memories costs a few microseconds a frame
// and nothing in the emulated memory's write paths; composing costs a millisecond.
struct ComposedFrom {
    bool valid = false;
    int drawn = 0;
    uint8_t io[kPictureIoBytes];
    uint8_t vram[kEmuVramSize];
    uint8_t palette[kEmuPaletteSize];
    uint8_t oam[kEmuOamSize];
    int lineBldyCount = 0;
    uint8_t lineBldy[2 * H];
};
ComposedFrom g_composedFrom;

// The bytes of the line table of BLDY the composer reads.
uint32_t LineBldyBytes(const EmuPictureSources& s) {
    return s.lineBldy == nullptr ? 0 : 2u * static_cast<uint32_t>(std::clamp(s.lineBldyCount, 0, H));
}

// True when the memories hold what g_pixels was composed from.
bool SameAsComposed(const EmuPictureSources& s) {
    const ComposedFrom& c = g_composedFrom;
    if (!c.valid) return false;
    const uint32_t bldyBytes = LineBldyBytes(s);
    if (bldyBytes != 2u * static_cast<uint32_t>(c.lineBldyCount)) return false;
    const uint8_t* io = c.io;
    for (const IoRange& range : kPictureIo) {
        if (std::memcmp(io, s.io + range.offset, range.size) != 0) return false;
        io += range.size;
    }
    return std::memcmp(c.palette, s.palette, kEmuPaletteSize) == 0 && std::memcmp(c.oam, s.oam, kEmuOamSize) == 0 &&
           (bldyBytes == 0 || std::memcmp(c.lineBldy, s.lineBldy, bldyBytes) == 0) &&
           std::memcmp(c.vram, s.vram, kEmuVramSize) == 0;
}

void RememberComposed(const EmuPictureSources& s, int drawn) {
    ComposedFrom& c = g_composedFrom;
    uint8_t* io = c.io;
    for (const IoRange& range : kPictureIo) {
        std::memcpy(io, s.io + range.offset, range.size);
        io += range.size;
    }
    std::memcpy(c.vram, s.vram, kEmuVramSize);
    std::memcpy(c.palette, s.palette, kEmuPaletteSize);
    std::memcpy(c.oam, s.oam, kEmuOamSize);
    const uint32_t bldyBytes = LineBldyBytes(s);
    c.lineBldyCount = static_cast<int>(bldyBytes / 2);
    if (bldyBytes != 0) std::memcpy(c.lineBldy, s.lineBldy, bldyBytes);
    c.drawn = drawn;
    c.valid = true;
}

// The pass's texture in the current context, made on first use there (and again when
// it was deleted); *made says it was, so that it holds nothing yet.
GLuint PictureTexture(SDL_GLContext context, bool* made) {
    *made = false;
    if (g_texture != 0 && g_textureContext == context && glIsTexture(g_texture) == GL_TRUE) return g_texture;
    glGenTextures(1, &g_texture);
    glBindTexture(GL_TEXTURE_2D, g_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g_textureContext = context;
    *made = true;
    return g_texture;
}

}  // namespace

const uint8_t* GfxHBlankBldyTable(const uint8_t* io, int* entries) {
    if (entries) *entries = 0;
    if (io == nullptr) return nullptr;
    const uint16_t control = Read16(io, 0xBA);
    const bool enabled = (control & 0x8000) != 0;
    const bool atHBlank = ((control >> 12) & 3) == 2;
    const bool repeats = (control & 0x200) != 0;
    const bool halfwords = (control & 0x400) == 0;
    if (!enabled || !atHBlank || !repeats || !halfwords || Read32(io, 0xB4) != kBldyAddress) return nullptr;
    uint8_t* host = nullptr;
    const uint32_t room = EmuSpan(Read32(io, 0xB0), &host);
    if (host == nullptr || room < 2) return nullptr;
    if (entries) *entries = static_cast<int>(std::min<uint32_t>(room / 2, H));
    return host;
}

EmuPictureSources GfxCurrentPictureSources() {
    EmuPictureSources s;
    s.io = EmuMemory::Io();
    s.vram = EmuMemory::Vram();
    s.palette = EmuMemory::Palette();
    s.oam = EmuMemory::Oam();
    s.lineBldy = GfxHBlankBldyTable(s.io, &s.lineBldyCount);
    return s;
}

int GfxComposeEmulatedPicture(const EmuPictureSources& s, uint8_t* rgba) {
    if (rgba == nullptr || s.io == nullptr || s.vram == nullptr || s.palette == nullptr || s.oam == nullptr) return 0;
    const Registers r = ReadRegisters(s.io);
    if ((r.dispcnt & 0x80) != 0 || (r.dispcnt & 0x1F00) == 0) return 0;
    Composer composer(r, s);
    for (int y = 0; y < H; ++y) composer.ComposeLine(y, rgba + static_cast<size_t>(y) * W * 4);
    return 1;
}

EmuPictureDrawCounts GfxEmulatedPictureDrawCounts() { return g_drawCounts; }

extern "C" void GfxDrawEmulatedPicture() {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context == nullptr) return;
    const EmuPictureSources sources = GfxCurrentPictureSources();
    const bool composed = !SameAsComposed(sources);
    if (composed) {
        ++g_drawCounts.composes;
        RememberComposed(sources, GfxComposeEmulatedPicture(sources, g_pixels));
    }
    if (g_composedFrom.drawn == 0) return;
    bool made = false;
    const GLuint texture = PictureTexture(context, &made);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (composed || made) {
        ++g_drawCounts.uploads;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels);
    }
    glEnable(GL_TEXTURE_2D);
    GfxDrawTextureNearest(static_cast<int>(texture), 0, 0, 2 * W, 2 * H, 0, 0, W, H, kTextureSide, kTextureSide,
                          kPictureDepth);
}
