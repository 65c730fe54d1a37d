// The text tables, glyph fonts, sheet variants and key-symbol code map read from the data
// folder's program/ at start-up: files made by tools/program_texts_writer.py take effect
// where the machine and the menus read them (message widths, the reset's text buffers,
// the glyph drawer, the menus' text layer and name codes, sheet file names, key symbols);
// missing files are named in the one start-up line; every cut of a file is refused, and
// changed bytes are taken or refused without a read past the file's end.
#include "app/program_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bridges/ui_bridges.h"
#include "machine/glyph_blitter.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "menus/menu_string.h"
#include "menus/text_drawer.h"
#include "store/data_file.h"
#include "store/menu_game_data.h"
#include "support/program_data_fuzz.h"
#include "support/test_paths.h"

namespace program_data_texts_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const char* const kFiles[] = {"text2.bin",       "font12.bin",      "text1.bin",          "font8.bin",        "font6.bin",
                              "text_table3.bin", "glyph_font1.bin", "sheet_variants.bin", "key_glyph_map.bin"};

// Widths tell the fonts apart (font 12: 7, the machine's font 1: 3, the menus' others: 5),
// and so do the glyphs' marks: font6.bin's glyph g reads as g + 2048, so a swap of the
// menus' two small fonts shows. The two text blocks hold different strings under id 11.
// The menus' small fonts draw codes below 359 only.
const char* const kDescription = R"({
  "text2.bin": {"kind": "text_table", "count": 5670,
                "strings": {"7": [1, 2, 3], "11": [902], "5093": "BCA", "5668": "ABC"}},
  "font12.bin": {"kind": "glyph_font", "height": 12, "count": 1000, "width": 7},
  "text1.bin": {"kind": "text_table", "count": 300, "strings": {"11": [301], "208": [340, 341, 342, 343]}},
  "font8.bin": {"kind": "glyph_font", "height": 8, "count": 1000},
  "font6.bin": {"kind": "glyph_font", "height": 8, "count": 1000, "mark_offset": 2048},
  "text_table3.bin": {"kind": "text_table", "strings": {"0": "xyz"}},
  "glyph_font1.bin": {"kind": "glyph_font", "height": 4, "count": 200, "width": 3},
  "sheet_variants.bin": {"kind": "sheet_variants", "sheets": {"5": [1, 70]}},
  "key_glyph_map.bin": {"kind": "key_glyph_map", "map": {"9": 2}}
})";

