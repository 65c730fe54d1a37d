// Screen-mode set-ups and the scene routines around them.
//
// Each game mode that the port draws in its own way (ending, opening, title demo,
// cinematics, framework menus) starts with a set-up that sets the screen-mode byte, the
// line-table defaults, the object-VRAM window and the background priorities the
// display-register conversion uses (EmuDisplayDefaults, display_regs.h). Around them
// sit routines that the ending, the cinematics and a few event commands call: state
// resets, graphics and tile-map converters and the ending's name drawing.
// Game code calls them as native routines; addresses are emulated addresses.
//
// Tile-map entries: the console's (input) hold bits 0-9 tile, 10-12 palette, 13
// priority, 14 horizontal and 15 vertical flip; the handheld's (output) bits 0-9 tile,
// 10 horizontal and 11 vertical flip, 12-15 palette.
#pragma once

#include <cstdint>

#include "bridges/scene_floor.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"

// The ending's credit names (their places are in machine/wram.h).
inline constexpr uint32_t kEmuCreditNameLength = 6;

extern "C" {
// ---- screen-mode set-ups ------------------------------------------------------------
void EmuSetupEndingScreen();
void EmuSetupDemoScreen();
void EmuSetupOpeningScreen();
void EmuSetupTitleDemoScreen();
// Closes the play-time screen, enters screen mode 16 and runs the menu system with a
// fresh 64 KB menu heap; returns when the menus have closed.
void EmuEnterMenuMode();
// Object window 0x6000-0x8000, exclusive.
void EmuSetupDemoObjWindow();

// ---- scenes and state resets ----------------------------------------------------------
void EmuResetNewGameState();
// 8 records of 14 bytes from the ROM image (one every 32 bytes) to work RAM 0x02001F57.
void EmuCopyStartRecords();
// The halfword at 0x04000002.
uint32_t EmuWaitDisplayFlag();

// ---- graphics converters ----------------------------------------------------------------
// 32-byte tiles in place: the console's 4-bit planar rows to packed 4-bit pixels (low
// nibble = left pixel).
void EmuConvertPlanarTiles(uint32_t address, uint32_t bytes);
// 8 KB of tiles at 0x02019800 to 256 tiles of 8-bit pixels at VRAM 0x06004000, each in
// palette row 8 + (its byte of the table the long pointer at 0x02000091 names) AND 7.
void EmuConvertTilesTo8bpp();
// The same with every tile in palette row 8.
void EmuConvertTilesTo8bppRow8();
// 16-byte tiles of two bit planes to packed 4-bit tiles whose set pixels carry the
// palette group in bits 2-3, written from a VRAM word through the object window.
void EmuConvertTiles2bpp(uint32_t source, uint32_t bytes, uint32_t vramWord, uint32_t palette);
// Console map entries to handheld entries in place: tile bits 0-7 kept, bits 8-9 from
// bits 16-17 of the second argument (whose low 16 bits are the byte count).
void EmuConvertMapEntries(uint32_t address, uint32_t bytesAndBank);
// The same with tile = (bits 0-9 + offset).
void EmuConvertMapEntriesOffset(uint32_t address, uint32_t bytes, uint32_t tileOffset);
// The same with tile bits 0-9 kept.
void EmuConvertMapEntriesPlain(uint32_t address, uint32_t bytes);
// Bytes 0 and 2 of every 4 source bytes become one destination halfword.
void EmuPackMode7Map(uint32_t source, uint32_t bytes, uint32_t destination);
void EmuUploadMode7MapA();  // 16 KB at 0x0201B800 -> VRAM 0x06000000
void EmuUploadMode7MapB();  // 16 KB at 0x0201B800 -> VRAM 0x06002000
void EmuClearVram();
void EmuLoadDemoGraphics();
// Lightens the 16 colours at 0x02003000 (level 14), keeping the first.
void EmuLightenBackdropRow();
// Alternating map entries of the ending, by bit 0 of the ending frame tick.
void EmuSetEndingMapTiles(uint32_t flag);
// 2 KB at address + 6144 converted in place, then 256 tiles from the address to 8-bit
// tiles at VRAM 0x06004000, each pixel ORed with 0x80 and its tile's entry of the
// program's row table (EmuSetTileRowTableData; row 0 for every tile while none is
// registered).
void EmuConvertTilesTo8bppTable(uint32_t address);

// ---- per-frame scene routines of the ending, the cinematics and the opening ------------
// (scene_floor.h describes the per-line tables they fill.)
// Display conversion, line kind 0, countdown 2, both line tables filled, scroll and
// window tables present.
void EmuSetupEndingFloor();
// While line DMA is enabled ($420C): the per-line values of the line kind, then the
// countdown steps down.
void EmuUpdateEndingFloor();
// Line kinds 0 and 16: the enabled line-DMA channels become per-line affine values.
void EmuBuildFloorLinesA();
// Line kind 1: the same with the matrix taken from the perspective tables.
void EmuBuildFloorLinesB();
// The layer scrolls from the ending's scroll words, the display conversion, line kind
// 2's one matrix, the credit shots' blending.
void EmuSetEndingDisplay();
// The perspective tables at 0x02000600 (A and D), 0x020007C2 (B), 0x02000984 (C) and the
// floor lines from the angle, start distance and step.
void EmuBuildEndingFloorLines();
// Display conversion, countdown 2, both line tables filled, scroll table present, floor
// type = the argument; the credit sequence starts over.
void EmuSetupDemoFloor(uint32_t type);
// With the scroll table present: type 0 the scroll lines, type 1 the floor lines with the
// window and display-control tables and the credit strips.
void EmuUpdateDemoFloor();
void EmuBuildDemoScrollLines();
void EmuBuildDemoFloorLines();
void EmuSetDemoDisplay();
// One frame of the opening's credits; answers (and leaves in A) 1 while they run, 0 once
// they are done.
uint32_t EmuRunCreditsText();
// The final picture; returns after a touch or a button (or when the host stops).
void EmuRunFinalScreen();

// ---- text routines of the ending ---------------------------------------------------------
// Length of the credit name (up to its last byte that is not 0xFF) into Y; the name is
// copied to 0x02009E94 and ended with 0xFF.
void EmuTrimName();
// Draws the credit name's `length` bytes as font-0 codes into the glyph tile buffer and
// copies its first 1 KB to VRAM 0x06000000 + 2 x word.
void EmuDrawNameToVram(uint32_t vramWord, uint32_t length);
}

// The program's row table of EmuConvertTilesTo8bppTable: 256 bytes, one per tile, each
// a multiple of 16 (0x00 to 0x30). Data of another size is refused with a message
// (answers 0, the table registered before stays); only an entry's bits 4-6 are kept (the
// rest would change the pixel values). null clears it. Answers 1 when taken.
int EmuSetTileRowTableData(const uint8_t* data, uint32_t size);

// The menus' configuration reset: writes the menus' default configuration (message speed,
// window colour, ...) into the game data, as a new game and the new-game state reset do.
// The menus fill it at start-up (AppRegisterLayers); a call before that is a start-up
// fault and ends the process with a message naming the hook.
using EmuMenuConfigResetFn = void (*)();
void EmuSetMenuConfigReset(EmuMenuConfigResetFn reset);
void EmuResetMenuConfig();

// The menu system of the menu mode (EmuEnterMenuMode): makes the buffer the menus' heap
// and runs the menus until they close. The menus fill it at start-up (AppRegisterLayers);
// a call before that is a start-up fault and ends the process with a message naming the
// hook.
using EmuMenuRunFn = void (*)(void* heap, uint32_t bytes);
void EmuSetMenuRun(EmuMenuRunFn run);
