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
// Set by the map load once the map's flags are copied; cleared on an event restart.
extern uint8_t MapFlagCopyDone;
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
// is given every record is 0: animation sets stand still on frame offset 0.
int MapSetTileAnimationFrames(const uint8_t* records, uint32_t size);
}
