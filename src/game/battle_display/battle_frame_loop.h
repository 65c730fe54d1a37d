// The battle frame loop: one battle frame, and the copies to video memory it serves.
#pragma once

extern "C" {
// Runs one battle frame: latches, ends the emulated frame, the frame update, the window
// modes, the member menu start, the window refresh and the battle logic step. X and Y
// are the same on return.
void BGfxWaitFrame();
// Copies a block to video memory at once: VRAM word address Y, source X in bank A, byte
// count from the direct-page word 0x02000036.
void BGfxDmaToVram();
}
