// The world map's sprites and display set-up: the character pose tiles, the overlay
// feeds, the 544-byte sprite table built from the screen-sprite records, the HDMA and
// VRAM set-ups of the views, and the rail ride's track streaming and geometry.
#pragma once

#include <cstdint>

#include "wram/worldmap.h"

// The sprite table: 128 entries of 4 bytes, then 32 bytes of size and x-bit-8 pairs.
inline constexpr uint32_t kWmSpriteHighTable = 0x02006D30;

// Screen sprite record i (0-15): a definition id word, an x word and a y word, 8 bytes a
// record over the scene sprite list.
inline constexpr uint32_t kWmScreenSpriteRecords = 16, kWmScreenSpriteRecordBytes = 8;
constexpr uint32_t WmScreenSpriteRecord(uint32_t i) {
    return wram::wm::kWmSceneSpriteList + kWmScreenSpriteRecordBytes * i;
}

// Sizes of the character graphic tables.
inline constexpr uint32_t kWmCharacterGraphics = 165;
inline constexpr uint32_t kWmPoseRows = 58;

extern "C" {
// Registers the tables that locate the character graphics in the ROM image:
// `graphicCount` (1-165) offsets and banks (0xF6-0xF9) and `rowCount` (1-58) pose rows
// of six tile offsets (multiples of 32). Answers 1, or 0 (and keeps the old tables) when
// anything is out of range. Until then the rows the program carries itself are used;
// a graphic or pose row outside them uploads nothing.
int WmRegisterCharacterGraphics(const uint16_t* offsets, const uint8_t* banks, uint32_t graphicCount,
                                const uint16_t (*poseRows)[6], uint32_t rowCount);
// Puts back the tables the program starts with (the rows it carries itself).
void WmRestoreBuiltInCharacterGraphics();
// Six 32-byte tiles of pose row A for graphic [0x020011FB] to VRAM words X to X + 95.
void WmUploadCharacterPoseTiles();

// Overlays.
void WmTestWorldFlag();
int WmSetSpecialSpriteFromRecord();
void WmUpdateNaviMapMarkers();
void WmCloseNaviMapMarkers();
void WmCloseFieldOverlays();
void WmHideBlowIcon();

// The sprite table.
void WmBuildScreenSprites();
void WmBuildScreenSpritesClipped();
void WmClearScreenSprites();
void WmClearSpecialSpriteSlots();
void WmSetUpSpriteGrid();
void WmHideAllSprites();
void WmFillWorkBlockPattern();
void WmFillSpriteHighTableFlight();
void WmFillSpriteHighTableRail();
}

extern "C" {
// Display set-up of the views.
void WmSetUpFlightHdma();
void WmSetUpGroundHdma();
void WmClearVramMaps();
void WmWriteVramHighBytes();
void WmBuildSkyGradient();
void WmBuildStepTable();
}
