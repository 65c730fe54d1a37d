// World-map routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"

extern "C" {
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
// The sequence object types and the vehicle sheet flag's storage, built elsewhere.
#include "game/worldmap/worldmap_objects.h"
extern "C" {
int32_t WmVehicleVariantFlag = 0;
void WmUpdateVehicleLiftOffObject() { PendingCall("WmUpdateVehicleLiftOffObject", 0, {6}); }
void WmUpdateVehicleArrivalObject() { PendingCall("WmUpdateVehicleArrivalObject", 0, {7}); }
void WmUpdateVehicleDepartureObject() { PendingCall("WmUpdateVehicleDepartureObject", 0, {8}); }
void WmUpdateVehicleTouchDownObject() { PendingCall("WmUpdateVehicleTouchDownObject", 0, {9}); }
void WmUpdateDismountObject() { PendingCall("WmUpdateDismountObject", 0, {10}); }
void WmEndDismountObject() { PendingCall("WmEndDismountObject", 0, {11}); }
void WmStartSteeredFlyerObject() { PendingCall("WmStartSteeredFlyerObject", 0, {12}); }
void WmUpdateSteeredFlyerObject() { PendingCall("WmUpdateSteeredFlyerObject", 0, {13}); }
void WmStartEmergingFigureObject() { PendingCall("WmStartEmergingFigureObject", 0, {14}); }
void WmUpdateEmergingFigureObject() { PendingCall("WmUpdateEmergingFigureObject", 0, {15}); }
void WmStartShakingVehicleObject() { PendingCall("WmStartShakingVehicleObject", 0, {16}); }
void WmUpdateShakingVehicleObject() { PendingCall("WmUpdateShakingVehicleObject", 0, {17}); }
void WmStartFlyerObject() { PendingCall("WmStartFlyerObject", 0, {18}); }
void WmUpdateFlyerObject() { PendingCall("WmUpdateFlyerObject", 0, {19}); }
void WmUpdateFlyAwayObject() { PendingCall("WmUpdateFlyAwayObject", 0, {20}); }
void WmStartTrailObject() { PendingCall("WmStartTrailObject", 0, {21}); }
void WmUpdateTrailObject() { PendingCall("WmUpdateTrailObject", 0, {22}); }
void WmStartRisingFigureObject() { PendingCall("WmStartRisingFigureObject", 0, {23}); }
void WmUpdateRisingFigureObject() { PendingCall("WmUpdateRisingFigureObject", 0, {24}); }
}
