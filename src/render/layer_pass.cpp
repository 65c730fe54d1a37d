// Drawing a field layer pass, the palette tints over its cells, the tiled picture and
// the wave offsets.
#include "render/layer_pass.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "machine/memory_map.h"
#include "render/battle_swirl.h"
#include "render/bg_layers.h"
#include "render/blend.h"
#include "render/event_effects.h"
#include "render/field_picture.h"
#include "render/palette_effects.h"
#include "render/quads.h"
#include "render/screen_offsets.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

// Turns the visible 16 x 12 cells of a scrolled metatile layer into textured triangles and draws
// them at one depth per pass. The GfxDrawBgLayer variants lead to GfxDrawBgLayerEx, which
// refreshes the wave table, picks texture and blending, then builds and draws up to three cell
// passes through the shared g_vertices. Tints come last because their equal-depth test needs the
// pass's depths in place. The wave table outlives a call, and the tiled picture reuses the same
// vertex buffer.
constexpr int kMapRows = 64;
// Pulls texture coordinates inward so that nearest sampling at a cell's edge does not pick up its
// neighbour. On a 512-pixel side this is 512 / 16384, about 0.03 of a texel.
constexpr float kInset = 1.0f / 16384.0f;
constexpr int kLayer2PictureSlot = 151;

LayerPassVertices g_vertices;
int32_t g_waves[32];
int g_drawCalls = 0;

// codeOffset moves layer 1 to metatile codes 256..511, and vOffset puts layer 2 at atlas row 1024,
// so the layers use separate bands 512 pixels high. Layer 1 byte 18 becomes code 274, found at u =
// 32 x 2 = 64 and v = 32 x 17 = 544.
struct LayerInfo {
    uint32_t map;
    int codeOffset;
    int vOffset;
    EmuByte widthMask, heightMask;
    EmuWord scrollX, scrollY;
};
const LayerInfo kLayers[3] = {
    {wram::kLayerMap0, 0, 0, wram::kLayer0WidthMask, wram::kLayer0HeightMask, wram::kLayer0ScrollX,
     wram::kLayer0ScrollY},
    {wram::kLayerMap1, 256, 0, wram::kLayer1WidthMask, wram::kLayer1HeightMask, wram::kLayer1ScrollX,
     wram::kLayer1ScrollY},
    {wram::kLayerMap2, 0, 1024, wram::kLayer2WidthMask, wram::kLayer2HeightMask, wram::kLayer2ScrollX,
     wram::kLayer2ScrollY},
};

// The metatile map byte at (row, col); rows beyond the 64 a map holds read as empty.
uint8_t MapByte(int layer, int row, int col) {
    if (layer < 0 || layer > 2 || row >= kMapRows || col > 255) return 0;
    return EmuMemory::WorkRam()[(kLayers[layer].map - kEmuWorkRamBase) + row * 256 + col];
}

TextureSlot* SlotWithPixels(int n) {
    TextureSlot* s = GfxGetTextureSlot(n);
    return s && s->pixels ? s : nullptr;
}

const uint8_t* SheetIndices() {
    TextureSlot* s = SlotWithPixels(146);
    // The indices follow the 1024-byte palette.
    return s ? s->pixels + 1024 : nullptr;
}

bool MapIs(uint16_t map, std::initializer_list<uint16_t> list) {
    for (uint16_t m : list)
        if (m == map) return true;
    return false;
}

// -1 stands for "no value is empty".
int EmptyValue(int layer) {
    if (layer == 0) return 0;
    if (layer == 1) {
        const uint16_t e = EmuMapRead16(wram::kQuadrantTileTables1);
        const uint8_t* indices = SheetIndices();
        const int tile = e & 0x3FF;
        // Byte 0 of layer 1 counts as empty unless the first quadrant's tile has a nonzero low
        // nibble in its top left pixel. The sheet is 512 pixels wide with 16-pixel tiles, so tile
        // 33 starts at 16 x 512 + 16 = 8208.
        if (indices && (indices[size_t((tile / 32) * 16) * 512 + (tile % 32) * 16] & 0x0F) != 0) return -1;
        return 0;
    }
    // On these maps byte 0 of layer 2 is drawn like the others, since -1 never equals a map byte.
    return MapIs(GfxGetMapId(), {136, 156, 373}) ? -1 : 0;
}

