// The ending's palette rows: loaders that set rows of the palette buffer from the
// program's palettes at once, and starters of the row fades toward a target row.
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

extern "C" {
// Rows 1-4, 6, 7 (background), rows 0 and 1 (sky), rows 8-11, 14, 15 (sprites) from bank
// 0xF0; rows 12 and 13 to black.
void EndLoadBackgroundPalettes();
void EndLoadSkyPalettes();
void EndLoadSpritePalettes();
void EndClearCreditRows();
// Fades with a step every 4 frames: row 8 in; rows 12 and 13 in (colour sets A and B);
// rows 12 and 13, row 8, row 12 out to black.
void EndFadeInSpriteRow8();
void EndFadeInCreditRowsA();
void EndFadeInCreditRowsB();
void EndFadeOutCreditRows();
void EndFadeOutSpriteRow8();
void EndFadeOutCreditRow12();
// The scene clock to 0, the timed scroll until clock 0xF0, rows 0 and 9 out, row 8 in.
void EndStartCreditPicture();
}

// Row `row` (0-15) of the palette buffer fades toward the 16 colours at bank:source, a
// step every `delay` frames; toward the constant black row.
void EndFadeRowToward(uint32_t row, uint32_t bank, uint32_t source, uint32_t delay);
void EndFadeRowToBlack(uint32_t row, uint32_t delay);
// Row `row` := the 16 colours at bank:source, at once.
void EndSetPaletteRow(uint32_t row, uint32_t bank, uint32_t source);
// The bank byte and offset of the constant black row as a game pointer (host page).
uint32_t EndBlackRowBank();
