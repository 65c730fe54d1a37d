// The item inventory's routines: the two encodings of an item, slot reads and writes, and
// adding or removing one item.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_fixture.h"
#include "game/battle/battle_rules.h"
#include "game/battle/item_inventory.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/item_scratch.h"
#include "support/item_rom_builder.h"

namespace item_inventory_test {

namespace {

using namespace battletest;
using itemrom::InventoryCount;
using itemrom::InventoryId;
using itemrom::PutInventorySlot;

class ItemInventory : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        itemrom::EmptyInventory();
    }
    // Runs the routine on `item` and checks that X and Y come back; the add leaves A 0.
    // (The scan changes ItemIdScratch, so a second run would not start from the same item.)
    static bool Add(uint16_t item) {
        Run(BtlSetAddOneItem, item);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0);
        return !emu::Carry();
    }
    static void Remove(uint16_t item) { Run(BtlSetRemoveOneItem, item); }
    static void Run(void (*routine)(), uint16_t item) {
        ItemIdScratch().Set(item);
        EmuSetA(0x1234);
        EmuSetX(0x0056);
        EmuSetY(0x0789);
        routine();
        EXPECT_EQ(EmuGetX(), 0x0056);
        EXPECT_EQ(EmuGetY(), 0x0789);
    }
};

TEST_F(ItemInventory, EquipmentCodesAndItemsMapBothWays) {
    struct Case {
        uint8_t code;
        uint16_t item;
    };
    for (const Case c : {Case{0, 0}, Case{230, 230}, Case{231, 256}, Case{254, 279}, Case{255, 255}}) {
        const After decoded = CallUnderContract(BtlSetDecodeEquipCode, Regs(0xAB00 | c.code),
                                                Contract().Reads(kALo).Keeps(kX | kY | kCarry));
        EXPECT_EQ(ItemIdScratch().Get(), c.item) << int(c.code);
        EXPECT_EQ(decoded.regs.a, c.item & 0xFF);

        ItemIdScratch().Set(c.item);
        const After encoded = CallUnderContract(BtlSetEncodeEquipCode, Regs(0xAB00), Contract().Keeps(kX | kY | kCarry).Undefined(kAHi));
        EXPECT_EQ(encoded.regs.a & 0xFF, c.code) << c.item;
        EXPECT_EQ(ItemIdScratch().Get(), c.code) << c.item;
    }
}

TEST_F(ItemInventory, SlotReadsAndWritesKeepBit8InTheCountByte) {
    PutInventorySlot(7, 0x104, 12);
    emu::Put<16>(emu::kY, 7);
    BtlSetGetItemWordAtY();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x104);
    BtlSetGetItemAtY();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x04);
    EXPECT_EQ(ItemIdScratch().Get(), 0x104);

    emu::Put<8>(emu::kA, 40);
    BtlSetPutCountAtY();
    EXPECT_EQ(InventoryId(7), 0x104);
    EXPECT_EQ(InventoryCount(7), 40);

    // A free slot reads as item 255.
    emu::Put<16>(emu::kY, 8);
    BtlSetGetItemWordAtY();
    EXPECT_EQ(emu::Get<16>(emu::kA), 255);

    // Putting an item of 256 and above starts its count byte at 0x80; a lower item leaves
    // the count byte alone.
    ItemIdScratch().Set(0x117);
    BtlSetPutItemAtY();
    EXPECT_EQ(B(itemrom::kInventoryCounts + 8), 0x80);
    EmuMapWrite8(itemrom::kInventoryCounts + 9, 0x05);
    emu::Put<16>(emu::kY, 9);
    ItemIdScratch().Set(0x20);
    BtlSetPutItemAtY();
    EXPECT_EQ(B(itemrom::kInventoryIds + 9), 0x20);
    EXPECT_EQ(B(itemrom::kInventoryCounts + 9), 0x05);
}

TEST_F(ItemInventory, AddCountsUpToNinetyNineAndRemoveFreesTheLastOne) {
    PutInventorySlot(0, 0x10, 98);
    PutInventorySlot(1, 0x105, 2);
    EXPECT_TRUE(Add(0x10));
    EXPECT_EQ(InventoryCount(0), 99);
    EXPECT_FALSE(Add(0x10)) << "a full stack says the item did not go in";
    EXPECT_EQ(InventoryCount(0), 99);

    EXPECT_TRUE(Add(0x105));
    EXPECT_EQ(B(itemrom::kInventoryCounts + 1), 0x83);
    Remove(0x105);
    Remove(0x105);
    EXPECT_EQ(B(itemrom::kInventoryCounts + 1), 0x81);
    Remove(0x105);
    EXPECT_EQ(B(itemrom::kInventoryIds + 1), 0xFF);
    EXPECT_EQ(B(itemrom::kInventoryCounts + 1), 0x00) << "bit 8 goes with the last one";

    // The freed slot is the lowest free one: the next new item takes it.
    PutInventorySlot(2, 0x30, 1);
    EXPECT_TRUE(Add(0x111));
    EXPECT_EQ(InventoryId(1), 0x111);
    EXPECT_EQ(InventoryCount(1), 1);
    EXPECT_EQ(InventoryId(3), 0xFF);
}

TEST_F(ItemInventory, NothingChangesForItem255AnAbsentItemOrAFullInventory) {
    PutInventorySlot(0, 0x10, 5);
    EXPECT_TRUE(Add(0xFF));
    Remove(0xFF);
    Remove(0x11);
    EXPECT_EQ(InventoryId(0), 0x10);
    EXPECT_EQ(InventoryCount(0), 5);
    EXPECT_EQ(InventoryId(1), 0xFF);

    // The whole search covers all slots: the item in the last one is found.
    PutInventorySlot(287, 0x40, 3);
    Remove(0x40);
    EXPECT_EQ(InventoryCount(287), 2);

    for (uint32_t s = 0; s < 288; ++s) PutInventorySlot(s, s < 255 ? s : s - 255 + 0x100, 1);
    EXPECT_FALSE(Add(0x130)) << "no free slot: not added, and said so";
    for (uint32_t s = 0; s < 288; ++s) ASSERT_NE(InventoryId(s), 0x130);
}

// Counts a save can hold but the game never writes: above 99 a stack grows no further (its
// count never runs into bit 8), and a used slot counting 0 is freed by a removal.
TEST_F(ItemInventory, DamagedCountsNeitherOverflowNorLinger) {
    PutInventorySlot(0, 0x10, 127);
    PutInventorySlot(1, 0x20, 0);
    EXPECT_FALSE(Add(0x10));
    EXPECT_EQ(B(itemrom::kInventoryCounts), 127);
    Remove(0x20);
    EXPECT_EQ(InventoryId(1), 0xFF);
    EXPECT_EQ(B(itemrom::kInventoryCounts + 1), 0);
}

}  // namespace

}  // namespace item_inventory_test
