// The handheld-style tile text drawer.
#include "menus/text_drawer.h"

#include <cstdio>
#include <cstring>

#include "store/settings.h"
#include "menus/menu_string.h"

namespace {

// Draws the strings of a text table as glyphs on a tile canvas and measures them for alignment.
// Init binds table and font, and SetCanvas then gives the target. DrawMessage selects a string in
// the drawer's own reader, seeks the page and draws line by line, after measuring each line on a
// copy of the reader when it is not left-aligned. Calls for one character of a string look it up
// through CharOf, also on a copy, so they can run in the middle of a line. Message, language,
// alignment and colour set persist between calls, while the key-symbol map is shared by every
// drawer.
constexpr int kAsciiString = 0;
constexpr int kTableString = 208;
constexpr int kNameString = 378;
constexpr int kNameCharString = 5668;
constexpr int kDefaultNameString = 5093;
constexpr int kNameBlank = 239;
constexpr int kNameLength = 6;
constexpr uint8_t kTablePositions[20] = {0, 14, 15, 0, 0, 16, 17, 11, 10, 9, 8, 7, 6, 13, 12, 1, 2, 5, 3, 4};
// A string longer than this is damaged data: its drawing stops there.
constexpr int kMaxCharsPerDraw = 4096;

// The key-symbol code map, and whether one is registered.
uint8_t g_keyGlyphMap[kMenuKeyGlyphCodes] = {};
bool g_keyGlyphMapSet = false;

// Missing settings count as language 0. This is the application's setting, separate from the
// drawer's own `language` field.
bool LanguageIsZero() {
    const SettingsBlock* settings = AppGetSettings();
    return settings == nullptr || settings->Language() == 0;
}

// The next character, or the terminator once the string has no more.
uint32_t Next(TextTableReader& r, uint32_t terminator) {
    if (r.Exhausted()) return terminator;
    return r.NextChar(true);
}

}  // namespace

void cTDMsgMng::Init(const uint8_t* textTable, uint32_t textBytes, const uint8_t* fontData, uint32_t fontBytes,
                     int size) {
    messageId = 0;
    language = 0;
    lineGap = 0;
    alignment = 0;
    // Any canvas set earlier is dropped, so SetCanvas has to follow Init; until then Glyph answers
    // widths and draws nothing.
    canvas = nullptr;
    tilesPerRow = canvasRows = 0;
    tileBytes_ = 0;
    colourSet = 0;
    nameIndex = 255;
    std::memset(nameCodes, 255, sizeof nameCodes);
    glyphSize = static_cast<uint8_t>(size);
    reader.Bind(textTable, textBytes);
    font.Bind(fontData, fontBytes);
    reader.Select(0, 0);
}

void cTDMsgMng::SetCanvas(uint8_t* tiles, int perRow, int rows, uint32_t bytes) {
    canvas = tiles;
    tilesPerRow = perRow;
    canvasRows = rows;
    // A 4-bit tile takes 32 bytes, so 30 x 20 tiles give 19200. The product is formed in 64 bits,
    // and a zero or negative one leaves a size of 0, with which Glyph draws nothing.
    const int64_t whole = int64_t{perRow} * rows * 32;
    tileBytes_ = bytes != 0 ? bytes : whole > 0 ? static_cast<uint32_t>(whole) : 0;
}

void cTDMsgMng::SetNameCodes(const uint8_t codes[6]) {
    if (codes != nullptr) std::memcpy(nameCodes, codes, sizeof nameCodes);
}

cTDMsgMng::Codes cTDMsgMng::FontCodes() const { return Small() ? Codes{359, 360, 0xFFFF} : Codes{1507, 1508, 1550}; }

bool cTDMsgMng::IsBreak(uint32_t c) const { return c == FontCodes().lineBreak || (Small() && c == 361); }

int cTDMsgMng::Glyph(uint32_t code, int x, int y) {
    // Without a canvas the width is still answered, so the caller's x moves on.
    if (canvas == nullptr || tileBytes_ == 0) return font.GetGlyphWidth(code);
    return font.DrawGlyph(canvas, tileBytes_, tilesPerRow, code, x, y, colourSet);
}

