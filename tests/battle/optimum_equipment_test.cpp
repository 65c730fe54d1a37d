// The best-equipment pick and its candidate lists, on a planted ROM image and inventory:
// one member of the current party gives back what it wears in the hands and the armour
// places and takes the best the party carries, place by place.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "game/battle/item_inventory.h"
#include "machine/cpu_state.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"

namespace optimum_equipment_test {

namespace {

using itemrom::InventoryCount;
using itemrom::InventoryId;
using itemrom::ItemRecord;
using itemrom::PutInventorySlot;

// One byte per character number. As the fixture writes it, 0x40 marks a character as in a party,
// bits 3 and 4 hold its position and the low three bits the party: 0x40 | 1 << 3 | 3 = 0x4B is
// position 1 of party 3.
constexpr uint32_t kPartyBytes = 0x02001850;
constexpr uint32_t kCurrentParty = 0x02001CF5;
constexpr uint32_t kRequest = 0x02000201;

// The member re-equipped: character 2 (id 5) at position 1 of party 3; character 4 stands
// at position 0 beside it.
constexpr uint32_t kMember = 2, kMemberId = 5, kOther = 4;
constexpr uint8_t kParty = 3;
constexpr uint16_t kMemberMask = 0x0004;

// Items of the fixture by kind and power.
constexpr uint16_t kSword50 = 0x20, kSword80 = 0x21, kSword100 = 0x22, kGrip80 = 0x23, kSword80b = 0x24;
constexpr uint16_t kWideSword = 0x105;  // equipment code 0xEC
constexpr uint16_t kShield20 = 0x30, kShield30 = 0x31;
constexpr uint16_t kHelm = 0x40, kHelmBetter = 0x41, kArmour = 0x50;
constexpr uint16_t kForAnyone = 0x60;   // a weapon whose mask is bit 15 alone
constexpr uint16_t kOtherKind = 0x70;   // kind 5, the member's mask
// Accessories whose equipment bits (record bytes 12-13) steer the hands and the mask.
constexpr uint16_t kGripRing = 0x80, kTwinRing = 0x81, kOpenRing = 0x82;

// An equipment place is one byte, so item numbers above 0xFF are folded down by 25: 0x105 is 261,
// and 261 - 25 = 236 = 0xEC. Numbers up to 0xFF, the empty mark 0xFF among them, pass unchanged.
uint8_t Code(uint16_t item) { return item > 0xFF ? static_cast<uint8_t>(item - 25) : static_cast<uint8_t>(item); }

// A test dresses the member with Wear, fills the inventory with Stock, runs Pick, and then reads
// Worn and CountOf. Both sides matter because a piece moves between record and inventory: one that
// is lost or doubled shows in the counts.
class EquipmentPick : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        itemrom::PlantRecordOffsets();
        itemrom::PlantExclusionTable({});
        // Masks are planted by the id in the character record, 5, not by the character number 2.
        itemrom::PlantEquipMask(kMemberId, kMemberMask);
        itemrom::PlantEquipMask(1, 0xFFFF);
        itemrom::EmptyInventory();
        auto plant = [](uint16_t item, uint8_t kind, uint8_t power, uint16_t mask = kMemberMask) {
            ItemRecord().Kind(kind).EquipMask(mask).Power(power).Plant(item);
        };
        for (const auto& [item, power] : {std::pair{kSword50, 50}, {kSword80, 80}, {kSword100, 100}, {kSword80b, 80},
                                           {kWideSword, 90}})
            plant(item, 1, power);
        // The use flag 0x40 sets this weapon apart under kGripRing. At power 80 it loses to
        // kSword100 on power alone, so a pick of it shows the flag at work.
        ItemRecord().Kind(1).EquipMask(kMemberMask).Power(80).UseFlags(0x40).Plant(kGrip80);
        plant(kShield20, 3, 20);
        plant(kShield30, 3, 30);
        plant(kHelm, 4, 10);
        plant(kHelmBetter, 4, 12);
        plant(kArmour, 2, 15);
        plant(kForAnyone, 1, 200, 0x8000);
        plant(kOtherKind, 5, 250);
        // The three rings differ in one bit of word 12: bit 3 for one weapon held in both hands,
        // bit 4 for a weapon in each hand, bit 5 for the items whose mask has bit 15.
        ItemRecord().Kind(6).Word(12, 0x08).Plant(kGripRing);
        ItemRecord().Kind(6).Word(12, 0x10).Plant(kTwinRing);
        ItemRecord().Kind(6).Word(12, 0x20).Plant(kOpenRing);

