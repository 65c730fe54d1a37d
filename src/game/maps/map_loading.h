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

// One graphics set (A low byte; with set 1 the whole 16-bit A indexes the table) to the
// VRAM word address in Y, in two transfers when it crosses the end of its ROM bank.
void MapLoadBgGraphicsSet();
// The layer-3 graphics: unpacked (palette head kept at 0x0201D000), 8 KB into VRAM.
void MapLoadBg3Graphics();
// The layer-1 and layer-2 formation tables (quadrant words of every metatile), with the
// priority bits saved into the quadrant flag bytes and then set.
void MapLoadFormationTables();
// The tile property table of the map's property set, at 0x02007600.
void MapLoadTileProperties();

// Palettes and animations.
void MapLoadBgPalette();
void MapLoadSpritePalette();
void MapLoadTileAnimation();
void MapLoadBgAnimations();
void MapLoadPaletteAnimation();

// Layers and entry.
void MapSetLayerSizes();
// A low byte = the layer's width mask, X = offset of its first row from 0x02010000.
void MapUnpackLayerMap();
void MapClampEntryPosition();
void MapMarkOpenedTreasures();
void MapDrawInitialScreen();

// The program's table of animation frames of the map tiles: 144 records of five
// halfwords (speed, then four frame offsets in ROM bank 0x08540000), 1440 bytes, which
// the program carries and no game file holds. Checked and copied; answers 1, or 0 (with
// the reason on stderr and the table unchanged) when a size or a speed is wrong. Until it
// is given only the records the program carries are set; every other record is 0.
int MapSetTileAnimationFrames(const uint8_t* records, uint32_t size);
// Back to the records the program carries (0, 32 and 108), every other record 0.
void MapResetTileAnimationFrames();
// ---- the map's objects and their graphics, windows and name on map entry ----------------
// Fills records 16 onward from the map's entries of the ROM table and the program's extra
// table (at most 32 objects; the rest is logged), with their sprite sheets in texture
// slots 34-65; marks the records left over as unused and rebuilds the party list.
void MapSetUpMapObjects();
// Y = next free record offset: appends the extra table's rows of the current map; Y out
// is the offset after the last record filled.
void MapAddExtraMapObjects();
// A = object flag number (0-1023): 8-bit A = the flag's byte AND its mask; X = n & 7,
// Y = n >> 3.
void MapTestObjectFlag();
// Shows the map's name for 100 frames when the arrival asked for it (0x02000745).
void MapShowMapName();
void MapOpenNameWindow();
// The 3-line window screen, the window style's 28 tiles, its seven colours and the three
// window frame maps.
void MapSetUpWindowGraphics();
void MapLoadWindowTiles();
// The map's overlay block (pattern numbers and OverlayTileTable) and its sixteen
// one-colour overlay sprites in object tiles 0xC0-0xFF. Leaves A = 0.
void MapLoadOverlaySprites();
void MapLoadOverlayBlock();
void MapPatchOverlayTable();
// Empties the object grid and the object slot list, zeroes the first half of the object
// window and loads the common object tiles into its second half. Leaves A = 0.
void MapResetObjectGraphics();
void MapClearObjectVram();
void MapLoadCommonObjectTiles();
void MapResetObjectSlots();
// The images of the map objects that carry their own (record +1 & 0xE0 = 0x80).
void MapLoadObjectSprites();
// Y = record offset; leaves A = 0.
void MapLoadObjectImages();
// While event flag 0x1C6 is set: the face palette, object VRAM words 0x9000-0x97FF
// cleared and the staff-roll face screen.
void MapSetUpFacePortrait();
// ---- the map load sequence ---------------------------------------------------------------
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
// Enters every present object of the map into the object grid, the leader last.
void MapBuildObjectGrid();
}

// The program's extra entrance scripts: {map, script offset from the event script base}.
struct MapExtraEntranceScript {
    uint16_t map;
    uint32_t offset;  // 24 bits: low, high, bank - 0xFA
};
// The 73 rows in search order, then the end row (map 0).
extern const MapExtraEntranceScript ExtraEntranceScriptTable[74];
extern "C" {
// The field's per-line register layout: the eight HDMA channels programmed (not
// enabled), the nine line tables' counts, and the builders of their pointers and data
// blocks, in the order the set-up runs them. Translated: no register inputs; each builder
// leaves the data bank and A at 0.
void MapSetUpFieldHdma();
void MapBuildLineTable0();
void MapBuildScrollLineData();
void MapBuildLayerBaseLineData();
void MapPointColourMathLineTable();
void MapBuildColourMathLineData();
void MapPointWindowLineTable();
void MapBuildWindowLineData();
void MapPointScreenLineTable();
void MapBuildScreenLineData();
void MapPointFixedColourLineTable();
}
