// The handheld-style special menu's lists: cursor limits, paging, the smooth ring scroll,
// the phantom beasts (removing, attaching, the notice) and the five ability lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "special_menu_hh_fixture.h"

namespace special_menu_hh_lists_test {
namespace {

using namespace special_menu_hh_fixture;

// Ownership is one bit per beast, eight to a byte from this address: 0x07 owns beasts 0 to 2, and
// beast 32 is bit 0 of the byte at +4.
constexpr uint32_t kOwnedBeasts = 0x02039000;
// The vertical scroll of background 0, in pixels. Tests read it next to the text tiles, because a
// glyph's place on the screen is its tile position less this offset.
constexpr uint32_t kBg0Vofs = 0x04000012;
// Key codes of the command-10 entries, with entry 0's sequence at the first byte; a code of 1 ends
// a sequence early.
constexpr uint32_t kKeySequences = 0x0862AB3C;

// Drives the lists through the real menu: a test prepares records, ROM bytes and cursor memory,
// opens the menu and then an entry, and reads back the state, sounds, glyphs and scroll offset.
// The data has to be in place before the list is opened, since opening is what draws it. Some
// tests write the cursor or the tops straight into the menu to start far down a list without
// stepping there. The beast list moves in threes and the magic list in twos, and both show five
// rows.
class SpecialMenuHhListsTest : public SpecialMenuHhTest {
protected:
    // The base SetUp runs first because it prepares the menu's memory and the party; the beast
    // order and ownership are then laid over it.
    void SetUp() override {
        SpecialMenuHhTest::SetUp();
        // Beast b stands at list place b; beasts 0, 1 and 2 are owned.
        for (int b = 0; b < 27; ++b) RomImageSandbox::At(kBeastOrder + b) = static_cast<uint8_t>(b + 1);
        EmuMapWrite8(kOwnedBeasts, 0x07);
    }
    // The magic list (option 2) with the cursor and top from the cursor memory.
    void OpenMagic(int cursor, int top) {
        MenuGameData* data = MenuGameData::Get();
        data->SetOption(kMenuOptMagicOrder, 2);
        // Byte 8 is the cursor's place and byte 9 the top row. Both go in before the list opens,
        // which is when they are read.
        data->CursorMemory()[8] = static_cast<uint8_t>(cursor);
        data->CursorMemory()[9] = static_cast<uint8_t>(top);
        Open(0);
        OpenEntry(1);
        // A failed ASSERT leaves only this helper, so the calling test would still run on with the
        // menu in some other state.
        ASSERT_EQ(M().stateWord, kSpecialHhMagic);
    }
    // Clears the channel's last sound, so that a LastSound() of 0 afterwards means that nothing
    // was played since.
    void Silence() { SndGetChannel(2)->soundId = 0; }
    // Frames until the state leaves the scroll; answers how many.
    int ScrollFrames() {
        int n = 0;
        // The limit of 20 keeps a scroll that never ends from hanging the run; the count then
        // fails the caller's comparison. A list that is not scrolling gives 0.
        while (M().stateWord == kSpecialHhScroll && n < 20) {
            Frame(0);
            ++n;
        }
        return n;
    }
};

// Neither list wraps at its ends, and a move that is refused is also silent. A move that succeeds
// plays sound 356.
TEST_F(SpecialMenuHhListsTest, CursorLimitsOfTheBeastAndMagicLists) {
    struct Case {
        int entry, cursor, top;
        uint32_t key;
        int expected;
        bool sound;
    };
    // The last beast place is 32: from 29 a step of three lands on it, while 30 and 31 would pass
    // it and stay. The last magic row starts at place 60, so Down from there stays too.
    const Case cases[] = {
        {0, 30, 6, kDown, 30, false}, {0, 31, 6, kDown, 31, false}, {0, 29, 6, kDown, 32, true},
        {1, 1, 0, kUp, 1, false},     {1, 0, 0, kUp, 0, false},     {1, 60, 26, kDown, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << ", cursor " << c.cursor);
        Open(0);
        OpenEntry(c.entry);
        M().listCursor = static_cast<uint16_t>(c.cursor);
        // Both tops get the same row, so no scroll is pending when the key arrives.
        M().shownTop = M().targetTop = static_cast<uint16_t>(c.top);
        Silence();
        Press(c.key);
        EXPECT_EQ(M().listCursor, c.expected);
        EXPECT_EQ(LastSound(), c.sound ? 356 : 0);
    }
}

// R moves five rows, which is ten places, and the top stops at row 26 so that the last five of the
// 31 rows fill the view.
TEST_F(SpecialMenuHhListsTest, RPagesToTheLastRowOnceAndLHeldBlocksIt) {
    OpenMagic(53, 26);  // row 26, the last top
    Press(kR);
    // 53 + 10 would be 63, past the last place 61, so the cursor stops in row 30 and keeps its
    // right column.
    EXPECT_EQ(M().listCursor, 61) << "the last row, same column";
    EXPECT_EQ(M().shownTop, 26);
    Silence();
    Press(kR);
    EXPECT_EQ(M().listCursor, 61);
    EXPECT_EQ(LastSound(), 0);

    OpenMagic(0, 0);
    // L goes down a frame before R, so R arrives as a new key while L is already held; it must be
    // ignored until L is let go.
    Frame(kL);
    Frame(kL | kR);
    EXPECT_EQ(M().listCursor, 0);
    Frame(0);
    Press(kR);
    EXPECT_EQ(M().listCursor, 10);
    EXPECT_EQ(M().targetTop, 5);
}

// Place 8 is in row 4, the last one shown with top 0, so Down to place 10 has to bring in row 5.
// The row is 12 pixels high and comes in over two frames.
TEST_F(SpecialMenuHhListsTest, ARowScrollsInTwoFramesIgnoringKeys) {
    OpenMagic(8, 0);
    // Single frames are used here instead of Press, whose release would already use up one frame
    // of the scroll.
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kSpecialHhScroll);
    EXPECT_EQ(M().listCursor, 10);
    Frame(kUp);
    EXPECT_EQ(M().stateWord, kSpecialHhScroll) << "one frame in";
    EXPECT_EQ(M().listCursor, 10) << "keys are ignored";
    Frame(0);
    EXPECT_EQ(M().stateWord, kSpecialHhMagic);
    EXPECT_EQ(M().state, kSpecialHhMagic) << "not composed again";
    EXPECT_EQ(M().shownTop, 1);
    EXPECT_EQ(Io16(kBg0Vofs), 12);
}

// The offset grows by 12 for each row and starts again after four. At top 3 it is 36 and the glyph
// at y 112 appears at 76; at top 4 it is 0 and the glyph has moved to 64. On the screen that is
// the same 12 pixels as any other row, so the two changes must come together or the list would
// jump.
TEST_F(SpecialMenuHhListsTest, CrossingFourRowsMovesTheTextAndStartsTheOffsetAgain) {
    SpellTable(0)[8] = 255;  // place 8: list row 4
    // A cost of 0 keeps the spell affordable; it serves only as a marker whose glyph can be
    // followed.
    Spell(8, 0);
    OpenMagic(14, 3);
    const std::optional<Drawn> before = Find(Text(), G(667 + 8));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->y, 12 * 4 + 64);
    EXPECT_EQ(Io16(kBg0Vofs), 36);
    Press(kDown);
    EXPECT_EQ(ScrollFrames(), 1) << "the release was the first of the row's two frames";
    EXPECT_EQ(M().shownTop, 4);
    EXPECT_EQ(M().scrollPhase, 0);
    EXPECT_EQ(Io16(kBg0Vofs), 0);
    const std::optional<Drawn> after = Find(Text(), G(667 + 8));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->y, 64) << "moved up 48 pixels";
}

