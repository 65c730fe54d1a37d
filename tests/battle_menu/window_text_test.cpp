// The two text drawers of the battle windows: message text codes, member panel fields,
// numbers and gauges; window text cells, numbers, names and the byte multiply.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_cells.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "support/rom_image.h"

namespace window_text_test {

using window_cells::CellRow;
using window_cells::Row;

constexpr uint32_t kText = 0x020056D6;
constexpr uint32_t kBuffer = 0x02005AD6;  // upper row; the lower row follows
constexpr uint16_t kBlankCell = 0x01FF;   // blank with game attribute 0x21

class MessageText : public window_cells::WindowCellsTest {
protected:
    // Draws `text` (ended by 0 here) into rows of `width` cells with game attribute 0x21.
    void Draw(std::vector<uint8_t> text, uint32_t width = 32) {
        text.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) EmuMapWrite8(kText + i, text[i]);
        EmuMapWrite16(0x020088AB, kText & 0xFFFF);
        EmuMapWrite16(0x020088AD, kBuffer & 0xFFFF);
        EmuMapWrite8(0x020088AF, width);
        EmuMapWrite8(0x020088B0, 0x21);
        width_ = width;
        BMenuDrawText();
    }
    Row Lower(uint32_t count) const { return CellRow(kBuffer + 2 * width_, count); }
    Row Upper(uint32_t count) const { return CellRow(kBuffer, count); }
    static Row Glyphs(std::vector<uint8_t> glyphs, uint16_t attribute = 0x01) {
        Row out;
        for (uint8_t g : glyphs) out.push_back(static_cast<uint16_t>(attribute << 8 | g));
        return out;
    }
    // Member panel record `i` placed in party slot `slot`.
    static void PlaceMember(uint32_t slot, uint32_t i) { EmuMapWrite8(0x020064A9 + slot, i); }
    static void MemberWord(uint32_t i, uint32_t offset, uint32_t v) { EmuMapWrite16(0x02002EAE + 32 * i + offset, v); }

    uint32_t width_ = 32;
};

