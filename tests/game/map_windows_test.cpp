// The field windows on map load: the window style's tiles, colours and frame maps, and the
// map name window switching the line tables (and the field's close putting them back).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_ops.h"
#include "machine/line_tables.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "support/field_win_screens.h"
#include "support/field_objects.h"

namespace map_windows_test {

namespace {

using W = FieldObjectWorld;

// The index counts 16-bit words from the start of video memory, not bytes: word 0x2E00 is read at
// address 0x06005C00.
uint16_t VramWord(uint32_t word) { return EmuMapRead16(0x06000000 + 2 * word); }

// The frame layout rows as the window's picture has them: two left border bytes, 28
// inner bytes of a repeated pattern, two right border bytes.
std::vector<uint8_t> LayoutRow(uint32_t r) {
    // Row r takes index r in all three tables, so r must stay in 0 to 5. The patterns are two or
    // four bytes long and both lengths divide 28, so the last copy ends whole just before the
    // right border.
    const std::vector<std::vector<uint8_t>> inner = {
        {0xF1, 0xF2}, {0xE0, 0xE1, 0xE2, 0xE3}, {0xE4, 0xE5, 0xE6, 0xE7}, {0xE8, 0xE9, 0xEA, 0xEB}, {0xEC, 0xED, 0xEE, 0xEF}, {0xF9, 0xFA}};
    const uint8_t left[6] = {0xF0, 0xF4, 0xF6, 0xF4, 0xF6, 0xF8};
    const uint8_t right[6] = {0xF3, 0xF5, 0xF7, 0xF5, 0xF7, 0xFB};
    std::vector<uint8_t> row = {left[r], left[r]};
    for (uint32_t i = 0; i < 28; ++i) row.push_back(inner[r][i % inner[r].size()]);
    row.push_back(right[r]);
    row.push_back(right[r]);
    return row;
}

// Compares consecutive map rows of 32 words, the k-th against layout row rows[k]. The layout gives
// only the low byte of a map word; the high byte must be 0xF2 throughout. A failed ASSERT leaves
// this helper but not the test that called it.
void ExpectFrameRows(uint32_t word, std::vector<uint32_t> rows) {
    for (uint32_t k = 0; k < rows.size(); ++k) {
        const std::vector<uint8_t> row = LayoutRow(rows[k]);
        for (uint32_t i = 0; i < 32; ++i)
            ASSERT_EQ(VramWord(word + 32 * k + i), 0xF200 | row[i]) << std::hex << "word 0x" << word + 32 * k + i;
    }
}

class WindowGraphics : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override {
        // The fill makes an unwritten word read 0xAAAA, which is how the tests see that loading
        // stops at the right edges.
        std::memset(EmuMemory::Vram(), 0xAA, kEmuVramSize);
        // Eight styles of 0x380 bytes each. Low and high bytes grow at different rates, so a wrong
        // style or offset shows up as a wrong word; word 0 of style 0 comes out as 0, which the
        // pixel check relies on.
        for (uint32_t i = 0; i < 8 * 0x380; i += 2) {
            RomImageSandbox::At(0x086EB5B0 + i) = static_cast<uint8_t>(i / 2 * 3);
            RomImageSandbox::At(0x086EB5B0 + i + 1) = static_cast<uint8_t>(i / 2 * 7 >> 3);
        }
        // Fourteen colour bytes a style, numbered straight through from 0x10. The last is 0x10 +
        // 111 = 0x7F, so no value wraps or repeats.
        for (uint32_t i = 0; i < 8 * 14; ++i) EmuMapWrite8(0x02001D57 + i, 0x10 + i);
        std::memset(EmuMemory::WorkRam() + 0x7200, 0x66, 0x400);
    }
};

TEST_F(WindowGraphics, StylesZeroAndSeven) {
    // The first and the last style, so both ends of the source tables are read. Video memory is
    // not refilled between the passes: a word still 0xAAAA in the second pass was written by
    // neither.
    for (uint32_t style : {0u, 7u}) {
        SCOPED_TRACE(style);
        PendingReset();
        fieldwin::Screens screens;
        EmuMapWrite8(0x02000565, style);
        MapSetUpWindowGraphics();
        // 28 tiles of 16 words make 0x1C0 words, or 0x380 bytes, ending just before word 0x2FC0.
        // The OR with 0x8888 sets the top bit of each 4-bit pixel.
        for (uint32_t w = 0; w < 28 * 16; ++w)
            ASSERT_EQ(VramWord(0x2E00 + w), EmuMapRead16(0x086EB5B0 + 0x380 * style + 2 * w) | 0x8888) << w;
        EXPECT_EQ(VramWord(0x2DFF), 0xAAAA);
        EXPECT_EQ(VramWord(0x2FC0), 0xAAAA);
        // The fourteen bytes are seven two-byte colours, 0x79 to 0x7F, expected in two copies
        // 0x200 bytes apart.
        for (uint32_t i = 0; i < 14; ++i) {
            EXPECT_EQ(EmuMapRead8(0x020072F2 + i), 0x10 + 14 * style + i);
            EXPECT_EQ(EmuMapRead8(0x020074F2 + i), 0x10 + 14 * style + i);
        }
        EXPECT_EQ(EmuMapRead8(0x020072F1), 0x66) << "colour 0x78 stays";
        EXPECT_EQ(EmuMapRead8(0x02007300), 0x66) << "colour 0x80 stays";
        ExpectFrameRows(0x5000, {0, 1, 2, 3, 4, 5, 5, 5});  // rows 6 and 7 repeat the bottom border
        // Three rows of 32 words end at 0x5160, and the next frame starts at 0x5180. The row
        // between them must stay unwritten, as must the word after the last frame, at 0x5180 + 8 *
        // 32 = 0x5280.
        ExpectFrameRows(0x5100, {0, 1, 5});
        ExpectFrameRows(0x5180, {0, 1, 1, 2, 1, 2, 3, 5});
        for (uint32_t w = 0x5160; w < 0x5180; ++w) EXPECT_EQ(VramWord(w), 0xAAAA) << std::hex << w;
        EXPECT_EQ(VramWord(0x5280), 0xAAAA);
        EXPECT_EQ(screens.mgr->Records().size(), 1u);
        EXPECT_NE(screens.One("UI_COMMON_FIELD_WIN_3LINE"), nullptr) << "the 3-line window";
    }
    // A source pixel 0 ends up as 8: ROM word 0 of style 0.
    EXPECT_EQ(EmuMapRead16(0x086EB5B0), 0);
    EmuMapWrite8(0x02000565, 0);
    // A starts nonzero so that the 0 expected below can only come from the call. Word 0x2E00
    // likewise still holds style 7's tile data, 0xB8C8, until the load replaces it with 0 |
    // 0x8888.
    emu::Put<16>(emu::kA, 0x4444);
    MapLoadWindowTiles();
    EXPECT_EQ(VramWord(0x2E00), 0x8888);
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(WindowGraphics, TheStyleByteIsTakenModuloEight) {
    // 0xFA is 31 * 8 + 2, so the tiles must come from 2 * 0x380 and the colours from 2 * 14 = 28.
    // The checks take the first and last tile words and the first and last colour bytes.
    EmuMapWrite8(0x02000565, 0xFA);  // style 2 with stray high bits
    MapSetUpWindowGraphics();
    EXPECT_EQ(VramWord(0x2E00), EmuMapRead16(0x086EB5B0 + 0x380 * 2) | 0x8888);
    EXPECT_EQ(VramWord(0x2FBF), EmuMapRead16(0x086EB5B0 + 0x380 * 2 + 0x37E) | 0x8888);
    EXPECT_EQ(EmuMapRead8(0x020072F2), 0x10 + 28);
    EXPECT_EQ(EmuMapRead8(0x020074FF), 0x10 + 28 + 13);
}

// ---- the map name ----------------------------------------------------------------------------

constexpr uint32_t kTables = 0x02007B9C;
// The range is 0x2E0 bytes: eight tables of 92 bytes each.
constexpr uint32_t kTablesEnd = 0x02007E7C;
constexpr uint32_t kSaved = 0x02007E80;

class MapName : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override {
        // Neighbouring bytes differ, so a word saved from or put back to a shifted place is
        // noticed. The three bytes set after the fill start nonzero so that a later 0 shows a
        // write.
        for (uint32_t a = kTables; a < kTablesEnd; ++a) EmuMapWrite8(a, static_cast<uint8_t>(a * 3));
        EmuMapWrite8(0x02000567, 5);
        EmuMapWrite8(0x020000D3, 2);
        EmuMapWrite8(0x020000CC, 4);
    }
    static std::vector<uint8_t> Tables() {
        return std::vector<uint8_t>(EmuMemory::WorkRam() + (kTables - kEmuWorkRamBase), EmuMemory::WorkRam() + (kTablesEnd - kEmuWorkRamBase));
    }
};

TEST_F(MapName, ARequestShowsTheNameAndSwitchesTwentyEightWords) {
    const std::vector<uint8_t> before = Tables();
    EmuMapWrite8(0x02000745, 8);
    EmuMapWrite8(0x02000568, 0);
    EmuLineTables.windowPresent = 0;
    // The window display resumes with a refresh that ends a frame: logged with the message
    // window state then, it shows the resume comes before the name plate opens.
    EmuEndFrameHook = [] {
        // The log takes the byte's value at the moment the frame ends. A 0 here with a 1 after the
        // call proves the order, which the final state alone could not.
        PendingCall("EmuEndFrame", 0, {EmuMapRead8(0x02000568)});
        return 1;
    };
    MapShowMapName();
    EmuEndFrameHook = nullptr;
    EXPECT_EQ(EmuMapRead8(0x02000567), 100);
    EXPECT_EQ(EmuMapRead8(0x020000D3), 0);
    EXPECT_EQ(EmuMapRead8(0x020000CC), 0);
    EXPECT_EQ(EmuMapRead8(0x02000745), 8) << "the request stays until the close";
    struct Table {
        uint32_t k;
        uint16_t words[4];
    };
    // Seven tables of four words give the twenty-eight; table 2 is left out because it must not
    // change.
    const Table tables[] = {
        {0, {0x81BC, 0x81BC, 0x81BC, 0x81BC}}, {1, {0x853C, 0x853C, 0x853C, 0x855C}}, {3, {0x857C, 0x858C, 0x859C, 0x85AC}},
        {4, {0x8A4C, 0x8A5C, 0x8A6C, 0x8A7C}}, {5, {0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC}}, {6, {0x818C, 0x818C, 0x818C, 0x818C}},
        {7, {0x8BDC, 0x8BEC, 0x8BFC, 0x8C0C}},
    };
    std::vector<uint8_t> expected = before;
    for (const Table& t : tables)
        for (uint32_t i = 0; i < 4; ++i) {
            // Tables are 92 bytes apart but their saved words 90 apart, with entries three bytes
            // apart in both. For table 3, entry 2 the live word is at 0x02007CBA and its saved
            // copy at 0x02007F94. The byte between two words is not switched.
            const uint32_t at = 0x02007BA0 + 92 * t.k + 3 * i;
            EXPECT_EQ(EmuMapRead16(at), t.words[i]) << t.k << " " << i;
            EXPECT_EQ(EmuMapRead16(kSaved + 90 * t.k + 3 * i), before[at - kTables] | before[at + 1 - kTables] << 8);
            expected[at - kTables] = static_cast<uint8_t>(t.words[i]);
            expected[at + 1 - kTables] = static_cast<uint8_t>(t.words[i] >> 8);
        }
    EXPECT_TRUE(Tables() == expected) << "table 2 and the other entries are untouched";
    EXPECT_EQ(W::CallsOf("EmuEndFrame"), (std::vector<std::vector<int64_t>>{{0}}))
        << "the window display resumed once, before the name plate";
    EXPECT_EQ(EmuLineTables.windowPresent, 1) << "the window lines are on";
    EXPECT_EQ(EmuMapRead8(0x02000568), 1) << "the name plate holds the message window";
    EXPECT_EQ(EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank), 0);