// Unlike the beast and magic lists, this one goes round: Down from its last row returns to row 0.
// The way back covers the same 20 pixels and takes the same four frames.
TEST_F(SpecialMenuHhListsTest, TheCommand10ListScrollsFourFramesAndWrapsUpFromItsLastRow) {
    Open(0);
    OpenEntry(3);
    ASSERT_EQ(M().stateWord, kSpecialHhCommand10);
    Press(kDown);
    Press(kDown);
    // The third Down is a single frame, so that ScrollFrames counts the whole scroll with no
    // release frame missing.
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kSpecialHhScroll);
    EXPECT_EQ(ScrollFrames(), 4);
    EXPECT_EQ(M().shownTop, 2);
    EXPECT_EQ(Io16(kBg0Vofs), 20);
    Frame(kDown);
    EXPECT_EQ(M().listCursor, 0) << "row 0 again";
    ASSERT_EQ(M().stateWord, kSpecialHhScroll);
    EXPECT_EQ(ScrollFrames(), 4);
    EXPECT_EQ(M().shownTop, 0);
    EXPECT_EQ(Io16(kBg0Vofs), 0);
}

TEST_F(SpecialMenuHhListsTest, AnEmptyPlaceTakesTheBeastOffAndRedrawsHeaderAndColours) {
    RecordOf(0)[30] = 1;
    Open(0);
    OpenEntry(0);
    EXPECT_EQ(ColourOf(Text(), G(722)), 2) << "attached";
    EXPECT_TRUE(Find(Canvas(), G(722))) << "the header names it";
    // Place 5 belongs to beast 5, which is not owned, so the place is empty and A there means
    // taking the beast off.
    M().listCursor = 5;
    Press(kA);
    EXPECT_EQ(RecordOf(0)[30], 255);
    EXPECT_EQ(M().stateWord, kSpecialHhBeasts);
    EXPECT_EQ(ColourOf(Text(), G(722)), 0);
    EXPECT_FALSE(Find(Canvas(), G(722)));
}

