// The handheld-style status menu on the keypad: its pages and member change, the command
// list built from the unlocked characters, command slots of the picture-12 member, the
// list's scrolling, and the first frame of each page ignoring keys.
#include "menus/status_menu_hh.h"
#include "menus/menu_runners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"
#include "menus/sprite_objects.h"
#include "sound/sound_bridge.h"
#include "handheld_keypad.h"
#include "hh_picture.h"
#include "menu_text_font.h"
#include "support/rom_image.h"

namespace status_menu_hh_test {
namespace {

constexpr uint32_t kA = 1, kB = 2, kSelect = 4, kUp = 64, kDown = 128, kR = 256, kL = 512;
constexpr uint32_t kCommandRecords = 0x0862A5D8;
constexpr uint32_t kUnlocked = 0x02001EDC;
constexpr uint32_t kTimer0 = 0x02001188;

class StatusMenuHhTest : public HandheldMenuTest<cStatusMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        // Position 0: character 0 (picture 12, the command changer); position 2: character 1.
        Member(0, 0, 12);
        Member(1, 2, 3);
        for (int c = 4; c < 30; ++c) RomImageSandbox::At(kCommandRecords + 2 * c) = 1;  // assignable
    }
    static void Member(int c, int position, int picture) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        RecordOf(c)[1] = static_cast<uint8_t>(picture);
        for (int i = 0; i < 4; ++i) RecordOf(c)[22 + i] = 255;
        Join(c, position);
    }
    static void Unlock(int c, std::vector<int> commands) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        for (size_t i = 0; i < 4; ++i) RecordOf(c)[22 + i] = i < commands.size() ? static_cast<uint8_t>(commands[i]) : 255;
        EmuMapWrite16(kUnlocked, EmuMapRead16(kUnlocked) | 1u << c);
    }
    void Open(uint32_t word) {
        menu_ = std::make_unique<cStatusMenuHh>(word);
        Frame(0);
    }
    std::vector<int> List() const { return std::vector<int>(M().commands, M().commands + M().count); }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    const cStatusMenuHh& M() const { return *menu_; }
    using HandheldMenuTest::M;

    RomImageSandbox rom_;
};

TEST_F(StatusMenuHhTest, TheCommandListTakesTheUnlockedCharactersAssignableCommandsWithRepeats) {
    Unlock(3, {5, 0, 18, 6});   // 0 and 18 are never offered
    Unlock(4, {5, 40, 255});    // 40 is not assignable; 5 again is kept
    Unlock(5, {7});
    RecordOf(5)[0] = 12;        // record byte 0 of 12: left out
    Unlock(6, {8});
    EmuMapWrite16(kUnlocked, EmuMapRead16(kUnlocked) & ~(1u << 6));  // locked again
    Open(0);
    EXPECT_EQ(List(), (std::vector<int>{255, 0, 1, 2, 5, 6, 5}));

    // A full list stops at 32 entries.
    menu_.reset();
    for (int c = 3; c < 14; ++c) Unlock(c, {4, 5, 6, 7});
    Open(0);
    EXPECT_EQ(M().count, 32);
}

TEST_F(StatusMenuHhTest, PagesChangeMembersAndBLeavesForTheMainMenu) {
    Open(0);
    EXPECT_EQ(last_, 0x01000000u);
    EXPECT_EQ(EmuMapRead16(0x04000008), 0x0F09);
    EXPECT_EQ(M().sprites->objects[19].used, 1) << "the command-change mark for picture 12";
    Press(kA);
    EXPECT_EQ(M().stateWord, kStatusHhPage2);
    Press(kR);
    EXPECT_EQ(M().position, 2) << "the empty position 1 is skipped";
    EXPECT_EQ(M().stateWord, kStatusHhPage2) << "a member change keeps page 2";
    Press(kR);
    EXPECT_EQ(M().position, 0);
    Press(kL);
    EXPECT_EQ(M().position, 2);
    Press(kA);
    ASSERT_EQ(M().stateWord, kStatusHhPage1);
    Press(kSelect);
    EXPECT_EQ(M().stateWord, kStatusHhPage1) << "Select only for picture 12";
    Press(kB);
    EXPECT_EQ(last_, 0x02010000u);
}

TEST_F(StatusMenuHhTest, TheFirstFrameOfAPageIgnoresKeysAndTheTimerEndsTheMenu) {
    Open(0);
    Frame(kA);
    ASSERT_EQ(M().stateWord, kStatusHhPage2);
    Frame(kB);  // page 2 is drawn in this frame: the key is not read
    EXPECT_EQ(M().stateWord, kStatusHhPage2);
    Frame(0);
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    Frame(0);
    EXPECT_EQ(last_, 0x02000000u);
}

