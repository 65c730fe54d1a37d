// Native routines of the world map's view: the aerial and ground cameras with their
// per-line floor records, the perspective scale tables, the whole-screen rotation
// matrix, the screen flash and the small relocated data transfers.
//
// The world map's picture is the renderer's 3-D scene plus the per-line records of the
// game's perspective floor (line tables, display shadow, floor lines). These routines
// turn the world-map state in work RAM into both, once per frame.
#pragma once

#include <cstdint>

// Bytes of the sine table: floor(255 sin i) at byte i, floor(255 |cos i|) at byte 184 + i,
// for i = 0-179 degrees (bytes 180-183 and 364-367 are 0).
inline constexpr uint32_t kWmSineTableBytes = 368;
inline constexpr uint32_t kWmCosineOffset = 184;
// Data of the world map lies this far below the place the game's pointers name.
inline constexpr uint32_t kWmRelocation = 0xE81B2;

// The screen flash of a world-map transition.
struct WmFlashStateRecord {
    uint8_t state;    // 0 rise, 1 fall, 2 zoom, 3 and 4 closing, 5 finished
    int8_t level;     // white level 0-15
    uint8_t step;     // level change per frame (4)
    int8_t counter;   // flashes done (state 0), zoom frames (state 2)
};

extern "C" {
// The sine table (never null), a constant of the program.
const uint8_t* WmSineTable();

// Port state of the world-map display, cleared by NFldSetUpWorldMapDisplay.
extern uint8_t WmFlashActive;      // while set every matrix update forces DISPCNT 0x0401
extern uint8_t WmDisplayOverride;  // 24: screen modes 3 and 4 use DISPCNT 0x1402
extern uint8_t WmHideArmed;        // one-shot of NFldHideSpritesAtScriptMark
extern uint8_t WmEntryCountdown;   // 8 at entry, one down per matrix update
// The two sky constants of the line records: the BG1CNT value of sky lines and the
// BG3CNT value of every line (0x1109 and 0xB28D after NFldRefreshMode7Lines).
extern uint16_t WmSkyBg1Cnt;
extern uint16_t WmSkyBg3Cnt;
extern WmFlashStateRecord WmFlashState;

// Scale tables (PA, PB, PC per line below the horizon) and the line-table pointers into them.
void NFldBuildPerspectiveScales();
void NFldBuildFlatScales();

// Cameras: the 3-D camera and 160 line records of the frame being built.
void NFldSetAerialCamera();
void NFldSetGroundCamera();

// The display shadow of one world-map frame (and in screen modes 3 and 4 the rotation).
void NFldUpdateMode7Matrix();
// Matrix update, then both line-table buffers from the shadow.
void NFldRefreshMode7Lines();
// Display state on entering the world map.
void NFldSetUpWorldMapDisplay();
// Joypad read on, screen display image 0 (the display status never changes while the
// single game thread waits, so nothing is waited for).
void NFldWaitForVBlank();

// The screen flash: start, then one step per frame; the step answers 0 once finished.
void NFldStartScreenFlash();
int NFldStepScreenFlash();

// Data transfers.
void NFldSetScreenMode(int mode);
void NFldLoadRelocatedPalette(int which);
void NFldLoadRelocatedFullPalette();
void NFldCopyPaletteBlock();
void NFldCopyFixedRomBlock();
// The relocated emulated address of the 3-byte pointer record at `record`; 0 when the
// relocated place is not in the ROM image.
uint32_t NFldReadRelocatedPointer(uint32_t record);
void NFldRelocateSourcePointer();
void NFldExpandWorldTiles();
void NFldBuildDoubledTileBlocks();
void NFldCopyMapRowsToVram();
void NFldSaveVramPatches();
void NFldRestoreVramPatches();
void NFldHideSpritesFrom();
void NFldHideSpritesAtScriptMark();
void NFldLoadLeaderPalette();
}