// A beast already held is refused even when the holder is the member choosing it. The refusal has
// to leave both records as they were.
TEST_F(SpecialMenuHhListsTest, AttachingATakenBeastShowsTheNoticeAndChangesNothing) {
    const menu_text_font::LanguageWord language(0);  // name characters are drawn
    struct Case {
        const char* name;
        int holder;
    };
    // Both records are reset on each pass, since the pass before left beast 2 with its holder.
    for (const Case& c : {Case{"another member", 1}, Case{"the member itself", 0}}) {
        SCOPED_TRACE(c.name);
        RecordOf(0)[30] = 255;
        RecordOf(1)[30] = 255;
        RecordOf(c.holder)[30] = 2;
        // The holder renamed: a name that is not its default one, all six bytes used.
        const std::vector<uint8_t> name = {static_cast<uint8_t>(130 + c.holder), 128 + 9, 239, 128 + 4, 128, 128 + 6};
        NameCodes(c.holder, name);
        Open(0);
        OpenEntry(0);
        EXPECT_EQ(ColourOf(Text(), G(723)), 2);
        M().listCursor = 2;
        Press(kA);
        ASSERT_EQ(M().stateWord, kSpecialHhBeastDetail);
        // The detail page goes round from row 0 to row 6, and Down brings it back to row 0, where
        // A asks to attach the beast.
        Press(kUp);
        EXPECT_EQ(M().listCursor, 6) << "row 0 up is row 6";
        Press(kDown);
        Press(kA);
        EXPECT_EQ(M().stateWord, kSpecialHhBeastTaken);
        EXPECT_EQ(LastSound(), 358);
        EXPECT_EQ(RecordOf(c.holder)[30], 2);
        EXPECT_EQ(RecordOf(1 - c.holder)[30], 255);
        const std::optional<Drawn> notice = Find(Canvas(), G(272));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->x, 8);
        EXPECT_EQ(notice->y, 56);
        // The blank in the middle of the name draws no glyph, so five glyphs are expected from the
        // six bytes.
        EXPECT_EQ(GlyphsAfter(Canvas(), G(272)), NameGlyphs(name)) << "the holder by the name in its record";
        Press(kB);
        EXPECT_EQ(M().stateWord, kSpecialHhBeasts);
        EXPECT_EQ(M().listCursor, 0) << "the list starts again at its top";
    }
    // A free beast is attached.
    RecordOf(0)[30] = RecordOf(1)[30] = 255;
    Open(0);
    OpenEntry(0);
    M().listCursor = 1;
    // The first A opens the detail page on row 0 and the second attaches the beast. After that the
    // list keeps its cursor at place 1, whereas closing the notice put it back to 0.
    Press(kA);
    Press(kA);
    EXPECT_EQ(RecordOf(0)[30], 1);
    EXPECT_EQ(M().stateWord, kSpecialHhBeasts);
    EXPECT_EQ(M().listCursor, 1);
}

// The mask has 32 bits, so beast 32 has none. Shifting 1 by 32 is undefined in C++ and on some
// processors marks beast 0 instead, which is why the whole mask is compared.
TEST_F(SpecialMenuHhListsTest, OnlyBeastsBelow32HaveABitOfTheEquippedMask) {
    RomImageSandbox::At(kBeastOrder + 32) = 28;  // beast 32 at place 27
    EmuMapWrite8(kOwnedBeasts + 4, 0x01);      // and owned
    RecordOf(1)[30] = 32;
    RecordOf(0)[30] = 2;
    Open(0);
    OpenEntry(0);
    EXPECT_EQ(M().EquippedBeastMask(), 1u << 2);
    EXPECT_EQ(M().equippedMask, 1u << 2);
}

