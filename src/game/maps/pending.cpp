// Map loading routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"

extern "C" {
void MapSetLayerScrollRegisters() { PendingCall("MapSetLayerScrollRegisters", 0); }
void MapLoadBgGraphicsSets() { PendingCall("MapLoadBgGraphicsSets", 0); }
// Steps of the map load that other work builds.
void MapSetLayerSizes() { PendingCall("MapSetLayerSizes", 0); }
void MapClampEntryPosition() { PendingCall("MapClampEntryPosition", 0); }
void MapUnpackLayerMap() { PendingCall("MapUnpackLayerMap", 0, {EmuGetA() & 0xFF, EmuGetX()}); }
void MapMarkOpenedTreasures() { PendingCall("MapMarkOpenedTreasures", 0); }
void MapDrawInitialScreen() { PendingCall("MapDrawInitialScreen", 0); }
void MapSetUpFieldHdma() { PendingCall("MapSetUpFieldHdma", 0); }
void MapLoadBg3Graphics() { PendingCall("MapLoadBg3Graphics", 0); }
void MapLoadBgPalette() { PendingCall("MapLoadBgPalette", 0); }
void MapLoadFormationTables() { PendingCall("MapLoadFormationTables", 0); }
void MapLoadTileProperties() { PendingCall("MapLoadTileProperties", 0); }
void MapLoadSpritePalette() { PendingCall("MapLoadSpritePalette", 0); }
void MapLoadBgAnimations() { PendingCall("MapLoadBgAnimations", 0); }
void MapLoadPaletteAnimation() { PendingCall("MapLoadPaletteAnimation", 0); }
void MapSetUpMapObjects() { PendingCall("MapSetUpMapObjects", 0); }
void MapShowMapName() { PendingCall("MapShowMapName", 0); }
void MapSetUpWindowGraphics() { PendingCall("MapSetUpWindowGraphics", 0); }
void MapLoadOverlaySprites() { PendingCall("MapLoadOverlaySprites", 0); }
void MapResetObjectGraphics() { PendingCall("MapResetObjectGraphics", 0); }
void MapLoadObjectSprites() { PendingCall("MapLoadObjectSprites", 0); }
void MapSetUpFacePortrait() { PendingCall("MapSetUpFacePortrait", 0); }
void MapBuildObjectGrid() { PendingCall("MapBuildObjectGrid", 0); }
}
