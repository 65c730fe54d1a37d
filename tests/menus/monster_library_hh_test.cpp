// The handheld-style bestiary on keys: the list cursor and its wraps, the completion
// figures, refusals, the detail pages' row and form changes, the viewed mark and the
// two-frame music change.
#include "menus/monster_library_hh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/memory_map.h"
#include "menus/bestiary_table.h"
#include "sound/sound_bridge.h"
#include "hh_resource_builder.h"
#include "hh_screen_fixture.h"
#include "menu_text_font.h"

namespace monster_library_hh_test {
namespace {

constexpr uint32_t kA = 0x001, kB = 0x002, kRight = 0x010, kUp = 0x040, kDown = 0x080, kR = 0x100, kL = 0x200;

class MonsterLibHhTest : public HhScreenTest {
protected:
    void TearDown() override {
        if (lib != nullptr && cInterrupt::Current() == lib.get()) cInterrupt::SetCurrent(lib->previousInterrupt);
        lib.reset();
        HhScreenTest::TearDown();
    }
    static void Defeats(int monster, uint16_t count) { EmuMapWrite16(0x02039800 + 2u * monster, count); }
    void Open(uint16_t music = 7) {
        lib = std::make_unique<cMonsterLib>(music);
        lib->Init();
        lib->tasks.Run();  // host frames here do not reach the menu's VBlank
    }
    // One frame of the menu with these keys both newly pressed and repeating.
    void Keys(uint32_t keys) {
        lib->LogicStep(keys, keys);
        lib->DrawStep();
        lib->tasks.Run();
    }
    static int LastEffect() { return SndGetChannel(2)->soundId; }

    std::unique_ptr<cMonsterLib> lib;
};

TEST_F(MonsterLibHhTest, CompletionRaisesOneRowToOnePercentAndShowsTenths) {
    struct Case {
        int seen, percent, tenths;
    } const cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 5}, {96, 25, 0}, {384, 100, 0}};
    for (const Case& c : cases) {
        int percent = -1, tenths = -1;
        cMonsterLib::Completion(c.seen, &percent, &tenths);
        EXPECT_EQ(percent, c.percent) << c.seen;
        EXPECT_EQ(tenths, c.tenths) << c.seen;
    }
}

TEST_F(MonsterLibHhTest, TheListCursorWrapsAndPagesByNine) {
    Defeats(0, 3);
    Defeats(25, 1);  // row 1
    Open();
    EXPECT_EQ(lib->seenCount, 2);
    EXPECT_EQ(lib->page, 0);
    struct Case {
        uint16_t cursor, top;
        uint32_t key;
        uint16_t cursorAfter, topAfter;
    } const cases[] = {
        {383, 375, kDown, 0, 0},   {0, 0, kUp, 383, 375},   {0, 0, kL, 383, 375},
        {383, 375, kR, 0, 0},      {10, 5, kL, 1, 0},       {370, 366, kR, 379, 375},
        {8, 0, kDown, 9, 1},       {1, 1, kUp, 0, 0},
    };
    for (const Case& c : cases) {
        lib->cursor = c.cursor;
        lib->top = c.top;
        Keys(c.key);
        EXPECT_EQ(lib->cursor, c.cursorAfter) << c.cursor << " key " << c.key;
        EXPECT_EQ(lib->top, c.topAfter) << c.cursor << " key " << c.key;
    }
    lib->cursor = lib->top = 0;
    Keys(kDown);
    EXPECT_EQ(lib->rowCache[0], 0x8000 | 3) << "row 0: three defeats, not viewed yet";
    EXPECT_EQ(lib->rowCache[2] & 0x7FFF, 0);
}

TEST_F(MonsterLibHhTest, AOnARowWithoutDefeatsIsRefused) {
    Open();
    Keys(kA);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(lib->page, 0);
    EXPECT_EQ(EmuMapRead16(0x0400004C), 0) << "the mosaic buzz has ended";
}

