// The touch item menu without screens: Sort, the step protocol and the countdown timer,
// which items the list lets through, the use rules on a party member, and the
// colosseum's wager answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "menus/item_menu.h"
#include "menus/menu_base.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menu_frame_driver.h"
#include "support/rom_image.h"

namespace item_menu_test {
namespace {

// Records of 30 bytes, one per id; the tests set byte 0, where the low bits give the kind and 0x40
// permits field use (0x46 is usable kind 6, 0x06 is not).
constexpr uint32_t kItems = 0x0862CC64;
// Records of 4 bytes, one per wagered item.
constexpr uint32_t kColosseum = 0x0862A618;
constexpr uint32_t kRequestOperand = 0x02000201;
// The first byte holds the running bit 0x10; the 16-bit count follows at the odd address one past
// it.
constexpr uint32_t kTimer0 = 0x02001188;

using Inventory = std::vector<std::pair<int, int>>;  // (id, count) from position 0

// Writes from position 0 and leaves positions past the end of the list as they were, so a shorter
// second call does not clear what an earlier one put there.
void Hold(const Inventory& items) {
    for (size_t p = 0; p < items.size(); ++p)
        AppSetInventoryEntry(static_cast<int>(p), items[p].first, items[p].second);
}

// Skips empty positions, so the result shows the order of the stacks but not where the gaps lie.
Inventory Held() {
    Inventory out;
    for (int p = 0; p < kMenuInventorySlots; ++p)
        if (AppGetInventoryItem(p) != kMenuEmptyItem) out.push_back({AppGetInventoryItem(p), AppGetInventoryCount(p)});
    return out;
}

// Sums the counts per id, so two stacks of 99 and 31 compare equal to the 60 and 70 they came
// from.
std::map<int, int> Totals() {
    std::map<int, int> totals;
    for (int p = 0; p < kMenuInventorySlots; ++p)
        if (AppGetInventoryItem(p) != kMenuEmptyItem) totals[AppGetInventoryItem(p)] += AppGetInventoryCount(p);
    return totals;
}

// Answers -1 for an id that the order does not list.
int OrderIndex(int id) {
    for (int i = 0; i < 288; ++i)
        if (ItemArrangeOrder[i] == id) return i;
    return -1;
}

// The 270 ids listed once and the 18 entries of 255 add up to the 288 entries that OrderIndex
// scans. The counters reach 511 so that any id of nine bits has a place.
TEST(ItemArrangeOrder, ListsEveryIdUpTo270ButTheEmptyOneOnce) {
    std::vector<int> seen(512, 0);
    for (uint16_t id : ItemArrangeOrder) ++seen[id];
    for (int id = 0; id <= 270; ++id) EXPECT_EQ(seen[id], id == 255 ? 18 : 1) << id;
    EXPECT_EQ(ItemArrangeOrder[0], 232);
    EXPECT_EQ(ItemArrangeOrder[269], 230);
}

class ItemMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        // Byte 0 carries the character's index. All sixteen records get 0xFF first, so that just
        // the three set next count as present.
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        for (int c = 0; c < 3; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            // The hole at position 2 lets the tests tell a party position from a character index:
            // position 3 holds character 2.
            Join(c, c == 2 ? 3 : c);  // positions 0, 1 and 3
            // The maximum HP is at offset 11 and the current HP at 9. Everyone starts at full HP,
            // so a test that needs a potion to work must lower offset 9 first.
            Put16(RecordOf(c) + 11, 100);
            Put16(RecordOf(c) + 9, 100);
        }
    }
    // Members are destroyed in reverse order, which would end rom_ before menu_. The reset here
    // ends the menu while the ROM image and the base fixture still stand.
    void TearDown() override {
        menu_.reset();
        MenuFrameTest::TearDown();
    }
    static void ItemByte0(int id, int byte0) { RomImageSandbox::At(kItems + 30u * id) = static_cast<uint8_t>(byte0); }
    static void Flags(int flags) { EmuMapWrite8(kRequestOperand, static_cast<uint8_t>(flags)); }
    // Replaces the whole 16-bit status word, so bits from an earlier case do not linger.
    static void Status(int c, int status) { Put16(RecordOf(c) + 20, static_cast<uint16_t>(status)); }

