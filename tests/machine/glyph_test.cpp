// Glyph fonts, the glyph blitter, text tables and their reader, the sheet file names and
// the text buffers of the machine reset. Fixtures: tests/data/glyphs (made by
// make_fixtures.py there, with a reference blitter for the expected tiles).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/glyph_blitter.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "ui/mes_line_buffer.h"
#include "support/test_paths.h"

namespace glyph_test {

namespace {

std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(QX7_TEST_DATA) + "/glyphs/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint8_t* Wram(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

// Nibble n (0..7) of pixel row `row` of tile `tile`.
int Nibble(const std::vector<uint8_t>& tiles, int tile, int row, int n) {
    const uint8_t b = tiles[tile * 32 + row * 4 + n / 2];
    return n & 1 ? b >> 4 : b & 0xF;
}

// A text table written in memory: `strings[s][l]` in UTF-8.
std::vector<uint8_t> MakeTable(int languages, const std::vector<std::vector<std::string>>& strings) {
    const uint32_t n = static_cast<uint32_t>(strings.size());
    std::vector<uint8_t> blob(16 + 4 * n * languages);
    blob[8] = static_cast<uint8_t>(languages);
    blob[9] = n & 0xFF;
    blob[10] = n >> 8 & 0xFF;
    blob[11] = n >> 16 & 0xFF;
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    uint32_t index = 0;
    for (const auto& s : strings) {
        for (int l = 0; l < languages; ++l) {
            put32(16 + 4 * index++, static_cast<uint32_t>(blob.size()));
            const std::string& text = s[static_cast<size_t>(l)];
            blob.insert(blob.end(), text.begin(), text.end());
        }
    }
    put32(12, static_cast<uint32_t>(blob.size()));
    return blob;
}

// ---- glyph fonts ------------------------------------------------------------------------

TEST(GlyphFontTest, ReadsTheFixtureFont) {
    const std::vector<uint8_t> blob = Fixture("font_small.bin");
    const GlyphFont font(blob.data(), static_cast<uint32_t>(blob.size()));
    EXPECT_EQ(font.GetHeight(), 4);
    EXPECT_EQ(font.GetGlyphCount(), 6u);
    const int widths[] = {4, 6, 16, 3, 0, 0, 0};  // 4: rows too wide, 5: beyond the font, 6: the count
    for (int n = 0; n < 7; ++n) EXPECT_EQ(font.GetGlyphWidth(n), widths[n]) << n;
    EXPECT_NE(font.GetGlyph(3), nullptr);
    EXPECT_EQ(font.GetGlyph(4), nullptr);
    EXPECT_EQ(font.GetGlyph(5), nullptr);
    EXPECT_EQ(font.GetGlyph(6), nullptr);
    EXPECT_EQ(font.GetSpecialCode(0), 0x03FF);
    EXPECT_EQ(font.GetSpecialCode(32), 3);
    EXPECT_EQ(font.GetSpecialCode(127), 0x1234);
    EXPECT_EQ(font.GetSpecialCode(128), 0xFFFF);
    EXPECT_EQ(font.GetSpecialCode(-1), 0xFFFF);
}

// Damaged fonts: nothing is read outside the blob and nothing is drawn.
TEST(GlyphFontTest, DamagedFontsDrawNothing) {
    const std::vector<uint8_t> truncated = Fixture("font_truncated.bin");
    const std::vector<uint8_t> headerOnly = Fixture("font_header_only.bin");
    struct Case {
        const char* what;
        const std::vector<uint8_t>* blob;
        int height;
    } const cases[] = {{"glyphs cut off", &truncated, 4}, {"shorter than the header", &headerOnly, 0}, {"no font", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GlyphFont font(c.blob ? c.blob->data() : nullptr, c.blob ? static_cast<uint32_t>(c.blob->size()) : 0);
        EXPECT_EQ(font.GetHeight(), c.height);
        std::vector<uint8_t> tiles(64, 0x77);
        for (uint32_t code = 0; code < 8; ++code) {
            EXPECT_EQ(font.GetGlyph(code), nullptr) << code;
            EXPECT_EQ(font.DrawGlyph(tiles.data(), 64, 1, code, 0, 0, 0), 0) << code;
        }
        EXPECT_EQ(tiles, std::vector<uint8_t>(64, 0x77));
    }
}

// The glyph font's count is the first missing code: drawing it draws nothing.
TEST(GlyphFontTest, CodeEqualToTheCountDrawsNothing) {
    const std::vector<uint8_t> blob = Fixture("font_small.bin");
    const GlyphFont font(blob.data(), static_cast<uint32_t>(blob.size()));
    std::vector<uint8_t> tiles(64, 0);
    EXPECT_EQ(font.DrawGlyph(tiles.data(), 64, 1, font.GetGlyphCount(), 0, 0, 0), 0);
    EXPECT_EQ(tiles, std::vector<uint8_t>(64, 0));
}

// ---- blitter -------------------------------------------------------------------------------

// Three glyphs side by side across a tile-row boundary and one running off the right
// edge (into the next row of tiles) and off the bottom (dropped), compared with the
// reference blitter's picture.
TEST(GlyphBlitTest, MatchesTheReferenceTiles) {
    const std::vector<uint8_t> blob = Fixture("font_small.bin");
    const std::vector<uint8_t> expected = Fixture("tiles_expected.bin");
    ASSERT_EQ(expected.size(), 384u);
    const GlyphFont font(blob.data(), static_cast<uint32_t>(blob.size()));
    std::vector<uint8_t> tiles(384 + 64, 0xA5);  // 64 guard bytes behind the buffer
    int x = 6;
    for (uint32_t code : {0u, 1u, 2u}) x += font.DrawGlyph(tiles.data(), 384, 6, code, x, 6, 1);
    EXPECT_EQ(x, 6 + 4 + 6 + 16);
    EXPECT_EQ(font.DrawGlyph(tiles.data(), 384, 6, 2, 40, 6, 1), 16);
    EXPECT_EQ(std::vector<uint8_t>(tiles.begin(), tiles.begin() + 384), expected);
    EXPECT_EQ(std::vector<uint8_t>(tiles.begin() + 384, tiles.end()), std::vector<uint8_t>(64, 0xA5));
}

// Four pixels of value 3 at x = 6 in colour set 2: nibble 9 in columns 6 and 7 of the
// first tile and columns 0 and 1 of the tile to its right; the other nibbles are kept.
TEST(GlyphBlitTest, SplitsAcrossTilesAndColoursByColourSet) {
    const uint8_t glyph[] = {4, 1, 0xFF};  // one row: four pixels of value 3
    std::vector<uint8_t> tiles(64, 0x11);
    EmuBlitGlyph(tiles.data(), 64, 2, glyph, 6, 0, 2, 1);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(Nibble(tiles, 0, 0, n), n >= 6 ? 9 : 1) << n;
        EXPECT_EQ(Nibble(tiles, 1, 0, n), n <= 1 ? 9 : 1) << n;
    }
    for (size_t i = 4; i < 32; ++i) EXPECT_EQ(tiles[i], 0x11) << i;
}

// Positions outside the buffer never write outside it.
TEST(GlyphBlitTest, StaysInsideTheBuffer) {
    const uint8_t glyph[] = {16, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    struct Case {
        int x, y, tilesPerRow;
    } const cases[] = {{0, 15, 2}, {8, 7, 2}, {1 << 30, 0, 2}, {0, 1 << 30, 2}, {-1, 0, 2}, {0, -8, 2}, {0, 0, 0}, {0, 0, -3}};
    for (const Case& c : cases) {
        std::vector<uint8_t> memory(64 + 32, 0);  // a 2-tile buffer, then a guard
        EmuBlitGlyph(memory.data(), 64, c.tilesPerRow, glyph, c.x, c.y, 0, 2);
        for (size_t i = 64; i < memory.size(); ++i) ASSERT_EQ(memory[i], 0) << c.x << "," << c.y << " byte " << i;
    }
}

// ---- text tables -----------------------------------------------------------------------------

class TextTableReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        blob = Fixture("table_small.bin");
        reader.Bind(blob.data(), static_cast<uint32_t>(blob.size()));
    }
    std::vector<uint32_t> ReadAll(int steps) {
        std::vector<uint32_t> out;
        for (int i = 0; i < steps; ++i) out.push_back(reader.NextChar(true));
        return out;
    }
    std::vector<uint8_t> blob;
    TextTableReader reader;
};

TEST_F(TextTableReaderTest, DecodesUtf8AndRepeatsTheLastCharacter) {
    EXPECT_EQ(reader.GetLanguageCount(), 2);
    EXPECT_EQ(reader.GetStringCount(), 4);
    EXPECT_EQ(reader.Select(1, 0), 6u);
    EXPECT_EQ(ReadAll(5), (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x20AC, 0x20AC}));
    EXPECT_EQ(reader.CharIndex(), 2);
    EXPECT_TRUE(reader.Exhausted());
    EXPECT_EQ(reader.NextChar(false), 0x20AC);
}

