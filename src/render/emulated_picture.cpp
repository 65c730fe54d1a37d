// The emulated picture of the framework menus: composed line by line on the CPU, drawn
// as one texture.
#include "render/emulated_picture.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>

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
constexpr int kObjLayer = 4;
constexpr int kBackdropLayer = 5;
constexpr int kNoLayer = -1;

// Window control bits: backgrounds 0-3, sprites, colour effects.
constexpr uint8_t kWindowObj = 0x10;
constexpr uint8_t kWindowEffects = 0x20;
constexpr uint8_t kWindowAll = 0x3F;

constexpr uint16_t kOpaque = 0x8000;  // marks a drawn pixel in a line buffer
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

uint16_t Colour(const uint8_t* palette, int index) {
    return Read16(palette, 2u * static_cast<uint32_t>(index)) & 0x7FFF;
}

// A window edge pair (first edge in the high byte, the edge past the last in the low
// byte): a first edge past the second wraps around the screen.
bool InsideWindow(int v, uint16_t edges) {
    const int first = edges >> 8, end = edges & 0xFF;
    return first <= end ? v >= first && v < end : v >= first || v < end;
}

// What one screen line holds before the layers meet.
struct LineBuffers {
    uint16_t bg[4][W];         // colour | kOpaque, 0 where transparent
    uint16_t obj[W];           // the sprite pixel in front
    uint8_t objPriority[W];    // its priority, kNoPriority for none
    uint8_t objHalf[W];        // 1 where it is a half-transparent sprite
    uint8_t objWindow[W];      // 1 inside the sprite window
    uint8_t windowControl[W];  // the enable bits that hold at each pixel
};

// Text background b on screen line y.
void DrawTextBackgroundLine(const Registers& r, const EmuPictureSources& s, int b, int y, uint16_t* out) {
    const uint16_t cnt = r.bgcnt[b];
    const uint32_t charBase = ((cnt >> 2) & 3) * 0x4000u;
    const uint32_t screenBase = ((cnt >> 8) & 31) * 0x800u;
    const bool colour256 = (cnt & 0x80) != 0;
    const int size = cnt >> 14;
    const int widthTiles = (size & 1) ? 64 : 32;
    const int heightTiles = (size & 2) ? 64 : 32;
    const bool mosaic = (cnt & 0x40) != 0;
    const int mosaicWidth = mosaic ? (r.mosaic & 15) + 1 : 1;
    const int mosaicHeight = mosaic ? ((r.mosaic >> 4) & 15) + 1 : 1;

    const int sourceY = y - y % mosaicHeight;
    const int mapY = (sourceY + r.vofs[b]) & (heightTiles * 8 - 1);
    const int tileY = mapY >> 3;
    for (int x = 0; x < W; ++x) {
        out[x] = 0;
        const int mapX = (x + r.hofs[b]) & (widthTiles * 8 - 1);
        const int tileX = mapX >> 3;
        const uint32_t block = static_cast<uint32_t>((tileX >> 5) + (tileY >> 5) * (widthTiles / 32));
        const uint32_t entryAt =
            screenBase + block * 0x800u + static_cast<uint32_t>(((tileY & 31) * 32 + (tileX & 31)) * 2);
        if (entryAt + 1 >= kBgVramBytes) continue;
        const uint16_t entry = Read16(s.vram, entryAt);
        const uint32_t tile = entry & 0x3FF;
        const int px = (entry & 0x400) ? 7 - (mapX & 7) : mapX & 7;
        const int py = (entry & 0x800) ? 7 - (mapY & 7) : mapY & 7;
        if (colour256) {
            const uint32_t at = charBase + tile * 64 + static_cast<uint32_t>(py * 8 + px);
            if (at >= kBgVramBytes || s.vram[at] == 0) continue;
            out[x] = Colour(s.palette, s.vram[at]) | kOpaque;
        } else {
            const uint32_t at = charBase + tile * 32 + static_cast<uint32_t>(py * 4 + px / 2);
            if (at >= kBgVramBytes) continue;
            const int index = (px & 1) ? s.vram[at] >> 4 : s.vram[at] & 15;
            if (index == 0) continue;
            out[x] = Colour(s.palette, (entry >> 12) * 16 + index) | kOpaque;
        }
    }
    if (mosaicWidth > 1)
        for (int x = 0; x < W; ++x) out[x] = out[x - x % mosaicWidth];
}

