// Machine services that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "machine/line_tables.h"
#include "machine/port_bridges.h"
#include "machine/rom_patches.h"
#include "machine/screen_setup.h"
#include "machine/sprite_table.h"
#include "machine/text_tables.h"
#include "machine/ui_bridges.h"
#include "machine/vblank.h"

extern "C" {
void EmuConvertTilesTo8bppTable(uint32_t address) { PendingCall("EmuConvertTilesTo8bppTable", 0, {address}); }
void EmuSetupEndingFloor() { PendingCall("EmuSetupEndingFloor", 0); }
void EmuUpdateEndingFloor() { PendingCall("EmuUpdateEndingFloor", 0); }
void EmuSetEndingDisplay() { PendingCall("EmuSetEndingDisplay", 0); }
void EmuBuildEndingFloorLines() { PendingCall("EmuBuildEndingFloorLines", 0); }
void EmuSetupDemoFloor(uint32_t type) { PendingCall("EmuSetupDemoFloor", 0, {type}); }
void EmuUpdateDemoFloor() { PendingCall("EmuUpdateDemoFloor", 0); }
void EmuSetDemoDisplay() { PendingCall("EmuSetDemoDisplay", 0); }
void EmuRunCreditsText() { PendingCall("EmuRunCreditsText", 0); }
void EmuRunFinalScreen() { PendingCall("EmuRunFinalScreen", 0); }
}
