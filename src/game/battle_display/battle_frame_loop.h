// The battle frame: the frame wait and the per-frame display update.
//
// Translated routines: they work on the emulated registers.
#pragma once

extern "C" {
// The per-frame battle display update after the emulated frame has ended: window and row
// uploads, line steps, one step of the battle menu, one pending sound.
void BGfxFrameUpdate();
}
