// The handheld-style equipment menu on the keypad: the overview, the command grid and its
// key rules, equipping from a scrolling, paging candidate list, refusals, the optimum and
// removals with an inventory that cannot take the items back, and the equipment texts.
#include "menus/equip_menu_hh.h"
#include "menus/menu_runners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/sprite_objects.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"
#include "handheld_keypad.h"
#include "hh_picture.h"
#include "menu_text_font.h"
#include "support/rom_image.h"

namespace equip_menu_hh_test {
namespace {

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kUp = 64, kDown = 128, kR = 256, kL = 512;
constexpr uint32_t kItems = 0x0862CC64;
constexpr uint32_t kBg1Vofs = 0x04000016;
constexpr int kHelmets = 100;  // items 100-109 are helmets character 0 may wear
constexpr int kWornHelmet = 120;
constexpr int kShield = 130, kSecondShield = 131;

class EquipMenuHhTest : public HandheldMenuTest<cEquipMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        for (int k = 31; k < 37; ++k) RecordOf(0)[k] = 0xFF;
        Join(0, 0);
        for (int id = kHelmets; id < kHelmets + 10; ++id) Item(id, 4);
        Item(kWornHelmet, 4);
        Item(kShield, 3);
        Item(kSecondShield, 3);
    }
    static void Item(int id, int kind) {
        RomImageSandbox::At(kItems + 30 * id) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(kItems + 30 * id + 1) = 1;  // character 0 may equip it
    }
    void Open(uint32_t word) {
        menu_ = std::make_unique<cEquipMenuHh>(word);
        Frame(0);
    }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    static int Worn(int type) { return MenuCharacterRef(RecordOf(0)).GetEquip(type); }
    static int Count(int item) { return MenuGameData::Get()->GetItemCount(item); }
    // From the command panel to the list of slot type `slot`.
    void OpenList(int slot) {
        Press(kA);
        ASSERT_EQ(M().stateWord, kEquipHhSlots);
        for (int i = 0; i < slot; ++i) Press(kDown);
        Press(kA);
    }

    RomImageSandbox rom_;
};

TEST_F(EquipMenuHhTest, PositionFourShowsTheOverviewAndBLeavesForTheMainMenu) {
    Open(4);
    EXPECT_EQ(M().stateWord, kEquipHhOverview);
    EXPECT_EQ(M().position, 0);
    Press(kA);
    EXPECT_EQ(M().stateWord, kEquipHhOverview);
    Press(kB);
    EXPECT_EQ(last_, 0x02010000u);
}

TEST_F(EquipMenuHhTest, TheCommandGridWrapsAndTwoKeysTogetherDoNothing) {
    Open(0);
    EXPECT_EQ(last_, 0x01000000u);
    Press(kA | kB);
    Press(kR | kL);
    EXPECT_EQ(M().stateWord, kEquipHhCommands);
    EXPECT_EQ(M().position, 0);
    Press(kRight);
    EXPECT_EQ(M().CommandCursor(), 1);
    Press(kDown);
    EXPECT_EQ(M().CommandCursor(), 3);
    EXPECT_EQ(M().sprites->objects[5].x, 80);
    EXPECT_EQ(M().sprites->objects[5].y, 12);
    Press(kRight);
    Press(kUp);
    EXPECT_EQ(M().CommandCursor(), 0) << "both directions wrap";
    Press(kB);
    EXPECT_EQ(last_, 0x02010000u);
}