// Small files of every kind, for the cuts and the changed bytes: two languages, a string
// given in one only, codes of two and three UTF-8 bytes.
const char* const kSmallDescription = R"({
  "text2.bin": {"kind": "text_table", "languages": 2,
                "strings": {"0": "ab", "3": {"1": "cd"}, "4": [300, 4000]}},
  "font12.bin": {"kind": "glyph_font", "height": 12, "count": 6, "width": 7},
  "text1.bin": {"kind": "text_table", "strings": {"2": "e", "208": [1, 2]}},
  "font8.bin": {"kind": "glyph_font", "height": 8, "count": 6},
  "font6.bin": {"kind": "glyph_font", "height": 8, "count": 6, "mark_offset": 2048},
  "text_table3.bin": {"kind": "text_table", "strings": {"0": "xyz"}},
  "glyph_font1.bin": {"kind": "glyph_font", "height": 4, "count": 5, "width": 3},
  "sheet_variants.bin": {"kind": "sheet_variants", "sheets": {"5": [1, 70], "163": [2, 255]}},
  "key_glyph_map.bin": {"kind": "key_glyph_map", "map": {"9": 1}}
})";

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Forgets everything the group registers.
void Unregister() {
    for (int t = 0; t < kEmuTextTableCount; ++t) EmuSetTextTableData(t, nullptr, 0);
    for (int f = 0; f < kEmuGlyphFontCount; ++f) EmuSetGlyphFontData(f, nullptr, 0);
    EmuSetSheetVariantData(nullptr, 0);
    MenuSetTextBlocks(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    MenuSetKeyGlyphMap(nullptr, 0);
}

int Nibble(const uint8_t* tiles, int tilesPerRow, int px, int py) {
    const size_t at = (static_cast<size_t>(py / 8) * tilesPerRow + px / 8) * 32 + (py % 8) * 4 + (px % 8) / 2;
    return px & 1 ? tiles[at] >> 4 : tiles[at] & 0xF;
}

// The number a glyph of the writer's marked style shows with its corner at (x, y): its
// glyph number plus the font's mark offset; -1 without the marker.
int MarkedGlyphAt(const uint8_t* tiles, int tilesPerRow, int x, int y, int colourSet = 0) {
    if (Nibble(tiles, tilesPerRow, x, y) != 3 + 3 * colourSet) return -1;
    int code = 0;
    for (int r = 0; r < 6; ++r) {
        const int v = Nibble(tiles, tilesPerRow, x + 1, y + r);
        if (v != 0) code |= (v - 3 * colourSet) << (2 * r);
    }
    return code;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

std::string SheetPath(int sheet, int variant) {
    char buffer[64] = {};
    EmuCharacterSheetPath(buffer, sizeof buffer, sheet, variant);
    return buffer;
}

// A working folder of its own holding obb/program/, with the writer at hand.
class ProgramDataTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        char pattern[] = "/tmp/qx7-program-texts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::create_directories(Program());
        fs::current_path(dir_);
        AppCloseArchive();
        Unregister();
    }
    void TearDown() override {
        Unregister();
        EmuInitTextTables();
        MenuGameData::Release();
        fs::current_path(old_);
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    fs::path Program() const { return dir_ / "obb" / "program"; }

    // Writes the files of a description into `out` with the writer.
    ::testing::AssertionResult Write(const char* description, const fs::path& out) {
        const fs::path json = dir_ / "description.json";
        std::ofstream(json) << description;
        const fs::path writer = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools" / "program_texts_writer.py";
        const std::string command =
            "'" + std::string(qx7_test::Python()) + "' '" + writer.string() + "' '" + json.string() + "' '" + out.string() + "'";
        if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << "the writer failed: " << command;
        return ::testing::AssertionSuccess();
    }
    AppProgramLoadReport Load(std::string* err) {
        testing::internal::CaptureStderr();
        AppProgramLoadReport report = AppLoadProgramData();
        *err = testing::internal::GetCapturedStderr();
        return report;
    }
    static bool Named(const std::vector<std::string>& names, const std::string& file) {
        for (const std::string& n : names)
            if (n == file) return true;
        return false;
    }

    fs::path old_, dir_;
};

TEST_F(ProgramDataTextsTest, WrittenFilesTakeEffectWhereTheMachineAndTheMenusReadThem) {
    ASSERT_TRUE(Write(kDescription, Program()));
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    for (const char* file : kFiles) {
        EXPECT_FALSE(Named(report.missing, file)) << file;
        EXPECT_FALSE(Named(report.refused, file)) << file << ": " << err;
    }
    EXPECT_EQ(err.find("refused"), std::string::npos) << err;

    // The machine reset binds them: message widths in font 12's glyphs, the name
    // character set of the handheld table and string 0 of table 3 in their buffers.
    EmuInitTextTables();
    EXPECT_EQ(EmuMeasureText(7), 3 * 7);
    EXPECT_EQ(EmuMapRead16(0x02038A00), 'A');
    EXPECT_EQ(EmuMapRead16(0x02038A00 + 4), 'C');
    EXPECT_EQ(EmuMapRead16(0x02038A00 + 6), 0);
    EXPECT_EQ(EmuMapRead16(0x02038800 + 2), 'y');
    // Font 1 draws codes in its own glyphs, three pixels apart.
    const uint32_t codes = 0x02030000;
    const uint8_t before[6] = {EmuMapRead8(codes), EmuMapRead8(codes + 1), EmuMapRead8(codes + 2),
                               EmuMapRead8(codes + 3), EmuMapRead8(codes + 4), EmuMapRead8(codes + 5)};
    EmuMapWrite16(codes, 10);
    EmuMapWrite16(codes + 2, 13);
    EmuMapWrite16(codes + 4, 0);
    std::memset(EmuMemory::WorkRam() + (kEmuGlyphTileBuffer - kEmuWorkRamBase), 0, 1024);
    int x = 0;
    EmuDrawCodes(codes, &x, 0, 1);
    for (uint32_t i = 0; i < 6; ++i) EmuMapWrite8(codes + i, before[i]);
    EXPECT_EQ(x, 6);
    const uint8_t* glyphTiles = EmuMemory::WorkRam() + (kEmuGlyphTileBuffer - kEmuWorkRamBase);
    EXPECT_EQ(Nibble(glyphTiles, 32, 0, 0), 3) << "glyph 10's marker";
    EXPECT_EQ(Nibble(glyphTiles, 32, 3, 0), 3) << "glyph 13's marker";

    // The menus' text layer: a label of the first block in the 8-pixel font, digits in the
    // 6-pixel font (its own glyphs, marked 2048 up).
    {
        std::vector<uint8_t> tiles(kMenuTextBufferSize);
        cMenuString strings;
        strings.Init(tiles.data(), 30, 2);
        strings.DrawGold(0, 0);
        EXPECT_EQ(MarkedGlyphAt(tiles.data(), 32, 0, 0, 1), 301) << "the money label of text1.bin, in font8.bin";
        const int lastDigit = '0' + static_cast<int>(MenuGameData::Get()->GetGold() % 10);
        EXPECT_EQ(MarkedGlyphAt(tiles.data(), 32, 32 + 6 * 6, 0), 2048 + lastDigit) << "the last digit, in font6.bin";
    }
    // The second block gives the default names and the name character set.
    uint8_t name[6];
    MenuBuildNameCodes(name, 0);
    EXPECT_EQ(Bytes(name, name + 6), (Bytes{129, 130, 128, 239, 239, 239}));
    // Key code 9 shows character 2 of string 208; an unmapped code leaves a blank.
    {
        const MenuTextBlock text = MenuGetTextBlock(kMenuFirstText), font = MenuGetTextBlock(kMenuFont8);
        std::vector<uint8_t> tiles(4 * 2 * 32);
        cTDMsgMng drawer;
        drawer.Init(text.data, text.size, font.data, font.size, 8);
        drawer.SetCanvas(tiles.data(), 4, 2);
        EXPECT_EQ(drawer.DrawKeyGlyph(9, 0, 0), 5);
        EXPECT_EQ(MarkedGlyphAt(tiles.data(), 4, 0, 0), 342);
        EXPECT_EQ(drawer.DrawKeyGlyph(10, 5, 0), 5 + 8);
    }
    // Sheet 5 has variants 1, 2 and 6 with 1 its default.
    EXPECT_EQ(SheetPath(5, 2), "character/char0502.bmp.gz");
    EXPECT_EQ(SheetPath(5, 1), "character/char05.bmp.gz");
}

TEST_F(ProgramDataTextsTest, MissingFilesAreNamedInOneLineAndNothingIsRegistered) {
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    for (const char* file : kFiles) EXPECT_TRUE(Named(report.missing, file)) << file;
    const size_t line = err.find("[program data] not in obb/program/");
    ASSERT_NE(line, std::string::npos) << err;
    const std::string first = err.substr(line, err.find('\n', line) - line);
    for (const char* file : kFiles) EXPECT_NE(first.find(file), std::string::npos) << file << " in: " << first;

    EmuInitTextTables();
    EXPECT_EQ(EmuMeasureText(7), 0);
    EXPECT_FALSE(MenuTextBlocksRegistered());
    EXPECT_EQ(SheetPath(5, 2), "character/char05.bmp.gz");
    cTDMsgMng drawer;
    drawer.Init(nullptr, 0, nullptr, 0, 8);
    EXPECT_EQ(drawer.DrawKeyGlyph(9, 0, 0), 8) << "a blank of the glyph size";
}

// The menus' first text block and small fonts are refused, with the reason, while the
// handheld table they draw beside is missing; the machine keeps its own files.
TEST_F(ProgramDataTextsTest, TheMenusTextsWaitForTheHandheldTableAndADamagedFontIsNamed) {
    ASSERT_TRUE(Write(kDescription, Program()));
    fs::remove(Program() / "text2.bin");
    std::string err;
    AppProgramLoadReport report = Load(&err);
    EXPECT_TRUE(Named(report.missing, "text2.bin"));
    EXPECT_TRUE(Named(report.refused, "text1.bin"));
    EXPECT_NE(err.find("text2.bin and font12.bin too"), std::string::npos) << err;
    EXPECT_FALSE(MenuTextBlocksRegistered());
    EXPECT_EQ(SheetPath(5, 2), "character/char0502.bmp.gz") << "other entries are taken";

    // Now with the table, but a 6-pixel font 12 rows high: the machine has its table and
    // font, the menus nothing.
    ASSERT_TRUE(Write(kDescription, Program()));
    Bytes font6 = ReadFile(Program() / "font6.bin");
    font6[8] = 12;
    std::ofstream(Program() / "font6.bin", std::ios::binary).write(reinterpret_cast<const char*>(font6.data()),
                                                                   static_cast<std::streamsize>(font6.size()));
    report = Load(&err);
    EXPECT_TRUE(Named(report.refused, "font6.bin"));
    EXPECT_NE(err.find("font6.bin: its glyphs are 12 rows high, not 8"), std::string::npos) << err;
    EXPECT_FALSE(MenuTextBlocksRegistered());
    EmuInitTextTables();
    EXPECT_EQ(EmuMeasureText(7), 21);
}

// A second load replaces what the first registered, and every reader moves to the new
// bytes at once: the font the machine reset bound, and the menus' second block even when
// the menus' own files are gone this time (the old bytes are freed).
TEST_F(ProgramDataTextsTest, ALoadAgainMovesEveryReaderToTheNewBytes) {
    ASSERT_TRUE(Write(kDescription, Program()));
    std::string err;
    Load(&err);
    EmuInitTextTables();
    ASSERT_EQ(EmuMeasureText(7), 3 * 7);

    std::string second = kDescription;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"width\": 7", "\"width\": 9"}, {"\"BCA\"", "\"CAB\""}})
        second.replace(second.find(from), from.size(), to);
    ASSERT_TRUE(Write(second.c_str(), Program()));
    fs::remove(Program() / "text1.bin");
    Load(&err);
    EXPECT_EQ(EmuMeasureText(7), 3 * 9) << "no reset in between";
    uint8_t name[6];
    MenuBuildNameCodes(name, 0);
    EXPECT_EQ(Bytes(name, name + 6), (Bytes{130, 128, 129, 239, 239, 239}));
}

