// Field sprites from the emulated sprite table, the object tile bindings, the
// object-block tags and the palette-entry transparency rule.
#include "render/field_sprites.h"

#include <GL/glew.h>

#include <cstring>

#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "render/event_effects.h"
#include "render/field_picture.h"
#include "render/obj_tile_images.h"
#include "render/quads.h"
#include "render/texture_slots.h"

// Draws the 128 entries of the emulated sprite table one priority at a time and keeps the tile
// bindings and block tags that go with them. Bindings are filled first; the sprite pass then looks
// up an entry's tile, copies the bound rectangle into the shared texture slot and calls
// GfxDrawSprite, which reads that rectangle back. Entries without a binding use the tile number as
// the slot itself. The occlusion override globals hold the current binding's values during its
// draw.
ObjTileImage g_objTileImages[kObjTileImageCount] = {};
int16_t g_occlusionOverrideMode = -1;
uint8_t g_occlusionOverrideFlag = 0;

namespace {

constexpr uint32_t kSpriteTable = 0x07000000;
constexpr int kBlockTags = 32;
int16_t g_blockTags[kBlockTags];

// No tile is bound and no block tagged before the first reset.
const bool g_unbound = [] {
    // Static storage starts as zero, and slot 0 would read as bound, so -1 has to be written
    // before the first lookup.
    for (ObjTileImage& b : g_objTileImages) {
        b.slot = -1;
        b.occlusionMode = -1;
    }
    for (int16_t& t : g_blockTags) t = -1;
    return true;
}();

bool IsSheet(int slot) { return slot >= 18 && slot <= 145; }
bool IsUnboundDrawable(int slot) { return (slot >= 4 && slot <= 9) || IsSheet(slot) || (slot >= 194 && slot <= 222); }

}  // namespace

extern "C" {

void GfxResetObjTileImages() {
    GfxClearObjTileImages();
    for (int16_t& t : g_blockTags) t = -1;
}

void GfxClearObjTileImages() {
    for (ObjTileImage& b : g_objTileImages) b.slot = -1;
}

int GfxSetObjTileImage(int tile, int slot, int dx, int dy, int a, int b, int u, int v, int w, int h, int flip) {
    if (tile < 0 || tile >= kObjTileImageCount) return 0xFFFF;
    ObjTileImage& t = g_objTileImages[tile];
    t.slot = static_cast<int16_t>(slot);
    t.dx = static_cast<int16_t>(dx);
    t.dy = static_cast<int16_t>(dy);
    t.extra0 = static_cast<int16_t>(a);
    t.extra1 = static_cast<int16_t>(b);
    t.u = static_cast<uint16_t>(u);
    t.v = static_cast<uint16_t>(v);
    t.w = static_cast<uint16_t>(w);
    t.h = static_cast<uint16_t>(h);
    t.flip = static_cast<uint8_t>(flip);
    // Setting a binding drops the occlusion values an earlier one held, whereas
    // GfxCopyObjTileImage carries them over.
    t.occlusionMode = -1;
    t.occlusionFlag = 0;
    return 0xFFFF;
}

void GfxCopyObjTileImage(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= kObjTileImageCount || to >= kObjTileImageCount) return;
    g_objTileImages[to] = g_objTileImages[from];
}

int GfxGetObjTileSlot(int tile) {
    if (tile < 0 || tile >= kObjTileImageCount) return -1;
    return g_objTileImages[tile].slot;
}

void GfxSetObjBlockTag(int byteOffset, int value) {
    // The sign is tested first because -1 / 1024 truncates to 0 and would hit block 0. Offset 5000
    // lands in block 4.
    if (byteOffset < 0 || byteOffset / 1024 >= kBlockTags) return;
    g_blockTags[byteOffset / 1024] = static_cast<int16_t>(value);
}

int GfxGetObjBlockTag(int block) { return block >= 0 && block < kBlockTags ? g_blockTags[block] : -1; }

// x and y are game pixels and are doubled for the screen, while the slot's draw width and height
// are screen pixels already.
void GfxDrawSprite(int tile, int x, int y, int z, int flip) {
    const int slot = tile & 0x1FF;
    const TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s) return;
    const int w = s->drawWidth, h = s->drawHeight;
    if (IsSheet(slot))
        GfxDrawSheetSprite(slot, 2 * x, 2 * y, w, h, s->sourceX, s->sourceY, w, h, z, flip);
    else
        GfxDrawSlotSprite(slot, 2 * x, 2 * y, w, h, s->sourceX, s->sourceY, w, h, z, flip);
}

