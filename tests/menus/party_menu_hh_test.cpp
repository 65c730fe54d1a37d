// The handheld-style party menu on the keypad: groups read from and written back to the
// party bytes, the pool, locked characters, the notice for an empty group, the detail
// pages, and the order mode's list handed back as the 12-entry result.
#include "menus/party_menu_hh.h"
#include "menus/menu_runners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/sprite_objects.h"
#include "sound/sound_bridge.h"
#include "handheld_keypad.h"
#include "hh_picture.h"
#include "menu_text_font.h"
#include "support/rom_image.h"

namespace party_menu_hh_test {
namespace {

constexpr uint32_t kA = 1, kB = 2, kStart = 8, kRight = 16, kLeft = 32, kUp = 64, kDown = 128;
constexpr uint32_t kRequestMask = 0x02000202;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr int kPartyNumberOffset = 1781;

class PartyMenuHhTest : public HandheldMenuTest<cPartyMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
    }
    // Character c offered with party number n at position s, other bits kept as given.
    static void Offer(int c, int n, int s, uint8_t extra = 0) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        *BlockAt(592 + c) = static_cast<uint8_t>(0x40 | extra | s << 3 | n);
    }
    void Open(uint32_t word) {
        menu_ = std::make_unique<cPartyMenuHh>(word);
        Frame(0);
    }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    static uint8_t PartyByte(int c) { return *BlockAt(592 + c); }
    std::vector<int> Pool() const { return std::vector<int>(menu_->pool, menu_->pool + cPartyMenuHh::kPool); }
    std::vector<int> Slots() const { return std::vector<int>(menu_->slots, menu_->slots + cPartyMenuHh::kSlots); }
    // Moves the formation cursor down into the group grid, then `right` columns right.
    void ToGrid(int right) {
        Press(kDown);
        Press(kDown);
        for (int i = 0; i < right; ++i) Press(kRight);
    }
};

TEST_F(PartyMenuHhTest, GroupsAndPoolComeFromThePartyBytes) {
    Offer(0, 1, 0);
    Offer(1, 1, 1);
    Offer(2, 2, 2);
    Offer(3, 0, 0);  // no party: pool
    Offer(4, 3, 0);  // above the two groups: pool
    Offer(5, 4, 1);  // 4 counts as 3: pool
    RecordOf(6)[0] = 6;  // not offered (no bit 6)
    Open(1);
    EXPECT_EQ(last_, 0x01000000u);
    EXPECT_EQ(M().stateWord, kPartyFormation);
    EXPECT_EQ(EmuMapRead16(0x04000000), 0x1540) << "the start-up list reached the registers";
    EXPECT_EQ(EmuMapRead16(0x04000050), 0x04C4);
    const int e = 255;
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, e, e, e, e, 2, e, e, e, e, e}));
    EXPECT_EQ(Pool(), (std::vector<int>{3, 4, 5, e, e, e, e, e, e, e, e, e, e, e}));
    EXPECT_EQ(M().poolCount, 3);
    // The character under the cursor is shown in entry 26 at (20, 30).
    EXPECT_EQ(M().CursorCharacter(), 3);
    EXPECT_EQ(M().sprites->objects[26].used, 1);
    EXPECT_EQ(M().sprites->objects[26].x, 20);
    // Its small figure stands in the pool; group 1's slot 2 figure at (100, 132).
    EXPECT_EQ(M().sprites->objects[64 + 3].x, 20);
    EXPECT_EQ(M().sprites->objects[64 + 3].y, 76);
    EXPECT_EQ(M().sprites->objects[64 + 2].x, 100);
    EXPECT_EQ(M().sprites->objects[64 + 2].y, 132);

    // Operand bit 7: every offered character starts in the pool, in id order.
    menu_.reset();
    Open(0x81);
    EXPECT_EQ(Pool(), (std::vector<int>{0, 1, 2, 3, 4, 5, e, e, e, e, e, e, e, e}));
    EXPECT_EQ(Slots(), std::vector<int>(12, e));
}

