// The battle windows' set-up texts: the cells each template leaves in its window, the blank
// side windows under their two texts, and the eight-mark row lit by the setting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_menu/window_cells.h"
#include "battle_menu/window_images_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_images.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace window_images_setup_test {

using window_images::Cell;
using window_images::Cells;
using window_images::DrawnLines;
using window_images::Row;
using window_images::TextLines;
using window_images::operator+;

constexpr uint32_t kSetting = 0x02002020;
constexpr uint32_t kSideA = 0x02005D32, kSideB = 0x02005D78, kSideWords = 35;
constexpr uint32_t kLineOrder = 0x020064A9, kPanelRecords = 0x02002EAE;
constexpr uint32_t kRosterIds = 0x0200200D, kRosterCounts = 0x02002015;
constexpr uint32_t kRosterNames = 0x08722C94;
// Everything the set-up texts draw, with a word of margin either side.
constexpr uint32_t kWindowsFirst = 0x02005AD4, kWindowsEnd = 0x02005E50;

// A side window's 35 words: blank, with its text's glyph row from word 14 on.
std::vector<uint16_t> SideWindowWith(const Row& text) {
    std::vector<uint16_t> words(kSideWords, Cell(0xFF));
    for (size_t i = 0; i < text.size(); ++i) words[14 + i] = text[i];
    return words;
}
std::vector<uint16_t> SideWindow(uint32_t first) { return window_cells::CellRow(first, kSideWords); }
const Row kSideTextA = Cells({0xFF, 0xFF, 0x80, 0xCA, 0xB8, 0x36, 0xFF});
const Row kSideTextB = Cells({0xFF, 0xFF, 0x29, 0x89, 0x2D, 0xC3, 0xFF});

class SetUpTexts : public window_images::WindowImagesTest {
protected:
    void SetUp() override {
        WindowImagesTest::SetUp();
        FillUntouched(kWindowsFirst, kWindowsEnd);
        // Line k shows panel record k: name glyphs 0x80 + 8k.., numbers told apart by k.
        for (uint32_t k = 0; k < 4; ++k) {
            SetB(kLineOrder + k, k);
            const uint32_t record = kPanelRecords + 32 * k;
            for (uint32_t i = 0; i < 6; ++i) SetB(record + 1 + i, 0x80 + 8 * k + i);
            SetW(record + 7, 1000 + k);
            SetW(record + 9, 20 + k);
            SetW(record + 11, 5 + k);
            SetW(record + 13, 120 + k);
        }
    }
    // Text lines of the four member lines, k = 0-3.
    template <typename F>
    static std::vector<Row> MemberLines(F lower) {
        std::vector<Row> lowers;
        for (uint8_t k = 0; k < 4; ++k) lowers.push_back(lower(k));
        return TextLines(lowers);
    }
    // The name-list template's lines: roster names 3, none, 7 and 1 with their counts.
    static std::vector<Row> NameListLines() {
        const uint16_t ids[4] = {3, 0xFFFF, 7, 1};
        const uint8_t counts[4] = {5, 0, 1, 2};  // fewer than two shows none
        std::vector<Row> lowers;
        for (uint32_t n = 0; n < 4; ++n) {
            const Row name = ids[n] == 0xFFFF ? Cells(std::vector<uint8_t>(8, 0xFF))
                                              : Cells(RomImageSandbox::Read(kRosterNames + 8 * ids[n], 8));
            lowers.push_back(name + Cells({0xFF, counts[n] < 2 ? uint8_t{0xFF} : uint8_t(0x53 + counts[n]), 0xFF, 0xFF}));
        }
        return TextLines(lowers);
    }
    static void PlantRoster() {
        const uint16_t ids[4] = {3, 0xFFFF, 7, 1};
        const uint8_t counts[4] = {5, 0, 1, 2};
        for (uint32_t n = 0; n < 4; ++n) {
            SetW(kRosterIds + 2 * n, ids[n]);
            SetB(kRosterCounts + 2 * n, counts[n]);
        }
    }
    static std::vector<Row> Column1() {
        return MemberLines([](uint8_t k) { return Cells({uint8_t(0x80 + 8 * k), uint8_t(0x81 + 8 * k), uint8_t(0x82 + 8 * k),
                                                         uint8_t(0x83 + 8 * k), uint8_t(0x84 + 8 * k), uint8_t(0x85 + 8 * k), 0xFF}); });
    }
    static std::vector<Row> Column2() {  // 1000 + k
        return MemberLines([](uint8_t k) { return Cells({0x54, 0x53, 0x53, uint8_t(0x53 + k)}); });
    }
    static std::vector<Row> Column3() {  // 20 + k between its mark and a blank
        return MemberLines([](uint8_t k) { return Cells({0xCE, 0xFF, 0xFF, 0x55, uint8_t(0x53 + k), 0xFF}); });
    }
    static std::vector<Row> Column7() {  // 5 + k, a separator, 120 + k
        return MemberLines([](uint8_t k) { return Cells({0x67, 0x67, uint8_t(0x58 + k), 0x15, 0x54, 0x55, uint8_t(0x53 + k)}); });
    }
    // The eight marks, the first `lit` of them lit.
    static Row Marks(uint32_t lit) {
        Row marks;
        for (uint8_t i = 0; i < 8; ++i) marks.push_back(Cell(0x54 + i, i < lit ? 0x01 : 0x11));
        return marks;
    }
    // The marks as drawn: line 0's lower row from cell 2.
    static Row MarkRow() { return window_cells::CellRow(0x02005DBE + 24 + 4, 8); }
    // The eight-mark row's three lines with the first `lit` marks lit.
    static std::vector<Row> MarkRowLines(uint32_t lit) {
        const Row marks = Marks(lit);
        const uint8_t last = lit < 8 ? 0x11 : 0x01;
        return TextLines({Cells({0xFF, 0xFF}) + marks + Cells({0xFF, 0xFF}, last),
                          Cells({0xFF, 0x19, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1A, 0xFF}, 0x35),
                          Cells(std::vector<uint8_t>(12, 0xFF), 0x35)});
    }
};

