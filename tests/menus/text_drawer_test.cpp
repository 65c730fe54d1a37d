// The tile text drawer over the test font: numbers, alignment and pages, the control
// codes as drawn and as measured, single characters, both fonts, and damaged text.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "store/settings.h"
#include "menus/text_drawer.h"
#include "menu_fixture.h"
#include "menu_text_font.h"

namespace text_drawer_test {
namespace {

using menu_text_font::BuildFont;
using menu_text_font::BuildTextTable;
using menu_text_font::kAsciiBase;
using menu_text_font::kNameSetBase;
using menu_text_font::kTableBase;
using menu_text_font::ScanGlyphs;
using menu_text_font::Strings;

// Code 360 starts a new line and 0xFFFF ends a page in the 8-pixel font. The 12-pixel font uses
// other codes for both, so its test spells them out.
constexpr uint32_t kBreak = 360, kPageEnd = 0xFFFF;
constexpr int kPerRow = 32, kRows = 8;

class MenuTextDrawerTest : public MenuTest {
protected:
    // A drawer over the standard strings and `strings`, glyph size `size`.
    cTDMsgMng& Drawer(const Strings& strings, int size = 8) {
        // The text and font buffers are members, so the pointers handed to Init stay valid after
        // this method returns. Calling it again rebuilds both buffers and starts the drawer over.
        text_ = BuildTextTable(strings);
        font_ = BuildFont(size == 12 ? 12 : 8);
        drawer_.Init(text_.data(), static_cast<uint32_t>(text_.size()), font_.data(), static_cast<uint32_t>(font_.size()),
                     size);
        drawer_.SetCanvas(tiles_.data(), kPerRow, kRows);
        return drawer_;
    }
    // Glyphs are read back from the tile pixels as x, y, glyph and colour, so whatever an earlier
    // draw left on the canvas is found too.
    std::vector<menu_text_font::Drawn> Scan() const { return ScanGlyphs(tiles_.data(), kPerRow, kRows); }

