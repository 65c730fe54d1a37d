// The handheld-style item menu on the keypad: the list with its smooth scroll and pages,
// item use, swaps and the sort, the colosseum wager screen with its backdrop, and what
// its runner puts on the emulated picture in each of its screens.
#include "menus/item_menu_hh.h"
#include "menus/window_layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "menus/menu_runners.h"
#include "hh_picture.h"
#include "support/lzss_encoder.h"
#include "item_menu_hh_fixture.h"

namespace item_menu_hh_test {

namespace {

using namespace item_menu_hh_fixture;

// ---------------------------------------------------------------------------- list

TEST_F(ItemMenuHhTest, OpeningShowsTheListWindowAndTheCommandRowWraps) {
    AppSetInventoryEntry(0, 240, 1);
    Open();
    EXPECT_EQ(last_, 0x01000000u);
    EXPECT_EQ(M().stateWord, kItemList);
    const std::pair<uint32_t, uint16_t> registers[] = {{0x04000000, 0x3740}, {0x04000048, 0x3F3F}, {0x0400004A, 0x003E},
                                                       {0x04000040, 0x00F0}, {0x04000044, 0x2078}, {0x0400000E, 0x0B43},
                                                       {0x0400001E, 0x000C}, {0x04000050, 0x00C4}};
    for (const auto& [address, value] : registers) EXPECT_EQ(Io16(address), value) << std::hex << address;
    EXPECT_EQ(M().windowLayer->screenBlock, 13);
    EXPECT_EQ(Obj(10).used, 0) << "top row 0: no up arrow";
    EXPECT_EQ(Obj(11).used, 1);
    M().sprites->objects[22].used = 1;
    Press(kB);
    ASSERT_EQ(M().stateWord, kItemCommands);
    EXPECT_EQ(Io16(0x04000000), 0x1740);
    for (int e : {6, 7, 10, 11, 14, 15, 22}) EXPECT_EQ(Obj(e).used, 0) << "the command row hides object " << e;
    Press(kLeft);
    EXPECT_EQ(M().CommandCursor(), 2);
    EXPECT_EQ(Obj(5).x, 100);
    Press(kB);
    EXPECT_EQ(last_, 0x02010000u) << "back to the main menu";
}

TEST_F(ItemMenuHhTest, DownFromTheLastShownRowScrollsInTwoFramesAndRPagesNineRows) {
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, p % 200, 1);
    Open();
    for (int i = 0; i < 8; ++i) Press(kDown);
    ASSERT_EQ(M().cursor, 16);
    ASSERT_EQ(M().top, 0);
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kItemScroll);
    EXPECT_EQ(M().cursor, 18);
    Frame(0);
    EXPECT_EQ(Io16(kBg0vofs), 5);
    Frame(0);
    EXPECT_EQ(Io16(kBg0vofs), 10);
    EXPECT_EQ(M().stateWord, kItemList);
    EXPECT_EQ(M().top, 1);
    EXPECT_EQ(Obj(6).y, (9 - 1) * 10 + 32) << "the cursor stays on the new row";
    // The entering row was drawn where the offset brings it into view.
    EXPECT_GE(ColourAt(Text(), NameGlyph(18), 16, 8 * 10 + 10 + 32), 0);
    EXPECT_EQ(Obj(10).used, 1);

    Press(kR);
    EXPECT_EQ(M().cursor, 36);
    EXPECT_EQ(M().top, 10);
    EXPECT_EQ(Io16(kBg0vofs), 5 * ((10 & 3) * 2));
    Press(kUp);
    Press(kLeft);
    EXPECT_EQ(M().cursor, 33);
}

TEST_F(ItemMenuHhTest, UpOnPosition1IsIgnoredAndTheLastPageHidesTheDownArrow) {
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, p % 200, 1);
    Open();
    Press(kRight);
    Press(kUp);
    EXPECT_EQ(M().cursor, 1);
    EXPECT_EQ(M().stateWord, kItemList);
    Press(kLeft);
    EXPECT_EQ(M().cursor, 0);
    for (int i = 0; i < 17; ++i) Press(kR);
    EXPECT_EQ(M().top, cItemMenuHh::kLastTop);
    EXPECT_EQ(Obj(11).used, 0);
    EXPECT_EQ(Obj(10).used, 1);
}

TEST_F(ItemMenuHhTest, WithCursorMemoryOffTheListOpensOnTheTopRowsFirstEntry) {
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, p % 200, 1);
    Open();
    Script({kR, kRight, kB});
    ASSERT_EQ(M().stateWord, kItemCommands);
    Press(kA);
    EXPECT_EQ(M().stateWord, kItemList);
    EXPECT_EQ(M().cursor, 2 * M().top);
    EXPECT_EQ(M().top, 9);
}

// The help line names the item at the cursor; an empty position has none, so moving onto
// one leaves the line blank rather than still naming the item left behind.
TEST_F(ItemMenuHhTest, MovingOntoAnEmptyPositionBlanksTheHelpLine) {
    constexpr int kHelpGlyph = 41;
    menu_text_font::RegisterTestText({{240 + 1529, {kHelpGlyph}}});
    AppSetInventoryEntry(0, 240, 1);
    Open();
    ASSERT_EQ(ColourAt(Header(), kHelpGlyph, 8, 24), 0) << "the help line of position 0";
    Press(kRight);
    ASSERT_EQ(M().cursor, 1);
    EXPECT_FALSE(Has(Header(), kHelpGlyph));
    Press(kLeft);
    EXPECT_EQ(ColourAt(Header(), kHelpGlyph, 8, 24), 0) << "drawn again on the way back";
}

// ---------------------------------------------------------------------------- use, swap, sort

TEST_F(ItemMenuHhTest, TwoPicksSwapPositionsAndEquipmentPickedTwiceOpensItsDetails) {
    Item(100, 0x01);
    AppSetInventoryEntry(0, 100, 2);
    AppSetInventoryEntry(1, 240, 5);
    Open();
    Script({kA, kRight, kA});
    EXPECT_EQ(AppGetInventoryItem(0), 240);
    EXPECT_EQ(AppGetInventoryCount(1), 2);
    EXPECT_EQ(M().pickCount, 0);
    Script({kA, kA});
    EXPECT_EQ(M().stateWord, kItemDetail6);
    EXPECT_EQ(Obj(14).x, 140);
    Press(kA);
    EXPECT_EQ(M().stateWord, kItemDetail7);
    Press(kB);
    EXPECT_EQ(M().stateWord, kItemList);
}

struct SpecialCase {
    int item, request;
    uint16_t state;
    uint32_t word;
    int result;
};