TEST_F(MessageText, GlyphsGoBelowTheirBlankMarkWithTheConvertedAttribute) {
    Draw({0x80, 0x81, 0x01, 0x82});
    EXPECT_EQ(Lower(3), (Row{0x0180, 0x0181, 0}));
    EXPECT_EQ(Upper(3), (Row{kBlankCell, kBlankCell, 0}));
    // The line break moves two rows down.
    EXPECT_EQ(CellRow(kBuffer + 4 * 32 + 64, 1), Glyphs({0x82}));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

TEST_F(MessageText, AnEmptyTextLeavesTheBufferAlone) {
    EmuMapWrite16(kBuffer, 0x1234);
    Draw({});
    EXPECT_EQ(CellRow(kBuffer, 1), (Row{0x1234}));
}

TEST_F(MessageText, RowWidthZeroLeavesOnlyBlankCells) {
    Draw({0x80, 0x81, 0x82}, 0);
    EXPECT_EQ(CellRow(kBuffer, 3), (Row{kBlankCell, kBlankCell, kBlankCell}));
}

TEST_F(MessageText, TwoCellNumbers) {
    struct Case { uint8_t n; Row cells; };
    for (const Case& c : {Case{0, Glyphs({0xFF, 0xFF})}, Case{7, Glyphs({0xFF, 0x5A})},
                          Case{130, Glyphs({0x60, 0x53})}, Case{10, Glyphs({0x54, 0x53})}}) {
        Draw({0x02, c.n});
        EXPECT_EQ(Lower(2), c.cells) << int(c.n);
    }
}

TEST_F(MessageText, BlankRunOfZeroIs256Cells) {
    Draw({0x05, 0x00, 0x80}, 127);  // the run goes on past the row's end
    const Row cells = Lower(257);
    EXPECT_EQ(Row(cells.begin(), cells.begin() + 256), Row(256, kBlankCell));
    EXPECT_EQ(cells[256], 0x0180);
}

TEST_F(MessageText, ACodeWithAHighByteInADoesNothing) {
    EmuMapWrite16(0x020088AB, kText & 0xFFFF);
    EmuMapWrite16(0x02000048, kText & 0xFFFF);
    SetBytes(kText, {0x02, 0x07});
    EmuMapWrite16(0x0200004A, kBuffer & 0xFFFF);
    EmuMapWrite16(0x0200004C, (kBuffer & 0xFFFF) + 64);
    emu::Put<16>(emu::kA, 0x0102);
    BMenuRunMessageTextCode();
    EXPECT_EQ(EmuMapRead16(0x02000048), kText & 0xFFFF) << "no argument consumed";
    EXPECT_EQ(CellRow(kBuffer + 64, 2), (Row{0, 0}));
}

TEST_F(MessageText, CountCellsHideSmallHugeAndFormationCounts) {
    struct Case { uint8_t count; uint16_t formation; uint16_t cell; };
    for (const Case& c : {Case{0, 1, 0x01FF}, Case{1, 1, 0x01FF}, Case{2, 1, 0x0155}, Case{9, 1, 0x015C},
                          Case{10, 1, 0x015D}, Case{127, 1, 0x01D2}, Case{128, 1, 0x01FF},
                          Case{5, 0x01C8, 0x01FF}}) {
        EmuMapWrite16(0x020011E0, c.formation);
        EmuMapWrite8(0x02002015 + 2 * 3, c.count);
        Draw({0x0C, 3});
        EXPECT_EQ(Lower(1)[0], c.cell) << int(c.count) << " in formation " << c.formation;
    }
}

TEST_F(MessageText, MemberNumbersBlankTheirLeadingZeros) {
    PlaceMember(2, 1);
    struct Case { uint8_t subCode; uint16_t value; Row cells; };
    for (const Case& c : {Case{1, 0, Glyphs({0xFF, 0xFF, 0xFF, 0x53})}, Case{1, 9999, Glyphs({0x5C, 0x5C, 0x5C, 0x5C})},
                          Case{1, 10000, Glyphs({0x5D, 0x53, 0x53, 0x53})}, Case{3, 5, Glyphs({0x67, 0x67, 0x58})},
                          Case{3, 1005, Glyphs({0x53, 0x53, 0x58})}, Case{4, 120, Glyphs({0x54, 0x55, 0x53})}}) {
        MemberWord(1, c.subCode == 1 ? 7 : c.subCode == 3 ? 11 : 13, c.value);
        Draw({0x09, c.subCode});
        EXPECT_EQ(Lower(static_cast<uint32_t>(c.cells.size())), c.cells) << int(c.subCode) << ": " << c.value;
    }
    EXPECT_EQ(emu::Get<16>(emu::kX), 3u) << "the 3-cell number leaves X after its last digit";
}

TEST_F(MessageText, MemberNameAndSecondValue) {
    PlaceMember(0, 3);
    SetBytes(0x02002EAE + 96 + 1, {0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F});
    MemberWord(3, 9, 42);
    Draw({0x07, 0x00, 0x07, 0x02});  // bit 0 of 0x02002021 clear: value, not gauge
    EXPECT_EQ(Lower(12), Glyphs({0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0xCE, 0xFF, 0xFF, 0x57, 0x55, 0xFF}));
}

TEST_F(MessageText, GaugesFillByEighthsAndSwitchPaletteWhenFull) {
    PlaceMember(1, 2);
    EmuMapWrite8(0x02002021, 1);
    struct Case { uint8_t value; Row cells; };
    const uint16_t full = 0x21;   // game attribute 0x29
    const uint16_t plain = 0x51;  // game attribute 0x35
    for (const Case& c : {Case{0, Glyphs({0x19, 0x11, 0x10, 0x10, 0x10, 0x1A}, plain)},
                          Case{248, Glyphs({0x19, 0x18, 0x18, 0x18, 0x18, 0x1A}, plain)},
                          Case{255, Glyphs({0x19, 0x18, 0x18, 0x18, 0x18, 0x1A}, full)},
                          Case{100, Glyphs({0x19, 0x18, 0x15, 0x10, 0x10, 0x1A}, plain)}}) {
        EmuMapWrite8(0x02006171 + 2, c.value);
        Draw({0x08, 0x02, 0x80});
        EXPECT_EQ(Lower(7), [&] { Row r = c.cells; r.push_back(0x0180); return r; }()) << int(c.value);
        EXPECT_EQ(EmuMapRead8(0x0200004E), 0x21) << "the text's attribute is back after the gauge";
    }
    EmuMapWrite8(0x02006175 + 2, 8);
    EmuMapWrite8(0x02006179 + 2, 0);
    Draw({0x08, 0x05, 0x08, 0x06});
    EXPECT_EQ(Lower(12), Glyphs({0x19, 0x12, 0x10, 0x10, 0x10, 0x1A, 0x19, 0x11, 0x10, 0x10, 0x10, 0x1A}));
}

TEST_F(MessageText, EmptySlotsKeepTheFieldWidthsInBlanks) {
    PlaceMember(3, 0xFF);
    PlaceMember(2, 7);  // any index above 3 is empty too
    struct Case { uint8_t code, subCode; uint32_t blanks; };
    for (const Case& c : {Case{0x0A, 0, 6}, Case{0x0A, 1, 4}, Case{0x0A, 2, 6}, Case{0x09, 3, 3},
                          Case{0x09, 4, 3}, Case{0x09, 5, 6}, Case{0x0A, 6, 6}}) {
        Draw({c.code, c.subCode, 0x80});
        Row want(c.blanks, kBlankCell);
        want.push_back(0x0180);
        EXPECT_EQ(Lower(c.blanks + 1), want) << int(c.subCode);
    }
}

// A sub-code past the seven fields used to read the width beyond its table.
TEST_F(MessageText, SubCodeAboveSixDrawsNothingAndTheTextGoesOn) {
    PlaceMember(0, 0xFF);
    PlaceMember(1, 0);
    Draw({0x07, 0x09, 0x08, 0x40, 0x80});
    EXPECT_EQ(Lower(2), (Row{0x0180, 0}));
}

TEST_F(MessageText, NamesFromTheRomTables) {
    RomImageSandbox rom;
    RomImageSandbox::Plant(0x08722C94 + 8 * 0x102, "A0A1A2A3A4A5A6A7");
    RomImageSandbox::Plant(0x0860301E + 6 * 3, "B0B1B2B3B4B5");
    RomImageSandbox::Plant(0x0879BCCC + 5 * 53, "C0C1C2C3C4");
    RomImageSandbox::Plant(0x0879BDDA + 8 * 1, "D0D1D2D3D4D5D6D7");
    EmuMapWrite16(0x0200200D + 2, 0x0102);
    EmuMapWrite16(0x0200200D + 4, 0xFFFF);
    Draw({0x0B, 1, 0x0B, 2, 0x80});
    EXPECT_EQ(Lower(17), Glyphs({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0x80}));
    Draw({0x0D, 3, 0x0D, 0xFF});
    EXPECT_EQ(Lower(12), Glyphs({0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Codes 0x0E and 0x10: nine and seven cells.
    RomImageSandbox::Plant(0x0879A00E + 9 * 2, "F0F1F2F3F4F5F6F7F8");
    RomImageSandbox::Plant(0x0862ECBC + 7 * 4, "90919293949596");
    Draw({0x0E, 2, 0x10, 4});
    EXPECT_EQ(Lower(16), Glyphs({0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0x90, 0x91, 0x92, 0x93, 0x94,
                                 0x95, 0x96}));
    // Code 0x0F: five cells blank or short, eight cells long; code 0x11 always eight.
    Draw({0x0F, 0xFF, 0x0F, 53, 0x0F, 55});
    EXPECT_EQ(Lower(18), Glyphs({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xD0, 0xD1, 0xD2, 0xD3,
                                 0xD4, 0xD5, 0xD6, 0xD7}));
    Draw({0x11, 53, 0x11, 0xFF, 0x80});
    EXPECT_EQ(Lower(17), Glyphs({0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0x80}));
    // Id 54 is the first long name.
    RomImageSandbox::Plant(0x0879BDDA, "E0E1E2E3E4E5E6E7");
    Draw({0x0F, 54});
    EXPECT_EQ(Lower(8), Glyphs({0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7}));
}

TEST_F(MessageText, AttributeCodeAndForcedGlyph) {
    Draw({0x04, 0x35, 0x03, 0x05, 0x80});
    EXPECT_EQ(Lower(2), (Row{0x5105, 0x5180}));
    EXPECT_EQ(Upper(2), (Row{0x51FF, 0x51FF}));
}

class WindowText : public MessageText {
protected:
    void SetUp() override {
        MessageText::SetUp();
        // The screen set-up's mark tiles.
        EmuMapWrite8(0x02000055, 0xFF);
        EmuMapWrite8(0x02000057, 0x51);
        EmuMapWrite8(0x02000059, 0x52);
    }
    void DrawWindow(std::vector<uint8_t> text, uint32_t width = 32) {
        text.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) EmuMapWrite8(0x02005756 + i, text[i]);
        EmuMapWrite16(0x020088B1, 0x5756);
        EmuMapWrite16(0x020088B3, kBuffer & 0xFFFF);
        EmuMapWrite8(0x020088B5, width);
        EmuMapWrite8(0x020088B6, 0x21);
        width_ = width;
        BMenuDrawWindowText();
    }
};

TEST_F(WindowText, AGlyphIsOneCellBelowTheMarkCell) {
    DrawWindow({0x80});
    EXPECT_EQ(Lower(1), (Row{0x0180}));
    EXPECT_EQ(Upper(1), (Row{0x01FF}));
    EXPECT_EQ(EmuMapRead8(0x02000058), 0x01);
    EXPECT_EQ(EmuMapRead8(0x0200005A), 0x01);
    EXPECT_EQ(EmuMapRead8(0x020088B5), 64) << "the row width is doubled in place";
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

TEST_F(WindowText, Numbers) {
    struct Case { std::vector<uint8_t> text; Row cells; };
    for (const Case& c : {Case{{0x16, 5}, Glyphs({0xFF, 0xFF, 0x58})}, Case{{0x16, 40}, Glyphs({0xFF, 0x57, 0x53})},
                          Case{{0x16, 200}, Glyphs({0x55, 0x53, 0x53})}, Case{{0x16, 0}, Glyphs({0xFF, 0xFF, 0x53})},
                          Case{{0x02, 0}, Glyphs({0xFF, 0xFF})}, Case{{0x02, 7}, Glyphs({0xFF, 0x5A})},
                          Case{{0x02, 99}, Glyphs({0x5C, 0x5C})}}) {
        DrawWindow(c.text);
        EXPECT_EQ(Lower(static_cast<uint32_t>(c.cells.size())), c.cells) << int(c.text[0]) << " " << int(c.text[1]);
    }
}

TEST_F(WindowText, NinePlaceNamesConsumeBothIdBytes) {
    RomImageSandbox rom;
    RomImageSandbox::Plant(0x0879A00E + 9 * 0x101, "909192939495969798");
    DrawWindow({0x0E, 0xFF, 0x85, 0x80, 0x0E, 0x01, 0x01});
    Row want(9, kBlankCell);
    want.push_back(0x0180);
    for (uint16_t g = 0x90; g <= 0x98; ++g) want.push_back(0x0100 | g);
    EXPECT_EQ(Lower(19), want);
}

TEST_F(WindowText, EightAndFivePlaceNames) {
    RomImageSandbox rom;
    RomImageSandbox::Plant(0x0879C042 + 8 * 2, "A0A1A2A3A4A5A6A7");
    RomImageSandbox::Plant(0x0879C55E + 5 * 1, "B0B1B2B3B4");
    RomImageSandbox::Plant(0x0879C570, "C0C1C2C3C4C5C6C7");
    DrawWindow({0x06, 2, 0x0F, 55, 0x1A, 0, 0x17, 0xFF});
    EXPECT_EQ(Lower(29), Glyphs({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xC0, 0xC1,
                                 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Id 54 is the first name of the second five-place table.
    RomImageSandbox::Plant(0x0879C55E, "D0D1D2D3D4");
    DrawWindow({0x0F, 54});
    EXPECT_EQ(Lower(5), Glyphs({0xD0, 0xD1, 0xD2, 0xD3, 0xD4}));
}

TEST_F(WindowText, AttributeCodeAndTheMessageLineBreak) {
    EmuMapWrite8(0x020088AF, 64);  // the message text's doubled row width, left from its last text
    DrawWindow({0x80, 0x81, 0x04, 0x35, 0x82, 0x01, 0x83});
    // The line break returns to the start of the same rows with attribute 0.
    EXPECT_EQ(Lower(3), (Row{0x0083, 0x0181, 0x5182}));
    EXPECT_EQ(Upper(3), (Row{0x51FF, 0x01FF, 0x51FF}));
}

TEST_F(WindowText, ByteMultiply) {
    struct Case { uint8_t a, b; uint16_t product; };
    for (const Case& c : {Case{255, 255, 0xFE01}, Case{0, 200, 0}, Case{200, 0, 0}, Case{9, 7, 63}, Case{16, 16, 256}}) {
        EmuMapWrite8(0x0200002C, c.a);
        EmuMapWrite8(0x0200002E, c.b);
        emu::Put<16>(emu::kA, 0xAB00);
        emu::Put<16>(emu::kX, 0x1234);
        BMenuMultiply8x8();
        EXPECT_EQ(EmuMapRead16(0x02000030), c.product) << int(c.a) << " x " << int(c.b);
        EXPECT_EQ(EmuMapRead8(0x0200002E), 0);
        EXPECT_EQ(emu::Get<16>(emu::kX), 0u);
        EXPECT_EQ(emu::Get<16>(emu::kA) >> 8, 0xABu);
    }
}

}  // namespace window_text_test

namespace window_text_test {

// What the shared drawing routines leave in the registers for their callers.
class DrawerRegisters : public MessageText {};

TEST_F(DrawerRegisters, GlyphRoutinesAdvanceYByOneCell) {
    EmuMapWrite16(0x0200004A, kBuffer & 0xFFFF);
    EmuMapWrite16(0x0200004C, (kBuffer & 0xFFFF) + 64);
    EmuMapWrite8(0x0200004E, 0x21);
    emu::Put<16>(emu::kY, 6);
    emu::Put<16>(emu::kA, 0x80);
    BMenuPutMessageGlyph();
    EXPECT_EQ(emu::Get<16>(emu::kY), 8u);
    EXPECT_EQ(EmuMapRead16(kBuffer + 64 + 6), 0x0180);
    EmuMapWrite16(0x02000051, kBuffer & 0xFFFF);
    EmuMapWrite16(0x02000053, (kBuffer & 0xFFFF) + 64);
    EmuMapWrite16(0x02000055, 0x01FF);
    emu::Put<16>(emu::kA, 0x2281);
    BMenuPutWindowGlyph();
    EXPECT_EQ(emu::Get<16>(emu::kY), 10u);
    EXPECT_EQ(EmuMapRead16(kBuffer + 64 + 8), 0x2281);
    EXPECT_EQ(EmuMapRead16(kBuffer + 8), 0x01FF);
}

TEST_F(DrawerRegisters, NumberFormatKeepsYAndLeavesXZero) {
    EmuMapWrite16(0x02000010, 0x2EAE);
    EmuMapWrite8(0x02000012, 0x7E);
    EmuMapWrite16(0x02002EAE + 7, 42);
    emu::Put<16>(emu::kY, 0x1234);
    emu::Put<16>(emu::kX, 0x5555);
    emu::Put<16>(emu::kA, 7);
    const uint32_t stack = EmuStackPointer;
    BMenuFormatNumber4();
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x1234u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0u);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ((std::vector<uint8_t>{EmuMapRead8(0x02000069), EmuMapRead8(0x0200006A), EmuMapRead8(0x0200006B),
                                    EmuMapRead8(0x0200006C)}),
              (std::vector<uint8_t>{0xFF, 0xFF, 0x57, 0x55}));
}

TEST_F(DrawerRegisters, LineBreakAndRowParameters) {
    EmuMapWrite8(0x020088AF, 64);
    EmuMapWrite16(0x0200004A, 0x5000);
    emu::Put<16>(emu::kY, 20);
    emu::Put<16>(emu::kA, 0xFFFF);
    BMenuTextNewLine();
    EXPECT_EQ(EmuMapRead16(0x0200004A), 0x5080);
    EXPECT_EQ(EmuMapRead16(0x0200004C), 0x50C0);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    BMenuSetRowTextParams();
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x5E4Eu);
    EXPECT_EQ(emu::Get<8>(emu::kA), 0x21u);
    EXPECT_EQ(EmuMapRead8(0x020088B5), 0x20);
    EXPECT_EQ(EmuMapRead8(0x020088B6), 0x21);
}

}  // namespace window_text_test
