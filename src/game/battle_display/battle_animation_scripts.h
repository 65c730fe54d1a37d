// Routines of the battle animation scripts that others share.
#pragma once

extern "C" {
// A = the next byte of the battle graphics random sequence (its index byte 0x02000072 moves
// on); X is kept.
void BAnimRandom();
// A low = multiplicand, A high = multiplier into the emulated multiplier; the product is
// then at 0x03007216; A = 0.
void BAnimMultiply8x8();
// The byte at 0x02000022 times the word at 0x02000024: the 24-bit product at 0x02000026.
void BAnimMultiply8x16();
}
