// The handheld-style accessory menu on the keypad: nine candidates scroll by a row in
// two 4-pixel frames, equipping takes one from the inventory, removing from an empty
// slot is refused, an inventory that cannot take the old accessory refuses the change,
// and a changed hand mode hands over to the equip menu.
#include "menus/accessory_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "store/buttons.h"
#include "machine/memory_map.h"
#include "handheld_keypad.h"
#include "menu_text_font.h"
#include "menus/menu_entry.h"
#include "store/rom_views.h"
#include "support/main_menu_answer.h"
#include "support/rom_image.h"

namespace accessory_menu_test {

namespace {

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kDown = 128;
constexpr uint32_t kItems = 0x0862CC64;

class AccessoryTest : public HandheldMenuTest<cAccessMenu> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        // Character 0 at party position 1.
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        RecordOf(0)[1] = 0;
        for (int k = 31; k < 37; ++k) RecordOf(0)[k] = 0xFF;
        Join(0, 1);
        for (int id = 100; id < 110; ++id) Accessory(id);
        // Item names as glyphs 178-187, the notice's first line as glyph 273, the stats
        // label (67) and the messages 280-283 as themselves.
        menu_text_font::Strings texts = {{273, {273}}, {67, {67}}, {280, {280}}, {281, {281}}, {282, {282}}, {283, {283}}};
        for (int id = 100; id < 110; ++id) texts[ItemDataRef(id).GetNameMessageId()] = {static_cast<uint32_t>(id + 78)};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    }
    void TearDown() override {
        HandheldMenuTest::TearDown();
        menu_text_font::UnregisterText();
    }
    // Whether the text layer shows glyph `code` with its corner at (x, y).
    static bool Shows(int code, int x, int y) {
        for (const menu_text_font::Drawn& d : menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21))
            if (d.code == code && d.x == x && d.y == y) return true;
        return false;
    }
    static void Accessory(int id) {
        RomImageSandbox::At(kItems + 30 * id) = 5;
        RomImageSandbox::At(kItems + 30 * id + 1) = 1;  // character 0 may wear it
    }
    void Open(int position) {
        menu_ = std::make_unique<cAccessMenu>(0x50000u | static_cast<uint32_t>(position), MenuAccessTree{});
        Frame(0);
    }

    RomImageSandbox rom_;
};

TEST_F(AccessoryTest, NineCandidatesScrollByARowAndEquippingTakesOne) {
    for (int p = 0; p < 9; ++p) AppSetInventoryEntry(p, 100 + p, 1);
    Open(1);
    ASSERT_EQ(M().stateWord, kAccessAction);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessEquip);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessCandidates);
    EXPECT_EQ(M().count, 9);
    for (int i = 0; i < 7; ++i) Press(kDown);
    EXPECT_EQ(M().listCursor, 7);
    EXPECT_EQ(M().firstRow, 0);
    PendingReset();
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kAccessScroll);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(0x04000016), 4);
    Frame(0);
    EXPECT_EQ(EmuMapRead16(0x04000016), 8);
    EXPECT_EQ(M().stateWord, kAccessCandidates) << "one row in two frames";
    EXPECT_EQ(M().firstRow, 1);
    // The ninth row came into view at the bottom.
    EXPECT_TRUE(Shows(108 + 78, 16, 8 + 8 * 7));

    Press(kA);
    EXPECT_EQ(M().stateWord, kAccessEquip);
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetAccessory0(), 108);
    EXPECT_EQ(AppGetInventoryItem(8), kMenuEmptyItem) << "the last one was taken";
}

TEST_F(AccessoryTest, TheTreesLabelsAndTheNineStatRowsStandInTheirPlaces) {
    AppSetInventoryEntry(0, 100, 1);
    MenuAccessTree tree;
    tree.headings[0] = 280;
    tree.headings[1] = 281;
    tree.slotLabels[0] = 282;
    tree.slotLabels[1] = 283;
    menu_ = std::make_unique<cAccessMenu>(0x50001u, tree);
    Frame(0);
    EXPECT_TRUE(Shows(280, 32, 4));
    EXPECT_TRUE(Shows(281, 104, 4));
    EXPECT_TRUE(Shows(282, 16, 24));
    EXPECT_TRUE(Shows(283, 16, 38));
    Press(kA);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessCandidates);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(Shows(67, 210, 60 + 8 * i)) << i;
}

TEST_F(AccessoryTest, TheShoulderKeysSkipEmptyPlacesBothWays) {
    RecordOf(2)[0] = 2;
    RecordOf(2)[1] = 2;
    for (int k = 31; k < 37; ++k) RecordOf(2)[k] = 0xFF;
    Join(2, 3);  // places 0 and 2 stay empty
    Open(1);
    Press(kMenuKeyL);
    EXPECT_EQ(M().position, 3);
    Press(kMenuKeyR);
    EXPECT_EQ(M().position, 1);
    Press(kMenuKeyR);
    EXPECT_EQ(M().position, 3);
}

TEST_F(AccessoryTest, RemovingRefusesAnEmptySlotAndGivesBackAWornOne) {
    RecordOf(0)[36] = 105;  // accessory slot 1
    Open(1);
    Press(kRight);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessRemove);
    Press(kA);
    EXPECT_EQ(M().stateWord, kAccessRemove) << "slot 0 is empty: refused";
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(105), 0);
    Press(kDown);
    Press(kA);
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetAccessory1(), kMenuEmptyItem);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(105), 1);
}

TEST_F(AccessoryTest, AnInventoryThatCannotTakeTheOldAccessoryRefusesTheChange) {
    RecordOf(0)[35] = 109;
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, p < 4 ? 100 + p : 200 + p % 20, 1);
    Open(1);
    Press(kA);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessCandidates);
    Press(kA);
    EXPECT_EQ(M().stateWord, kAccessCandidates) << "refused";
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetAccessory0(), 109);
    EXPECT_EQ(AppGetInventoryCount(0) + AppGetInventoryCount(1) + AppGetInventoryCount(2) + AppGetInventoryCount(3), 4);
}

TEST_F(AccessoryTest, AHandModeChangeShowsTheNoticeAndAnyKeyOpensTheEquipMenu) {
    MenuGameData::Get()->SetOption(kMenuOptReequip, 1);
    RecordOf(0)[31] = 101;  // a hand item goes back to the inventory
    Open(1);
    M().handModeBefore = M().handMode ^ 1;  // as after equipping a hand-changing accessory
    PendingReset();
    Press(kB);
    ASSERT_EQ(M().stateWord, kAccessNotice);
    EXPECT_TRUE(Shows(273, 8, 140));
    Press(kRight);
    EXPECT_EQ(last_, 0x02040001u) << "the equip menu for position 1";
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip0(), kMenuEmptyItem);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(101), 1);
}

TEST_F(AccessoryTest, ThroughTheDispatcherAPositionWithoutMemberGoesBackToTheMainMenu) {
    mainmenuanswer::MainMenuAnswer main(nullptr, false);
    SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
    PendingReset();
    MenuUseTouchUi = 1;
    MenuDispatch(5, 0x1234);
    SetFrameAction(nullptr);
    EXPECT_EQ(main.Openings(), 1);
}

}  // namespace

}  // namespace accessory_menu_test
