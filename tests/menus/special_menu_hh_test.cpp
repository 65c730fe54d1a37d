// The handheld-style special menu's object and command list: the first step, every road
// out and the party's pooled spells, menu id 26, refusals, member change with L and R,
// and the per-member cursor memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "hh_picture.h"
#include "special_menu_hh_fixture.h"

namespace special_menu_hh_test {
namespace {

using namespace special_menu_hh_fixture;

class SpecialMenuHhObjectTest : public SpecialMenuHhTest {};

TEST_F(SpecialMenuHhObjectTest, TheFirstStepShowsTheCommandsAndPoolsThePartysSpells) {
    SpellTable(0)[3] = 255;
    SpellTable(1)[5] = 255;
    SpellTable(1)[7] = 50;  // partly learned: not pooled
    SpellTable(12)[9] = 255;  // stale: cleared first
    Open(0);
    EXPECT_EQ(last_, 0x01000000u);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
    EXPECT_EQ(SpellTable(12)[3], 255);
    EXPECT_EQ(SpellTable(12)[5], 255);
    EXPECT_EQ(SpellTable(12)[7], 0);
    EXPECT_EQ(SpellTable(12)[9], 0);
    const auto text = Text();
    for (int m : {48, 348, 353, 356, 358}) EXPECT_EQ(ColourOf(text, G(m)), 0) << m;
    for (int m : {362, 280}) EXPECT_EQ(ColourOf(text, G(m)), 2) << "character 0 lacks command " << m;
    EXPECT_EQ(Io16(0x04000000), 0x1740);
}

TEST_F(SpecialMenuHhObjectTest, EveryRoadOutClearsThePooledSpells) {
    struct Road {
        const char* name;
        uint32_t word;
    };
    for (const Road& road : {Road{"B", 0x02010000u}, Road{"timer", 0x02000000u}}) {
        SCOPED_TRACE(road.name);
        SpellTable(0)[3] = 255;
        Open(0);
        ASSERT_EQ(SpellTable(12)[3], 255);
        if (road.word == 0x02000000u) {
            EmuMapWrite8(kTimer0, 0x10);
            EmuMapWrite16(kTimer0 + 1, 0);
            Frame(0);
        } else {
            Press(kB);
        }
        EXPECT_EQ(last_, road.word);
        for (int s = 0; s < 62; ++s) ASSERT_EQ(SpellTable(12)[s], 0) << s;
        EmuMapWrite8(kTimer0, 0);
    }
}

TEST_F(SpecialMenuHhObjectTest, MenuId26OpensTheSameScreenForItsPosition) {
    Open(0x001A0001);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
    EXPECT_EQ(M().ShownCharacter(), 1);
    EXPECT_EQ(ColourOf(Text(), G(280)), 0) << "character 1 has command 19";
    EXPECT_EQ(ColourOf(Text(), G(353)), 2);
    // The command names, each on its own line.
    const std::pair<int, int> names[] = {{48, 16}, {348, 32}, {353, 64}, {356, 76}, {358, 88}, {362, 100}, {280, 112}};
    for (const auto& [message, y] : names) {
        const std::optional<Drawn> name = Find(Text(), G(message));
        ASSERT_TRUE(name.has_value()) << message;
        EXPECT_EQ(name->y, y) << message;
    }
    // The figure of position 1's character, in sprite entry 27.
    EXPECT_EQ(Obj(27).used, 1);
    EXPECT_EQ(Obj(27).x, 88);
    EXPECT_EQ(Obj(27).y, 16);
}

TEST_F(SpecialMenuHhObjectTest, TheCommandListWrapsRefusesGreyedEntriesAndIgnoresTwoKeys) {
    MenuGameData::Get()->CursorMemory()[7 + 6] = 0;
    Open(2);
    Press(kUp);
    EXPECT_EQ(M().CommandCursor(), 6);
    EXPECT_EQ(Obj(5).y, 6 * 12 + 40);
    Press(kDown);
    EXPECT_EQ(M().CommandCursor(), 0);
    EXPECT_EQ(Obj(5).y, 16);
    Press(kDown);
    Press(kDown);
    Press(kA);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands) << "character 2 lacks command 7";
    EXPECT_EQ(LastSound(), 358);
    Press(kA | kB);
    Press(kDown | kR);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
    EXPECT_EQ(M().CommandCursor(), 2) << "not even the cursor moves";
    EXPECT_EQ(M().ShownCharacter(), 2);
}

TEST_F(SpecialMenuHhObjectTest, LAndRSkipMembersThatCannotBeShown) {
    struct Case {
        const char* name;
        int offset, value;
        uint32_t key;
        int expected;
    };
    const Case cases[] = {
        {"down", 20, 0x80, kR, 2},       {"status 0x40", 20, 0x40, kR, 2}, {"status 0x02", 20, 0x02, kR, 2},
        {"record id 13", 0, 13, kR, 2},  {"no entries", 23, 0, kR, 2},     {"plain", 21, 0, kR, 1},
        {"backwards", 20, 0x80, kL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordOf(1)[c.offset] = static_cast<uint8_t>(c.value);
        if (c.offset == 23) RecordOf(1)[22] = RecordOf(1)[24] = 0;  // commands 0, 0, 0, 255
        Open(0);
        Press(c.key);
        EXPECT_EQ(M().ShownCharacter(), c.expected);
        EXPECT_EQ(M().state, 1);
        const uint8_t restore[4] = {2, 16, 19, 255};
        for (int k = 0; k < 4; ++k) RecordOf(1)[22 + k] = restore[k];
        RecordOf(1)[0] = 1;
        RecordOf(1)[20] = 0;
    }
    // Nobody else qualifies: the same member again.
    RecordOf(1)[20] = 0x80;
    RecordOf(2)[20] = 0x40;
    Open(0);
    Press(kR);
    EXPECT_EQ(M().ShownCharacter(), 0);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
}

TEST_F(SpecialMenuHhObjectTest, CursorBytesAreAlwaysReadAndWrittenOnlyWithTheOption) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        MenuGameData* data = MenuGameData::Get();
        data->SetOption(kMenuOptCursorMemory, option);
        data->CursorMemory()[7 + 3] = 3;  // position 1
        Open(1);
        EXPECT_EQ(M().CommandCursor(), 3);
        Press(kDown);
        Press(kB);
        EXPECT_EQ(data->CursorMemory()[7 + 3], option == 1 ? 4 : 3);
    }
}

