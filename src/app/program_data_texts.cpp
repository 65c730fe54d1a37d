// The program data files of the machine's text tables and glyph fonts, the menus' texts
// and fonts, the character sprite sheets' variants and the key-symbol code map: their
// layouts and readers.
//
// The files inside program/ and who reads them:
//   text2.bin          the handheld text table: the machine's text table 0 (message widths,
//                      the name character set, the music titles, the credit lines) and the
//                      menus' second text block (their 12-pixel drawer) in one: the two
//                      hold the same ids in the same codes (the name character set at 5668,
//                      codes measured up to the 12-pixel font's glyph limit), so the one
//                      copy of the bytes serves both
//   font12.bin         the 12-pixel glyph font: the machine's glyph font 0 and the menus'
//                      12-pixel font, for the same reason
//   text1.bin          the menus' first text block (their 8-pixel and 6-pixel drawers):
//                      the same message ids in the small fonts' codes
//   font8.bin          the menus' 8-pixel font
//   font6.bin          the menus' font of the 6-pixel advance (glyphs 8 rows high)
//   text_table3.bin    the machine's text table 3 (its string 0 is decoded at the reset)
//   glyph_font1.bin    the machine's glyph font 1
//   sheet_variants.bin the character sprite sheets' default variants and variant masks
//   key_glyph_map.bin  the code map of the key symbols of the menus' key sequences
//
// Layouts:
// - A text table or a glyph font is the program's own blob (machine/text_tables.h,
//   machine/glyph_blitter.h); the program carries each behind a 4-byte prefix with the
//   magic "TEXT" or "FONT" at byte 4, and so do the files. The whole blob is checked: the
//   offset list, every string's start (in order, up to the end offset) and every glyph
//   inside the file; a font's height byte (byte 8) is 12, 8 and 8 for the menus' three.
// - sheet_variants.bin (ours): "SHTV", a little-endian 32-bit count of 164, then 164
//   records {default variant, variant mask} of one byte each, sheet by sheet (336 bytes).
// - key_glyph_map.bin (ours): "KEYG", a little-endian 32-bit count of 256, then 256 bytes:
//   byte c is the place in string 208 of the character that shows key code c (264 bytes).
// tools/program_texts_writer.py writes all of them.
#include <cstring>
#include <string>

#include "app/program_data.h"
#include "machine/glyph_blitter.h"
#include "machine/text_tables.h"
#include "menus/menu_string.h"
#include "menus/text_drawer.h"