TEST_F(ItemMenuHhTest, ItemsThatNeedTheRequestAreRefusedWithoutIt) {
    const SpecialCase cases[] = {
        {246, 0x00, kItemList, 0x01000000u, 0},   {246, 0x80, kItemUse, 0x01000000u, 0},
        {253, 0x80, kItemList, 0x01000000u, 0},   {253, 0x02, 0, 0x02000000u, 3},
        {247, 0x00, kItemList, 0x01000000u, 0},   {247, 0x80, 0, 0x02000000u, 2},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " request " << c.request);
        Item(c.item, 0x46);
        EmuMapWrite8(kRequestOperand, static_cast<uint8_t>(c.request));
        AppSetInventoryEntry(0, c.item, 2);
        last_ = 0;
        Open();
        Script({kA, kA});
        EXPECT_EQ(last_, c.word);
        if (c.state != 0) {
            EXPECT_EQ(M().stateWord, c.state);
        }
        if (c.result != 0) {
            EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), c.result);
            EXPECT_EQ(AppGetInventoryCount(0), 1) << "one was consumed";
        }
        menu_.reset();
    }
}

TEST_F(ItemMenuHhTest, UseRefusesFullHpAndDownMembersAndTheLastOneEmptiesItsPosition) {
    Item(232, 0x46);
    Item(240, 0x46);
    AppSetInventoryEntry(0, 232, 1);
    AppSetInventoryEntry(1, 240, 1);
    RecordOf(1)[20] = 0x80;  // position 1 is down
    Open();
    Script({kA, kA});
    ASSERT_EQ(M().stateWord, kItemUse);
    EXPECT_EQ(M().memberPosition, 0);
    Press(kA);
    EXPECT_EQ(M().stateWord, kItemUse) << "full HP: refused";
    Press(kDown);
    EXPECT_EQ(M().memberPosition, 1);
    Press(kA);
    EXPECT_EQ(M().stateWord, kItemUse) << "a member who is down takes only item 240";
    Press(kB);
    ASSERT_EQ(M().stateWord, kItemList);
    Script({kRight, kA, kA});
    ASSERT_EQ(M().stateWord, kItemUse);
    EXPECT_EQ(M().memberPosition, 1) << "the first member with the status the item cures";
    Press(kA);
    Frame(0);
    EXPECT_EQ(M().stateWord, kItemList);
    EXPECT_EQ(AppGetInventoryItem(1), kMenuEmptyItem);
    EXPECT_EQ(AppGetInventoryCount(1), 0);
}

// What the use check answers for member 0 (maximum HP 100, maximum MP 50): 0 the item takes
// effect, 1 none, 2 the rename item. "magic" gives the member an actor that has magic.
TEST_F(ItemMenuHhTest, EachItemTakesEffectOnlyOnTheMembersItsRuleNames) {
    struct Case {
        int item;
        uint16_t status;
        int hp, mp;
        bool magic;
        int answer;
    } const cases[] = {
        {231, 0, 100, 50, false, 2},
        {232, 0, 50, 50, false, 0},      {232, 0, 100, 50, false, 1},     {232, 0x02, 50, 50, false, 1},
        {254, 0x40, 50, 50, false, 1},   {254, 0, 50, 50, false, 0},
        {235, 0, 100, 20, true, 0},      {235, 0, 100, 20, false, 1},     {236, 0, 100, 50, true, 1},
        {237, 0x40, 100, 20, true, 1},   {237, 0, 50, 50, true, 1},
        {238, 0, 50, 50, false, 0},      {238, 0, 100, 20, true, 0},      {238, 0, 100, 20, false, 1},
        {238, 0, 100, 50, true, 1},      {238, 0x02, 50, 20, true, 1},
        {240, 0x80, 0, 50, false, 0},    {232, 0x80, 0, 50, false, 1},    {241, 0x80, 0, 50, false, 1},
        {241, 0x02, 100, 50, false, 0},  {241, 0x04, 100, 50, false, 1},
        {242, 0x04, 100, 50, false, 0},  {243, 0x01, 100, 50, false, 0},  {243, 0x02, 100, 50, false, 1},
        {244, 0x40, 100, 50, false, 0},  {245, 0x20, 100, 50, false, 0},  {245, 0x02, 100, 50, false, 1},
        {246, 0x8000, 100, 50, false, 0}, {246, 0, 50, 50, false, 0},     {246, 0, 100, 20, true, 0},
        {246, 0, 100, 20, false, 1},     {246, 0x10, 100, 50, false, 0},  {246, 0x08, 100, 50, false, 1},
        {246, 0, 100, 50, true, 1},
        {248, 0x20, 100, 50, false, 0},  {248, 0x40, 100, 50, false, 1},
        {239, 0, 50, 20, true, 1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " status " << std::hex << c.status << std::dec << " HP "
                                        << c.hp << " MP " << c.mp << (c.magic ? " with magic" : ""));
        uint8_t* member = RecordOf(0);
        member[0] = c.magic ? 12 : 0;  // actor 12 always has magic
        Put16(member + 9, static_cast<uint16_t>(c.hp));
        Put16(member + 13, static_cast<uint16_t>(c.mp));
        Put16(member + 15, 50);
        Put16(member + 20, c.status);
        ASSERT_EQ(MenuGameData::Get()->CanUseMagic(0), c.magic);
        AppSetInventoryEntry(0, c.item, 1);
        M().memberPosition = 0;
        EXPECT_EQ(M().CheckItemUse(0), c.answer);
    }
}

TEST_F(ItemMenuHhTest, TheRenameItemLeavesForTheMembersRenameMenu) {
    Item(231, 0x46);
    for (int held : {2, 1}) {
        SCOPED_TRACE(held);
        AppSetInventoryEntry(0, 231, held);
        Open();
        Script({kA, kA, kDown});
        ASSERT_EQ(M().memberPosition, 1);
        Press(kA);
        EXPECT_EQ(last_, 0x020D0000u | 0x81);
        EXPECT_EQ(AppGetInventoryCount(0), held - 1);
        // The last one used leaves an empty position behind, not the id with no count.
        EXPECT_EQ(AppGetInventoryItem(0), held == 1 ? 255 : 231);
    }
}

TEST_F(ItemMenuHhTest, SortPacksInTheOrderAndKeepsUnlistedIdsAfterIt) {
    AppSetInventoryEntry(5, 0, 4);
    AppSetInventoryEntry(9, 280, 2);  // not in the order
    AppSetInventoryEntry(17, 232, 7);
    AppSetInventoryEntry(30, 271, 1);  // not in the order
    AppSetInventoryEntry(200, 65, 9);
    MenuItemSort();
    const std::vector<std::pair<int, int>> expected = {{232, 7}, {65, 9}, {0, 4}, {271, 1}, {280, 2}};
    for (size_t p = 0; p < expected.size(); ++p) {
        EXPECT_EQ(AppGetInventoryItem(static_cast<int>(p)), expected[p].first) << p;
        EXPECT_EQ(AppGetInventoryCount(static_cast<int>(p)), expected[p].second) << p;
    }
    for (int p = 5; p < kMenuInventorySlots; ++p) ASSERT_EQ(AppGetInventoryItem(p), kMenuEmptyItem) << p;

    // Two positions of one id that hold more than 99 together keep every item.
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
    AppSetInventoryEntry(4, 232, 80);
    AppSetInventoryEntry(40, 232, 70);
    MenuItemSort();
    EXPECT_EQ(AppGetInventoryItem(0), 232);
    EXPECT_EQ(AppGetInventoryCount(0), 99);
    EXPECT_EQ(AppGetInventoryItem(1), 232);
    EXPECT_EQ(AppGetInventoryCount(1), 51);
    AppSetInventoryEntry(0, 232, 7);
    AppSetInventoryEntry(1, kMenuEmptyItem, 0);
    AppSetInventoryEntry(2, 65, 9);
    AppSetInventoryEntry(3, 0, 4);
    AppSetInventoryEntry(4, 271, 1);
    AppSetInventoryEntry(5, 280, 2);
    MenuItemSort();

    // Through the command row: back to command 0.
    AppSetInventoryEntry(3, 240, 1);
    Open();
    Script({kB, kRight, kA});
    Frame(0);
    EXPECT_EQ(M().stateWord, kItemCommands);
    EXPECT_EQ(M().CommandCursor(), 0);
    EXPECT_EQ(AppGetInventoryItem(0), 232);
    EXPECT_EQ(AppGetInventoryItem(1), 240);
    EXPECT_EQ(AppGetInventoryItem(6), kMenuEmptyItem);
}