// The menu as the program runs it: its runner through real host frames, keys pressed at
// the frames' ends, and what the player sees read from the composed picture.
class SpecialMenuHhPictureTest : public hh_picture::PictureTest<SpecialMenuHhTest> {
protected:
    uint32_t Run(uint32_t word, std::vector<hh_picture::Beat> beats) { return PictureTest::Run(&MenuRunSpecialHh, word, beats); }
};

TEST_F(SpecialMenuHhPictureTest, TheRunnerShowsTheCommandsTheMagicListAndAnAbilityList) {
    using hh_picture::Beat;
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsNoSpriteOf;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    Name(0, "AB");
    RecordOf(0)[30] = 3;     // attached beast 3
    RecordOf(0)[20] = 0x04;  // status icon 4
    graphics_->Figure(0);
    graphics_->Figure(1);
    SetMp(0, 50);
    Spell(45, 5);
    Spell(47, 3, false);  // learned, but not for the field
    SpellTable(0)[45] = 255;
    SpellTable(0)[46] = 40;  // partly learned
    SpellTable(0)[47] = 255;
    *BlockAt(1836) = 0x03;  // list abilities 0 and 1 learned
    *BlockAt(1783) = 0x02;  // technique 1 learned
    const menu_text_font::LanguageWord language(1);  // techniques by their messages

    const uint32_t word = Run(0, {
                                     {0, kSettle},      // 0: the command screen
                                     {kDown, kSettle},  // 1: the cursor on magic
                                     {kA, kSettle},     // 2: the magic list
                                     {kB, kSettle},     // 3: the commands again
                                     {kDown, 2},        {kDown, 2},
                                     {kA, kSettle},  // 6: the command-7 list
                                     {kB, kSettle},
                                     {kR, kSettle},  // 8: the next member
                                     {kDown, 2},     {kDown, 2}, {kDown, 2}, {kDown, 2}, {kDown, 2},
                                     {kA, kSettle},  // 14: the command-16 list
                                     {kB, kSettle},
                                     {kB, 0},
                                 });
    EXPECT_EQ(word, 0x02010000u) << "B on the commands goes back to the main menu";

    // The command screen: the names on the text layer, greyed where character 0 lacks
    // the command; the name and the attached beast on the header layer; the hand on the
    // first command; the window frame from the menu's layout; the shoulder arrows.
    hh_picture::Script::At(0).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x1740);
    const std::pair<int, int> names[] = {{48, 16}, {348, 32}, {353, 64}, {356, 76}, {358, 88}, {362, 100}, {280, 112}};
    for (const auto& [message, y] : names)
        EXPECT_TRUE(ShowsGlyph(16, y, G(message), message == 362 || message == 280 ? 2 : 0)) << message;
    EXPECT_TRUE(ShowsGlyph(126, 16, Letter('A')));
    EXPECT_TRUE(ShowsGlyph(88, 6, G(721 + 3)));
    EXPECT_TRUE(ShowsSprite(0, 16, 20));
    EXPECT_TRUE(ShowsSprite(0, 0, 6));
    EXPECT_TRUE(ShowsSprite(224, 0, 8));
    EXPECT_TRUE(hh_picture::ShowsFigure(88, 16, 0)) << "character 0's figure";
    EXPECT_TRUE(ShowsSprite(180, 16, 16 * hh_picture::kSlot1TileBlock + 4)) << "the status icon";
    for (int row : {0, 9, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(3, row))) << row;
    hh_picture::Script::At(1).Show();
    EXPECT_TRUE(ShowsSprite(0, 32, 20)) << "the hand on the second command";

    // The magic list: spells in two columns from y 64 inside window 0, in the colour of
    // their state; the title and the cost label on the header layer; the hand on the
    // first spell, the arrow toward the rows below; the frame from layout row 20.
    hh_picture::Script::At(2).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x3740) << "window 0 on";
    EXPECT_TRUE(ShowsGlyph(20, 64, G(667 + 45))) << "usable";
    EXPECT_TRUE(ShowsGlyph(140, 64, G(667 + 46), 4)) << "partly learned";
    EXPECT_TRUE(ShowsGlyph(140 + 84, 64, G(61), 4)) << "its progress mark";
    EXPECT_TRUE(ShowsGlyph(20, 76, G(667 + 47), 2)) << "not for the field";
    EXPECT_TRUE(ShowsGlyph(38 - menu_text_font::kGlyphWidth / 2, 24, G(348), 1)) << "the title, centred";
    EXPECT_TRUE(ShowsGlyph(168, 66 + 80, G(228), 1)) << "the cost label on the help rows";
    EXPECT_TRUE(ShowsSprite(4, 64, 20));
    EXPECT_TRUE(ShowsSprite(116, 120, 14));
    EXPECT_TRUE(ShowsNoSpriteOf(12)) << "no rows above";
    EXPECT_TRUE(ShowsNoSpriteOf(6)) << "no shoulder arrows";
    EXPECT_TRUE(ShowsWindowRow(0, LayoutTile(3, 20)));
    EXPECT_TRUE(ShowsWindowRow(15, LayoutTile(3, 35)));
    hh_picture::Script::At(3).Show();
    EXPECT_TRUE(ShowsGlyph(16, 32, G(348)));
    EXPECT_TRUE(ShowsSprite(0, 16, 20)) << "back on the remembered command, 0 without the option";

    // The command-7 list: only the learned technique named, the window off, the hand on
    // the first place.
    hh_picture::Script::At(6).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x1740);
    EXPECT_TRUE(ShowsGlyph(32 + 104, 62, G(2679)));
    const std::vector<composed_picture::Glyph> listed = hh_picture::Shown().GlyphsIn(0, 56, 240, 136);
    EXPECT_EQ(listed.size(), 1u) << "one name on the list rows:" << composed_picture::Picture::Text(listed);
    EXPECT_TRUE(ShowsGlyph(38 - menu_text_font::kGlyphWidth / 2, 24, G(353), 1));
    EXPECT_TRUE(ShowsSprite(16, 62, 20));

    // Character 1's command-16 list: its learned abilities, the hand at (16, 64).
    hh_picture::Script::At(8).Show();
    EXPECT_TRUE(ShowsGlyph(16, 100, G(362))) << "character 1 has command 16";
    EXPECT_TRUE(hh_picture::ShowsFigure(88, 16, 1)) << "its figure";
    EXPECT_TRUE(hh_picture::ShowsNoFigure(0));
    hh_picture::Script::At(14).Show();
    EXPECT_TRUE(ShowsGlyph(32, 64, G(1039)));
    EXPECT_TRUE(ShowsGlyph(136, 64, G(1040)));
    EXPECT_TRUE(ShowsGlyph(38 - menu_text_font::kGlyphWidth / 2, 24, G(362), 1));
    EXPECT_TRUE(ShowsSprite(16, 64, 20));
}