TEST_F(TextTableReaderTest, OddBytesStandForThemselves) {
    struct Case {
        int string, language;
        std::vector<uint32_t> chars;
    } const cases[] = {
        {2, 0, {0xF0, 'A'}},                    // a byte from 0xF0 up
        {2, 1, {0x80, 'A'}},                    // a stray continuation byte
        {3, 1, {'x', 'y', 0xE2, 0x82}},         // a sequence cut off by the end of the string
        {0, 2, {0x02, 0x01, 0x03FF}},           // a language equal to the count: the last one
        {0, -1, {0x00, 0x01, 0x02, 0x03FF}},    // below 0: the first
    };
    for (const Case& c : cases) {
        reader.Select(c.string, c.language);
        EXPECT_EQ(ReadAll(static_cast<int>(c.chars.size())), c.chars) << c.string << "/" << c.language;
    }
}

TEST_F(TextTableReaderTest, SkipStopsBeforeTheEnd) {
    reader.Select(1, 0);
    reader.NextChar(true);
    EXPECT_EQ(reader.Skip(1), 1);  // answers the index it had
    EXPECT_EQ(reader.Position(), 1u);
    EXPECT_EQ(reader.NextChar(false), 0xE9u);
    EXPECT_EQ(reader.Skip(5), 1);
    EXPECT_EQ(reader.CharIndex(), 2);
    EXPECT_EQ(reader.Position(), 3u);
    EXPECT_EQ(reader.NextChar(false), 0x20ACu);
}

