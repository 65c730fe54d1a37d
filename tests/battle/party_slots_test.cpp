// Which characters fill the four party slots (active party, lone fighter, chained line-up,
// special party records and the guest) and what each slot takes from its record.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"
#include "set_up_support.h"
#include "support/rom_image.h"

namespace party_slots_test {

namespace {

using battletest::PartyByte;
using battletest::PlantCharacter;
using battletest::PlantSpecialParty;
using battletest::SpecialEntry;

// Plants character records and party settings in emulated memory, lets BtlSetAssignPartySlots fill
// the four slots, then reads back the slot words, the display records and the per-slot arrays. A
// slot word holds the character id in its low byte and the number of that character's record in
// its high byte. Raw addresses are indexed by the doubled slot number, while the fixture's helpers
// take the slot number itself. The tests that loop over cases rebuild the fixture for each case,
// and the last test calls the id reader alone.
constexpr uint32_t kRequestFlags = 0x020011E4;
constexpr uint32_t kFlags49 = 0x02002F49, kSpecialNumber = 0x02002F4A;
constexpr uint32_t kFullRestore = 0x020000B8;
constexpr uint32_t kLineUp = 0x02000205;

class PartySlots : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The fill covers 0x02003ED4 to 0x02003EE3, which includes the formation number, so the
        // formation has to be written after it.
        for (uint32_t i = 0; i < 16; ++i) SetB(0x02003ED4 + i, 0xFF);  // the one-time preparation
        SetW(0x02003ED4, 100);
        SetB(0x02003F4B, 0xFF);
        SetB(battletest::kActiveParty, 1);
        // Both writes are word-sized: the first also clears kFlags49, the high byte of that word,
        // and the second clears kSpecialNumber and the byte after it.
        SetW(0x02002F48, 0);  // the formation's flags: no special party record
        SetW(0x02002F4A, 0);
    }
    static uint8_t Id(uint32_t s) { return B(battletest::kSlotWords + 2 * s); }
    static uint8_t High(uint32_t s) { return B(battletest::kSlotWords + 2 * s + 1); }
    static uint8_t Display(uint32_t s, uint32_t i) { return B(battletest::kDisplayRecords + 32 * s + i); }
    // SetSlot(0, 5, 0x07) stores 0x0705, which Id reads back as 5 and High as 7.
    static void SetSlot(uint32_t s, uint8_t id, uint8_t high = 0xFF) { SetW(battletest::kSlotWords + 2 * s, high << 8 | id); }

    // Built with the fixture object, so one sandbox spans a whole test, even one that runs SetUp
    // and TearDown several times.
    RomImageSandbox rom_;
};

TEST_F(PartySlots, TheActivePartyTakesTheSlotsItsPartyBytesName) {
    PlantCharacter(2, 5, PartyByte(1, 2, true));
    PlantCharacter(7, 9, PartyByte(1, 0));
    PlantCharacter(9, 3, PartyByte(1, 0));  // the same slot; record 7 comes later in the walk
    PlantCharacter(4, 6, PartyByte(2, 1));  // another party
    BtlSetAssignPartySlots();

    // Records 9 and 7 both name slot 0 and the later visit overwrites the earlier one. The 9 here
    // is the character id planted in record 7, not the number of the losing record.
    EXPECT_EQ(Id(0), 9);
    EXPECT_EQ(High(0), 7);
    EXPECT_EQ(Id(1), 0xFF) << "a slot of nobody keeps its word";
    EXPECT_EQ(High(1), 0xFF);
    EXPECT_EQ(Id(2), 5);
    EXPECT_EQ(High(2), 2);
    EXPECT_EQ(Id(3), 0xFF);
    // The count is of matching records, not of filled slots: records 2, 7 and 9 belong to party 1,
    // though two of them share a slot.
    EXPECT_EQ(B(0x020000FC), 3) << "members found";

    // Offset 4 is slot 2 and offset 2 the empty slot 1.
    EXPECT_EQ(B(0x02003AA0 + 0), 1);
    EXPECT_EQ(B(0x02003AA0 + 4), 1);
    EXPECT_EQ(B(0x02003AA0 + 2), 0);
    EXPECT_EQ(B(0x02003AA1 + 4), 0x20) << "row bit";
    EXPECT_EQ(B(0x02003AA1 + 0), 0);
    EXPECT_EQ(W(0x02003A20 + 0), 1u << 9);
    EXPECT_EQ(W(0x02003A20 + 4), 1u << 5);
    // Character records are 37 bytes long, so record 7 starts at offset 259 and record 2 at 74.
    EXPECT_EQ(W(0x02003010 + 0), 37u * 7);
    EXPECT_EQ(W(0x02003010 + 4), 37u * 2);

    EXPECT_EQ(Display(0, 0), 0x47) << "the record's graphic";
    for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(Display(0, i), 0x70 + i + 1);
    EXPECT_EQ(Display(0, 24), 9);
    EXPECT_EQ(Display(1, 0), 0xFF) << "an empty slot's display record is left alone";
    EXPECT_EQ(B(kFullRestore), 0);
}