// The command-10 list shows a learned ability's key sequence under its name, symbol by
// symbol: the character of string 208 that the key-symbol code map gives each code (the
// test table's string 208 holds codes 290 + k), each after the width of the one before; a
// code the map gives no character leaves a blank of the font's size (8 pixels).
TEST_F(SpecialMenuHhPictureTest, TheCommand10ListShowsKeySequencesByTheCodeMap) {
    using hh_picture::kSettle;
    using hh_picture::ShowsGlyph;
    uint8_t map[kMenuKeyGlyphCodes];
    std::fill(std::begin(map), std::end(map), 255);
    map[5] = 3;
    map[9] = 7;
    ASSERT_TRUE(MenuSetKeyGlyphMap(map, sizeof map));
    *BlockAt(1832) = 0x01;  // command-10 ability 0 learned
    const uint8_t sequence[] = {5, 9, 12, 5, 0};
    for (size_t k = 0; k < sizeof sequence; ++k) RomImageSandbox::At(0x0862AB3C + k) = sequence[k];

    const uint32_t word =
        Run(0, {{0, kSettle}, {kDown, 2}, {kDown, 2}, {kDown, 2}, {kA, kSettle}, {kB, kSettle}, {kB, 0}});
    EXPECT_EQ(word, 0x02010000u);
    hh_picture::Script::At(4).Show();
    const int t = static_cast<int>(menu_text_font::kTableBase), w = menu_text_font::kGlyphWidth;
    EXPECT_TRUE(ShowsGlyph(32, 72, t + 3)) << "code 5, 8 pixels right of and below the name at (24, 64)";
    EXPECT_TRUE(ShowsGlyph(32 + w, 72, t + 7)) << "code 9";
    EXPECT_TRUE(ShowsGlyph(32 + 2 * w + 8, 72, t + 3)) << "code 5 again, after code 12's blank";
    EXPECT_EQ(hh_picture::Shown().GlyphsIn(0, 72, 240, 80).size(), 3u)
        << composed_picture::Picture::Text(hh_picture::Shown().GlyphsIn(0, 72, 240, 80));
}

