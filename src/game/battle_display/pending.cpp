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
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

extern "C" {
void BAnimLowestBitIndex() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimLowestBitIndex", 0, {EmuGetA() & 0xFF}))); }
void BAnimRandom() { PendingCall("BAnimRandom", 0); }
void BFxClearTextBuffers() { PendingCall("BFxClearTextBuffers", 0); }
void BAnimScalePalette() { PendingCall("BAnimScalePalette", 0, {EmuMapRead16(0x02000018), EmuMapRead16(0x0200001A)}); }
void BAnimInitFigureTables() { PendingCall("BAnimInitFigureTables", 0, {EmuGetA() & 0xFF, EmuMapRead16(0x02000010)}); }
void BAnimRequestSoundEffect() { PendingCall("BAnimRequestSoundEffect", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000010)}); }
void BAnimPrepareBlend() { PendingCall("BAnimPrepareBlend", 0); }
void BAnimBlendColour() { PendingCall("BAnimBlendColour", 0, {EmuGetA()}); }
void BAnimMultiply8x16() { PendingCall("BAnimMultiply8x16", 0, {EmuMapRead8(0x02000022), EmuMapRead16(0x02000024)}); }
void BAnimMultiply8x8() { EmuSetA(static_cast<uint32_t>(PendingCall("BAnimMultiply8x8", 0, {EmuGetA()}))); }
void BFxClearAnimSlotArrays() { PendingCall("BFxClearAnimSlotArrays", 0); }
void BAnimFindEntryIndex() { PendingCall("BAnimFindEntryIndex", 0, {EmuGetA() & 0xFF}); }
void BAnimPlay() { PendingCall("BAnimPlay", 0); }
void BAnimScaledSineByte() { PendingCall("BAnimScaledSineByte", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000024)}); }
void BAnimFillVramZero() { PendingCall("BAnimFillVramZero", 0, {EmuGetX(), EmuGetY()}); }
void BAnimUpdateFigureOrder() { PendingCall("BAnimUpdateFigureOrder", 0); }
void BGfxBuildWaveTables() { PendingCall("BGfxBuildWaveTables", 0); }
void BAnimBlendBgPalettes() { PendingCall("BAnimBlendBgPalettes", 0, {EmuMapRead8(0x02000014), EmuMapRead8(0x02000016), EmuMapRead8(0x02000018)}); }
void BAnimSetUpLine() { PendingCall("BAnimSetUpLine", 0, {EmuMapRead8(0x0200611F), EmuMapRead8(0x02006120), EmuMapRead8(0x02006121), EmuMapRead8(0x02006122)}); }
void BAnimBlendPalette() { PendingCall("BAnimBlendPalette", 0, {EmuMapRead16(0x02000010), EmuMapRead8(0x02000014)}); }
void BAnimMonochromeEffectColours() { PendingCall("BAnimMonochromeEffectColours", 0); }
void BAnimLoadEffectMapRecord() { PendingCall("BAnimLoadEffectMapRecord", 0, {EmuGetX()}); }
void BAnimSubjectMirror() { PendingCall("BAnimSubjectMirror", 0); }
void BAnimEffectLayerScroll() { PendingCall("BAnimEffectLayerScroll", 0); }
void BAnimEffectTileNumber() { PendingCall("BAnimEffectTileNumber", 0, {EmuGetA() & 0xFF}); }
void BAnimClearEffectTileMap() { PendingCall("BAnimClearEffectTileMap", 0); }
void BAnimLoadEffectPaletteHigh() { PendingCall("BAnimLoadEffectPaletteHigh", 0, {EmuGetA() & 0xFF}); }
void BAnimLoadEffectPaletteLow() { PendingCall("BAnimLoadEffectPaletteLow", 0, {EmuGetA() & 0xFF}); }
void BAnimCurrentSubject() { PendingCall("BAnimCurrentSubject", 0); }
void BAnimSelectEffectSide() { PendingCall("BAnimSelectEffectSide", 0); }
void BAnimConvertTileAttribute() { PendingCall("BAnimConvertTileAttribute", 0, {EmuGetA() & 0xFF}); }
void BAnimBuildMaskTiles() { PendingCall("BAnimBuildMaskTiles", 0); }
void BAnimGetAlternateSubject() { PendingCall("BAnimGetAlternateSubject", 0); }
void BAnimRaiseSpritePriority() { PendingCall("BAnimRaiseSpritePriority", 0); }
void BAnimLowerSpritePriority() { PendingCall("BAnimLowerSpritePriority", 0); }
void BAnimLoadEffectPalette() { PendingCall("BAnimLoadEffectPalette", 0, {EmuGetA() & 0xFF}); }
void BAnimScaledSine() { PendingCall("BAnimScaledSine", 0, {EmuGetA() & 0xFF, EmuMapRead16(0x02000024)}); }
void BFxTargetAnchorPosition() { PendingCall("BFxTargetAnchorPosition", 0, {EmuGetX()}); }
void BFxSubjectAnchorPosition() { PendingCall("BFxSubjectAnchorPosition", 0, {EmuGetX()}); }
void BFxDrawMaskedMonsterImages() { PendingCall("BFxDrawMaskedMonsterImages", 0, {EmuGetA() & 0xFF}); }
void BAnimFlipFigure() { PendingCall("BAnimFlipFigure", 0, {EmuGetA() & 0xFF}); }
void BFxClearTextBufferA() { PendingCall("BFxClearTextBufferA", 0); }
void BFxDrawMonsterImages() { PendingCall("BFxDrawMonsterImages", 0, {EmuMapRead8(0x02000024)}); }
// The main attack animation.
void BFxPlayAttackAnimation() { PendingCall("BFxPlayAttackAnimation", 0); }
}
