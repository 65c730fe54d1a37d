// The touch monster library: how a cell shows its entry (medals, new mark, icons, the
// placeholder of the second list, mirroring), the key cursor's row moves across size
// classes, the completion percentage, the detail page's reading of planted monster
// records and item quadruples with its texts, neighbour stepping, and the menu's exits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/bestiary_counters.h"
#include "machine/memory_map.h"
#include "menus/monster_detail.h"
#include "menus/monster_grid.h"
#include "menus/monster_library.h"
#include "menus/monster_library_tables.h"
#include "native/monster_tints.h"
#include "menu_fixture.h"

namespace monster_library_test {
namespace {

// Replaces the monster's whole 16-bit word: bit 15 is the viewed flag and the low 15 bits are the
// defeat count. A plain count therefore also clears the viewed flag, and a viewed monster needs
// 0x8000 in the word.
void SetCount(int monster, uint16_t word) { EmuMapWrite16(kMonsterDefeatCounters + 2u * static_cast<uint32_t>(monster), word); }
// Gives the raw word, viewed bit included, so a viewed entry without defeats reads 0x8000 and not
// 0.
uint16_t Counter(int monster) { return static_cast<uint16_t>(EmuMapRead16(kMonsterDefeatCounters + 2u * static_cast<uint32_t>(monster))); }

// The format must take exactly two arguments in this order: an integer for the picture number
// (%03x) and a string for the letter (%s).
std::string Path(const char* format, int file, const char* kind) {
    char path[256];
    std::snprintf(path, sizeof path, format, file, kind);
    return path;
}

class MonsterLibraryTest : public MenuTest {};

TEST_F(MonsterLibraryTest, CellsShowMedalsByThresholdAndTheNewMarkUntilViewed) {
    // Medals depend on the entry as well as the count. Monster 19 steps up at 10, 20 and 30
    // defeats, monster 340 has bronze after one, and monster 341 in list 1 has gold after one. The
    // new mark needs a defeat and a clear bit 15, so 30 shows it and 0x8000 | 30 does not, with
    // the same gold medal.
    const struct {
        int list, index, monster;
        uint16_t word;
        int medal;
        bool newMark;
    } cases[] = {
        {0, 0, 19, 0, kMedalNone, false},       {0, 0, 19, 9, kMedalNone, true},
        {0, 0, 19, 10, kMedalBronze, true},     {0, 0, 19, 19, kMedalBronze, true},
        {0, 0, 19, 20, kMedalSilver, true},     {0, 0, 19, 30, kMedalGold, true},
        {0, 0, 19, 0x8000 | 30, kMedalGold, false}, {0, 26, 340, 1, kMedalBronze, true},
        {1, 0, 341, 1, kMedalGold, true},        {1, 0, 341, 0x8001, kMedalGold, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "monster " << c.monster << " word " << std::hex << c.word);
        SetCount(c.monster, c.word);
        // The look is asked for by list and index alone and takes the count from the counter word,
        // so the word has to be written first.
        const MonsterCellLook look = MenuMonsterCellLook(c.list, c.index);
        EXPECT_EQ(look.medal, c.medal);
        EXPECT_EQ(look.newMark, c.newMark);
        EXPECT_EQ(look.defeated, (c.word & 0x7FFF) != 0);
    }
}

TEST_F(MonsterLibraryTest, CellIconsNameTheirPictureAndTheSecondListHidesUndefeatedOnes) {
    // Undefeated: the "a" picture; in list 1 the placeholder 0x999, never mirrored.
    MonsterCellLook look = MenuMonsterCellLook(0, 0);
    // The picture number comes from NBtlMonsterImageNumber and is printed as three hex digits; the
    // letter is "a" before the first defeat and "b" after it.
    EXPECT_EQ(std::string(look.iconPath), Path("Graphic/Ui/Monster_S/mon%03x_S_%s.png", NBtlMonsterImageNumber(19), "a"));
    look = MenuMonsterCellLook(1, 0);
    EXPECT_EQ(std::string(look.iconPath), "Graphic/Ui/Monster_S/mon999_S_a.png");
    look = MenuMonsterCellLook(1, 38);  // 262, mirrored when shown
    EXPECT_EQ(std::string(look.iconPath), "Graphic/Ui/Monster_L/mon999_L_a.png");
    EXPECT_FALSE(look.mirrored);
    SetCount(262, 1);
    look = MenuMonsterCellLook(1, 38);
    EXPECT_EQ(std::string(look.iconPath), Path("Graphic/Ui/Monster_L/mon%03x_L_%s.png", NBtlMonsterImageNumber(262), "b"));
    // In list 1 the mirroring waits for the first defeat: entry 38 was unmirrored above while it
    // showed the placeholder, and the count of 1 changes both the picture and the mirroring.
    EXPECT_TRUE(look.mirrored);
    // A list 0 monster drawn mirrored is mirrored whether defeated or not.
    ASSERT_EQ(MenuMonsterLibraryEntry(0, 97)->monster, 128);
    EXPECT_FALSE(MenuMonsterCellLook(0, 97).mirrored);
    // Shared pictures use the monster number itself.
    SetCount(343, 1);
    look = MenuMonsterCellLook(1, 83);
    ASSERT_EQ(MenuMonsterLibraryEntry(1, 83)->monster, 343);
    // 343 is 0x157, so the file name holds the monster's own number and not a looked-up picture
    // number.
    EXPECT_EQ(std::string(look.iconPath), "Graphic/Ui/Monster_L/mon157_L_b.png");
    // The medium class.
    SetCount(0, 3);
    look = MenuMonsterCellLook(0, 102);
    EXPECT_EQ(std::string(look.iconPath), Path("Graphic/Ui/Monster_M/mon%03x_M_%s.png", NBtlMonsterImageNumber(0), "b"));
    // Past the end: nothing.
    EXPECT_EQ(std::string(MenuMonsterCellLook(0, 282).iconPath), "");
}

TEST_F(MonsterLibraryTest, TheKeyCursorMovesByRowsAcrossSizeClasses) {
    // Rows are 7 entries wide in the small class, 5 in the medium and 4 in the large. A move keeps
    // the column and clamps it to the end of the target row: 95 is column 4 of row 91-97, but the
    // last small row holds only 98-101, so the cursor lands on 101. Likewise 276 is column 1 of
    // row 275-278 and moves down to 280 in the short last row 279-281.
    const struct {
        int list, from;
        bool down;
        int to;
    } cases[] = {
        // Up from the first large row of list 0: the same column of the last medium row.
        {0, 227, false, 222}, {0, 228, false, 223}, {0, 230, false, 225},
        // Down from the last medium row: the same column of the first large row, clamped.
        {0, 222, true, 227}, {0, 226, true, 230},
        // Small: 102 entries of 7, the last row 98-101 shorter.
        {0, 91, true, 98}, {0, 95, true, 101}, {0, 98, true, 102}, {0, 101, true, 105},
        {0, 102, false, 98}, {0, 106, false, 101},
        // Ends of the list: the cursor stays.
        {0, 3, false, 3}, {0, 280, true, 280}, {0, 276, true, 280},
        // List 1: small 0-9, medium 10-33, large 34-101.
        {1, 7, true, 10}, {1, 10, false, 7}, {1, 14, false, 9}, {1, 30, true, 34},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuMonsterGridRowMove(c.list, c.from, c.down), c.to) << "list " << c.list << " from " << c.from << (c.down ? " down" : " up");
}

TEST_F(MonsterLibraryTest, CompletionIsAPercentOfAllEntriesWithOneForAnyDefeat) {
    const struct {
        int defeated, percent;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 1}, {192, 50}, {383, 99}, {384, 100}};
    // The percentage is rounded down, except that a nonzero count gives at least 1: 1 of 384 is
    // 0.26 percent and shows 1, while 383 of 384 is 99.7 percent and shows 99, so 100 needs the
    // full count.
    for (const auto& c : cases) EXPECT_EQ(cMonsterLibraryMenu::CompletionPercent(c.defeated, 384), c.percent) << c.defeated;
    // The grid counts entries with a defeat in both lists; 328 counts toward 286's entry.
    cMonsterList grid;
    EXPECT_EQ(grid.CountDefeated(), 0);
    SetCount(19, 1);
    SetCount(328, 2);
    SetCount(341, 0x8000);  // viewed but never defeated
    // Monster 19 and the entry of 286 make two; 341 has only its viewed bit, which is not a
    // defeat. The grid has no cells allocated here, so the counting works without them.
    EXPECT_EQ(grid.CountDefeated(), 2);
}

// ---------------------------------------------------------------------------- detail page

class MonsterDetailTest : public MonsterLibraryTest {
protected:
    // Monster records are 32 bytes apart, indexed by monster number.
    static constexpr uint32_t kRecords = 0x087379A6;
    // Item quadruples are 4 bytes apart, one byte for each slot, with 255 for an empty slot;
    // monster 19's begins 76 bytes in.
    static constexpr uint32_t kItems = 0x0871BB9C;

