// Flight travel in the world map's perspective views: the per-frame update, the vehicle
// and mount control, the landing request, the mount's terrain collision, the flight
// script interpreter and the circle-window and scene-graphics routines of the scenes.
#pragma once

#include <cstdint>

// The property word of a terrain tile: bit 0 blocks the mount, bit 1 refuses a landing,
// bits 13-15 select the landing specials; two halves of 256 words, world 0 then world 1.
inline constexpr uint32_t kWmTerrainTableWords = 512;
// Direction masks of strafe mode ((pad word >> 8) & 0x0F) that name a direction.
inline constexpr uint32_t kWmMoveDirections = 12;
// Commands one call of the flight script runs before it gives the script up as stuck.
inline constexpr uint32_t kWmFlightScriptCommandLimit = 65536;
// Frames the graphics-set command waits for the frame interrupt before it goes on.
inline constexpr int kWmGraphicsSetFrameLimit = 120;
// The bank byte of script targets: targets are offsets from ROM 0x087A0000.
inline constexpr uint32_t kWmScriptBaseBank = 0xFA;

extern "C" {
// The terrain property words (kWmTerrainTableWords) and the strafe angle offsets by
// direction mask (kWmMoveDirections), constants of the program.
const uint16_t* WmTerrainTable();
const uint16_t* WmMoveDirectionTable();

// One frame of the perspective views: terrain, script or control, heading, view values,
// move, mount collision, altitude.
void WmUpdateFlight();
// The player's input on the flying vehicle or the mount.
void WmControlVehicle();
// Land, dismount, enter a map or start a landing script, by vehicle, terrain and place.
void WmRequestLanding();

// The mount's terrain: the property word under its box (register A), the exempt points,
// the saved position put back, and the sideways slide after a blocked move.
void WmProbeTerrain();
int WmIsProbePointUsed(int x, int y);
void WmRestorePosition();
void WmSlideAlongObstacle();

// The flight script: one frame of commands, then the pad word turned into motion.
void WmRunFlightScript();
void WmApplyScriptPad();
// The game address of the next script byte (pointer + offset as plain integers).
int WmGetScriptAddress();

// Scene routines: circle half-widths for the radius in 0x02000058, the circle's window
// edges, and the 8 KB and 4 KB uploads of the scene buffer 0x7E:2000.
void WmBuildCircleHalfWidths();
void WmBuildCircleWindowLines();
void WmDmaSceneBuffer8K();
void WmDmaSceneBuffer4K();
}

