// Battle effects: the routines the battle menu uses.
#pragma once

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with the blank tile word.
void BFxClearMapBuffer();
// Copies the battle work palette (0x02007DD4) to its saved copy (0x02007BD4); flags kept.
void BFxCopyBattlePalette();
}
