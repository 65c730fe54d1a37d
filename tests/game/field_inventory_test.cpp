// The field's inventory and character rules, with the slot reader they build on.
#include <gtest/gtest.h>

#include <algorithm>

#include "field_rules_support.h"
#include "game/battle/battle_rules.h"
#include "game/field/field_game.h"
#include "machine/item_scratch.h"
#include "screens/field_buttons.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"

namespace field_inventory_test {

namespace {

// A slot is split over two parallel arrays: kItems + i holds the low eight bits of the item
// number, and kCounts + i holds its ninth bit in bit 7 and the count in bits 0-6. The 288 item
// bytes (0x120) end exactly where the counts begin.
constexpr uint32_t kItems = 0x02039010;
constexpr uint32_t kCounts = 0x02039130;

class InventoryTest : public FieldRulesTest {
protected:
    void SetUp() override {
        FieldRulesTest::SetUp();
        for (uint32_t i = 0; i < 288; ++i) SetB(kItems + i, 0xFF);
    }
    // Copies both arrays and 32 bytes behind them in one run, which relies on their being
    // adjacent. Pointers cannot convert to uint8_t, so the braces select the iterator-range
    // constructor, not a two-element list.
    static std::vector<uint8_t> Inventory() {
        return {EmuMemory::WorkRam() + (kItems - kEmuWorkRamBase), EmuMemory::WorkRam() + (kCounts - kEmuWorkRamBase) + 288 + 32};
    }
    static void Add(uint16_t item) {
        ItemNumberArg().Set(item);
        FldAddItem();
    }
};

// Item 300 is 0x12C, so its low byte equals item 44. A search by that byte alone would stop at
// slot 2 and raise the wrong count when 300 is added.
TEST_F(InventoryTest, AddingFindsTheWholeNineBitItem) {
    SetB(kItems + 2, 44);
    SetB(kCounts + 2, 0x03);  // item 44, three of them
    SetB(kItems + 5, 44);
    SetB(kCounts + 5, 0x83);  // item 300, three of them
    Add(300);
    EXPECT_EQ(B(kCounts + 5), 0x84);
    EXPECT_EQ(B(kCounts + 2), 0x03);
    Add(44);
    EXPECT_EQ(B(kCounts + 2), 0x04);
    EXPECT_EQ(B(kCounts + 5), 0x84);
}

TEST_F(InventoryTest, ANewItemTakesTheLowestEmptySlot) {
    SetB(kItems + 0, 7);
    SetB(kCounts + 0, 1);
    SetB(kItems + 1, 44);
    SetB(kCounts + 1, 2);
    SetB(kItems + 3, 9);
    SetB(kCounts + 3, 1);
    Add(300);
    // 300 is stored as 44 here plus bit 7 in the count, giving 0x81 for one piece. Slot 1, holding
    // the real item 44, must not be taken for a match.
    EXPECT_EQ(B(kItems + 2), 44);
    EXPECT_EQ(B(kCounts + 2), 0x81);
    Add(300);
    EXPECT_EQ(B(kCounts + 2), 0x82);
    Add(12);
    EXPECT_EQ(B(kItems + 4), 12);
    EXPECT_EQ(B(kCounts + 4), 0x01);
}

TEST_F(InventoryTest, NinetyNineAndAFullInventoryStayAsTheyAre) {
    SetB(kItems + 10, 44);
    SetB(kCounts + 10, 0x80 | 99);
    std::vector<uint8_t> before = Inventory();
    // Item 300 already stands at 99, so the add may neither raise the count nor open a second slot
    // for the surplus.
    Add(300);
    EXPECT_TRUE(Inventory() == before);

    // Every slot taken by another item, and the bytes behind the counts planted: the item
    // is dropped and nothing outside the 288 slots changes.
    for (uint32_t i = 0; i < 288; ++i) {
        // The remainders run from 0 to 199 and bit 7 stays clear, so no slot matches item 250 and
        // none holds the empty mark 0xFF.
        SetB(kItems + i, i % 200);
        SetB(kCounts + i, 1);
    }
    for (uint32_t i = 0; i < 32; ++i) SetB(kCounts + 288 + i, 0xA5);
    const std::vector<uint8_t> wram(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    Add(250);
    EXPECT_TRUE(std::equal(wram.begin(), wram.end(), EmuMemory::WorkRam()));
}

TEST_F(InventoryTest, SlotReadAndWriteRegisterContracts) {
    SetB(kItems + 7, 44);
    SetB(kCounts + 7, 0x83);
    // A starts with its high byte set, so the 0x002C below also proves that the read clears that
    // byte.
    EmuSetA(0xFFFF);
    EmuSetX(7);
    BtlSetGetItemAtX();
    EXPECT_EQ(ItemIdScratch().Get(), 300);
    EXPECT_EQ(EmuGetA(), 0x002C);
    EXPECT_EQ(EmuGetX(), 7);

    EmuSetA(0x12C5);
    BMenuMaskLow7();
    EXPECT_EQ(EmuGetA(), 0x1245);

    // An item below 256 leaves the count byte; one above sets bit 7 alone.
    SetB(kCounts + 8, 0x05);
    ItemIdScratch().Set(0x0033);
    EmuSetX(8);
    FldSetSlotItem();
    EXPECT_EQ(B(kItems + 8), 0x33);
    EXPECT_EQ(B(kCounts + 8), 0x05);
    ItemIdScratch().Set(0x0133);
    FldSetSlotItem();
    EXPECT_EQ(B(kCounts + 8), 0x80);
    EmuSetA(0x0009);
    // The count goes in after the item: writing item 0x133 replaced the whole count byte with
    // 0x80, while this call keeps bit 7 and gives 0x80 | 9. X still selects slot 8 from the first
    // write.
    FldSetSlotCount();
    EXPECT_EQ(B(kCounts + 8), 0x89);
}

using CharacterRulesTest = FieldRulesTest;

TEST_F(CharacterRulesTest, MaximumHpByBonusCodeCappedAt9999) {
    struct Case {
        // The top two bits choose the bonus on the low 14: none, a half for 2, a quarter for 1, an
        // eighth for 3. 0x4FA0 is code 1 with 4000, so 4000 + 1000; 0x9F40 is code 2 with 8000,
        // and 12000 is capped.
        uint16_t word, expected;
    } const cases[] = {{0x4FA0, 5000}, {0xDF40, 9000}, {0x9F40, 9999}, {0x03E8, 1000}, {0x3FFF, 9999}, {0x8064, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const uint32_t y = 37 * 4;
        SetW(0x02001600 + y + 11, c.word);
        EmuSetY(y);
        EmuSetX(0x4321);
        FldGetMaxHp();
        EXPECT_EQ(W(0x0200001E), c.expected);
        const uint16_t v = c.word & 0x3FFF;
        // All three shares are left in scratch whatever the code selects, even when it selects
        // none.
        EXPECT_EQ(W(0x02000020), v >> 1);
        EXPECT_EQ(W(0x02000022), v >> 2);
        EXPECT_EQ(W(0x02000024), v >> 3);
        EXPECT_EQ(EmuGetX(), 0x4321);
    }
}

TEST_F(CharacterRulesTest, LevelsLearnFromThePlantedLists) {
    RomImageSandbox rom;
    // {spell, level} pairs of characters 0 and 6; level lists of characters 2 and 5.
    rom.Plant(0x0862AAFC, "0305" "070C" "011F" "0228");
    // Filler pairs name spell 0 at level 255, beyond any level used here, so spell 0 must stay
    // unlearned.
    for (uint32_t k = 4; k < 16; ++k) rom.Plant(0x0862AAFC + 2 * k, "00FF");
    rom.Plant(0x0862AB1C, "1001" "1101" "1263");
    for (uint32_t k = 3; k < 16; ++k) rom.Plant(0x0862AB1C + 2 * k, "00FF");
    rom.Plant(0x0862ABB8, "0A141E28323C4650");
    rom.Plant(0x0862ABC0, "0102030405060708");

    // The slot places the record, 37 bytes apart, while the id stored in it selects the list to
    // learn from.
    auto learn = [](uint32_t slot, uint8_t id, uint8_t level) {
        const uint32_t y = 37 * slot;
        SetB(0x02001600 + y, id);
        SetB(0x02001600 + y + 8, level);
        EmuSetY(y);
        FldLearnLevelAbilities();
    };
    learn(0, 0, 30);  // levels 5, 12, 31, ...: the first two
    EXPECT_EQ(B(0x02001869 + 3), 0xFF);
    EXPECT_EQ(B(0x02001869 + 7), 0xFF);
    EXPECT_EQ(B(0x02001869 + 1), 0x00);
    EXPECT_EQ(B(0x02001869 + 2), 0x00);
    EXPECT_EQ(B(0x02001869 + 0), 0x00);

    learn(6, 6, 1);
    // Spell marks take 64 bytes per character: 0x020019E9 is 6 * 64 past character 0's.
    EXPECT_EQ(B(0x020019E9 + 0x10), 0xFF);
    EXPECT_EQ(B(0x020019E9 + 0x11), 0xFF);
    EXPECT_EQ(B(0x020019E9 + 0x12), 0x00);

    SetB(0x02001CF7, 0x80);
    learn(2, 2, 9);  // below the first entry: n = 0
    EXPECT_EQ(B(0x02001CF7), 0x80);
    learn(2, 2, 30);  // 10, 20, 30
    // An entry equal to the level counts, so n = 3 sets the low three bits, and bit 7 planted
    // earlier survives: 0x80 | 0x07.
    EXPECT_EQ(B(0x02001CF7), 0x87);
    learn(5, 5, 1);  // the first entry only: n = 1
    EXPECT_EQ(B(0x02001D28), 0x01);
    learn(5, 5, 99);
    EXPECT_EQ(B(0x02001D28), 0xFF);

    learn(3, 1, 99);  // another character learns nothing here
    learn(3, 1, 99);
    EXPECT_EQ(B(0x02001CF7), 0x87);
    learn(0, 0, 30);  // again: the same marks, nothing more
    EXPECT_EQ(B(0x02001869 + 1), 0x00);
}

TEST_F(CharacterRulesTest, EquipFlagsFollowTheActiveParty) {
    RomImageSandbox rom;
    // Each character wears one item whose field flag byte names the character.
    const uint8_t flags[16] = {0x80, 0x80, 0x01, 0x02, 0x80, 0x80, 0x80, 0x04, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x20};
    for (uint32_t n = 0; n < 16; ++n) {
        itemrom::ItemRecord().Kind(4).Byte(5, flags[n]).Plant(n);
        itemrom::CharacterRecord c;
        c.equipment[2] = static_cast<uint8_t>(n);
        itemrom::PutCharacterRecord(n, c);
    }
    SetB(0x02001CF5, 1);
    SetB(0x020011DF, 0x40);  // cleared first
    UiDashShoesSetAvailable(0);
    // A character counts when bit 6 is set and the low three bits equal the active party, 1 here.
    // 0x42 belongs to party 2 and 0x01 lacks bit 6, while the extra bits in 0x49 and 0xC1 do not
    // matter.
    const uint8_t party[16] = {0, 0, 0x41, 0x42, 0x01, 0, 0, 0x49, 0, 0, 0, 0, 0, 0, 0, 0xC1};
    for (uint32_t n = 0; n < 16; ++n) SetB(0x02000867 + 41 * n, party[n]);
    EmuSetY(0x0777);
    FldUpdatePartyEquipFlags();
    EXPECT_EQ(B(0x020011DF), 0x25);  // characters 2, 7 and 15
    EXPECT_EQ(B(0x0200001B), 16);
    EXPECT_EQ(EmuGetY(), 0x0777);
    EXPECT_NE(UiDashShoesConditions() & 1, 0) << "the shoes' owner is in the party";
    // Without the shoes' owner the other flags stay, and only bit 5 counts for the shoes.
    SetB(0x02000867 + 41 * 15, 0x01);
    FldUpdatePartyEquipFlags();
    EXPECT_EQ(B(0x020011DF), 0x05);
    EXPECT_EQ(UiDashShoesConditions() & 1, 0);
    UiResetFieldButtonState();
}

TEST_F(CharacterRulesTest, SplitBitIndex) {
    // The index splits into a byte offset in Y and a bit number in X and A: 437 = 54 * 8 + 5.
    // 0xFFFF checks that the shift is unsigned over all 16 bits.
    struct Case {
        uint16_t bit, y, x;
    } const cases[] = {{437, 54, 5}, {0, 0, 0}, {7, 0, 7}, {8, 1, 0}, {0xFFFF, 0x1FFF, 7}};
    for (const Case& c : cases) {
        EmuSetA(c.bit);
        FldSplitBitIndex();
        EXPECT_EQ(EmuGetY(), c.y) << c.bit;
        EXPECT_EQ(EmuGetX(), c.x) << c.bit;
        EXPECT_EQ(EmuGetA(), c.x) << c.bit;
    }
}

}  // namespace

}  // namespace field_inventory_test