void EmitRect(LayerPassVertices& out, float x0, float y0, float x1, float y1, float yTopShift, float yBottomShift,
              float u0, float v0, float u1, float v1, float texW, float texH, float z) {
    // A rectangle that no longer fits is dropped whole, so the count stays a multiple of six. The
    // two shifts move the top and bottom edges separately while the texture coordinates stay put,
    // which stretches or squeezes the strip.
    if (out.count + 6 > kLayerPassVertices) return;
    const float top = y0 + yTopShift, bottom = y1 + yBottomShift;
    const float tu0 = u0 / texW + kInset, tu1 = u1 / texW - kInset;
    const float tv0 = v0 / texH + kInset, tv1 = v1 / texH - kInset;
    // (bottom-left, bottom-right, top-left), (top-left, bottom-right, top-right)
    const float pos[18] = {x0, bottom, z, x1, bottom, z, x0, top, z, x0, top, z, x1, bottom, z, x1, top, z};
    const float tex[12] = {tu0, tv1, tu1, tv1, tu0, tv0, tu0, tv0, tu1, tv1, tu1, tv0};
    std::memcpy(out.position + out.count * 3, pos, sizeof pos);
    std::memcpy(out.texcoord + out.count * 2, tex, sizeof tex);
    out.count += 6;
}

// Emits the quadrants of one cell whose priority nibble equals `pass`.
void EmitCell(LayerPassVertices& out, int sx, int sy, int row, uint16_t sig, int pass, float u, float v, float texW,
              float texH, float z, bool waves) {
    bool match[4];
    for (int q = 0; q < 4; ++q) match[q] = ((sig >> (4 * q)) & 0xF) == pass;
    // One 32 x 32 quad suffices only without waves, because with them each 16-pixel half needs
    // edge shifts of its own.
    if (!waves && match[0] && match[1] && match[2] && match[3]) {
        EmitRect(out, sx, sy, sx + 32, sy + 32, 0, 0, u, v, u + 32, v + 32, texW, texH, z);
        return;
    }
    for (int half = 0; half < 2; ++half) {
        float topShift = 0, bottomShift = 0;
        if (waves) {
            // The bottom edge takes the entry that the next strip uses for its top: row 3, half 1
            // ends on entry 8, and row 4, half 0 starts there. Shared entries keep the strips
            // joined while they move.
            topShift = static_cast<float>(g_waves[(2 * row + half) % 32]);
            bottomShift = static_cast<float>(g_waves[(2 * row + half + 1) % 32]);
        }
        const float y0 = sy + 16 * half, vv = v + 16 * half;
        const bool l = match[2 * half], r = match[2 * half + 1];
        if (l && r) {
            EmitRect(out, sx, y0, sx + 32, y0 + 16, topShift, bottomShift, u, vv, u + 32, vv + 16, texW, texH, z);
        } else {
            if (l) EmitRect(out, sx, y0, sx + 16, y0 + 16, topShift, bottomShift, u, vv, u + 16, vv + 16, texW, texH, z);
            if (r)
                EmitRect(out, sx + 16, y0, sx + 32, y0 + 16, topShift, bottomShift, u + 16, vv, u + 32, vv + 16, texW,
                         texH, z);
        }
    }
}

// Expects the mode already masked with 0x1C. Mode 24 has both bits and moves layers 0 and 1
// together, while layer 2 moves only when the mode is exactly 4.
bool LayerUsesWaves(int layer, int mode) {
    if (layer == 0) return mode & 0x10;
    if (layer == 1) return mode & 0x08;
    return mode == 4;
}

void ScrollOf(int layer, int& X, int& Y, bool withOffset) {
    X = kLayers[layer].scrollX.Get();
    Y = kLayers[layer].scrollY.Get();
    if (withOffset) {
        // The cast wraps a negative sum into 0..65535, which keeps the later division and
        // remainder non-negative. 2 - 5 = -3 becomes 65533, giving remainder 13 and cell 4095,
        // which the width mask folds back into the map.
        X = static_cast<uint16_t>(X + GfxGetScreenOffsetX(layer));
        Y = static_cast<uint16_t>(Y + GfxGetScreenOffsetY(layer));
    }
}

