// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

extern "C" {
void BGfxRunCommand() { PendingCall("BGfxRunCommand", 0, {EmuGetA()}); }
void BGfxMakeColourSteps() { PendingCall("BGfxMakeColourSteps", 0, {EmuMapRead16(0x0200002C)}); }
void BGfxDarkenColour() { PendingCall("BGfxDarkenColour", 0, {EmuGetA()}); }
void BGfxBitMaskOf() { PendingCall("BGfxBitMaskOf", 0, {EmuGetA()}); }
void BAnimRandom() { PendingCall("BAnimRandom", 0); }
void BAnimMultiply8x8() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimMultiply8x8", 0, {EmuGetA()}))); }
void BGfxRedrawOnChange() { EmuSetA(static_cast<uint32_t>(PendingCall("BGfxRedrawOnChange", 0))); }
void BGfxFrameUpdate() { PendingCall("BGfxFrameUpdate", 0); }
void BGfxWaitFrame() { PendingCall("BGfxWaitFrame", 0); }
void BGfxDmaToVram() {
    PendingCall("BGfxDmaToVram", 0, {EmuGetY(), EmuGetX(), EmuGetA() & 0xFF, EmuMapRead16(0x02000036)});
}
void BGfxQueueVramTransfer() { PendingCall("BGfxQueueVramTransfer", 0, {EmuGetA() & 0xFF, EmuGetX(), EmuGetY()}); }
void BGfxNumberToDigits() { PendingCall("BGfxNumberToDigits", 0, {EmuGetX()}); }
void BFxClearMapBuffer() { PendingCall("BFxClearMapBuffer", 0); }
void BFxCopyBattlePalette() { PendingCall("BFxCopyBattlePalette", 0); }
void BFxWaitFrames() { PendingCall("BFxWaitFrames", 0, {EmuGetA() & 0xFF}); }
void BAnimBlendPalette() { PendingCall("BAnimBlendPalette", 0, {EmuMapRead16(0x02000010), EmuMapRead8(0x02000014)}); }
void BAnimInitFigureTables() { PendingCall("BAnimInitFigureTables", 0, {EmuGetA() & 0xFF, EmuMapRead16(0x02000010)}); }
}
