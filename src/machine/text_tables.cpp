/*
 * Serves strings from indexed text tables, binds glyph fonts, and builds the paths of character
 * sheet images. Setters record where the program's data lies; EmuInitTextTables then binds the
 * fonts and the shared message reader to it and fills three work-RAM buffers, so data set
 * beforehand is what it decodes. A reader works in steps: Bind checks the table's size, Select
 * finds one string's byte range, and NextChar or Skip move through its characters. Later calls to
 * the setters rebind a font or message reader that is already bound.
 */
#include "machine/text_tables.h"

#include <cstdio>
#include <cstring>

#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace {

uint32_t Read32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }

// A view of bytes owned by the caller. Only the pointer is kept, so the data must stay in place
// for as long as readers and fonts use it.
struct Blob {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

Blob g_tableData[kEmuTextTableCount];
Blob g_fontData[kEmuGlyphFontCount];
Blob g_sheetVariants;

GlyphFont g_fonts[kEmuGlyphFontCount];
// Stands in for font numbers out of range, so EmuGlyphFont can return a reference in every case.
const GlyphFont g_noFont;
TextTableReader g_messageReader;

// Work-RAM text buffers filled at the machine reset: UTF-16 code units of decoded strings.
constexpr uint32_t kTextBufferBytes = 512;
constexpr int kResetStringOfTable0 = 5668;

// Decodes string `string` of a table into a zeroed work-RAM buffer, up to font 0's
// terminator, the end of the string or the end of the buffer.
void DecodeInto(uint32_t address, const Blob& table, int string, int language) {
    uint8_t* out = EmuMemory::WorkRam() + (address - kEmuWorkRamBase);
    // Clearing comes first, so a string that is absent or empty leaves an all-zero buffer, and a
    // shorter string is followed by zeros.
    std::memset(out, 0, kTextBufferBytes);
    TextTableReader reader;
    reader.Bind(table.data, table.size);
    if (reader.Select(string, language) == 0) return;
    const uint32_t terminator = g_fonts[0].GetSpecialCode(0);
    for (uint32_t i = 0; i + 2 <= kTextBufferBytes; i += 2) {
        // Read before NextChar, because the reader stays on the last character and would repeat
        // it. With "AB", the second call returns B and sets the flag; the third pass sees the
        // flag, gets B again and stops before storing it.
        const bool last = reader.Exhausted();
        const uint32_t c = reader.NextChar(true);
        if (c == terminator || last) break;
        out[i] = static_cast<uint8_t>(c);
        out[i + 1] = static_cast<uint8_t>(c >> 8);
    }
}

}  // namespace

// ---- TextTableReader ------------------------------------------------------------------

void TextTableReader::Bind(const uint8_t* table, uint32_t size) {
    // The old binding is dropped before any check, so a refused table leaves the reader with no
    // table, and its counts, Select and NextChar all answer 0.
    table_ = nullptr;
    size_ = 0;
    start_ = length_ = position_ = 0;
    charIndex_ = 0;
    exhausted_ = false;
    if (!table) return;
    if (size < kTextTableHeaderSize) {
        std::fprintf(stderr, "[text] text table of %u bytes is shorter than its %u-byte header; no table\n", size,
                     kTextTableHeaderSize);
        return;
    }
    const uint64_t languages = table[8];
    const uint64_t strings = uint64_t{table[9]} | uint64_t{table[10]} << 8 | uint64_t{table[11]} << 16;
    // The sum is done in 64 bits: 255 languages times 16777215 strings times 4 bytes would wrap in
    // 32 bits and let a far too short table pass.
    if (kTextTableHeaderSize + 4 * languages * strings > size) {
        std::fprintf(stderr,
                     "[text] text table of %u bytes cannot hold the offsets of its %llu strings in %llu languages; "
                     "no table\n",
                     size, static_cast<unsigned long long>(strings), static_cast<unsigned long long>(languages));
        return;
    }
    table_ = table;
    size_ = size;
}

int TextTableReader::GetLanguageCount() const { return table_ ? table_[8] : 0; }

int TextTableReader::GetStringCount() const {
    return table_ ? static_cast<int>(uint32_t{table_[9]} | uint32_t{table_[10]} << 8 | uint32_t{table_[11]} << 16) : 0;
}

// Does no check of its own: the index must be below languages times strings, the range whose
// offsets Bind has found to fit.
uint32_t TextTableReader::Offset(uint32_t index) const { return Read32(table_ + kTextTableHeaderSize + 4 * index); }

