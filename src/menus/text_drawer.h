// The menu framework's handheld-style text drawer and VBlank task list, as the menus'
// string providers use them.
#pragma once

#include <cstdint>

#include "menus/vblank_tasks.h"

// Draws texts and glyphs of a text block and a font block into a tile buffer.
class cTDMsgMng {
public:
    void SetFont(const uint8_t* textBlock, const uint8_t* fontBlock, int advance);
    void SetReaderSelector(int value);
    void SetCanvas(uint8_t* tiles, int width, int rows);
    void DrawMessage(int textId, int x, int y);
    // Answers the x after the glyph.
    int DrawGlyph(int code, int x, int y);
    void DrawNumber(int value, int x, int y, int digits, int padMode, int digitMode);
    // A name character (code 128 and up); answers the x after it.
    int DrawNameChar(int code, int x, int y);
    void SetColor(int set);  // 0 normal, 1 label, 2 disabled, 3 raised
    void SetAlignment(int alignment);
};
