// A party member's battle record from its character record, and the boosted maximum of an
// HP or MP field.
#include "battle_fixture.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"

namespace member_battle_record_test {

namespace {

using namespace battletest;

// Character records are 37 bytes each from this base. A party slot reaches its own through the
// byte offset held for it at kRecordOffset.
constexpr uint32_t kRecords = 0x02001600;
// kRecordOffset holds a word per slot and is indexed by X, twice the slot number. kFullRestore is
// a mask with one bit per slot.
constexpr uint32_t kRecordOffset = 0x02003010, kFullRestore = 0x020000B8, kScratch = 0x020000EE;
constexpr uint32_t kEquipStatus = 0x02003C6C, kControl = 0x02003204;
// Each of these tables holds a word per combatant and is 20 bytes long, so X indexes all four
// alike.
constexpr uint32_t kHp = 0x02003BF4, kMp = 0x02003C08, kMaxHp = 0x02003C1C, kMaxMp = 0x02003C30;
constexpr uint32_t kFirstRequest = 0x02003DD4, kSecondRequest = 0x02003DE8, kLevel = 0x02003B18;
// Two bytes for the whole battle, not indexed by slot.
constexpr uint32_t kPair = 0x02003F20;

class BoostTest : public BattleTest {};

// The top two bits of a field choose the boost (0 none, 1 a quarter, 2 a half, 3 an eighth) and
// the low 14 bits are the base. For 0xC000 | 900 the eighth is 112, so the result is 1012.
TEST_F(BoostTest, BoostedMaximaAddAQuarterHalfOrEighthOfTheBase) {
    struct Case {
        uint16_t field, value;
    } const cases[] = {
        {0x7FFF, 20478},          // 16383 + 4095
        {0x8000 | 900, 1350},     // a half
        {0xC000 | 900, 1012},     // an eighth
        {0x4000, 0},              // nothing to boost
        {0x3FFF, 16383},          // code 0: the base
        {0x4000 | 7, 8},          // rounded down
    };
    for (const Case& c : cases) {
        const After after = CallUnderContract(BtlSetBoostMaxValue, Regs(c.field, 0x0D),
                                              Contract().Reads(kA).Keeps(kX | kY));
        EXPECT_EQ(after.regs.a, c.value) << std::hex << c.field;
        // The base without its boost code stays behind in the scratch word.
        EXPECT_EQ(W(kScratch), c.field & 0x3FFF) << std::hex << c.field;
    }
}

class MemberRecordTest : public BattleTest {
protected:
    // Character record 5 in party slot 2 (X = 4).
    static constexpr uint32_t kSlotX = 4;
    // The record number differs from the slot number, so a load that mixed up the two would read
    // the wrong record.
    static constexpr uint32_t kRecord = kRecords + 37 * 5;

