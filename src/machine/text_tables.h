// The game's text tables and glyph fonts bound for translated code.
//
// Text table blob (little-endian):
//     8   1  language count L
//     9   3  string count N
//    12   4  end offset of the last string
//    16 4xNxL  start offset of string s in language l at index s x L + l
// A string runs from its offset to the next offset of the list (the end offset for the
// last one). Texts are UTF-8 with code points up to 0xFFFF.
//
// The tables, the two glyph fonts and the sheet variant table are data of the original
// program, not of this code base: whoever holds them registers them with the
// EmuSet...Data functions before the machine reset binds them (EmuInitTextTables).
// Nothing registered means no texts: strings read as empty and glyphs draw nothing.
// Every offset and count in the data is checked against the blob before use.
#pragma once

#include <cstdint>
#include <string>

#include "machine/glyph_blitter.h"

inline constexpr int kEmuTextTableCount = 4;
inline constexpr int kEmuGlyphFontCount = 2;
inline constexpr uint32_t kTextTableHeaderSize = 16;
inline constexpr int kEmuSheetVariantCount = 164;  // sheets with variants: 0..163

// A cursor over one text table.
class TextTableReader {
public:
    // Binds a table (null: none) and resets the cursor. A blob too short for its header
    // or its offset list is refused with a message, leaving no table.
    void Bind(const uint8_t* table, uint32_t size);
    void Clear() { Bind(nullptr, 0); }
    bool IsBound() const { return table_ != nullptr; }

    // Selects string `string` in `language` (beyond the last language: the last; below
    // 0: the first), resets position and character index and answers the byte length.
    // A string outside the table, or one whose offsets do not lie inside the blob in
    // order, selects nothing (length 0; the latter with a message).
    uint32_t Select(int string, int language);
    // The code point at the position (0 when nothing is selected). With `step` it moves
    // past it, unless that would reach the end of the string: the last character is then
    // answered again on later calls, and Exhausted() turns true.
    uint32_t NextChar(bool step);
    // From the start of the string moves over up to n code points, stopping before the
    // step that would reach the end; answers the character index it had before.
    int Skip(int n);

    int GetLanguageCount() const;  // 0 without a table
    int GetStringCount() const;    // 0 without a table
    uint32_t Position() const { return position_; }
    int CharIndex() const { return charIndex_; }
    // True when nothing is selected, the string is empty, or a step was refused at its
    // last character: reading on gives no new characters.
    bool Exhausted() const { return length_ == 0 || exhausted_; }

private:
    uint32_t Offset(uint32_t index) const;
    // Code point at byte `at` of the string and its length in bytes.
    uint32_t Decode(uint32_t at, uint32_t* bytes) const;

    const uint8_t* table_ = nullptr;
    uint32_t size_ = 0;
    uint32_t start_ = 0;  // blob offset of the selected string
    uint32_t length_ = 0;
    uint32_t position_ = 0;
    int charIndex_ = 0;
    bool exhausted_ = false;
};

// Registers program data (null clears it); the bytes must stay valid while bound. A font
// or table already bound (by an earlier machine reset) is bound to the new bytes at once,
// so that nothing stays bound to bytes the caller may free.
void EmuSetTextTableData(int table, const uint8_t* data, uint32_t size);
void EmuSetGlyphFontData(int font, const uint8_t* data, uint32_t size);
// 164 records {default variant, variant mask} of the character sprite sheets.
void EmuSetSheetVariantData(const uint8_t* data, uint32_t size);

// Whether `size` bytes hold a whole text table: its header, its offset list, an end
// offset inside the bytes and every string's start offset between the list's end and the
// end offset, none before the one listed ahead of it (each string then runs forward inside
// the bytes). At least one language. What is wrong goes to *problem.
bool EmuCheckTextTable(const uint8_t* data, uint32_t size, std::string* problem);

// The bound fonts and tables (bound by EmuInitTextTables); never null for n in range,
// an unbound font or reader for n out of range.
const GlyphFont& EmuGlyphFont(int n);
// The blob of text table n ({null, 0} when none), for readers of other modules.
struct EmuTextTableBlob {
    const uint8_t* data;
    uint32_t size;
};
EmuTextTableBlob EmuTextTableData(int n);
// The registered bytes of glyph font n ({null, 0} when none).
EmuTextTableBlob EmuGlyphFontBlob(int n);

// The reader over text table 0 that the message bridges select strings with.
TextTableReader& EmuMessageTextReader();
// The language the message bridges read text table 0 in (the settings' language).
int EmuCurrentTextLanguage();

extern "C" {
// Binds the text tables and the two glyph fonts; decodes string 5668 of text table 0
// into 0x02038A00, string 0 into 0x02038600 and string 0 of text table 3 into
// 0x02038800; sets up the message window.
void EmuInitTextTables();
// The file name of a character sprite sheet, written into buffer (size bytes).
void EmuCharacterSheetPath(char* buffer, int size, int sheet, int variant);
}
