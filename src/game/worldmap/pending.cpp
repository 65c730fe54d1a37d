// World-map routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"

extern "C" {
void WmDrawSpecialSprites(int pass) { PendingCall("WmDrawSpecialSprites", 0, {pass}); }
void WmDrawRailTrack() { PendingCall("WmDrawRailTrack", 0); }
}
#include "game/worldmap/worldmap_core.h"
extern "C" {
}
extern "C" {
WmSpecialSpriteSlotRecord WmSpecialSpriteSlot[8] = {};
int32_t WmPartySpriteIndex = -1;
int32_t WmObjectSpriteIndex = -1;
}
#include "game/worldmap/worldmap_entry.h"
extern "C" {
int WmRunFlightView() { return static_cast<int>(PendingCall("WmRunFlightView", 0)); }
int WmRunRidingView() { return static_cast<int>(PendingCall("WmRunRidingView", 0)); }
int WmRunSmallMapView() { return static_cast<int>(PendingCall("WmRunSmallMapView", 0)); }
}
extern "C" {
void WmUpdateGroundTravel() { PendingCall("WmUpdateGroundTravel", 0); }
}
#include "game/worldmap/scene_programs.h"
extern "C" {
void WmUpdateObjects() { PendingCall("WmUpdateObjects", 0); }
void WmBuildCircleHalfWidths() { PendingCall("WmBuildCircleHalfWidths", 0); }
void WmBuildCircleWindowLines() { PendingCall("WmBuildCircleWindowLines", 0); }
void WmDmaSceneBuffer8K() { PendingCall("WmDmaSceneBuffer8K", 0); }
void WmDmaSceneBuffer4K() { PendingCall("WmDmaSceneBuffer4K", 0); }
}
#include "game/worldmap/worldmap_objects.h"
// The special sprite services the sequence objects call, built with the object list.
extern "C" {
int32_t WmSpriteBackFlag = 0;
int WmSetSpecialSprite(int slot, int kind, int spriteId, int x, int y, float scale) {
    return static_cast<int>(PendingCall("WmSetSpecialSprite", 0, {slot, kind, spriteId, x, y}));
}
void WmSetObjectSprite(int sheet, int frame, int x, int y, float scale) {
    PendingCall("WmSetObjectSprite", 0, {sheet, frame, x, y});
}
int WmSelectVehicleSheet() { return static_cast<int>(PendingCall("WmSelectVehicleSheet", 236)); }
void WmPlaceParkedVehicle(int frame, int height) { PendingCall("WmPlaceParkedVehicle", 0, {frame, height}); }
}