        SetB(kCurrentParty, kParty);
        for (uint32_t n = 0; n < 16; ++n) SetB(kPartyBytes + n, 0);
        SetB(kPartyBytes + kMember, 0x40 | 1 << 3 | kParty);
        SetB(kPartyBytes + kOther, 0x40 | 0 << 3 | kParty);
        SetB(kPartyBytes + 9, 0x40 | 1 << 3 | (kParty + 1));  // another party's position 1
        itemrom::CharacterRecord member;
        member.id = kMemberId;
        itemrom::PutCharacterRecord(kMember, member);
        itemrom::CharacterRecord other;
        other.id = 1;
        other.equipment = {Code(kSword100), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        itemrom::PutCharacterRecord(kOther, other);
    }

    // The member's record bytes 31-36.
    static void Wear(std::initializer_list<uint16_t> items) {
        uint32_t p = 0;
        for (uint16_t item : items) SetB(Place(p++), item == 0xFF ? 0xFF : Code(item));
    }
    // Places 0 and 1 are the hands, 2 the head, 3 the body, 4 and 5 the accessories.
    static uint32_t Place(uint32_t p) { return itemrom::CharacterRecordAddress(kMember) + 31 + p; }
    static uint8_t Worn(uint32_t p) { return B(Place(p)); }
    static void Stock(std::initializer_list<std::pair<uint16_t, uint8_t>> slots) {
        // Slots are filled from 0 in list order and later ones are left alone, so a test that
        // stocks twice empties the inventory in between.
        uint32_t s = 0;
        for (const auto& [item, count] : slots) PutInventorySlot(s++, item, count);
    }
    static uint8_t CountOf(uint16_t item) {
        for (uint32_t s = 0; s < 288; ++s)
            if (InventoryId(s) == item) return InventoryCount(s);
        return 0;
    }
    static void Pick(uint32_t character = kMember) {
        SetB(kRequest, character);
        BtlSetOptimumEquipment();
    }