void DrawVertices(const LayerPassVertices& v) {
    if (v.count == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // With the colour array off, the current glColor4f value applies to the whole draw, which the
    // layer 2 blending and the tiled picture depend on.
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.position);
    glTexCoordPointer(2, GL_FLOAT, 0, v.texcoord);
    glDrawArrays(GL_TRIANGLES, 0, v.count);
    ++g_drawCalls;
}

void BindNearestClamp(uint32_t texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Slot 151's own texture, made on first use from its paletted data.
TextureSlot* Layer2Picture() {
    TextureSlot* s = SlotWithPixels(kLayer2PictureSlot);
    // A side under 32 would make the cell mask w / 32 - 1 negative, and a zero side would divide
    // by zero in EmitRect.
    if (!s || s->width < 32 || s->height < 32) return nullptr;
    if (s->texture < 0) {
        uint32_t name = 0;
        GfxGenTextures(1, &name);
        GfxBindTexture(GL_TEXTURE_2D, name);
        GfxCompressedTexImage2D(GL_TEXTURE_2D, 0, 0x8B96 /* GL_PALETTE8_RGBA8_OES */, s->width, s->height, 0,
                                static_cast<int>(s->blockSize), s->pixels);
        s->texture = static_cast<int32_t>(name);
    }
    return s;
}

// Overlay slot for a cell pass type (1: 152 + layer, 2: 154 + layer) with a texture.
TextureSlot* OverlaySlot(int layer, int type) {
    TextureSlot* s = SlotWithPixels((type == 1 ? 152 : 154) + layer);
    if (!s || s->width < 32 || s->height < 32) return nullptr;
    // The upload may leave the texture negative, so it is tested again before the slot is handed
    // out.
    if (s->texture < 0) GfxUploadTextureSlot(s->number);
    return s->texture >= 0 ? s : nullptr;
}

void SetColour(const uint8_t* rgba) { glColor4f(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f); }

// Works in two stages: the layer effect selects blending, colour and texture environment, then
// some maps replace the colour. Map 23 skips both stages, and map 261 sets all three values again.
void SetupLayer2Blend(uint16_t map) {
    if (map == 23) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.75f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    const int effect = wram::kLayer2Effect.Get();
    switch (effect) {
    case 2: case 3: case 5: case 16: case 17:
        // Additive blending: the destination keeps its full weight and the layer is added to it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(1, 1, 1, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    case 12:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.3f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    case 1: case 4: case 7: case 8: case 9: case 10: case 11: case 13: case 14: case 15: case 18:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.5f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    default:
        // With GL_REPLACE the current colour does not affect an RGBA texture, so a colour set for
        // a map further down shows only after an effect that selected GL_MODULATE.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    }
    if (map == 32 || map == 33) glColor4f(1, 1, 1, 0.25f);
    else if (map == 195) SetColour(GfxOverlayColour(2));
    else if (map == 261) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else if (map == 313) SetColour(GfxOverlayColour(1));
    else if (map == 334) glColor4f(0.5f, 0.2f, 1, 0.5f);
    else if (map == 336 || map == 356) SetColour(GfxOverlayColour(0));
    else if (map >= 359 && map <= 364) glColor4f(1, 1, 0.8f, 0.3f);
    else if (map == 389) glColor4f(0.2f, 0.2f, 1, 0.5f);
}

}  // namespace

int GfxLayerPassDrawCalls() { return g_drawCalls; }
void GfxResetLayerPassDrawCalls() { g_drawCalls = 0; }
const int32_t* GfxWaveOffsets() { return g_waves; }
void GfxClearWaveOffsets() { std::memset(g_waves, 0, sizeof g_waves); }

int GfxBuildLayerPassVertices(int layer, int pass, int onlyWhere, int notWhere, int z, int type, int waves,
                              LayerPassVertices& out) {
    out.count = 0;
    // The layer is checked before ScrollOf uses it as an index into kLayers.
    if (layer < 0 || layer > 2) return 0;
    int X, Y;
    ScrollOf(layer, X, Y, true);
    return GfxBuildLayerPassVerticesAt(layer, pass, onlyWhere, notWhere, z, type, waves, X, Y, out);
}

int GfxBuildLayerPassVerticesAt(int layer, int pass, int onlyWhere, int notWhere, int z, int type, int waves, int X,
                                int Y, LayerPassVertices& out) {
    out.count = 0;
    if (layer < 0 || layer > 2) return 0;
    const LayerInfo& info = kLayers[layer];
    const int wm = info.widthMask.Get(), hm = info.heightMask.Get();
    // Scroll is in game pixels, 16 to a cell, and a cell covers 32 screen pixels. X = 20, Y = 40
    // gives c0 = 1 and r0 = 3, with the first cell at (-8, -48). At a remainder of 15 the grid
    // still reaches 482 x 322, enough for a 480 x 320 screen.
    const int c0 = X / 16, r0 = Y / 16 + 1;
    const int empty = EmptyValue(layer);
    const FieldAtlas& atlas = GfxGetFieldAtlas();
    const bool pictureMap = layer < 2 && GfxHasMapPicture();
    TextureSlot* layer2Picture = layer == 2 ? Layer2Picture() : nullptr;
    TextureSlot* overlay = type == 0 ? nullptr : OverlaySlot(layer, type);
    if (type != 0 && !overlay) return 0;
    // While this overlay exists, each cell of layers 0 and 1 belongs to exactly one type: 0 for
    // changed cells, 1 for unchanged ones and 2 for unchanged ones whose column has bit 0x40.
    const bool overlay1 = layer < 2 && SlotWithPixels(152 + layer);
    const float fz = static_cast<float>(z);

    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 16; ++i) {
            const int col = (c0 + i) & wm, row = (r0 + j) & hm;
            const int sx = 32 * i - 2 * (X % 16), sy = 32 * j - 32 - 2 * (Y % 16);
            // Both conditions look at the same row and column in the other layer's map; that
            // layer's own scroll plays no part.
            if (notWhere >= 0 && MapByte(notWhere, row, col) != 0) continue;
            if (onlyWhere >= 0 && MapByte(onlyWhere, row, col) == 0) continue;
            int B = MapByte(layer, row, col) + info.codeOffset;
            uint16_t sig;
            if (layer < 2) {
                sig = atlas.signature[B & 511];
                // Shortcut for cells lying wholly in the other pass: for pass 0 that is 0x1111,
                // for pass 1 it is 0. Mixed cells go on and are split in EmitCell.
                if (sig == (pass ^ 1) * 0x1111) continue;
                if (overlay1) {
                    int d = GfxIsCellUnchanged(layer, row * 256 + col);
                    if (d == 1 && (col & 0x40)) d += 1;
                    if (d != type) continue;
                }
            } else {
                // Layer 2 has no priority signature, so all four quadrants take the requested pass
                // and a request for either pass emits whole cells.
                sig = static_cast<uint16_t>(pass * 0x1111);
                if (layer2Picture) {
                    if (type != 0) continue;
                    const int w = layer2Picture->width, h = layer2Picture->height;
                    // The picture repeats across the map. The masks work as a wrap only when width
                    // / 32 and height / 32 are powers of two: at width 256 the mask is 7, so
                    // column 9 reads from u = 32.
                    EmitCell(out, sx, sy, row, sig, pass, 32 * (col & (w / 32 - 1)), 32 * (row & (h / 32 - 1)), w, h,
                             fz, false);
                    continue;
                }
            }
            int uExtra = 0;
            if (pictureMap && (B & 0xFF) != empty) {
                // The picture map is packed to the layer's width, unlike the 256-byte rows of the
                // work RAM map: with wm = 63, row 2, column 5 is index 133. A nonzero entry
                // replaces the code and selects the atlas half at u + 512, while sig still comes
                // from the original metatile.
                const int index = row * (wm + 1) + col;
                const int n = index < kPictureMapCells ? atlas.pictureMap[layer][index] : 0;
                if (n != 0) {
                    B = info.codeOffset + n;
                    uExtra = 512;
                }
            }
            // Only the atlas pass skips empty cells; an overlay takes its pixels from the cell
            // position, so it draws them too.
            if (type == 0 && (B & 0xFF) == empty) continue;
            if (type == 0) {
                EmitCell(out, sx, sy, row, sig, pass, 32 * (B % 16) + uExtra, info.vOffset + 32 * (B / 16),
                         kAtlasWidth, kAtlasHeight, fz, waves);
            } else {
                const int w = overlay->width, h = overlay->height;
                EmitCell(out, sx, sy, row, sig, pass, 32 * (col & (w / 32 - 1)), 32 * (row & (h / 32 - 1)), w, h, fz,
                         waves);
            }
        }
    return out.count;
}