    // The field's close puts every word back.
    FldRestoreWindowLineTables();
    // Comparing the whole range, not just the switched words, also catches a restore that writes
    // too much.
    EXPECT_TRUE(Tables() == before);
    EXPECT_EQ(EmuMapRead8(0x02000745), 0);
}

TEST_F(MapName, NoNameWithFlag1CEOrWithoutARequest) {
    struct Case {
        const char* what;
        uint8_t request, flags;
    };
    // Flag 0x1CE is bit 6 of flag byte 0x39, hence the mask 0x40. The first case has a request
    // that the flag overrides, the second has none. Both must drop the request and clear
    // 0x02000567 instead of setting it to 100, and leave 0x020000D3 as it was.
    for (const Case& c : {Case{"flag 0x1CE", 8, 0x40}, Case{"no request", 0, 0x00}}) {
        SCOPED_TRACE(c.what);
        PendingReset();
        const std::vector<uint8_t> before = Tables();
        EmuMapWrite8(0x02000567, 5);
        EmuMapWrite8(0x02000745, c.request);
        EmuMapWrite8(0x02001EB9, c.flags);
        EmuMapWrite8(0x02000568, 0);
        MessageBandOff = 1;
        MapShowMapName();
        EXPECT_EQ(EmuMapRead8(0x02000745), 0);
        EXPECT_EQ(MessageBandOff, 0) << "the display latch's copy too";
        EXPECT_EQ(EmuMapRead8(0x02000567), 0);
        EXPECT_EQ(EmuMapRead8(0x020000D3), 2);
        EXPECT_TRUE(Tables() == before);
        EXPECT_TRUE(W::CallsOf("EmuEndFrame").empty()) << "no frame ends";
        EXPECT_EQ(EmuMapRead8(0x02000568), 0) << "no name plate holds the message window";
    }
}

}  // namespace

}  // namespace map_windows_test
