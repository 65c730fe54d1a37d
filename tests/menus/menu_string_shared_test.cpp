// The string providers' shared texts over the test font: the play time and the
// countdown in its place, money, a character's summary in its greyed and plain forms,
// and the stat list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "store/settings.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "menu_fixture.h"
#include "menu_text_font.h"
#include "store/menu_game_data.h"
#include "menus/menu_string.h"

namespace menu_string_shared_test {
namespace {

using menu_text_font::Drawn;

// In 8-pixel tiles of 32 bytes each: 32 * 21 * 32 = 0x5400 bytes, the size the text layer uploads,
// so a scan covers the whole buffer.
constexpr int kPerRow = 32, kRows = 21;

// Each test draws through strings_ into tiles_ and reads the glyphs back as position, code and
// colour set. The sets seen here are 0 for plain values, 1 for labels and 2 for greyed text.
class SharedTextTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Each message is a single glyph, so one code identifies it. Codes 48 to 52 are also the
        // glyphs of '0' to '4', so there only position and colour set tell a message from a digit.
        // An id left out of the map takes the offset of the next string present: 601 reads as 605
        // and gives glyph 61.
        ASSERT_TRUE(menu_text_font::RegisterTestText({{8, {20}},
                                                      {9, {21}},
                                                      {11, {22}},
                                                      {12, {23}},
                                                      {13, {24}},
                                                      {14, {25}},
                                                      {42, {26}},
                                                      {1924, {27}},
                                                      {30, {40}},
                                                      {31, {41}},
                                                      {32, {42}},
                                                      {33, {43}},
                                                      {34, {44}},
                                                      {35, {45}},
                                                      {36, {46}},
                                                      {37, {47}},
                                                      {38, {48}},
                                                      {649 + 17, {28}},
                                                      {84, {50}},
                                                      {85, {51}},
                                                      {61, {52}},
                                                      {600, {60}},
                                                      {605, {61}},
                                                      {211, {62}},
                                                      {378 + 7, {63}},
                                                      {378 + 256, {64}},
                                                      {721 + 3, {65}}}));
        strings_.Init(tiles_.data(), 30, 2);
    }
    void TearDown() override {
        menu_text_font::UnregisterText();
        MenuTest::TearDown();
    }
    // Glyphs come back by row, then by column, so an expected list compared as a whole must be in
    // that order.
    std::vector<Drawn> Scan() const { return menu_text_font::ScanGlyphs(tiles_.data(), kPerRow, kRows); }
    // Zero pixels read as empty. The size stays the same, so the pointer given to Init remains
    // valid.
    void Clear() { tiles_.assign(tiles_.size(), 0); }

    cMenuStringMain strings_;
    std::vector<uint8_t> tiles_ = std::vector<uint8_t>(kMenuTextBufferSize);
    // Set when the fixture object is built, before SetUp, and restored when it is destroyed, after
    // TearDown. With 0, names are drawn character by character at the fixed advance.
    menu_text_font::LanguageWord language_{0};
};

TEST_F(SharedTextTest, TimeShowsHoursAndMinutesOrTheRunningCountdown) {
    strings_.DrawTime(7, 3, 10, 0, false);
    const std::vector<Drawn> plain = {{10, 0, 20, 1},          // label 8
                                      {54, 0, ' ', 0},         // hours, blank padded, 6 apart
                                      {60, 0, '7', 0},  //
                                      {66, 0, 21, 0},          // separator 9
                                      {72, 0, '0', 0},         // minutes, zero padded
                                      {78, 0, '3', 0}};
    EXPECT_EQ(Scan(), plain);

    // Countdown timer 0 running with 2 min 5 s left: shown unless asked for plain.
    EmuMapWrite8(wram::kEventTimers, 0x10);
    // The counter runs at 60 a second: 125 * 60 + 59 = 7559, and the 59 left over must be dropped,
    // not rounded up, to give 2:05.
    EmuMapWrite16(wram::kEventTimers + 1, (2 * 60 + 5) * 60 + 59);
    Clear();
    strings_.DrawTime(7, 3, 10, 0, true);
    EXPECT_EQ(Scan(), plain);
    Clear();
    // The countdown reuses the columns of the play time: minutes stand where the hours were and
    // seconds where the minutes were.
    strings_.DrawTime(7, 3, 10, 0, false);
    EXPECT_EQ(Scan(), (std::vector<Drawn>{
                          {10, 0, 20, 1}, {54, 0, ' ', 0}, {60, 0, '2', 0}, {66, 0, 21, 0}, {72, 0, '0', 0}, {78, 0, '5', 0}}));
}