uint32_t cTDMsgMng::CharOf(int string, int index) const {
    // Working on a copy keeps the table binding but leaves the drawer's own reader where it was,
    // which DrawLine relies on when it looks up a character in mid-string.
    TextTableReader r = reader;
    if (index < 0 || r.Select(string, language) == 0) return Terminator();
    r.Skip(index);
    // A reader that is not at `index` after the skip means the string has no such character.
    if (r.CharIndex() != index) return Terminator();
    return r.NextChar(false);
}

int cTDMsgMng::DrawSymbol(int n, int x, int y) {
    constexpr int kSymbolString = 5669;
    messageId = kSymbolString;
    uint32_t c = CharOf(kSymbolString, n);
    // These codes lie above both fonts' limits, so they are translated before the limit test;
    // 1838, for example, asks the font for special code 22.
    if (c >= 1836 && c <= 1843) c = font.GetSpecialCode(static_cast<int>(20 + c - 1836));
    if (c == Terminator() || c >= FontCodes().limit) return x + glyphSize;
    return x + Glyph(c, x, y);
}

int cTDMsgMng::DrawStringChar(int string, int index, int x, int y) {
    // This replaces the selected message, so a caller must set its own again before DrawCurrent or
    // CountLines.
    messageId = string;
    const uint32_t c = CharOf(string, index);
    if (c == Terminator() || c >= FontCodes().limit) return x + glyphSize;
    return x + Glyph(c, x, y);
}

void cTDMsgMng::SeekPage(TextTableReader& r, int page) const {
    const uint32_t end = Terminator(), pageEnd = FontCodes().pageEnd;
    for (int seen = 0, n = 0; seen < page && n < kMaxCharsPerDraw; ++n) {
        const uint32_t c = Next(r, end);
        if (c == end) return;
        // After the page end that opens the wanted page, one more character is read and dropped.
        // For page 2 that happens after the second page end, not after the first; page 0 reads
        // nothing.
        if (c == pageEnd && ++seen == page) Next(r, end);
    }
}

// The code that ends the line is consumed, so after a break the reader already stands on the first
// character of the next line.
cTDMsgMng::LineEnd cTDMsgMng::DrawLine(TextTableReader& r, int* x, int y) {
    const Codes codes = FontCodes();
    const uint32_t end = Terminator();
    for (int n = 0; n < kMaxCharsPerDraw; ++n) {
        const uint32_t c = Next(r, end);
        if (c == end) return LineEnd::Terminator;
        if (c == codes.pageEnd) return LineEnd::PageEnd;
        if (IsBreak(c)) return LineEnd::Break;
        if (Small()) {
            if (c == 363 || c == 364) {
                *x += Glyph(c, *x, y);
                continue;
            }
            if (c >= 366 && c <= 384) {
                Glyph(c - 109, *x - 1, y);
                *x += glyphSize;
                continue;
            }
            if (c >= 385 && c <= 401) {
                // Code 385 takes character 1 of the string and 401 character 17; a character that
                // is missing or not a glyph becomes a blank one glyph size wide.
                const uint32_t t = CharOf(kTableString, static_cast<int>(c) - 384);
                *x += t != end && t < codes.limit ? Glyph(t, *x, y) : glyphSize;
                continue;
            }
            if (c == 402) {
                // The name string drawn inline, on its own reader (a name holding this
                // code again is not followed).
                if (nameIndex != 255 && !inName_) {
                    TextTableReader name = reader;
                    inName_ = true;
                    // The name moves the same x, so the rest of the line follows it. How the
                    // name's line ended is ignored, so its terminator does not end the outer
                    // string.
                    if (name.Select(kNameString + nameIndex, language) != 0) DrawLine(name, x, y);
                    inName_ = false;
                }
                continue;
            }
            if (c == 403) {
                // 255 ends the list early, and Init fills the list with it. DrawNameChar answers a
                // position and not a width, so its result is assigned to x.
                for (uint8_t code : nameCodes) {
                    if (code == 255) break;
                    *x = DrawNameChar(code, *x, y);
                }
                continue;
            }
        } else if (c >= 1836 && c <= 1843) {
            *x += Glyph(c - 24, *x, y);
            continue;
        }
        // This test must follow the special codes, which all lie at or above the limit and would
        // otherwise become blanks. In the small font it also takes 362 and 365, which have no case
        // of their own above.
        if (c >= codes.limit) {
            *x += glyphSize;
            continue;
        }
        *x += Glyph(c, *x, y);
    }
    // Reaching the character cap is reported as a terminator, so DrawCurrent stops and does not
    // start another line in damaged data.
    return LineEnd::Terminator;
}

