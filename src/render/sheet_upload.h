// Character sheet uploads, masks and cell drawing.
//
// Character sheets (slots 18 to 145, sheet n in slot 18 + n) stay 8-bit in memory with a
// working palette. This module owns the ways their pixels reach their GL textures apart
// from the plain slot upload: whole-sheet uploads in strips of 8 rows, the masked
// uploads that hide the parts of a field sprite standing behind foreground scenery (the
// map's mask picture in slot 149), the battle-time upload of dirty cells of visible
// sheets, the sheet selection mode, the cache of the characters' base palettes and their
// palette variants, and the drawing of a sheet rectangle as a colour-tinted grid.
//
// Dirty cells: one bit per 16 x 16-pixel cell and texture buffer, cell (cx, cy) at bit
// cx + cy x (sheet width / 16), bit n in byte n / 8 at bit n % 8; only the first 1024
// bits exist.
#pragma once

#include <cstdint>

inline constexpr int kFirstSheetSlot = 18;
inline constexpr int kLastSheetSlot = 145;
inline constexpr int kSheetCount = 128;
inline constexpr int kSheetMaskSlot = 149;      // the map's foreground mask picture
inline constexpr int kSheetPendingFull = 8;     // the whole sheet must be uploaded again
inline constexpr int kCachedCharacterCount = 15;  // characters 0x00..0x0D and, in place 14, 0xFF

// One animation record of a party sheet (slots 18 to 21): a rectangle drawn whole, or
// as 4 x 4 cells with per-corner colours and offsets (the wave).
struct SheetAnimation {
    int32_t slot = -1;                 // bound slot, -1 when unbound
    uint8_t waveFlag = 0;              // set: drawn as 4 x 4 cells
    int32_t waveAngle = 0;
    uint8_t colorA[16][16] = {};       // multiplied; 16 cells x 4 corners x RGBA
    uint8_t colorB[16][16] = {};       // added
    int16_t offsets[16][8] = {};       // 16 cells x 4 corners x (dx, dy)
};

// The leader's mask mode (0, 1 or 2), which the masked upload follows on maps that mask
// the leader: the field objects keep it. Set when the program starts.
using GfxLeaderMaskModeQuery = int32_t (*)();
void GfxSetLeaderMaskModeQuery(GfxLeaderMaskModeQuery query);

// The sheet's pending byte: 0 clean, 1..7 frames since the last masked upload, 8 whole
// sheet to upload. Null outside 18..145.
uint8_t* GfxSheetPending(int slot);

extern "C" {

// ---- strip uploads and selection ------------------------------------------------------
// Sheet with pixels, a GL texture and a non-zero pending byte: the whole picture through
// its working palette (its block palette when it has none) in strips of 8 rows; pending 0.
void GfxUploadSheetStrips(int sheet);
void GfxUploadAllSheetStrips();
void GfxClearSheetPending(int slot);
void GfxEnableSheetSelection();
int GfxIsSheetSelectionOn();
// Stores the index only while the selection mode is on.
void GfxSelectSheet(int index);
int GfxGetSelectedSheet();
// Mode off, selection 255, then every sheet's strips.
void GfxResetSheetSelection();

// ---- masked and battle uploads -----------------------------------------------------------
// A field sprite drawn from the tile's binding: sets the occlusion override from the
// binding and runs the masked upload of its rectangle at screen (x, y).
void GfxUploadSheetCellsForTile(int tile, int x, int y);
void GfxUploadSheetCellsMasked(int slot, int x, int y, int u, int v, int w, int h, int flip);
void GfxUploadBattleSheetCells();

// ---- dirty cells (sheet = 0..127, buffer 0 or 1) --------------------------------------------
// The rectangle is first clipped to the sheet.
int GfxAnySheetDirtyRect(int sheet, int x, int y, int w, int h, int buffer);
void GfxClearSheetDirtyRect(int sheet, int x, int y, int w, int h, int buffer);
// For texture slots 18 to 146: uploads the cells of the rectangle when any of them
// changed since its last upload (for the slot's current palette), else nothing.
void GfxUploadSlotRectCells(int slot, int u, int v, int w, int h);

// ---- character palette cache and variants -----------------------------------------------------
// First call fills the cache; later calls restore every cached working palette and
// re-apply it to the loaded sheets of those characters.
void GfxReloadCharacterPalettes();
int GfxIsCharacterPaletteCacheFilled();
// Characters below 14 while the cache is filled: the cached working palette into the
// sheet of that slot, which is marked dirty.
void GfxApplyCachedCharPalette(int slot, int character);
void GfxCopyCachedFfPalette(uint8_t* out);
// The 1 KB palette of a variant file (loaded on first use) into out; 0 when no record
// has the key or the file cannot be read.
int GfxLoadPaletteVariant(uint8_t* out, int character, int variant);
// Variants 0, 1 and 2 in turn, stopping at the first that is missing.
void GfxPreloadPaletteVariants(int character);

// ---- sheet animation records ---------------------------------------------------------------
// Unbinds; for slots 18..145 binds with wave off, colours A 255, B 0, offsets 0.
void GfxInitSheetAnim(SheetAnimation* record, int slot);
// cell or corner -1 means all.
void GfxSetSheetAnimCornerA(SheetAnimation* record, int cell, int corner, int r, int g, int b, int a);
void GfxSetSheetAnimCornerB(SheetAnimation* record, int cell, int corner, int r, int g, int b, int a);
void GfxDrawSheetAnimCells(SheetAnimation* record, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                           int flip);

// ---- two-pass draws ------------------------------------------------------------------------
// Colour A (one RGBA for all corners) modulated, then colour B added with the given
// texture variable in the slot's texture field.
void GfxDrawSlotQuadTwoPass(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                            int32_t* texture, const uint8_t* colourA, const uint8_t* colourB);
// Four corner colours A (modulated), then four corner colours B (added), with corner
// offsets; the slot's current texture and size.
void GfxDrawColouredQuadTwoPass(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                const uint8_t* coloursA, const uint8_t* coloursB, const int16_t* offsets);
void GfxDrawColouredQuad(int texture, int x, int y, int w, int h, int u, int v, int uw, int vh, int texWidth,
                         int texHeight, int z, const uint8_t* colours, const int16_t* offsets);

// ---- battle bookkeeping of the party sheets (sheet = 0..3) -------------------------------------------
void GfxSyncBattleSheet(int sheet);
void GfxRestoreBattleSheets();

}  // extern "C"

// Two-pass draws with the texture rectangle given in 1/scale pixels (the sheet drawers
// inset their rectangles by fractions of a texel this way).
void GfxDrawSlotQuadTwoPassScaled(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                  int32_t* texture, const uint8_t* colourA, const uint8_t* colourB, int scaleX,
                                  int scaleY);
void GfxDrawColouredQuadTwoPassScaled(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                      const uint8_t* coloursA, const uint8_t* coloursB, const int16_t* offsets,
                                      int scale);

// The cache and variant store emptied (tests; a new run).
void GfxResetCharacterPaletteCache();

// The cached palettes of character place 0..14 (14 holds character 0xFF): the base
// palette or its working copy; null outside.
uint8_t* GfxCachedCharacterPalette(int place, bool base);

