// World-map routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"

extern "C" {
void WmDrawSpecialSprites(int pass) { PendingCall("WmDrawSpecialSprites", 0, {pass}); }
void WmDrawRailTrack() { PendingCall("WmDrawRailTrack", 0); }
void WmRunSceneFromEvent() { PendingCall("WmRunSceneFromEvent", 0); }
}

extern "C" {
int WmSetPictureSelector(int value) { return static_cast<int>(PendingCall("WmSetPictureSelector", value, {value})); }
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
void WmUpdateObjects() { PendingCall("WmUpdateObjects", 0); }
}
extern "C" {
void WmUpdateGroundTravel() { PendingCall("WmUpdateGroundTravel", 0); }
}
