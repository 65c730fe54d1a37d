// Battle window texts: the row routines of the list windows, which draw one list row
// into the row buffer at 0x02005E4E, and the item list's redraw state. Translated
// routines on the emulated machine (A 8 bits, X and Y 16 bits wide).
#pragma once

extern "C" {
void BMenuDrawItemListRow();    // A = row: item list (state 10)
void BMenuDrawListRow14();      // A = row: three-column list (state 14)
void BMenuDrawListRow27();      // A = row: member list (state 27)
void BMenuDrawListRow30();      // A = row: byte list (state 30)
void BMenuDrawListRow33();      // A = row: option grid (state 33)
void BMenuDrawListRow42();      // A = row: eight-slot list (state 42)
void BMenuDrawHandSlots();      // the pair window's line (state 12)
void BMenuDrawListHeadRow14();  // the header line above the three-column list (state 22)
void BMenuRedrawItemListRows(); // state 49: one item list row per frame, then state 2
}  // extern "C"
