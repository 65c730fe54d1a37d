// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/battle_graphics_entries.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

extern "C" {
void BGfxBitMaskOf() { PendingCall("BGfxBitMaskOf", 0, {EmuGetA()}); }
void BAnimRandom() { PendingCall("BAnimRandom", 0); }
void BFxClearTextBuffers() { PendingCall("BFxClearTextBuffers", 0); }
void BFxSaveDisplayFlags() { PendingCall("BFxSaveDisplayFlags", 0); }
void BFxRestoreDisplayFlags() { PendingCall("BFxRestoreDisplayFlags", 0); }
void BGfxClearTextBufferB() { PendingCall("BGfxClearTextBufferB", 0); }
void BGfxUploadTextBuffer() { PendingCall("BGfxUploadTextBuffer", 0); }
void BAnimScalePalette() { PendingCall("BAnimScalePalette", 0, {EmuMapRead16(0x02000018), EmuMapRead16(0x0200001A)}); }
void BAnimInitFigureTables() { PendingCall("BAnimInitFigureTables", 0, {EmuGetA() & 0xFF, EmuMapRead16(0x02000010)}); }
void BAnimRequestSoundEffect() { PendingCall("BAnimRequestSoundEffect", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000010)}); }
void BAnimPrepareBlend() { PendingCall("BAnimPrepareBlend", 0); }
void BAnimBlendColour() { PendingCall("BAnimBlendColour", 0, {EmuGetA()}); }
void BAnimMultiply8x16() { PendingCall("BAnimMultiply8x16", 0, {EmuMapRead8(0x02000022), EmuMapRead16(0x02000024)}); }
void BGfxApplyBattleStartRecord() { PendingCall("BGfxApplyBattleStartRecord", 0); }
void BAnimMultiply8x8() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimMultiply8x8", 0, {EmuGetA()}))); }
void BGfxQueueVramTransfer() { PendingCall("BGfxQueueVramTransfer", 0, {EmuGetA() & 0xFF, EmuGetX(), EmuGetY()}); }
void BGfxNumberToDigits() { PendingCall("BGfxNumberToDigits", 0, {EmuGetX()}); }
void BGfxServeVramTransfer() { PendingCall("BGfxServeVramTransfer", 0); }
void BGfxLatchPartyFigures() { PendingCall("BGfxLatchPartyFigures", 0); }
void BGfxUpdatePartyGraphics() { PendingCall("BGfxUpdatePartyGraphics", 0); }
void BGfxRunPendingPartyEffect() { PendingCall("BGfxRunPendingPartyEffect", 0); }
void BFxClearMapBuffer() { PendingCall("BFxClearMapBuffer", 0); }
void BFxCopyBattlePalette() { PendingCall("BFxCopyBattlePalette", 0); }
void BGfxRunDisplayCommand() { PendingCall("BGfxRunDisplayCommand", 0, {EmuGetA(), EmuMapRead16(0x02000076)}); }
void BFxClearActionDisplayRecord() { PendingCall("BFxClearActionDisplayRecord", 0); }
void BFxLoadEffectLayout() { PendingCall("BFxLoadEffectLayout", 0, {EmuGetX()}); }
void BFxStartMagicEffect() { PendingCall("BFxStartMagicEffect", 0, {EmuMapRead16(0x0200001E)}); }
void BFxResetPaletteEffects() { PendingCall("BFxResetPaletteEffects", 0); }
void BFxClearSpriteTables() { PendingCall("BFxClearSpriteTables", 0); }
void BFxClearAnimSlotArrays() { PendingCall("BFxClearAnimSlotArrays", 0); }
void BFxResetEffectFigures() { PendingCall("BFxResetEffectFigures", 0); }
void BFxDrawMessageFrame() { PendingCall("BFxDrawMessageFrame", 0); }
void BFxShowBattleMessage() { PendingCall("BFxShowBattleMessage", 0); }
void BFxWaitMessageDelay() { PendingCall("BFxWaitMessageDelay", 0); }
void BFxOpenMessageWindow() { PendingCall("BFxOpenMessageWindow", 0); }
void BFxSetTextTarget() { PendingCall("BFxSetTextTarget", 0); }
void BAnimFindEntryIndex() { PendingCall("BAnimFindEntryIndex", 0, {EmuGetA() & 0xFF}); }
void BAnimPlay() { PendingCall("BAnimPlay", 0); }
void BGfxSetUpScreen() { PendingCall("BGfxSetUpScreen", 0); }
void BGfxResetFigureTables() { PendingCall("BGfxResetFigureTables", 0); }
void BAnimUpdateFigureOrder() { PendingCall("BAnimUpdateFigureOrder", 0); }
void BFxWaitFrames() { PendingCall("BFxWaitFrames", 0, {EmuGetA() & 0xFF}); }
void BAnimBlendPalette() { PendingCall("BAnimBlendPalette", 0, {EmuMapRead16(0x02000010), EmuMapRead8(0x02000014)}); }
}
