// The write-back of a battle's outcome: the party's records and party bytes, the item
// inventory, the wager, the tracked HP, the event bytes and the formations seen.
#include <gtest/gtest.h>

#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "outcome_support.h"

namespace outcome_write_back_test {

namespace {

// 288 item bytes, then 288 count bytes: 0x02039010 + 0x120 = 0x02039130.
constexpr uint32_t kPartyBytes = 0x02001850, kItems = 0x02039010, kCounts = 0x02039130;
constexpr uint32_t kMode = 0x02003A97, kWagerLow = 0x02000205, kWagerHigh = 0x0200020A;

class WriteBack : public battletest::BattleEndTest {
protected:
    static uint32_t Record(uint8_t number) { return 0x02001600 + 37u * number; }
    // Party slot X holds character `id` with record `number`.
    static void Member(uint32_t x, uint8_t id, uint8_t number, uint8_t status1, uint8_t status4) {
        SetB(0x02003ED8 + x, id);
        SetB(0x02003ED9 + x, number);
        SetW(0x02003010 + x, 37 * number);
        SetB(0x02003EE4 + x, status1);
        SetB(0x02003EF9 + x, status4);
        // HP and magic points depend on X, so a value written to the wrong record shows: slot
        // offset 6 gives 1006.
        SetW(0x02003BF4 + x, 1000 + x);
        SetW(0x02003C08 + x, 100 + x);
        SetW(0x02003C30 + x, 200);
        SetB(kPartyBytes + number, 0x41);
    }
    // Battle item list record r.
    static void ListRecord(uint32_t r, uint8_t id, uint8_t count) {
        // List records are 5 bytes apart, with the item in byte 0 and the count in byte 3.
        EmuWrite8(EmuGetWorkArea() + 5 * r, id, 0);
        EmuWrite8(EmuGetWorkArea() + 5 * r + 3, count, 0);
    }
    void SetUp() override {
        BattleEndTest::SetUp();
        // The list starts empty but with a junk count of 0x55, so a count copied without a look at
        // the item would reach the inventory.
        for (uint32_t r = 0; r < 288; ++r) ListRecord(r, 0xFF, 0x55);
    }
};

// Being out of action costs guest 16 its party byte, while character 3, also out of action, keeps
// its own. Bit 3 of 0x02003A88 stands for slot offset 6, so character 5 leaves without any such
// status. Of the byte passed as status4, bits 6 and 7 reach the record: 0xFF becomes 0xC0 and 0x41
// becomes 0x40.
TEST_F(WriteBack, GuestsOutOfActionAndMembersTakenOutLeaveThePartyAndAllAreWritten) {
    Member(0, 16, 12, 0x02, 0xFF);  // a guest out of action
    Member(2, 17, 13, 0x00, 0x00);  // a guest in action
    Member(4, 3, 3, 0x80, 0x41);    // out of action, not a guest
    Member(6, 5, 5, 0x00, 0x00);    // taken out by an effect
    SetB(0x02003A88, 0x08);
    SetW(0x02003C30 + 2, 0);        // no magic points
    SetW(Record(13) + 13, 0x0777);

    BtlSetWriteBackResults();

    EXPECT_EQ(B(kPartyBytes + 12), 0);
    EXPECT_EQ(B(kPartyBytes + 13), 0x41);
    EXPECT_EQ(B(kPartyBytes + 3), 0x41);
    EXPECT_EQ(B(kPartyBytes + 5), 0);
    EXPECT_EQ(B(Record(12) + 20), 0x02) << "removed members are written all the same";
    EXPECT_EQ(B(Record(12) + 21), 0xC0);
    EXPECT_EQ(W(Record(12) + 9), 1000);
    EXPECT_EQ(W(Record(12) + 13), 100);
    EXPECT_EQ(B(Record(3) + 20), 0x80);
    EXPECT_EQ(B(Record(3) + 21), 0x40);
    EXPECT_EQ(W(Record(5) + 9), 1006);
    EXPECT_EQ(W(Record(13) + 9), 1002);
    EXPECT_EQ(W(Record(13) + 13), 0x0777) << "a member without magic points keeps its record's";
}

// The inventory is filled with other items first, so slots that are empty in the list have to be
// cleared and not merely skipped.
TEST_F(WriteBack, TheItemListReplacesTheInventory) {
    for (uint32_t s = 0; s < 288; ++s) {
        SetB(kItems + s, 0x10);
        SetB(kCounts + s, 0x09);
    }
    ListRecord(0, 0x20, 0x03);
    ListRecord(150, 0x05, 0x82);
    ListRecord(287, 0xFF, 0x07);
    BtlSetWriteBackResults();
    EXPECT_EQ(B(kItems + 0), 0x20);
    EXPECT_EQ(B(kCounts + 0), 0x03);
    EXPECT_EQ(B(kItems + 150), 0x05);
    EXPECT_EQ(B(kCounts + 150), 0x82);
    EXPECT_EQ(B(kItems + 287), 0xFF);
    EXPECT_EQ(B(kCounts + 287), 0) << "an empty record gives count 0";
    EXPECT_EQ(B(kItems + 1), 0xFF);
    EXPECT_EQ(B(kCounts + 1), 0);
}

// Slots as the list leaves them: item 0x100 + `item` twice in slot 3 and once in slot 9,
// item `item` (the same low byte) in slot 4; an odd and an even low byte. A chained battle
// writes back before each new formation, whose set-up builds the list again from the
// inventory.
TEST_F(WriteBack, TheWagerTakesOneFromEverySlotOfItsItemAndOnlyOnce) {
    struct Case {
        uint8_t item, mode, low, high;
        bool taken;
    } const cases[] = {{0x05, 0x01, 0x05, 0x01, true}, {0x04, 0x01, 0x04, 0x01, true},
                       {0x05, 0x00, 0x05, 0x01, false}, {0x05, 0x01, 0xFF, 0x01, false}};
    for (const Case& c : cases) {
        // Bit 7 of the count is bit 8 of the item number: 0x82 is two of item 0x100 + id, 0x02 is
        // two of the item id itself. Taking one leaves 0x81 in slot 3. In slot 9 it uses up the
        // last one, so the id turns to 0xFF and the count to 0 instead of 0x80.
        ListRecord(3, c.item, 0x82);
        ListRecord(4, c.item, 0x02);
        ListRecord(9, c.item, 0x81);
        // Mode 0, or a low byte of 0xFF, means that nothing is taken. The second of these is also
        // what a taken wager leaves behind, and so what stops the next write-back from taking
        // again.
        SetB(kMode, c.mode);
        SetB(kWagerLow, c.low);
        SetB(kWagerHigh, c.high);
        BtlSetWriteBackResults();
        EXPECT_EQ(B(kCounts + 3), c.taken ? 0x81 : 0x82);
        EXPECT_EQ(B(kItems + 9), c.taken ? 0xFF : c.item);
        EXPECT_EQ(B(kCounts + 9), c.taken ? 0 : 0x81);
        EXPECT_EQ(B(kCounts + 4), 0x02) << "bit 8 decides the item too";
        if (c.taken) { EXPECT_EQ(B(kWagerLow), 0xFF) << "the wager is marked taken"; }

        for (uint32_t slot = 0; slot < 288; ++slot) ListRecord(slot, B(kItems + slot), B(kCounts + slot));
        BtlSetWriteBackResults();
        EXPECT_EQ(B(kCounts + 3), c.taken ? 0x81 : 0x82) << "the next write-back takes nothing more";
        EXPECT_EQ(B(kItems + 3), c.item);
        TearDown();
        SetUp();
    }
}

TEST_F(WriteBack, TheTrackedHpAndTheEventBytesGoBack) {
    for (uint32_t i = 0; i < 20; ++i) SetB(0x02003EB4 + i, 0xA0 + i);
    SetB(0x02003EB4 + 20, 0x77);
    // This byte holds the tracked combatant's offset. Its HP word goes to bytes 10 and 11 of the
    // block, so 0x0123 arrives there in place of the planted 0xAA and 0xAB.
    SetB(0x020033FA, 10);
    SetW(0x02003BF4 + 10, 0x0123);
    BtlSetWriteBackResults();
    for (uint32_t i = 0; i < 20; ++i)
        if (i != 10 && i != 11) { EXPECT_EQ(B(0x02001DC9 + i), 0xA0 + i) << i; }
    EXPECT_EQ(W(0x02001DC9 + 10), 0x0123) << "the tracked HP, through its copy";
    EXPECT_EQ(B(0x02001DC9 + 20), 0) << "20 bytes only";
}

// Formation n is bit n % 8 of byte n / 8: 0x01FF is 511 and sets bit 7 of byte 63, 0x0123 is 291
// and sets bit 3 of byte 36. The 66 bytes checked reach past byte 63, so a mark for 0x0200, in
// byte 64, would be seen. Bit 1 of 0x02002F4B keeps a formation from being marked.
TEST_F(WriteBack, AFormationIsSeenOnlyBelow0x200AndWithAMonsterBelow256) {
    struct Case {
        uint16_t formation, monster;
        uint8_t flags;
        bool seen;
    } const cases[] = {
        {0x01FF, 0x0042, 0x00, true}, {0x0123, 0x0042, 0x00, true}, {0x0200, 0x0042, 0x00, false},
        {0x0123, 0x0142, 0x00, false}, {0x0123, 0x0042, 0x02, false}, {0x0045, 0x0042, 0x00, true},
    };
    for (const Case& c : cases) {
        SetW(0x02002001 + 6, c.monster);
        SetB(0x02002F4B, c.flags);
        SetW(0x02003ED4, c.formation);
        BtlSetWriteBackResults();
        for (uint32_t i = 0; i < 66; ++i) {
            const bool bit = c.seen && i == c.formation / 8u;
            EXPECT_EQ(B(0x02001DDD + i), bit ? 1 << (c.formation & 7) : 0) << std::hex << c.formation << " " << i;
        }
        TearDown();
        SetUp();
    }
}

// The contract declares that the routine reads the low byte of X and hands back X, A, Y and carry
// unchanged, so a caller may go on using them after the call.
TEST_F(WriteBack, RemovingFromThePartyKeepsXAndWritesOnlyACharactersByte) {
    SetB(0x02003ED9 + 4, 7);
    SetB(kPartyBytes + 7, 0x41);
    const battletest::After after =
        battletest::CallUnderContract(BtlSetRemoveFromParty, {0, 4, 0}, battletest::Contract().Reads(battletest::kXLo).Keeps(battletest::kXLo | battletest::kA | battletest::kY | battletest::kCarry));
    EXPECT_EQ(after.regs.x, 4);
    EXPECT_EQ(B(kPartyBytes + 7), 0);

    SetB(0x02003ED9 + 6, 16);
    // The party bytes end at number 15. Number 16 would reach the byte after them, so the number
    // has to be checked before the write.
    SetB(kPartyBytes + 16, 0x5A);
    EmuSetX(6);
    BtlSetRemoveFromParty();
    EXPECT_EQ(B(kPartyBytes + 16), 0x5A) << "16 names no character";
}

}  // namespace

}  // namespace outcome_write_back_test