    // Steps a new menu until its state machine runs (its list open in mode 0).
    cItemMenu& Open(int mode = 0) {
        menu_ = std::make_unique<cItemMenu>(mode);
        int frames = 0;
        // Steps at least once and at most 200 times, so a fade that does not reach phase 2 fails
        // the test's later checks instead of hanging it.
        do {
            EXPECT_EQ(menu_->Step(), 0x01000000u);
        } while (menu_->FadePhase() != 2 && ++frames < 200);
        // Mode 0 needs one more step to get from opening the list to kItemMenuUseList; mode 1 is
        // in its wager state already.
        if (mode == 0) {
            EXPECT_EQ(menu_->Step(), 0x01000000u);
        }
        return *menu_;
    }

    std::unique_ptr<cItemMenu> menu_;
    RomImageSandbox rom_;
};

// The 60 and 70 of item 232 make 130, split into 99 and 31; the 5 and 7 of item 0 make 12. Item
// 300 was held before 280, so it stays ahead of it with 2 + 3 = 5.
TEST_F(ItemMenuTest, SortAddsDuplicatesSplitsAt99AndKeepsUnlistedIdsInTheirOrder) {
    // 232 leads the order, 0 comes later; 300 and 280 are not listed (300 held first).
    Hold({{0, 5}, {300, 2}, {232, 60}, {0, 7}, {280, 1}, {232, 70}, {255, 0}, {300, 3}});
    const std::map<int, int> before = Totals();
    MenuArrangeInventory();
    EXPECT_EQ(Held(), (Inventory{{232, 99}, {232, 31}, {0, 12}, {300, 5}, {280, 1}}));
    EXPECT_EQ(Totals(), before) << "nothing is lost";
    // Checks the premise of the expected list above: 232 precedes 0 in the order table.
    ASSERT_LT(OrderIndex(232), OrderIndex(0));
}

// Both ids have 144 stacks that are full already, so nothing merges and the result needs all 288
// positions: 7 in 0 to 143, the unlisted 511 in 144 to 287.
TEST_F(ItemMenuTest, SortOfAFullInventoryOfOneIdFitsAndEmptiesTheRest) {
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, p % 2 == 0 ? 511 : 7, 99);
    MenuArrangeInventory();
    EXPECT_EQ(AppGetInventoryItem(0), 7);
    EXPECT_EQ(AppGetInventoryItem(143), 7);
    EXPECT_EQ(AppGetInventoryItem(144), 511) << "an id of nine bits keeps its place after the listed ones";
    EXPECT_EQ(AppGetInventoryItem(287), 511);
    EXPECT_EQ(Totals(), (std::map<int, int>{{7, 144 * 99}, {511, 144 * 99}}));
}

// Three positions make a row and gaps count: position 5 gives 5 / 3 + 1 = 2 rows, position 287
// gives 287 / 3 + 1 = 96.
TEST_F(ItemMenuTest, RowCountFollowsTheLastOccupiedPosition) {
    EXPECT_EQ(MenuInventoryRowCount(), 0);
    AppSetInventoryEntry(5, 1, 1);
    EXPECT_EQ(MenuInventoryRowCount(), 2);
    AppSetInventoryEntry(287, 1, 1);
    EXPECT_EQ(MenuInventoryRowCount(), 96);
}

TEST_F(ItemMenuTest, ClearingTheHelpRowsTouchesOnlyTheirVideoMemory) {
    uint8_t* vram = EmuMemory::Vram();
    // The pattern covers both sides of the cleared range 0x5400 to 0x59FF, so a write one byte too
    // early or too late shows.
    std::memset(vram + 0x5000, 0xA5, 0x1000);
    MenuClearVram5400();
    EXPECT_EQ(vram[0x53FF], 0xA5);
    for (int k = 0x5400; k < 0x5A00; ++k) ASSERT_EQ(vram[k], 0) << std::hex << k;
    EXPECT_EQ(vram[0x5A00], 0xA5);
}