TEST_F(MonsterLibHhTest, ADetailPageMarksTheRowViewedAndChangesTheMusicInTwoFrames) {
    Defeats(25, 2);  // row 1, music 36
    Open(7);
    Keys(kDown);
    Keys(kA);
    EXPECT_EQ(lib->page, 1);
    EXPECT_EQ(EmuMapRead16(0x02039800 + 2 * 25) & 0x8000, 0x8000) << "viewed";
    EXPECT_EQ(lib->wantedMusic, 36);
    EXPECT_EQ(lib->switchingMusic, 1) << "the old music pauses in the frame of the choice";
    EXPECT_EQ(lib->currentMusic, 7);
    Keys(0);  // the new music starts a frame later
    EXPECT_EQ(lib->switchingMusic, 0);
    EXPECT_EQ(lib->currentMusic, 36);
    for (int expected : {2, 3, 1}) {
        Keys(kA);
        Keys(0);  // the frame that enters the page
        EXPECT_EQ(lib->page, expected) << "pages 1, 2, 3, then 1 again";
    }
    Keys(kB);
    EXPECT_EQ(lib->page, 0);
    Keys(0);
    EXPECT_EQ(lib->wantedMusic, 7) << "the list plays the entry music";
    EXPECT_EQ(lib->rowCache[1] & 0x8000, 0) << "no new mark any more";
}

TEST_F(MonsterLibHhTest, ShoulderKeysOnADetailPageSkipRowsWithoutDefeats) {
    Defeats(25, 1);   // row 1
    Defeats(168, 1);  // row 14
    Open();
    lib->cursor = 1;
    Keys(kA);
    Keys(0);
    Keys(kR);
    EXPECT_EQ(lib->cursor, 14);
    EXPECT_EQ(lib->picture.row, 14);
    Keys(kR);
    EXPECT_EQ(lib->cursor, 1) << "round the list";
    Keys(kL);
    EXPECT_EQ(lib->cursor, 14);

    Defeats(25, 0);
    lib->pendingSound = cMonsterLib::kNoSound;
    Keys(kL);
    EXPECT_EQ(lib->cursor, 14) << "no other row has defeats";
    EXPECT_EQ(lib->pendingSound, cMonsterLib::kNoSound);
}

TEST_F(MonsterLibHhTest, TheGroupRowCountsBothFormsAndShowsFormArrows) {
    Defeats(286, 2);
    Defeats(328, 3);
    Open();
    ASSERT_EQ(BestiaryDefeatCount(318), 5);
    lib->cursor = 318;
    lib->top = 318;
    Keys(kDown);
    Keys(kUp);  // the moves bring the window's counts up to date
    Keys(kA);
    Keys(0);
    EXPECT_FALSE(lib->sprites.shown[7]);
    EXPECT_TRUE(lib->sprites.shown[8]);
    Keys(kRight);
    EXPECT_EQ(lib->picture.form, 1);
    EXPECT_TRUE(lib->sprites.shown[7]);
    EXPECT_FALSE(lib->sprites.shown[8]);
}

TEST_F(MonsterLibHhTest, ListAndDetailQueueTheirOwnRegisterSets) {
    Defeats(0, 1);
    Open();
    struct Register {
        uint32_t address;
        uint16_t list, detail;
    } const registers[] = {{0x04000000, 0x3F40, 0x1B40}, {0x04000048, 0x3F3F, 0}, {0x0400004A, 0x003B, 0},
                           {0x04000040, 0x00F0, 0},      {0x04000044, 0x3C84, 0}, {0x0400000A, 0x1D42, 0x1D40},
                           {0x0400000C, 0x1F40, 0x1F46}};
    for (const Register& r : registers) EXPECT_EQ(EmuMapRead16(r.address), r.list) << std::hex << r.address;
    EXPECT_EQ(Vram16(0x0600F000 + 2 * 33), 0xF000 | 33) << "the list's text rows";
    Keys(kA);
    Keys(0);
    for (const Register& r : registers) EXPECT_EQ(EmuMapRead16(r.address), r.detail) << std::hex << r.address;
    EXPECT_EQ(Vram16(0x0600F000 + 2 * 300), 0xF000 | 300) << "the detail's text rows";
}

TEST_F(MonsterLibHhTest, OpeningClearsTheEightScrollRegisters) {
    for (uint32_t a = 0x04000010; a <= 0x0400001E; a += 2) EmuMapWrite16(a, 0x1234);
    Open();
    for (uint32_t a = 0x04000010; a <= 0x0400001E; a += 2) EXPECT_EQ(EmuMapRead16(a), 0) << std::hex << a;
}

