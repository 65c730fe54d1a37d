// Map loading: the services the field frame uses.
#pragma once

#include <cstdint>

extern "C" {
// Recomputes this frame's layer scroll values from the camera and the port's scroll
// shadows; translated, no arguments.
void MapSetLayerScrollRegisters();
// Loads and sets up the field map the destination word 0x02001F64 names, with its
// entrance event; clears map load pending 0x02000084 and starts the fade-in.
void MapLoadFieldMap();
// Set by the map load once the flag area was copied on the first entry to map 0x150 of a
// map cycle run; the top loop clears it when it restarts its map cycle.
extern uint8_t MapFlagAreaCopied;
// Copies the current map's 33-byte property record from the ROM table into work RAM.
void MapLoadPropertyRecord();
// Names the map's tile sheet and optional pictures into texture slots 146-155 (reading
// only files that changed), tags the sheet's object-tile blocks, then loads the four
// background graphics sets.
void MapOpenMapFiles();
// The four background graphics sets of layers 1 and 2 into video memory.
void MapLoadBgGraphicsSets();

// ---- the map load sequence ---------------------------------------------------------------
// Set while map 175's field effect is latched; every map load clears it first.
extern uint8_t MapFieldEffectLatch;
// The map's extra entrance script, if the program adds one: Y in and out is the write
// position in the entrance script buffer; X is kept.
void MapAddExtraEntranceScripts();
// Screen set-up steps of the load.
void MapResetScrolling();
void MapSetUpColorMath();
void MapSetUpFieldDisplayRegisters();
void MapResetFieldEffectState();
void MapHideAllSprites();
void MapBuildSpriteHighTableLookups();
void MapLoadSpecialSpriteTiles();
void MapStartFadeIn();
// Party and object placement.
void MapRestoreCharacterPositions();
void MapResetLeaderMotion();
void MapBuildObjectSlotList();
void MapSetLeaderPriority();
void MapClearObjectGrid();
// Opened doors of the saved list, and the map's music.
void MapReplayTileChanges();
void MapStartMapMusic();
// Layer tile maps, scroll rates and scroll start positions.
void MapBuildLayerTileMaps();
void MapSetLayerScrollRates();
void MapSetLayerScrollPositions();

// Steps of the load that other work builds.
void MapSetLayerSizes();
void MapClampEntryPosition();
// A = the layer's width mask, X = the layer's offset in bank 0x7F.
void MapUnpackLayerMap();
void MapMarkOpenedTreasures();
void MapDrawInitialScreen();
void MapSetUpFieldHdma();
void MapLoadBg3Graphics();
void MapLoadBgPalette();
void MapLoadFormationTables();
void MapLoadTileProperties();
void MapLoadSpritePalette();
void MapLoadBgAnimations();
void MapLoadPaletteAnimation();
void MapSetUpMapObjects();
void MapShowMapName();
void MapSetUpWindowGraphics();
void MapLoadOverlaySprites();
void MapResetObjectGraphics();
void MapLoadObjectSprites();
void MapSetUpFacePortrait();
void MapBuildObjectGrid();
}

// The program's extra entrance scripts: {map, script offset from the event script base}.
struct MapExtraEntranceScript {
    uint16_t map;
    uint32_t offset;  // 24 bits: low, high, bank - 0xFA
};
// The 73 rows in search order, then the end row (map 0).
extern const MapExtraEntranceScript ExtraEntranceScriptTable[74];
