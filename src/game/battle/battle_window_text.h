// Battle window texts: the text drawer the window templates go through, the small tint
// helper of the command and list rows, the row routines of the list windows, which draw
// one list row into the row buffer at 0x02005E4E, and the item list's redraw state.
// Translated routines on the emulated machine (A 8 bits, X and Y 16 bits wide).
#pragma once

extern "C" {
// Draws the 0x00-terminated text named by the drawer's parameters (0x020088AB-0x020088B0)
// into its window buffer; doubles the row width in place. A = 0.
void BMenuDrawText();
// A (low byte) = a flags byte: A = 4 when its bit 7 is set (the entry cannot be used),
// else 0.
void BMenuTintIfUnusable();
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