TEST_F(MonsterLibHhTest, TheTwoSpritePalettesFollowEachOtherFromObjectColourZero) {
    using hh_resource_builder::Bytes;
    const Bytes first = hh_resource_builder::Palette({0x0111, 0x0222}), second = hh_resource_builder::Palette({0x0333});
    ASSERT_TRUE(MenuRegisterProgramData("bestiary_sprite_acl0", first.data(), static_cast<uint32_t>(first.size())));
    ASSERT_TRUE(MenuRegisterProgramData("bestiary_sprite_acl1", second.data(), static_cast<uint32_t>(second.size())));
    Open();
    ASSERT_NE(lib->palette, nullptr);
    EXPECT_EQ(lib->palette[256], 0x0111);
    EXPECT_EQ(lib->palette[257], 0x0222);
    EXPECT_EQ(lib->palette[258], 0x0333);
    EXPECT_EQ(lib->palette[259], 0);
    MenuRegisterProgramData("bestiary_sprite_acl0", nullptr, 0);
    MenuRegisterProgramData("bestiary_sprite_acl1", nullptr, 0);
}

TEST_F(MonsterLibHhTest, ListRowsShowNameAndCountOrTheUnknownMark) {
    using menu_text_font::Drawn;
    ASSERT_TRUE(menu_text_font::RegisterTestText({{1039 + 25, {39}}, {2513, {13}}, {2468, {68}}}));
    Defeats(25, 1200);  // row 1, shown as 999
    Open();
    auto glyphAt = [&](int x, int y) {
        for (const Drawn& d : menu_text_font::ScanGlyphs(lib->Canvas(), 32, 21))
            if (d.x == x && d.y == y) return d.code;
        return -1;
    };
    EXPECT_EQ(glyphAt(80, 60), 13) << "row 0: no defeats";
    EXPECT_EQ(glyphAt(80, 68), 39) << "row 1: the monster's name";
    EXPECT_EQ(glyphAt(184, 68), 68) << "row 1: the defeats label";
    EXPECT_EQ(glyphAt(80, 124), 13) << "row 8, the window's last";
    EXPECT_EQ(glyphAt(80, 132), -1) << "nothing below the window";
    // The window moves down by one row: the rows' texts move up with it.
    lib->cursor = 8;
    Keys(kDown);
    EXPECT_EQ(lib->top, 1);
    EXPECT_EQ(glyphAt(80, 60), 39) << "row 1 now on the window's first line";
    EXPECT_EQ(glyphAt(80, 124), 13);
    menu_text_font::UnregisterText();
}