TEST_F(TextTableReaderTest, EmptyAndMissingStringsSelectNothing) {
    for (int s : {3, 4, -1, 1 << 20}) {
        EXPECT_EQ(reader.Select(s, 0), 0u) << s;
        EXPECT_EQ(reader.NextChar(true), 0u) << s;
        EXPECT_TRUE(reader.Exhausted()) << s;
    }
    reader.Clear();
    EXPECT_EQ(reader.GetLanguageCount(), 0);
    EXPECT_EQ(reader.Select(0, 0), 0u);
}

// Offsets that leave the blob or run backwards select nothing; a header whose offset list
// does not fit the blob binds no table at all.
TEST(TextTableDamageTest, OffsetsAreCheckedAgainstTheBlob) {
    const std::vector<uint8_t> bad = Fixture("table_bad_offsets.bin");
    TextTableReader reader;
    reader.Bind(bad.data(), static_cast<uint32_t>(bad.size()));
    EXPECT_EQ(reader.Select(0, 0), 5u);
    EXPECT_EQ(reader.Select(1, 0), 0u);  // starts after its end
    EXPECT_EQ(reader.Select(2, 0), 0u);  // ends beyond the blob
    EXPECT_EQ(reader.NextChar(true), 0u);

    const std::vector<uint8_t> shortTable = Fixture("table_short.bin");
    reader.Bind(shortTable.data(), static_cast<uint32_t>(shortTable.size()));
    EXPECT_FALSE(reader.IsBound());
    EXPECT_EQ(reader.Select(0, 0), 0u);

    reader.Bind(bad.data(), 15);  // shorter than the header
    EXPECT_FALSE(reader.IsBound());
}

// ---- sheet names -------------------------------------------------------------------------------

class CharacterSheetPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        variants.assign(2 * kEmuSheetVariantCount, 0);
        variants[2 * 5] = 1;              // sheet 5: default variant 1,
        variants[2 * 5 + 1] = 0b1000110;  // variants 1, 2 and 6
        EmuSetSheetVariantData(variants.data(), static_cast<uint32_t>(variants.size()));
    }
    void TearDown() override {
        EmuSetSheetVariantData(nullptr, 0);
        EmuMapWrite16(0x02000082, 0);
    }
    static std::string Path(int sheet, int variant, int map, int size = 128) {
        EmuMapWrite16(0x02000082, static_cast<uint32_t>(map));
        char buffer[128];
        std::memset(buffer, 'Z', sizeof buffer);
        EmuCharacterSheetPath(buffer, size, sheet, variant);
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }
    std::vector<uint8_t> variants;
};

