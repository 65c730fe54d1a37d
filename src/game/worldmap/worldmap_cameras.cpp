// The per-frame camera updates of the world map's views: the per-line scale tables, then
// the renderer's camera. The native calls keep the caller's zero source and flags, so a
// view's registers and flags are as they were after the update.
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/cpu_state.h"
#include "native/worldmap_view.h"

namespace {

void KeepingFlags(void (*routine)()) {
    EmuPushValue(static_cast<int32_t>(EmuZeroSource));
    EmuPushValue(static_cast<int32_t>(EmuFlags));
    routine();
    EmuFlags = static_cast<uint32_t>(EmuPopValue());
    EmuZeroSource = static_cast<uint32_t>(EmuPopValue());
}

}  // namespace

extern "C" {

void WmUpdateAerialView() {
    KeepingFlags(&NFldBuildPerspectiveScales);
    KeepingFlags(&NFldSetAerialCamera);
}

void WmUpdateGroundView() {
    KeepingFlags(&NFldBuildFlatScales);
    KeepingFlags(&NFldSetGroundCamera);
}

}  // extern "C"
