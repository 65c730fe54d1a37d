// Battle effects: the routines the battle menu uses.
#pragma once

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with the blank tile word.
void BFxClearMapBuffer();
}