TEST_F(SetUpTexts, TemplatesDrawInOrderWithTheSideWindowsBlankedBeforeTheirTexts) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    PlantRoster();
    BMenuDrawSetUpTexts();
    // Templates 0, 1, 2, 7, 8, 9, 30 and 3, each in its window.
    EXPECT_EQ(DrawnLines(0x5AD6, 12, 4), NameListLines());
    EXPECT_EQ(DrawnLines(0x5B96, 7, 4), Column1());
    EXPECT_EQ(DrawnLines(0x5C06, 4, 4), Column2());
    EXPECT_EQ(DrawnLines(0x5CA6, 7, 4), Column7());
    EXPECT_EQ(SideWindow(kSideA), SideWindowWith(kSideTextA)) << "blanked, then its text";
    EXPECT_EQ(SideWindow(kSideB), SideWindowWith(kSideTextB)) << "blanked, then its text";
    EXPECT_EQ(DrawnLines(0x5DBE, 12, 3), MarkRowLines(1));
    EXPECT_EQ(DrawnLines(0x5C46, 6, 4), Column3());
    // Template 3 is the last draw.
    EXPECT_EQ(W(window_images::kDrawDestination), 0x5C46);
    EXPECT_EQ(W(kWindowsFirst), window_images::kUntouched);
    EXPECT_EQ(W(kWindowsEnd - 2), window_images::kUntouched);
}

// Setting n lights the first n + 1 marks; with no technique known the set-up's count less
// one is 0xFF, and the row shows no mark lit, without a word.
TEST_F(SetUpTexts, SettingLightsTheFirstMarksAndNoneWhenNoTechniqueIsKnown) {
    struct Case {
        uint8_t setting;
        uint32_t lit;
    };
    const Case cases[] = {{0, 1}, {3, 4}, {6, 7}, {7, 8}, {0xFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        SetB(kSetting, c.setting);
        testing::internal::CaptureStderr();
        BMenuDrawSetUpTexts();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(MarkRow(), Marks(c.lit));
    }
}

// The set-up never writes 8 to 254: such a value is reported (once a run) and shown with no
// mark lit.
TEST_F(SetUpTexts, ASettingNoCountOfTechniquesGivesIsReportedAndShownUnlit) {
    static bool firstInThisProcess = true;
    testing::internal::CaptureStderr();
    for (uint8_t setting : {8, 0x80, 0xFE}) {
        SCOPED_TRACE(static_cast<int>(setting));
        SetB(kSetting, setting);
        BMenuDrawSetUpTexts();
        EXPECT_EQ(MarkRow(), Marks(0));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              firstInThisProcess ? "[battle] eight-mark row: a setting of 8 to 254, which no count of techniques gives, shown unlit\n"
                                 : "");
    firstInThisProcess = false;
}

TEST_F(SetUpTexts, MarkRowKeepsTheRestOfItsTemplate) {
    SetB(kSetting, 2);
    BMenuDrawSetUpTexts();
    EXPECT_EQ(DrawnLines(0x5DBE, 12, 3), MarkRowLines(3));
    EXPECT_EQ(W(0x02005DBE + 3 * 48), window_images::kUntouched) << "three lines and no more";
}

TEST_F(SetUpTexts, SideWindowResetBlanksBothBuffersAndDrawsTheirTwoTexts) {
    BMenuResetSideWindows();
    // Blanked first: the texts stand in blank windows.
    EXPECT_EQ(SideWindow(kSideA), SideWindowWith(kSideTextA));
    EXPECT_EQ(SideWindow(kSideB), SideWindowWith(kSideTextB));
    EXPECT_EQ(W(kSideA - 2), window_images::kUntouched) << "the word before the first buffer";
    EXPECT_EQ(W(kSideB + 2 * kSideWords), window_images::kUntouched) << "the word after the second";
}

TEST_F(SetUpTexts, TemplateDrawersDrawTheirColumn) {
    struct Case {
        void (*drawer)();
        uint16_t destination;
        uint8_t rowWidth;
        std::vector<Row> lines;
    };
    const Case cases[] = {
        {BMenuDrawTemplate1, 0x5B96, 7, Column1()},
        {BMenuDrawTemplate2, 0x5C06, 4, Column2()},
        {BMenuDrawTemplate3, 0x5C46, 6, Column3()},
        {BMenuDrawTemplate7, 0x5CA6, 7, Column7()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        FillUntouched(kWindowsFirst, kWindowsEnd);
        c.drawer();
        EXPECT_EQ(DrawnLines(c.destination, c.rowWidth, 4), c.lines);
        // Nothing before or after the column.
        EXPECT_EQ(W(0x02000000u + c.destination - 2), window_images::kUntouched);
        EXPECT_EQ(W(0x02000000u + c.destination + 16u * c.rowWidth), window_images::kUntouched);
    }
}

}  // namespace window_images_setup_test