TEST_F(ItemMenuTest, AMonsterPictureIsPlacedTileByTileOnBackgroundOne) {
    // Picture 43: tile 2, eight rows of byte masks at offset 4, palette offset 0x20.
    const uint32_t record = 0x086E7004 + 6 * 43;
    RomImageSandbox::At(record) = 2;
    RomImageSandbox::At(record + 2) = 0x20;
    RomImageSandbox::At(record + 4) = 4;
    // Each row is one byte with the highest bit as column 0. The three bits set in these two rows
    // call for three tiles.
    RomImageSandbox::At(0x086EAA90 + 4) = 0xC0;  // row 0: columns 0 and 1
    RomImageSandbox::At(0x086EAA90 + 6) = 0x20;  // row 2: column 2
    // Three tiles of 32 bytes, numbered 1 to 96. No value is zero, so the zero expected after the
    // last byte shows where the copy stopped.
    for (int k = 0; k < 96; ++k) RomImageSandbox::At(0x0858FF64 + 32 + k) = static_cast<uint8_t>(k + 1);
    RomImageSandbox::At(0x086E7002) = 0x00;
    RomImageSandbox::At(0x086E7003) = 0x01;  // palettes 0x100 past the records
    // The colours are found at the palette base 0x100 plus the picture's own offset 0x20, which
    // gives 0x120.
    for (int c = 0; c < 16; ++c) RomImageSandbox::At(0x086E7004 + 0x120 + 2 * c) = static_cast<uint8_t>(c + 1);
    cGradation menu;
    // The current object is a local, so it must be unset before the test returns. The checks below
    // are EXPECTs, which do not return early; a failing ASSERT would leave the pointer dangling.
    cInterrupt::SetCurrent(&menu);

    MenuDrawMonsterPicture(43);
    auto map = [](int e) { return EmuMapRead16(0x06007000 + 2u * e); };
    // Tiles are numbered from 384 in mask order, with 0xE000 choosing palette 14. Row 2, column 2
    // is entry 2 * 32 + 2 = 66, and unused entries hold 0x00DF.
    EXPECT_EQ(map(0), 384 | 0xE000);
    EXPECT_EQ(map(1), 385 | 0xE000);
    EXPECT_EQ(map(2), 0x00DF);
    EXPECT_EQ(map(66), 386 | 0xE000);
    EXPECT_EQ(map(1023), 0x00DF);
    EXPECT_EQ(EmuMapRead8(0x0600F000), 1);
    EXPECT_EQ(EmuMapRead8(0x0600F000 + 95), 96);
    EXPECT_EQ(EmuMapRead8(0x0600F000 + 96), 0) << "three tiles";
    // Palette 14 starts at colour 14 * 16 = 224.
    EXPECT_EQ(menu.palette[224], 1);
    EXPECT_EQ(menu.palette[239], 16);
    // Widest row two tiles (a row starting empty counts one more), two rows used, 24 lower.
    EXPECT_EQ(EmuMapRead16(0x04000014), 2 * 4 + 196);
    EXPECT_EQ(EmuMapRead16(0x04000016), 2 * 8 + 152 + 24);
    cInterrupt::SetCurrent(nullptr);
}

TEST_F(ItemMenuTest, AnExpiredTimerEndsTheMenuFromAnyStateWith8000) {
    for (int mode : {0, 1}) {
        cItemMenu& menu = Open(mode);
        EXPECT_EQ(menu.StateWord(), mode == 0 ? kItemMenuUseList : kItemMenuWager);
        EmuMapWrite8(kTimer0, 0x10);  // running, count 0
        EmuMapWrite16(kTimer0 + 1, 0);
        EXPECT_EQ(menu.Step(), 0x02000000u) << mode;
        // The timer must be stopped before the next mode opens, because Open expects its steps to
        // answer 0x01000000.
        EmuMapWrite8(kTimer0, 0);
    }
}

TEST_F(ItemMenuTest, TheRunnerAnswersTheEndWordWithTheOperand) {
    // An expired timer set beforehand lets the runner return without any input.
    EmuMapWrite8(kTimer0, 0x10);
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(MenuRunItem(1), 0x02000000u);
}

