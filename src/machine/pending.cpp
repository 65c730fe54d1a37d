// Machine services that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "machine/line_tables.h"
#include "machine/port_bridges.h"
#include "machine/screen_setup.h"
#include "machine/sprite_table.h"
#include "machine/text_tables.h"
#include "machine/vblank.h"

extern "C" {
void EmuSwapLineTables() { PendingCall("EmuSwapLineTables", 0); }
void EmuInitLineTables() { PendingCall("EmuInitLineTables", 0); }
void EmuResetPolygonWindow() { PendingCall("EmuResetPolygonWindow", 0); }
void EmuInitTextTables() { PendingCall("EmuInitTextTables", 0); }
void EmuSetKeyRepeatMask(uint32_t mask) { PendingCall("EmuSetKeyRepeatMask", 0, {mask}); }
void EmuResetDisplayState() { PendingCall("EmuResetDisplayState", 0); }
void EmuInstallInterrupts() { PendingCall("EmuInstallInterrupts", 0); }
void EmuSuppressVirtualPad() { PendingCall("EmuSuppressVirtualPad", 0); }
void EmuRunStartLogo() { PendingCall("EmuRunStartLogo", 0); }
void EmuConvertOamTable(uint32_t source, uint32_t count) { PendingCall("EmuConvertOamTable", 0, {source, count}); }
int EmuGetBlowIconKeyMode() { return static_cast<int>(PendingCall("EmuGetBlowIconKeyMode", 0)); }
// Storage owned by the emulated VBlank work; it moves there when that is built.
uint32_t EmuFrameCounter = 0;
}