TEST_F(EquipMenuHhTest, TheListPagesScrollsAndEquipsTheChosenHelmet) {
    for (int p = 0; p < 10; ++p) AppSetInventoryEntry(p, kHelmets + p, 1);
    RecordOf(0)[33] = kWornHelmet;
    Open(0);
    OpenList(2);
    ASSERT_EQ(M().stateWord, kEquipHhList);
    EXPECT_EQ(M().count, 10);
    EXPECT_EQ(M().sprites->objects[11].used, 1) << "more below";
    EXPECT_EQ(M().sprites->objects[10].used, 0);

    Press(kR);
    EXPECT_EQ(M().targetTop, 2) << "the top stops at count - 8";
    EXPECT_EQ(M().listCursor, 8);
    Press(kR);
    EXPECT_EQ(M().listCursor, 9) << "the cursor stops at count - 1";
    Press(kR);
    EXPECT_EQ(M().listCursor, 9);
    Press(kL);
    Press(kL);
    EXPECT_EQ(M().listCursor, 0);
    EXPECT_EQ(M().targetTop, 0);

    // Down past the eighth row: one row in two frames, offsets 4 then 0.
    for (int i = 0; i < 7; ++i) Press(kDown);
    ASSERT_EQ(M().listCursor, 7);
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kEquipHhScroll);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(kBg1Vofs), 4);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(kBg1Vofs), 0);
    EXPECT_EQ(M().stateWord, kEquipHhList);
    EXPECT_EQ(M().listTop, 1);
    // Up past the top: 251, then the shift.
    for (int i = 0; i < 7; ++i) Press(kUp);
    ASSERT_EQ(M().listCursor, 1);
    Frame(kUp);
    ASSERT_EQ(M().stateWord, kEquipHhScroll);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(kBg1Vofs), 251);
    Frame(0);
    EXPECT_EQ(M().listTop, 0);
    EXPECT_EQ(M().stateWord, kEquipHhList);

    // The worn helmet goes back to the inventory, the chosen one is taken from it.
    Press(kA);
    EXPECT_EQ(M().stateWord, kEquipHhSlots);
    EXPECT_EQ(Worn(2), kHelmets);
    EXPECT_EQ(Count(kHelmets), 0);
    EXPECT_EQ(Count(kWornHelmet), 1);
}

TEST_F(EquipMenuHhTest, EightCandidatesNeverScrollAndAClashingShieldIsRefused) {
    for (int p = 0; p < 8; ++p) AppSetInventoryEntry(p, kHelmets + p, 1);
    Open(0);
    OpenList(2);
    for (int i = 0; i < 10; ++i) Press(kDown);
    EXPECT_EQ(M().listCursor, 7);
    EXPECT_EQ(M().listTop, 0);
    EXPECT_EQ(M().sprites->objects[11].used, 0);
    Press(kB);
    Press(kB);
    ASSERT_EQ(M().stateWord, kEquipHhCommands);

    // Two shields: the second, in hand 0, clashes with the one in hand 1.
    RecordOf(0)[32] = kShield;
    AppSetInventoryEntry(20, kSecondShield, 1);
    OpenList(0);
    ASSERT_EQ(M().stateWord, kEquipHhList);
    ASSERT_NE(M().candidates[0] & 0x8000, 0);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(M().stateWord, kEquipHhList);
    EXPECT_EQ(Worn(0), kMenuEmptyItem);
}

TEST_F(EquipMenuHhTest, AFullInventoryKeepsEverythingAsItWas) {
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, 1, 99);
    AppSetInventoryEntry(0, kHelmets, 1);
    RecordOf(0)[33] = kWornHelmet;
    Open(0);
    OpenList(2);
    ASSERT_EQ(M().stateWord, kEquipHhList);
    Press(kA);
    EXPECT_EQ(LastEffect(), 356) << "the full inventory's refusal sound";
    EXPECT_EQ(M().stateWord, kEquipHhList);
    EXPECT_EQ(Worn(2), kWornHelmet);
    EXPECT_EQ(Count(kHelmets), 1);
    Press(kB);
    Press(kB);

    // The optimum, remove one and remove all would have nowhere to put the helmet.
    const std::vector<uint8_t> before(RecordOf(0), RecordOf(0) + kMenuRecordSize);
    for (uint32_t command : {1u, 2u, 3u}) {
        M().stateWord = kEquipHhCommands;
        Frame(0);
        for (int n = 0; n < 4 && M().CommandCursor() != static_cast<int>(command); ++n)
            Press(((M().CommandCursor() ^ static_cast<int>(command)) & 1) != 0 ? kRight : kDown);
        ASSERT_EQ(M().CommandCursor(), static_cast<int>(command)) << M().stateWord;
        Press(kA);
        if (command == 2) {
            Press(kDown);
            Press(kDown);
            Press(kA);
            EXPECT_EQ(M().stateWord, kEquipHhRemove);
        }
        EXPECT_EQ(LastEffect(), 358) << command;
        EXPECT_EQ(std::vector<uint8_t>(RecordOf(0), RecordOf(0) + kMenuRecordSize), before) << command;
        EXPECT_EQ(Count(kWornHelmet), 0) << command;
    }
}