extern "C" {

void GfxDrawBgLayer(int layer, int pass) { GfxDrawBgLayerEx(layer, pass, -1, -1, GfxLayerDepth(layer, pass)); }
void GfxDrawBgLayerAtDepth(int layer, int pass, int z) { GfxDrawBgLayerEx(layer, pass, -1, -1, z); }
void GfxDrawBgLayerMasked(int layer, int pass, int onlyWhere, int notWhere) {
    GfxDrawBgLayerEx(layer, pass, onlyWhere, notWhere, GfxLayerDepth(layer, pass));
}

void GfxDrawBgLayerEx(int layer, int pass, int onlyWhere, int notWhere, int z) {
    if (g_fieldPassSeam && g_fieldPassSeam->layer) {
        g_fieldPassSeam->layer(layer, pass, onlyWhere, notWhere, z);
        return;
    }
    if (layer < 0 || layer > 2 || pass < 0 || pass > 1) return;
    const uint16_t map = GfxGetMapId();
    bool restore = false;

    // 1. Special depth cases.
    const bool effect = GfxIsEventEffectActive() != 0;
    if (effect && GfxIsCircleMaskEffect() && GfxIsBattleSwirlActive() == 0) {
        // The effect is drawn before the layer, and GL_NOTEQUAL then keeps the layer off pixels
        // whose stored depth is z. The spotlight case below does the reverse and lets it through
        // only where z is stored.
        if ((MapIs(map, {404, 405}) && layer == 2 && pass == 0) || (map == 117 && layer == 1 && pass == 1)) {
            GfxDrawEventEffect();
            glDepthFunc(GL_NOTEQUAL);
            restore = true;
        }
    } else if (effect && GfxIsSpotlightEffect() && layer == 2 && pass == 0) {
        GfxDrawEventEffect();
        glDepthFunc(GL_EQUAL);
        restore = true;
    }
    if (MapIs(map, {336, 356}) && layer == 2 && wram::kEventFlash.Get() != 0) {
        // This early return passes over the restore at the end, so the depth function has to be
        // put back here.
        if (restore) glDepthFunc(GL_LEQUAL);
        return;
    }
    if (map == 300 && layer == 2 && pass == 1) {
        glDepthFunc(GL_EQUAL);
        restore = true;
        // From here on the drawn count and the layer tint are booked under pass 0, while z keeps
        // the value the caller gave.
        pass = 0;
    }

    // 2. Waves.
    const int mode = wram::kWaveMode.Get() & 0x1C;
    // Must run before the vertices are built, because EmitCell reads the table it fills.
    GfxUpdateWaveOffsets(mode);
    const bool waves = LayerUsesWaves(layer, mode);

    // 5. Texture.
    TextureSlot* layer2Picture = layer == 2 ? Layer2Picture() : nullptr;
    if (layer2Picture) BindNearestClamp(static_cast<uint32_t>(layer2Picture->texture));
    else BindNearestClamp(GfxGetFieldAtlas().buffers[GfxGetFieldAtlas().current].texture);

    // 6, 7. Texture environment, blending, colour.
    if (layer < 2) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    else SetupLayer2Blend(map);

    // 8, 9. Cell passes.
    glEnable(GL_DEPTH_TEST);
    int X, Y;
    ScrollOf(layer, X, Y, true);
    int total = 0;
    // Type 0 uses the texture bound above, and types 1 and 2 bind their overlays. A missing
    // overlay skips just its own type. Each build overwrites g_vertices, so it is drawn before the
    // next begins.
    for (int type = 0; type < 3; ++type) {
        if (type > 0) {
            if (layer == 2) break;
            TextureSlot* overlay = OverlaySlot(layer, type);
            if (!overlay) continue;
            BindNearestClamp(static_cast<uint32_t>(overlay->texture));
        }
        GfxBuildLayerPassVerticesAt(layer, pass, onlyWhere, notWhere, z, type, waves, X, Y, g_vertices);
        DrawVertices(g_vertices);
        total += g_vertices.count;
    }

    // 10. Back to the standard environment; tints over the pass's own pixels.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    GfxSetLayerDrawnCount(layer, pass, total);
    // With no vertices there are no pixels of this pass to tint, so the tint draws are skipped.
    if (total > 0) {
        GfxDrawLayerTint(layer, pass, z, GL_EQUAL);
        GfxDrawPaletteTints(layer, pass, z, GL_EQUAL);
        GfxDrawTintsAtDepth(z, GL_EQUAL);
    }

    // 11. The fixed colour over maps 404 and 405.
    if (MapIs(map, {404, 405}) && layer == 2 && pass == 0) {
        int kind;
        float r, g, b;
        GfxGetFixedColour(&kind, &r, &g, &b);
        // Kind -1 gives opaque black instead of the colour that was read.
        if (kind == -1) r = g = b = 0;
        glColor4f(r, g, b, 1);
        GfxDrawFlatRect(0, 0, 480, 320, z);
        glColor4f(1, 1, 1, 1);
    }
    if (restore) glDepthFunc(GL_LEQUAL);
}

void GfxDrawPaletteTints(int layer, int pass, int z, uint32_t func) {
    (void)pass;
    bool any = false;
    for (int p = 0; p < 8; ++p) any = any || GfxPaletteTint(p).on;
    if (!any || layer < 0 || layer > 2) return;
    const LayerInfo& info = kLayers[layer];
    const int wm = info.widthMask.Get(), hm = info.heightMask.Get();
    int X, Y;
    // The screen offsets are left out here, unlike in the layer pass itself.
    ScrollOf(layer, X, Y, false);
    const int c0 = X / 16, r0 = Y / 16 + 1;
    bool drawn = false;
    auto rect = [&](int palette, float x, float y, float w, float h) {
        if (palette < 0 || !GfxPaletteTint(palette).on) return;
        GfxPaletteTint(palette).blend->DrawRect(x, y, w, h, static_cast<float>(z), func);
        drawn = true;
    };
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 16; ++i) {
            const int col = (c0 + i) & wm, row = (r0 + j) & hm;
            const float sx = 32 * i - 2 * (X % 16), sy = 32 * j - 32 - 2 * (Y % 16);
            int q[4];
            for (int k = 0; k < 4; ++k) q[k] = GfxGetCellPalette(layer, col, row, k);
            // Neighbouring quadrants with one palette are merged to save rectangles. Palettes 3,
            // 3, 3, 5 give one 32 x 16 strip for the top and two 16 x 16 squares below.
            if (q[0] == q[1] && q[1] == q[2] && q[2] == q[3]) {
                rect(q[0], sx, sy, 32, 32);
                continue;
            }
            for (int half = 0; half < 2; ++half) {
                const int a = q[2 * half], b = q[2 * half + 1];
                if (a == b) {
                    rect(a, sx, sy + 16 * half, 32, 16);
                } else {
                    rect(a, sx, sy + 16 * half, 16, 16);
                    rect(b, sx + 16, sy + 16 * half, 16, 16);
                }
            }
        }
    // State is restored only if a tint was drawn; otherwise nothing here has touched it.
    if (drawn) GfxRestoreStandardState(GL_ALWAYS);
}