// A file whose header, offsets or glyphs do not hold together is refused whole, named
// with what is wrong, and what it would have replaced stays.
TEST_F(ProgramDataTextsTest, DamagedFilesAreRefusedWithWhatIsWrong) {
    const fs::path good = dir_ / "good";
    ASSERT_TRUE(Write(kDescription, good));
    struct Case {
        const char* file;
        void (*damage)(Bytes&);
        const char* why;
    };
    const Case cases[] = {
        {"text2.bin", [](Bytes& b) { b[5] = 'X'; }, "text2.bin: it does not carry \"TEXT\""},
        // String 8 starts before string 7 (whose text it would overlap backwards).
        {"text2.bin", [](Bytes& b) { Put32(b, 16 + 4 * 8, Get32(b, 16 + 4 * 7) - 1); }, "string 8 (language 0) starts at byte"},
        {"text2.bin", [](Bytes& b) { Put32(b, 12, static_cast<uint32_t>(b.size()) + 1); }, "its texts end at byte"},
        {"text_table3.bin", [](Bytes& b) { b[8] = 0; }, "text_table3.bin: it has no language"},
        {"font12.bin", [](Bytes& b) { b[Get32(b, 268 + 4 * 3) + 1] = 5; }, "glyph 3 has rows of 5 bytes"},
        {"font12.bin", [](Bytes& b) { b[8] = 8; }, "font12.bin: its glyphs are 8 rows high, not 12"},
        {"glyph_font1.bin", [](Bytes& b) { b[8] = 0; }, "glyph_font1.bin: its glyphs are 0 rows high"},
        {"glyph_font1.bin", [](Bytes& b) { Put32(b, 268 + 4 * 199, static_cast<uint32_t>(b.size()) - 1); },
         "glyph 199 starts at byte"},
        {"sheet_variants.bin", [](Bytes& b) { b[4] = 163; }, "it counts 163 records, not 164"},
        {"key_glyph_map.bin", [](Bytes& b) { b.push_back(0); }, "it has 265 bytes, not 264"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Unregister();
        fs::remove_all(Program());
        fs::copy(good, Program());
        Bytes bytes = ReadFile(Program() / c.file);
        c.damage(bytes);
        std::ofstream(Program() / c.file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string err;
        const AppProgramLoadReport report = Load(&err);
        EXPECT_TRUE(Named(report.refused, c.file)) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
    // A refused handheld table leaves the one registered before.
    Unregister();
    fs::remove_all(Program());
    fs::copy(good, Program());
    std::string err;
    Load(&err);
    Bytes text = ReadFile(Program() / "text2.bin");
    text[5] = 'X';
    std::ofstream(Program() / "text2.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size()));
    Load(&err);
    EmuInitTextTables();
    EXPECT_EQ(EmuMeasureText(7), 21);
    EXPECT_TRUE(MenuTextBlocksRegistered());
}

// Runs every reader of the group's data over what is registered.
void Exercise() {
    EmuInitTextTables();
    for (int n = 0; n < 8; ++n) EmuMeasureText(n);
    uint8_t name[6];
    MenuBuildNameCodes(name, 0);
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    cMenuString strings;
    strings.Init(tiles.data(), 30, 2);
    strings.DrawGold(0, 0);
    for (int id : {kMenuFirstText, kMenuSecondText}) {
        const MenuTextBlock text = MenuGetTextBlock(id), font = MenuGetTextBlock(id == kMenuFirstText ? kMenuFont6 : kMenuFont12);
        cTDMsgMng drawer;
        drawer.Init(text.data, text.size, font.data, font.size, id == kMenuFirstText ? 6 : 12);
        drawer.SetCanvas(tiles.data(), 32, 21);
        for (int m = 0; m < 8; ++m) drawer.DrawMessage(m, 8, 8);
        for (int code = 0; code < 12; ++code) drawer.DrawKeyGlyph(code, 16, 16);
    }
    const uint32_t codes = 0x02030000;
    EmuMapWrite16(codes, 1);
    EmuMapWrite16(codes + 2, 4);
    EmuMapWrite16(codes + 4, 0);
    int x = 0;
    EmuDrawCodes(codes, &x, 0, 1);
    for (int sheet = 0; sheet < kEmuSheetVariantCount; ++sheet) SheetPath(sheet, 2);
}

// Each file of each entry, cut to every shorter length, is refused and changes nothing;
// bytes changed at random are taken or refused, and whatever is taken is read by every
// reader without a read past the file (each file lies in a buffer of its exact length,
// which the address checker guards).
TEST_F(ProgramDataTextsTest, CutFilesAreRefusedAndChangedOnesNeverReadPastTheirEnd) {
    const fs::path small = dir_ / "small";
    ASSERT_TRUE(Write(kSmallDescription, small));
    const AppProgramGroup& group = kAppProgramTexts;
    struct Entry {
        const AppProgramEntry* entry;
        std::vector<Bytes> whole;
    };
    std::vector<Entry> entries;
    for (size_t e = 0; e < group.count; ++e) {
        Entry entry{&group.entries[e], {}};
        for (const char* file : group.entries[e].files)
            if (file != nullptr) entry.whole.push_back(ReadFile(small / file));
        entries.push_back(entry);
    }
    const auto take = [](const Entry& e, const std::vector<std::unique_ptr<uint8_t[]>>& held,
                         const std::vector<uint32_t>& sizes, std::string* problem) {
        std::vector<AppProgramBytes> files;
        for (size_t i = 0; i < held.size(); ++i) files.push_back({held[i].get(), sizes[i]});
        return e.entry->take(files.data(), problem);
    };
    // Exact-length copies of the whole files, registered as the base every case returns to.
    std::vector<std::vector<std::unique_ptr<uint8_t[]>>> base(entries.size());
    std::vector<std::vector<uint32_t>> baseSizes(entries.size());
    const auto registerBase = [&] {
        for (size_t e = 0; e < entries.size(); ++e) {
            std::string problem;
            ASSERT_TRUE(take(entries[e], base[e], baseSizes[e], &problem)) << problem;
        }
    };
    for (size_t e = 0; e < entries.size(); ++e)
        for (const Bytes& b : entries[e].whole) {
            base[e].push_back(std::make_unique<uint8_t[]>(b.size()));
            std::memcpy(base[e].back().get(), b.data(), b.size());
            baseSizes[e].push_back(static_cast<uint32_t>(b.size()));
        }
    registerBase();
    const EmuTextTableBlob table0 = EmuTextTableData(0);

    std::mt19937 random(5668);
    int taken = 0, refused = 0;
    testing::internal::CaptureStderr();  // the readers' words on damaged strings and glyphs
    for (size_t e = 0; e < entries.size(); ++e)
        for (size_t f = 0; f < entries[e].whole.size(); ++f) {
            const Bytes& whole = entries[e].whole[f];
            SCOPED_TRACE(entries[e].entry->files[f]);
            for (size_t n = 0; n < whole.size(); ++n) {
                std::vector<std::unique_ptr<uint8_t[]>> held;
                std::vector<uint32_t> sizes = baseSizes[e];
                for (size_t i = 0; i < entries[e].whole.size(); ++i) {
                    const size_t size = i == f ? n : entries[e].whole[i].size();
                    held.push_back(std::make_unique<uint8_t[]>(size + (size == 0)));
                    std::memcpy(held.back().get(), entries[e].whole[i].data(), size);
                    sizes[i] = static_cast<uint32_t>(size);
                }
                std::string problem;
                EXPECT_FALSE(take(entries[e], held, sizes, &problem)) << "cut to " << n << " bytes";
                EXPECT_FALSE(problem.empty());
            }
            EXPECT_EQ(EmuTextTableData(0).data, table0.data) << "a refused file changes nothing";
            std::vector<const Bytes*> files;
            for (const Bytes& b : entries[e].whole) files.push_back(&b);
            const auto exercise = [](const programfuzz::ChangedFiles&) { Exercise(); };
            const programfuzz::Outcome outcome =
                programfuzz::ChangeAndTake(*entries[e].entry, files, f, {.count = 300}, random, exercise, registerBase);
            taken += outcome.taken;
            refused += outcome.refused;
        }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(taken, 0) << "changes inside the texts and glyphs leave usable files";
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace program_data_texts_test