    void TearDown() override {
        for (const auto& [address, value] : saved_) EmuMemory::Rom()[address - kEmuRomBase] = value;
        MonsterLibraryTest::TearDown();
    }
    // Takes an address in the machine's memory map and turns it into an offset in the ROM image.
    // The old byte must be noted before the write, or it would be lost.
    void PutRom(uint32_t address, uint8_t value) {
        saved_.push_back({address, EmuMemory::Rom()[address - kEmuRomBase]});
        EmuMemory::Rom()[address - kEmuRomBase] = value;
    }
    // Writes only as many bytes as are given. The tests plant 26, so bytes 26-31 of the 32-byte
    // record keep their contents.
    void Record(int monster, const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) PutRom(kRecords + 32u * monster + static_cast<uint32_t>(i), bytes[i]);
    }
    void Items(int monster, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        const uint8_t items[4] = {a, b, c, d};
        for (uint32_t i = 0; i < 4; ++i) PutRom(kItems + 4u * monster + i, items[i]);
    }

private:
    std::vector<std::pair<uint32_t, uint8_t>> saved_;
};

TEST_F(MonsterDetailTest, TwelveNumbersComeFromTheRecordInTheirOrder) {
    // Bytes 0-25 of monster 19's record.
    Record(19, {0, 11, 0, 13, 14, 15, 16, 17, 0x34, 0x12, 0x78, 0x56, 0x22, 0x01, 0x33, 0x02, 42, 0, 0x90, 0,
                0x05, 0x00, 0x10, 0x01, 0x03, 0x0F});
    Items(19, 255, 255, 255, 255);
    // The viewed bit must not leak into the shown number: 0x8000 | 1500 is masked to 1500 and then
    // capped at 999.
    SetCount(19, 0x8000 | 1500);
    const MonsterDetailRecord r = MenuMonsterReadDetail(19);
    const MonsterDetailTexts t = MenuMonsterDetailTexts(r);
    // After the defeat count, the values come from byte 16, the little-endian pairs at 8, 10, 14
    // and 12, and then single bytes 1, 5, 3, 7, 6 and 4. The planted values differ from each
    // other, so a swapped pair of fields fails.
    const int expected[12] = {999, 42, 0x1234, 0x5678, 0x0233, 0x0122, 11, 15, 13, 17, 16, 14};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(t.numbers[i], expected[i]) << "number " << i;
    EXPECT_EQ(r.flagMask, 3) << "bit 7 and bit 4 of byte 18";
    // Bytes 20-22 hold 05 00 10, lowest byte first, which sets bits 0, 2 and 20.
    EXPECT_EQ(r.statusMask, 0x100005);
    // A = 0x01, B = 0x03 without A, C = 0x0F without A and B.
    EXPECT_EQ(r.elementsA, 0x01);
    // An element already in an earlier group is removed from the later ones: 0x03 loses bit 0 to A
    // and leaves 0x02, and 0x0F loses bits 0 and 1 and leaves 0x0C.
    EXPECT_EQ(r.elementsB, 0x02);
    EXPECT_EQ(r.elementsC, 0x0C);
    EXPECT_EQ(t.elementsA[0], 2496);
    // A group's texts are packed from the front and a 0 ends them. For the elements, bit n gives
    // text 2496 - n, so C with bits 2 and 3 gives 2494 and 2493.
    EXPECT_EQ(t.elementsA[1], 0);
    EXPECT_EQ(t.elementsB[0], 2495);
    EXPECT_EQ(t.elementsC[0], 2494);
    EXPECT_EQ(t.elementsC[1], 2493);
    EXPECT_EQ(t.flags[0], 2500);
    EXPECT_EQ(t.flags[1], 2499);
    // Status bits 0, 2 and 20: the texts of bits without one are skipped.
    EXPECT_EQ(t.statuses[0], 2502);
    EXPECT_EQ(t.statuses[1], 2503);
    EXPECT_EQ(t.statuses[2], 2512);
    EXPECT_EQ(t.statuses[3], 0);
    // No items at all: the empty text in slots 0 and 2.
    EXPECT_EQ(t.items[0], MonsterDetailTexts::kEmptyText);
    EXPECT_EQ(t.items[1], 0);
    EXPECT_EQ(t.items[2], MonsterDetailTexts::kEmptyText);
    EXPECT_EQ(t.items[3], 0);
}

