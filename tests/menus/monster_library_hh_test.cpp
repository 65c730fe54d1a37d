// The handheld-style bestiary on keys: the list cursor and its wraps, the completion
// figures, refusals, the detail pages' row and form changes, the viewed mark, the
// two-frame music change, and what its runner puts on the emulated picture.
#include "menus/monster_library_hh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/memory_map.h"
#include "menus/bestiary_table.h"
#include "sound/sound_bridge.h"
#include "store/rom_views.h"
#include "hh_picture.h"
#include "hh_resource_builder.h"
#include "support/lz77_encoder.h"
#include "support/lzss_encoder.h"
#include "support/rom_image.h"
#include "hh_screen_fixture.h"
#include "menu_frame_driver.h"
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
    // The first row of the bestiary whose flags have none of `flags`, or kBestiaryRows.
    static int FirstRowWithout(uint32_t flags) {
        int row = 0;
        while (row < kBestiaryRows && (kBestiaryTable[row].flags & flags) != 0) ++row;
        return row;
    }
    // Opens the menu and the detail page 1 of a row whose monster was defeated once.
    void OpenFirstPageOf(int row) {
        Defeats(kBestiaryTable[row].monster, 1);
        Open();
        lib->cursor = lib->top = static_cast<uint16_t>(row);
        Keys(kDown);
        Keys(kUp);
        Keys(kA);
        Keys(0);
    }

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