void GfxDrawSpritesAtPriority(int priority) {
    const int z = GfxSpriteDepth(priority);
    if (g_fieldPassSeam && g_fieldPassSeam->sprites) {
        g_fieldPassSeam->sprites(priority, z);
        return;
    }
    bool depthChanged = false;
    if (priority == 2 && GfxIsEventMaskRectPending()) {
        GfxDrawEventMaskRect(z);
        // GL_LESS rejects a pixel at z wherever z is already stored, where GL_LEQUAL would let it
        // through.
        glDepthFunc(GL_LESS);
        depthChanged = true;
    }
    float savedRef = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &savedRef);
    glAlphaFunc(GL_GREATER, GfxGetMapId() == 21 ? 0.1f : 0.6f);

    // Sprites of a pass share one depth, so under GL_LEQUAL later draws cover earlier ones;
    // counting down leaves entry 0 on top.
    for (int entry = 127; entry >= 0; --entry) {
        g_occlusionOverrideMode = -1;
        g_occlusionOverrideFlag = 0;
        const uint32_t at = kSpriteTable + 8 * entry;
        const uint16_t a0 = EmuMapRead16(at), a1 = EmuMapRead16(at + 2), a2 = EmuMapRead16(at + 4);
        if (((a2 >> 10) & 3) != priority || (a1 == 0 && a2 == 0)) continue;
        if ((a0 >> 14) != 3 || (a1 >> 14) != 3) continue;
        int x = a1 & 0x1FF, y = a0 & 0xFF;
        const int tile = a2 & 0x1FF;

        // Tiles beyond the 237 bindings are never bound.
        if (tile < kObjTileImageCount && g_objTileImages[tile].slot != -1) {
            const ObjTileImage& b = g_objTileImages[tile];
            x += b.dx;
            y += b.dy;
            // Coordinates wrap, so a high y may mean a sprite hanging over the top edge. With h =
            // 64 (32 game pixels), y = 200 ends at 232 and is skipped, while y = 230 passes and
            // becomes -26 below.
            if ((y > 160 && y < 256 - b.h / 2) || (x > 240 && x < 512 - b.w / 2)) continue;
            x &= 0x1FF;
            if (x >= 240) x -= 512;
            y &= 0xFF;
            if (y >= 160) y -= 256;
            if (!IsSheet(b.slot)) continue;
            // The slot is shared, so its rectangle is rewritten right before the draw; two tiles
            // bound to one slot would otherwise show the same part of the picture.
            TextureSlot* s = GfxGetTextureSlot(b.slot);
            s->sourceX = static_cast<int16_t>(b.u);
            s->sourceY = static_cast<int16_t>(b.v);
            s->drawWidth = static_cast<int16_t>(b.w);
            s->drawHeight = static_cast<int16_t>(b.h);
            if (b.slot == EmuGetBlowIconAnchor()) EmuPlaceEventBlowIcon(x, y);
            g_occlusionOverrideMode = b.occlusionMode;
            g_occlusionOverrideFlag = b.occlusionFlag;
            GfxDrawSprite(b.slot, x, y, z, b.flip);
            continue;
        }
        // Unbound: the tile number names the slot; only these slots are drawn.
        if (!IsUnboundDrawable(tile)) continue;
        const TextureSlot* s = GfxGetTextureSlot(tile);
        x += s->drawOffsetX;
        y += s->drawOffsetY;
        if ((y > 160 && y < 256 - s->drawHeight / 2) || (x > 240 && x < 512 - s->drawWidth / 2)) continue;
        y &= 0xFF;
        if (y >= 240) y -= 256;
        GfxDrawSprite(tile, x, y, z, (a1 >> 12) & 3);
    }
    g_occlusionOverrideMode = -1;
    g_occlusionOverrideFlag = 0;
    glAlphaFunc(GL_GREATER, savedRef);
    if (depthChanged) glDepthFunc(GL_LEQUAL);
}

void GfxMakePaletteEntryClear(uint8_t* palette, int index) {
    if (!palette || index < 0 || index > 255) return;
    uint8_t* e = palette + 4 * index;
    const float r = e[0] / 255.0f, g = e[1] / 255.0f, b = e[2] / 255.0f;
    int largest = 0;
    float max = r;
    if (g > max) largest = 1, max = g;
    if (b > max) largest = 2, max = b;
    const float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float chroma = max - min;
    // Hue 720 marks a grey, which fits neither range. Pure green gives 120 and pure magenta -60 +
    // 360 = 300, so both are wiped; (60, 120, 60) has chroma 0.24 and loses only its alpha.
    float hue = 720;
    if (chroma != 0) {
        if (largest == 0) hue = 60 * (g - b) / chroma;
        else if (largest == 1) hue = 60 * (b - r) / chroma + 120;
        else hue = 60 * (r - g) / chroma + 240;
        if (hue < 0) hue += 360;
    }
    e[3] = 0;
    const bool keyed = chroma > 0.3f && ((hue >= 95 && hue <= 145) || (hue >= 275 && hue <= 325));
    if (keyed) std::memset(e, 0, 4);
}

}  // extern "C"