// Returns the string's length in bytes. 0 means a failed selection or an empty string, and
// NextChar answers 0 after either.
uint32_t TextTableReader::Select(int string, int language) {
    start_ = length_ = position_ = 0;
    charIndex_ = 0;
    exhausted_ = false;
    const int languages = GetLanguageCount();
    const int strings = GetStringCount();
    if (!table_ || languages == 0 || string < 0 || string >= strings) return 0;
    // An unknown language falls back to the nearest one: with 3 languages, 5 becomes 2 and -1
    // becomes 0.
    if (language >= languages) language = languages - 1;
    if (language < 0) language = 0;

    // Offsets are grouped by string, then language: string 2 in language 1 of 3 has index 2 * 3 +
    // 1 = 7.
    const uint32_t index = static_cast<uint32_t>(string) * static_cast<uint32_t>(languages) + static_cast<uint32_t>(language);
    const uint32_t last = static_cast<uint32_t>(strings) * static_cast<uint32_t>(languages) - 1;
    const uint32_t begin = Offset(index);
    // A string ends where the next one in the list starts. The last has no successor, so the
    // header's end offset at byte 12 closes it.
    const uint32_t end = index < last ? Offset(index + 1) : Read32(table_ + 12);
    if (begin > end || end > size_) {
        std::fprintf(stderr, "[text] string %d (language %d) of a text table lies outside it (%u..%u of %u bytes)\n",
                     string, language, begin, end, size_);
        return 0;
    }
    start_ = begin;
    length_ = end - begin;
    return length_;
}

// The caller keeps `at` below length_. Following bytes are masked, not checked: E3 81 82 gives
// 0x3000 + 0x40 + 2 = 0x3042 and a length of 3.
uint32_t TextTableReader::Decode(uint32_t at, uint32_t* bytes) const {
    const uint8_t* s = table_ + start_;
    const uint32_t lead = s[at];
    const uint32_t left = length_ - at;
    if (lead >= 0xC0 && lead <= 0xDF && left >= 2) {
        *bytes = 2;
        return (lead & 0x1F) << 6 | (s[at + 1] & 0x3F);
    }
    if (lead >= 0xE0 && lead <= 0xEF && left >= 3) {
        *bytes = 3;
        return (lead & 0x0F) << 12 | (s[at + 1] & 0x3Fu) << 6 | (s[at + 2] & 0x3F);
    }
    // Plain bytes, bytes from 0xF0 up, stray continuation bytes and a sequence cut off by
    // the end of the string each stand for themselves.
    *bytes = 1;
    return lead;
}

uint32_t TextTableReader::NextChar(bool step) {
    if (!table_ || position_ >= length_) return 0;
    uint32_t bytes = 0;
    const uint32_t c = Decode(position_, &bytes);
    if (step) {
        // The position moves only if another character follows, so it never reaches the end of the
        // string; later calls repeat the last character with exhausted_ set.
        if (position_ + bytes < length_) {
            position_ += bytes;
            ++charIndex_;
        } else {
            exhausted_ = true;
        }
    }
    return c;
}

// Counts from the start of the string, not from the current position, and returns the former
// character index, so passing that result to Skip again goes back. Zero or a negative n selects
// the first character.
int TextTableReader::Skip(int n) {
    const int before = charIndex_;
    position_ = 0;
    charIndex_ = 0;
    exhausted_ = false;
    if (!table_) return before;
    for (int i = 0; i < n && position_ < length_; ++i) {
        uint32_t bytes = 0;
        Decode(position_, &bytes);
        // Stops on the last character, as NextChar does: skipping 10 in a string of 3 characters
        // ends at index 2.
        if (position_ + bytes >= length_) break;
        position_ += bytes;
        ++charIndex_;
    }
    return before;
}

// ---- program data ------------------------------------------------------------------------

void EmuSetTextTableData(int table, const uint8_t* data, uint32_t size) {
    if (table < 0 || table >= kEmuTextTableCount) return;
    g_tableData[table] = data ? Blob{data, size} : Blob{};
    // The reader holds its own pointer and size, so it must be bound again to see the new table;
    // this also drops its selected string.
    if (table == 0 && g_messageReader.IsBound()) g_messageReader.Bind(g_tableData[0].data, g_tableData[0].size);
}

void EmuSetGlyphFontData(int font, const uint8_t* data, uint32_t size) {
    if (font < 0 || font >= kEmuGlyphFontCount) return;
    g_fontData[font] = data ? Blob{data, size} : Blob{};
    if (g_fonts[font].IsBound()) g_fonts[font].Bind(g_fontData[font].data, g_fontData[font].size);
}

