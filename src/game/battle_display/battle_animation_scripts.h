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
// X = first VRAM word address, Y = number of words: filled with 0; A = 0.
void BAnimFillVramZero();
// Unless 0x02007ADF is set, the battle figures' draw order sorted again.
void BAnimUpdateFigureOrder();
// Bytes 0x02000014, 0x02000016, 0x02000018 = red, green and blue amounts: the background's
// colours (entries 80-127 of the palette copy) less them into the work palette, and the
// same darkening handed to the renderer's background picture.
void BAnimBlendBgPalettes();
// Colours 16-19 of the work palette scaled while the palette is dimmed (0x0200625D).
void BAnimMonochromeEffectColours();
}

// Used by the effect rows, layers and frames.
extern "C" {
// X = animation (bit 15 ignored): its 6-byte header into 0x02007ABD-0x02007AC2; A = 0.
void BAnimLoadEffectMapRecord();
// Facing from the current subject: direct-page 0x28/0x29 and EffectLayoutFacing.
void BAnimSubjectMirror();
// Layer 2's pixel position from its position word; A = 0.
void BAnimEffectLayerScroll();
// A = tile number: + 0x80 (8-bit) when the direct-page word 0x14 is 0xE400 or more; X kept.
void BAnimEffectTileNumber();
// Tilemap buffer B cleared to the blank tile word, VRAM words 0x6000-0x63FF cleared.
void BAnimClearEffectTileMap();
// A = palette row: its 8 colours into colours 176-191 (High) or 16-23 (Low) of both palettes.
void BAnimLoadEffectPaletteHigh();
void BAnimLoadEffectPaletteLow();
// The subject code into A and direct-page 0x10.
void BAnimCurrentSubject();
// Direct-page 0x12 = the code of the effect's first target.
void BAnimSelectEffectSide();
// A = attribute vhopppcc: 0x80 + ppp x 16 + v x 8 + h x 4 + cc.
void BAnimConvertTileAttribute();
// The four mask tile buffers from 0x0201C400 filled with the blank tile word; A = 0.
void BAnimBuildMaskTiles();
// A (8-bit) = the alternate subject of the current action record (bytes 14 and 15).
void BAnimGetAlternateSubject();
// Party sprite attribute bytes 0x30, monster attribute bytes B 0x31.
void BAnimRaiseSpritePriority();
// A = effect palette number: its palettes into the palette copies.
void BAnimLoadEffectPalette();
// A = angle, word 0x24 = factor: the scaled sine into direct-page word 0x28.
void BAnimScaledSine();
// A = party figure: bit 6 (mirror) of its sprite attribute byte 0x02006191 + 32 A toggled.
void BAnimFlipFigure();
}

// Used by the message window colour ramp.
extern "C" {
// Party sprite attribute bytes 0x20, monster attribute bytes B 0x21.
void BAnimLowerSpritePriority();
}