TEST_F(ItemMenuTest, WhatTheListLetsThrough) {
    ItemByte0(10, 0x01);          // a weapon: the detail view
    ItemByte0(20, 0x05);          // kind 5: the detail view
    ItemByte0(232, 0x46);         // a potion: choose a target
    ItemByte0(239, 0x06);         // kind 6 without field use
    ItemByte0(246, 0x46);
    ItemByte0(247, 0x46);
    ItemByte0(253, 0x46);
    ItemByte0(30, 0x07);
    struct Case {
        int item;
        int flags;
        uint16_t next;
        int result;  // result word 0, -1 untouched
    };
    // Items 246 and 247 need request flag 0x80, and 253 needs 0x02. With its flag, 247 is used
    // straight from the list: the result becomes 2 and the count drops from 4 to 3. Item 246 goes
    // on to a target and is not consumed yet.
    const Case cases[] = {
        {10, 0, kItemMenuDetail, -1},   {20, 0, kItemMenuDetail, -1},  {232, 0, kItemMenuTarget, -1},
        {239, 0, kItemMenuUseList, -1}, {30, 0, kItemMenuUseList, -1}, {246, 0, kItemMenuUseList, -1},
        {246, 0x80, kItemMenuTarget, -1}, {247, 0, kItemMenuUseList, -1}, {247, 0x80, kItemMenuLeaveAll, 2},
        {253, 0x80, kItemMenuUseList, -1}, {253, 0x02, kItemMenuLeaveAll, 3},
    };
    cItemMenu& menu = Open();
    MenuGameData* data = MenuGameData::Get();
    for (const Case& c : cases) {
        Hold({{c.item, 4}});
        Flags(c.flags);
        // A marker value that shows whether the call wrote the result word.
        data->SetResultWord(0, 0xAAAA);
        menu.SetStateWord(kItemMenuUseList);
        EXPECT_EQ(menu.ClassifyForUse(0), c.next) << c.item << " flags " << c.flags;
        EXPECT_EQ(data->GetResultWord(0), c.result < 0 ? 0xAAAA : c.result) << c.item;
        EXPECT_EQ(AppGetInventoryCount(0), c.result < 0 ? 4 : 3) << c.item;
    }
    // An empty position changes nothing.
    AppSetInventoryEntry(0, kMenuEmptyItem, 0);
    EXPECT_EQ(menu.ClassifyForUse(0), kItemMenuUseList);
}

TEST_F(ItemMenuTest, TheTwoConsumingItemsEndTheMenuSystemWithTheirResult) {
    ItemByte0(253, 0x46);
    Hold({{253, 2}});
    Flags(0x02);
    cItemMenu& menu = Open();
    menu.OnRowDecided(0);
    // An expired timer gives the same end word, so the result word is checked as well.
    EXPECT_EQ(menu.Step(), 0x02000000u);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 3);
    EXPECT_EQ(AppGetInventoryCount(0), 1);
}

TEST_F(ItemMenuTest, TheTargetProposedFirstHasTheStatusTheItemCures) {
    cItemMenu& menu = Open();
    Status(2, 0x04);  // position 3
    Hold({{242, 1}, {232, 1}});
    menu.ClassifyForUse(0);
    // The answer is the party position 3, not the character index 2.
    EXPECT_EQ(menu.TargetPosition(), 3);
    menu.ClassifyForUse(1);
    EXPECT_EQ(menu.TargetPosition(), 0) << "no status to cure: the first member";
}

TEST_F(ItemMenuTest, UseRulesOnAMember) {
    struct Case {
        int item;
        int status;
        int hp;
        // 0 when the item takes effect, 1 when it would do nothing, 2 when the rename item may go
        // on.
        int answer;
    };
    // Item 246 works on either status 0x8000 or missing HP, so 99 of 100 is enough and 100 without
    // a status is refused. Status 0x80 refuses even the rename item 231.
    const Case cases[] = {
        {232, 0, 50, 0},     {232, 0, 100, 1},   {254, 0x02, 50, 1},  {233, 0x40, 50, 1},  {234, 0x80, 50, 1},
        {240, 0x80, 100, 0}, {240, 0, 100, 1},   {241, 0x02, 100, 0}, {241, 0, 100, 1},    {242, 0x04, 100, 0},
        {243, 0x01, 100, 0}, {244, 0x40, 100, 0}, {245, 0x20, 100, 0}, {248, 0x20, 100, 0}, {246, 0x8000, 100, 0},
        {246, 0, 99, 0},     {246, 0, 100, 1},   {231, 0, 100, 2},    {231, 0x80, 100, 1}, {239, 0, 50, 1},
        {235, 0, 50, 1},  // MP at its maximum (0 of 0)
    };
    cItemMenu& menu = Open();
    for (const Case& c : cases) {
        Hold({{c.item, 3}});
        Status(0, c.status);
        Put16(RecordOf(0) + 9, static_cast<uint16_t>(c.hp));
        EXPECT_EQ(menu.PreviewOnTarget(0, 0), c.answer) << c.item << " status " << c.status;
    }
    EXPECT_EQ(menu.PreviewOnTarget(2, 0), 1) << "no member at position 2";
}

