// Field background layers: the metatile atlas (two 1024 x 2048 RGBA textures composed
// from the game's metatiles in work RAM and the map's high-resolution tile sheet), the
// picture maps of maps with a pre-drawn map picture, and the cell services.
//
// The two atlas textures alternate every field frame: one update touches only the
// current buffer's flags, and the passes of that frame draw from the buffer just
// updated. Marks made "for both buffers" are taken up by each buffer on its own turn.
#pragma once

#include <cstdint>

inline constexpr int kAtlasWidth = 1024;
inline constexpr int kAtlasHeight = 2048;
inline constexpr int kPictureMapCells = 8192;

// Per-buffer state of one atlas texture.
struct FieldAtlasBuffer {
    uint32_t texture;
    uint8_t metatileDirty[512];
    uint8_t groupDirty[64];
    uint8_t layer2Redraw;
    int32_t stripFrame;
    uint8_t stripForce;
    uint8_t rebuild;
    int32_t animFrame[8];
    int32_t paletteCounter[2];
    uint8_t cellDirty[2048];
    uint8_t cellPalette[2048];
    uint8_t slot151Refresh;
};

struct FieldAtlas {
    FieldAtlasBuffer buffers[2];
    int current;
    int32_t appliedCounter[2];
    bool palettesSaved;
    uint8_t* savedPalettes;  // 16 working palettes, then the map picture palette (17 KB)
    uint8_t* effectPalettes; // sixteen copies of the map picture palette (16 KB)
    uint8_t quadrantPalette[2048];   // palette of each quadrant of the 512 metatiles
    uint16_t signature[512];         // priority signature per metatile code
    uint8_t pictureMap[2][kPictureMapCells];
    // Work counters of the updates (never reset but by tests).
    int metatilesComposed;
    int metatileUploads;
};

FieldAtlas& GfxGetFieldAtlas();

// The field tile sheet's 16 working palettes (16 KB), or null without the sheet.
uint8_t* GfxFieldWorkingPalettes();
// The map picture's own palette in the sheet's extra block, or null.
uint8_t* GfxMapPicturePalette();
// 1 when the current map has a usable map picture (its extra block holds both picture
// maps within 8192 cells a layer, the palette and the picture).
int GfxHasMapPicture();
// The map file's picture map of a layer (inside the extra block), or null.
const uint8_t* GfxFilePictureMap(int layer);
// The snapshot of layer 0's or 1's metatile map taken when the map loaded (64 x 256).
const uint8_t* GfxMetatileSnapshot(int layer);
// Quadrant palette of metatile code (set x 256 + m), quadrant 0..3.
int GfxQuadrantPalette(int code, int quadrant);

// Composition into caller buffers (also used by the benchmark).
void GfxComposeMetatiles(int count, int first, uint8_t* out);
void GfxComposeLayer2Groups(int firstColumn, int row, int count, int band, uint8_t* out);
void GfxComposeStripTiles(int row, int count, int firstGroup, int frame, uint8_t* out);

// Palette-animation rotation helpers exposed for the palette effects.
void GfxMarkLayer2GroupRowsDirty(int firstRow, int lastRow);

extern "C" {
void GfxCreateBgTextures();
void GfxResetFieldAtlas();
void GfxReleaseBgTextures();
void GfxFreeBgPaletteBuffers();
void GfxUpdateFieldBgTextures();
void GfxForceStripAnimRefresh();

// block = {width, height, width x height bytes}.
void GfxWriteMapCells(int layer, int x, int y, const uint8_t* block);
void GfxFillMapCells(int layer, int x, int y, int width, int height, int value);
void GfxRestoreMapCells(int layer, int x, int y, int width, int height);
void GfxLoadPictureMaps();
int GfxApplyTileTransferHook(int layer, int ignored, uint32_t romAddress, int x, int y);
void GfxGetLayerSizes(int* out);
int GfxGetMetatileAt(int layer, int x, int y);
void GfxSnapshotMetatileMaps();
void GfxPackMapCellFlags(int code);

void GfxMarkMetatilesOfPalette(int palette);
void GfxMarkMetatileDirty(int code);
void GfxMarkPictureCellsOfPalette(int palette);
void GfxMarkLayer2RegionDirty();
void GfxMarkPaletteAnimMetatiles(int row);
void GfxBuildCellPaletteTable();
void GfxRebuildCellPaletteTables();
}