// The reader is taken by value, so the caller can draw the same line afterwards from the same
// position.
int cTDMsgMng::MeasureLine(TextTableReader r) const {
    const Codes codes = FontCodes();
    const uint32_t end = Terminator();
    int width = 0;
    for (int n = 0; n < kMaxCharsPerDraw; ++n) {
        const uint32_t c = Next(r, end);
        if (c == end || c == codes.pageEnd || IsBreak(c)) break;
        if (Small()) {
            if (c == 362) continue;
            if (c == 365) {
                width += glyphSize;
                continue;
            }
            if (c >= 366 && c <= 384) {
                width += font.GetGlyphWidth(c - 109);
                continue;
            }
            if (c >= 385 && c <= 401) {
                const uint32_t t = CharOf(kTableString, static_cast<int>(c) - 384);
                width += t != end && t < codes.limit ? font.GetGlyphWidth(t) : glyphSize;
                continue;
            }
        } else if (c >= 1836 && c <= 1843) {
            width += font.GetGlyphWidth(c - 24);
            continue;
        }
        width += c >= codes.limit ? glyphSize : font.GetGlyphWidth(c);
    }
    return width;
}

int cTDMsgMng::DrawMessage(int id, int x, int y, int page) {
    messageId = id;
    return DrawCurrent(x, y, page);
}

int cTDMsgMng::DrawCurrent(int x, int y, int page) {
    if (reader.Select(messageId, language) == 0) return 0;
    SeekPage(reader, page);
    for (int line = 0; line < kMaxCharsPerDraw; ++line) {
        const int width = alignment == 0 ? 0 : MeasureLine(reader);
        // With x at 120 and a width of 40, a right-aligned line starts at 80 and a centred one at
        // 100.
        int lineX = alignment == 1 ? x - width : alignment == 2 ? x - width / 2 : x;
        switch (DrawLine(reader, &lineX, y)) {
        case LineEnd::Terminator: return 1;
        // 0 stands for a page end as well as for a string that could not be selected; only the
        // terminator gives 1.
        case LineEnd::PageEnd: return 0;
        case LineEnd::Break: y += font.GetHeight() + lineGap; break;
        }
    }
    return 0;
}

int cTDMsgMng::CountLines(int page) {
    TextTableReader r = reader;
    if (r.Select(messageId, language) == 0) return 0;
    SeekPage(r, page);
    const uint32_t end = Terminator(), pageEnd = FontCodes().pageEnd;
    int lines = 0;
    for (int n = 0; n < kMaxCharsPerDraw; ++n) {
        const uint32_t c = Next(r, end);
        if (IsBreak(c)) ++lines;
        // The last line has no break of its own, hence the extra one: two breaks and then a page
        // end make 3 lines.
        if (c == end || c == pageEnd) return lines + 1;
    }
    return lines;
}

int cTDMsgMng::LineWidth(int id, int page, int line) {
    messageId = id;
    TextTableReader r = reader;
    if (r.Select(id, language) == 0) return 0;
    SeekPage(r, page);
    const uint32_t end = Terminator(), pageEnd = FontCodes().pageEnd;
    for (int skipped = 0, n = 0; skipped < line && n < kMaxCharsPerDraw; ++n) {
        const uint32_t c = Next(r, end);
        if (c == end || c == pageEnd) return 0;
        if (IsBreak(c)) ++skipped;
    }
    return MeasureLine(r);
}

int cTDMsgMng::DrawAscii(const char* text, int x, int y, bool fixed) {
    if (text == nullptr) return 0;
    int advance = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // The cast keeps bytes from 128 up from becoming negative codes where char is signed.
        const uint32_t code = font.GetSpecialCode(static_cast<uint8_t>(*p));
        const int width = Glyph(code, x + advance, y);
        advance += fixed ? glyphSize : width;
    }
    return advance;
}

int cTDMsgMng::DrawAsciiChar(int c, int x, int y) {
    if (c < 32 || c > 215) return x + glyphSize;
    return DrawStringChar(kAsciiString, c - 32, x, y);
}