// Every sprite that crosses screen line y, into the sprite buffers.
void DrawSpriteLine(const Registers& r, const EmuPictureSources& s, int y, LineBuffers& line) {
    const bool oneDimensional = (r.dispcnt & 0x40) != 0;
    const int mosaicWidth = (r.mosaic >> 8 & 15) + 1;
    const int mosaicHeight = (r.mosaic >> 12 & 15) + 1;
    for (int i = 0; i < 128; ++i) {
        const uint16_t a0 = Read16(s.oam, 8u * i);
        const uint16_t a1 = Read16(s.oam, 8u * i + 2);
        const uint16_t a2 = Read16(s.oam, 8u * i + 4);
        const bool affine = (a0 & 0x100) != 0;
        if (!affine && (a0 & 0x200) != 0) continue;  // hidden
        const int mode = (a0 >> 10) & 3;
        const int shape = a0 >> 14;
        if (mode == 3 || shape == 3) continue;
        const int size = a1 >> 14;
        const int w = kObjWidth[shape][size], h = kObjHeight[shape][size];
        const bool doubled = affine && (a0 & 0x200) != 0;
        const int boxW = doubled ? 2 * w : w, boxH = doubled ? 2 * h : h;
        // The box covers the lines from its Y down, modulo 256: a box that crosses line
        // 256 goes on at the top of the screen.
        int row = (y - (a0 & 0xFF)) & 0xFF;
        if (row >= boxH) continue;
        int left = a1 & 0x1FF;
        if (left >= 256) left -= 512;
        if (left >= W || left + boxW <= 0) continue;

        const bool mosaic = (a0 & 0x1000) != 0;
        // Mosaic blocks lie on a grid fixed to the screen: a line shows the row of the
        // block's first line, or the sprite's first row where that line is above it.
        if (mosaic) row = std::max(0, row - y % mosaicHeight);
        const bool colour256 = (a0 & 0x2000) != 0;
        // In 2-D mapping a 256-colour tile number's bit 0 is ignored.
        const uint32_t tile = a2 & (colour256 && !oneDimensional ? 0x3FE : 0x3FF);
        const uint8_t priority = static_cast<uint8_t>((a2 >> 10) & 3);
        const int paletteBase = colour256 ? 256 : 256 + 16 * (a2 >> 12);
        const int unitsPerTile = colour256 ? 2 : 1;
        const int rowStride = oneDimensional ? (w / 8) * unitsPerTile : 32;
        int pa = 256, pb = 0, pc = 0, pd = 256;
        if (affine) {
            const uint32_t group = 32u * ((a1 >> 9) & 31);
            pa = static_cast<int16_t>(Read16(s.oam, group + 6));
            pb = static_cast<int16_t>(Read16(s.oam, group + 14));
            pc = static_cast<int16_t>(Read16(s.oam, group + 22));
            pd = static_cast<int16_t>(Read16(s.oam, group + 30));
        }

        for (int x = std::max(0, left); x < std::min(W, left + boxW); ++x) {
            int column = x - left;
            if (mosaic) column = std::max(0, column - x % mosaicWidth);
            int tx, ty;
            if (affine) {
                const int dx = column - boxW / 2, dy = row - boxH / 2;
                tx = ((pa * dx + pb * dy) >> 8) + w / 2;
                ty = ((pc * dx + pd * dy) >> 8) + h / 2;
                if (tx < 0 || tx >= w || ty < 0 || ty >= h) continue;
            } else {
                tx = (a1 & 0x1000) ? w - 1 - column : column;
                ty = (a1 & 0x2000) ? h - 1 - row : row;
            }
            const uint32_t unit = tile + static_cast<uint32_t>((ty >> 3) * rowStride + (tx >> 3) * unitsPerTile);
            int index;
            if (colour256) {
                index = s.vram[kObjTiles + ((unit * 32 + static_cast<uint32_t>((ty & 7) * 8 + (tx & 7))) & kObjTileMask)];
            } else {
                const uint8_t pair =
                    s.vram[kObjTiles + ((unit * 32 + static_cast<uint32_t>((ty & 7) * 4 + (tx & 7) / 2)) & kObjTileMask)];
                index = (tx & 1) ? pair >> 4 : pair & 15;
            }
            if (index == 0) continue;
            if (mode == 2) {
                line.objWindow[x] = 1;
                continue;
            }
            // The first sprite in table order wins among equal priorities.
            if (line.objPriority[x] != kNoPriority && line.objPriority[x] <= priority) continue;
            line.obj[x] = Colour(s.palette, paletteBase + index) | kOpaque;
            line.objPriority[x] = priority;
            line.objHalf[x] = mode == 1 ? 1 : 0;
        }
    }
}

