// Routines of the battle animation scripts that others share.
#pragma once

#include <cstdint>

extern "C" {
// 256 signed words: entry i = 32767 x sin(2 pi i / 256), as the game stores it (31 entries
// one away from the rounded value).
extern const int16_t SineTable16[256];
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
// A low = mask: A = index of its lowest set bit counted from the word at 0x02000000, AND 7;
// 0 when none is found. X changed.
void BAnimLowestBitIndex();
// Words 0x02000014, 0x02000016, 0x02000018: red, green and blue amounts of the blend.
void BAnimPrepareBlend();
// A = colour less the prepared amounts, each field stopping at 0.
void BAnimBlendColour();
// Word 0x02000010 = byte offset, byte 0x02000012 = colour count, bytes 0x02000014/16/18 =
// red, green and blue amounts (low five bits): each colour of the palette copy less the
// amounts, stopping at 0, into the battle work palette. A = 0.
void BAnimBlendPalette();
// Unless 0x02007ADF is set, the battle figures' draw order sorted again.
void BAnimUpdateFigureOrder();
// Bytes 0x02000014, 0x02000016, 0x02000018 = red, green and blue amounts: colours 80-127 of
// the palette copy less them into the work palette, and the amounts x 8 handed to the
// renderer's colour levels; X = the current animation slot.
void BAnimBlendSpritePalettes();
// Colours 16-19 of the work palette greyed while the battle is monochrome (0x0200625D).
void BAnimMonochromeEffectColours();
}

// Used by the effect rows, layers and frames.
extern "C" {
// X = effect map record (bit 15 ignored): its 6 bytes into 0x02007ABD-0x02007AC2; A = 0.
void BAnimLoadEffectMapRecord();
// Facing from the current subject: direct-page 0x28/0x29 (0x10/0x40 mirrored, else 0)
// and FlbEffectMirror.
void BAnimSubjectMirror();
// Layer 2's pixel position from its position word (mirrored: 0x100 - column x 8); A = 0.
void BAnimEffectLayerScroll();
// A = tile number: + 0x80 (8-bit) when the direct-page word 0x14 is 0xE400 or more; X kept.
void BAnimEffectTileNumber();
// Tilemap buffer B filled with the blank tile word of layers 3/4, VRAM words 0x6000-0x63FF
// cleared; A = 0, Y = 0.
void BAnimClearEffectTileMap();
// A low = effect palette entry: its 8 colours into colours 176-183 and 184-191 (High) or
// 16-23 (Low) of both palettes, greyed (176-191, 16-19) while the battle is monochrome.
void BAnimLoadEffectPaletteHigh();
void BAnimLoadEffectPaletteLow();
// The subject code into A and direct-page 0x10.
void BAnimCurrentSubject();
// Direct-page 0x12 = the code of the effect's first target.
void BAnimSelectEffectSide();
// A = attribute vhopppcc: 0x80 + ppp x 16 + v x 8 + h x 4 + cc.
void BAnimConvertTileAttribute();
// The party sheets' animations dropped and the four mask tile buffers from 0x0201C400
// filled with the blank tile word of layers 1/2; A = 0.
void BAnimBuildMaskTiles();
// A (8-bit) = the subject code of the current action record: the lowest party bit of byte 14,
// else the lowest monster bit of byte 15.
void BAnimEffectRecordSubject();
// Party sprite attribute bytes 0x30, monster attribute bytes B 0x31.
void BAnimRaiseSpritePriority();
// A low = effect palette entry: its 8 colours into colours 48-55, 56-63, 64-71 and 72-79
// of both palettes, 48-63 greyed while the battle is monochrome.
void BAnimLoadEffectPalette();
// A = angle, word 0x24 = factor: the scaled sine into direct-page word 0x28.
void BAnimScaledSine();
// A = party figure: bit 6 (mirror) of its sprite attribute byte 0x02006191 + 32 A toggled.
void BAnimFlipFigure();
}

// Animation script interpreter, branches, skips and counters
extern "C" {
// Opcode 0x72: over the operand; unless bit 7 of the slot's flag byte is set, over the
// operand's count of script bytes as well.
void BAnimSkipIfSlotFlagClear();
// Opcode 0x74: over the operand's count of script bytes when the slot's target is a monster
// or a marked party figure; then over the operand.
void BAnimSkipIfTargetFlag();
}

// Common battle-display routines
extern "C" {
// Word 0x02000022 times byte 0x02000024, doubled, into 0x02000026-0x02000029: the word at
// 0x02000028 is the product / 32768.
void BAnimSineScale();
// Party sprite attribute bytes 0x20, monster attribute bytes 0x21.
void BAnimLowerSpritePriority();
// The 256 bytes of the line shift table cleared.
void BAnimClearLineShiftTable();
// Opcode 0x7D's body: while the skip flag is set, the count operand's bytes are passed over.
void BAnimSkipIfFlag();
}
// Effect layer set-up
extern "C" {
// The running layout effect's object layer, background layer 1 or background layer 3
// files loaded.
void BAnimLoadFlbLayerObj();
void BAnimLoadFlbLayerBg1();
void BAnimLoadFlbLayerBg3();
// X = first VRAM word address, Y = number of words: cleared to 0; A = 0, Y = 0.
void BAnimClearVramWords();
// The side the effect's layers face: 1 as drawn, -1 mirrored.
extern int32_t FlbEffectMirror;
}
// A figure code faces the mirrored way: a party member whose side flag (0x02007AE3 + k) is
// set, a monster whose two facing bytes agree in bit 0.
bool BAnimFigureMirrored(uint32_t code);
// Direct-page 0x28/0x29 (0x10/0x40 mirrored, else 0) and FlbEffectMirror.
void BAnimSetMirror(bool mirrored);

// Screen transform, layer and window opcodes
extern "C" {
// Opcode 0x59: operand n (0-76; more counts as 76): lines 0 to n-1 and 151-n+1 to 151 of the
// window line table closed, the rest open (edges 8, 247); the window table counted changed.
void BAnimSetWindowLetterbox();
// Opcodes 0x5A, 0x5B, 0x5C: one step of the 32 falling lines, their seed, their clearing.
void BAnimStepFallingLines();
void BAnimSeedFallingLines();
void BAnimClearFallingLines();
// Opcode 0x5F: the colour line level raised by the operand, the mirrored gradient rebuilt.
void BAnimSetColourGradient();
// Opcode 0x6E: a ramp by direct-page word 0x26 a line added to the 64 line shifts.
void BAnimAddLineRamp();
// Opcode 0x70: the second word of line offset entries B 0-31 = layer 2's reference less its
// screen line.
void BAnimFillLineTableBWord2();
}
extern "C" {
// Opcode 0x76: the slot's step total (its radius word) raised by the signed operand; 64
// line offsets from the slot's line upwards, each the last plus (or, for a mirrored slot,
// minus) the whole part of the total, the fraction carried; A = 0.
void BAnimSkewLineTable();
}

// Wave-motion opcodes
extern "C" {
// Script pointer on a wave opcode: radius = operand 1, angle = the slot's phase (low byte of
// kAnimSlotBaseX) OR operand 3; the signed offset into the word at 0x02000022; X = the slot.
void BAnimWaveOffset();
}
