// The world map's four object slots and the routines of their 25 object types, the
// eight special sprite slots the objects fill, and the party's on-foot sprite.
#pragma once

#include <cstdint>

#include "game/worldmap/world_travel.h"
#include "wram/worldmap.h"

// The four object slots: slot i is the word at kWmObjectSlots + 2i; 0 is free (the
// world map's kWmObjectList and its count).
inline constexpr uint32_t kWmObjectSlots = wram::wm::kWmObjectList;
inline constexpr uint32_t kWmObjectSlotCount = wram::wm::kWmObjectSlots;

// The only kind of special sprite the draw hook draws.
inline constexpr int32_t kWmSpecialSpriteKind = 18;

extern "C" {
// ---- The object list ------------------------------------------------------------------

// Empties the special sprite table and runs every occupied slot once (argument 1).
void WmUpdateObjects();
// As WmUpdateObjects; the argument decides whether the sprites placed by the vehicle
// object survive the draw pass (0: they stay until placed again).
void WmWalkObjectList(int argument);
// Translated: runs the routine of type X / 2 (X = type * 2) and records the type as the
// current world-map object type; any type outside 1-25 runs nothing.
void WmRunObjectHandler();

// ---- Object types (translated; entered with A = X = type * 2) --------------------------

void WmUpdateFlyingVehicleObject();     // 1
void WmUpdateMountObject();             // 2
void WmUpdateGroundPartyObject();       // 3
void WmUpdateLrSelectObject();          // 4
void WmUpdateScriptSpriteObject();      // 5
void WmUpdateVehicleLiftOffObject();    // 6
void WmUpdateVehicleArrivalObject();    // 7
void WmUpdateVehicleDepartureObject();  // 8
void WmUpdateVehicleTouchDownObject();  // 9
void WmUpdateDismountObject();          // 10
void WmEndDismountObject();             // 11
void WmStartSteeredFlyerObject();       // 12
void WmUpdateSteeredFlyerObject();      // 13
void WmStartEmergingFigureObject();     // 14
void WmUpdateEmergingFigureObject();    // 15
void WmStartShakingVehicleObject();     // 16
void WmUpdateShakingVehicleObject();    // 17
void WmStartFlyerObject();              // 18
void WmUpdateFlyerObject();             // 19
void WmUpdateFlyAwayObject();           // 20
void WmStartTrailObject();              // 21
void WmUpdateTrailObject();             // 22
void WmStartRisingFigureObject();       // 23
void WmUpdateRisingFigureObject();      // 24

// ---- Special sprite slots --------------------------------------------------------------
// The table itself (WmSpecialSpriteSlot, WmPartySpriteIndex, WmObjectSpriteIndex) is
// declared in world_travel.h; WmClearSpecialSpriteSlots (worldmap_sprites.h) empties it.

// Set by each walk: whether the draw pass empties the table after drawing it, and the
// walk's argument, which the vehicle object copies into it.
extern int32_t WmSpriteAutoClear;
extern int32_t WmSpriteAutoClearArg;
// 1: the next scaled figure of sheets 237/239 is drawn behind (depth 245); the draw pass
// clears it after each such figure.
extern int32_t WmSpriteBackFlag;
// Nonzero selects the second vehicle sheet (238); set by the scene programs' setter.
extern int32_t WmVehicleVariantFlag;

// Slot 0-7 := kind, sprite id, x, y, scale (no screen position); answers 1, or 0 for a
// slot outside 0-7.
int WmSetSpecialSprite(int slot, int kind, int spriteId, int x, int y, float scale);
// Fills the lowest empty slot (kind -1); answers its index, or -1 when all are in use.
int WmAddSpecialSprite(int kind, int spriteId, int x, int y, float scale);
// Moves slots index..6 up by one (slot 7 is lost), fills slot index and moves the tracked
// indices at or above it; answers index, or -1 (nothing changed) for a negative index.
int WmInsertSpecialSprite(int index, int kind, int spriteId, int x, int y, float scale);
// Places the tracked object sprite, ordered by y against the party sprite on its first
// placement of the frame, refreshed in place afterwards.
void WmSetObjectSprite(int sheet, int frame, int x, int y, float scale);
// WmSetObjectSprite at a float screen position; with a scale above 0.1 and a screen y
// within +-1000 the slot keeps the float position for the scaled drawing.
void WmSetObjectSpriteAt(int sheet, int frame, float screenX, float screenY, float scale);
// Places the tracked party sprite (the first argument is not used).
void WmSetPartySprite(int unused, int spriteId, int x, int y);
// The vehicle's sprite sheet: 238 for the second vehicle or another world, else 236.
int WmSelectVehicleSheet();

// Translated: the party's walking frame from facing and step, then WmPlacePartySprite.
void WmUpdatePartyWalkFrame();
// Translated: stages and places the party's on-foot sprite.
void WmPlacePartySprite();

// ---- Shared by the ground objects -----------------------------------------------------

// Places the parked vehicle (frame, staged height byte; 120 = on the ground) through the
// 3-D scene's projection of its tile.
void WmPlaceParkedVehicle(int frame, int height);
// Copies sprite palette n (0-7) of the world map's ROM palettes into sprite palettes 0
// and 4 of the palette buffer.
void WmCopyPartyPalette(int n);
}

// The projection WmPlaceParkedVehicle places the vehicle through: the 3-D scene's own
// (GfxWorld3dProjectPoint) unless a test answers it; null restores the scene's.
using WmPointProjector = void (*)(float x, float y, float z, float* screenX, float* screenY);
void WmSetPointProjector(WmPointProjector projector);