TEST_F(EquipMenuHhTest, RemovingGivesItemsBackAndAnEmptySlotIsRefused) {
    RecordOf(0)[33] = kWornHelmet;
    RecordOf(0)[32] = kShield;
    Open(0);
    Press(kDown);  // remove one
    Press(kA);
    ASSERT_EQ(M().stateWord, kEquipHhRemove);
    Press(kA);
    EXPECT_EQ(LastEffect(), 358) << "slot 0 is empty";
    Press(kRight);
    EXPECT_EQ(M().slotCursor, 0) << "only Up and Down move on the remove panel";
    Press(kDown);
    Press(kDown);
    Press(kA);
    EXPECT_EQ(LastEffect(), 360);
    EXPECT_EQ(Worn(2), kMenuEmptyItem);
    EXPECT_EQ(Count(kWornHelmet), 1);
    Press(kB);
    Press(kRight);  // remove all
    Press(kA);
    EXPECT_EQ(M().stateWord, kEquipHhCommands);
    EXPECT_EQ(Worn(1), kMenuEmptyItem);
    EXPECT_EQ(Count(kShield), 1);
    EXPECT_EQ(M().CommandCursor(), 0);
}

TEST_F(EquipMenuHhTest, MemberChangeSkipsThoseWhoCannotChange) {
    for (int c = 1; c < 4; ++c) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        Join(c, c);
    }
    RecordOf(1)[20] = 0x40;  // a status that keeps it out
    RecordOf(2)[0] = 13;     // record byte 0 of 13 or more
    Open(0);
    Press(kR);
    EXPECT_EQ(M().position, 3);
    Press(kR);
    EXPECT_EQ(M().position, 0);
    Press(kL);
    EXPECT_EQ(M().position, 3);
}

class EquipTextsTest : public EquipMenuHhTest {
protected:
    void SetUp() override {
        EquipMenuHhTest::SetUp();
        menu_text_font::Strings texts = {{75, {40}}, {76, {41}}, {77, {42}}, {78, {43}}, {633, {44}}, {67, {45}}};
        texts[ItemDataRef(kShield).GetNameMessageId()] = {46};
        texts[ItemDataRef(kWornHelmet).GetNameMessageId()] = {47};
        texts[ItemDataRef(kWornHelmet).GetHelpMessageId()] = {50, 51, 52};
        texts[ItemDataRef(kHelmets).GetHelpMessageId()] = {53};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    }
    void TearDown() override {
        EquipMenuHhTest::TearDown();
        menu_text_font::UnregisterText();
    }
    static std::vector<menu_text_font::Drawn> Drawn() {
        return menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21);
    }
    static bool Has(const std::vector<menu_text_font::Drawn>& drawn, menu_text_font::Drawn d) {
        return std::find(drawn.begin(), drawn.end(), d) != drawn.end();
    }
};

TEST_F(EquipTextsTest, HandRowsShowBothHandsEmptyOrTheNames) {
    Open(0);
    std::vector<menu_text_font::Drawn> drawn = Drawn();
    EXPECT_TRUE(Has(drawn, {16, 28, 40, 1}) && Has(drawn, {16, 52, 43, 1})) << "row labels";
    EXPECT_TRUE(Has(drawn, {80, 28, 44, 0}) && Has(drawn, {80, 36, 44, 0})) << "both hands empty";
    menu_.reset();
    RecordOf(0)[32] = kShield;
    RecordOf(0)[33] = kWornHelmet;
    Open(0);
    drawn = Drawn();
    EXPECT_FALSE(Has(drawn, {80, 28, 44, 0}));
    EXPECT_TRUE(Has(drawn, {80, 36, 46, 0})) << "hand 1's shield";
    EXPECT_TRUE(Has(drawn, {80, 44, 47, 0})) << "the helmet";
}