TEST_F(MonsterDetailTest, ItemsDropDoublesMoveUpAndTakeTheReplacements) {
    // Slots 0-1 and 2-3 are handled as separate pairs. A double within a pair becomes 255, and an
    // item behind an empty first slot moves up: 7, 7, 255, 12 becomes 7, 255, 12, 255. Monster 414
    // gets its replacement even when the third slot is empty, and 319 and 320 lose the whole
    // second pair.
    const struct {
        int monster;
        uint8_t in[4];
        int out[4];
    } cases[] = {
        {19, {7, 7, 255, 12}, {7, 255, 12, 255}},
        {19, {255, 5, 9, 9}, {5, 255, 9, 255}},
        {19, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {386, {1, 2, 3, 4}, {1, 2, 264, 4}},
        {414, {1, 2, 255, 255}, {1, 2, 265, 255}},
        {319, {1, 2, 3, 4}, {1, 2, 255, 255}},
        {320, {1, 255, 3, 4}, {1, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "monster " << c.monster << " items " << int(c.in[0]) << "," << int(c.in[1]) << ","
                                        << int(c.in[2]) << "," << int(c.in[3]));
        Items(c.monster, c.in[0], c.in[1], c.in[2], c.in[3]);
        const MonsterDetailRecord r = MenuMonsterReadDetail(c.monster);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.items[i], c.out[i]) << "slot " << i;
    }
    // Each monster with a replacement gets its own third item.
    const int replaced[][2] = {{386, 264}, {397, 259}, {404, 266}, {407, 256}, {408, 262}, {409, 257},
                               {410, 268}, {411, 260}, {412, 261}, {413, 258}, {414, 265}};
    for (const auto& rep : replaced) {
        Items(rep[0], 1, 2, 3, 4);
        // These item numbers are above 255, so the one-byte slots in ROM cannot hold them; the
        // read record needs wider items.
        EXPECT_EQ(MenuMonsterReadDetail(rep[0]).items[2], rep[1]) << rep[0];
    }
    // 7, 7, 255, 12 shows item 7, hides slot 1, shows item 12 in slot 2, hides slot 3.
    Items(19, 7, 7, 255, 12);
    const MonsterDetailTexts t = MenuMonsterDetailTexts(MenuMonsterReadDetail(19));
    // An item's text is its number plus 378, so item 7 gives 385. The second slot of a pair gets 0
    // when empty, while the first would get the empty text.
    EXPECT_EQ(t.items[0], 7 + 378);
    EXPECT_EQ(t.items[1], 0);
    EXPECT_EQ(t.items[2], 12 + 378);
    EXPECT_EQ(t.items[3], 0);
}

TEST_F(MonsterDetailTest, UnknownMonstersHideTheirNumbersAndElementUnknownOnesTheirElements) {
    for (int monster : {298, 415}) {
        // Nonzero bytes throughout the record make sure that the hidden values below come from the
        // monster number and not from empty data.
        Record(monster, std::vector<uint8_t>(26, 0x21));
        Items(monster, 1, 2, 3, 4);
        SetCount(monster, 4);
        const MonsterDetailTexts t = MenuMonsterDetailTexts(MenuMonsterReadDetail(monster));
        EXPECT_EQ(t.numbers[0], 4) << "the defeat count stays";
        for (int i = 1; i < 12; ++i) EXPECT_EQ(t.numbers[i], -1) << monster << " number " << i;
        EXPECT_EQ(t.items[0], MonsterDetailTexts::kUnknownText);
        EXPECT_EQ(t.items[1], 0);
        EXPECT_EQ(t.items[2], MonsterDetailTexts::kUnknownText);
        EXPECT_EQ(t.items[3], 0);
        for (const int* group : {t.elementsA, t.elementsB, t.elementsC, t.flags, t.statuses}) {
            EXPECT_EQ(group[0], MonsterDetailTexts::kUnknownText);
            EXPECT_EQ(group[1], 0);
        }
    }
    // These monsters hide only their element groups; numbers, items and statuses still come from
    // the planted data.
    for (int monster : {266, 312, 358}) {
        Record(monster, std::vector<uint8_t>(26, 0x21));
        Items(monster, 1, 255, 255, 255);
        const MonsterDetailTexts t = MenuMonsterDetailTexts(MenuMonsterReadDetail(monster));
        EXPECT_EQ(t.numbers[1], 0x21);
        EXPECT_EQ(t.items[0], 1 + 378);
        EXPECT_EQ(t.items[2], MonsterDetailTexts::kEmptyText);
        for (const int* group : {t.elementsA, t.elementsB, t.elementsC}) EXPECT_EQ(group[0], MonsterDetailTexts::kUnknownText);
        EXPECT_NE(t.statuses[0], MonsterDetailTexts::kUnknownText);
    }
    // No element bits: the empty text first.
    Record(19, std::vector<uint8_t>(26, 0));
    const MonsterDetailTexts t = MenuMonsterDetailTexts(MenuMonsterReadDetail(19));
    for (const int* group : {t.elementsA, t.elementsB, t.elementsC, t.flags, t.statuses}) {
        EXPECT_EQ(group[0], MonsterDetailTexts::kEmptyText);
        EXPECT_EQ(group[1], 0);
    }
}

TEST_F(MonsterDetailTest, NeighboursSkipUndefeatedEntriesAndWrap) {
    cMonsterList grid;
    grid.AllocateCells();
    grid.SelectList(0);
    ASSERT_EQ(grid.count, 282);
    for (int i : {5, 40, 281}) {
        const int monster = MenuMonsterLibraryEntry(0, i)->monster;
        SetCount(monster, 1);
        // The list was selected before the counts were set, and a cell keeps the look it was
        // filled with, so it has to be filled again to count as defeated.
        grid.cells[i].Fill();
    }
    grid.selected = 5;
    ASSERT_TRUE(grid.StepSelection(1));
    EXPECT_EQ(grid.selected, 40);
    ASSERT_TRUE(grid.StepSelection(1));
    EXPECT_EQ(grid.selected, 281);
    ASSERT_TRUE(grid.StepSelection(1));
    EXPECT_EQ(grid.selected, 5) << "past the last defeated entry: the first";
    ASSERT_TRUE(grid.StepSelection(-1));
    EXPECT_EQ(grid.selected, 281);
    EXPECT_EQ(grid.SelectedMonster(), MenuMonsterLibraryEntry(0, 281)->monster);
    grid.selected = 282;
    // An index outside the list gives 0 and reads no entry. Monster 0 is itself listed, at entry
    // 102, so the 0 is not unique to this case.
    EXPECT_EQ(grid.SelectedMonster(), 0) << "past the list's end";
    grid.selected = -1;
    EXPECT_EQ(grid.SelectedMonster(), 0);

    cMonsterList empty;
    empty.AllocateCells();
    empty.SelectList(1);
    empty.selected = 3;
    EXPECT_FALSE(empty.StepSelection(1)) << "nothing defeated: the page stays";
    EXPECT_EQ(empty.selected, 3);
}

TEST_F(MonsterDetailTest, LoadMarksTheMonsterViewedAndTheFormsShareWord286) {
    cMonsterList grid;
    grid.AllocateCells();
    grid.SelectList(1);
    const int index = 61;
    ASSERT_EQ(MenuMonsterLibraryEntry(1, index)->monster, 286);
    // Only the second form has defeats; word 286 stays 0, and the shared entry must still count as
    // defeated and new.
    SetCount(328, 2);
    grid.cells[index].Fill();
    EXPECT_TRUE(grid.cells[index].look.newMark);
    grid.selected = index;
    cMonsterDetail page;
    // Load takes the monster from the list's selected entry, so both the list and the selection
    // must be set before it.
    page.SetList(&grid);
    page.Load();
    EXPECT_EQ(page.monster, 286);
    // Only the viewed bit is added to word 286. The defeats of 328 are not copied there, which
    // keeps the sum of the two words at 2.
    EXPECT_EQ(Counter(286), 0x8000) << "viewed in word 286";
    EXPECT_EQ(Counter(328), 2);
    // Load refreshes the list's stored look itself; the test does not fill the cell again.
    EXPECT_FALSE(grid.cells[index].look.newMark);
    EXPECT_EQ(page.texts.numbers[0], 2) << "the two words summed";
    EXPECT_TRUE(page.record.twoForms);
    EXPECT_EQ(page.pictureX, -33) << "the entry's picture place";
    EXPECT_EQ(page.markerPlace, -1);

    // The forms: 328's data, picture three points right; no viewed change.
    SetCount(286, 0);
    // Word 286 was just cleared, so a viewed bit written by the form change would show up here.
    page.ChangeForm(1);
    EXPECT_EQ(page.form, 1);
    EXPECT_EQ(page.monster, 328);
    EXPECT_EQ(Counter(286), 0) << "changing the form does not mark the entry";
    EXPECT_EQ(page.pictureX, -30) << "form 1 three points to the right";
    page.ChangeForm(1);
    EXPECT_EQ(page.form, 1) << "never past form 1";
    page.ChangeForm(-1);
    EXPECT_EQ(page.monster, 286);
    // The form is held between 0 and 1, so another step back from form 0 changes nothing.
    page.ChangeForm(-1);
    EXPECT_EQ(page.form, 0);
}

TEST_F(MonsterDetailTest, MonstersSharingAPictureShowTheMarkerAtTheirPlaceInstead) {
    cMonsterList grid;
    grid.AllocateCells();
    grid.SelectList(1);
    cMonsterDetail page;
    page.SetList(&grid);
    // Entries 83 + k hold monsters 343 + k, and the marker's place is that same k: monster 347 at
    // entry 87 gives place 4.
    for (int k : {0, 4, 8}) {
        const int index = 83 + k;
        ASSERT_EQ(MenuMonsterLibraryEntry(1, index)->monster, 343 + k);
        SetCount(343 + k, 1);
        grid.selected = index;
        page.Load();
        EXPECT_EQ(page.markerPlace, k);
        EXPECT_EQ(page.pictureShown, 0) << "no picture of its own";
        // The same page is loaded three times in this loop, so a flip on any of the loads would
        // leave the slot at 1 at some check.
        EXPECT_EQ(page.nextPicture, 0) << "the picture slot does not flip";
    }
    // An ordinary monster: no marker, its picture slot used.
    SetCount(415, 1);
    grid.selected = 100;
    ASSERT_EQ(MenuMonsterLibraryEntry(1, 100)->monster, 415);
    page.Load();
    EXPECT_EQ(page.markerPlace, -1);
    // The first load with a picture of its own moves the slot from 0 to 1, and the marker left
    // from k = 8 must be reset to -1.
    EXPECT_EQ(page.nextPicture, 1);
}

}  // namespace
}  // namespace monster_library_test
