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

// The symbol (0-5) at each of the sixteen stops of reels 1 to 3, in the low byte.
extern const uint16_t BMenuReelSymbolStrips[3][16];
// A := the score of the reel symbols at direct page 0x36, 0x37, 0x38: all equal gives the
// symbol + 1, the row 0, 0, 2 gives 0, anything else 7.
void BMenuScoreReels();
}  // extern "C"

// The inline reel window states 7, 50, 52, 57 and 58 around the reel selection.
void BMenuRunReelWindowState(uint32_t state);
