// The battle frame loop: frame wait, display command entry, ready queue and frame update.
//
// Translated routines: they work on the emulated registers.
#pragma once

extern "C" {
// Runs one battle frame: latches, ends the emulated frame, the frame update, the window
// modes, the member menu start, the window refresh and the battle logic step. X and Y
// are the same on return.
void BGfxWaitFrame();
// One battle frame of the full kind: the party display values are copied and the figure
// sheets, monster vanishing and frame update steps run as well.
void BGfxWaitFrameFull();
// Redraws the battle menu windows' name list after a change of the listed party members.
void BGfxRedrawNameList();
// The per-frame battle display update after the emulated frame has ended: window and row
// uploads, line steps, one step of the battle menu, one pending sound.
void BGfxFrameUpdate();
// Compares the displayed status bytes with the battle's; on a difference (unless the
// display is busy) redraws the battle windows and waits a battle frame. A = 0 when nothing
// changed; A, X and Y are not kept.
void BGfxRedrawOnChange();
// The battle start record of the current battle, when it has one: events, flags, music.
void BGfxApplyBattleStartRecord();
}  // extern "C"