// Answers -1 for a zero map byte or an unknown layer, which the tint code takes as nothing to
// draw. Layer 2 counts as palette 0 throughout, even where its map byte is 0.
int GfxGetCellPalette(int layer, int x, int y, int quadrant) {
    if (layer == 2) return 0;
    if (layer != 0 && layer != 1) return -1;
    const uint8_t d = MapByte(layer, y, x);
    if (d == 0) return -1;
    return GfxQuadrantPalette(d + 256 * layer, quadrant);
}

// cell is row x 256 + column. An answer of 1 lets the overlay picture stand in for the cell, and 0
// sends it to the atlas pass, so doubtful cells must answer 0.
int GfxIsCellUnchanged(int layer, int cell) {
    if ((layer != 0 && layer != 1) || cell < 0) return 0;
    const int row = cell / 256, col = cell % 256;
    // Cells beyond the 64 rows of a map count as changed.
    if (row >= kMapRows) return 0;
    const uint8_t now = MapByte(layer, row, col);
    const uint8_t then = GfxMetatileSnapshot(layer)[cell];
    if (now != then) return 0;
    if ((wram::kTileAnimFlags.Get() & 31) != 13) {
        const int code = then + 256 * layer;
        for (int q = 0; q < 4; ++q) {
            const uint32_t base = code < 256 ? wram::kQuadrantTileTables : wram::kQuadrantTileTables1;
            // A quadrant table holds 256 halfwords, hence 512 bytes per quadrant. Code 300 uses
            // the second table at entry 44, so quadrant 2 is read at offset 1024 + 88. One tile
            // number of 640 or more makes the whole cell count as changed.
            if ((EmuMapRead16(base + q * 512 + (code & 255) * 2) & 0x3FF) >= 640) return 0;
        }
    }
    if (MapIs(GfxGetMapId(), {287, 293, 294, 295, 303, 334, 338, 339})) {
        if (layer == 0 && MapIs(now, {78, 128, 160, 177, 209})) return 0;
        if (layer == 1 && MapIs(now, {32, 64, 81, 113, 208})) return 0;
    }
    return 1;
}