// A packed frame set is unpacked into the menu heap; the corner marks and the cursor keep
// showing frames 3, 5 and 20 of it while the screen runs, even once later users of the
// heap have written over whatever space the screen gave back.
TEST_F(MonsterLibHhTest, StillMarksKeepTheirFramesFromAPackedSpriteSet) {
    std::vector<std::vector<hh_resource_builder::Sprite>> frames;
    for (int f = 0; f < 32; ++f) frames.push_back({{0, 0, static_cast<uint16_t>(f)}});
    std::vector<std::vector<hh_resource_builder::Step>> animations;
    for (int a = 0; a < 14; ++a) animations.push_back({{static_cast<uint16_t>(a), 0}});
    const std::vector<uint8_t> packed = Lz77Encode(hh_resource_builder::FrameList(frames, animations));
    ASSERT_TRUE(MenuRegisterProgramData("bestiary_sprite_aob", packed.data(), static_cast<uint32_t>(packed.size())));
    Open();
    for (void* block = MenuHeapAlloc(16); block != nullptr; block = MenuHeapAlloc(16)) std::memset(block, 0xFF, 16);
    Keys(0);
    struct Case {
        int entry, x, y, tile;
    } const cases[] = {{0, 12, 142, 3}, {1, 184, 142, 5}, {2, 32, 60, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(Oam32(2 * c.entry) & 0xFF, static_cast<uint32_t>(c.y)) << c.entry;
        EXPECT_EQ(Oam32(2 * c.entry) >> 16 & 0x1FF, static_cast<uint32_t>(c.x)) << c.entry;
        EXPECT_EQ(Oam32(2 * c.entry + 1) & 0x3FF, static_cast<uint32_t>(c.tile)) << c.entry;
    }
    lib.reset();
    MenuRegisterProgramData("bestiary_sprite_aob", nullptr, 0);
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
    const int row = FirstRowWithout(kBestiaryValueLineHidden | kBestiaryAllHidden | kBestiaryGroupRow);
    ASSERT_LT(row, kBestiaryRows);
    const int monster = kBestiaryTable[row].monster;
    struct Case {
        int offset, y;
        uint16_t value;
    } const cases[] = {{0x08, 24, 12345}, {0x0A, 32, 23456}, {0x0E, 88, 34567}, {0x0C, 96, 45678}};
    for (const Case& c : cases)
        PutRom(0x087379A6 + 32u * monster + c.offset, {static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8)});
    OpenFirstPageOf(row);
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

// The second item of a pair stands one line below the pair's first line, also when
// the first is none; a second equal to the first is not shown again.
TEST_F(MonsterLibHhTest, TheSecondItemOfAPairStandsOnTheLineBelow) {
    using menu_text_font::Drawn;
    ASSERT_TRUE(menu_text_font::RegisterTestText(
        {{ItemDataRef(7).GetNameMessageId(), {70}}, {ItemDataRef(9).GetNameMessageId(), {72}}}));
    const int row = FirstRowWithout(kBestiaryAllHidden | kBestiaryGroupRow | kBestiaryItemsHidden);
    ASSERT_LT(row, kBestiaryRows);
    const int monster = kBestiaryTable[row].monster;
    PutRom(0x0871BB9C + 4u * monster, {255, 7, 9, 9});
    OpenFirstPageOf(row);
    ASSERT_EQ(lib->page, 1);
    std::vector<std::pair<int, int>> names;  // (code, y) of the item names at x 136
    for (const Drawn& d : menu_text_font::ScanGlyphs(lib->Canvas(), 32, 21))
        if (d.x == 136 && (d.code == 70 || d.code == 72)) names.push_back({d.code, d.y});
    std::sort(names.begin(), names.end());
    const std::vector<std::pair<int, int>> expected = {{70, 124}, {72, 140}};
    EXPECT_EQ(names, expected);
    menu_text_font::UnregisterText();
}

TEST_F(MonsterLibHhTest, BLeavesTheList) {
    Open();
    Keys(kB);
    EXPECT_EQ(lib->running, 0);
    lib->Cleanup();
}

class MonsterLibHhFrameTest : public MenuFrameTest {
protected:
    void TearDown() override {
        menu_text_font::UnregisterText();
        MenuFrameTest::TearDown();
    }

    RomImageSandbox rom_;
};
class MonsterLibHhPictureTest : public hh_picture::PictureTest<MonsterLibHhFrameTest> {};

// Background 8 in the image: one plain graphics set (slot 2, every pixel colour 1), its
// packed map (tile 128 in palette 13 everywhere) and colour 1 of its palette (3) 0x1234.
// Its palette goes to colours 96-143, its map tiles 128 on and its map palettes 9 up: the
// map's palette 13 shows in palette 6, colour 97.
void PutBackground8() {
    const uint8_t record[6] = {255, 255, 0x01, 0x02, 255, 3};
    for (int k = 0; k < 6; ++k) RomImageSandbox::At(0x085D0000 + 6 * 8 + k) = record[k];
    RomImageSandbox::Plant(0x085D1650 + 3, "004080");  // set 1: plain, at bank 0xE8 + 0x4000
    for (int i = 0; i < 0x2000; ++i) RomImageSandbox::At(0x08684000 + i) = 0x11;
    RomImageSandbox::Plant(0x085D1848 + 4, "0070");  // map 2: packed, at + 0x7000
    std::vector<uint8_t> map;
    for (int i = 0; i < 32 * 20; ++i) map.insert(map.end(), {0x80, 0xD0});
    const std::vector<uint8_t> packed = LzssEncode(map);
    std::memcpy(&RomImageSandbox::At(0x085D7000), packed.data(), packed.size());
    RomImageSandbox::Plant(0x085D0150 + 96 * 3 + 2, "3412");
}

// The bestiary as the dispatcher runs it from the game, seen where the player looks: on
// the list the header and key labels on BG0 (map rows 0-6 and 18), the rows on BG2, the
// frame on BG1 (the frame map's rows 0-19, the window-style tiles 672 on) darkened line
// by line by the gradation, the cursor, the new mark of the row with defeats and the
// corner and header marks; on the first detail page the monster's name centred on x 60
// and the page's labels on BG0, the frame's rows 20-39 on BG1, the row's battle
// background on BG3 in its own colours and the marks at their detail places. A sprite
// shows the frame of the bestiary's set as its tile (an animation a shows frame a).
TEST_F(MonsterLibHhPictureTest, ItsRunnerShowsTheListAndADetailPageOnThePicture) {
    using hh_picture::kSettle;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    ASSERT_TRUE(menu_text_font::RegisterTestText({{6093, {350}}, {6094, {351}}, {6095, {352}}, {2514, {353}},
                                                  {2483, {354}}, {2513, {355}}, {1039 + 25, {356}}, {2468, {357}},
                                                  {5670 + 25, {358}}, {2469, {341}}, {2484, {342}}}));
    EmuMapWrite16(0x02039800 + 2 * 25, 3);  // row 1 (background 8): three defeats, not viewed
    PutBackground8();
    graphics_->Bestiary();
    const int frame = hh_picture::Graphics::kBestiaryFrameLayout;
    Run([](uint32_t) { return MenuRunMonsterLibHh(0, 7); }, 0,
        {{0, 2 * kSettle}, {kDown, 2}, {kA, 8}, {kB, 4}, {kB, 4}});

    hh_picture::Script::At(0).Show();
    {
        SCOPED_TRACE("list");
        EXPECT_TRUE(hh_picture::WindowDarkensDownward(0, hh_picture::kClearColumn)) << "brightness down on the frame";
        EXPECT_EQ(hh_picture::Script::At(0).Bldy(0), 0);
        EXPECT_EQ(hh_picture::Script::At(0).Bldy(159), 10) << "the gradation's last line";
        EXPECT_TRUE(ShowsGlyph(8, 8, 350));
        EXPECT_TRUE(ShowsGlyph(8, 36, 351));
        EXPECT_TRUE(ShowsGlyph(220, 36, 352));
        EXPECT_TRUE(ShowsGlyph(26, 145, 353));
        EXPECT_TRUE(ShowsGlyph(198, 145, 354));
        EXPECT_TRUE(ShowsGlyph(80, 60, 355)) << "row 0: no defeats";
        EXPECT_TRUE(ShowsGlyph(80, 68, 356)) << "row 1: the monster's name";
        EXPECT_TRUE(ShowsGlyph(184, 68, 357));
        for (int row : {0, 19})
            for (const auto& [from, to] : {std::pair{0, hh_picture::kClearColumn}, std::pair{hh_picture::kClearColumn + 1, 30}})
                EXPECT_TRUE(ShowsWindowRow(row, hh_picture::LayoutTile(frame, row), from, to)) << row;
        EXPECT_TRUE(ShowsSprite(32, 60, 20)) << "the cursor";
        EXPECT_TRUE(ShowsSprite(12, 68, 0)) << "the new mark";
        EXPECT_TRUE(ShowsSprite(12, 142, 3));
        EXPECT_TRUE(ShowsSprite(184, 142, 5));
        EXPECT_TRUE(ShowsSprite(0, 56, 4));
        EXPECT_TRUE(ShowsSprite(224, 56, 5));
        EXPECT_TRUE(ShowsSprite(188, 132, 7)) << "the down arrow";
    }
    hh_picture::Script::At(2).Show();
    {
        SCOPED_TRACE("detail page 1");
        EXPECT_EQ(hh_picture::Register(0), 0x1B40);
        EXPECT_TRUE(ShowsGlyph(58, 6, 358)) << "the name centred on x 60";
        EXPECT_TRUE(ShowsGlyph(128, 4, 341, 3));
        EXPECT_TRUE(ShowsGlyph(22, 145, 342));
        EXPECT_TRUE(ShowsGlyph(86, 145, 354));
        EXPECT_TRUE(ShowsWindowRow(0, hh_picture::LayoutTile(frame, 20)));
        EXPECT_TRUE(hh_picture::Shown().Is(40, 40, 0x1234)) << "the background's own colour";
        EXPECT_TRUE(ShowsSprite(8, 142, 3));
        EXPECT_TRUE(ShowsSprite(72, 142, 5));
        EXPECT_TRUE(ShowsSprite(0, 24, 4));
        EXPECT_TRUE(ShowsSprite(104, 24, 5));
        EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(20)) << "no list cursor";
    }
}

