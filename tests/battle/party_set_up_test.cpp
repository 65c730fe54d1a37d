// The party set-up for battle: the occupied party slots, slot 3 first, into the character
// map, the presence mask and each member's battle values, read in their chain.
#include <array>

#include "field_rules_support.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"

namespace party_set_up_test {

namespace {

using itemrom::CharacterRecord;
using itemrom::ItemRecord;

constexpr uint32_t kSlotWords = 0x02003ED8, kRecordOffset = 0x02003010;
constexpr uint32_t kSlotMap = 0x02003000, kPresence = 0x02003A8D;
constexpr uint32_t kHp = 0x02003BF4, kLevel = 0x02003B18, kEquipStatus = 0x02003C6C;
constexpr uint32_t kFirstRequest = 0x02003DD4, kControl = 0x02003204;
constexpr uint8_t kEmpty = 0xFF;
constexpr uint8_t kPlate = 12;

class PartySetUpTest : public battletest::FieldRulesTest {
protected:
    void SetUp() override {
        FieldRulesTest::SetUp();
        // An armour whose status byte reaches the equipment status word.
        ItemRecord().Kind(2).EquipMask(0xFFFF).Byte(25, 0x41).Plant(kPlate);
        ItemRecord().Plant(0xFF);
        for (uint32_t x = 0; x < 8; x += 2) {
            SetB(kLevel + x, 0x77);
            SetW(kEquipStatus + x, 0x5555);
            SetB(kControl + x, 0xBC);
        }
    }
    // Party slot x / 2 holds character id `id` with character record n (level 10 + n,
    // HP 100 + n); 0xFF leaves it empty with the record offset an empty slot has.
    static void Seat(uint32_t x, uint8_t id, uint8_t n = 0, bool plate = false) {
        SetB(kSlotWords + x, id);
        SetB(kSlotWords + x + 1, id == kEmpty ? kEmpty : n);
        SetW(kRecordOffset + x, id == kEmpty ? 0xFFFF : 37 * n);
        if (id == kEmpty) return;
        CharacterRecord c;
        c.id = 0;
        c.level = static_cast<uint8_t>(10 + n);
        c.hp = static_cast<uint16_t>(100 + n), c.maxHp = 999, c.mp = 5, c.maxMp = 99;
        if (plate) c.equipment[2] = kPlate;
        itemrom::PutCharacterRecord(n, c);
    }
};

TEST_F(PartySetUpTest, OccupiedSlotsAreMappedMarkedAndSetUp) {
    Seat(6, 0x02, 2);
    Seat(4, kEmpty);
    Seat(2, 0x12, 7);            // set up, but its id maps nothing
    Seat(0, 0x02, 3, true);      // the same character again: the lower slot is mapped
    BtlSetSetUpParty();

    EXPECT_EQ(B(kPresence), 0x0B);
    for (uint32_t id = 0; id < 16; ++id) {
        if (id == 2) continue;
        EXPECT_EQ(B(kSlotMap + id), kEmpty) << id;
    }
    EXPECT_EQ(B(kSlotMap + 2), 0);
    EXPECT_EQ(W(kRecordOffset + 2), 37 * 7);  // where id 0x12 would have been mapped

    struct Member {
        uint32_t x;
        uint8_t level;
        uint16_t hp;
    } const members[] = {{6, 12, 102}, {2, 17, 107}, {0, 13, 103}};
    for (const Member& m : members) {
        EXPECT_EQ(B(kLevel + m.x), m.level) << m.x;
        EXPECT_EQ(W(kHp + m.x), m.hp) << m.x;
        // The record step reads the equipment status word the copy step has just stored.
        EXPECT_NE(W(kEquipStatus + m.x), 0x5555) << m.x;
        EXPECT_EQ(B(kFirstRequest + m.x + 1), B(kEquipStatus + m.x)) << m.x;
    }
    EXPECT_EQ(B(kFirstRequest + 1), 0x41);
    EXPECT_EQ(B(kControl + 0), 0xAC);  // bit 0 of the word took control bit 4 away
    EXPECT_EQ(B(kControl + 6), 0xBC);

    // The empty slot is left alone.
    EXPECT_EQ(B(kLevel + 4), 0x77);
    EXPECT_EQ(W(kEquipStatus + 4), 0x5555);
    EXPECT_EQ(W(kHp + 4), 0);
}

TEST_F(PartySetUpTest, AnEmptyPartySetsNothingUp) {
    for (uint32_t x = 0; x < 8; x += 2) Seat(x, kEmpty);
    SetB(kSlotWords + 2, 0x80);  // bit 7 alone marks a slot empty
    BtlSetSetUpParty();
    EXPECT_EQ(B(kPresence), 0);
    for (uint32_t id = 0; id < 16; ++id) EXPECT_EQ(B(kSlotMap + id), kEmpty) << id;
    for (uint32_t x = 0; x < 8; x += 2) {
        EXPECT_EQ(B(kLevel + x), 0x77) << x;
        EXPECT_EQ(W(kEquipStatus + x), 0x5555) << x;
    }
}

}  // namespace

}  // namespace party_set_up_test
