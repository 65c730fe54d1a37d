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
}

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
