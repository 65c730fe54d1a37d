// Machine services that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "machine/line_tables.h"
#include "machine/message_hooks.h"
#include "machine/port_bridges.h"
#include "machine/rom_patches.h"
#include "machine/screen_setup.h"
#include "machine/sprite_table.h"
#include "machine/text_tables.h"
#include "machine/ui_bridges.h"
#include "machine/vblank.h"

extern "C" {
void EmuApplyTimedLineWritesToBoth() { PendingCall("EmuApplyTimedLineWritesToBoth", 0); }
}
extern "C" void EmuSetMessageStartParams(int a, int b) { PendingCall("EmuSetMessageStartParams", 0, {a, b}); }
extern "C" void EmuNotifyNamePlate(int value) { PendingCall("EmuNotifyNamePlate", 0, {value}); }
extern "C" int EmuGetMessageDriverState() { return static_cast<int>(PendingCall("EmuGetMessageDriverState", 0)); }