// The guest needs a free slot, game flag bit 3 clear and the battle byte not 0. The value 0xF7
// sets the other seven game flags, which shows that bit 3 is the one that counts.
TEST_F(PartySlots, AGuestJoinsOnlyWhenNothingKeepsItOut) {
    struct Case {
        const char* name;
        uint8_t gameFlags, battleByte;
        int members;
        bool joins;
    };
    for (const Case& c : {Case{"free", 0x00, 0xFF, 3, true}, Case{"game flag bit 3", 0x08, 0xFF, 3, false},
                          Case{"the other game flags", 0xF7, 0xFF, 3, true},
                          Case{"battle byte", 0x00, 0x00, 3, false}, Case{"full party", 0x00, 0xFF, 4, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Members take slots 0 upwards with ids 1 upwards, so three leave slot 3 free and four put
        // id 4 there.
        for (int m = 0; m < c.members; ++m) PlantCharacter(m, static_cast<uint8_t>(m + 1), PartyByte(1, m));
        PlantCharacter(12, 12, 0);
        PlantSpecialParty(10, 0, {{12}});
        SetB(0x02001EDF, c.gameFlags);
        SetB(0x02003F4B, c.battleByte);
        // Set beforehand so that both outcomes show: the bit survives when the guest joins and is
        // cleared when it does not.
        SetB(kRequestFlags, 0x01);
        BtlSetAssignPartySlots();
        EXPECT_EQ(B(kRequestFlags) & 1, c.joins ? 1 : 0);
        EXPECT_EQ(B(kFlags49) & 0x80, c.joins ? 0x80 : 0);
        if (c.joins) {
            EXPECT_EQ(B(kSpecialNumber), 10);
            EXPECT_EQ(Id(3), 12) << "the first free slot";
            // One bit for each slot placed outside the active party's own assignment; slot 3 gives
            // 0x08.
            EXPECT_EQ(B(kFullRestore), 0x08);
        } else {
            EXPECT_NE(Id(3), 12);
        }
        TearDown();
    }
    // The framework runs TearDown once more after the body, so the fixture has to be set up again
    // after the loop's last TearDown.
    SetUp();
}

TEST_F(PartySlots, SpecialEntriesReplaceTheirCharacterInPlaceOrTakeAFreeSlot) {
    PlantCharacter(0, 5, PartyByte(1, 0));
    PlantCharacter(1, 9, PartyByte(1, 1));
    PlantCharacter(10, 20, 0);
    PlantCharacter(11, 21, 0);
    // Character 22 has a record as well, so its entry fails purely for want of a slot: 9 stays in
    // slot 1, and 20 and 21 use up slots 2 and 3.
    PlantCharacter(13, 22, 0);
    SetB(kFlags49, 0x80);
    SetB(kSpecialNumber, 3);
    PlantSpecialParty(3, 0, {{0x40 | 9, 0x33, 0x02}, {20}, {21}, {22}});
    // The entry's third byte, 0x02, selects script 0x102, so 0x100 is added to it. The table has
    // two bytes per script, low byte first, which puts this one at offset 0x204.
    RomImageSandbox::At(0x08727FD8 + 2 * 0x102) = 0x34;  // AI script 0x102 starts at 0x1234
    RomImageSandbox::At(0x08727FD8 + 2 * 0x102 + 1) = 0x12;
    BtlSetAssignPartySlots();

    EXPECT_EQ(Id(0), 5);
    EXPECT_EQ(Id(1), 9) << "in place, though slots 2 and 3 were free";
    EXPECT_EQ(High(1), 1);
    EXPECT_EQ(Display(1, 0), 0x33) << "the entry's figure replaces the record's";
    EXPECT_EQ(B(0x02003A40), 0x02) << "slot 1 follows the monsters' rule";
    EXPECT_EQ(W(0x02003254 + 2), 0x1234) << "its AI script";
    EXPECT_EQ(Id(2), 20);
    EXPECT_EQ(Id(3), 21);
    // Bits 1, 2 and 3 stand for the slots the entries filled; slot 0 came from the active party
    // and has no bit.
    EXPECT_EQ(B(kFullRestore), 0x0E) << "the last entry found no slot and was dropped";
    EXPECT_EQ(W(0x02003254 + 4), 0xFFFF) << "no script for entries without one";
}

TEST_F(PartySlots, ARecordWithBit7EmptiesThePartyFirst) {
    PlantCharacter(0, 5, PartyByte(1, 0));
    PlantCharacter(1, 9, PartyByte(1, 1));
    PlantCharacter(10, 20, 0);
    PlantCharacter(11, 21, 0);
    SetB(kFlags49, 0x80);
    SetB(kSpecialNumber, 4);
    // Bit 7 of an entry is kept apart from the id: 0x80 | 21 is 0x95, yet the slot receives 21.
    // With the party emptied, the entries fill the slots in list order from slot 0.
    PlantSpecialParty(4, 0x80, {{0x80 | 21}, {20}});
    BtlSetAssignPartySlots();
    EXPECT_EQ(Id(0), 21);
    EXPECT_EQ(Id(1), 20);
    EXPECT_EQ(Id(2), 0xFF);
    EXPECT_EQ(B(0x02003AA0 + 0), 0) << "set up but not present";
    EXPECT_EQ(B(0x02003AA0 + 2), 1);
    EXPECT_EQ(High(0), 11);
}

TEST_F(PartySlots, TheLoneFighterFormationsPlaceSlotZeroOnly) {
    for (uint16_t formation : {574, 575}) {
        SCOPED_TRACE(formation);
        SetUp();
        SetW(0x02003ED4, formation);
        PlantCharacter(0, 5, PartyByte(1, 1));
        PlantCharacter(6, 14, 0);
        // The line-up entry is a character id here: 14 is found in record 6, which becomes the
        // slot's high byte. The chained battle below reads its line-up entries as record numbers
        // instead.
        SetB(kLineUp + 3, 14);
        SetB(0x02003A97, 3);
        SetB(kRequestFlags, 0x01);
        BtlSetAssignPartySlots();
        EXPECT_EQ(Id(0), 14);
        EXPECT_EQ(High(0), 6);
        EXPECT_EQ(Id(1), 0xFF) << "the active party is not placed";
        EXPECT_EQ(B(kFullRestore), 0x01);
        EXPECT_EQ(B(0x02003A97), 2);
        // A refused guest would have cleared bit 0 and an accepted one would have set bit 7 of
        // kFlags49; neither has happened.
        EXPECT_EQ(B(kRequestFlags), 0x01) << "no guest rule";
        EXPECT_EQ(B(kFlags49), 0);
        TearDown();
    }
    SetUp();
}

TEST_F(PartySlots, AChainedBattleFillsEmptySlotsFromTheLineUp) {
    SetB(0x02003EE0, 0);
    SetSlot(0, 5, 0x07);  // kept from the previous formation of the chain
    PlantCharacter(0, 5, 0);
    PlantCharacter(3, 7, 0);
    PlantCharacter(4, 8, 0);
    for (uint32_t e = 0; e < 12; ++e) SetB(kLineUp + e, 0xFF);
    SetB(kLineUp + 1, 0x20);  // no such record: counts as empty
    SetB(kLineUp + 2, 3);
    // Entries 2 and 3 name records 3 and 4, whose characters 7 and 8 go to slots 1 and 2. An entry
    // that is used becomes 0xFF, while the unusable 0x20 stays as it was.
    SetB(kLineUp + 3, 4);
    BtlSetAssignPartySlots();
    EXPECT_EQ(Id(0), 5);
    EXPECT_EQ(High(0), 0) << "the high byte is reset, then the record number";
    EXPECT_EQ(Display(0, 0), 0x40) << "and the figure comes from the record again";
    EXPECT_EQ(Id(1), 7);
    EXPECT_EQ(Id(2), 8);
    EXPECT_EQ(Id(3), 0xFF) << "the line-up ran out";
    EXPECT_EQ(High(3), 0xFF);
    EXPECT_EQ(B(kLineUp + 1), 0x20);
    EXPECT_EQ(B(kLineUp + 2), 0xFF);
    EXPECT_EQ(B(kLineUp + 3), 0xFF);
}

TEST_F(PartySlots, CharactersFrom14OnHaveNoCharacterBit) {
    PlantCharacter(0, 13, PartyByte(1, 0));
    PlantCharacter(1, 14, PartyByte(1, 1));
    PlantCharacter(2, 40, PartyByte(1, 2));
    // A stale value, so that the 0 expected below must have been written and not merely left over.
    SetW(0x02003A20 + 2, 0x5555);
    BtlSetAssignPartySlots();
    EXPECT_EQ(W(0x02003A20 + 0), 1u << 13);
    EXPECT_EQ(W(0x02003A20 + 2), 0) << "not the record's bytes 6-7";
    EXPECT_EQ(W(0x02003A20 + 4), 0);
}

TEST_F(PartySlots, ReadCharacterIdLeavesTheRecordOffsetInY) {
    PlantCharacter(15, 0x2A, 0);
    // The record number goes in through the low byte of Y, and Y comes back as the 16-bit offset
    // 37 * 15 = 555. The high byte of A is undefined on return, hence the mask on the id.
    const auto after = battletest::CallUnderContract(
        BtlSetReadCharacterId, {0, 0, 15},
        battletest::Contract().Reads(battletest::kYLo).Keeps(battletest::kX | battletest::kCarry).Undefined(battletest::kAHi));
    EXPECT_EQ(after.regs.y, 37 * 15);
    EXPECT_EQ(after.regs.a & 0xFF, 0x2A);
}

}  // namespace

}  // namespace party_slots_test