TEST_F(SharedTextTest, MoneyIsALabelAndSevenDigits) {
    // Low byte first: 0x3039 is 12345.
    BlockAt(608)[0] = 0x39;  // 12345
    BlockAt(608)[1] = 0x30;
    strings_.DrawGold(0, 8);
    const std::vector<Drawn> drawn = Scan();
    // Padding blanks are drawn as glyphs too, so a five-digit amount still gives one label and
    // seven digits. They stand 6 pixels apart from x = 32, which puts the '1' third, at 44.
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[0], (Drawn{0, 8, 22, 1}));
    EXPECT_EQ(drawn[1], (Drawn{32, 8, ' ', 0}));
    EXPECT_EQ(drawn[3], (Drawn{44, 8, '1', 0}));
    EXPECT_EQ(drawn[7], (Drawn{68, 8, '5', 0}));
}

TEST_F(SharedTextTest, SummaryIsGreyedForAKnockedOutCharacterAndNothingFor255) {
    strings_.DrawCharacterSummary(255, 0, 0, 0, 16);
    EXPECT_TRUE(Scan().empty());

    uint8_t* r = RecordOf(4);
    r[0] = 12;  // an actor that uses magic
    r[2] = 'K';
    r[8] = 42;   // level
    r[9] = 0;    // HP 0
    r[13] = 7;   // MP 7
    r[20] = 0x80;
    const MenuCharacterRef member(r);
    strings_.DrawCharacterSummary(4, 0, 0, 100, 40);
    // Name characters go through string 0, which starts at character 32, so 'K' is 100 + 75 - 32 =
    // 143. Digits are drawn by their own byte value instead.
    const int k = static_cast<int>(menu_text_font::kAsciiBase) + 'K' - 32;
    const std::vector<Drawn> drawn = Scan();
    auto has = [&](Drawn d) { return std::find(drawn.begin(), drawn.end(), d) != drawn.end(); };
    EXPECT_TRUE(has({0, 0, k, 2})) << "the name greyed";
    EXPECT_TRUE(has({50, 0, 27, 2})) << "the knocked-out text";
    EXPECT_TRUE(has({100, 40, 23, 1})) << "labels stay label-coloured";
    EXPECT_TRUE(has({100, 56, 25, 1})) << "MP label for a magic user";
    EXPECT_TRUE(has({126, 40, '4', 2}));
    EXPECT_TRUE(has({132, 40, '2', 2}));
    EXPECT_TRUE(has({138, 48, '0', 2})) << "current HP, last of four digits";
    EXPECT_TRUE(has({144, 48, 26, 2})) << "the slash";
    EXPECT_TRUE(has({138, 56, '7', 2})) << "current MP, last of three digits";
    // Only the units digit is compared, taken from the record's own maximum rather than a fixed
    // number.
    const int maxMp = member.GetMaxMp();
    EXPECT_TRUE(has({168, 56, '0' + maxMp % 10, 2}));

    // Up again: plain values; the condition is the title text of picture 14.
    Clear();
    // HP is still 0 from above, so the plain colours expected next show that greying does not
    // follow from HP alone.
    r[20] = 0;
    r[1] = 14;
    strings_.DrawCharacterSummary(4, 0, 0, 100, 40);
    const std::vector<Drawn> up = Scan();
    EXPECT_NE(std::find(up.begin(), up.end(), Drawn{0, 0, k, 0}), up.end());
    EXPECT_NE(std::find(up.begin(), up.end(), Drawn{126, 40, '4', 0}), up.end());
    for (const Drawn& d : up) EXPECT_NE(d.code, 27) << "no knocked-out text";
}

// A character who is up shows the class title of its picture; pictures 14-22 share or
// swap titles.
TEST_F(SharedTextTest, TheConditionIsTheClassTitleOfThePicture) {
    menu_text_font::Strings titles;
    for (int t = 0; t < 18; ++t) titles[649 + t] = {static_cast<uint32_t>(100 + t)};
    ASSERT_TRUE(menu_text_font::RegisterTestText(titles));
    // Registering again replaces the table that SetUp registered and frees its storage, so Init is
    // run again before anything is drawn.
    strings_.Init(tiles_.data(), 30, 2);
    // Indexed by picture. Pictures 0 to 13 have the title of their own number, 14 to 17 run
    // backwards from 17 to 14, and 18 to 22 share title 16 with picture 15. Picture 14 thus gives
    // title 17, message 666, glyph 117.
    const int title[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 16, 15, 14, 16, 16, 16, 16, 16};
    uint8_t* r = RecordOf(4);
    r[0] = 12;
    for (int picture = 0; picture < 23; ++picture) {
        Clear();
        r[1] = static_cast<uint8_t>(picture);
        strings_.DrawCharacterCondition(4, 8, 0, true);
        EXPECT_EQ(Scan(), (std::vector<Drawn>{{8, 0, 100 + title[picture], 0}})) << picture;
    }
}