    void SetUp() override {
        BattleTest::SetUp();
        SetW(kRecordOffset + kSlotX, 37 * 5);
        SetB(kRecord + 8, 42);
        SetW(kRecord + 9, 1234);
        SetW(kRecord + 11, 0x4000 | 2000);  // 2500
        SetW(kRecord + 13, 77);
        SetW(kRecord + 15, 0x8000 | 300);   // 450
        // 0xD2 is exactly the set of status bits that a full restore clears, and bit 3 is not
        // among them.
        SetB(kRecord + 20, 0xD2);
        SetB(kRecord + 21, 0x3F);
        SetB(kControl + kSlotX, 0xBC);
    }
    // Runs the load for its effects on memory only; the register contract is checked in the first
    // test.
    static void Load() {
        EmuSetX(kSlotX);
        BtlSetLoadPartyMember();
    }
};

TEST_F(MemberRecordTest, CopiesValuesStatusAndLevelFromTheRecord) {
    SetW(kEquipStatus + kSlotX, 0x0000);
    SetW(kPair, 0xABCD);
    CallUnderContract(BtlSetLoadPartyMember, Regs(0, kSlotX), Contract().Reads(kXLo).Keeps(kXLo | kCarry));
    EXPECT_EQ(W(kHp + kSlotX), 1234);
    EXPECT_EQ(W(kMp + kSlotX), 77);
    EXPECT_EQ(W(kMaxHp + kSlotX), 2500);
    EXPECT_EQ(W(kMaxMp + kSlotX), 450);
    EXPECT_EQ(B(kFirstRequest + kSlotX), 0xD2);
    EXPECT_EQ(B(kFirstRequest + kSlotX + 1), 0);
    EXPECT_EQ(B(kSecondRequest + kSlotX), 0);
    EXPECT_EQ(B(kSecondRequest + kSlotX + 1), 0);  // bits 6-7 of 0x3F
    EXPECT_EQ(B(kLevel + kSlotX), 42);
    EXPECT_EQ(B(kControl + kSlotX), 0xBC);
    EXPECT_EQ(W(kRecord + 20), 0x3FD2);  // not restored: the record keeps its statuses
    EXPECT_EQ(W(kPair), 0xABCD);         // bit 3 of the status is clear
}

TEST_F(MemberRecordTest, MaximaAreCappedAt9999And999) {
    SetW(kRecord + 11, 0x7FFF);           // 20478
    SetW(kRecord + 15, 0xC000 | 900);     // 1012
    Load();
    EXPECT_EQ(W(kMaxHp + kSlotX), 9999);
    EXPECT_EQ(W(kMaxMp + kSlotX), 999);
    // 900 plus a half is 1350, over the cap; 999 and 1000 stand on either side of it.
    for (uint16_t field : {uint16_t{0x8000 | 900}, uint16_t{999}, uint16_t{1000}}) {
        SetW(kRecord + 15, field);
        Load();
        EXPECT_EQ(W(kMaxMp + kSlotX), 999) << std::hex << field;
    }
    SetW(kRecord + 11, 9999);
    Load();
    EXPECT_EQ(W(kMaxHp + kSlotX), 9999);
}

TEST_F(MemberRecordTest, AFullRestoreFillsHpAndMpAndClearsTheRecordsStatuses) {
    SetW(kRecord + 11, 0x7FFF);
    SetW(kFullRestore, 0x0004 | 0x0001);  // slot 2 and slot 0
    SetB(kRecord + 20, 0xFF);
    Load();
    EXPECT_EQ(W(kHp + kSlotX), 9999);  // the capped maximum
    EXPECT_EQ(W(kMp + kSlotX), 450);
    // 0xFF loses the bits of 0xD2 and leaves 0x2D, while byte 21 keeps its 0x3F. The status
    // request below gets the byte as already cleared.
    EXPECT_EQ(W(kRecord + 20), 0x3F2D);
    EXPECT_EQ(B(kFirstRequest + kSlotX), 0x2D);

    SetW(kFullRestore, 0x0008);  // another slot only
    SetW(kRecord + 9, 5);
    Load();
    EXPECT_EQ(W(kHp + kSlotX), 5);
}

// The word's low byte becomes the first request's high byte, and its high byte without bit 0
// becomes the second request's low byte. The second request's high byte takes bits 6-7 of record
// byte 21, with bit 8 of the word joined in as bit 7.
TEST_F(MemberRecordTest, EquipmentStatusWordJoinsTheStatusRequests) {
    struct Case {
        uint16_t equipment;
        uint8_t second;  // record byte 21
        uint8_t firstHigh, secondLow, secondHigh, control;
    } const cases[] = {
        {0x0000, 0x00, 0x00, 0x00, 0x00, 0xBC},
        {0x0001, 0x00, 0x01, 0x00, 0x00, 0xAC},  // bit 0 clears control bit 4
        {0xFF10, 0x3F, 0x10, 0xFE, 0x80, 0xBC},  // bit 8 to bit 7; bit 8 itself cleared
        {0x0100, 0x80, 0x00, 0x00, 0x80, 0xBC},  // both sources of bit 7
        {0xFE00, 0xC1, 0x00, 0xFE, 0xC0, 0xBC},
    };
    for (const Case& c : cases) {
        // The load can clear bit 4 here and does not set it again, so each case starts from a
        // fresh value.
        SetB(kControl + kSlotX, 0xBC);
        SetW(kEquipStatus + kSlotX, c.equipment);
        SetB(kRecord + 21, c.second);
        Load();
        EXPECT_EQ(B(kFirstRequest + kSlotX + 1), c.firstHigh) << std::hex << c.equipment;
        EXPECT_EQ(B(kSecondRequest + kSlotX), c.secondLow) << std::hex << c.equipment;
        EXPECT_EQ(B(kSecondRequest + kSlotX + 1), c.secondHigh) << std::hex << c.equipment;
        EXPECT_EQ(B(kControl + kSlotX), c.control) << std::hex << c.equipment;
    }
}

TEST_F(MemberRecordTest, StatusBit3SetsTheBattleWidePair) {
    SetW(kPair, 0xABCD);
    // Every status bit except bit 3.
    SetB(kRecord + 20, 0xF7);
    Load();
    EXPECT_EQ(W(kPair), 0xABCD) << "no other status bit sets it";
    SetB(kRecord + 20, 0x08);
    Load();
    EXPECT_EQ(B(kPair), 0x1D);
    EXPECT_EQ(B(kPair + 1), 0x83);
    // A full restore does not take bit 3 away, so the pair is still set.
    SetW(kPair, 0xFFFF);
    SetW(kFullRestore, 0x0004);
    // 0xDA is the restorable 0xD2 plus bit 3, so only 0x08 remains after the restore.
    SetB(kRecord + 20, 0xDA);
    Load();
    EXPECT_EQ(B(kRecord + 20), 0x08);
    EXPECT_EQ(W(kPair), 0x831D);
}

}  // namespace

}  // namespace member_battle_record_test