// The order table gives a beast's place plus one, not the beast at a place. The three beasts form
// a cycle, 1 to 15 to 20 to 1, because a plain swap would read the same both ways: looking up
// entry 15 directly would give beast 20, which is not owned, and row 5 would stay blank.
TEST_F(SpecialMenuHhListsTest, TheRowScrollingIntoTheBeastListShowsTheBeastsOfItsPlaces) {
    // Beast 1 stands at place 15 (row 5), beast 15 at place 20, beast 20 at place 1;
    // only beast 1 is owned.
    RomImageSandbox::At(kBeastOrder + 1) = 16;
    RomImageSandbox::At(kBeastOrder + 15) = 21;
    RomImageSandbox::At(kBeastOrder + 20) = 2;
    EmuMapWrite8(kOwnedBeasts, 0x02);
    Open(0);
    OpenEntry(0);
    EXPECT_FALSE(Find(Text(), G(722))) << "rows 0-4 hold no owned beast";
    M().listCursor = 12;
    // Place 12 is in row 4, the last one shown, so Down to place 15 scrolls row 5 in and draws it
    // by itself.
    Press(kDown);
    ASSERT_EQ(M().stateWord, kSpecialHhScroll);
    ScrollFrames();
    ASSERT_EQ(M().shownTop, 1);
    const std::optional<Drawn> entered = Find(Text(), G(722));
    ASSERT_TRUE(entered) << "beast 1 entered with row 5";
    EXPECT_EQ(entered->x, 16);
    EXPECT_EQ(entered->y, 12 * 5 + 64);
}

TEST_F(SpecialMenuHhListsTest, TheBeastDetailNamesTheBonusAndItsHelpLineDescribesIt) {
    // Eleven bytes per beast: five pairs of rate and spell, then the bonus, with 255 for none.
    // Beast 1's bytes therefore start at +11, and its bonus is at +11 + 10.
    constexpr uint32_t kTeaching = 0x0862A480;
    for (int k = 0; k < 10; ++k) RomImageSandbox::At(kTeaching + 11 + k) = 255;  // beast 1 teaches nothing
    RomImageSandbox::At(kTeaching + 11 + 10) = 3;                               // bonus 3
    Open(0);
    OpenEntry(0);
    M().listCursor = 1;
    Press(kA);
    ASSERT_EQ(M().stateWord, kSpecialHhBeastDetail);
    const std::vector<Drawn> page = Text();
    ASSERT_TRUE(Find(page, G(55)));
    const std::optional<Drawn> bonus = Find(page, G(1959));
    ASSERT_TRUE(bonus) << "the bonus name";
    EXPECT_EQ(bonus->x, 116);
    EXPECT_EQ(bonus->y, 114);
    EXPECT_FALSE(Find(page, G(1484)));
    Press(kUp);  // row 6: the bonus help line
    EXPECT_TRUE(Find(Canvas(), G(1484)));
}

// Numbers of the special menu's lists are drawn in the 6-pixel font, one digit every 6
// pixels.
TEST_F(SpecialMenuHhListsTest, ProgressNumbersUseTheSixPixelDigitsOnTheDetailAndInAnEnteringRow) {
    // Searches by position as well as by digit, since the same digit may stand elsewhere on the
    // page, and answers the colour set or -1.
    const auto digitAt = [](const std::vector<Drawn>& drawn, char digit, int x, int y) {
        for (const Drawn& d : drawn)
            if (d.code == digit && d.x == x && d.y == y) return d.colourSet;
        return -1;
    };
    // The beast detail: beast 1 teaches spell 5 at rate 7; member 0 is at 42 in it.
    constexpr uint32_t kTeaching = 0x0862A480;
    for (int k = 0; k < 11; ++k) RomImageSandbox::At(kTeaching + 11 + k) = 255;
    RomImageSandbox::At(kTeaching + 11 + 0) = 7;
    RomImageSandbox::At(kTeaching + 11 + 1) = 5;
    SpellTable(0)[5] = 42;
    Open(0);
    OpenEntry(0);
    M().listCursor = 1;
    Press(kA);
    ASSERT_EQ(M().stateWord, kSpecialHhBeastDetail);
    std::vector<Drawn> text = Text();
    // Numbers stand to the right of their field: the 7 takes the second place at 118 + 6, and 42
    // leaves 180 blank and fills 186 and 192.
    EXPECT_NE(digitAt(text, '7', 124, 72), -1) << "the rate, two places from x 118";
    EXPECT_NE(digitAt(text, '4', 186, 72), -1) << "the progress, three places from x 180";
    EXPECT_NE(digitAt(text, '2', 192, 72), -1);

    // The magic list: spell 10 (place 10, row 5) at 42 scrolls into view.
    SpellTable(0)[10] = 42;
    Spell(10, 3);
    OpenMagic(8, 0);
    Press(kDown);
    ASSERT_EQ(M().stateWord, kSpecialHhScroll);
    ScrollFrames();
    text = Text();
    ASSERT_TRUE(Find(text, G(667 + 10)));
    // Row 5 lies at y 64 + 12 * 5 = 124, and colour 4 is that of a partly learned spell.
    EXPECT_EQ(digitAt(text, '4', 92, 124), 4);
    EXPECT_EQ(digitAt(text, '2', 98, 124), 4);
}

