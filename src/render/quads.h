// Quads, sprites, flat rectangles and grid meshes on the 480 x 320 virtual screen.
//
// Everything the renderer draws from a texture slot goes through these helpers. A quad
// is one triangle strip of four vertices in the order bottom-left, bottom-right,
// top-left, top-right, with y growing downward and z a depth value. Texture rectangles
// are given in pixels of the picture and divided by its size; a negative width or
// height mirrors.
//
// A slot whose texture is still -1 gets it on its first draw: paletted pictures (kinds
// 0 and 2) through the paletted upload helper, RGBA pictures (kinds 3 and 7) as they
// stand. Slots without pixels, and slots of any other kind, draw nothing.
//
// Grid meshes (TextureSlotMesh) divide a monster picture (slots 4 to 9, and the large
// monster picture in slot 17) into cells whose corners carry a multiply colour, an add
// colour and a position offset each; battle effects tint, flash, wave and crop monster
// pictures through them.
#pragma once

#include <cstdint>

// Corner order of every per-cell group: bottom-left, bottom-right, top-left, top-right.
struct TextureSlotMesh {
    uint8_t* multiplyColors;  // per cell 4 corners x R, G, B, A (16 bytes a cell), row by row
    uint8_t* addColors;       // the same layout; drawn additively
    int16_t* cornerOffsets;   // per cell 4 corners x (dx, dy)
    int16_t extentWidth, extentHeight;  // the covered part of the picture, from its top-left
    int16_t columns, rows;
    int16_t cropRight, cropBottom;      // pixels cut from the right and bottom of the covered part
    int32_t userValue;                  // a word for the battle code
    uint8_t hideFrames;                 // while non-zero each draw request counts it down instead
};

// Largest grid a mesh accepts (columns x rows).
inline constexpr int kMaxMeshCells = 4096;

extern "C" {

// ---- quad family -----------------------------------------------------------------
// x, y, w, h: screen rectangle; u, v, uw, vh: texture rectangle in picture pixels; z:
// depth. Filters linear; the texture environment and wrap mode as each line says.

// Clamp, replace; depth test as the slot's depthTest says.
void GfxDrawSlotQuad(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z);
// As GfxDrawSlotQuad; hflip draws from x + w with width -w.
void GfxDrawSlotSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip);
// Float screen rectangle.
void GfxDrawSlotQuadF(int slot, float x, float y, float w, float h, int u, int v, int uw, int vh, int z);
// All float; repeat wrap; depth test off.
void GfxDrawSlotQuadRepeat(int slot, float x, float y, float w, float h, float u, float v, float uw, float vh,
                           float z);
// The texture rectangle shrunk by 3/7 pixel on each side, so that linear filtering does
// not bleed in from neighbouring cells.
void GfxDrawSlotSpriteInset(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip);
// u, v, uw, vh in quarter pixels.
void GfxDrawSlotSpriteQuarter(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip);
// Modulate with vertex colours, blending on, depth test off: colors holds one R, G, B, A
// for all corners or, with fourColors, four in corner order.
void GfxDrawSlotQuadColor(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                          const uint8_t* colors, int fourColors);
// GfxDrawSlotQuadColor over the slot mesh's extent; flags bit 0 mirrors horizontally,
// bit 1 vertically. Nothing for a slot without a mesh record.
void GfxDrawSlotExtentColor(int slot, int x, int y, int u, int v, int z, int flags, const uint8_t* colors,
                            int fourColors);
// A GL texture with four explicit (u, v) pairs (top-left, top-right, bottom-left,
// bottom-right); repeat, replace, depth test off.
void GfxDrawTexturedQuadUV(int texture, int x, int y, int w, int h, const float* tl, const float* tr,
                           const float* bl, const float* br, int z);
// A GL texture with two-component vertices; clamp, replace, depth test off.
void GfxDrawTexturedQuad2D(int texture, int x, int y, int w, int h, int u, int v, int uw, int vh, int texWidth,
                           int texHeight);
// A GL texture texel for texel: nearest filtering, clamp, replace; the depth test is left
// as it is, so a picture pass keeps its depth.
void GfxDrawTextureNearest(int texture, int x, int y, int w, int h, int u, int v, int uw, int vh, int texWidth,
                           int texHeight, int z);