TEST_F(ItemMenuHhTest, ShoulderKeysOnTheDetailPagesFindTheNextEquipment) {
    Item(100, 0x01);
    Item(101, 0x05);
    AppSetInventoryEntry(0, 100, 1);
    AppSetInventoryEntry(1, 240, 1);  // not equipment
    AppSetInventoryEntry(280, 101, 1);
    Open();
    Script({kA, kA});
    ASSERT_EQ(M().stateWord, kItemDetail6);
    Press(kR);
    EXPECT_EQ(M().cursor, 280);
    EXPECT_EQ(M().top, cItemMenuHh::kLastTop) << "positions from 272 show the last page";
    Press(kR);
    EXPECT_EQ(M().cursor, 280) << "nothing after it";
    Press(kL);
    EXPECT_EQ(M().cursor, 0);
    Press(kB);
    Frame(0);
    EXPECT_EQ(M().stateWord, kItemList);
    EXPECT_EQ(M().top, 0);
    EXPECT_EQ(Io16(0x04000000), 0x3740);
}

// ---------------------------------------------------------------------------- wager

TEST_F(ItemMenuHhTest, TheWagerScreenRefusesEmptyPositionsAndBLeavesWithId127) {
    AppSetInventoryEntry(1, 100, 1);
    Open(1);
    EXPECT_EQ(M().stateWord, kItemWager);
    Press(kA);
    EXPECT_EQ(M().stateWord, kItemWager);
    Press(kB);
    EXPECT_EQ(last_, 0x02FF0000u);
    EXPECT_EQ(last_ >> 16 & 0x7F, 127u);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), kMenuEmptyItem);
}

TEST_F(ItemMenuHhTest, TheFighterSkipsEmptyPositionsAndTheChoiceGoesToTheGame) {
    // Item 260: opponent 0x1A3 and prize 0x105 from the byte-1 nibbles; prize hidden.
    const uint32_t record = kColosseum + 4 * 260;
    RomImageSandbox::At(record) = 0xA3;
    RomImageSandbox::At(record + 1) = 0x11;
    RomImageSandbox::At(record + 2) = 0x05;
    RomImageSandbox::At(record + 3) = 1;
    AppSetInventoryEntry(0, 260, 1);
    Open(1);
    EXPECT_EQ(Obj(66).slot, 0u) << "position 2 is empty: no figure is set up for it";
    Press(kA);
    ASSERT_EQ(M().stateWord, kItemFighter);
    Frame(0);
    EXPECT_EQ(M().memberPosition, 0);
    EXPECT_EQ(Io16(0x04000000), 0x1F40);
    EXPECT_EQ(ColourAt(Text(), 298, 8, 4), 0) << "a hidden prize";
    Press(kLeft);
    EXPECT_EQ(M().memberPosition, 3) << "position 2 is empty";
    EXPECT_EQ(Obj(5).x, 52 * 3 + 12);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(M().memberPosition, 1);
    Press(kB);
    ASSERT_EQ(M().stateWord, kItemWager);
    Frame(0);
    EXPECT_EQ(Io16(0x04000000), 0x3740) << "the list window again";
    EXPECT_EQ(Obj(68).used, 0);
    Press(kA);
    ASSERT_EQ(M().stateWord, kItemFighter);
    Press(kRight);
    EXPECT_EQ(M().memberPosition, 1);
    Press(kA);
    EXPECT_EQ(last_, 0x02000000u);
    MenuGameData* data = MenuGameData::Get();
    EXPECT_EQ(data->GetResultWord(0), 260);
    EXPECT_EQ(data->GetResultWord(1), 1);
    EXPECT_EQ(data->GetResultWord(2), 0x1A3);
    EXPECT_EQ(data->GetResultWord(3), 0x105);
    EXPECT_EQ(data->GetResultWord(4), 1);
    EXPECT_EQ(EmuMapRead8(kRequestOperand), 0);
}

TEST_F(ItemMenuHhTest, ACharacterOpponentSetsTheRequestByte) {
    RomImageSandbox::At(kColosseum + 4 * 41) = 3;
    *BlockAt(2237) = 0x80;  // the opponent is shown as a character
    AppSetInventoryEntry(0, 41, 1);
    Open(1);
    Script({kA, kA});
    EXPECT_EQ(last_, 0x02000000u);
    EXPECT_EQ(EmuMapRead8(kRequestOperand), 1);
    EXPECT_EQ(Obj(69).objFlags & OamObject::kMirrorX, OamObject::kMirrorX);
}

TEST_F(ItemMenuHhTest, BackdropPartsThatDoNotFitAreLeftOut) {
    // Backdrop 28: part 0 plain at an offset past the image, part 4 packed and longer than
    // the room behind its place; part 2 plain and in place.
    const uint32_t table = 0x085D0000 + 6 * 28;
    const uint8_t record[6] = {0x80, 255, 0x01, 255, 0x02, 0};
    for (int k = 0; k < 6; ++k) RomImageSandbox::At(table + k) = record[k];
    const uint32_t offsets = 0x085D1650;
    RomImageSandbox::At(offsets + 0) = 0xF0, RomImageSandbox::At(offsets + 1) = 0xFF, RomImageSandbox::At(offsets + 2) = 0xFF;
    RomImageSandbox::At(offsets + 3) = 0x00, RomImageSandbox::At(offsets + 4) = 0x40, RomImageSandbox::At(offsets + 5) = 0x80;
    for (int i = 0; i < 4096; ++i) RomImageSandbox::At(0x085D4000 + i) = 0x33;
    // Part 4: 8000 literal bytes where 7168 fit.
    RomImageSandbox::At(0x085D1848 + 4) = 0x00, RomImageSandbox::At(0x085D1848 + 5) = 0x60;
    std::vector<uint8_t> stream = {0, 0};
    for (int i = 0; i < 8000; ++i) {
        if (i % 8 == 0) stream.push_back(0xFF);
        stream.push_back(0x44);
    }
    stream[0] = static_cast<uint8_t>(stream.size()), stream[1] = static_cast<uint8_t>(stream.size() >> 8);
    for (size_t i = 0; i < stream.size(); ++i) RomImageSandbox::At(0x085D6000 + static_cast<uint32_t>(i)) = stream[i];
    AppSetInventoryEntry(0, 100, 1);
    Open(1);
    M().LoadBackdrop(28);
    EXPECT_EQ(EmuMemory::Vram()[0x1000], 0x33) << "part 2 at scratch 0";
    EXPECT_EQ(EmuMemory::Vram()[0x1000 + 4096], 0) << "part 0 left out";
    const uint8_t* map = EmuMemory::Vram() + 0x5800;
    EXPECT_EQ(map[1] & 0xF0, 0x90) << "the map in palette 9";
    EXPECT_EQ(map[0], 0) << "part 4 left out";
}