TEST_F(PartyMenuHhTest, TheGridMapsPositionsToSlotsAndTheCursorMovesBetweenPoolAndGrid) {
    for (int code = 0; code < 3; ++code) {
        cPartyMenuHh menu(static_cast<uint32_t>(code));
        const std::vector<std::vector<int>> expected = {
            {0, 1, 2, 3}, {0, 1, 4, 5, 2, 3, 6, 7}, {0, 1, 4, 5, 8, 9, 2, 3, 6, 7, 10, 11}};
        for (int p = 0; p < 4 * (code + 1); ++p) EXPECT_EQ(menu.SlotOfGridPosition(p), expected[code][p]) << code << ":" << p;
        EXPECT_EQ(menu.SlotOfGridPosition(4 * (code + 1)), -1);
    }

    Offer(0, 1, 0);
    Open(2);  // three groups
    for (int i = 0; i < 6; ++i) Press(kRight);
    EXPECT_EQ(M().ListCursor(), 6) << "the column stops at 6";
    Press(kDown);
    EXPECT_EQ(M().ListCursor(), 13) << "the second pool row";
    EXPECT_EQ(M().shownPage, 1);
    Press(kDown);
    EXPECT_EQ(M().ListCursor(), 14);
    EXPECT_EQ(M().gridCursor, 5) << "pool column 6 lands on grid column 5 with three groups";
    EXPECT_EQ(LastEffect(), 356);
    Press(kDown);
    EXPECT_EQ(M().gridCursor, 11);
    Press(kDown);
    EXPECT_EQ(M().gridCursor, 11) << "clamped";
    Press(kUp);
    Press(kUp);
    EXPECT_EQ(M().ListCursor(), 6 + 7) << "up from grid column 5 to the second pool row's column 6";
}

TEST_F(PartyMenuHhTest, FormingGroupsWritesThePartyBytesAndPartyNumberOne) {
    Offer(0, 1, 0, 0x20);  // back row bit kept
    Offer(1, 0, 0);
    Offer(2, 0, 0);
    *BlockAt(kPartyNumberOffset) = 3;
    Open(1);
    // Pick pool entry 1 (character 2) and put it in the second group's first slot.
    Press(kRight);
    Press(kA);
    EXPECT_EQ(M().pickFlags, 1);
    ToGrid(1);  // pool column 1 lands on grid column 1 with two groups
    ASSERT_EQ(M().SlotOfGridPosition(M().gridCursor), 4);
    Press(kA);
    EXPECT_EQ(M().slots[4], 2);
    EXPECT_EQ(M().pool[1], 255);
    EXPECT_EQ(M().pickFlags, 0);
    Press(kStart);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(last_, 0x02000000u) << "the menu system ends";
    EXPECT_EQ(PartyByte(0), 0x40 | 0x20 | 0 << 3 | 1);
    EXPECT_EQ(PartyByte(2), 0x40 | 0 << 3 | 2);
    EXPECT_EQ(PartyByte(1), 0x40) << "left in the pool: no party";
    EXPECT_EQ(*BlockAt(kPartyNumberOffset), 1);
}

TEST_F(PartyMenuHhTest, AnEmptyGroupShowsTheNoticeAndWritesNothing) {
    Offer(0, 1, 0);
    Offer(1, 0, 0);
    Open(1);
    Press(kStart);
    EXPECT_EQ(M().stateWord, kPartyNotice);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(EmuMapRead16(0x0400004C), 0) << "no mosaic for the notice";
    Press(kLeft);
    EXPECT_EQ(M().stateWord, kPartyFormation) << "any key closes the notice";
    EXPECT_EQ(PartyByte(1), 0x40);
    // B with nothing picked ends like Start; B with a pick only cancels it.
    Press(kA);
    ASSERT_EQ(M().pickFlags, 1);
    Press(kB);
    EXPECT_EQ(M().pickFlags, 0);
    EXPECT_EQ(M().stateWord, kPartyFormation);
    Press(kB);
    EXPECT_EQ(M().stateWord, kPartyNotice);
}