// Untextured quad in the current GL colour; texturing off for it and on again after;
// the depth test is left as it is.
void GfxDrawFlatRect(int x, int y, int w, int h, int z);
// Fills 6 vertices (x, y, z) and their texture coordinates for callers that draw
// GL_TRIANGLES themselves: vertices needs 18 floats, texcoords 12.
void GfxBuildQuadTriangles(float x, float y, float w, float h, float u, float v, float uw, float vh,
                           float texWidth, float texHeight, float z, float* vertices, float* texcoords);

// ---- meshes of slots 4 to 9 (and 17) ------------------------------------------------

// The mesh record of slot 4..9 or 17; null for any other slot.
TextureSlotMesh* GfxGetSlotMesh(int slot);
// Nothing when the grid size is unchanged; else new arrays (multiply white, add and
// offsets zero) and the extent measured. A non-positive size frees the mesh; a grid of
// more than kMaxMeshCells cells is refused.
void GfxAllocSlotMesh(int slot, int columns, int rows);
void GfxFreeSlotMesh(int slot);
int GfxHasSlotMesh(int slot);
void GfxFillSlotMeshColorA(int slot, int r, int g, int b, int a);
void GfxFillSlotMeshColorB(int slot, int r, int g, int b, int a);
// Addresses inside the mesh; null for a slot without a mesh or a cell/corner outside it.
uint8_t* GfxGetSlotMeshColorA(int slot, int cell);
uint8_t* GfxGetSlotMeshColorB(int slot, int cell);
int16_t* GfxGetSlotMeshCorner(int slot, int cell, int corner);
void GfxSetSlotMeshCorner(int slot, int cell, int corner, int dx, int dy);
int16_t* GfxGetSlotMeshExtent(int slot);
int16_t* GfxGetSlotMeshCrop(int slot);
// With pixels: extent := (w, h), each rounded up to a multiple of columns (rows).
void GfxSetSlotMeshExtent(int slot, int w, int h);
void GfxSetSlotMeshCrop(int slot, int right, int bottom);
void GfxSetSlotMeshHideFrames(int slot, int n);
void GfxSetSlotMeshUserValue(int slot, int value);
int GfxGetSlotMeshUserValue(int slot);
// Extent from the last non-transparent column and row, evened, rounded to the grid.
void GfxMeasureSlotExtent(int slot);
// Draws a monster picture through its mesh: per cell a multiply pass and an additive
// pass, then the attachment picture and the overlay. flags bit 0 mirrors horizontally,
// bit 1 vertically.
void GfxDrawSlotMesh(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags);
// Loads a monster picture (kind 2) into slot 4..9 with a 1 x 1 white mesh.
void GfxLoadBattleImageSlot(int slot, int imageNumber, const char* path);
// The monster image number of slot 4..9 (-1 when none or for another slot).
int GfxGetMonsterImageNumber(int slot);
void GfxResetMonsterImageNumbers();

// ---- mesh overlay ------------------------------------------------------------------
void GfxCreateMeshOverlay(int slot);
void GfxDestroyMeshOverlay();
void GfxSetMeshOverlayColor(int r, int g, int b, int a);
void GfxSetMeshOverlayOffset(int dx, int dy);
uint8_t* GfxGetMeshOverlayColors();   // 4 corners x RGBA, null without an overlay
int16_t* GfxGetMeshOverlayOffsets();  // 4 corners x (dx, dy), null without an overlay
int GfxGetMeshOverlaySlot();          // 0 when there is none

// ---- large monster picture (slot 17) ---------------------------------------------------
void GfxLoadPictureSlot(const char* path);
void GfxAllocPictureMesh(int columns, int rows);
void GfxFreePictureMesh();
void GfxFillPictureMeshColor(int r, int g, int b, int a);
// One multiply pass per cell; texture environment add while the picture add mode is on.
void GfxDrawPictureMesh(int slot, int x, int y, int u, int v, int z, int flags);

}  // extern "C"

// GfxDrawSlotQuadColor with the texture rectangle in 1/scaleX, 1/scaleY pixels (as if
// the picture were that many times larger); the sheet drawers inset by fractions of a
// texel this way.
void GfxDrawSlotQuadColorScaled(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                const uint8_t* colors, int fourColors, int scaleX, int scaleY);