namespace {

constexpr auto Le32 = AppProgramLe32;

bool HasMagic(const uint8_t* data, uint32_t size, uint32_t at, const char* magic) {
    return data != nullptr && size >= at + 4 && std::memcmp(data + at, magic, 4) == 0;
}

bool Refuse(std::string* problem, const std::string& file, const std::string& why) {
    *problem = file + ": " + why;
    return false;
}

bool CheckTextFile(const char* file, const uint8_t* data, uint32_t size, std::string* problem) {
    if (!HasMagic(data, size, 4, "TEXT")) return Refuse(problem, file, "it does not carry \"TEXT\" after a 4-byte prefix");
    std::string why;
    return EmuCheckTextTable(data, size, &why) || Refuse(problem, file, why);
}

// `height` 0 takes any height.
bool CheckFontFile(const char* file, const uint8_t* data, uint32_t size, int height, std::string* problem) {
    if (!HasMagic(data, size, 4, "FONT")) return Refuse(problem, file, "it does not carry \"FONT\" after a 4-byte prefix");
    if (height != 0 && size > 8 && data[8] != height)
        return Refuse(problem, file,
                      "its glyphs are " + std::to_string(data[8]) + " rows high, not " + std::to_string(height));
    std::string why;
    return EmuCheckGlyphFont(data, size, &why) || Refuse(problem, file, why);
}

// A layout of ours: the magic, a count that must be `count`, then `count` records of
// `recordBytes`, and nothing more.
bool CheckCountedFile(const char* file, const AppProgramBytes& f, const char* magic, uint32_t count,
                      uint32_t recordBytes, std::string* problem) {
    if (!HasMagic(f.data, f.size, 0, magic)) return Refuse(problem, file, std::string("it does not start with \"") + magic + "\"");
    if (f.size < 8) return Refuse(problem, file, "shorter than its 8-byte header");
    if (Le32(f.data + 4) != count)
        return Refuse(problem, file, "it counts " + std::to_string(Le32(f.data + 4)) + " records, not " + std::to_string(count));
    const uint32_t need = 8 + count * recordBytes;
    if (f.size != need)
        return Refuse(problem, file, "it has " + std::to_string(f.size) + " bytes, not " + std::to_string(need));
    return true;
}

// text2.bin and font12.bin: the machine's text table 0 and glyph font 0, and the menus'
// second text block and 12-pixel font. Menus that already have their blocks get the new
// ones at once, so that nothing keeps the bytes this replaces.
bool TakeHandheldText(const AppProgramBytes* f, std::string* problem) {
    if (!CheckTextFile("text2.bin", f[0].data, f[0].size, problem) ||
        !CheckFontFile("font12.bin", f[1].data, f[1].size, 12, problem))
        return false;
    EmuSetTextTableData(0, f[0].data, f[0].size);
    EmuSetGlyphFontData(0, f[1].data, f[1].size);
    if (MenuTextBlocksRegistered()) {
        const MenuTextBlock first = MenuGetTextBlock(kMenuFirstText), font8 = MenuGetTextBlock(kMenuFont8),
                            font6 = MenuGetTextBlock(kMenuFont6);
        MenuSetTextBlocks(first.data, first.size, f[0].data, f[0].size, font8.data, font8.size, f[1].data, f[1].size,
                          font6.data, font6.size);
    }
    return true;
}

// text1.bin, font8.bin and font6.bin, with the second text block and the 12-pixel font
// registered before them: the menus' text layer.
bool TakeMenuTexts(const AppProgramBytes* f, std::string* problem) {
    const EmuTextTableBlob second = EmuTextTableData(0), large = EmuGlyphFontBlob(0);
    std::string why;
    if (!CheckTextFile("text2.bin", second.data, second.size, &why) ||
        !CheckFontFile("font12.bin", large.data, large.size, 12, &why))
        return *problem = "the menus draw with text2.bin and font12.bin too, which were not taken", false;
    if (!CheckTextFile("text1.bin", f[0].data, f[0].size, problem) ||
        !CheckFontFile("font8.bin", f[1].data, f[1].size, 8, problem) ||
        !CheckFontFile("font6.bin", f[2].data, f[2].size, 8, problem))
        return false;
    MenuSetTextBlocks(f[0].data, f[0].size, second.data, second.size, f[1].data, f[1].size, large.data, large.size,
                      f[2].data, f[2].size);
    return true;
}

bool TakeTextTable3(const AppProgramBytes* f, std::string* problem) {
    if (!CheckTextFile("text_table3.bin", f[0].data, f[0].size, problem)) return false;
    EmuSetTextTableData(3, f[0].data, f[0].size);
    return true;
}

bool TakeGlyphFont1(const AppProgramBytes* f, std::string* problem) {
    if (!CheckFontFile("glyph_font1.bin", f[0].data, f[0].size, 0, problem)) return false;
    EmuSetGlyphFontData(1, f[0].data, f[0].size);
    return true;
}

bool TakeSheetVariants(const AppProgramBytes* f, std::string* problem) {
    if (!CheckCountedFile("sheet_variants.bin", f[0], "SHTV", kEmuSheetVariantCount, 2, problem)) return false;
    EmuSetSheetVariantData(f[0].data + 8, 2u * kEmuSheetVariantCount);
    return true;
}

bool TakeKeyGlyphMap(const AppProgramBytes* f, std::string* problem) {
    if (!CheckCountedFile("key_glyph_map.bin", f[0], "KEYG", kMenuKeyGlyphCodes, 1, problem)) return false;
    MenuSetKeyGlyphMap(f[0].data + 8, kMenuKeyGlyphCodes);
    return true;
}

// The handheld text table and the 12-pixel font come first: the menus' texts use them.
const AppProgramEntry kEntries[] = {
    {{"text2.bin", "font12.bin"}, true, TakeHandheldText},
    {{"text1.bin", "font8.bin", "font6.bin"}, true, TakeMenuTexts},
    {{"text_table3.bin"}, true, TakeTextTable3},
    {{"glyph_font1.bin"}, true, TakeGlyphFont1},
    {{"sheet_variants.bin"}, true, TakeSheetVariants},
    {{"key_glyph_map.bin"}, false, TakeKeyGlyphMap},
};

}  // namespace

const AppProgramGroup kAppProgramTexts = {
    "the text tables, glyph fonts and menu texts, the sheet variants and the key symbols", kEntries,
    sizeof kEntries / sizeof kEntries[0]};