// Fills 32 vertical shifts in screen pixels, one per 16-pixel strip. Modes other than 24, 8 and 4
// leave the last table in place; GfxClearWaveOffsets is what zeroes it.
void GfxUpdateWaveOffsets(int mode) {
    const int s = wram::kWavePhase.Get();
    static constexpr int kW8[8] = {0, 8, 12, 8, 0, -8, -12, -8};
    static constexpr int kW4[8] = {0, 2, 3, 2, 1, -1, -2, -1};
    switch (mode) {
    case 24:
        for (int i = 0; i < 32; ++i) {
            const int k = (8 * s + 96 * i) % 256;
            const int sine = static_cast<int>(std::lround(127.0 * std::sin(2.0 * M_PI * k / 256.0)));
            // Integer division truncates toward zero, so shifts stay within -4..4. At phase 0,
            // entry 1 has k = 96 and sine 90, and 360 / 127 gives 2.
            g_waves[i] = 4 * sine / 127;
        }
        break;
    case 8:
        for (int i = 0; i < 32; ++i) g_waves[i] = kW8[(s / 8 + i) % 8];
        break;
    case 4:
        // The second remainder makes the index non-negative: at phase 0, entry 1 gives -4, then 4,
        // which reads 1.
        for (int i = 0; i < 32; ++i) g_waves[i] = kW4[(((s / 16 - 4 * i) % 8) + 8) % 8];
        break;
    default:
        break;
    }
}

