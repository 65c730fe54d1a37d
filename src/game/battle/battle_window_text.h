// Battle window text drawers and list row contents: the text drawer the window templates
// go through, and the small tint helper of the command and list rows.
//
// Translated routines: they work on the emulated registers (see battle_regs.h).
#pragma once

extern "C" {
// Draws the 0x00-terminated text named by the drawer's parameters (0x020088AB-0x020088B0)
// into its window buffer; doubles the row width in place. A = 0.
void BMenuDrawText();
// A (low byte) = a flags byte: A = 4 when its bit 7 is set (the entry cannot be used),
// else 0.
void BMenuTintIfUnusable();
}
