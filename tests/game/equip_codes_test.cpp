// Item numbers in their two encodings: a worn item's equipment code and an inventory
// slot's whole 9-bit number, as register contracts.
#include <gtest/gtest.h>

#include "field_rules_support.h"
#include "game/battle/battle_rules.h"
#include "machine/item_scratch.h"

namespace equip_codes_test {

namespace {

using EquipCodesTest = FieldRulesTest;

TEST_F(EquipCodesTest, DecodeEquipmentCodes) {
    struct Case {
        uint16_t code, item;
    } const cases[] = {{0x00, 0x000}, {0xE6, 0x0E6}, {0xE7, 0x100}, {0xFE, 0x117}, {0xFF, 0x0FF}};
    for (const Case& c : cases) {
        EmuSetA(0x5A00 | c.code);
        EmuSetX(0x1234);
        EmuSetY(0x4321);
        ItemIdScratch().Set(0xBEEF);
        BtlSetDecodeEquipCode();
        EXPECT_EQ(ItemIdScratch().Get(), c.item) << std::hex << c.code;
        EXPECT_EQ(EmuGetA(), c.item & 0xFF) << "the low byte, high byte 0";
        EXPECT_EQ(EmuGetX(), 0x1234);
        EXPECT_EQ(EmuGetY(), 0x4321);
    }
}

TEST_F(EquipCodesTest, WholeItemNumberOfASlot) {
    SetB(0x02039010 + 7, 0x2C);
    SetB(0x02039130 + 7, 0x83);  // item 0x12C, three of it
    SetB(0x02039010 + 8, 0xFF);  // a free slot
    EmuSetA(0xFFFF);
    EmuSetX(7);
    BtlSetGetItemWordAtX();
    EXPECT_EQ(EmuGetA(), 0x012C);
    EXPECT_EQ(ItemIdScratch().Get(), 0x012C);
    EXPECT_EQ(EmuGetX(), 7);
    EmuSetX(8);
    BtlSetGetItemWordAtX();
    EXPECT_EQ(EmuGetA(), 0x00FF);
}

}  // namespace

}  // namespace equip_codes_test
