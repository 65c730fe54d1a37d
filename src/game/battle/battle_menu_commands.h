// The battle menu's command window and its lists: the handlers of states 5, 10, 14, 27,
// 30, 42, 45 and 48, and the entry-buffer builder of states 43 and 46. Translated routines
// on the emulated machine (A 8 bits, X and Y 16 bits wide); each ends the state step.
#pragma once

#include <cstdint>

extern "C" {
void BMenuRunCommandWindow();    // state 5: command cursor, pass, side windows, dispatch
void BMenuRunItemList();         // state 10
void BMenuRunThreeColumnList();  // state 14
void BMenuRunMemberList();       // state 27
void BMenuRunByteList();         // state 30
void BMenuRunEightSlotList();    // state 42
void BMenuRunLongBufferList();   // state 45
void BMenuRunShortBufferList();  // state 48
}  // extern "C"

// X = read limit (exclusive byte offset into the battle item list): copies the records
// from the read offset up to it that carry the build's flag bit into the entry buffer;
// X = the write offset after; counts the build's step on.
extern "C" void BMenuFilterItemChunk();

// One step of the entry-buffer build and list opening; entry 0 (state 43) or 1 (state
// 46), X = 2 x the step index. The caller has written its state into the state byte.
void BMenuStepEntryBufferList(uint32_t entry);