int cTDMsgMng::DrawNumber(uint32_t value, int x, int y, int digits, bool zeroPad, int mode) {
    constexpr int kMaxDigits = 16;
    if (digits <= 0) return x;
    // The text buffer holds 16 digits and the closing zero.
    if (digits > kMaxDigits) digits = kMaxDigits;
    char text[kMaxDigits + 1] = {};
    // Past its count only the low digits are drawn.
    uint64_t v = value;
    for (int i = digits - 1; i >= 0; --i) {
        // Digits are filled from the right, so 57 in four places becomes "0057" or two blanks and
        // "57". The last place is exempt, so a value of 0 still shows one "0".
        const bool lead = v == 0 && i != digits - 1;
        text[i] = lead ? (zeroPad ? '0' : ' ') : static_cast<char>('0' + v % 10);
        v /= 10;
    }
    if (mode == 0) return x + DrawAscii(text, x, y, false);
    for (int i = 0; i < digits; ++i) {
        const char one[2] = {text[i], '\0'};
        // Each digit is placed by its index and not by the width of the one before, which keeps
        // columns of numbers aligned.
        DrawAscii(one, x + i * glyphSize, y, true);
    }
    return x + glyphSize;
}

int cTDMsgMng::DrawNameChar(int code, int x, int y) {
    // In other languages x does not move at all, unlike the blank below, which steps one glyph
    // size.
    if (!LanguageIsZero()) return x;
    if (code == kNameBlank || code < 128) return x + glyphSize;
    return DrawStringChar(kNameCharString, code - 128, x, y);
}

int cTDMsgMng::DrawTableChar(int n, int x, int y) {
    if (n < 0 || n > 19) return x;
    return DrawStringChar(kTableString, kTablePositions[n], x, y);
}

int cTDMsgMng::DrawKeyGlyph(int code, int x, int y) {
    if (!g_keyGlyphMapSet || code < 0 || code >= static_cast<int>(kMenuKeyGlyphCodes)) return x + glyphSize;
    return DrawStringChar(kTableString, g_keyGlyphMap[code], x, y);
}

bool MenuSetKeyGlyphMap(const uint8_t* map, uint32_t size) {
    if (map == nullptr) {
        // A null map is forgotten whatever the size; the size decides only the answer.
        g_keyGlyphMapSet = false;
        return size == 0;
    }
    if (size != kMenuKeyGlyphCodes) {
        std::fprintf(stderr, "[menu] key-symbol code map of %u bytes refused (%u expected)\n", size, kMenuKeyGlyphCodes);
        return false;
    }
    std::memcpy(g_keyGlyphMap, map, kMenuKeyGlyphCodes);
    g_keyGlyphMapSet = true;
    return true;
}

extern "C" void MenuBuildNameCodes(uint8_t* codes, int character) {
    if (codes == nullptr) return;
    // The blanks go in first, so every early exit below leaves six usable codes, and a short name
    // stays padded. `codes` must have room for six bytes.
    std::memset(codes, kNameBlank, kNameLength);
    const MenuTextBlock text = MenuGetTextBlock(kMenuSecondText);
    const MenuTextBlock fontBlock = MenuGetTextBlock(kMenuFont12);
    const uint32_t end = GlyphFont(fontBlock.data, fontBlock.size).GetSpecialCode(0);
    TextTableReader name, set;
    name.Bind(text.data, text.size);
    set.Bind(text.data, text.size);
    const int language = name.GetLanguageCount() > 1 ? 1 : 0;
    if (name.Select(kDefaultNameString + character, language) == 0) return;
    for (int i = 0; i < kNameLength && !name.Exhausted(); ++i) {
        const uint32_t c = name.NextChar(true);
        if (c == end) break;
        // Its place in the name character set.
        const uint32_t length = set.Select(kNameCharString, language);
        for (int k = 0; length != 0; ++k) {
            // Taken before the read, so the last character of the set is still compared before the
            // search gives up.
            const bool last = set.Exhausted();
            if (set.NextChar(true) == c) {
                // Place 5 becomes 133, and DrawNameChar takes the 128 off again. Place 127 would
                // give 255, which DrawLine reads as the end of the name, so places from there on
                // become blanks.
                codes[i] = static_cast<uint8_t>(k <= 126 ? 128 + k : kNameBlank);
                break;
            }
            if (last) break;
        }
    }
}