// OpenMagic puts 3 into the byte again on each pass. Down moves one row to place 5, and only with
// the option on has that reached the byte once B has left the list.
TEST_F(SpecialMenuHhListsTest, MagicCursorBytesAreWrittenOnlyWithTheOption) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        MenuGameData::Get()->SetOption(kMenuOptCursorMemory, option);
        OpenMagic(3, 0);
        EXPECT_EQ(M().listCursor, 3) << "read either way";
        Press(kDown);
        Press(kB);
        EXPECT_EQ(MenuGameData::Get()->CursorMemory()[8], option == 1 ? 5 : 3);
    }
}

// The byte at 1783 has one bit per technique, so 0x02 leaves technique 0 unlearned. In language 1
// A is silent even there, while language 0 answers with the refusal sound.
TEST_F(SpecialMenuHhListsTest, TechniquesGoToTheNameEntryOnlyInLanguage0) {
    *BlockAt(1783) = 0x02;  // technique 1 learned
    {
        menu_text_font::LanguageWord language(1);
        Open(0);
        OpenEntry(2);
        ASSERT_EQ(M().stateWord, kSpecialHhCommand7);
        Silence();
        Press(kA);
        EXPECT_EQ(M().stateWord, kSpecialHhCommand7);
        EXPECT_EQ(LastSound(), 0) << "A does nothing";
    }
    menu_text_font::LanguageWord language(0);
    Open(0);
    OpenEntry(2);
    Press(kA);
    EXPECT_EQ(M().stateWord, kSpecialHhCommand7) << "technique 0 is not learned";
    EXPECT_EQ(LastSound(), 358);
    Press(kRight);
    Press(kA);
    EXPECT_EQ(last_, 0x020F0001u);
    // Character 12's spell table must read zero once the menu has ended; the loop covers the magic
    // list's 62 places.
    for (int s = 0; s < 62; ++s) ASSERT_EQ(SpellTable(12)[s], 0) << s;
}

TEST_F(SpecialMenuHhListsTest, StoredTechniqueNamesComeFromTheGameState) {
    menu_text_font::LanguageWord language(0);
    *BlockAt(1783) = 0x01;
    // Six name bytes start at 1784. All but the first are blanks, so one glyph identifies the
    // name: 130 draws character 2 and 135 character 7.
    for (int k = 0; k < 6; ++k) *BlockAt(1784 + k) = 239;
    *BlockAt(1784) = 130;
    Open(0);
    OpenEntry(2);
    EXPECT_TRUE(Find(Text(), menu_text_font::kNameSetBase + 2));
    Press(kB);
    *BlockAt(1784) = 135;
    // The name changed while the menu stayed open, so the list must read it again on entry.
    // OpenEntry counts its Down presses from entry 0, which relies on B bringing the command list
    // back there.
    OpenEntry(2);
    EXPECT_TRUE(Find(Text(), menu_text_font::kNameSetBase + 7));
    EXPECT_FALSE(Find(Text(), menu_text_font::kNameSetBase + 2));
}

