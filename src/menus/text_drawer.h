// The handheld-style tile text drawer: strings of a text table drawn glyph by glyph into
// a 4-bit tile buffer, a line or a page at a time, left-aligned, right-aligned or
// centred (SetAlignment), in one of the colour sets; numbers, single characters and name
// characters.
//
// Codes by font (the glyph size picks it: 6 and 8 the small font, 12 the large):
//   small: glyphs below 359, 360 line break, 0xFFFF page end; inside a line 361 line
//          break, 362 a glyph-size step (measured as nothing), 363-364 own glyphs, 365 a
//          glyph-size blank, 366-384 glyph code - 109 one pixel to the left, 385-401
//          character code - 384 of string 208, 402 the name of `nameIndex` (string 378 +
//          it), 403 the six `nameCodes`.
//   large: glyphs below 1507, 1508 line break, 1550 page end, 1836-1843 glyph code - 24.
// The string terminator is the font's special code 0; a string without one ends at its
// last character.
#pragma once

#include <cstdint>

#include "machine/glyph_blitter.h"
#include "machine/text_tables.h"

class cTDMsgMng {
public:
    cTDMsgMng() = default;
    virtual ~cTDMsgMng() = default;

    // Clears the drawer and binds a text table and a glyph font (each checked; a refused
    // one draws nothing); string 0 in language 0 is selected.
    void Init(const uint8_t* textTable, uint32_t textBytes, const uint8_t* font, uint32_t fontBytes, int glyphSize);
    // The tile buffer and its width in tiles; nothing is written past `tilesPerRow` x
    // `rows` tiles, or past `tileBytes` when given.
    void SetCanvas(uint8_t* tiles, int tilesPerRow, int rows, uint32_t tileBytes = 0);
    void SetColor(int set) { colourSet = static_cast<uint8_t>(set); }
    // How each line of the texts drawn next stands to x: 0 starts at x, 1 ends at x, 2 is
    // centred on x (starts at x - width / 2). The menus draw their titles, captions and the
    // names under pictures with 2, so those texts stand centred on the x they give; no
    // menu text ends at its x.
    void SetAlignment(int a) { alignment = static_cast<uint8_t>(a); }
    void SetLanguage(int n) { language = n; }
    void SetMessage(int id) { messageId = id; }
    void SetNameCodes(const uint8_t codes[6]);

    // Selects the string and draws page `page` of it; 1 when it ended at the terminator.
    int DrawMessage(int id, int x, int y, int page = 0);
    int DrawCurrent(int x, int y, int page);
    int CountLines(int page);
    int LineWidth(int id, int page, int line);
    // Each byte as the font's special code of that byte; answers the total advance.
    int DrawAscii(const char* text, int x, int y, bool fixed);
    // Characters 32-215 from string 0; answers the x after it.
    int DrawAsciiChar(int c, int x, int y);
    // The low `digits` decimal digits, right-aligned, "0" or blank padded. Mode 0: one
    // proportional string, answering x plus its advance; others: a digit every
    // `glyphSize` pixels, answering x + `glyphSize`.
    int DrawNumber(uint32_t value, int x, int y, int digits, bool zeroPad, int mode);
    // Name characters (128 up) from string 5668, 239 a blank; nothing in other languages.
    int DrawNameChar(int code, int x, int y);
    // Character t[n] of string 208 for the 20 entries n of the table position list.
    int DrawTableChar(int n, int x, int y);
    // Character n of the symbol row (string 5669); its codes 1836-1843 are the font's
    // special codes 20-27. Answers x plus the glyph's advance.
    int DrawSymbol(int n, int x, int y);
    // One key-sequence symbol: the character of string 208 that the key-symbol code map
    // gives for `code`; answers x plus its width. Without a map, or for a character the
    // string does not hold, nothing is drawn and x moves on by `glyphSize`.
    int DrawKeyGlyph(int code, int x, int y);

    TextTableReader reader;
    GlyphFont font;
    int messageId = 0;
    int language = 0;
    int lineGap = 0;
    uint8_t glyphSize = 0;
    uint8_t alignment = 0;  // 0 left, 1 right, 2 centred
    uint8_t* canvas = nullptr;
    int tilesPerRow = 0;
    int canvasRows = 0;
    uint8_t colourSet = 0;  // 0 normal, 1 label, 2 disabled
    uint8_t nameIndex = 255;
    uint8_t nameCodes[6] = {255, 255, 255, 255, 255, 255};

private:
    enum class LineEnd { Terminator, PageEnd, Break };
    struct Codes {
        uint32_t limit, lineBreak, pageEnd;
    };
    Codes FontCodes() const;
    bool Small() const { return glyphSize != 12; }
    uint32_t Terminator() const { return font.GetSpecialCode(0); }
    bool IsBreak(uint32_t c) const;
    // Moves `r` to the start of page `page` of its selected string.
    void SeekPage(TextTableReader& r, int page) const;
    // Draws from r's position to the end of the line and answers how it ended; x moves
    // along.
    LineEnd DrawLine(TextTableReader& r, int* x, int y);
    int MeasureLine(TextTableReader r) const;
    int Glyph(uint32_t code, int x, int y);
    // Character `index` of a string of the table (the terminator when it has none).
    uint32_t CharOf(int string, int index) const;
    int DrawStringChar(int string, int index, int x, int y);

    uint32_t tileBytes_ = 0;
    bool inName_ = false;
};

// The key-symbol code map: for each of the 256 codes of a key sequence, the place in
// string 208 of the character that shows it. The map is data of the original program;
// it is copied here. Answers false, keeping the map it had, for another size; (null, 0)
// forgets it.
inline constexpr uint32_t kMenuKeyGlyphCodes = 256;
bool MenuSetKeyGlyphMap(const uint8_t* map, uint32_t size);

extern "C" {
// The first six characters of a character's default name (string 5093 + character of the
// menus' second text block) as name codes: 128 + the place in string 5668, 239 when it
// holds the character not; all 239 without text.
void MenuBuildNameCodes(uint8_t* codes, int character);
}