TEST_F(SharedTextTest, StatListTakesLabelIdsFromTableRowsAndDrawsNineValues) {
    // Nine rows of 12 bytes, with the label's message id at the start of each; the ids 30 to 38
    // fit in the first byte.
    std::vector<uint8_t> table(9 * 12);
    for (int i = 0; i < 9; ++i) table[12 * i] = static_cast<uint8_t>(30 + i);
    RecordOf(0)[0] = 0;
    strings_.DrawStatList(table.data(), 0, 0, 0, 64, 0);
    const std::vector<Drawn> drawn = Scan();
    // Gives -1 where no glyph starts, which no expected code equals, so a missing glyph fails the
    // check.
    auto at = [&](int x, int y) {
        for (const Drawn& d : drawn)
            if (d.x == x && d.y == y) return d.code;
        return -1;
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(at(0, 8 * i), 40 + i) << "row " << i << ": message " << 30 + i;
    // The expected digits come from the stat block itself, so this checks the order of the rows
    // and the column, not how the stats are worked out. The units digit stands at 64 + 2 * 6 = 76.
    const MenuStatBlock stats;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(at(76, 8 * i), '0' + stats.GetStat(i) % 10) << i;
}

TEST_F(SharedTextTest, ExperienceLinesAndStatRowMarksStandAtTheirOffsets) {
    // Three bytes, low byte first: 0x12D687 is 1234567. Its seven digits, 6 pixels apart, run from
    // x = 104 to 140.
    RecordOf(2)[17] = 0x87;  // 1234567
    RecordOf(2)[18] = 0xD6;
    RecordOf(2)[19] = 0x12;
    strings_.DrawExperience(2, 4, 16);
    const std::vector<Drawn> drawn = Scan();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), (Drawn{4, 16, 50, 1}));
    const auto at = [&](int x, int y) {
        for (const Drawn& d : drawn)
            if (d.x == x && d.y == y) return d;
        return Drawn{-1, -1, -1, -1};
    };
    EXPECT_EQ(at(104, 16).code, '1');
    EXPECT_EQ(at(140, 16).code, '7');
    EXPECT_EQ(at(4, 24), (Drawn{4, 24, 51, 1}));

    Clear();
    strings_.DrawStatRowMarks(10, 0);
    // The marks stand 18 pixels right of the given x, on rows 6 and 8 of an 8-pixel row height.
    EXPECT_EQ(Scan(), (std::vector<Drawn>{{28, 48, 52, 0}, {28, 64, 52, 0}}));
}

TEST_F(SharedTextTest, EquipmentBlockDrawsLabelledRowsAndTheBeastRowOnlyWhenAttached) {
    MenuCharacterRef member(RecordOf(2));
    // The slots are emptied first so that the exact list below holds just the two names set next.
    for (int k = 0; k < 6; ++k) member.SetEquip(k, kMenuEmptyItem);
    member.SetEquip(0, 7);
    // An item number above 255 checks that the slot keeps more than one byte: its name is message
    // 378 + 256 = 634.
    member.SetEquip(5, 256);
    RecordOf(2)[30] = 255;

    // Without registered labels only the names show.
    strings_.DrawEquipmentBlock(2, 8, 20);
    EXPECT_EQ(Scan(), (std::vector<Drawn>{{60, 20, 63, 0}, {60, 70, 64, 0}}));

    const uint16_t labels[6] = {600, 601, 602, 603, 604, 605};
    // A count other than six is refused; the same array is then accepted with 6.
    EXPECT_FALSE(MenuSetEquipmentRowLabels(labels, 5));
    ASSERT_TRUE(MenuSetEquipmentRowLabels(labels, 6));
    // With 255 in this byte no beast row was drawn. Beast 3 adds one below the six slots, at 20 +
    // 6 * 10 = 80, named by message 721 + 3.
    RecordOf(2)[30] = 3;
    Clear();
    strings_.DrawEquipmentBlock(2, 8, 20);
    const std::vector<Drawn> drawn = Scan();
    auto has = [&](Drawn d) { return std::find(drawn.begin(), drawn.end(), d) != drawn.end(); };
    EXPECT_TRUE(has({8, 20, 60, 1})) << "the first row's label";
    EXPECT_TRUE(has({60, 20, 63, 0})) << "item 7, 52 pixels right";
    EXPECT_TRUE(has({8, 70, 61, 1})) << "the sixth row's label, 10 pixels a row";
    EXPECT_TRUE(has({60, 70, 64, 0})) << "item 256";
    EXPECT_TRUE(has({8, 80, 62, 1})) << "the beast row's label 211";
    EXPECT_TRUE(has({60, 80, 65, 0})) << "beast 3's name";
    // Null with a count of 0 is accepted, unlike the five labels above. The labels are registered
    // globally, and the first half of this test expects none.
    EXPECT_TRUE(MenuSetEquipmentRowLabels(nullptr, 0));
}

}  // namespace
}  // namespace menu_string_shared_test
