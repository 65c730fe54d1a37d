// Routines of the battle display command interpreter that others share.
#pragma once

extern "C" {
// X = value, byte 0x02000068 = the zero glyph: the thousands, hundreds, tens and units as
// glyphs into 0x02000069-0x0200006C (the thousands not limited to 9).
void BGfxNumberToDigits();
}
