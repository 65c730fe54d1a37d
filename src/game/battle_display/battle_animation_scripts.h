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
// The current subject code into A (8-bit) and direct-page 0x10 (0x11 = 0).
void BAnimCurrentSubject();
// Direct page 0x12 = the effect's side: 0x84 + the lowest monster of 0x02006111, else the
// lowest party member of 0x02006110.
void BAnimSelectEffectSide();
// A (8-bit) = the alternate subject of the current action record (bytes 14 and 15).
void BAnimGetAlternateSubject();
// Party sprite attribute bytes 0x30, monster attribute bytes B 0x31.
void BAnimRaiseSpritePriority();
// A = effect palette number: its palettes into the palette copies.
void BAnimLoadEffectPalette();
// A = angle, word 0x24 = factor: the scaled sine into direct-page word 0x28.
void BAnimScaledSine();
}