TEST_F(MonsterLibHhTest, RowFlagsHideValuesElementsAndItems) {
    using menu_text_font::Drawn;
    ASSERT_TRUE(menu_text_font::RegisterTestText({{2515, {15}}, {2497, {97}}}));
    // The marks a page shows: where the hidden-value mark (15) and the nothing mark (97) are.
    auto marks = [&] {
        std::vector<std::pair<int, int>> out;
        for (const Drawn& d : menu_text_font::ScanGlyphs(lib->Canvas(), 32, 21))
            if (d.code == 15 || d.code == 97) out.push_back({d.code, 1000 * d.x + d.y});
        return out;
    };
    auto at = [](int code, int x, int y) { return std::pair<int, int>{code, 1000 * x + y}; };
    auto has = [](const std::vector<std::pair<int, int>>& v, std::pair<int, int> m) {
        return std::find(v.begin(), v.end(), m) != v.end();
    };
    struct Case {
        int row, monster;
        uint32_t flag;
    } const cases[] = {{364, 298, 0x10000000}, {291, 266, 0x80000}, {293, 319, 0x40000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_NE(kBestiaryTable[c.row].flags & c.flag, 0u);
        EmuMapWrite16(0x02039800 + 2u * c.monster, 1);
        Open();
        lib->cursor = lib->top = static_cast<uint16_t>(c.row);
        Keys(kDown);
        Keys(kUp);
        Keys(kA);
        Keys(0);  // page 1
        const auto page1 = marks();
        Keys(kA);
        Keys(0);  // page 2
        const auto page2 = marks();
        Keys(kA);
        Keys(0);  // page 3
        const auto page3 = marks();
        const bool all = c.flag == 0x10000000;
        EXPECT_EQ(has(page1, at(15, 215, 16)), all) << "level";
        EXPECT_EQ(has(page1, at(15, 215, 24)), all) << "the value line";
        EXPECT_EQ(has(page1, at(15, 144, 140)), all);
        EXPECT_EQ(has(page1, at(97, 144, 116)), c.flag == 0x40000) << "items hidden";
        EXPECT_EQ(has(page2, at(15, 132, 72)), all || c.flag == 0x80000) << "elements hidden";
        EXPECT_EQ(has(page3, at(15, 132, 48)), all);
        lib->Cleanup();
        lib.reset();
        EmuMapWrite16(0x02039800 + 2u * c.monster, 0);
    }
    menu_text_font::UnregisterText();
}

TEST_F(MonsterLibHhTest, TheFirstPageShowsTheRecordsWordsInFiveDigits) {
    using menu_text_font::Drawn;
    ASSERT_TRUE(menu_text_font::RegisterTestText({}));
    int row = 0;
    while (row < kBestiaryRows &&
           (kBestiaryTable[row].flags & (kBestiaryValueLineHidden | kBestiaryAllHidden | kBestiaryGroupRow)) != 0)
        ++row;
    ASSERT_LT(row, kBestiaryRows);
    const int monster = kBestiaryTable[row].monster;
    struct Case {
        int offset, y;
        uint16_t value;
    } const cases[] = {{0x08, 24, 12345}, {0x0A, 32, 23456}, {0x0E, 88, 34567}, {0x0C, 96, 45678}};
    for (const Case& c : cases)
        PutRom(0x087379A6 + 32u * monster + c.offset, {static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8)});
    Defeats(monster, 1);
    Open();
    lib->cursor = lib->top = static_cast<uint16_t>(row);
    Keys(kDown);
    Keys(kUp);
    Keys(kA);
    Keys(0);
    ASSERT_EQ(lib->page, 1);
    // The characters of a line, left to right, from x 202 on (a digit draws its own code).
    const std::vector<Drawn> glyphs = menu_text_font::ScanGlyphs(lib->Canvas(), 32, 21);
    for (const Case& c : cases) {
        std::vector<std::pair<int, char>> digits;
        for (const Drawn& d : glyphs)
            if (d.y == c.y && d.x >= 202 && d.code > ' ' && d.code < 128) digits.push_back({d.x, static_cast<char>(d.code)});
        std::sort(digits.begin(), digits.end());
        std::string text;
        for (const auto& [x, ch] : digits) text += ch;
        EXPECT_EQ(text, std::to_string(c.value)) << "line " << c.y;
        EXPECT_EQ(digits.empty() ? -1 : digits[0].first, 202) << "line " << c.y;
    }
    menu_text_font::UnregisterText();
}

TEST_F(MonsterLibHhTest, BLeavesTheList) {
    Open();
    Keys(kB);
    EXPECT_EQ(lib->running, 0);
    lib->Cleanup();
}

TEST(BestiaryTable, EveryMonsterHasOneRow) {
    std::vector<int> monsters;
    for (const BestiaryRow& row : kBestiaryTable) monsters.push_back(row.monster);
    std::sort(monsters.begin(), monsters.end());
    EXPECT_EQ(std::adjacent_find(monsters.begin(), monsters.end()), monsters.end());
}

// The rows are transcribed data with no rule to derive them from (a few dozen monsters'
// backgrounds differ from the touch library's, the music ids follow no order), so a
// digest of every field shows an edit of any one entry; a deliberate correction of the
// table updates the digest with it.
TEST(BestiaryTable, EveryRowKeepsItsMonsterBackgroundMusicAndFlags) {
    uint32_t digest = 2166136261u;
    auto mix = [&digest](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) digest = (digest ^ ((value >> (8 * i)) & 0xFF)) * 16777619u;
    };
    for (const BestiaryRow& row : kBestiaryTable) {
        mix(row.monster, 2);
        mix(row.background, 1);
        mix(row.music, 1);
        mix(row.flags, 4);
    }
    EXPECT_EQ(kBestiaryRows, 384);
    EXPECT_EQ(digest, 0x05FCFD56u);
}

}  // namespace
}  // namespace monster_library_hh_test
