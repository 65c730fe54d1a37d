// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"

extern "C" {
void BGfxRunCommand() { PendingCall("BGfxRunCommand", 0, {EmuGetA()}); }
void BGfxDmaToVram() {
    PendingCall("BGfxDmaToVram", 0, {EmuGetY(), EmuGetX(), EmuGetA() & 0xFF, EmuMapRead16(0x02000036)});
}
void BGfxNumberToDigits() { PendingCall("BGfxNumberToDigits", 0, {EmuGetX()}); }
void BAnimMultiply8x8() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimMultiply8x8", 0, {EmuGetA()}))); }
}