    RomImageSandbox rom_;
};

// Worn pieces go back to the inventory before the choice, so they compete with the stock. kArmour
// has no rival: it goes back, is taken again and ends with count 0. kOtherKind (250) and
// kForAnyone (200) are the strongest items here and would win a place if kind or mask were
// ignored; the member's mask fails on the latter because 0x8000 & 0x0004 is 0.
TEST_F(EquipmentPick, TheBestOfEachKindGoesToItsPlace) {
    Wear({kSword50, kShield20, kHelm, kArmour, 0xFF, 0xFF});
    Stock({{kSword80, 1}, {kShield30, 2}, {kHelmBetter, 1}, {kOtherKind, 1}, {kForAnyone, 1}});
    Pick();
    EXPECT_EQ(Worn(0), kSword80);
    EXPECT_EQ(Worn(1), kShield30);
    EXPECT_EQ(Worn(2), kHelmBetter);
    EXPECT_EQ(Worn(3), kArmour) << "kind 2 goes to byte 34";
    EXPECT_EQ(CountOf(kSword50), 1);
    EXPECT_EQ(CountOf(kShield20), 1);
    EXPECT_EQ(CountOf(kShield30), 1);
    EXPECT_EQ(CountOf(kHelm), 1);
    EXPECT_EQ(CountOf(kSword80), 0);
    EXPECT_EQ(CountOf(kArmour), 0);
    EXPECT_EQ(CountOf(kOtherKind), 1) << "an item of another kind never enters a list";
    EXPECT_EQ(CountOf(kForAnyone), 1) << "a mask the member lacks";
}

// Slot 0 holds the three kSword80, so the returned kSword100 lands in slot 1 and leaves it again
// when it wins with 100 against 80.
TEST_F(EquipmentPick, AWornBestWeaponStaysAndTheInventoryIsAsBefore) {
    Wear({kSword100, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Stock({{kSword80, 3}});
    Pick();
    EXPECT_EQ(Worn(0), kSword100);
    EXPECT_EQ(CountOf(kSword100), 0);
    EXPECT_EQ(CountOf(kSword80), 3);
    EXPECT_EQ(InventoryId(1), 0xFF) << "the slot the worn weapon passed through is free again";
    EXPECT_EQ(Worn(1), 0xFF) << "no shield in stock";
}

// kTwinRing makes the second hand draw from the weapons instead of the shields, hence kShield30
// stays. The first hand lowers the stock before the second one chooses: with two kSword100 both
// hands get one, with a single one the second hand falls to kSword80.
TEST_F(EquipmentPick, DualWieldTakesTwoOfTheBestOrTheNextBest) {
    for (const uint8_t inStock : {2, 1}) {
        SCOPED_TRACE(inStock);
        itemrom::EmptyInventory();
        Wear({0xFF, 0xFF, 0xFF, 0xFF, kTwinRing, 0xFF});
        Stock({{kSword80, 1}, {kSword100, inStock}, {kShield30, 1}});
        Pick();
        EXPECT_EQ(Worn(0), kSword100);
        EXPECT_EQ(Worn(1), inStock == 2 ? kSword100 : kSword80);
        EXPECT_EQ(CountOf(kSword100), 0);
        EXPECT_EQ(CountOf(kShield30), 1);
        EXPECT_EQ(Worn(4), Code(kTwinRing)) << "accessories stay";
    }
}

// Both hands are emptied into the inventory first, so kGrip80 competes with the returned
// kSword100. The second hand then stays at 0xFF although two kinds of shield are in stock.
TEST_F(EquipmentPick, TwoHandedGripPrefersAFlaggedWeaponAndLeavesTheSecondHandEmpty) {
    Wear({kSword100, kShield20, 0xFF, 0xFF, 0xFF, kGripRing});
    Stock({{kGrip80, 1}, {kShield30, 1}});
    Pick();
    EXPECT_EQ(Worn(0), kGrip80) << "flagged 80 beats unflagged 100";
    EXPECT_EQ(Worn(1), 0xFF);
    EXPECT_EQ(CountOf(kShield20), 1) << "the worn shield went back and stays there";
    EXPECT_EQ(CountOf(kShield30), 1);
    EXPECT_EQ(CountOf(kSword100), 1);
    EXPECT_EQ(Worn(5), Code(kGripRing));

    // With no flagged weapon, the best one.
    itemrom::EmptyInventory();
    Wear({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, kGripRing});
    Stock({{kSword80, 1}, {kSword100, 1}});
    Pick();
    EXPECT_EQ(Worn(0), kSword100);
}

TEST_F(EquipmentPick, ExcludedItemsAreNeverPicked) {
    itemrom::PlantExclusionTable({0x99, kSword100, kGrip80});
    Wear({kSword100, 0xFF, 0xFF, 0xFF, 0xFF, kGripRing});
    Stock({{kSword50, 1}, {kGrip80, 1}});
    Pick();
    EXPECT_EQ(Worn(0), kSword50) << "neither the worn excluded weapon nor the excluded flagged one";
    EXPECT_EQ(CountOf(kSword100), 1);

    // Every candidate excluded: the place stays empty.
    itemrom::PlantExclusionTable({kSword50, kSword100, kGrip80});
    // The kSword50 put on by the first pick goes back to the inventory here and, now excluded too,
    // cannot be taken again.
    Pick();
    EXPECT_EQ(Worn(0), 0xFF);
    EXPECT_EQ(CountOf(kSword50), 1);
}

TEST_F(EquipmentPick, EqualRatingsTakeTheLowerSlotAndTheLastSlotCounts) {
    // The higher slot is filled first, so the result follows the slot number and not the order of
    // filling.
    PutInventorySlot(9, kSword80b, 1);
    PutInventorySlot(4, kSword80, 1);
    Pick();
    EXPECT_EQ(Worn(0), kSword80);

    itemrom::EmptyInventory();
    Wear({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    PutInventorySlot(0, kSword50, 1);
    // 287 is the last of the 288 slots; a search that stopped one short would settle for kSword50
    // in slot 0.
    PutInventorySlot(287, kWideSword, 1);
    Pick();
    EXPECT_EQ(Worn(0), 0xEC) << "the weapon in slot 287, as its equipment code";
    EXPECT_EQ(InventoryId(287), 0xFF);
}

TEST_F(EquipmentPick, EquipmentBit5OpensEveryItemWithMaskBit15) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        itemrom::EmptyInventory();
        Wear({0xFF, 0xFF, 0xFF, 0xFF, open ? kOpenRing : uint16_t{0xFF}, 0xFF});
        Stock({{kSword50, 1}, {kForAnyone, 1}});
        Pick();
        EXPECT_EQ(Worn(0), open ? kForAnyone : kSword50);
    }
}

TEST_F(EquipmentPick, OnlyTheMembersRecordAndTheInventoryChange) {
    Wear({kSword50, 0xFF, 0xFF, 0xFF, 0x77, 0x78});
    Stock({{kSword100, 1}});
    const uint32_t other = itemrom::CharacterRecordAddress(kOther);
    std::vector<uint8_t> before;
    // The scan covers 16 records of 37 bytes, 592 bytes in all, and skips just the member's four
    // re-equipped places. The accessory bytes 0x77 and 0x78 are compared, so a change to them
    // fails the test.
    for (uint32_t a = 0x02001600; a < 0x02001600 + 16 * 37; ++a)
        if (a < Place(0) || a > Place(3)) before.push_back(B(a));
    Pick();
    std::vector<uint8_t> after;
    for (uint32_t a = 0x02001600; a < 0x02001600 + 16 * 37; ++a)
        if (a < Place(0) || a > Place(3)) after.push_back(B(a));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Worn(0), kSword100);
    EXPECT_EQ(B(other + 31), Code(kSword100));
}

// With 99 kSword80 in stock there is no room for the worn one. Replacing it would destroy it, so
// the hand is passed over even though kSword100 is stronger, while the next place is handled as
// usual.
TEST_F(EquipmentPick, APieceTheInventoryCannotTakeStaysWorn) {
    Wear({kSword80, kShield20, 0xFF, 0xFF, 0xFF, 0xFF});
    Stock({{kSword80, 99}, {kSword100, 1}, {kShield30, 1}});
    Pick();
    EXPECT_EQ(Worn(0), kSword80) << "its stack is full: it stays in the hand";
    EXPECT_EQ(CountOf(kSword80), 99);
    EXPECT_EQ(CountOf(kSword100), 1);
    EXPECT_EQ(Worn(1), kShield30);
    EXPECT_EQ(CountOf(kShield20), 1);
}

TEST_F(EquipmentPick, NothingChangesForACharacterOutsideTheParty) {
    Wear({kSword50, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Stock({{kSword100, 1}});
    SetB(0x02000028, 1);  // the position of an earlier pick
    // 9 belongs to party 4, 12 has a party byte of 0, and 200 lies beyond the 16 party bytes. The
    // position left in memory must not stand in for a search that finds nobody.
    for (const uint32_t character : {9u, 12u, 200u}) {
        Pick(character);
        EXPECT_EQ(Worn(0), kSword50) << character;
        EXPECT_EQ(CountOf(kSword100), 1);
    }
    // A record offset in the image that names no character record.
    itemrom::PlantRecordOffset(kMember, 0x1601);
    // 0x1601 is one byte past 0x1600, where the records start, so it is no multiple of 37 from
    // there.
    Pick();
    EXPECT_EQ(Worn(0), kSword50);
    EXPECT_EQ(CountOf(kSword100), 1);
}

// Three tables lie one after another, indexed by position: character numbers at 0x02000069, record
// offsets as words at 0x0200006D, party bytes at 0x02000075. Character 12 claims position 2 but
// lacks 0x40, so that position reads 0xFF, 0 and 0. Character 9 has position 1 in party 4 and does
// not displace kMember.
TEST_F(EquipmentPick, PartySlotsFollowTheCurrentParty) {
    SetB(kPartyBytes + 11, 0x40 | 3 << 3 | kParty);
    SetB(kPartyBytes + 12, 0x00 | 2 << 3 | kParty);  // not in a party
    BtlSetBuildPartySlots();
    const uint8_t characters[4] = {kOther, kMember, 0xFF, 11};
    for (uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(B(0x02000069 + p), characters[p]) << p;
        EXPECT_EQ(W(0x0200006D + 2 * p), characters[p] == 0xFF ? 0 : itemrom::RecordOffset(characters[p])) << p;
        EXPECT_EQ(B(0x02000075 + p), characters[p] == 0xFF ? 0 : B(kPartyBytes + characters[p])) << p;
    }
}

}  // namespace

}  // namespace optimum_equipment_test