TEST_F(StatusMenuHhTest, ASlotTakesTheChosenCommandOr255AndCommand18IsRefused) {
    RecordOf(0)[22] = 18;
    RecordOf(0)[23] = 4;
    Unlock(3, {9});
    Open(0);
    Press(kSelect);
    ASSERT_EQ(M().stateWord, kStatusHhSlots);
    Frame(0);
    for (int e : {14, 16, 17}) EXPECT_EQ(M().sprites->objects[e].used, 0) << "object " << e << " hidden with the slots";
    Press(kA);
    EXPECT_EQ(LastEffect(), 358) << "slot 0 holds command 18";
    EXPECT_EQ(M().stateWord, kStatusHhSlots);
    Press(kUp);
    EXPECT_EQ(M().SlotCursor(), 3) << "the slots wrap";
    Press(kDown);
    Press(kDown);
    ASSERT_EQ(M().SlotCursor(), 1);
    Press(kA);
    ASSERT_EQ(M().stateWord, kStatusHhList);
    Frame(0);
    for (int i = 0; i < 4; ++i) Press(kDown);
    Press(kA);
    EXPECT_EQ(RecordOf(0)[23], 9);
    EXPECT_EQ(M().stateWord, kStatusHhSlots);
    Frame(0);
    Press(kA);
    Frame(0);
    Press(kA);  // entry 0 of the list: 255 empties the slot
    EXPECT_EQ(RecordOf(0)[23], 255);
}

TEST_F(StatusMenuHhTest, ALongListScrollsAndAShortOneNeverDoes) {
    Open(0);
    Press(kSelect);
    Frame(0);
    Press(kA);
    Frame(0);
    ASSERT_EQ(M().stateWord, kStatusHhList);
    for (int i = 0; i < 6; ++i) Press(kDown);
    EXPECT_EQ(M().listCursor, 3) << "four commands: the cursor stops at the last";
    EXPECT_EQ(M().listTop, 0);
    EXPECT_EQ(M().sprites->objects[11].used, 0);
    Press(kB);

    menu_.reset();
    for (int c = 3; c < 6; ++c) Unlock(c, {4, 5, 6, 7});  // sixteen commands in all
    Open(0);
    Press(kSelect);
    Frame(0);
    Press(kA);
    Frame(0);
    for (int i = 0; i < 9; ++i) Press(kDown);
    ASSERT_EQ(M().listCursor, 9);
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kStatusHhScroll);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(0x04000016), 4);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(0x04000016), 0);
    EXPECT_EQ(M().listTop, 1);
    EXPECT_EQ(M().stateWord, kStatusHhList);
    for (int i = 0; i < 9; ++i) Press(kUp);
    ASSERT_EQ(M().listCursor, 1);
    Frame(kUp);
    ASSERT_EQ(M().stateWord, kStatusHhScroll);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(0x04000016), 251);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(0x04000016), 0);
    EXPECT_EQ(M().listTop, 0);
}

TEST_F(StatusMenuHhTest, ThePagesDrawTheTitleAndThePicture12Texts) {
    ASSERT_TRUE(menu_text_font::RegisterTestText({{5, {30}}, {212, {31}}, {210, {32}}, {213, {33}}, {209, {34}}}));
    const auto drawn = [] { return menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21); };
    const auto has = [](const std::vector<menu_text_font::Drawn>& d, int code, int x, int y) {
        return std::any_of(d.begin(), d.end(), [&](const menu_text_font::Drawn& g) {
            return g.code == code && (x < 0 || g.x == x) && g.y == y;
        });
    };
    Open(0);
    std::vector<menu_text_font::Drawn> page = drawn();
    EXPECT_TRUE(has(page, 30, -1, 12)) << "the title";
    EXPECT_TRUE(has(page, 31, 160, 133));
    EXPECT_TRUE(has(page, 32, 178, 144));
    EXPECT_TRUE(has(page, 34, 136, 71)) << "the command list's heading";
    Press(kSelect);
    page = drawn();
    EXPECT_TRUE(has(page, 33, 160, 133)) << "the command page's line";
    Press(kSelect);
    Press(kR);
    Frame(0);
    page = drawn();
    EXPECT_FALSE(has(page, 31, 160, 133)) << "another picture: no command-change line";
    EXPECT_TRUE(has(page, 32, 178, 144));
    menu_text_font::UnregisterText();
}

