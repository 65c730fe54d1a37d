// Battle effects: the routines the battle menu uses.
#pragma once

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with the blank tile word.
void BFxClearMapBuffer();
// The battle text buffer filled with the blank tile word and uploaded.
void BFxClearTextBuffers();
// The 12 monster display flag bytes saved aside, and put back.
void BFxSaveDisplayFlags();
void BFxRestoreDisplayFlags();
}