// The learned bits decide which names are drawn but do not limit the cursor.
TEST_F(SpecialMenuHhListsTest, UnlearnedListsAreEmptyAndTheLongListHasNoHelp) {
    Open(0);
    OpenEntry(4);
    ASSERT_EQ(M().stateWord, kSpecialHhCommand12);
    for (const Drawn& d : Text()) EXPECT_LT(d.y, 56) << "no names";
    EXPECT_TRUE(Find(Canvas(), G(228))) << "the cost line with 0";
    Press(kRight);
    EXPECT_EQ(M().listCursor, 1) << "the cursor moves over the empty grid";

    *BlockAt(1836) = 0x01;
    Open(1);
    OpenEntry(5);
    ASSERT_EQ(M().stateWord, kSpecialHhCommand16);
    EXPECT_EQ(Obj(5).x, 16);
    EXPECT_EQ(Obj(5).y, 64);
    EXPECT_TRUE(Find(Text(), G(1039)));
    for (const Drawn& d : Canvas()) EXPECT_LT(d.y, 56) << "no help line";

    // The long list has 256 entries: its last one shows too when learned.
    *BlockAt(1836 + 31) = 0xC0;
    // The 256 entries fill 128 rows, so the last top is 123 and its first entry 246. Byte 31 holds
    // entries 248 to 255, and 0xC0 sets the last two.
    M().listCursor = 246;
    M().targetTop = 123;
    // One idle frame is enough for the shown top to reach a target set this far away.
    Frame(0);
    ASSERT_EQ(M().shownTop, 123);
    EXPECT_TRUE(Find(Text(), G(1039 + 254)));
    EXPECT_TRUE(Find(Text(), G(1039 + 255)));
}

// Each list has its own layout, so the sprite's start differs between them. A wrong position would
// not show in the cursor value, which is 0 in all three.
TEST_F(SpecialMenuHhListsTest, TheAbilityListsPutTheCursorSpriteOnTheirFirstEntry) {
    struct Case {
        int entry, state, x, y;
    } const cases[] = {{2, kSpecialHhCommand7, 16, 62},
                       {3, kSpecialHhCommand10, 8, 64},
                       {4, kSpecialHhCommand12, 0, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Open(0);
        OpenEntry(c.entry);
        ASSERT_EQ(M().stateWord, c.state);
        ASSERT_EQ(M().listCursor, 0);
        EXPECT_EQ(Obj(5).used, 1);
        EXPECT_EQ(Obj(5).x, c.x);
        EXPECT_EQ(Obj(5).y, c.y);
    }
    // A learned command-10 entry shows its name: entry 1 in the right column.
    *BlockAt(1832) = 0x02;
    Open(0);
    OpenEntry(3);
    const std::optional<Drawn> name = Find(Text(), G(2671));
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->x, 136);
}

// Key code 5 shows the fourth symbol of string 208 (the test table's code 290 + 3): a
// sequence without an end byte shows its twelve symbols one glyph width apart from 8
// pixels right of and below its name, and one ended by a 1 after three shows three.
TEST_F(SpecialMenuHhListsTest, AKeySequenceWithoutAnEndStopsAfterTwelveSymbols) {
    uint8_t map[kMenuKeyGlyphCodes];
    // 255 marks the key codes as having no symbol, so only code 5 can draw one. The fixture's
    // TearDown removes the map.
    std::fill(std::begin(map), std::end(map), 255);
    map[5] = 3;
    ASSERT_TRUE(MenuSetKeyGlyphMap(map, sizeof map));
    const int symbol = static_cast<int>(menu_text_font::kTableBase) + 3;
    const auto symbolsShown = [&] {
        std::vector<int> xs;
        for (const Drawn& d : Text())
            if (d.code == symbol && d.y == 64 + 8) xs.push_back(d.x);
        return xs;
    };
    *BlockAt(1832) = 0x01;
    // Twice as many codes as can be shown, so the stop at twelve cannot come from an end byte just
    // behind them.
    for (int k = 0; k < 24; ++k) RomImageSandbox::At(kKeySequences + k) = 5;
    Open(0);
    OpenEntry(3);
    ASSERT_EQ(M().stateWord, kSpecialHhCommand10);
    std::vector<int> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(24 + 8 + menu_text_font::kGlyphWidth * i);
    EXPECT_EQ(symbolsShown(), twelve);
    RomImageSandbox::At(kKeySequences + 3) = 1;
    Press(kB);
    OpenEntry(3);
    EXPECT_EQ(symbolsShown(), std::vector<int>(twelve.begin(), twelve.begin() + 3));
}

}  // namespace
}  // namespace special_menu_hh_lists_test
