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
void BFxSequenceHook() { PendingCall("BFxSequenceHook", 0); }
void BFxClearActionDisplayRecord() { PendingCall("BFxClearActionDisplayRecord", 0); }
void BFxStartMagicEffect() { PendingCall("BFxStartMagicEffect", 0, {EmuMapRead16(0x0200001E)}); }
void BFxClearAnimSlotArrays() { PendingCall("BFxClearAnimSlotArrays", 0); }
void BFxShowBattleMessage() { PendingCall("BFxShowBattleMessage", 0); }
void BAnimPlay() { PendingCall("BAnimPlay", 0); }
void BAnimScaledSineByte() { PendingCall("BAnimScaledSineByte", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000024)}); }
void BAnimFillVramZero() { PendingCall("BAnimFillVramZero", 0, {EmuGetX(), EmuGetY()}); }
void BGfxBuildWaveTables() { PendingCall("BGfxBuildWaveTables", 0); }
void BAnimSetUpLine() { PendingCall("BAnimSetUpLine", 0, {EmuMapRead8(0x0200611F), EmuMapRead8(0x02006120), EmuMapRead8(0x02006121), EmuMapRead8(0x02006122)}); }
void BFxClearMessageTileBuffer() { PendingCall("BFxClearMessageTileBuffer", 0); }
void BFxUploadMessageTileBuffer() { PendingCall("BFxUploadMessageTileBuffer", 0); }
void BFxSetTopColourRamp() { PendingCall("BFxSetTopColourRamp", 0); }
void BFxClearTopColourRamp() { PendingCall("BFxClearTopColourRamp", 0); }
void BAnimMonochromeEffectColours() { PendingCall("BAnimMonochromeEffectColours", 0); }
void BFxRunAttackStep() { PendingCall("BFxRunAttackStep", 0, {EmuGetA(), EmuMapRead16(0x02000076)}); }
void BAnimLoadEffectMapRecord() { PendingCall("BAnimLoadEffectMapRecord", 0, {EmuGetX()}); }
void BAnimSubjectMirror() { PendingCall("BAnimSubjectMirror", 0); }
void BAnimEffectLayerScroll() { PendingCall("BAnimEffectLayerScroll", 0); }
void BAnimEffectTileNumber() { PendingCall("BAnimEffectTileNumber", 0, {EmuGetA() & 0xFF}); }
void BAnimClearEffectTileMap() { PendingCall("BAnimClearEffectTileMap", 0); }
void BAnimLoadEffectPaletteHigh() { PendingCall("BAnimLoadEffectPaletteHigh", 0, {EmuGetA() & 0xFF}); }
void BAnimLoadEffectPaletteLow() { PendingCall("BAnimLoadEffectPaletteLow", 0, {EmuGetA() & 0xFF}); }
void BAnimConvertTileAttribute() { PendingCall("BAnimConvertTileAttribute", 0, {EmuGetA() & 0xFF}); }
void BAnimBuildMaskTiles() { PendingCall("BAnimBuildMaskTiles", 0); }
void BAnimLoadEffectPalette() { PendingCall("BAnimLoadEffectPalette", 0, {EmuGetA() & 0xFF}); }
// The record test.
// Effect start and playback, the main attack animation and the record test.
void BFxRecordHasData() {
    const bool any = PendingCall("BFxRecordHasData", 0) != 0;
    emu::Put<16>(emu::kY, 12);
    any ? emu::Sec() : emu::Clc();
}
// Afterimages and layer counts, picture palette rows, take-overs, the mode-7 layer, the
// subject and window handlers.
void BGfxMakeFigureAfterimages() { PendingCall("BGfxMakeFigureAfterimages", 0, {EmuGetA() & 0xFF, EmuMapRead8(0x02000026)}); }
void BGfxSetFigureLayerCount() { PendingCall("BGfxSetFigureLayerCount", 0, {EmuGetA() & 0xFF}); }
void BGfxSetTwoFigureLayers() { PendingCall("BGfxSetTwoFigureLayers", 0); }
void BGfxAddAfterimagesByTargets() { PendingCall("BGfxAddAfterimagesByTargets", 0, {EmuGetA() & 0xFF}); }
void BGfxCopyEffectSpriteSlot() { PendingCall("BGfxCopyEffectSpriteSlot", 0); }
void BGfxResetPartyFigurePositions() { PendingCall("BGfxResetPartyFigurePositions", 0); }
void BGfxAddAfterimages5Lag6() { PendingCall("BGfxAddAfterimages5Lag6", 0); }
void BGfxAddAfterimages3NoLag() { PendingCall("BGfxAddAfterimages3NoLag", 0); }
void BGfxAddAfterimages5NoLag() { PendingCall("BGfxAddAfterimages5NoLag", 0); }
void BGfxAddAfterimages3() { PendingCall("BGfxAddAfterimages3", 0, {EmuGetA() & 0xFF}); }
void BGfxAddAfterimages3Lag3() { PendingCall("BGfxAddAfterimages3Lag3", 0); }
void BGfxAddAfterimages7Lag1() { PendingCall("BGfxAddAfterimages7Lag1", 0); }
void BGfxAddAfterimages5() { PendingCall("BGfxAddAfterimages5", 0, {EmuGetA() & 0xFF}); }
void BGfxAddAfterimagesByTargetsLag8() { PendingCall("BGfxAddAfterimagesByTargetsLag8", 0); }
void BGfxLoadPicturePaletteRow11() { PendingCall("BGfxLoadPicturePaletteRow11", 0); }
void BGfxLoadPicturePaletteRow3() { PendingCall("BGfxLoadPicturePaletteRow3", 0); }
void BGfxTakeOverTargetLayer() { PendingCall("BGfxTakeOverTargetLayer", 0); }
void BGfxTakeOverUnsparedTargetLayer() { PendingCall("BGfxTakeOverUnsparedTargetLayer", 0); }
void BGfxSetUpMode7Layer() { PendingCall("BGfxSetUpMode7Layer", 0); }
void BGfxLoadMode7EffectPicture() { PendingCall("BGfxLoadMode7EffectPicture", 0, {EmuGetX(), EmuGetY()}); }
void BGfxRaiseSubjectPriority() { PendingCall("BGfxRaiseSubjectPriority", 0); }
void BGfxSpotlightSubject() { PendingCall("BGfxSpotlightSubject", 0); }
void BGfxHighlightSubject() { PendingCall("BGfxHighlightSubject", 0); }
void BGfxOpenWindowMode3() { PendingCall("BGfxOpenWindowMode3", 0); }
void BGfxOpenTargetWindow() { PendingCall("BGfxOpenTargetWindow", 0); }
void BGfxOpenWindowMode2Masked() { PendingCall("BGfxOpenWindowMode2Masked", 0); }
void BGfxSubjectFirstCopyOffset() {
    emu::Put<16>(emu::kX, static_cast<uint32_t>(PendingCall("BGfxSubjectFirstCopyOffset", 0x10)));
    emu::Put<16>(emu::kA, 0);
}
}
// The main attack animation's neighbours: figure gathering, weapon mode, step count.
extern "C" {
void BFxCountSubjectStep() { PendingCall("BFxCountSubjectStep", 0); }
}