TEST_F(SpecialMenuHhPictureTest, TheRunnerScrollsTheMagicListAndShowsTheTargetScreen) {
    using hh_picture::Beat;
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    Name(0, "A");
    Name(1, "C");
    SetMp(0, 50);
    Spell(45, 5);
    for (int s : {45, 46, 47, 48, 49, 50, 51, 52, 53, 0, 1}) SpellTable(0)[s] = 255;
    // Magic order 0: spells 45-53 in rows 0-4, an empty row, then spells 0 and 1 in row 6.
    std::vector<Beat> beats = {{0, kSettle}, {kDown, 4}, {kA, kSettle}};
    for (int i = 0; i < 6; ++i) beats.push_back({kDown, 8});  // 3-8: two rows scrolled in
    for (int i = 0; i < 7; ++i) beats.push_back({kUp, 8});    // 9-15: back to the top
    beats.push_back({kA, kSettle});                          // 16: the target screen
    beats.push_back({kB, kSettle});
    beats.push_back({kB, kSettle});
    beats.push_back({kB, 0});
    EXPECT_EQ(Run(0, beats), 0x02010000u);

    // Rows 2-6 in the window, row 2 at its top line 64 (the text layer's vertical offset
    // keeps the ring of rows in place); the hand on spell 0 in row 6.
    hh_picture::Script::At(8).Show();
    EXPECT_TRUE(ShowsGlyph(20, 64, G(667 + 49), 2));
    EXPECT_TRUE(ShowsGlyph(140, 64, G(667 + 50), 2));
    EXPECT_TRUE(ShowsGlyph(20, 112, G(667 + 0), 2));
    EXPECT_TRUE(ShowsGlyph(140, 112, G(667 + 1), 2));
    const std::vector<composed_picture::Glyph> rows = hh_picture::Shown().GlyphsIn(0, 40, 156, 136);
    EXPECT_EQ(rows.size(), 7u) << "rows 0 and 1 (from y 40) are outside the window:" << composed_picture::Picture::Text(rows);
    EXPECT_TRUE(ShowsSprite(4, 112, 20));
    EXPECT_TRUE(ShowsSprite(116, 56, 12)) << "rows above";
    hh_picture::Script::At(15).Show();
    EXPECT_TRUE(ShowsGlyph(20, 64, G(667 + 45)));
    EXPECT_TRUE(ShowsGlyph(20, 112, G(667 + 53), 2));
    EXPECT_TRUE(ShowsSprite(4, 64, 20));

    // The target screen: its texts, the party's panels, the hand on position 0, the two
    // instruction icons, and the frame from layout row 36 with the window off.
    hh_picture::Script::At(16).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x1740);
    EXPECT_TRUE(ShowsGlyph(196 - menu_text_font::kGlyphWidth / 2, 8, G(229), 1));
    EXPECT_TRUE(ShowsGlyph(160, 32, Letter('A'))) << "the caster";
    EXPECT_TRUE(ShowsGlyph(160, 40, G(667 + 45)));
    EXPECT_TRUE(ShowsGlyph(160, 64, G(1995))) << "what the spell does";
    EXPECT_TRUE(ShowsGlyph(160, 104, G(228), 1));
    EXPECT_TRUE(ShowsGlyph(174, 129, G(213)));
    EXPECT_TRUE(ShowsGlyph(174, 145, G(225)));
    EXPECT_TRUE(ShowsGlyph(47, 6, Letter('A')));
    EXPECT_TRUE(ShowsGlyph(47, 38 + 6, Letter('C')));
    EXPECT_TRUE(ShowsSprite(0, 18, 20));
    EXPECT_TRUE(ShowsSprite(160, 126, 3));
    EXPECT_TRUE(ShowsSprite(160, 142, 5));
    for (int row : {0, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(3, 36 + row))) << row;

    // Back in the list, faded in again: the window rows from layout row 20, and rows
    // 16-19 from layout row 16, as from the commands.
    hh_picture::Script::At(17).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x3740);
    EXPECT_TRUE(ShowsGlyph(20, 64, G(667 + 45)));
    EXPECT_TRUE(ShowsSprite(4, 64, 20));
    EXPECT_TRUE(ShowsWindowRow(0, LayoutTile(3, 20)));
    EXPECT_TRUE(ShowsWindowRow(15, LayoutTile(3, 35)));
    for (int row : {16, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(3, row))) << row;
}