// Only a packed part the decoder had to stop at the end of its room is left out: one that
// fills its room to the last byte is kept. Backdrop 28's map (part 3, at scratch 12288,
// 0x2400 bytes of room) shows through BG3's map in palette 9.
TEST_F(ItemMenuHhTest, APackedPartThatFillsItsRoomExactlyIsKeptAndOnlyALongerOneLeftOut) {
    const struct {
        uint32_t bytes;
        bool kept;
    } cases[] = {{0x2400, true}, {0x2402, false}};
    AppSetInventoryEntry(0, 100, 1);
    Open(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const uint8_t record[6] = {255, 255, 255, 0x02, 255, 0};
        for (int k = 0; k < 6; ++k) RomImageSandbox::At(0x085D0000 + 6 * 28 + k) = record[k];
        RomImageSandbox::At(0x085D1848 + 4) = 0x00, RomImageSandbox::At(0x085D1848 + 5) = 0x60;
        std::vector<uint8_t> map;
        for (uint32_t i = 0; i < c.bytes / 2; ++i) map.insert(map.end(), {static_cast<uint8_t>(i * 5 + 1), 0x01});
        const std::vector<uint8_t> packed = LzssEncode(map);
        for (size_t i = 0; i < packed.size(); ++i) RomImageSandbox::At(0x085D6000 + static_cast<uint32_t>(i)) = packed[i];
        testing::internal::CaptureStderr();
        M().LoadBackdrop(28);
        const std::string said = testing::internal::GetCapturedStderr();
        const uint8_t* shown = EmuMemory::Vram() + (kMenuItemBackdropMap - kEmuVramBase);
        for (uint32_t n = 0; n < 32 * 20; ++n) {
            const uint32_t entry = shown[2 * n] | shown[2 * n + 1] << 8;
            ASSERT_EQ(entry, c.kept ? 0x9000u | ((n * 5 + 1) & 0xFF) | 0x100 : 0x9000u) << n;
        }
        EXPECT_EQ(said.find("[menu] backdrop 28 part 3 unpacks past its room; left out") != std::string::npos, !c.kept)
            << said;
        if (c.kept) {
            EXPECT_EQ(said, "");
        }
    }
}

// ---------------------------------------------------------------------------- picture

// Glyphs of the texts the screens below show (names of items are NameGlyph).
struct Label {
    int message, glyph;
};
constexpr Label kLabels[] = {{45, 320},  {46, 321},  {47, 322},  {1, 323},   {3 + 1529, 324}, {232 + 1529, 325},
                             {229, 326}, {235, 327}, {253, 328}, {261, 329}, {210, 330},      {148, 331},
                             {147, 332}, {264, 333}};
int GlyphOf(int message) {
    for (const Label& l : kLabels)
        if (l.message == message) return l.glyph;
    return -1;
}

using hh_picture::ShownGlyph;
using hh_picture::ShownSprite;
struct PictureCase {
    const char* screen;
    int operand;
    std::vector<hh_picture::Beat> beats;
    size_t picture;  // the beat after which the screen is read
    uint16_t dispcnt;
    std::vector<ShownGlyph> glyphs;
    std::vector<std::pair<int, int>> windowRows;  // (row, tile) of the window layer
    std::vector<ShownSprite> sprites;
    std::vector<std::pair<int, int>> lineBldy = {};  // (line, BLDY) of the gradation
};

class ItemMenuHhPictureTest : public hh_picture::PictureTest<ItemMenuHhTest> {};

// Backdrop 28: its tiles (part 2, plain, every pixel colour 1) and its map (part 3,
// packed: tile 128 in palette 13 everywhere), colour 1 of its palette (3) 0x1234. Its
// palette goes to colours 96-143 and its map's palettes are raised by 9, so palette 13
// shows in palette 6: colour 97.
void PutBackdrop28() {
    const uint8_t record[6] = {255, 255, 0x01, 0x02, 255, 3};
    for (int k = 0; k < 6; ++k) RomImageSandbox::At(0x085D0000 + 6 * 28 + k) = record[k];
    RomImageSandbox::At(0x085D1650 + 3) = 0x00, RomImageSandbox::At(0x085D1650 + 4) = 0x40;
    RomImageSandbox::At(0x085D1650 + 5) = 0x80;  // plain, at + 0x4000
    for (int i = 0; i < 4096; ++i) RomImageSandbox::At(0x085D4000 + i) = 0x11;
    RomImageSandbox::At(0x085D1848 + 4) = 0x00, RomImageSandbox::At(0x085D1848 + 5) = 0x70;
    std::vector<uint8_t> map;
    for (int i = 0; i < 32 * 20; ++i) map.insert(map.end(), {0x80, 0xD0});
    const std::vector<uint8_t> packed = LzssEncode(map);
    for (size_t i = 0; i < packed.size(); ++i) RomImageSandbox::At(0x085D7000 + static_cast<uint32_t>(i)) = packed[i];
    RomImageSandbox::At(0x085D0150 + 96 * 3 + 2) = 0x34, RomImageSandbox::At(0x085D0150 + 96 * 3 + 3) = 0x12;
}

