// The menus' game-data view: configuration decode and store, save copies, and the
// game-state operations (characters, inventory, money, play time, party, learning).
#include "store/menu_game_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/save/save_packing.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "menu_fixture.h"
#include "menus/menu_config.h"
#include "support/rom_image.h"

namespace menu_game_data_test {

namespace {

using GameDataTest = MenuTest;

// The view is created after the bytes are set and works from its own decoded copy. That is why the
// live bytes and the record can be wiped halfway through and still be rebuilt by StoreConfig().
// Bytes the store must overwrite get junk first, so a 0 read back proves a write.
TEST_F(GameDataTest, ConfigurationRoundTripsThroughTheLiveBytesAndTheRecord) {
    // Every option at a value that differs from its neighbours' bits.
    *BlockAt(1869) = 0xD5;  // b0: command settings 1, message speed 5, active, speed 5
    *BlockAt(1870) = 0x6B;  // b1: gauge shown, re-equip 1, cursor memory 1, pattern 11
    *BlockAt(1871) = 0x81;  // b2: 8 directions, window size 1
    *BlockAt(1876) = 0x04;  // b3: magic order 4
    Put16(BlockAt(1877), 0x1234);
    // Window colours start right after the two-byte text colour: 8 sets of 7 colours, 2 bytes
    // each, so a set takes 14 bytes. Set 7, colour 6 is at 1879 + 98 + 12 = 1989, the last colour
    // before the byte at 1991.
    Put16(BlockAt(1879 + 14 * 7 + 2 * 6), 0x4321);
    *BlockAt(1991) = 0x9A;
    EmuMapWrite8(0x02039008, 0);  // auto-dash on
    uint8_t* options = cMobileAdditionalParam::GetInstance()->Options().area;
    options[478] = 2;
    options[479] = 3;
    options[480] = 1;

    MenuGameData* view = MenuGameData::Get();
    ASSERT_NE(view, nullptr);
    // The list is in option order, not bit order. 0xD5 splits from the top as 1, 101, 0, 101,
    // giving the two fives, the 0 and the 1 of options 0 to 3. The bytes at 478 to 480 of the
    // record come out as options 13 to 15.
    const std::vector<int> expected = {0, 5, 5, 1, 0, 1, 1, 1, 0, 4, 11, 1, 1, 2, 3, 1};
    for (int n = 0; n < 16; ++n) EXPECT_EQ(view->GetOption(n), expected[n]) << "option " << n;
    EXPECT_EQ(view->GetTextColour(), 0x1234);
    EXPECT_EQ(view->GetWindowSetColour(7, 6), 0x4321);
    EXPECT_EQ(MenuGameData::PeekByte(787), 1) << "option 11";
    EXPECT_EQ(MenuGameDataConfigByte(11), 1);
    EXPECT_EQ(MenuGetMessageSpeed(), 5);

    // Stored into cleared live bytes and a cleared record: the same bytes come back.
    const std::vector<uint8_t> block(BlockAt(0), BlockAt(2560));
    std::memset(BlockAt(1869), 0, 3);
    *BlockAt(1876) = 0x80;  // bits 3-7 of byte 3 are not the menus'
    // 2 bytes of text colour plus 8 x 14 bytes of window colours, the same 114 bytes compared
    // after the store.
    std::memset(BlockAt(1877), 0, 2 + 112);
    *BlockAt(1991) = 0;
    *BlockAt(1992) = 0x77;
    EmuMapWrite8(0x02039009, 1);
    std::memset(options + 478, 0, 4);
    view->StoreConfig();
    EXPECT_EQ(*BlockAt(1869), 0xD5);
    EXPECT_EQ(*BlockAt(1870), 0x6B);
    EXPECT_EQ(*BlockAt(1871), 0x81);
    // The store merges into this byte: the 0x80 already there is kept and magic order 4 goes into
    // the low three bits, giving 0x84.
    EXPECT_EQ(*BlockAt(1876), 0x84);
    EXPECT_EQ(std::vector<uint8_t>(BlockAt(1877), BlockAt(1877 + 114)),
              std::vector<uint8_t>(block.begin() + 1877, block.begin() + 1877 + 114));
    EXPECT_EQ(*BlockAt(1991), 0x9A);
    // The 0x77 planted here is gone, so the store clears this byte as well as writing the one
    // before it.
    EXPECT_EQ(*BlockAt(1992), 0);
    EXPECT_EQ(EmuMapRead8(0x02039008), 0);
    EXPECT_EQ(EmuMapRead8(0x02039009), 0);
    // The first three bytes are options 13 to 15. The fourth was zeroed just before the store, so
    // its 2 is written by StoreConfig() itself and not carried over from the view.
    EXPECT_EQ(std::vector<uint8_t>(options + 478, options + 482), (std::vector<uint8_t>{2, 3, 1, 2}));
}

TEST_F(GameDataTest, DefaultsAndTheWindowPalettesOfTheImage) {
    RomImageSandbox rom;
    // Every colour in the sandbox encodes its own place: colour k of palette s is 0x0100 + 16 * s
    // + k. A wrong palette or a wrong index therefore shows up in the value read.
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 16; ++k) {
            RomImageSandbox::At(0x086ED1B0 + 32 * s + 2 * k) = static_cast<uint8_t>(s * 16 + k);
            RomImageSandbox::At(0x086ED1B0 + 32 * s + 2 * k + 1) = 0x01;
        }
    MenuGameData* view = MenuGameData::Get();
    view->SetDefaultConfig();
    const std::vector<int> expected = {1, 2, 2, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0};
    for (int n = 0; n < 16; ++n) EXPECT_EQ(view->GetOption(n), expected[n]) << "option " << n;
    EXPECT_EQ(view->GetTextColour(), 0x7FFF);
    EXPECT_EQ(view->GetWindowSetColour(0, 0), 0x0101);  // colour 1 of palette 0
    // Window colours skip colour 0 of the palette, so index 6 reads colour 7: 0x0100 + 16 * 3 + 7
    // = 0x0137.
    EXPECT_EQ(view->GetWindowSetColour(3, 6), 0x0137);  // colour 7 of palette 3
    view->ResetCursorMemory();
    std::vector<uint8_t> cursors(31, 0);
    // These four bytes, 7 + 3 * position, belong to the four party positions. They reset to 1
    // while the rest reset to 0, and SwapPartyPositions() moves them along with the members.
    for (int i : {7, 10, 13, 16}) cursors[i] = 1;
    EXPECT_EQ(std::vector<uint8_t>(view->CursorMemory(), view->CursorMemory() + 31), cursors);
}

// Both sources hold different values for the same questions, so each answer tells which one was
// read: the copy has map 0x123 and beast 10, live memory has map 0x77 and beast 0.
TEST_F(GameDataTest, ASaveCopyIsReadInPlaceOfTheLiveBlock) {
    std::vector<uint8_t> copy(4096, 0);
    std::vector<uint8_t> record(kParamRecordSize, 0);
    copy[608] = 0x40, copy[609] = 0x42, copy[610] = 0x0F;  // 1,000,000
    copy[2404] = 0x23, copy[2405] = 0x01;
    // Beasts are one bit each, eight to a byte: bit 2 of byte 1 is 8 + 2 = 10.
    copy[2560 + 1] = 0x04;                                 // beast 10
    // Names are 27 bytes apart after a 4-byte start, so this is name 2.
    std::strcpy(reinterpret_cast<char*>(record.data()) + 4 + 27 * 2, "Copy");
    EmuMapWrite16(0x02000082, 0x0077);
    EmuMapWrite8(0x02039000, 0x01);                         // beast 0, live
    MenuGameData* view = MenuGameData::Get();
    view->Load(copy.data(), record.data());
    EXPECT_EQ(view->GetGold(), 1000000u);
    EXPECT_EQ(view->GetMapId(), 0x123);
    EXPECT_TRUE(view->HasPhantomBeast(10));
    EXPECT_FALSE(view->HasPhantomBeast(0));
    EXPECT_STREQ(view->Name(2), "Copy");
    // The pointer leads into the caller's buffer, not to a duplicate, so the buffer must outlive
    // the view's use of it.
    EXPECT_EQ(view->Record(3), copy.data() + 37 * 3);
    // Null for both arguments sends the view back to the live block.
    view->Load(nullptr, nullptr);
    EXPECT_EQ(view->GetMapId(), 0x77);
    EXPECT_TRUE(view->HasPhantomBeast(0));
    EXPECT_FALSE(view->HasPhantomBeast(10));
    // Records run from 0 to 15; an index outside gives null here, and a negative beast gives false
    // below, instead of a read out of range.
    EXPECT_EQ(view->Record(16), nullptr);
    EXPECT_FALSE(view->HasPhantomBeast(-1));
}

TEST_F(GameDataTest, MaximaAndHpMpChanges) {
    struct Case {
        uint16_t word;
        int maxHp, maxMp;
    } const cases[] = {
        {0x4FA0, 5000, 999},               // base 4000 + a quarter
        {0xC000 | 9000, 9999, 999},        // 9000 + 1125 capped
        {0x8000 | 600, 900, 900},          // + a half
        {0x0000 | 0x3FFF, 9999, 999},
        {0x0000 | 120, 120, 120},
    };
    MenuCharacterRef member(RecordOf(0));
    // The low 14 bits of a word are the base and the top two pick the bonus: 00 none, 01 a
    // quarter, 10 a half, 11 an eighth. So 0xC000 | 9000 is 9000 + 1125 = 10125, held to 9999. The
    // same word serves HP and MP, which differ only in the cap, 9999 against 999.
    for (const Case& c : cases) {
        Put16(RecordOf(0) + 11, c.word);
        Put16(RecordOf(0) + 15, c.word);
        EXPECT_EQ(member.GetMaxHp(), c.maxHp) << c.word;
        EXPECT_EQ(member.GetMaxMp(), c.maxMp) << c.word;
    }
    Put16(RecordOf(0) + 11, 500);
    Put16(RecordOf(0) + 9, 450);
    member.AddHp(100);
    EXPECT_EQ(member.GetHp(), 500);
    member.AddHp(-600);  // below 0 in 16 bits: 0
    EXPECT_EQ(member.GetHp(), 0);
    Put16(RecordOf(0) + 9, 900);  // above a lowered maximum
    // Even a change of 0 applies the limit, which pulls 900 down to the maximum of 500.
    member.AddHp(0);
    EXPECT_EQ(member.GetHp(), 500);
}

// An equipment slot is one byte, yet items go past 255. Bytes 231 to 254 stand for items 256 to
// 279, an offset of 25, so 279 is stored as 254. Bytes up to 230 are the item itself, and 255
// means an empty slot.
TEST_F(GameDataTest, EquipmentBytesEncodeTheHighItems) {
    MenuCharacterRef member(RecordOf(1));
    RecordOf(1)[31] = 231;
    EXPECT_EQ(member.GetEquip0(), 256);
    member.SetAccessory1(279);
    EXPECT_EQ(RecordOf(1)[36], 254);
    EXPECT_EQ(member.GetAccessory1(), 279);
    member.SetEquip2(230);
    EXPECT_EQ(RecordOf(1)[33], 230);
    member.SetEquip3(255);
    EXPECT_EQ(member.GetEquip3(), 255);
    // Slots run from 0 to 5, so 6 answers as an empty one.
    EXPECT_EQ(member.GetEquip(6), 255);
}

TEST_F(GameDataTest, InventoryCountsCapEmptyAndFindTheirSlot) {
    MenuGameData* view = MenuGameData::Get();
    AppSetInventoryEntry(10, 40, 97);
    // 97 + 5 is over the limit: the count is still raised to 99, and -1 reports that not
    // everything fitted. A caller can't read -1 as "nothing changed".
    EXPECT_EQ(view->AddItem(40, 5), -1);
    EXPECT_EQ(AppGetInventoryCount(10), 99);
    EXPECT_EQ(view->AddItem(40, -97), 0);
    EXPECT_EQ(AppGetInventoryCount(10), 2);
    EXPECT_EQ(view->AddItem(40, -2), 0);
    // A count that reaches 0 frees the position by setting its item to 255.
    EXPECT_EQ(AppGetInventoryItem(10), 255);
    // A new item goes to the lowest empty position; the highest holding it is found.
    EXPECT_EQ(view->AddItem(300, 3), 0);
    EXPECT_EQ(AppGetInventoryItem(0), 300);
    AppSetInventoryEntry(200, 300, 1);
    int position = -1;
    EXPECT_TRUE(view->FindItemSlot(300, &position));
    EXPECT_EQ(position, 200);
    EXPECT_EQ(view->GetItemCount(300), 3) << "the lowest position with a count";
    EXPECT_FALSE(view->FindItemSlot(41, &position));
    // When the item is absent, the position handed back is the lowest empty one. Position 0 holds
    // item 300, so that is 1.
    EXPECT_EQ(position, 1);
    // An empty slot given back changes nothing.
    EXPECT_EQ(view->AddItem(255, 1), 0);
    EXPECT_EQ(AppGetInventoryItem(1), 255);
    // Taking 5 from a count of 1 empties the position; the count does not wrap below 0.
    view->RemoveItemAt(200, 5);
    EXPECT_EQ(AppGetInventoryItem(200), 255);
    view->RemoveItemAt(0, 1);
    EXPECT_EQ(AppGetInventoryCount(0), 2);
    // A full inventory takes nothing new.
    for (int p = 0; p < 288; ++p) AppSetInventoryEntry(p, 1 + p % 200, 1);
    // Items 1 to 200 fill all 288 positions, so 250 is neither held nor has an empty place to go,
    // and the position becomes 0xFFFF.
    EXPECT_FALSE(view->FindItemSlot(250, &position));
    EXPECT_EQ(position, 0xFFFF);
    EXPECT_EQ(view->AddItem(250, 1), -1);
}

TEST_F(GameDataTest, UnequippingKeepsWhatTheInventoryCannotTake) {
    MenuGameData* view = MenuGameData::Get();
    MenuCharacterRef member(RecordOf(2));
    member.SetEquip2(260);
    member.SetEquip3(50);
    EXPECT_EQ(view->UnequipSlot(2, 2), 1);
    EXPECT_EQ(member.GetEquip2(), 255);
    EXPECT_EQ(view->GetItemCount(260), 1);
    EXPECT_EQ(view->UnequipSlot(2, 2), 0) << "already empty";
    EXPECT_EQ(view->UnequipSlot(2, 6), 0);
    for (int p = 0; p < 288; ++p) AppSetInventoryEntry(p, 1 + p % 40, 99);
    // Item 50 already stands at 99 and no position is empty, so the unequipped piece has nowhere
    // to go and must stay worn.
    AppSetInventoryEntry(100, 50, 99);
    EXPECT_EQ(view->UnequipSlot(2, 3), 0);
    EXPECT_EQ(member.GetEquip3(), 50) << "kept, not lost";
}

TEST_F(GameDataTest, MoneyAndPlayTimeStopAtTheirLimits) {
    MenuGameData* view = MenuGameData::Get();
    view->AddGold(9999990);
    view->AddGold(100);
    EXPECT_EQ(view->GetGold(), 9999999u);
    // Added in 32 bits, 9999999 + 0xFFFFFFFF would wrap to 9999998, below the limit. Expecting
    // 9999999 rules out a plain add followed by a cap.
    view->AddGold(0xFFFFFFFFu);
    EXPECT_EQ(view->GetGold(), 9999999u);
    view->SubtractGold(10000000);
    EXPECT_EQ(view->GetGold(), 0u);
    view->AddGold(500);
    view->SubtractGold(200);
    EXPECT_EQ(view->GetGold(), 300u);

    uint8_t* clock = Live(0x0200021B);
    // Hours, minutes, seconds and sixtieths, in that order; one tick here carries through all
    // four.
    clock[0] = 98, clock[1] = 59, clock[2] = 59, clock[3] = 59;
    MenuGameData::TickPlayTime();
    EXPECT_EQ(std::vector<uint8_t>(clock, clock + 4), (std::vector<uint8_t>{99, 0, 0, 0}));
    // Two minutes' worth of ticks. At 99 hours the seconds keep turning over, but the minute they
    // would carry is dropped.
    for (int i = 0; i < 60 * 60 * 2; ++i) MenuGameData::TickPlayTime();
    EXPECT_EQ(std::vector<uint8_t>(clock, clock + 4), (std::vector<uint8_t>{99, 0, 0, 0})) << "the minutes stay";
    for (int i = 0; i < 60 * 30; ++i) MenuGameData::TickPlayTime();
    EXPECT_EQ(clock[2], 30);

    // Timers: an active one counts down to 0 and is then expired.
    uint8_t* timer1 = Live(0x02001188 + 6);
    // Timers are 6 bytes apart. Bit 0x10 of the first byte makes one active, and the count follows
    // with its low byte first: 0x00, 0x01 is 256.
    timer1[0] = 0x10, timer1[1] = 0x00, timer1[2] = 0x01;  // 256
    Live(0x02001188)[1] = 5;                                 // timer 0 inactive
    MenuGameData::TickTimers();
    EXPECT_EQ(MenuGameData::GetTimerCount(1), 255);
    EXPECT_EQ(MenuGameData::GetTimerCount(0), 5);
    timer1[1] = 1, timer1[2] = 0;
    MenuGameData::TickTimers();
    MenuGameData::TickTimers();
    EXPECT_TRUE(MenuGameData::IsTimerExpired(1));
    EXPECT_FALSE(MenuGameData::IsTimerExpired(0));
    EXPECT_FALSE(MenuGameData::IsTimerExpired(4));
}

// A character's byte holds 0x40, the row in bit 5, the position in bits 3 and 4 and the party
// number in the low three bits. Members come back by position, with 255 for an empty one, so the
// count of 2 is not the length of the filled part of the array.
TEST_F(GameDataTest, PartyMembersPositionsAndSwaps) {
    MenuGameData* view = MenuGameData::Get();
    Join(3, 0);
    Join(7, 2);
    *BlockAt(592 + 9) = 0x40 | 1;           // in party 1
    *BlockAt(592 + 11) = 0x40 | 3 << 3 | 4; // party number 4 counts as 3
    uint8_t members[4];
    EXPECT_EQ(view->GetPartyMembers(members), 2);
    EXPECT_EQ(std::vector<uint8_t>(members, members + 4), (std::vector<uint8_t>{3, 255, 7, 255}));
    view->SetPartyNumber(3);
    EXPECT_EQ(view->GetPartyMember(3), 11);
    view->SetPartyNumber(0);
    EXPECT_EQ(view->GetPartyMember(4), 255);
    EXPECT_EQ(view->GetPartyMember(-1), 255);

    view->CursorMemory()[7] = 0xA0;
    view->CursorMemory()[13] = 0xC0;
    view->SwapPartyPositions(0, 2);
    EXPECT_EQ(view->GetPartyMember(0), 7);
    EXPECT_EQ(view->GetPartyMember(2), 3);
    // The cursor bytes travel with the members: 7 is for position 0 and 13 for position 2.
    EXPECT_EQ(view->CursorMemory()[7], 0xC0);
    EXPECT_EQ(view->CursorMemory()[13], 0xA0);
    view->SwapPartyPositions(0, 1);  // into an empty position
    EXPECT_EQ(view->GetPartyMember(1), 7);
    EXPECT_EQ(view->GetPartyMember(0), 255);
    // A position out of range leaves the party as it was.
    view->SwapPartyPositions(0, 9);
    EXPECT_EQ(view->GetPartyMember(1), 7);
    // The argument is a position, not a character: position 1 holds character 7 after the swaps,
    // and the bit changes in that character's byte.
    view->ToggleRow(1);
    EXPECT_EQ(*BlockAt(592 + 7) & 0x20, 0x20);

    // A status search: a knocked-out member counts only when the mask asks for it.
    Put16(RecordOf(3) + 20, 0x0084);
    Put16(RecordOf(7) + 20, 0x0004);
    EXPECT_EQ(view->FindPartySlotWithStatus(0x04), 1);
    // The swaps left character 7 at position 1 and character 3 at position 2; only character 3 has
    // bit 0x80.
    EXPECT_EQ(view->FindPartySlotWithStatus(0x80), 2);
    EXPECT_EQ(view->FindPartySlotWithStatus(0x100), 1) << "no match: the lowest occupied";
    std::memset(BlockAt(592), 0, 16);
    EXPECT_EQ(view->FindPartySlotWithStatus(0x04), 255);
}

TEST_F(GameDataTest, LearnedSetsAndMagicFromBoundedTables) {
    MenuGameData* view = MenuGameData::Get();
    EXPECT_NE(view->GetSpellLearnTable(28), nullptr);
    // A table is 64 bytes: number 30 would run from 617 + 1920 = 2537 to 2601, beyond the block's
    // 2560 bytes.
    EXPECT_EQ(view->GetSpellLearnTable(30), nullptr) << "past the block";
    EXPECT_EQ(view->GetSpellLearnTable(-1), nullptr);
    *BlockAt(1833 + 2) = 0x01;
    EXPECT_TRUE(view->IsSpellAbilityLearned(16));
    EXPECT_TRUE(view->IsSpellAbilityLearned(16 + 256)) << "the index is masked";
    *BlockAt(1836 + 31) = 0x80;
    EXPECT_TRUE(view->IsListAbilityLearned(255));
    // Unlike the spell set above, this set rejects an index over 255 and does not mask it, so 256
    // is not taken for 0.
    EXPECT_FALSE(view->IsListAbilityLearned(256));
    EXPECT_FALSE(view->IsListAbilityLearned(0xFFFF));
    // Flag 3200 would sit in byte 2234 + 400 = 2634, past the block's end, and so reads as clear.
    EXPECT_FALSE(view->TestFlagAt2234(8 * 400));

    // Magic: a learned spell, an owned beast or actor 12; never above actor 13.
    RecordOf(4)[0] = 5;
    EXPECT_FALSE(view->CanUseMagic(4));
    EXPECT_EQ(view->GetEffectiveCommand(4, 2), 255);
    *BlockAt(617 + 64 * 5 + 61) = 255;
    EXPECT_TRUE(view->CanUseMagic(4));
    RecordOf(4)[0] = 14;
    EXPECT_FALSE(view->CanUseMagic(4));
    RecordOf(4)[0] = 12;
    EXPECT_TRUE(view->CanUseMagic(4));
    RecordOf(4)[0] = 6;
    EmuMapWrite8(0x02039000 + 3, 0x80);  // beast 31
    EXPECT_TRUE(view->CanUseMagic(4));
    EXPECT_EQ(view->GetSpellUsability(4, 62), 3);
    EXPECT_EQ(view->GetSpellUsability(16, 1), 3);
    EXPECT_FALSE(view->CanUseMagic(-1));
}

// The answers are 0 for usable, 1 for learned but not usable now, 2 for partly learned and 3 for
// not learned. Each step changes one condition and leaves the others satisfied, so the order of
// the steps matters.
TEST_F(GameDataTest, SpellUsabilityByLearningStatusRequestAndCost) {
    RomImageSandbox rom;
    MenuGameData* view = MenuGameData::Get();
    uint8_t* record = RecordOf(2);
    record[0] = 4;  // actor 4
    // Zeroed equipment bytes would mean item 0 is worn; 255 empties all six slots so that no gear
    // alters the cost.
    std::memset(record + 31, 255, 6);
    uint8_t* table = BlockAt(617 + 64 * 4);
    for (int spell : {5, 35, 42}) {
        table[spell] = 255;
        RomImageSandbox::At(0x0862BC34 + 14 * spell + 3) = 0x01;  // usable outside battle
        RomImageSandbox::At(0x0862BC34 + 14 * spell + 5) = 9;     // MP cost
    }
    table[6] = 40;  // partly learned
    Put16(record + 15, 500);  // the stat rule keeps MP within its maximum
    Put16(record + 13, 5);
    EXPECT_EQ(view->GetSpellUsability(2, 5), 1) << "5 MP for a cost of 9";
    EXPECT_EQ(view->GetSpellUsability(2, 6), 2);
    EXPECT_EQ(view->GetSpellUsability(2, 7), 3);
    // A worn accessory whose record sets computed-stat byte 55: bit 5 halves the cost
    // (rounding up), bit 6 makes it 1.
    constexpr int kRelic = 60;
    RomImageSandbox::At(0x0862CC64 + 30 * kRelic) = 5;
    record[35] = kRelic;
    RomImageSandbox::At(0x0862CC64 + 30 * kRelic + 11) = 0x20;
    EXPECT_EQ(view->GetSpellUsability(2, 5), 0) << "cost 5";
    Put16(record + 13, 4);
    // This pins the rounding: half of 9 rounded down would be 4, and 4 MP would be enough.
    EXPECT_EQ(view->GetSpellUsability(2, 5), 1);
    RomImageSandbox::At(0x0862CC64 + 30 * kRelic + 11) = 0x40;
    Put16(record + 13, 1);
    EXPECT_EQ(view->GetSpellUsability(2, 5), 0) << "cost 1";
    // Status: bit 5 allows spell 35 only; spell 42 needs request flag 0x02.
    record[20] = 0x20;
    // The cost is still 1 with 1 MP left, so the status alone turns the spell down.
    EXPECT_EQ(view->GetSpellUsability(2, 5), 1);
    EXPECT_EQ(view->GetSpellUsability(2, 35), 0);
    record[20] = 0;
    EXPECT_EQ(view->GetSpellUsability(2, 42), 1);
    EmuMapWrite8(0x02000201, 0x02);
    EXPECT_EQ(view->GetSpellUsability(2, 42), 0);
    RomImageSandbox::At(0x0862BC34 + 14 * 5 + 3) = 0x00;
    EXPECT_EQ(view->GetSpellUsability(2, 5), 1) << "not for use outside battle";
}

TEST_F(GameDataTest, ExperienceToTheNextLevel) {
    RomImageSandbox rom;
    for (int i = 0; i < 99; ++i) RomImageSandbox::At(0x0862ABC8 + 2 * i) = 10;  // 80 a level
    MenuGameData* view = MenuGameData::Get();
    uint8_t* record = RecordOf(0);
    record[8] = 3;
    record[17] = 100;
    // Reaching level 4 takes 3 x 80 = 240 in total, and 240 - 100 leaves 140.
    EXPECT_EQ(view->GetExpToNextLevel(record), 140u);
    record[17] = 250;
    // 250 is already past 240. The result is unsigned, so a bare subtraction would give 4294967286
    // instead of 0.
    EXPECT_EQ(view->GetExpToNextLevel(record), 0u);
    record[8] = 99;
    EXPECT_EQ(view->GetExpToNextLevel(record), 0u);
    record[8] = 200;
    EXPECT_EQ(view->GetExpToNextLevel(record), 0u) << "a level above 99 from a save";
}

}  // namespace

}  // namespace menu_game_data_test