TEST_F(PartyMenuHhTest, LockedCharactersChangeGroupsButNeverLeaveThem) {
    Offer(0, 1, 0);
    Offer(1, 2, 0);
    Offer(2, 0, 0);
    EmuMapWrite16(kRequestMask, 1 << 0);  // character 0 locked
    Open(1);
    // A pool character cannot take the locked one's place.
    Press(kA);
    ToGrid(0);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(M().slots[0], 0);
    EXPECT_EQ(M().pickFlags, 1) << "the pick is kept";
    Press(kB);
    // The locked character cannot go to the pool.
    Press(kA);  // pick grid 0 (character 0)
    Press(kUp);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(M().slots[0], 0);
    Press(kB);
    // But it swaps with the second group.
    Press(kDown);
    Press(kA);
    Press(kRight);
    Press(kRight);
    Press(kA);
    EXPECT_EQ(M().slots[0], 1);
    EXPECT_EQ(M().slots[4], 0);
}

TEST_F(PartyMenuHhTest, APickedEntryConfirmedOpensItsPagesAndTheTimerNeverEnds) {
    ASSERT_TRUE(menu_text_font::RegisterTestText({{5, {23}}}));
    Offer(0, 1, 0);
    EmuMapWrite8(kTimer0, 0x10);  // countdown timer 0 active and run out
    EmuMapWrite16(kTimer0 + 1, 0);
    Open(0);
    Frame(0);
    EXPECT_FALSE(Ended());
    ToGrid(0);
    Press(kA);
    Press(kA);
    EXPECT_EQ(M().stateWord, kPartyStatusPage);
    Frame(0);
    EXPECT_EQ(M().sprites->objects[5].used, 0) << "the cursor hides on the detail pages";
    {
        const std::vector<menu_text_font::Drawn> drawn = menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const menu_text_font::Drawn& g) {
            return g.code == 23 && g.y == 12 && g.colourSet == 1;
        })) << "the status page's title, in colour 1";
    }
    EXPECT_EQ(M().sprites->objects[14].used, 1);
    Press(kA);
    EXPECT_EQ(M().stateWord, kPartyEquipmentPage);
    Press(kA);
    EXPECT_EQ(M().stateWord, kPartyStatusPage);
    Press(kB);
    EXPECT_EQ(M().stateWord, kPartyFormation);
    Frame(0);
    EXPECT_EQ(M().sprites->objects[5].used, 1);
    // An empty place picked twice is refused.
    Press(kRight);
    Press(kA);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(M().stateWord, kPartyFormation);
    menu_text_font::UnregisterText();
}

class PartyOrderTest : public PartyMenuHhTest {
protected:
    std::vector<int> Result() const {
        std::vector<int> r;
        for (int i = 0; i < 12; ++i) r.push_back(MenuGameData::Get()->GetResultWord(i));
        return r;
    }
    void Row(int r) {
        while (M().ListCursor() != r) Press(kDown);
    }
};

TEST_F(PartyOrderTest, EndingWithoutChoicesGivesThePoolInIdOrder) {
    Offer(1, 1, 0);
    Offer(4, 2, 0);
    Offer(7, 0, 0);  // no party number: not a candidate
    Offer(9, 3, 1);
    Open(3);
    EXPECT_EQ(M().stateWord, kPartyOrder);
    Press(kStart);
    EXPECT_EQ(M().ListCursor(), cPartyMenuHh::kEndButton);
    Press(kA);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(last_, 0x02000000u);
    const int e = 255;
    EXPECT_EQ(Result(), (std::vector<int>{1, 4, 9, e, e, e, e, e, e, e, e, e}));
}

TEST_F(PartyOrderTest, ChosenEntriesComeFirstAndEmptyRowsAreRefused) {
    Offer(1, 1, 0);
    Offer(4, 2, 0);
    Offer(9, 3, 1);
    Open(3);
    Row(2);
    Press(kA);
    EXPECT_EQ(M().slots[0], 9);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358) << "already chosen";
    Row(5);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358) << "an empty row while an entry is unchosen";
    // B steps back to the last chosen entry and clears it.
    Press(kB);
    EXPECT_EQ(M().slots[0], 255);
    EXPECT_EQ(M().gridCursor, 0);
    Row(2);
    Press(kA);
    Row(0);
    Press(kA);
    EXPECT_EQ(M().slots[1], 1);
    Press(kStart);
    Press(kA);
    ASSERT_TRUE(Ended());
    const int e = 255;
    EXPECT_EQ(Result(), (std::vector<int>{9, 1, 4, e, e, e, e, e, e, e, e, e}));
}

