// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_state.h"

extern "C" {
void BGfxRunCommand() { PendingCall("BGfxRunCommand", 0, {EmuGetA()}); }
void BGfxFrameUpdate() { PendingCall("BGfxFrameUpdate", 0); }
void BGfxStepFrameEffects() { PendingCall("BGfxStepFrameEffects", 0); }
}