TEST_F(EquipTextsTest, RemovingAnEmptySlotPreviewsArrowsOnlyAndLeavesTheRecordAlone) {
    RecordOf(0)[33] = kWornHelmet;
    const std::vector<uint8_t> before(RecordOf(0), RecordOf(0) + kMenuRecordSize);
    Open(0);
    Press(kDown);
    Press(kA);
    ASSERT_EQ(M().stateWord, kEquipHhRemove);
    std::vector<menu_text_font::Drawn> drawn = Drawn();
    EXPECT_TRUE(Has(drawn, {210, 68, 45, 1})) << "the arrow of the first stat";
    for (const menu_text_font::Drawn& d : drawn) EXPECT_FALSE(d.x >= 218 && d.y >= 68) << "no values for an empty slot";
    Press(kDown);
    Press(kDown);  // the helmet's slot: values shown
    drawn = Drawn();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const menu_text_font::Drawn& d) { return d.x >= 218 && d.y == 68; }));
    EXPECT_EQ(std::vector<uint8_t>(RecordOf(0), RecordOf(0) + kMenuRecordSize), before) << "the preview restores the record";
}

TEST_F(EquipTextsTest, TheListShowsOnlyItsCandidatesHelpAndThreeCharacterValues) {
    RecordOf(0)[33] = kWornHelmet;
    AppSetInventoryEntry(0, kHelmets, 1);
    Open(0);
    OpenList(2);  // the slot panel showed the worn helmet's longer help line first
    ASSERT_EQ(M().stateWord, kEquipHhList);
    std::vector<int> help, valueColumns;
    for (const menu_text_font::Drawn& d : Drawn()) {
        if (d.y >= 144) help.push_back(d.code);
        if (d.y == 68 && d.x >= 218) valueColumns.push_back(d.x);
    }
    EXPECT_EQ(help, std::vector<int>{53}) << "the help rows were cleared first";
    EXPECT_EQ(valueColumns, (std::vector<int>{218, 224, 230})) << "the new value: three characters";
}

// The menu as the program runs it: its runner through real host frames, keys pressed at
// the frames' ends, and what the player sees read from the composed picture.
class EquipMenuHhPictureTest : public hh_picture::PictureTest<EquipMenuHhTest> {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        // Title and commands 3, 72-74; rows 75-78; both hands empty 633; arrow 67; 9. The
        // small font draws codes below 359 as glyphs.
        menu_text_font::Strings texts = {{3, {200}},   {72, {201}},  {73, {202}},  {74, {203}}, {75, {204}}, {76, {205}},
                                         {77, {206}},  {78, {207}},  {633, {208}}, {67, {209}}, {9, {210}}};
        for (uint32_t p = 0; p < 10; ++p) texts[ItemDataRef(kHelmets + static_cast<int>(p)).GetNameMessageId()] = {220 + p};
        texts[ItemDataRef(kWornHelmet).GetNameMessageId()] = {230};
        texts[ItemDataRef(kHelmets).GetHelpMessageId()] = {231};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    }
    void TearDown() override {
        PictureTest::TearDown();
        menu_text_font::UnregisterText();
    }
};