// Each screen as the runner shows it on the composed picture: its layers switched on, its
// texts (the header and help line on BG1, the rest on BG0) through the windows, its window
// (BG2) rows, its cursors and arrows as sprites (the frame of sprite slot 0 as the tile),
// and the gradation's BLDY line by line (the wager's fighter screen ramps lines 0-15 and
// 110-159 again). Position 0 holds a weapon (item 3, greyed in the use list), position 1
// a usable item (232, five of them), positions 2 to 35 item 10 + position (greyed). Texts
// of alignment 2 are centred on their x: a glyph 5 pixels wide starts 2 pixels left of it.
TEST_F(ItemMenuHhPictureTest, ItsRunnerShowsEachScreensTextsWindowAndCursors) {
    using hh_picture::kSettle;
    using hh_picture::LayoutTile;
    const int weapon = NameGlyph(3), potion = NameGlyph(232);
    std::vector<hh_picture::Beat> scroll = {{0, kSettle}};
    for (int i = 0; i < 8; ++i) scroll.push_back({kDown, 2});
    scroll.insert(scroll.end(), {{kDown, 8}, {kB, 4}, {kB, 4}});
    const PictureCase cases[] = {
        {"item list", 0, {{0, kSettle}, {kB, 4}, {kB, 4}}, 0, 0x3740,
         {{20, 8, GlyphOf(45), 0}, {68, 8, GlyphOf(46), 0}, {116, 8, GlyphOf(47), 0},
          {202, 8, GlyphOf(1), 1}, {8, 136, GlyphOf(3 + 1529), 0}, {16, 32, weapon, 2},
          {132, 32, potion, 0}},
         {{0, LayoutTile(2, 0)}, {19, LayoutTile(2, 19)}},
         {{0, 32, 20}, {112, 120, 14}},
         {{0, 0}, {15, 1}, {159, 10}}},
        {"list scrolled by a row", 0, scroll, 9, 0x3740,
         {{16, 32, NameGlyph(12), 2}, {16, 112, NameGlyph(28), 2}, {132, 112, NameGlyph(29), 2}},
         {},
         {{0, 112, 20}, {112, 24, 12}}},
        {"use screen", 0, {{0, kSettle}, {kRight, 2}, {kA, 2}, {kA, 30}, {kB, 30}, {kB, 4}, {kB, 4}}, 3, 0x1540,
         {{194, 8, GlyphOf(229), 1}, {152, 32, potion, 0}, {160, 40, GlyphOf(235), 1}},
         {{0, LayoutTile(2, 20)}, {19, LayoutTile(2, 39)}},
         {{0, 18, 20}, {160, 126, 3}, {160, 142, 5}}},
        {"detail page", 0, {{0, kSettle}, {kA, 2}, {kA, 6}, {kB, 4}, {kB, 4}, {kB, 4}}, 2, 0x1740,
         {{6, 30, GlyphOf(253), 1}, {12, 74, GlyphOf(261), 1}, {154, 111, GlyphOf(210), 1},
          {8, 136, GlyphOf(3 + 1529), 0}},
         {{0, LayoutTile(2, 0)}},
         {{140, 108, 3}}},
        {"wager list", 1, {{0, kSettle}, {kB, 4}}, 0, 0x3740,
         {{12, 8, GlyphOf(148), 1}, {202, 8, GlyphOf(147), 1}, {8, 136, GlyphOf(3 + 1529), 0},
          {16, 32, weapon, 0}, {132, 32, potion, 0}},
         {{0, LayoutTile(2, 0)}},
         {{0, 32, 20}}},
        {"fighter", 1, {{0, kSettle}, {kA, 30}, {kB, 30}, {kB, 4}}, 1, 0x1F40,
         {{8, 4, NameGlyph(5), 0}, {128, 4, weapon, 0}, {118, 116, GlyphOf(264), 0}},
         {{0, LayoutTile(14, 27)}, {2, 53}, {13, 53}, {14, LayoutTile(14, 36)}},
         {{12, 130, 20}},
         {{0, 0}, {15, 10}, {60, 4}, {110, 0}, {159, 10}}},
    };
    menu_text_font::Strings texts = {{275, {275}}, {298, {298}}, {9, {9}}};
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    for (const Label& l : kLabels) texts[l.message] = {static_cast<uint32_t>(l.glyph)};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    Item(3, 0x01);
    Item(232, 0x46);
    RomImageSandbox::At(kColosseum + 4 * 3 + 2) = 5;  // item 3 wins item 5
    PutBackdrop28();
    graphics_->UseLayouts({{2, "menu_item_asc"}, {14, "btl_menu_asc"}});
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.screen);
        AppSetInventoryEntry(0, 3, 1);
        AppSetInventoryEntry(1, 232, 5);
        for (int p = 2; p < 36; ++p) AppSetInventoryEntry(p, 10 + p, 1);
        const uint32_t word = Run([](uint32_t operand) { return MenuRunItemHh(static_cast<int>(operand)); },
                                  static_cast<uint32_t>(c.operand), c.beats);
        EXPECT_EQ(word >> 24, 2u) << "left with B";
        const hh_picture::Picture& picture = hh_picture::Script::At(c.picture);
        picture.Show();
        EXPECT_EQ(hh_picture::Register(0), c.dispcnt);
        for (const ShownGlyph& g : c.glyphs) EXPECT_TRUE(hh_picture::ShowsGlyph(g.x, g.y, g.glyph, g.colourSet));
        for (const auto& [row, tile] : c.windowRows) EXPECT_TRUE(hh_picture::ShowsWindowRow(row, tile));
        for (const ShownSprite& k : c.sprites) EXPECT_TRUE(hh_picture::ShowsSprite(k.x, k.y, k.tile));
        for (const auto& [line, level] : c.lineBldy) EXPECT_EQ(picture.Bldy(line), level) << "line " << line;
        if (c.operand != 0 && c.picture == 1) {
            // Rows 2-13 hold the menu's own window tiles; the layout's rows around them
            // let the backdrop through their clear column.
            EXPECT_TRUE(hh_picture::Shown().Is(8 * hh_picture::kClearColumn, 120, 0x1234)) << "the backdrop in its own colours";
        }
    }
}


// Monster picture 43 as the colosseum's opponent of item 3: 8 x 8 tiles (each row mask
// 0xFF), every pixel colour 5 of its palette, which is all kMonsterColour.
constexpr uint16_t kMonsterColour = 0x0C63;
void PutOpponent43() {
    RomImageSandbox::At(kColosseum + 4 * 3) = 43;
    const uint32_t record = 0x086E7004 + 6 * 43;
    RomImageSandbox::At(record) = 2;
    RomImageSandbox::At(record + 2) = 0x20;
    RomImageSandbox::At(record + 4) = 4;
    for (int r = 0; r < 8; ++r) RomImageSandbox::At(0x086EAA90 + 4 + r) = 0xFF;
    for (int k = 0; k < 64 * 32; ++k) RomImageSandbox::At(0x0858FF64 + 32 + k) = 0x55;
    RomImageSandbox::At(0x086E7003) = 0x01;  // palettes 0x100 past the records
    for (int c = 0; c < 16; ++c) {
        RomImageSandbox::At(0x086E7004 + 0x120 + 2 * c) = static_cast<uint8_t>(kMonsterColour);
        RomImageSandbox::At(0x086E7004 + 0x120 + 2 * c + 1) = static_cast<uint8_t>(kMonsterColour >> 8);
    }
}

