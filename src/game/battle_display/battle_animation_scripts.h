// Routines of the battle animation scripts that others share.
#pragma once

extern "C" {
// A = the next byte of the battle graphics random sequence (its index byte 0x02000072 moves
// on); X is kept.
void BAnimRandom();
// A low = multiplicand, A high = multiplier into the emulated multiplier; the product is
// then at 0x03007216; A = 0.
void BAnimMultiply8x8();
// A = character byte: A = the party member whose display record holds it and 0x02000012 = it;
// none: A = 0 and 0x02000012 = 4.
void BAnimFindEntryIndex();
// The byte at 0x02000022 times the word at 0x02000024: the 24-bit product at 0x02000026.
void BAnimMultiply8x16();
// Direct-page words 0x02000018 (first) and 0x0200001A (end) byte offsets of the work
// palette: those colours greyed from the average of their fields.
void BAnimScalePalette();
// A = byte for 0x02008962, word 0x02000010 = value for the six figure tables.
void BAnimInitFigureTables();
// A = sound effect, byte 0x02000010 = its parameter: one battle sound request.
void BAnimRequestSoundEffect();
// Words 0x02000014, 0x02000016, 0x02000018: red, green and blue amounts of the blend.
void BAnimPrepareBlend();
// A = colour less the prepared amounts, each field stopping at 0.
void BAnimBlendColour();
// Word 0x02000010 = byte offset, byte 0x02000012 = colour count, bytes 0x02000014/16/18 =
// red, green and blue amounts (low five bits): each colour of the palette copy less the
// amounts, stopping at 0, into the battle work palette. A = 0.
void BAnimBlendPalette();
// Unless the order is frozen, the draw order of the ten battle figures sorted again.
void BAnimUpdateFigureOrder();
}