TEST_F(ItemMenuTest, ChoosingAMemberConsumesOnlyWhatTakesEffect) {
    ItemByte0(232, 0x46);
    ItemByte0(231, 0x46);
    cItemMenu& menu = Open();
    Hold({{232, 2}, {231, 1}});
    Put16(RecordOf(0) + 9, 100);
    menu.SetStateWord(kItemMenuUseList);
    menu.OnRowDecided(0);
    ASSERT_EQ(menu.StateWord(), kItemMenuTarget);
    menu.OnCharacterChosen(0);
    EXPECT_EQ(AppGetInventoryCount(0), 2) << "full HP: nothing consumed";
    EXPECT_EQ(menu.StateWord(), kItemMenuTarget);
    menu.OnCharacterChosen(2);
    EXPECT_EQ(AppGetInventoryCount(0), 2) << "no member at position 2";

    Put16(RecordOf(1) + 9, 10);
    menu.OnCharacterChosen(1);
    EXPECT_EQ(AppGetInventoryCount(0), 1);
    EXPECT_EQ(menu.StateWord(), kItemMenuTarget) << "one left: the panel stays";
    // Lowered again because the potion just used raised it, and a member at full HP would refuse
    // the second one.
    Put16(RecordOf(1) + 9, 10);
    menu.OnCharacterChosen(1);
    EXPECT_EQ(AppGetInventoryItem(0), kMenuEmptyItem);
    EXPECT_EQ(menu.StateWord(), kItemMenuUseList) << "the last one used: back to the list";

    // The rename item: one consumed, the rename menu for the member.
    menu.OnRowDecided(1);
    ASSERT_EQ(menu.StateWord(), kItemMenuTarget);
    // Position 1 still holds the rename item, since using up position 0 leaves a gap and moves
    // nothing.
    menu.OnCharacterChosen(3);
    EXPECT_EQ(AppGetInventoryItem(1), kMenuEmptyItem);
    EXPECT_EQ(menu.StateWord(), kItemMenuLeaveToRename);
    // The operand names character 2, who stands at position 3, with 0x80 added; the end word below
    // carries this 0x82 in its low byte.
    EXPECT_EQ(menu.Operand(), 2 | 0x80);
    EXPECT_EQ(menu.Step(), 0x020D0082u);
}

// Item 41 wagered with the game-state bit set: the opponent is the character, whatever
// monster its record names.
TEST_F(ItemMenuTest, TheWagerAnswersItemOpponentPrizeAndGoesOnToTheChallenger) {
    const int item = 41;
    // Item 41's record begins 4 * 41 = 164 bytes into the table.
    RomImageSandbox::At(kColosseum + 4u * item) = 12;      // opponent 12
    RomImageSandbox::At(kColosseum + 4u * item + 2) = 77;  // prize
    RomImageSandbox::At(kColosseum + 4u * item + 3) = 1;   // hidden
    *BlockAt(2237) = 0x80;
    Hold({{1, 1}, {item, 3}});
    cItemMenu& menu = Open(1);
    menu.OnRowDecided(300);
    EXPECT_EQ(menu.StateWord(), kItemMenuWager) << "indexes past the inventory are ignored";
    menu.OnRowDecided(1);
    MenuGameData* data = MenuGameData::Get();
    EXPECT_EQ(data->GetResultWord(0), item);
    EXPECT_EQ(data->GetResultWord(2), 12);
    EXPECT_EQ(data->GetResultWord(3), 77);
    EXPECT_EQ(data->GetResultWord(4), 1);
    EXPECT_EQ(data->TestRequestFlags(1), 1) << "a character opponent sets the request flag";
    EXPECT_EQ(menu.Step(), 0x020C0000u) << "no fade-out before the challenger";
}

TEST_F(ItemMenuTest, LeavingTheWagerWithBackFadesOutAndAnswers255) {
    cItemMenu& menu = Open(1);
    menu.OnTab(0);
    // The answer 255 stands as soon as back is pressed, before the fade-out has run.
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255);
    uint32_t word = 0x01000000;
    // The loop tests the word before it counts, so an end word from the very first step would
    // leave frames at 1. At the cap of 200 the word is still 0x01000000 and the check after the
    // loop fails.
    int frames = 0;
    while (word == 0x01000000 && frames++ < 200) word = menu.Step();
    EXPECT_EQ(word, 0x02FF0000u);
    EXPECT_GT(frames, 1) << "the fade-out runs first";
}

}  // namespace
}  // namespace item_menu_test
