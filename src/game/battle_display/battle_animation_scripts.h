// Routines of the battle animation scripts that others share.
#pragma once

extern "C" {
// A = the next byte of the battle graphics random sequence (its index byte 0x02000072 moves
// on); X is kept.
void BAnimRandom();
// A low = multiplicand, A high = multiplier into the emulated multiplier; the product is
// then at 0x03007216; A = 0.
void BAnimMultiply8x8();
// Word 0x02000010 = byte offset, byte 0x02000012 = colour count, bytes 0x02000014/16/18 =
// red, green and blue amounts (low five bits): each colour of the palette copy less the
// amounts, stopping at 0, into the battle work palette. A = 0.
void BAnimBlendPalette();
// A (8-bit) and word 0x02000010 = v: the six figure tables filled with v, byte 0x02008962
// = A, then the native figure step.
void BAnimInitFigureTables();
}
