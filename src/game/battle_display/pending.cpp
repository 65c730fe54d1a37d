// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"

extern "C" {
void BGfxRunCommand() { PendingCall("BGfxRunCommand", 0, {EmuGetA()}); }
void BGfxWaitFrame() { PendingCall("BGfxWaitFrame", 0); }
void BGfxDmaToVram() { PendingCall("BGfxDmaToVram", 0, {EmuGetA() & 0xFF, EmuGetX(), EmuGetY()}); }
void BGfxQueueVramTransfer() { PendingCall("BGfxQueueVramTransfer", 0, {EmuGetA() & 0xFF, EmuGetX(), EmuGetY()}); }
void BFxClearMapBuffer() { PendingCall("BFxClearMapBuffer", 0); }
}