    cTDMsgMng drawer_;
    std::vector<uint8_t> text_, font_;
    std::vector<uint8_t> tiles_ = std::vector<uint8_t>(kPerRow * kRows * 32);
    menu_text_font::LanguageWord language_{0};
};

using D = menu_text_font::Drawn;

TEST_F(MenuTextDrawerTest, NumbersArePaddedKeepTheirLowDigitsAndAdvanceByMode) {
    cTDMsgMng& d = Drawer({});
    // In mode 1 the digits stand 8 apart, at 10, 18 and 26, but the return value is one step past
    // the start, 10 + 8, not the end of the number.
    EXPECT_EQ(d.DrawNumber(7, 10, 0, 3, true, 1), 18) << "x + glyphSize";
    EXPECT_EQ(Scan(), (std::vector<D>{{10, 0, '0', 0}, {18, 0, '0', 0}, {26, 0, '7', 0}}));

    // Without this wipe the next scan would also find the three digits above.
    tiles_.assign(tiles_.size(), 0);
    // Three digits of 12345 keep 345. In mode 0 each glyph moves on by its own width of 5, so the
    // result is 0 + 15.
    EXPECT_EQ(d.DrawNumber(12345, 0, 8, 3, false, 0), 15) << "three proportional glyphs";
    EXPECT_EQ(d.DrawNumber(40, 100, 16, 3, false, 0), 115);
    EXPECT_EQ(Scan(), (std::vector<D>{{0, 8, '3', 0},
                                       {5, 8, '4', 0},
                                       {10, 8, '5', 0},
                                       {100, 16, ' ', 0},
                                       {105, 16, '4', 0},
                                       {110, 16, '0', 0}}));
    EXPECT_EQ(d.DrawNumber(5, 0, 0, 0, true, 1), 0) << "no digits";
}

TEST_F(MenuTextDrawerTest, AlignedPagesPlaceEachLineByItsOwnWidth) {
    // Page 0: "1 2 3 / 4"; page 1 (after the page end and the character behind it): "5 6".
    cTDMsgMng& d = Drawer({{1, {1, 2, 3, kBreak, 4, kPageEnd, kBreak, 5, 6}}});
    d.lineGap = 2;
    // Alignment 2 centres each line on x: the 15-wide line starts at 40 - 7 = 33, the 5-wide one
    // at 40 - 2 = 38. The second line lies at 8 + 2 = 10, glyph height plus line gap.
    d.SetAlignment(2);
    EXPECT_EQ(d.DrawMessage(1, 40, 0), 0) << "page 0 ends at the page end";
    EXPECT_EQ(Scan(), (std::vector<D>{{33, 0, 1, 0}, {38, 0, 2, 0}, {43, 0, 3, 0}, {38, 10, 4, 0}}));
    tiles_.assign(tiles_.size(), 0);
    d.SetAlignment(1);
    // Alignment 1 ends the line at x, so 10 pixels of text start at 30. The break behind the page
    // end is swallowed; if it counted, 5 and 6 would stand a line lower than y 20.
    EXPECT_EQ(d.DrawMessage(1, 40, 20, 1), 1) << "page 1 ends at the terminator";
    EXPECT_EQ(Scan(), (std::vector<D>{{30, 20, 5, 0}, {35, 20, 6, 0}}));
    d.SetMessage(1);
    EXPECT_EQ(d.CountLines(0), 2);
    EXPECT_EQ(d.CountLines(1), 1);
    EXPECT_EQ(d.LineWidth(1, 0, 0), 15);
    EXPECT_EQ(d.LineWidth(1, 0, 1), 5);
    EXPECT_EQ(d.LineWidth(1, 1, 0), 10);
}

TEST_F(MenuTextDrawerTest, GapCodesAreMeasuredApartFromHowTheyAreDrawn) {
    cTDMsgMng& d = Drawer({{1, {1, 362, 2}}, {2, {1, 365, 2}}, {3, {1, 363, 500, 402, 2}}});
    EXPECT_EQ(d.LineWidth(1, 0, 0), 10) << "362 measures nothing";
    EXPECT_EQ(d.LineWidth(2, 0, 0), 18) << "365 measures the glyph size";
    EXPECT_EQ(d.LineWidth(3, 0, 0), 5 + 8 + 8 + 8 + 5) << "363, glyph-less and name codes measure the glyph size";
    // Right-aligned at 50, string 1 measures 10 and starts at 40, while string 2 measures 18 and
    // starts at 32. Both then step 8 between their glyphs, so only string 2 ends at 50.
    d.SetAlignment(1);
    d.DrawMessage(1, 50, 0);
    d.DrawMessage(2, 50, 8);
    // Drawn, 362 is a glyph-size step: the line overruns its right edge by 8.
    EXPECT_EQ(Scan(), (std::vector<D>{{40, 0, 1, 0}, {53, 0, 2, 0}, {32, 8, 1, 0}, {45, 8, 2, 0}}));
}

TEST_F(MenuTextDrawerTest, ControlCodesDrawSpecialGlyphsTableCharactersAndNames) {
    cTDMsgMng& d = Drawer({{1, {366, 385, 402, 403, 7}}, {380, {9, 10}}});
    d.nameIndex = 2;  // string 380
    // Codes from 128 up pick a name-set glyph by code - 128, 239 is a blank of 8 pixels, and 255
    // ends the name, so the last two codes must leave no glyphs.
    const uint8_t codes[6] = {128 + 2, 239, 128 + 4, 255, 128, 128};
    d.SetNameCodes(codes);
    d.SetColor(1);
    d.DrawMessage(1, 8, 0);
    EXPECT_EQ(Scan(), (std::vector<D>{{7, 0, 257, 1},                 // 366: glyph 257 a pixel left, 8 on
                                       {16, 0, int(kTableBase) + 1, 1},  // 385: string 208's second
                                       {21, 0, 9, 1},                   // 402: the name string inline
                                       {26, 0, 10, 1},
                                       {31, 0, int(kNameSetBase) + 2, 1},  // 403: names codes, blank, up to 255
                                       {44, 0, int(kNameSetBase) + 4, 1},
                                       {49, 0, 7, 1}}));
}

TEST_F(MenuTextDrawerTest, TheLargeFontHasItsOwnBreakPageEndAndSpecialCodes) {
    // Here 1600 is a 12-pixel step, 1836 draws glyph 1812, 1508 breaks the line and 1550 ends the
    // page, so the 3 behind it is not drawn.
    cTDMsgMng& d = Drawer({{1, {1, 1600, 1836, 1508, 2, 1550, 3}}}, 12);
    EXPECT_EQ(d.DrawMessage(1, 0, 0), 0);
    EXPECT_EQ(Scan(), (std::vector<D>{{0, 0, 1, 0}, {17, 0, 1812, 0}, {0, 12, 2, 0}}));
    EXPECT_EQ(d.LineWidth(1, 0, 0), 5 + 12 + 5);
    d.SetMessage(1);
    EXPECT_EQ(d.CountLines(0), 2);
}

TEST_F(MenuTextDrawerTest, SingleCharactersComeFromTheirStringsOrOnlyAdvance) {
    cTDMsgMng& d = Drawer({});
    // A message is selected first so that the check for id 0 below shows that DrawAsciiChar
    // changes the selection itself.
    d.SetMessage(7);
    EXPECT_EQ(d.DrawAsciiChar('A', 0, 0), 5);
    EXPECT_EQ(d.messageId, 0);
    // Codes 31 and 216 draw nothing but still advance by the glyph size, 40 + 8. A table index
    // past the end, below, does not even advance.
    EXPECT_EQ(d.DrawAsciiChar(31, 40, 0), 48);
    EXPECT_EQ(d.DrawAsciiChar(216, 40, 0), 48);
    EXPECT_EQ(d.DrawTableChar(1, 8, 8), 13);
    EXPECT_EQ(d.messageId, 208);
    EXPECT_EQ(d.DrawTableChar(20, 60, 8), 60) << "past the table: nothing";
    EXPECT_EQ(d.DrawNameChar(128 + 3, 0, 16), 5);
    EXPECT_EQ(d.DrawNameChar(239, 50, 16), 58);
    EXPECT_EQ(Scan(), (std::vector<D>{{0, 0, int(kAsciiBase) + 'A' - 32, 0},
                                       {8, 8, int(kTableBase) + 14, 0},
                                       {0, 16, int(kNameSetBase) + 3, 0}}));
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 1;
    EXPECT_EQ(d.DrawNameChar(128 + 3, 70, 24), 70) << "other languages draw no name characters";
    EXPECT_EQ(Scan().size(), 3u);
}

TEST_F(MenuTextDrawerTest, DamagedTextEndsAndNothingIsDrawnWithoutFontOrCanvas) {
    // String 1 loses its terminator to string 2: it ends at its last character.
    cTDMsgMng& d = Drawer({{1, {1, 2}}});
    // The four bytes at 24 are string 2's start, low byte first. Moving it down by one cuts into
    // the end of string 1.
    const uint32_t second = text_[24] | text_[25] << 8 | text_[26] << 16 | uint32_t{text_[27]} << 24;
    menu_text_font::Put32(text_, 24, second - 1);
    d.Init(text_.data(), static_cast<uint32_t>(text_.size()), font_.data(), static_cast<uint32_t>(font_.size()), 8);
    d.SetCanvas(tiles_.data(), kPerRow, kRows);
    EXPECT_EQ(d.DrawMessage(1, 0, 0), 1);
    d.SetMessage(1);
    EXPECT_EQ(d.CountLines(0), 1);
    EXPECT_EQ(d.DrawMessage(4000, 0, 0), 0) << "an empty string";
    EXPECT_EQ(d.DrawMessage(9999, 0, 0), 0) << "past the table";
    EXPECT_EQ(Scan().size(), 2u);

    // The free spot at 40, 40 is used here and for the missing canvas, so a stray glyph in the
    // tiles would raise the count above the two already there.
    cTDMsgMng bare;
    bare.Init(nullptr, 0, nullptr, 0, 8);
    bare.SetCanvas(tiles_.data(), kPerRow, kRows);
    EXPECT_EQ(bare.DrawMessage(1, 40, 40), 0);
    d.SetCanvas(nullptr, 0, 0);
    d.DrawMessage(1, 40, 40);
    EXPECT_EQ(Scan().size(), 2u);
    // The canvas bounds the drawing: a glyph below its last row is dropped.
    d.SetCanvas(tiles_.data(), kPerRow, 1);
    // One row of tiles is 8 pixels high, so y 16 is outside the canvas. The buffer still has all
    // eight rows, so a glyph drawn there by mistake would show up in the scan.
    d.DrawMessage(1, 0, 16);
    EXPECT_EQ(Scan().size(), 2u);
}

TEST_F(MenuTextDrawerTest, DefaultNamesTurnIntoNameCodes) {
    // Message 5093 + index holds the default name. Name-set glyphs become 128 plus their place in
    // the set, so 39 gives 167; glyph 77 is outside the set and becomes the blank 239, as do the
    // unused places.
    ASSERT_TRUE(menu_text_font::RegisterTestText({{5093 + 2, {kNameSetBase + 2, kNameSetBase + 0, 77, kNameSetBase + 39}}}));
    uint8_t codes[6];
    MenuBuildNameCodes(codes, 2);
    EXPECT_EQ(std::vector<int>(codes, codes + 6), (std::vector<int>{130, 128, 239, 167, 239, 239}));
    menu_text_font::UnregisterText();
    // With no text registered the name is empty, and all six codes are overwritten with blanks.
    MenuBuildNameCodes(codes, 2);
    EXPECT_EQ(std::vector<int>(codes, codes + 6), std::vector<int>(6, 239));
}

}  // namespace
}  // namespace text_drawer_test
