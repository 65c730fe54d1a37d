// World-map routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"

extern "C" {
void WmDrawSpecialSprites(int pass) { PendingCall("WmDrawSpecialSprites", 0, {pass}); }
void WmDrawRailTrack() { PendingCall("WmDrawRailTrack", 0); }
void WmRunSceneFromEvent() { PendingCall("WmRunSceneFromEvent", 0); }
int WmRunWorldMap(int entry) { return static_cast<int>(PendingCall("WmRunWorldMap", 0, {entry})); }
}

extern "C" {
int WmSetPictureSelector(int value) { return static_cast<int>(PendingCall("WmSetPictureSelector", value, {value})); }
int WmEnterRailRide() { return static_cast<int>(PendingCall("WmEnterRailRide", 0)); }
}
#include "game/worldmap/worldmap_core.h"
extern "C" {
}
extern "C" {
WmSpecialSpriteSlotRecord WmSpecialSpriteSlot[8] = {};
int32_t WmPartySpriteIndex = -1;
int32_t WmObjectSpriteIndex = -1;
}
#include "game/worldmap/flight_travel.h"
#include "machine/cpu_state.h"
// Scene programs of the flight script: each records the X it was started with.
extern "C" {
void WmRunFlybyScene() { PendingCall("WmRunFlybyScene", 0, {EmuGetX()}); }
void WmRunShakeScene() { PendingCall("WmRunShakeScene", 0, {EmuGetX()}); }
void WmRunShakeSceneEntry() { PendingCall("WmRunShakeSceneEntry", 0, {EmuGetX()}); }
void WmSplitPaletteColours() { PendingCall("WmSplitPaletteColours", 0, {EmuGetX()}); }
void WmRunDomeScene() { PendingCall("WmRunDomeScene", 0, {EmuGetX()}); }
void WmRunCircleScene() { PendingCall("WmRunCircleScene", 0, {EmuGetX()}); }
void WmRunCruiseScene() { PendingCall("WmRunCruiseScene", 0, {EmuGetX()}); }
void WmRunPathScene() { PendingCall("WmRunPathScene", 0, {EmuGetX()}); }
void WmRunBeamScene() { PendingCall("WmRunBeamScene", 0, {EmuGetX()}); }
void WmSetVehicleVariantFlag(int value) { PendingCall("WmSetVehicleVariantFlag", 0, {value}); }
}
