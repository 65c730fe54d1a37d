// Battle effects: the routines the battle menu uses.
#pragma once

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with the blank tile word.
void BFxClearMapBuffer();
// The battle palette copied to its copy (0x02007DD4 to 0x02007BD4), the flags kept.
void BFxCopyBattlePalette();
// A (8-bit) = frames: that many battle frame waits; A and X kept.
void BFxWaitFrames();
}