// The menu as the program runs it: its runner through real host frames, keys pressed at
// the frames' ends, and what the player sees read from the composed picture.
class StatusMenuHhPictureTest : public hh_picture::PictureTest<StatusMenuHhTest> {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        // Title 5, lines 210, 212, 213, heading 209, experience label 84, row mark 61, the
        // names of commands 0-2 (346-348) and of the helmet; codes below 359 are glyphs.
        ASSERT_TRUE(menu_text_font::RegisterTestText({{5, {200}},
                                                      {210, {201}},
                                                      {212, {202}},
                                                      {213, {203}},
                                                      {209, {204}},
                                                      {84, {205}},
                                                      {61, {206}},
                                                      {346, {207}},
                                                      {347, {208}},
                                                      {348, {209}},
                                                      {ItemDataRef(kHelmet).GetNameMessageId(), {210}}}));
    }
    void TearDown() override {
        PictureTest::TearDown();
        menu_text_font::UnregisterText();
    }
    static constexpr int kHelmet = 120;
};

TEST_F(StatusMenuHhPictureTest, TheRunnerShowsBothPagesTheCommandSlotsAndTheList) {
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    Name(0, "S");
    RecordOf(0)[20] = 0x04;      // one status icon: icon 4
    RecordOf(0)[33] = kHelmet;  // equipment row 2
    graphics_->Figure(12);
    EXPECT_EQ(Run(&MenuRunStatusHh, 0,
                  {{0, kSettle},        // 0: page 1
                   {kA, kSettle},       // 1: page 2
                   {kA, kSettle},       // 2: page 1
                   {kSelect, kSettle},  // 3: the command slots
                   {kA, kSettle},       // 4: the command list
                   {kB, kSettle},
                   {kSelect, kSettle},
                   {kB, 0}}),
              0x02010000u);

    // Page 1: title (alignment 2: centred), summary, experience, the row marks, the
    // command heading and the picture-12 lines; the page mark, the shoulder arrows, the
    // command-change mark and the status icon; the frame of the menu's layout.
    hh_picture::Script::At(0).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x3740);
    EXPECT_TRUE(ShowsGlyph(198 - menu_text_font::kGlyphWidth / 2, 12, 200, 1));
    EXPECT_TRUE(ShowsGlyph(16, 8, Letter('S')));
    EXPECT_TRUE(ShowsGlyph(56, 42, 205, 1));
    EXPECT_TRUE(ShowsGlyph(92 + 18, 72 + 48, 206));
    EXPECT_TRUE(ShowsGlyph(92 + 18, 72 + 64, 206));
    EXPECT_TRUE(ShowsGlyph(136, 71, 204, 1));
    EXPECT_TRUE(ShowsGlyph(160, 133, 202));
    EXPECT_TRUE(ShowsGlyph(178, 144, 201));
    EXPECT_TRUE(ShowsSprite(164, 142, 3));
    EXPECT_TRUE(ShowsSprite(0, 0, 6));
    EXPECT_TRUE(ShowsSprite(224, 0, 8));
    EXPECT_TRUE(ShowsSprite(156, 124, 11));
    EXPECT_TRUE(ShowsSprite(96, 4, 16 * hh_picture::kSlot1TileBlock + 4));
    EXPECT_TRUE(hh_picture::ShowsFigure(8, 23, 12)) << "the member's figure";
    for (int row : {0, 8, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(6, row))) << row;

    // Page 2: the equipment block and the window rows from layout row 32.
    hh_picture::Script::At(1).Show();
    EXPECT_TRUE(ShowsGlyph(40 + 52, 76 + 20, 210)) << "the helmet";
    EXPECT_TRUE(ShowsGlyph(178, 144, 201));
    EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(11)) << "no command-change mark";
    EXPECT_TRUE(ShowsWindowRow(7, LayoutTile(6, 7)));
    for (int row : {8, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(6, 32 + row - 8))) << row;
    hh_picture::Script::At(2).Show();
    for (int row : {8, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(6, row))) << row;

    // The command slots: the list of commands on the list layer inside window 0 (its
    // first entry, the empty command, drawn as nothing), the slot hand, the window rows
    // from layout row 20.
    hh_picture::Script::At(3).Show();
    EXPECT_TRUE(ShowsGlyph(160, 133, 203));
    EXPECT_TRUE(ShowsGlyph(24, 72 + 8, 207));
    EXPECT_TRUE(ShowsGlyph(24, 72 + 16, 208));
    EXPECT_TRUE(ShowsGlyph(24, 72 + 24, 209));
    EXPECT_TRUE(ShowsSprite(128, 84, 20));
    EXPECT_TRUE(ShowsSprite(156, 124, 11));
    EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(3)) << "no page mark";
    for (int row : {8, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(6, 20 + row - 8))) << row;

    // The list: the list hand on its first row.
    hh_picture::Script::At(4).Show();
    EXPECT_TRUE(ShowsGlyph(24, 72 + 8, 207));
    EXPECT_TRUE(ShowsSprite(8, 72, 20));
}

}  // namespace
}  // namespace status_menu_hh_test
