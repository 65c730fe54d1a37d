// Using an item on a character outside battle through the menus' bridge: HP and MP by
// points or sixteenths of the effective maximum, the caps and clamps, the status effect,
// and targets the record table does not name.
#include <cstring>
#include <vector>

#include "field_rules_support.h"
#include "game/battle/field_rules.h"

namespace field_item_use_test {

using itemrom::CharacterRecord;
using itemrom::ItemRecord;

constexpr uint16_t kPotion = 0x40;
constexpr uint32_t kTarget = 6;

class ItemUseTest : public battletest::FieldRulesTest {
protected:
    static void Target(uint16_t hp, uint16_t maxHp, uint16_t mp = 10, uint16_t maxMp = 50, uint8_t status1 = 0,
                       uint8_t status2 = 0) {
        CharacterRecord c;
        c.hp = hp, c.maxHp = maxHp, c.mp = mp, c.maxMp = maxMp;
        c.status1 = status1, c.status2 = status2;
        itemrom::PutCharacterRecord(kTarget, c);
    }
    static void Use(uint32_t target = kTarget, uint16_t item = kPotion) {
        EmuSaveContext();
        RuleTargetCell().Set(target);
        RuleArgumentCell().Set(item);
        BtlSetBridgeUseItem();
    }
    static uint16_t Hp() { return W(Record(kTarget) + 9); }
    static uint16_t Mp() { return W(Record(kTarget) + 13); }
};

TEST_F(ItemUseTest, RestoresByPointsOrBySixteenthsWithinTheEffectiveMaximum) {
    struct Case {
        const char* what;
        uint8_t flags, amount;
        uint16_t hp, maxHp, mp, maxMp;
        uint16_t hpAfter, mpAfter;
    };
    const Case cases[] = {
        {"points", 0x08, 200, 100, 500, 10, 50, 300, 10},
        {"sixteenths", 0x88, 4, 100, 500, 10, 50, 225, 10},
        {"points with a flag bit other than bit 7", 0x09, 200, 100, 500, 10, 50, 300, 10},
        {"HP and MP, MP clamped", 0x18, 50, 100, 500, 10, 50, 150, 50},
        {"a boosted maximum, filled", 0x88, 16, 100, 0x81F4, 10, 50, 750, 10},
        {"the cap of 9999", 0x88, 255, 1, 9999, 10, 50, 9999, 10},
        {"MP sixteenths of a boosted maximum", 0x90, 8, 100, 500, 10, 0x4028, 100, 35},
        {"already at the maximum", 0x08, 10, 500, 500, 10, 50, 500, 10},
        {"neither HP nor MP", 0x80, 16, 100, 500, 10, 50, 100, 10},
        {"the MP cap of 999", 0x90, 16, 100, 500, 10, 1200, 100, 999},
        // The cap comes before the scaling: half of 9999 (a maximum of 9000 boosted by a
        // quarter), half of 999.
        {"sixteenths of an HP maximum past the cap", 0x88, 8, 100, 0x4000 | 9000, 10, 50, 100 + 9999 * 8 / 16, 10},
        {"sixteenths of an MP maximum past the cap", 0x90, 8, 100, 500, 10, 1200, 100, 10 + 999 * 8 / 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemRecord().Kind(6).UseFlags(c.flags).Power(c.amount).Plant(kPotion);
        Target(c.hp, c.maxHp, c.mp, c.maxMp);
        Use();
        EXPECT_EQ(Hp(), c.hpAfter);
        EXPECT_EQ(Mp(), c.mpAfter);
        EXPECT_EQ(W(Record(kTarget) + 11), c.maxHp);  // the stored words keep their boost bits
        EXPECT_EQ(W(Record(kTarget) + 15), c.maxMp);
    }
}

TEST_F(ItemUseTest, ASumPast65535ReachesTheMaximumInsteadOfWrapping) {
    // A record whose current HP lies above its maximum (the stat rule has not run since):
    // 65500 + 200 would wrap to 164, and 60000 + 6249 to 713.
    ItemRecord().Kind(6).UseFlags(0x08).Power(200).Plant(kPotion);
    Target(65500, 500);
    Use();
    EXPECT_EQ(Hp(), 500);

    ItemRecord().Kind(6).UseFlags(0x88).Power(10).Plant(kPotion);
    Target(60000, 9999);
    Use();
    EXPECT_EQ(Hp(), 9999);
}

TEST_F(ItemUseTest, RemovesOrAddsTheItemsStatuses) {
    ItemRecord().Kind(6).UseFlags(0x20).Byte(21, 0x05).Byte(24, 0x80).Plant(kPotion);
    Target(100, 500, 10, 50, 0x07, 0x81);
    Use();
    EXPECT_EQ(B(Record(kTarget) + 20), 0x02);
    EXPECT_EQ(B(Record(kTarget) + 21), 0x01);

    ItemRecord().Kind(6).UseFlags(0x00).Byte(21, 0x05).Byte(24, 0x80).Plant(kPotion);
    Target(100, 500, 10, 50, 0x12, 0x01);
    Use();
    EXPECT_EQ(B(Record(kTarget) + 20), 0x17);  // an item keeps status bit 4 it does not name
    EXPECT_EQ(B(Record(kTarget) + 21), 0x81);
    EXPECT_EQ(Hp(), 100);
}

TEST_F(ItemUseTest, ATargetTheRecordTableDoesNotNameChangesNothing) {
    ItemRecord().Kind(6).UseFlags(0x08).Power(200).Plant(kPotion);
    Target(100, 500);
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    Use(16);
    EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0);
    for (uint16_t word : {0x1601, 0x15FF, 0x1600 + 37 * 16}) {
        SCOPED_TRACE(word);
        itemrom::PlantRecordOffset(kTarget, word);
        Use();
        EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0);
    }
}

TEST_F(ItemUseTest, TheTargetIsFoundThroughTheRecordTable) {
    // Character 2's table word names character 6's record.
    ItemRecord().Kind(6).UseFlags(0x08).Power(200).Plant(kPotion);
    Target(100, 500);
    itemrom::PlantRecordOffset(2, itemrom::RecordOffset(kTarget));
    Use(2);
    EXPECT_EQ(Hp(), 300);
}

}  // namespace field_item_use_test