// The enable bits of the windows at each pixel of line y (all on without windows).
void WindowLine(const Registers& r, int y, LineBuffers& line) {
    const bool win0 = (r.dispcnt & 0x2000) != 0, win1 = (r.dispcnt & 0x4000) != 0;
    const bool objWin = (r.dispcnt & 0x8000) != 0 && (r.dispcnt & 0x1000) != 0;
    if (!win0 && !win1 && !objWin) {
        std::fill(line.windowControl, line.windowControl + W, kWindowAll);
        return;
    }
    const bool rows0 = win0 && InsideWindow(y, r.winV[0]);
    const bool rows1 = win1 && InsideWindow(y, r.winV[1]);
    for (int x = 0; x < W; ++x) {
        uint8_t control = r.winOut & kWindowAll;
        if (objWin && line.objWindow[x]) control = (r.winOut >> 8) & kWindowAll;
        if (rows1 && InsideWindow(x, r.winH[1])) control = (r.winIn >> 8) & kWindowAll;
        if (rows0 && InsideWindow(x, r.winH[0])) control = r.winIn & kWindowAll;
        line.windowControl[x] = control;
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

void StoreRgba(uint16_t c, uint8_t* out) {
    out[0] = static_cast<uint8_t>(Channel(c, 0) * 255 / 31);
    out[1] = static_cast<uint8_t>(Channel(c, 5) * 255 / 31);
    out[2] = static_cast<uint8_t>(Channel(c, 10) * 255 / 31);
    out[3] = 255;
}

// ---- the texture of the pass ---------------------------------------------------------------

constexpr int kTextureSide = 256;
constexpr int kPictureDepth = 250;

uint8_t g_pixels[kEmuPictureBytes];
GLuint g_texture = 0;
SDL_GLContext g_textureContext = nullptr;

// The pass's texture in the current context, made on first use there.
GLuint PictureTexture(SDL_GLContext context) {
    if (g_texture != 0 && g_textureContext == context && glIsTexture(g_texture) == GL_TRUE) return g_texture;
    glGenTextures(1, &g_texture);
    glBindTexture(GL_TEXTURE_2D, g_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g_textureContext = context;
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

    // The text backgrounds of the mode, front to back: by priority, then by number.
    const int mode = r.dispcnt & 7;
    const int textBackgrounds = mode == 0 ? 4 : mode == 1 ? 2 : 0;
    int order[4];
    int shown = 0;
    for (int priority = 0; priority < 4; ++priority)
        for (int b = 0; b < textBackgrounds; ++b)
            if ((r.dispcnt & (0x100 << b)) != 0 && (r.bgcnt[b] & 3) == priority) order[shown++] = b;
    const bool sprites = (r.dispcnt & 0x1000) != 0;

    const int effect = (r.bldcnt >> 6) & 3;
    const int eva = std::min(16, r.bldalpha & 31), evb = std::min(16, (r.bldalpha >> 8) & 31);
    const uint16_t backdrop = Colour(s.palette, 0);

    LineBuffers line;
    for (int y = 0; y < H; ++y) {
        for (int k = 0; k < shown; ++k) DrawTextBackgroundLine(r, s, order[k], y, line.bg[order[k]]);
        std::fill(line.objPriority, line.objPriority + W, kNoPriority);
        std::fill(line.objWindow, line.objWindow + W, 0);
        if (sprites) DrawSpriteLine(r, s, y, line);
        WindowLine(r, y, line);
        const uint16_t bldy = y < s.lineBldyCount && s.lineBldy != nullptr ? Read16(s.lineBldy, 2u * y) : r.bldy;
        const int evy = std::min(16, bldy & 31);

        uint8_t* out = rgba + static_cast<size_t>(y) * W * 4;
        for (int x = 0; x < W; ++x) {
            const uint8_t control = line.windowControl[x];
            // The two front layers at this pixel; the backdrop is behind everything.
            int layers[2] = {kBackdropLayer, kNoLayer};
            uint16_t colours[2] = {backdrop, 0};
            int found = 0;
            const auto take = [&](int layer, uint16_t colour) {
                if (found < 2) {
                    layers[found] = layer;
                    colours[found] = colour & 0x7FFF;
                }
                ++found;
            };
            for (int priority = 0, k = 0; priority < 4 && found < 2; ++priority) {
                if ((control & kWindowObj) != 0 && line.objPriority[x] == priority) take(kObjLayer, line.obj[x]);
                for (; k < shown && (r.bgcnt[order[k]] & 3) == priority; ++k)
                    if ((control & (1 << order[k])) != 0 && (line.bg[order[k]][x] & kOpaque) != 0)
                        take(order[k], line.bg[order[k]][x]);
            }
            if (found < 2) {
                layers[found] = kBackdropLayer;
                colours[found] = backdrop;
            }

            uint16_t c = colours[0];
            if ((control & kWindowEffects) != 0) {
                const bool firstTarget = (r.bldcnt & (1 << layers[0])) != 0;
                const bool secondTarget = layers[0] != kBackdropLayer && (r.bldcnt & (0x100 << layers[1])) != 0;
                const bool halfSprite = layers[0] == kObjLayer && line.objHalf[x] != 0;
                if (halfSprite && secondTarget)
                    c = Blend(colours[0], colours[1], eva, evb);
                else if (firstTarget && effect == 1 && secondTarget)
                    c = Blend(colours[0], colours[1], eva, evb);
                else if (firstTarget && effect == 2)
                    c = Brighten(colours[0], evy);
                else if (firstTarget && effect == 3)
                    c = Darken(colours[0], evy);
            }
            StoreRgba(c, out + 4 * x);
        }
    }
    return 1;
}

extern "C" void GfxDrawEmulatedPicture() {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context == nullptr) return;
    if (GfxComposeEmulatedPicture(GfxCurrentPictureSources(), g_pixels) == 0) return;
    const GLuint texture = PictureTexture(context);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels);
    glEnable(GL_TEXTURE_2D);
    GfxDrawTextureNearest(static_cast<int>(texture), 0, 0, 2 * W, 2 * H, 0, 0, W, H, kTextureSide, kTextureSide,
                          kPictureDepth);
}
