// The battle item list in the host work area and the party's tool mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "machine/item_scratch.h"
#include "support/rom_image.h"

namespace battle_item_list_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using V = std::vector<uint8_t>;

// Two parallel arrays of 288 one-byte entries: slot s has its id at the first base plus s and its
// count at the second.
constexpr uint32_t kInventoryIds = 0x02039010;
constexpr uint32_t kInventoryCounts = 0x02039130;
constexpr uint32_t kToolMask = 0x02003A9B;

// Each test starts from an empty inventory and a host work area full of 0x5A, so a record byte the
// builder failed to write shows up as 0x5A instead of passing for a zero.
class ItemListTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (uint32_t i = 0; i < kEmuWorkAreaSize; ++i) EmuWrite8(EmuGetWorkArea() + i, 0x5A, 0);
        for (uint32_t s = 0; s < 288; ++s) {
            SetB(kInventoryIds + s, 0xFF);
            SetB(kInventoryCounts + s, 0);
        }
    }
    static void Slot(uint32_t s, uint8_t id, uint8_t count) {
        SetB(kInventoryIds + s, id);
        SetB(kInventoryCounts + s, count);
    }
    // Offset 0xFFFF marks an empty party slot, so the helper returns before it would write hand
    // codes through that offset. For a real member the two codes sit 31 and 32 bytes past the
    // offset: offset 37 puts them at 0x02001644 and 0x02001645.
    static void Member(uint32_t slot, uint8_t id, uint16_t offset, uint8_t first, uint8_t second) {
        SetB(0x02003ED8 + 2 * slot, id);
        SetW(0x02003010 + 2 * slot, offset);
        if (offset == 0xFFFF) return;
        SetB(0x02001600 + offset + 31, first);
        SetB(0x02001600 + offset + 32, second);
    }
    // Records are packed five bytes apart, so record 288 starts at byte 1440. The tests read the
    // id's low byte at 0, and at 3 the count with the id's ninth bit in bit 7.
    static V Record(uint32_t r) {
        V out;
        for (uint32_t b = 0; b < 5; ++b) out.push_back(EmuRead8(EmuGetWorkArea() + 5 * r + b, 0));
        return out;
    }
    static uint8_t RecordByte(uint32_t r, uint32_t b) { return Record(r).at(b); }

private:
    RomImageSandbox rom_;
};

TEST_F(ItemListTest, InventoryThenHandItemsFromTheTopDown) {
    Member(0, 0, 0, 0xE7, 0xFF);
    Member(1, 1, 37, 0xFE, 0xE6);
    Member(2, 0xFF, 0xFFFF, 0, 0);
    Member(3, 0xFF, 0xFFFF, 0, 0);
    // Valid item codes are planted there so that a builder following the 0xFFFF offset would list
    // 0x10 and 0x21 where records 290, 291, 294 and 295 must stay empty.
    SetB(0x02001600 + 0xFFFF + 31, 0x10);  // what an empty slot's offset reaches
    SetB(0x02001600 + 0xFFFF + 32, 0x21);
    Slot(0, 0x10, 3);
    Slot(1, 0x20, 0);     // no count: emptied
    Slot(5, 0x05, 0x81);  // item 0x105
    Slot(10, 0xAA, 1);
    Slot(255, 0xA3, 2);
    Slot(256, 0xA5, 1);   // a tool past slot 255: not in the mask
    Slot(287, 0x44, 9);

    const battletest::After after = CallUnderContract(BtlSetBuildItemList, Regs(), Contract().Keeps(battletest::kCarry).Undefined(battletest::kA | battletest::kX));
    // 296 records of five bytes fill offsets 0 to 0x5C7, and Y ends one below offset 0.
    EXPECT_EQ(after.regs.y, 0xFFFF);  // 296 records below 0x5C7

    EXPECT_EQ(RecordByte(0, 0), 0x10);
    EXPECT_EQ(RecordByte(0, 3), 3);
    EXPECT_EQ(Record(1), (V{0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(RecordByte(5, 0), 0x05);
    EXPECT_EQ(RecordByte(5, 3), 0x81);
    EXPECT_EQ(RecordByte(256, 0), 0xA5);
    EXPECT_EQ(RecordByte(287, 0), 0x44);
    EXPECT_EQ(RecordByte(287, 3), 9);
    EXPECT_EQ(RecordByte(2, 0), 0xFF);

    // First hand items (records 288-291), then second hand items (292-295).
    EXPECT_EQ(RecordByte(288, 0), 0x00);  // code 0xE7: item 0x100
    EXPECT_EQ(RecordByte(288, 3), 0x81);
    EXPECT_EQ(RecordByte(289, 0), 0x17);  // code 0xFE: item 0x117
    EXPECT_EQ(RecordByte(289, 3), 0x81);
    EXPECT_EQ(RecordByte(292, 0), 0xFF);  // nothing in hand
    EXPECT_EQ(RecordByte(293, 0), 0xE6);
    EXPECT_EQ(RecordByte(293, 3), 0x01);
    for (uint32_t r : {290, 291, 294, 295}) EXPECT_EQ(Record(r), (V{0xFF, 0, 0, 0, 0})) << r;  // empty slots

    // Ids 0xA3 and 0xAA, seven apart, account for the two end bits; 0xA5 from slot 256 would have
    // set a third.
    EXPECT_EQ(B(kToolMask), 0x81);
}

TEST_F(ItemListTest, ExtendItemIdWidensTheHighCodes) {
    struct Case {
        // Codes from 0xE7 to 0xFE gain 0x19, so 0xE7 becomes 0x100 and 0xFE becomes 0x117. 0xE6
        // and 0xFF are the neighbours that must stay as they are.
        uint8_t code;
        uint16_t item;
    } const cases[] = {{0x00, 0x000}, {0xE6, 0x0E6}, {0xE7, 0x100}, {0xFE, 0x117}, {0xFF, 0x0FF}};
    for (const Case& c : cases) {
        // The seed has a nonzero high byte, so a routine that wrote just the low byte would leave
        // 0x12 above it and fail even for code 0x00.
        ItemIdScratch().Set(0x1234);
        CallUnderContract(BtlSetExtendItemId, Regs(c.code), Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
        EXPECT_EQ(ItemIdScratch().Get(), c.item) << int{c.code};
    }
}

}  // namespace

}  // namespace battle_item_list_test