// The fighter screen shows the opponent monster's picture on BG1, whose tiles the header
// and help canvases fill on the list screens, and its eight symbol tiles on BG0 (colour 1
// in the upper four, 2 in the lower, in the list's text rows 9 and 10); back on the wager
// list, each time, the header and the help line stand where they stood before, with
// nothing of the backdrop's map (which shares video memory with the help rows) on the help
// line, and the list shows its rows as it did when opened, the rows under the symbols
// (list rows 4 and 5, lines 72-91) included.
TEST_F(ItemMenuHhPictureTest, TheOpponentShowsOnTheFighterScreenAndTheListComesBackInPlace) {
    using hh_picture::kSettle;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    for (const Label& l : kLabels) texts[l.message] = {static_cast<uint32_t>(l.glyph)};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    Item(3, 0x01);
    RomImageSandbox::At(kColosseum + 4 * 3 + 2) = 5;
    PutOpponent43();
    PutBackdrop28();
    for (int k = 0; k < 128; ++k) RomImageSandbox::At(0x087F0100 + k) = 0x11, RomImageSandbox::At(0x087F0300 + k) = 0x22;
    graphics_->UseLayouts({{2, "menu_item_asc"}, {14, "btl_menu_asc"}});
    AppSetInventoryEntry(0, 3, 1);
    for (int p = 8; p < 12; ++p) AppSetInventoryEntry(p, 40 + p, 10 + p);
    Run([](uint32_t operand) { return MenuRunItemHh(static_cast<int>(operand)); }, 1,
        {{0, kSettle}, {kA, 30}, {kB, 30}, {kA, 30}, {kB, 30}, {kB, 4}});

    hh_picture::Script::At(1).Show();
    EXPECT_TRUE(hh_picture::Shown().ShowsColour(kMonsterColour)) << "the opponent's picture";
    for (const auto& [x, y, n] : {std::tuple{104, 72, 1}, std::tuple{135, 79, 1}, std::tuple{104, 80, 2}, std::tuple{135, 87, 2}})
        EXPECT_TRUE(hh_picture::Shown().Is(x, y, composed_picture::TextColour(n))) << "the symbols at " << x << ", " << y;
    const composed_picture::Picture opened = hh_picture::Script::At(0).shown;
    ASSERT_TRUE(opened.ShowsGlyph(16, 72, NameGlyph(48)));
    ASSERT_TRUE(opened.ShowsGlyph(132, 82, NameGlyph(51)));
    for (int back : {0, 2, 4}) {
        SCOPED_TRACE(back == 0 ? "opened" : back == 2 ? "back from the fighter" : "back from the fighter again");
        hh_picture::Script::At(back).Show();
        EXPECT_FALSE(hh_picture::Shown().ShowsColour(kMonsterColour));
        EXPECT_TRUE(hh_picture::ShowsGlyph(12, 8, GlyphOf(148), 1));
        EXPECT_TRUE(hh_picture::ShowsGlyph(202, 8, GlyphOf(147), 1));
        EXPECT_TRUE(hh_picture::ShowsGlyph(8, 136, GlyphOf(3 + 1529), 0)) << "the help line";
        int stray = 0;
        for (int y = 144; y < 152; ++y)
            for (int x = 0; x < composed_picture::kWidth; ++x) stray += hh_picture::Shown().TextValueAt(x, y) != 0 ? 1 : 0;
        EXPECT_EQ(stray, 0) << "text pixels on the help line's second row";
        EXPECT_EQ(composed_picture::Picture::Text(hh_picture::Shown().GlyphsIn(0, 32, 240, 120)),
                  composed_picture::Picture::Text(opened.GlyphsIn(0, 32, 240, 120)));
        int differing = 0;
        for (int y = 32; y < 120; ++y)
            for (int x = 0; x < composed_picture::kWidth; ++x) differing += hh_picture::Shown().At(x, y) != opened.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "pixels of the list that differ from the list as opened";
        differing = 0;
        for (int y = 0; y < composed_picture::kHeight; ++y)
            for (int x = 0; x < composed_picture::kWidth; ++x) differing += hh_picture::Shown().At(x, y) != opened.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "pixels of the whole screen that differ from the screen as opened";
    }
}

