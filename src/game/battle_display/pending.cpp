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
void BAnimSetUpLine() { PendingCall("BAnimSetUpLine", 0, {EmuMapRead8(0x0200611F), EmuMapRead8(0x02006120), EmuMapRead8(0x02006121), EmuMapRead8(0x02006122)}); }
void BFxClearMessageTileBuffer() { PendingCall("BFxClearMessageTileBuffer", 0); }
void BFxUploadMessageTileBuffer() { PendingCall("BFxUploadMessageTileBuffer", 0); }
void BFxSetTopColourRamp() { PendingCall("BFxSetTopColourRamp", 0); }
void BFxClearTopColourRamp() { PendingCall("BFxClearTopColourRamp", 0); }
void BFxRunAttackStep() { PendingCall("BFxRunAttackStep", 0, {EmuGetA(), EmuMapRead16(0x02000076)}); }
// The record test.
void BAnimStepTint() { PendingCall("BAnimStepTint", 0, {EmuGetX()}); }
// Effect start and playback, the main attack animation and the record test.
void BFxRecordHasData() {
    const bool any = PendingCall("BFxRecordHasData", 0) != 0;
    emu::Put<16>(emu::kY, 12);
    any ? emu::Sec() : emu::Clc();
}
// Afterimages and layer counts, picture palette rows, take-overs, the mode-7 layer, the
// subject and window handlers.
}
// The main attack animation's neighbours: figure gathering, weapon mode, step count.
extern "C" {
void BFxCountSubjectStep() { PendingCall("BFxCountSubjectStep", 0); }
}
