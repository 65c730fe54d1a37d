// Native routines of the battle display that fill, copy, save and restore emulated video
// memory, load tiles, maps and the rotating background, and work on the battle palette.
//
// Register routines take their values in A, X and Y and never touch the emulated flags;
// the routines with an argument take the emulated address of the direct-page byte or the
// buffer that holds it.
#pragma once

#include <cstdint>

// Module state of the battle's video memory routines; the battle display entry clears it.
struct BattleVideoStateRecord {
    uint8_t mapsSaved;   // two map pages are saved (save and blank maps / restore maps)
    uint8_t tilesSaved;  // two tile areas are saved (save tiles / restore tiles)
    // Set by the mode-7 tile converters; the video register latch takes it, copies the
    // converted tiles to VRAM and clears it.
    uint8_t mode7Dirty;
    int16_t inversionLevel;  // the palette inversion level last applied
};

extern BattleVideoStateRecord BattleVideoState;

extern "C" {
// ---- blank tiles and video memory ----
void NBtlBlankTileWordA();
void NBtlBlankTileWordB();
void NBtlClearVramPage();
void NBtlFillBgPageA();
void NBtlClearBg3Pages();
void NBtlChangeBlankTile(uint32_t tileBaseByte);
// Fills VRAM 0x06000000 + 2X with Y halfwords of A, then Y = 0.
void NBtlFillVram();
void NBtlSaveAndBlankMaps();
void NBtlRestoreMaps();
void NBtlSaveTiles();
void NBtlRestoreTiles();
void NBtlSaveMaskBuffer();
void NBtlClearBattleVram();
void NBtlFillMapA000();
void NBtlVramWindowOn();
void NBtlVramWindowOff();

// ---- tile, map and mode-7 loaders ----
void NBtlLoadWindowTiles();
void NBtlLoadObjectTilesA();
void NBtlLoadObjectTilesB();
void NBtlLoadObjectTilesC();
void NBtlLoadObjectTilesD();
void NBtlCopyRelocatedMap();
void NBtlDecodeRelocatedGraphics();
void NBtlCopyObjectTilesToBg();
void NBtlSplitObjectTileRows();
void NBtlCopyVramTileBlock(uint32_t blockByte);
void NBtlCopyVramTileBlocks();
void NBtlDuplicateTileRows();
void NBtlUploadTileRows();
void NBtlLoadEllipseTiles();
void NBtlMirrorTileStrips();
void NBtlWriteMapBlocks();
void NBtlRebaseMaskMap();
// source: 2016 bytes of 4-bit pixel pairs (63 tiles).
void NBtlConvertMode7Tiles(uint32_t source);
void NBtlConvertMode7TilesAndMap(uint32_t source);
void NBtlBuildMode7Background();

// ---- palettes ----
void NBtlCopyPalette();
void NBtlStepPaletteInversion();
void NBtlSetPaletteInversion();
void NBtlExpandBattlePalettes();
}