// After a use the panel of the member it was used on shows what the game's item rule left
// in the record, as the use screen shows it when opened with that record: here the rule
// (standing in for the game's) heals the target to its maximum HP of 100.
TEST_F(ItemMenuHhPictureTest, AUseRedrawsThePanelOfItsMember) {
    using hh_picture::kSettle;
    Item(232, 0x46);
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    const MenuGameDataHooks kept = MenuGameDataGetHooks();
    MenuGameDataHooks healing = kept;
    healing.useItem = [](int target, int) { Put16(RecordOf(target) + 9, 100); };
    MenuGameDataSetHooks(healing);
    const auto panel0 = [](size_t picture) {
        hh_picture::Script::At(picture).Show();
        return hh_picture::Shown().GlyphsIn(0, 0, 150, 38);
    };
    const auto runner = [](uint32_t) { return MenuRunItemHh(0); };

    Put16(RecordOf(0) + 9, 40);
    AppSetInventoryEntry(0, 232, 2);
    Run(runner, 0, {{0, kSettle}, {kA, 2}, {kA, kSettle}, {kA, kSettle}, {kB, kSettle}, {kB, 4}, {kB, 4}});
    const std::vector<composed_picture::Glyph> hurt = panel0(2), healed = panel0(3);
    AppSetInventoryEntry(0, 232, 2);
    Run(runner, 0, {{0, kSettle}, {kA, 2}, {kA, kSettle}, {kB, kSettle}, {kB, 4}, {kB, 4}});
    const std::vector<composed_picture::Glyph> opened = panel0(2);
    MenuGameDataSetHooks(kept);

    ASSERT_FALSE(opened.empty());
    EXPECT_NE(hurt, opened) << "the panel shows the HP";
    EXPECT_EQ(healed, opened) << "after the use:" << composed_picture::Picture::Text(healed) << "\nopened healed:"
                              << composed_picture::Picture::Text(opened);
}
// The rare-item page and the detail pages show the same whether the list before them was
// scrolled or not: the list's spare text rows (the row that scrolled out below the window
// lies in them after an upward scroll) show nothing there, where the text layer is not
// clipped. Each page is played twice: left and entered again.
TEST_F(ItemMenuHhPictureTest, TheRarePageAndTheDetailPagesShowNothingOfAScrolledList) {
    using hh_picture::Beat;
    using hh_picture::kSettle;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    for (int rare = 6; rare <= 9; ++rare) {
        texts[MenuLevelTextMessageId(rare)] = {static_cast<uint32_t>(340 + rare)};
        texts[MenuMessageId1870(rare)] = {static_cast<uint32_t>(360 + rare)};
    }
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    *BlockAt(2234) = 0xC0;  // rare items 6 and 7
    *BlockAt(2235) = 0x03;  // 8 and 9
    MenuGameData::Release();
    Item(3, 0x01);
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    const auto fill = [] {
        for (int p = 0; p < 40; ++p) AppSetInventoryEntry(p, p == 6 ? 3 : 10 + p, 1);
    };
    const auto runner = [](uint32_t) { return MenuRunItemHh(0); };
    // The list scrolled down by four rows and up by one: top row 3, cursor on position 6.
    std::vector<Beat> scroll = {{0, kSettle}};
    for (int k = 0; k < 12; ++k) scroll.push_back({kDown, 4});
    for (int k = 0; k < 9; ++k) scroll.push_back({kUp, 4});
    const size_t scrolled = scroll.size() - 1;
    std::vector<hh_picture::Picture> seen;

    std::vector<Beat> beats = scroll;
    beats.insert(beats.end(), {{kA, 4}, {kA, 8}});  // the detail page of the weapon
    const size_t detail = beats.size() - 1;
    beats.insert(beats.end(), {{kA, 8}, {kA, 8}});  // page 7 and page 6 again
    const size_t detailAgain = beats.size() - 1;
    beats.insert(beats.end(), {{kB, 8}, {kB, 4}, {kB, 4}});
    fill();
    Run(runner, 0, beats);
    for (size_t k : {scrolled, detail, detailAgain}) seen.push_back(hh_picture::Script::At(k));

    beats = scroll;
    beats.insert(beats.end(), {{kB, 8}, {kLeft, 4}, {kA, 8}});  // the command row, rare items
    const size_t rare = beats.size() - 1;
    beats.insert(beats.end(), {{kDown, 4}, {kUp, 4}, {kB, 8}, {kA, 8}});  // left and entered again
    const size_t rareAgain = beats.size() - 1;
    beats.insert(beats.end(), {{kB, 4}, {kB, 4}});
    fill();
    Run(runner, 0, beats);
    for (size_t k : {rare, rareAgain}) seen.push_back(hh_picture::Script::At(k));

    // The same pages after a list that never scrolled: the weapon at position 6 of the
    // first page.
    fill();
    Run(runner, 0,
        {{0, kSettle}, {kDown, 4}, {kDown, 4}, {kDown, 4}, {kA, 4}, {kA, 8}, {kB, 8}, {kB, 8}, {kLeft, 4}, {kA, 8},
         {kB, 4}, {kB, 4}});
    const hh_picture::Picture freshDetail = hh_picture::Script::At(5), freshRare = hh_picture::Script::At(9);

    ASSERT_TRUE(seen[0].shown.ShowsGlyph(16, 32, NameGlyph(3), 2)) << "the list scrolled to top row 3";
    ASSERT_TRUE(freshRare.shown.ShowsGlyph(16, 32, 346)) << "the first rare item";
    const struct {
        const char* page;
        const hh_picture::Picture &reached, &fresh;
    } cases[] = {{"detail page", seen[1], freshDetail}, {"detail page again", seen[2], freshDetail},
                 {"rare items", seen[3], freshRare}, {"rare items again", seen[4], freshRare}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(c.reached.shown.Drawn());
        EXPECT_EQ(composed_picture::Picture::Text(c.reached.shown.Glyphs()), composed_picture::Picture::Text(c.fresh.shown.Glyphs()));
        int differing = 0;
        for (int y = 0; y < composed_picture::kHeight; ++y)
            for (int x = 0; x < composed_picture::kWidth; ++x)
                differing += c.reached.shown.TextValueAt(x, y) != c.fresh.shown.TextValueAt(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "text pixels that differ from the page reached from a list never scrolled";
    }
}
// Back from the use screen (whose window rows, panel and texts replace the list's) the
// list shows as it did when opened, below the blinking command cursor's row: window,
// texts, cursor and arrows. Played twice.
TEST_F(ItemMenuHhPictureTest, TheListComesBackWholeFromTheUseScreen) {
    using hh_picture::kSettle;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    for (const Label& l : kLabels) texts[l.message] = {static_cast<uint32_t>(l.glyph)};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    Item(232, 0x46);
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    AppSetInventoryEntry(0, 232, 5);
    for (int p = 1; p < 30; ++p) AppSetInventoryEntry(p, 10 + p, 1);
    Run([](uint32_t) { return MenuRunItemHh(0); }, 0,
        {{0, kSettle}, {kA, 2}, {kA, 30}, {kB, 30}, {kA, 2}, {kA, 30}, {kB, 30}, {kB, 4}, {kB, 4}});
    const composed_picture::Picture& opened = hh_picture::Script::At(0).shown;
    ASSERT_TRUE(opened.ShowsGlyph(16, 32, NameGlyph(232)));
    ASSERT_EQ(hh_picture::Script::At(2).shown.Register(0), 0x1540) << "the use screen";
    for (size_t back : {3u, 6u}) {
        SCOPED_TRACE(back);
        const composed_picture::Picture& shown = hh_picture::Script::At(back).shown;
        EXPECT_EQ(shown.Register(0), opened.Register(0));
        EXPECT_EQ(composed_picture::Picture::Text(shown.GlyphsIn(0, 0, 240, 160)),
                  composed_picture::Picture::Text(opened.GlyphsIn(0, 0, 240, 160)));
        int differing = 0;
        for (int y = 20; y < composed_picture::kHeight; ++y)
            for (int x = 0; x < composed_picture::kWidth; ++x) differing += shown.At(x, y) != opened.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "pixels below the command row that differ from the list as opened";
    }
}

// Back on the command row the list's text stays in view without the list window (the
// text layer unclipped and unscrolled), so it shows the rows where the list showed them,
// and no more: after a scroll that left the list between two re-bases as well. The help
// texts are not registered, so the list and the command row differ in nothing else below
// the header. Played twice, the second time after a scroll the other way.
TEST_F(ItemMenuHhPictureTest, TheCommandRowShowsTheListsRowsWhereTheListShowedThem) {
    using hh_picture::Beat;
    using hh_picture::kSettle;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    for (int p = 0; p < 40; ++p) AppSetInventoryEntry(p, 10 + p, 1);
    std::vector<Beat> beats = {{0, kSettle}};
    for (int k = 0; k < 12; ++k) beats.push_back({kDown, 4});
    for (int k = 0; k < 9; ++k) beats.push_back({kUp, 4});  // top row 3, the scroll phase 6
    const size_t upward = beats.size() - 1;
    beats.insert(beats.end(), {{kB, 8}, {kA, 8}});
    const size_t commandsAfterUp = upward + 1;
    for (int k = 0; k < 9; ++k) beats.push_back({kDown, 4});  // top row 4, the phase back at 0
    const size_t downward = beats.size() - 1;
    beats.insert(beats.end(), {{kB, 8}, {kB, 4}});
    const size_t commandsAfterDown = downward + 1;
    Run([](uint32_t) { return MenuRunItemHh(0); }, 0, beats);

    const struct {
        const char* path;
        size_t list, commands;
        int firstShown;
    } cases[] = {{"after a scroll up", upward, commandsAfterUp, 6}, {"after a scroll down", downward, commandsAfterDown, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const composed_picture::Picture& list = hh_picture::Script::At(c.list).shown;
        const composed_picture::Picture& commands = hh_picture::Script::At(c.commands).shown;
        ASSERT_TRUE(list.ShowsGlyph(16, 32, NameGlyph(10 + c.firstShown), 2));
        EXPECT_EQ(commands.Register(0), 0x1740) << "the command row";
        EXPECT_EQ(composed_picture::Picture::Text(commands.GlyphsIn(0, 24, 240, 160)),
                  composed_picture::Picture::Text(list.GlyphsIn(0, 24, 240, 160)));
    }
}

// The help line names the item at the cursor after a page move as after a step, on the
// item list and on the wager list alike: R, R and L each move the cursor by nine rows
// (positions 0, 18, 36, 18), and each picture shows that item's help line under the list
// whose first row holds it. Position p holds item 10 + p, whose help line is glyph 300 + p.
TEST_F(ItemMenuHhPictureTest, APageMoveShowsTheHelpLineOfTheItemItReaches) {
    using hh_picture::kSettle;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    const auto helpGlyph = [](int position) { return 300 + position; };
    for (int p = 0; p < 40; ++p) texts[ItemDataRef(10 + p).GetHelpMessageId()] = {static_cast<uint32_t>(helpGlyph(p))};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    const struct {
        const char* list;
        int operand;
        std::vector<hh_picture::Beat> leave;
        int rowColour;  // the items have no field use: greyed on the item list
    } lists[] = {{"item list", 0, {{kB, 4}, {kB, 4}}, 2}, {"wager list", 1, {{kB, 4}}, 0}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        for (int p = 0; p < 60; ++p) AppSetInventoryEntry(p, 10 + p, 1);
        std::vector<hh_picture::Beat> beats = {{0, kSettle}, {kR, 4}, {kR, 4}, {kL, 4}};
        beats.insert(beats.end(), l.leave.begin(), l.leave.end());
        const uint32_t word = Run([](uint32_t operand) { return MenuRunItemHh(static_cast<int>(operand)); },
                                  static_cast<uint32_t>(l.operand), beats);
        EXPECT_EQ(word >> 24, 2u);
        const int reached[] = {0, 18, 36, 18};
        for (size_t beat = 0; beat < 4; ++beat) {
            SCOPED_TRACE(testing::Message() << "after " << beat << " page moves");
            const int position = reached[beat];
            hh_picture::Script::At(beat).Show();
            ASSERT_TRUE(hh_picture::ShowsGlyph(16, 32, NameGlyph(10 + position), l.rowColour)) << "the page that holds it first";
            EXPECT_TRUE(hh_picture::ShowsSprite(0, 32, 20)) << "the cursor on its first row";
            EXPECT_TRUE(hh_picture::ShowsGlyph(8, 136, helpGlyph(position)));
            const std::vector<composed_picture::Glyph> help = hh_picture::Shown().GlyphsIn(0, 136, 240, 152);
            EXPECT_EQ(help.size(), 1u) << "the help line holds only its item's text:" << composed_picture::Picture::Text(help);
        }
    }
}

// After a swap the help line names the item now under the cursor, the one picked first,
// and the rows show the two positions swapped: A, Right, A and then A, Left, A (swapped
// back), with an item and with an empty position beside the picked one. Item 20's help
// line is glyph 257, item 21's glyph 302, which has ink where 257 has none: a help line
// drawn over the one before without clearing it reads as another glyph.
TEST_F(ItemMenuHhPictureTest, AfterASwapTheHelpLineNamesTheItemUnderTheCursor) {
    using hh_picture::kSettle;
    constexpr int kPicked = 20, kOther = 21;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    texts[ItemDataRef(kPicked).GetHelpMessageId()] = {257};
    texts[ItemDataRef(kOther).GetHelpMessageId()] = {302};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    const struct {
        const char* beside;
        int item, count;
    } cases[] = {{"an item", kOther, 1}, {"an empty position", kMenuEmptyItem, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside);
        AppSetInventoryEntry(0, kPicked, 1);
        AppSetInventoryEntry(1, c.item, c.count);
        Run([](uint32_t) { return MenuRunItemHh(0); }, 0,
            {{0, kSettle}, {kA, 2}, {kRight, 2}, {kA, 4}, {kA, 2}, {kLeft, 2}, {kA, 4}, {kB, 4}, {kB, 4}});
        EXPECT_EQ(AppGetInventoryItem(0), kPicked) << "swapped back";
        EXPECT_EQ(AppGetInventoryItem(1), c.item);
        const struct {
            size_t beat;
            int column;
        } swaps[] = {{3, 1}, {6, 0}};
        for (const auto& w : swaps) {
            SCOPED_TRACE(testing::Message() << "the swap at beat " << w.beat);
            hh_picture::Script::At(w.beat).Show();
            EXPECT_TRUE(hh_picture::ShowsGlyph(w.column == 0 ? 16 : 132, 32, NameGlyph(kPicked), 2)) << "the picked item moved";
            EXPECT_TRUE(hh_picture::ShowsSprite(w.column == 0 ? 0 : 116, 32, 20)) << "the cursor on it";
            EXPECT_TRUE(hh_picture::ShowsGlyph(8, 136, 257)) << "its help line";
            const std::vector<composed_picture::Glyph> help = hh_picture::Shown().GlyphsIn(0, 136, 240, 152);
            EXPECT_EQ(help.size(), 1u) << composed_picture::Picture::Text(help);
        }
    }
}

// A page move shows the page it reaches in the frame that reads the key: its rows at their
// scroll offset, the cursor on its row inside the window, the arrows and the help line,
// as they stand once the list has settled, not the page left behind under the new offset
// with the cursor nine rows below it. R and L, each twice, on both lists.
TEST_F(ItemMenuHhPictureTest, APageMoveShowsTheNewPageInTheFrameOfTheKey) {
    using hh_picture::kSettle;
    menu_text_font::Strings texts;
    for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
    for (int p = 0; p < 60; ++p) texts[ItemDataRef(10 + p).GetHelpMessageId()] = {static_cast<uint32_t>(300 + p % 50)};
    ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    graphics_->UseLayouts({{2, "menu_item_asc"}});
    const struct {
        const char* list;
        int operand;
        std::vector<hh_picture::Beat> leave;
    } lists[] = {{"item list", 0, {{kB, 4}, {kB, 4}}}, {"wager list", 1, {{kB, 4}}}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        for (int p = 0; p < 60; ++p) AppSetInventoryEntry(p, 10 + p, 1);
        // The cursor on row 1, so that every page lies at another scroll offset than the
        // one before (top rows 0, 9, 18, 9, 0).
        std::vector<hh_picture::Beat> beats = {{0, kSettle}, {kDown, 2}};
        std::vector<size_t> pressed;
        for (uint32_t key : {kR, kR, kL, kL}) {
            beats.push_back({key, 1});
            pressed.push_back(beats.size() - 1);
            beats.push_back({0, kSettle});
        }
        beats.insert(beats.end(), l.leave.begin(), l.leave.end());
        Run([](uint32_t operand) { return MenuRunItemHh(static_cast<int>(operand)); }, static_cast<uint32_t>(l.operand), beats);
        const int cursorRow[] = {10, 19, 10, 1};
        for (size_t k = 0; k < pressed.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "page move " << k + 1);
            const composed_picture::Picture& atKey = hh_picture::Script::At(pressed[k]).shown;
            const composed_picture::Picture& settled = hh_picture::Script::At(pressed[k] + 1).shown;
            hh_picture::Script::At(pressed[k]).Show();
            EXPECT_TRUE(hh_picture::ShowsSprite(0, 42, 20)) << "the cursor on row " << cursorRow[k] << ", the page's second";
            EXPECT_TRUE(atKey.ShowsGlyph(16, 42, NameGlyph(10 + 2 * cursorRow[k]), l.operand == 0 ? 2 : 0));
            EXPECT_EQ(atKey.Register(0x12), settled.Register(0x12)) << "the scroll offset";
            int differing = 0;
            for (int y = 24; y < composed_picture::kHeight; ++y)
                for (int x = 0; x < composed_picture::kWidth; ++x) differing += atKey.At(x, y) != settled.At(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << "pixels below the command row that differ from the settled page";
        }
    }
}
}  // namespace

}  // namespace item_menu_hh_test
