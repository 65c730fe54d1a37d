// The battle menu's small command inputs: side commands, pair swap, header entry, option
// grid, pad sequence, level gauge and the reel window. Translated routines on the emulated
// machine (A 8 bits, X and Y 16 bits wide); each ends the state step.
#pragma once

#include <cstdint>

extern "C" {
void BMenuRunReelSelection();      // state 8
void BMenuRunPairSwap();           // state 12
void BMenuRunHeaderEntry();        // state 22
void BMenuRunOptionGrid();         // state 33
void BMenuRunLeftCommandState();   // state 36
void BMenuRunRightCommandState();  // state 39
void BMenuRunGaugeSelect();        // state 55
void BMenuRunPadSequence();        // state 61
}  // extern "C"

// The inline reel window states 7, 50, 52, 57 and 58 around the reel selection.
void BMenuRunReelWindowState(uint32_t state);