TEST_F(PartyOrderTest, FourteenCandidatesListTwelveAndTheLastTwoNeverEnter) {
    for (int c = 0; c < 14; ++c) Offer(c, 1 + c % 3, c % 4);
    Open(3);
    EXPECT_EQ(M().poolCount, 14);
    for (int r = 0; r < 12; ++r) {
        Row(r);
        Press(kA);
    }
    EXPECT_EQ(M().gridCursor, 12);
    Row(0);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358);
    Press(kStart);
    Press(kA);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Result(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(PartyOrderTest, TheCursorWrapsOverRowsAndButtons) {
    Offer(0, 1, 0);
    Open(3);
    Press(kUp);
    EXPECT_EQ(M().ListCursor(), cPartyMenuHh::kResetButton);
    Press(kRight);
    EXPECT_EQ(M().ListCursor(), cPartyMenuHh::kEndButton);
    EXPECT_EQ(M().sprites->objects[5].x, 148);
    Press(kDown);
    EXPECT_EQ(M().ListCursor(), 0);
    Press(kRight);
    EXPECT_EQ(M().ListCursor(), 0) << "Right on a row does nothing";
    Press(kUp);
    Press(kUp);
    EXPECT_EQ(M().ListCursor(), 11);
}

TEST_F(PartyOrderTest, TheListsGreyChosenCandidatesAndNameTheOrder) {
    ASSERT_TRUE(menu_text_font::RegisterTestText({{247, {20}}, {111, {21}}, {140, {22}}}));
    Offer(1, 1, 0);
    Offer(4, 2, 0);
    RecordOf(1)[2] = 'A';
    RecordOf(4)[2] = 'D';
    Open(3);
    Row(1);
    Press(kA);
    const int a = static_cast<int>(menu_text_font::kAsciiBase) + 'A' - 32;
    const int d = static_cast<int>(menu_text_font::kAsciiBase) + 'D' - 32;
    const std::vector<menu_text_font::Drawn> drawn = menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21);
    auto has = [&](menu_text_font::Drawn g) { return std::find(drawn.begin(), drawn.end(), g) != drawn.end(); };
    EXPECT_TRUE(has({52, 32, a, 0})) << "an unchosen candidate in plain colours";
    EXPECT_TRUE(has({52, 40, d, 2})) << "a chosen one greyed";
    EXPECT_TRUE(has({168, 32, d, 0})) << "the first place of the order";
    EXPECT_TRUE(has({48, 144, 21, 0}) && has({164, 144, 22, 0})) << "the button labels";
    menu_text_font::UnregisterText();
}