TEST_F(SpecialMenuHhPictureTest, TheRunnerShowsTheBeastListItsDetailAndTheNotice) {
    using hh_picture::Beat;
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    constexpr uint32_t kOwnedBeasts = 0x02039000;
    for (int b = 0; b < 27; ++b) RomImageSandbox::At(kBeastOrder + b) = static_cast<uint8_t>(b + 1);
    EmuMapWrite8(kOwnedBeasts, 0x07);
    RecordOf(1)[30] = 2;  // beast 2 is character 1's
    const menu_text_font::LanguageWord language(0);  // name characters are drawn
    const std::vector<uint8_t> name = {128 + 3, 128 + 1, 128 + 7, 128 + 5, 128, 128 + 8};  // renamed
    NameCodes(1, name);
    EXPECT_EQ(Run(0, {{0, kSettle},
                      {kA, kSettle},  // 1: the beast list
                      {kRight, 4},
                      {kRight, kSettle},  // 3: the cursor on beast 2
                      {kA, kSettle},      // 4: its detail
                      {kA, kSettle},      // 5: attached elsewhere: the notice
                      {kA, kSettle},      // 6: the list again
                      {kB, kSettle},
                      {kB, 0}}),
              0x02010000u);

    // The list: owned beasts in three columns inside window 0, the one attached to
    // character 1 greyed; the title; the list hand; the frame from layout row 20.
    hh_picture::Script::At(1).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x3740);
    EXPECT_TRUE(ShowsGlyph(16, 64, G(721 + 0)));
    EXPECT_TRUE(ShowsGlyph(92, 64, G(721 + 1)));
    EXPECT_TRUE(ShowsGlyph(168, 64, G(721 + 2), 2));
    EXPECT_TRUE(ShowsGlyph(38 - menu_text_font::kGlyphWidth / 2, 24, G(48), 1));
    EXPECT_TRUE(ShowsSprite(0, 64, 20));
    EXPECT_TRUE(ShowsWindowRow(0, LayoutTile(3, 20)));
    hh_picture::Script::At(3).Show();
    EXPECT_TRUE(ShowsSprite(152, 64, 20));

    // The detail: the beast and its column labels on row 0 with the hand at x 4; the
    // window off, the list's frame kept.
    hh_picture::Script::At(4).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x1740);
    EXPECT_TRUE(ShowsGlyph(20, 64, G(721 + 2)));
    EXPECT_TRUE(ShowsGlyph(100, 64, G(230)));
    EXPECT_TRUE(ShowsGlyph(172, 64, G(231)));
    EXPECT_TRUE(ShowsSprite(4, 64, 20));
    EXPECT_TRUE(ShowsWindowRow(0, LayoutTile(3, 20)));

    // The notice on the help rows, naming character 1 as it was renamed.
    hh_picture::Script::At(5).Show();
    EXPECT_TRUE(ShowsGlyph(8, 56 + 80, G(272)));
    const std::vector<composed_picture::Glyph> after = hh_picture::Shown().GlyphsIn(9, 56 + 80, 240, 56 + 81);
    std::vector<int> codes;
    for (const composed_picture::Glyph& g : after) codes.push_back(g.code);
    EXPECT_EQ(codes, NameGlyphs(name)) << composed_picture::Picture::Text(after);
    hh_picture::Script::At(6).Show();
    EXPECT_TRUE(ShowsGlyph(16, 64, G(721 + 0)));
    EXPECT_TRUE(ShowsSprite(0, 64, 20)) << "the list again from its top";
}

}  // namespace
}  // namespace special_menu_hh_test