TEST_F(CharacterSheetPathTest, NamesByVariantAndMap) {
    struct Case {
        int sheet, variant, map;
        const char* path;
    } const cases[] = {
        {200, 3, 0, "character/charc8.bmp.gz"},  // beyond the table: the variant is ignored
        {5, 2, 0, "character/char0502.bmp.gz"},
        {5, 6 + 8, 0, "character/char0506.bmp.gz"},  // variant AND 7
        {5, 1, 0, "character/char05.bmp.gz"},        // the default variant
        {5, 3, 0, "character/char05.bmp.gz"},        // not in the mask
        {6, 2, 0, "character/char06.bmp.gz"},
        {0x95, 2, 0, "character/charef.bmp.gz"},
        {0x6B, 6, 391, "character/char6b16.bmp.gz"},
        {0x6B, 6, 390, "character/char6b.bmp.gz"},
        {0x70, 6, 426, "character/char7006.bmp.gz"},
        {0x70, 5, 426, "character/char70.bmp.gz"},
    };
    for (const Case& c : cases) EXPECT_EQ(Path(c.sheet, c.variant, c.map), c.path) << c.sheet << "/" << c.variant;
}

TEST_F(CharacterSheetPathTest, ShortBuffersAndShortTables) {
    EXPECT_EQ(Path(5, 2, 0, 10), "character");  // cut to the buffer, terminated
    EmuSetSheetVariantData(variants.data(), 8);  // sheets 0..3 only
    EXPECT_EQ(Path(5, 2, 0), "character/char05.bmp.gz");
}

// ---- text buffers of the machine reset ---------------------------------------------------------

class InitTextTablesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int t = 0; t < kEmuTextTableCount; ++t) EmuSetTextTableData(t, nullptr, 0);
        for (int f = 0; f < kEmuGlyphFontCount; ++f) EmuSetGlyphFontData(f, nullptr, 0);
        EmuInitTextTables();
    }
    static std::u16string Buffer(uint32_t address) {
        std::u16string s;
        for (uint32_t i = 0; i < 256; ++i) s.push_back(static_cast<char16_t>(EmuMapRead16(address + 2 * i)));
        return s;
    }
    static std::u16string Padded(std::u16string s) {
        s.resize(256, u'\0');
        return s;
    }
};

TEST_F(InitTextTablesTest, DecodesTheResetStringsUpToTheTerminator) {
    std::vector<std::vector<std::string>> strings(5669, std::vector<std::string>{""});
    strings[0][0] = "Hi\u20ac\xcf\xbf" "after";  // stops at the font's terminator U+03FF
    strings[5668][0] = "ab\u00e9";              // no terminator: stops at the string's end
    const std::vector<uint8_t> table0 = MakeTable(1, strings);
    const std::vector<uint8_t> table3 = MakeTable(1, {{std::string(300, 'x')}});  // longer than the buffer
    const std::vector<uint8_t> font = Fixture("font_small.bin");
    EmuSetTextTableData(0, table0.data(), static_cast<uint32_t>(table0.size()));
    EmuSetTextTableData(3, table3.data(), static_cast<uint32_t>(table3.size()));
    EmuSetGlyphFontData(0, font.data(), static_cast<uint32_t>(font.size()));
    std::memset(Wram(0x02038600), 0x5A, 0x600 + 16);  // the three buffers and what follows
    UiMesWindowSetKind(3);  // a window of an earlier game, cleared by the set-up
    UiMesWindowSetIndex(2);
    PendingReset();

    EmuInitTextTables();

    EXPECT_EQ(Buffer(0x02038600), Padded(u"Hi\u20ac"));
    EXPECT_EQ(Buffer(0x02038A00), Padded(u"ab\u00e9"));
    EXPECT_EQ(Buffer(0x02038800), std::u16string(256, u'x'));
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(*Wram(0x02038C00 + i), 0x5A) << i;
    EXPECT_EQ(EmuGlyphFont(0).GetHeight(), 4);
    EXPECT_STREQ(UiMesLineBufferGet(0), " ");  // the message window is set up
    EXPECT_EQ(UiMesWindowKind(), 0);
    EXPECT_EQ(UiMesWindowIndex(), 0);
}

TEST_F(InitTextTablesTest, WithoutProgramDataTheBuffersAreEmpty) {
    std::memset(Wram(0x02038600), 0x5A, 0x600);
    EmuInitTextTables();
    for (uint32_t a : {0x02038600u, 0x02038800u, 0x02038A00u}) EXPECT_EQ(Buffer(a), Padded(u"")) << std::hex << a;
    EXPECT_FALSE(EmuGlyphFont(0).IsBound());
    EXPECT_FALSE(EmuGlyphFont(7).IsBound());
}

}  // namespace

}  // namespace glyph_test