void GfxDrawTiledPicture() {
    // Shares its depth with the low pass of layer 0, and requests it even when the recorder takes
    // over.
    const int z = GfxLayerDepth(0, 0);
    if (g_fieldPassSeam && g_fieldPassSeam->tiledPicture) {
        g_fieldPassSeam->tiledPicture(z);
        return;
    }
    // The tile size divides by the picture's: without a picture of at least one tile
    // nothing is drawn.
    TextureSlot* s = SlotWithPixels(154);
    if (!s || s->width < 64 || s->height < 64) return;
    if (s->texture < 0) GfxUploadTextureSlot(154);
    if (s->texture < 0) return;
    BindNearestClamp(static_cast<uint32_t>(s->texture));
    static constexpr int kT[16] = {5, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4};
    // Brightness follows the low four bits of the counter: 5/12 at 0, full at 7 and 4/12 at 15.
    const float f = kT[EmuMapRead8(wram::kPaletteAnimCounter) & 15] / 12.0f;
    // The tile replaces what lies below it instead of blending.
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4f(f, f, f, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    int X, Y;
    ScrollOf(0, X, Y, true);
    const int w = s->width, h = s->height;
    g_vertices.count = 0;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 9; ++i) {
            const float x = 64 * i - 2 * (X % 32), y = 64 * j - 64 - 2 * (Y % 32);
            // A tile covers 64 screen or 32 game pixels. X = 70 starts at x = -12 with tile column
            // 2, which a picture 128 wide folds to column 0. The masks need width / 64 and height
            // / 64 to be powers of two.
            const int tc = (X / 32 + i) & (w / 64 - 1), tr = (Y / 32 + j) & (h / 64 - 1);
            EmitRect(g_vertices, x, y, x + 64, y + 64, 0, 0, 64 * tc, 64 * tr, 64 * tc + 64, 64 * tr + 64, w, h,
                     static_cast<float>(z));
        }
    glEnable(GL_DEPTH_TEST);
    DrawVertices(g_vertices);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
}

}  // extern "C"
