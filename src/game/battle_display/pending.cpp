// Battle display routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

extern "C" {
void BAnimLowestBitIndex() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimLowestBitIndex", 0, {EmuGetA() & 0xFF}))); }
void BFxSequenceHook() { PendingCall("BFxSequenceHook", 0); }
void BAnimRandom() { PendingCall("BAnimRandom", 0); }
void BFxClearTextBuffers() { PendingCall("BFxClearTextBuffers", 0); }
void BAnimScalePalette() { PendingCall("BAnimScalePalette", 0, {EmuMapRead16(0x02000018), EmuMapRead16(0x0200001A)}); }
void BAnimInitFigureTables() { PendingCall("BAnimInitFigureTables", 0, {EmuGetA() & 0xFF, EmuMapRead16(0x02000010)}); }
void BAnimRequestSoundEffect() { PendingCall("BAnimRequestSoundEffect", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000010)}); }
void BAnimPrepareBlend() { PendingCall("BAnimPrepareBlend", 0); }
void BAnimBlendColour() { PendingCall("BAnimBlendColour", 0, {EmuGetA()}); }
void BAnimMultiply8x16() { PendingCall("BAnimMultiply8x16", 0, {EmuMapRead8(0x02000022), EmuMapRead16(0x02000024)}); }
void BAnimMultiply8x8() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimMultiply8x8", 0, {EmuGetA()}))); }
void BFxClearActionDisplayRecord() { PendingCall("BFxClearActionDisplayRecord", 0); }
void BFxStartMagicEffect() { PendingCall("BFxStartMagicEffect", 0, {EmuMapRead16(0x0200001E)}); }
void BFxClearAnimSlotArrays() { PendingCall("BFxClearAnimSlotArrays", 0); }
void BFxShowBattleMessage() { PendingCall("BFxShowBattleMessage", 0); }
void BAnimFindEntryIndex() { PendingCall("BAnimFindEntryIndex", 0, {EmuGetA() & 0xFF}); }
void BAnimPlay() { PendingCall("BAnimPlay", 0); }
void BAnimScaledSineByte() { PendingCall("BAnimScaledSineByte", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000024)}); }
void BAnimUpdateFigureOrder() { PendingCall("BAnimUpdateFigureOrder", 0); }
void BGfxBuildWaveTables() { PendingCall("BGfxBuildWaveTables", 0); }
void BAnimBlendBgPalettes() { PendingCall("BAnimBlendBgPalettes", 0, {EmuMapRead8(0x02000014), EmuMapRead8(0x02000016), EmuMapRead8(0x02000018)}); }
void BAnimSetUpLine() { PendingCall("BAnimSetUpLine", 0, {EmuMapRead8(0x0200611F), EmuMapRead8(0x02006120), EmuMapRead8(0x02006121), EmuMapRead8(0x02006122)}); }
void BAnimBlendPalette() { PendingCall("BAnimBlendPalette", 0, {EmuMapRead16(0x02000010), EmuMapRead8(0x02000014)}); }
void BFxClearMessageTileBuffer() { PendingCall("BFxClearMessageTileBuffer", 0); }
void BFxUploadMessageTileBuffer() { PendingCall("BFxUploadMessageTileBuffer", 0); }
void BFxSetTopColourRamp() { PendingCall("BFxSetTopColourRamp", 0); }
void BFxClearTopColourRamp() { PendingCall("BFxClearTopColourRamp", 0); }
void BFxRunAttackStep() { PendingCall("BFxRunAttackStep", 0, {EmuGetA(), EmuMapRead16(0x02000076)}); }
void BAnimCurrentSubject() { PendingCall("BAnimCurrentSubject", 0); }
void BAnimSelectEffectSide() { PendingCall("BAnimSelectEffectSide", 0); }
void BAnimGetAlternateSubject() { PendingCall("BAnimGetAlternateSubject", 0); }
void BAnimRaiseSpritePriority() { PendingCall("BAnimRaiseSpritePriority", 0); }
void BAnimScaledSine() { PendingCall("BAnimScaledSine", 0, {EmuGetA() & 0xFF, EmuMapRead16(0x02000024)}); }
void BFxTargetAnchorPosition() { PendingCall("BFxTargetAnchorPosition", 0, {EmuGetX()}); }
void BFxSubjectAnchorPosition() { PendingCall("BFxSubjectAnchorPosition", 0, {EmuGetX()}); }
void BFxDrawMaskedMonsterImages() { PendingCall("BFxDrawMaskedMonsterImages", 0, {EmuGetA() & 0xFF}); }
void BAnimFlipFigure() { PendingCall("BAnimFlipFigure", 0, {EmuGetA() & 0xFF}); }
void BFxClearTextBufferA() { PendingCall("BFxClearTextBufferA", 0); }
void BFxDrawMonsterImages() { PendingCall("BFxDrawMonsterImages", 0, {EmuMapRead8(0x02000024)}); }
void BAnimStepTint() { PendingCall("BAnimStepTint", 0, {EmuGetX()}); }
void BGfxLoadPicturePaletteRow3() { PendingCall("BGfxLoadPicturePaletteRow3", 0, {EmuMapRead16(0x0200613C)}); }
// Effect start and playback, the main attack animation and the record test.
void BFxPlayAttackAnimation() { PendingCall("BFxPlayAttackAnimation", 0); }
void BFxRecordHasData() {
    const bool any = PendingCall("BFxRecordHasData", 0) != 0;
    emu::Put<16>(emu::kY, 12);
    any ? emu::Sec() : emu::Clc();
}
}