// Stricter than Bind: it also wants at least one language and checks each offset. On failure the
// comma expression stores the message and yields false.
bool EmuCheckTextTable(const uint8_t* data, uint32_t size, std::string* problem) {
    std::string ignored;
    if (problem == nullptr) problem = &ignored;
    if (data == nullptr || size < kTextTableHeaderSize)
        return *problem = "shorter than a text table's " + std::to_string(kTextTableHeaderSize) + "-byte header", false;
    const uint64_t languages = data[8];
    const uint64_t strings = uint64_t{data[9]} | uint64_t{data[10]} << 8 | uint64_t{data[11]} << 16;
    if (languages == 0) return *problem = "it has no language", false;
    const uint64_t listEnd = kTextTableHeaderSize + 4 * languages * strings;
    if (listEnd > size)
        return *problem = "the offsets of its " + std::to_string(strings) + " strings in " + std::to_string(languages) +
                          " languages need " + std::to_string(listEnd) + " bytes, the table has " + std::to_string(size),
               false;
    const uint32_t end = Read32(data + 12);
    if (end > size || end < listEnd)
        return *problem = "its texts end at byte " + std::to_string(end) + ", outside " + std::to_string(listEnd) + ".." +
                          std::to_string(size),
               false;
    // Starting from the end of the offset list keeps texts out of the header and list. Equal
    // neighbours pass, since an empty string starts where the next one does.
    uint64_t previous = listEnd;
    for (uint64_t i = 0; i < languages * strings; ++i) {
        const uint32_t start = Read32(data + kTextTableHeaderSize + 4 * i);
        if (start < previous || start > end)
            return *problem = "string " + std::to_string(i / languages) + " (language " + std::to_string(i % languages) +
                              ") starts at byte " + std::to_string(start) + ", outside " + std::to_string(previous) +
                              ".." + std::to_string(end),
                   false;
        previous = start;
    }
    return true;
}

void EmuSetSheetVariantData(const uint8_t* data, uint32_t size) {
    g_sheetVariants = data ? Blob{data, size} : Blob{};
    if (data && size < 2u * kEmuSheetVariantCount)
        std::fprintf(stderr, "[text] sheet variant table of %u bytes holds fewer than %d records; the rest count as none\n",
                     size, kEmuSheetVariantCount);
}

const GlyphFont& EmuGlyphFont(int n) { return n >= 0 && n < kEmuGlyphFontCount ? g_fonts[n] : g_noFont; }

EmuTextTableBlob EmuTextTableData(int n) {
    if (n < 0 || n >= kEmuTextTableCount) return {nullptr, 0};
    return {g_tableData[n].data, g_tableData[n].size};
}

EmuTextTableBlob EmuGlyphFontBlob(int n) {
    if (n < 0 || n >= kEmuGlyphFontCount) return {nullptr, 0};
    return {g_fontData[n].data, g_fontData[n].size};
}

// One reader for all callers: a Select or Skip by one moves the position the others see.
TextTableReader& EmuMessageTextReader() { return g_messageReader; }

int EmuCurrentTextLanguage() { return EmuUpper.text.language(); }

extern "C" {

void EmuInitTextTables() {
    // Fonts are bound first because DecodeInto takes its terminator from font 0.
    for (int f = 0; f < kEmuGlyphFontCount; ++f) g_fonts[f].Bind(g_fontData[f].data, g_fontData[f].size);
    g_messageReader.Bind(g_tableData[0].data, g_tableData[0].size);
    const int language = EmuCurrentTextLanguage();
    DecodeInto(wram::kTextBufferC, g_tableData[0], kResetStringOfTable0, language);
    DecodeInto(wram::kTextBufferA, g_tableData[0], 0, language);
    DecodeInto(wram::kTextBufferB, g_tableData[3], 0, language);
    EmuUpper.text.initMessageWindow();
}

void EmuCharacterSheetPath(char* buffer, int size, int sheet, int variant) {
    if (!buffer || size <= 0) return;
    const int v = variant & 7;
    const int map = wram::kFieldMapNumber.Get();
    if (sheet >= 0 && sheet < kEmuSheetVariantCount) {
        // Places where the game shows a sheet the table does not describe.
        if (sheet == 0x6B && map == 391 && v == 6) {
            std::snprintf(buffer, static_cast<size_t>(size), "character/char%02x%02x.bmp.gz", 0x6B, 0x16);
            return;
        }
        if (sheet == 0x70 && map == 426 && v == 6) {
            std::snprintf(buffer, static_cast<size_t>(size), "character/char%02x%02d.bmp.gz", 0x70, 6);
            return;
        }
        if (sheet == 0x95) {
            std::snprintf(buffer, static_cast<size_t>(size), "character/char%02x.bmp.gz", 0xEF);
            return;
        }
        const uint32_t record = 2u * static_cast<uint32_t>(sheet);
        // Tests the whole two-byte record against the size, so sheets beyond a short or unset
        // table get the plain name.
        if (g_sheetVariants.data && record + 2 <= g_sheetVariants.size) {
            const int defaultVariant = g_sheetVariants.data[record];
            const int mask = g_sheetVariants.data[record + 1];
            // Bit v of the mask marks a variant with its own image. With default 0 and mask 0x44,
            // sheet 0x12 gives char1206 for variant 6 but char12 for variant 3.
            if (v != defaultVariant && (mask >> v & 1) != 0) {
                std::snprintf(buffer, static_cast<size_t>(size), "character/char%02x%02d.bmp.gz", static_cast<unsigned>(sheet), v);
                return;
            }
        }
    }
    std::snprintf(buffer, static_cast<size_t>(size), "character/char%02x.bmp.gz", static_cast<unsigned>(sheet));
}

}  // extern "C"