// The list scrolled by one row shows, on every line of its window, what the list drawn
// whole from the same top row shows: rows 0-10 carry names whose glyphs differ between
// neighbours in their lowest coded line too (bit 8 of the code), so that a row drawn over
// the leftovers of another, or a row cut short, reads as another glyph. The whole list is redrawn by R then L
// (a page on and back).
TEST_F(MonsterLibHhPictureTest, AOneRowScrollShowsEveryRowAsTheWholeListDoes) {
    using hh_picture::Beat;
    using hh_picture::kSettle;
    constexpr int kRows = 11;
    auto nameGlyph = [](int row) { return (row % 2 == 0 ? 0x100 : 0x80) + 4 * row; };
    menu_text_font::Strings names;
    for (int row = 0; row < kRows; ++row) {
        EmuMapWrite16(0x02039800 + 2u * BestiaryRowMonster(row), static_cast<uint16_t>(row + 1));
        names[1039 + BestiaryRowMonster(row)] = {static_cast<uint32_t>(nameGlyph(row))};
    }
    ASSERT_TRUE(menu_text_font::RegisterTestText(names));
    graphics_->Bestiary();
    std::vector<Beat> beats = {{0, 2 * kSettle}};
    auto press = [&](uint32_t key, int times) {
        for (int k = 0; k < times; ++k) beats.push_back({key, 2});
        return beats.size() - 1;  // the picture after the last press
    };
    press(kDown, 8);                            // cursor on row 8, the window's last line
    const size_t scrolledDown = press(kDown, 1);  // top 1
    press(kR, 1);
    const size_t wholeFromOne = press(kL, 1);  // top 1, cursor 9, drawn whole
    press(kUp, 8);                             // cursor on row 1, the window's first line
    const size_t scrolledUp = press(kUp, 1);   // top 0
    press(kR, 1);
    const size_t wholeFromZero = press(kL, 1);  // top 0, cursor 0, drawn whole
    beats.push_back({kB, 4});
    Run([](uint32_t) { return MenuRunMonsterLibHh(0, 7); }, 0, beats);

    const struct {
        const char* scroll;
        size_t scrolled, whole;
        int top;
    } cases[] = {{"down", scrolledDown, wholeFromOne, 1}, {"up", scrolledUp, wholeFromZero, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        const composed_picture::Picture& scrolled = hh_picture::Script::At(c.scrolled).shown;
        const composed_picture::Picture& whole = hh_picture::Script::At(c.whole).shown;
        ASSERT_TRUE(scrolled.Drawn());
        ASSERT_TRUE(whole.Drawn());
        for (int i = 0; i < 9; ++i) {
            const int y = 60 + 8 * i;
            EXPECT_TRUE(whole.ShowsGlyph(80, y, nameGlyph(c.top + i))) << "line " << i;
            EXPECT_TRUE(scrolled.ShowsGlyph(80, y, nameGlyph(c.top + i))) << "line " << i;
            EXPECT_EQ(composed_picture::Picture::Text(scrolled.GlyphsIn(0, y, 240, y + 8)),
                      composed_picture::Picture::Text(whole.GlyphsIn(0, y, 240, y + 8)))
                << "line " << i;
        }
        // Pixel for pixel, from the tile row above the first line to the one below the last.
        int differing = 0;
        for (int y = 56; y < 136; ++y)
            for (int x = 0; x < 240; ++x) differing += scrolled.At(x, y) != whole.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

// L and R on a detail page show the page of the row they reach as A on the list opens it:
// nothing of the row before stays, down to the last text lines of the page (the second
// item of the second pair at y 148, the fourth line of the third element list at y 140).
// Row 1's monster (25) has the items 3, 5 and 7 and all eight weak elements; row 2's (27)
// none of either. The items' glyphs have ink in their lowest line, so the last item's
// reaches tile row 19 (y 152). Names run several glyphs wide, as real ones do (an item
// thirteen, an element eight), so the last lines reach past tile column 23 too. Each way
// is played twice.
TEST_F(MonsterLibHhPictureTest, ShoulderKeysShowOnlyTheRowTheyReach) {
    using hh_picture::Beat;
    constexpr int kFull = 25, kEmpty = 27;
    ASSERT_EQ(BestiaryRowMonster(1), kFull);
    ASSERT_EQ(BestiaryRowMonster(2), kEmpty);
    menu_text_font::Strings texts = {{2497, {97}}, {2484, {342}}, {2483, {354}}};
    // A name: its glyph a number of times.
    auto name = [](uint32_t glyph, size_t glyphs) { return std::vector<uint32_t>(glyphs, glyph); };
    // Whether a line of the picture has text ink right of tile column 23.
    auto inkPastColumn23 = [](const composed_picture::Picture& picture, int y) {
        for (int x = 24 * 8; x < composed_picture::kWidth; ++x)
            if (picture.TextValueAt(x, y) != 0) return true;
        return false;
    };
    const int itemGlyph[3][2] = {{3, 284}, {5, 286}, {7, 288}};
    for (const auto& [item, glyph] : itemGlyph) texts[ItemDataRef(item).GetNameMessageId()] = name(glyph, 13);
    for (int m = 2489; m <= 2496; ++m) texts[m] = name(static_cast<uint32_t>(m - 2489 + 0x140), 8);
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    RomImageSandbox::Plant(0x0871BB9C + 4 * kFull, "03030507");
    RomImageSandbox::Plant(0x0871BB9C + 4 * kEmpty, "ffffffff");
    RomImageSandbox::At(0x087379A6 + 32 * kFull + 0x17) = 0xFF;
    EmuMapWrite16(0x02039800 + 2 * kFull, 1);
    EmuMapWrite16(0x02039800 + 2 * kEmpty, 1);
    graphics_->Bestiary();
    const std::vector<Beat> beats = {{0, 2 * hh_picture::kSettle},
                                     {kDown, 2},
                                     {kA, 8},  // 2: row 1, page 1, from the list
                                     {kR, 8},  // 3: row 2
                                     {kL, 8},  // 4: row 1
                                     {kR, 8},  // 5: row 2
                                     {kL, 8},  // 6: row 1
                                     {kA, 8},  // 7: row 1, page 2
                                     {kR, 8},  // 8: row 2
                                     {kL, 8},  // 9: row 1
                                     {kR, 8},  // 10: row 2
                                     {kB, 8},  // the list, on row 2
                                     {kA, 8},  // 12: row 2, page 1, from the list
                                     {kA, 8},  // 13: row 2, page 2
                                     {kB, 4},
                                     {kB, 4}};
    Run([](uint32_t) { return MenuRunMonsterLibHh(0, 7); }, 0, beats);

    const composed_picture::Picture& full1 = hh_picture::Script::At(2).shown;
    ASSERT_TRUE(full1.ShowsGlyph(136, 148, 288)) << "row 1's last item";
    ASSERT_NE(full1.TextValueAt(137, 152), 0) << "its ink in tile row 19";
    ASSERT_TRUE(inkPastColumn23(full1, 152)) << "and past tile column 23";
    ASSERT_TRUE(full1.ShowsGlyph(86, 145, 354)) << "the key label beside it";
    ASSERT_TRUE(hh_picture::Script::At(7).shown.ShowsGlyph(184, 140, 0x140)) << "row 1's last weak element";
    ASSERT_TRUE(inkPastColumn23(hh_picture::Script::At(7).shown, 144)) << "its ink in tile row 18 past tile column 23";
    ASSERT_TRUE(hh_picture::Script::At(12).shown.ShowsGlyph(144, 140, 97)) << "row 2's second pair: none";
    const struct {
        const char* page;
        size_t reached, opened;
    } cases[] = {{"row 2, page 1, by R", 3, 12}, {"row 1, page 1, by L", 4, 2}, {"row 2, page 1, by R again", 5, 12},
                 {"row 1, page 1, by L again", 6, 2}, {"row 2, page 2, by R", 8, 13}, {"row 1, page 2, by L", 9, 7},
                 {"row 2, page 2, by R again", 10, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const composed_picture::Picture& reached = hh_picture::Script::At(c.reached).shown;
        const composed_picture::Picture& opened = hh_picture::Script::At(c.opened).shown;
        ASSERT_TRUE(reached.Drawn());
        EXPECT_EQ(composed_picture::Picture::Text(reached.Glyphs()), composed_picture::Picture::Text(opened.Glyphs()));
        int differing = 0;
        for (int y = 0; y < composed_picture::kHeight; ++y)
            for (int x = 0; x < composed_picture::kWidth; ++x) differing += reached.TextValueAt(x, y) != opened.TextValueAt(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "text pixels that differ from the page opened from the list";
    }
}

TEST(BestiaryTable, EveryMonsterHasOneRow) {
    std::vector<int> monsters;
    for (const BestiaryRow& row : kBestiaryTable) monsters.push_back(row.monster);
    std::sort(monsters.begin(), monsters.end());
    EXPECT_EQ(std::adjacent_find(monsters.begin(), monsters.end()), monsters.end());
}

// Every row as the game's bestiary lists it: monster/background/music, and the flags
// where a row has any (none otherwise).
TEST(BestiaryTable, EveryRowHoldsTheListedMonsterBackgroundMusicAndFlags) {
    const char* const lines[] = {
        "0/8/36, 25/8/36, 27/8/36, 19/9/36, 70/9/36, 77/9/36, 23/0/36, 40/0/36, 92/2/36/0x100A00, 93/2/36/0x100A00, 99/10/36, 46/10/36, 98/10/36, 21/0/36, 168/0/36, 18/0/36",  // rows 0-15
        "11/11/36, 50/11/36, 122/11/36, 134/11/36, 34/13/36, 56/13/36, 57/13/36, 159/19/36, 17/43/36, 113/43/36, 54/10/36/0x100A00, 148/10/36, 245/10/36, 239/9/36, 244/9/36, 24/0/36",  // rows 16-31
        "41/0/36, 47/0/36, 118/0/36, 334/39/36, 1/14/36, 2/14/36, 68/14/36, 90/3/36, 162/3/36, 8/15/36, 14/15/36, 15/15/36, 79/15/36, 186/16/36, 342/16/36, 305/16/20",  // rows 32-47
        "340/31/36, 58/35/36, 89/35/36, 94/35/36, 28/18/26, 101/18/26, 121/18/26, 35/2/36/0x100B00, 42/0/36, 108/0/36, 120/0/36, 140/3/36, 144/3/36, 78/36/36, 83/36/36, 223/36/36",  // rows 48-63
        "82/4/36, 115/24/36, 209/24/36, 61/0/36, 107/0/36, 123/0/36, 129/0/36, 141/0/36, 170/3/36, 232/0/36, 65/29/36, 199/29/36, 203/29/36, 357/29/36, 45/29/36/0x8000000, 71/29/36",  // rows 64-79
        "102/27/36, 117/27/36, 136/27/36, 6/44/26, 175/44/26, 160/30/36, 72/10/36, 110/10/36, 130/10/36/0x100B00, 179/10/36/0x100A00, 229/10/36, 194/0/36, 258/0/36, 29/0/36, 150/0/36, 31/0/36",  // rows 80-95
        "163/0/36, 222/25/36, 184/11/36, 208/11/36, 214/11/36, 238/11/36, 235/11/36, 67/48/26, 227/48/26, 74/21/36, 164/21/36, 12/21/36, 131/21/36, 216/21/36, 32/21/36, 3/21/36",  // rows 96-111
        "361/21/31, 33/5/36, 49/5/36, 114/5/36, 124/5/36, 152/5/36, 178/5/36/0x100A00, 202/5/36, 213/47/36/0x100B00, 230/5/36, 44/4/36, 192/4/36, 225/4/36/0x100A00, 48/5/36, 53/5/36, 60/5/36",  // rows 112-127
        "88/5/36, 95/47/36, 151/47/36, 185/5/36, 195/5/36, 73/26/36, 75/26/36, 139/26/36/0x8000000, 169/26/36, 215/26/36, 211/5/36, 137/5/36, 167/5/36, 219/5/36, 5/38/36, 97/38/36",  // rows 128-143
        "111/38/36, 145/38/36, 16/38/36, 20/11/36, 197/11/36, 142/11/36, 221/11/36, 242/11/36, 126/42/36, 143/42/36, 187/42/36, 9/32/36/0x100C00, 51/32/36/0x100D00, 80/32/36/0x100800, 119/4/36, 146/4/36",  // rows 144-159
        "173/4/36, 204/4/36, 147/42/36, 188/42/36, 191/42/36, 233/42/36, 236/42/36, 241/42/36, 247/42/36, 226/42/36, 38/1/36, 39/1/36, 52/0/36, 59/5/36, 62/47/36, 76/47/36",  // rows 160-175
        "91/5/36, 135/6/36, 153/6/36, 176/6/36, 210/6/36, 156/9/36, 196/9/36, 206/9/36, 231/9/36, 243/9/36, 218/18/36, 248/18/36, 84/17/36, 158/17/36, 180/17/36, 198/17/36",  // rows 176-191
        "201/17/36, 205/17/36, 369/5/36, 43/5/36, 138/5/36, 212/12/36, 103/12/36, 104/12/36, 125/12/36, 220/12/36, 240/12/36, 250/12/36, 4/46/36, 10/46/36, 30/46/36, 133/46/36",  // rows 192-207
        "149/46/36, 157/46/36, 171/46/36, 172/46/36, 177/46/36, 190/46/36, 254/46/36, 69/26/36, 81/26/36, 87/26/36, 109/26/36, 166/26/36, 85/4/36, 306/45/36, 304/45/36, 293/45/36",  // rows 208-223
        "299/45/36, 307/45/36, 313/45/36, 323/45/36, 355/45/36, 356/45/36, 105/10/36, 112/10/36, 116/10/36, 154/10/36, 165/10/36, 181/10/36, 200/10/36, 55/28/36, 7/20/36, 13/20/36",  // rows 224-239
        "22/20/36, 37/40/36, 86/20/36, 106/20/36, 128/22/36, 132/40/36, 155/40/36, 161/29/36, 183/22/36, 189/20/36, 193/20/36, 217/29/36, 224/22/36, 228/40/36, 234/29/36, 237/29/36/0x8000000",  // rows 240-255
        "246/29/36, 249/20/36, 251/20/36, 252/29/36, 253/29/36, 261/29/36, 387/10/36, 396/10/36, 393/10/36, 385/42/36, 392/42/36, 391/38/36/0x100B00, 395/38/36, 389/26/36, 402/26/36, 390/12/36",  // rows 256-271
        "394/12/36, 384/12/36, 388/12/36, 256/9/20/0x20000000, 308/9/20/0x20000100, 100/9/20, 66/2/20, 259/11/20, 333/11/20, 300/13/20, 260/10/20, 262/33/20/0x700000, 341/31/36, 63/18/26, 330/18/20, 263/4/20",  // rows 272-287
        "301/23/34, 265/29/20, 264/29/20, 266/29/20/0x80000, 267/44/20/0x20000400, 319/44/20/0x20040500, 320/44/20/0x20040600, 269/37/20/0x100100, 270/37/20/0x300200, 278/25/20, 302/12/36, 303/48/20, 360/48/20, 275/7/20/0x20000A00, 325/7/20/0x20000B00, 327/7/20/0x20000C00",  // rows 288-303
        "326/7/20/0x20000D00, 174/21/36, 279/21/51, 280/21/31, 365/5/20, 283/55/20/0x100400, 317/55/20/0x100300, 316/55/20/0x300600, 318/55/20/0x300500, 257/38/20/0x20000200, 309/38/20/0x20000300, 284/38/20, 281/42/20, 127/42/20/0x300900, 286/32/20/0x40100700, 324/18/20",  // rows 304-319
        "255/17/36/0x20000E00, 272/17/20, 287/46/20, 288/46/20, 289/46/20, 290/26/20, 359/26/20, 312/17/20/0x80000, 292/26/20, 358/45/20/0x80000, 285/41/20, 291/10/20, 294/10/20, 352/10/20, 353/10/20, 354/10/20",  // rows 320-335
        "339/10/20, 338/26/20, 336/20/20, 329/18/20, 331/12/20, 332/23/20, 337/20/20/0x100B00, 36/4/20, 417/47/20, 418/35/20, 416/28/20, 268/29/20/0x20000700, 321/29/20/0x20000800, 322/29/20/0x20000900, 381/20/20, 274/20/20",  // rows 336-351
        "295/29/51, 296/20/51, 297/22/51, 343/51/88/0x1800000, 344/51/88/0x1800100, 345/51/88/0x1800200, 346/52/89/0x1800300, 347/52/89/0x1800400, 348/52/89/0x1800500, 349/52/89/0x1800600, 350/53/90/0x1800700, 351/53/90/0x1800800, 298/54/96/0x10000000, 386/38/20, 397/38/20, 405/38/20/0x20000F00",  // rows 352-367
        "404/38/20/0x20001000, 403/12/20, 398/12/20, 399/12/20, 401/12/20, 400/12/20, 407/42/20, 408/38/20, 409/38/20, 414/10/20, 411/10/20, 412/10/20, 410/12/20/0x100B00, 413/26/20, 415/25/51/0x10000000, 406/25/51",  // rows 368-383
    };
    int row = 0;
    for (const char* line : lines) {
        for (const char* p = line; *p != '\0';) {
            unsigned monster = 0, background = 0, music = 0, flags = 0;
            int used = 0;
            const int fields = std::sscanf(p, "%u/%u/%u%n/%x%n", &monster, &background, &music, &used, &flags, &used);
            ASSERT_GE(fields, 3) << "row " << row;
            ASSERT_LT(row, kBestiaryRows);
            SCOPED_TRACE(testing::Message() << "row " << row);
            EXPECT_EQ(kBestiaryTable[row].monster, monster);
            EXPECT_EQ(kBestiaryTable[row].background, background);
            EXPECT_EQ(kBestiaryTable[row].music, music);
            EXPECT_EQ(kBestiaryTable[row].flags, fields == 4 ? flags : 0u);
            ++row;
            p += used;
            while (*p == ',' || *p == ' ') ++p;
        }
    }
    EXPECT_EQ(row, kBestiaryRows);
}

}  // namespace
}  // namespace monster_library_hh_test