TEST_F(EquipMenuHhPictureTest, TheRunnerShowsThePanelsTheCandidateListAndTheOverview) {
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    using hh_picture::ShowsGlyph;
    using hh_picture::ShowsSprite;
    using hh_picture::ShowsWindowRow;
    for (int p = 0; p < 10; ++p) AppSetInventoryEntry(p, kHelmets + p, 1);
    RecordOf(0)[33] = kWornHelmet;
    graphics_->Figure(0);
    std::vector<hh_picture::Beat> beats = {
        {0, kSettle},      // 0: the command panel
        {kA, kSettle},     // 1: the slot panel
        {kDown, 4},        //
        {kDown, kSettle},  // 3: the head slot
        {kA, kSettle},     // 4: its candidates
    };
    for (int i = 0; i < 8; ++i) beats.push_back({kDown, 6});  // 5-12: one row scrolled in
    beats.push_back({kB, kSettle});
    beats.push_back({kB, kSettle});
    beats.push_back({kB, 0});
    EXPECT_EQ(Run(&MenuRunEquipHh, 0, beats), 0x02010000u);

    // The command panel: the title (alignment 2 of the text drawer: centred), the four
    // commands, the equipment rows with their labels; the hand on the first command, the
    // shoulder arrows; the frame of the menu's layout.
    hh_picture::Script::At(0).Show();
    EXPECT_EQ(hh_picture::Register(0), 0x3740);
    EXPECT_TRUE(ShowsGlyph(206 - menu_text_font::kGlyphWidth / 2, 8, 200, 1));
    EXPECT_TRUE(ShowsGlyph(32, 4, 200));
    EXPECT_TRUE(ShowsGlyph(96, 4, 201));
    EXPECT_TRUE(ShowsGlyph(32, 12, 202));
    EXPECT_TRUE(ShowsGlyph(96, 12, 203));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsGlyph(16, 28 + 8 * i, 204 + i, 1)) << i;
    EXPECT_TRUE(ShowsGlyph(80, 28, 208)) << "both hands empty";
    EXPECT_TRUE(ShowsGlyph(80, 36, 208));
    EXPECT_TRUE(ShowsGlyph(80, 44, 230)) << "the worn helmet";
    EXPECT_TRUE(ShowsSprite(16, 4, 20));
    EXPECT_TRUE(ShowsSprite(0, 0, 6));
    EXPECT_TRUE(ShowsSprite(224, 0, 8));
    EXPECT_TRUE(hh_picture::ShowsFigure(187, 27, 0)) << "the member's figure";
    for (int row : {0, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(4, row))) << row;
    hh_picture::Script::At(1).Show();
    EXPECT_TRUE(ShowsSprite(64, 28, 20)) << "the slot hand";
    hh_picture::Script::At(3).Show();
    EXPECT_TRUE(ShowsSprite(64, 44, 20));

    // The candidates on the list layer, eight rows in window 0 from y 72: name, separator
    // and count; the list hand; the arrow toward more rows; the first one's help line and
    // the comparison arrows on the text layer.
    hh_picture::Script::At(4).Show();
    for (int p = 0; p < 8; ++p) EXPECT_TRUE(ShowsGlyph(16, 72 + 8 * p, 220 + p)) << p;
    EXPECT_TRUE(ShowsGlyph(96, 72, 210));
    EXPECT_TRUE(ShowsGlyph(106 + 6, 72, '1'));
    EXPECT_TRUE(ShowsSprite(0, 72, 20));
    EXPECT_TRUE(ShowsSprite(56, 136, 14));
    EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(12));
    EXPECT_TRUE(ShowsGlyph(8, 148, 231));
    EXPECT_TRUE(ShowsGlyph(210, 68, 209, 1));

    // Scrolled by one row: candidates 1-8 in the window, the hand on the last row.
    hh_picture::Script::At(12).Show();
    EXPECT_TRUE(ShowsGlyph(16, 72, 221));
    EXPECT_TRUE(ShowsGlyph(16, 128, 228));
    EXPECT_TRUE(ShowsSprite(0, 128, 20));
    EXPECT_TRUE(ShowsSprite(56, 64, 12));

    // Position 4: the party's equipment over window layout 15, no sprites.
    Name(0, "E");
    EXPECT_EQ(Run(&MenuRunEquipHh, 4, {{0, kSettle}, {kB, 0}}), 0x02010000u);
    hh_picture::Script::At(0).Show();
    EXPECT_TRUE(ShowsGlyph(16, 10, Letter('E')));
    EXPECT_TRUE(ShowsGlyph(24, 10 + 16, 230)) << "the helmet, equipment row 2";
    for (int row : {0, 10, 19}) EXPECT_TRUE(ShowsWindowRow(row, LayoutTile(15, row))) << row;
    EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(20));
}

}  // namespace
}  // namespace equip_menu_hh_test
