// Field sprites: the object tile image bindings.
#pragma once

#include <cstdint>

// A binding of an object tile number (0..236) to a rectangle of a texture slot, made by
// the native field routines while they build the sprite table.
struct ObjTileImage {
    int16_t slot;              // texture slot; -1 = no binding
    int16_t dx, dy;            // position offsets in game pixels
    int16_t extra0, extra1;    // kept and copied with the binding
    uint16_t u, v, w, h;       // source rectangle in the slot's picture
    uint8_t flip;              // passed to the drawer
    int16_t occlusionMode;     // -1 = none (read by the masked sheet upload)
    uint8_t occlusionFlag;
};
inline constexpr int kObjTileImageCount = 237;

// The bindings, indexed by tile number.
extern ObjTileImage g_objTileImages[kObjTileImageCount];
// The occlusion override of the sprite being drawn (mode -1 and flag 0 between sprites).
extern int16_t g_occlusionOverrideMode;
extern uint8_t g_occlusionOverrideFlag;

extern "C" {
// Transparency rule of one RGBA palette entry: alpha 0, and the whole entry 0 when it
// is a strong green or magenta.
void GfxMakePaletteEntryClear(uint8_t* palette, int index);
// Every binding's slot becomes -1 and all 32 block tags -1.
void GfxResetObjTileImages();
// Every binding's slot becomes -1 (tags untouched).
void GfxClearObjTileImages();
// Fills binding `tile` (0..236); answers 0xFFFF. Out-of-range tiles change nothing.
int GfxSetObjTileImage(int tile, int slot, int dx, int dy, int a, int b, int u, int v, int w, int h, int flip);
// Copies binding from into binding to (nothing when equal or out of range).
void GfxCopyObjTileImage(int from, int to);
// tag[byteOffset / 1024] = value; offsets outside the 32 blocks change nothing.
void GfxSetObjBlockTag(int byteOffset, int value);
// The tag of block 0..31; -1 outside.
int GfxGetObjBlockTag(int block);
// One sprite pass of the field picture at the priority's depth.
void GfxDrawSpritesAtPriority(int priority);
// Draws texture slot (tile and 0x1FF) at screen (2x, 2y) from its draw rectangle.
void GfxDrawSprite(int tile, int x, int y, int z, int flip);
}
