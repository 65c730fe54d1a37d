// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_graphics_entries.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

extern "C" {
void BGfxRunCommand() { PendingCall("BGfxRunCommand", 0, {EmuGetA()}); }
void BGfxStageFigurePose() { PendingCall("BGfxStageFigurePose", 0, {EmuGetA()}); }
void BGfxSetFigureStatusColours() { PendingCall("BGfxSetFigureStatusColours", 0, {EmuGetA(), EmuGetY()}); }
void BGfxTintFigureByFrame() { PendingCall("BGfxTintFigureByFrame", 0, {EmuGetA(), EmuGetY()}); }
void BGfxTintFigureByWipe() { PendingCall("BGfxTintFigureByWipe", 0, {EmuGetA(), EmuGetY()}); }
void BGfxBitMaskOf() { PendingCall("BGfxBitMaskOf", 0, {EmuGetA()}); }
void BAnimRandom() { PendingCall("BAnimRandom", 0); }
void BAnimMultiply8x8() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimMultiply8x8", 0, {EmuGetA()}))); }
void BGfxDmaToVram() {
    PendingCall("BGfxDmaToVram", 0, {EmuGetY(), EmuGetX(), EmuGetA() & 0xFF, EmuMapRead16(0x02000036)});
}
void BGfxQueueVramTransfer() { PendingCall("BGfxQueueVramTransfer", 0, {EmuGetA() & 0xFF, EmuGetX(), EmuGetY()}); }
void BGfxNumberToDigits() { PendingCall("BGfxNumberToDigits", 0, {EmuGetX()}); }
void BGfxServeVramTransfer() { PendingCall("BGfxServeVramTransfer", 0); }
void BGfxServeSoundRequests() { PendingCall("BGfxServeSoundRequests", 0); }
void BGfxLatchPartyFigures() { PendingCall("BGfxLatchPartyFigures", 0); }
void BGfxUpdatePartyGraphics() { PendingCall("BGfxUpdatePartyGraphics", 0); }
void BGfxRunPendingPartyEffect() { PendingCall("BGfxRunPendingPartyEffect", 0); }
void BFxClearMapBuffer() { PendingCall("BFxClearMapBuffer", 0); }
}