// The menu as the program runs it: its runner through real host frames, keys pressed at
// the frames' ends, and what the player sees read from the composed picture.
class PartyMenuHhPictureTest : public hh_picture::PictureTest<PartyMenuHhTest> {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        // Titles 40 and 5, the two- and three-group lines 242 and 243, the order line 247,
        // the buttons 111 and 140, the page line 210, the one-group notice 244; codes below
        // 359 are glyphs.
        ASSERT_TRUE(menu_text_font::RegisterTestText(
            {{40, {200}}, {242, {201}}, {247, {202}}, {111, {203}}, {140, {204}}, {5, {205}}, {210, {206}}, {243, {207}}, {244, {208}}}));
    }
    void TearDown() override {
        PictureTest::TearDown();
        menu_text_font::UnregisterText();
    }
    // Window row `row` of the formation screen: group g's frame (entries 390 + 10 g of the
    // party screen map, rows 30 entries apart, each showing window-style tile entry mod
    // 63) in columns 10 g to 10 g + 9 of rows 13-19, the layout's row 27 onward beside them.
    static ::testing::AssertionResult ShowsGroupFrames(int row, int groups) {
        for (int c = 0; c < 30; ++c) {
            const int tile = c < 10 * groups ? (390 + 10 * (c / 10) + 30 * (row - 13) + c % 10) % 63
                                             : hh_picture::LayoutTile(11, 27 + row - 13);
            if (::testing::AssertionResult shown = hh_picture::ShowsWindowRow(row, tile, c, c + 1); !shown)
                return ::testing::AssertionFailure() << "column " << c << ": " << shown.message();
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PartyMenuHhPictureTest, TheRunnerShowsTheFormationTheDetailPagesAndTheOrderLists) {
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    Offer(0, 1, 0);
    Offer(1, 2, 1);
    Offer(2, 0, 0);  // the pool
    // Characters 0 and 2 walk with figure sheets 0 and 2, whose first tile is filled with
    // value 1 and 3.
    RecordOf(2)[1] = 2;
    RomImageSandbox rom;
    for (uint32_t sheet : {0u, 2u})
        for (uint32_t i = 0; i < 32; ++i)
            RomImageSandbox::At(0x08760000 + 0x16A0 * sheet + 32 * 30 + i) = static_cast<uint8_t>(0x11 * (1 + sheet));
    graphics_->Figure(2);
    Name(0, "P");
    Name(1, "Q");
    Name(2, "R");
    EXPECT_EQ(Run(&MenuRunPartyHh, 1,
                  {{0, kSettle},      // 0: the formation screen, two groups
                   {kA, kSettle},     // 1: pool entry 0 picked
                   {kA, kSettle},     // 2: confirmed: its status page
                   {kA, kSettle},     // 3: its equipment page
                   {kB, kSettle},     // 4: the formation again
                   {kStart, 0}}),
              0x02000000u);

    // The formation: the title (alignment 2: centred), the line of the group count, the
    // character under the cursor; the cursor on the pool's first place and the arrow to
    // the pool's second page; the layout above, the group frames in rows 13-19.
    hh_picture::Script::At(0).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x1540);
    EXPECT_TRUE(ShowsGlyph(198 - menu_text_font::kGlyphWidth / 2, 8, 200, 1));
    EXPECT_TRUE(ShowsGlyph(8, 8, 201));
    EXPECT_TRUE(ShowsGlyph(64, 32, Letter('R')));
    EXPECT_TRUE(ShowsSprite(4, 80, 20));
    EXPECT_TRUE(ShowsSprite(116, 100, 14));
    // The small figures: character 2 in the pool's first place, character 0 in group 0's
    // first slot.
    EXPECT_TRUE(hh_picture::ShowsSmallFigure(20, 76, 3));
    EXPECT_TRUE(hh_picture::ShowsSmallFigure(20, 108, 1));
    EXPECT_TRUE(hh_picture::ShowsFigure(20, 30, 2)) << "the figure of the character under the cursor";
    for (int row : {0, 12}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(11, row))) << row;
    for (int row : {13, 19}) EXPECT_TRUE(ShowsGroupFrames(row, 2)) << row;

    // The status page of character 2: window layout 6, title 5, the summary, the page
    // line, the page mark; then the equipment page's rows from layout row 32.
    hh_picture::Script::At(2).Show();
    EXPECT_TRUE(ShowsGlyph(198 - menu_text_font::kGlyphWidth / 2, 12, 205, 1));
    EXPECT_TRUE(ShowsGlyph(16, 8, Letter('R')));
    EXPECT_TRUE(ShowsGlyph(178, 144, 206));
    EXPECT_TRUE(ShowsSprite(164, 142, 3));
    EXPECT_TRUE(hh_picture::ShowsFigure(8, 23, 2)) << "its figure";
    EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(20)) << "no cursor";
    EXPECT_TRUE(hh_picture::ShowsNoSmallFigure(1) && hh_picture::ShowsNoSmallFigure(3)) << "no small figures";
    for (int row : {0, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(6, row))) << row;
    hh_picture::Script::At(3).Show();
    EXPECT_TRUE(ShowsGlyph(178, 144, 206));
    EXPECT_TRUE(ShowsWindowRow(8, LayoutTile(6, 32)));
    hh_picture::Script::At(4).Show();
    EXPECT_TRUE(ShowsWindowRow(0, LayoutTile(11, 0)));
    for (int row : {13, 19}) EXPECT_TRUE(ShowsGroupFrames(row, 2)) << row;
    EXPECT_TRUE(ShowsSprite(4, 80, 20));

    // Order mode: the numbered candidates and the order, the buttons, the cursor on row
    // 0; the layout's rows from row 20 in screen rows 3 onward.
    EXPECT_EQ(Run(&MenuRunPartyHh, 3,
                  {{0, kSettle},       // 0: the lists
                   {kA, kSettle},      // 1: row 0 chosen
                   {kStart, kSettle},  // 2: the cursor on the end button
                   {kA, 0}}),
              0x02000000u);
    hh_picture::Script::At(0).Show();
    EXPECT_TRUE(ShowsGlyph(198 - menu_text_font::kGlyphWidth / 2, 8, 200, 1));
    EXPECT_TRUE(ShowsGlyph(8, 8, 202));
    EXPECT_TRUE(ShowsGlyph(24 + 6, 32, '1'));
    EXPECT_TRUE(ShowsGlyph(52, 32, Letter('P')));
    EXPECT_TRUE(ShowsGlyph(52, 40, Letter('Q')));
    EXPECT_TRUE(ShowsGlyph(140 + 6, 32, '1'));
    EXPECT_TRUE(ShowsGlyph(48, 144, 203));
    EXPECT_TRUE(ShowsGlyph(164, 144, 204));
    EXPECT_TRUE(ShowsSprite(36, 32, 20));
    EXPECT_TRUE(ShowsWindowRow(2, LayoutTile(11, 2)));
    for (int row : {3, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(11, 20 + row - 3))) << row;
    hh_picture::Script::At(1).Show();
    EXPECT_TRUE(ShowsGlyph(52, 32, Letter('P'), 2)) << "chosen: greyed";
    EXPECT_TRUE(ShowsGlyph(168, 32, Letter('P'))) << "first in the order";
    hh_picture::Script::At(2).Show();
    EXPECT_TRUE(ShowsSprite(148, 144, 20));

    // Three groups: three frames side by side.
    Offer(2, 3, 0);
    EXPECT_EQ(Run(&MenuRunPartyHh, 2, {{0, kSettle}, {kStart, 0}}), 0x02000000u);
    hh_picture::Script::At(0).Show();
    EXPECT_TRUE(ShowsGlyph(8, 8, 207));
    for (int row : {13, 19}) EXPECT_TRUE(ShowsGroupFrames(row, 3)) << row;

    // One group left empty: the notice over the title rows, the formation behind it.
    Offer(0, 0, 0);
    Offer(1, 0, 0);
    Offer(2, 0, 0);
    EXPECT_EQ(Run(&MenuRunPartyHh, 0,
                  {{0, kSettle},
                   {kStart, kSettle},  // 1: the notice
                   {kA, kSettle},      // 2: the formation again
                   {kA, 4},            // pool entry 0 picked,
                   {kDown, 4},
                   {kDown, 4},
                   {kA, kSettle},  // 6: and put into group 0
                   {kStart, 0}}),
              0x02000000u);
    hh_picture::Script::At(1).Show();
    EXPECT_TRUE(ShowsGlyph(198 - menu_text_font::kGlyphWidth / 2, 8, 200, 1));
    EXPECT_TRUE(ShowsGlyph(8, 8, 208));
    EXPECT_TRUE(ShowsSprite(4, 80, 20));
    for (int row : {13, 19}) EXPECT_TRUE(ShowsGroupFrames(row, 1)) << row;
    hh_picture::Script::At(6).Show();
    EXPECT_TRUE(hh_picture::ShowsSmallFigure(20, 108, 1)) << "character 0's figure in group 0";
    EXPECT_TRUE(ShowsSprite(4, 112, 20)) << "the cursor on the grid's first place";
}

}  // namespace
}  // namespace party_menu_hh_test
