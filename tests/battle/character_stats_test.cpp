// A character's stat block from its record and worn items: hand and armour power, the
// stat and step words with their clamp, the boost codes written back into the record, the
// hand rules, the flags gathered across characters, and the menus' bridge.
#include <array>
#include <cstring>
#include <vector>

#include "field_rules_support.h"
#include "game/battle/battle_rules.h"
#include "game/battle/field_rules.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/field.h"

namespace character_stats_test {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using itemrom::BaseRecord;
using itemrom::CharacterRecord;
using itemrom::ItemRecord;

// The stat words run in falling order, stat 4 at the lowest address and stat 1 at the highest, so
// stepping from stat 1 to stat 4 walks downward.
constexpr uint32_t kStat4 = 0x020011A0, kStat2 = 0x020011A4, kStat1 = 0x020011A6;
constexpr uint32_t kStepLow = 0x020011A8, kStepHigh = 0x020011AA;
constexpr uint32_t kHandPower = 0x020011AC, kArmourPower = 0x020011BA;
constexpr uint32_t kPlaceByte27 = 0x020011BE, kPlaceCode = 0x020011C6;
constexpr uint32_t kHandFlags = 0x020011CE, kBothArmed = 0x020011CF, kByte27Bits2 = 0x020011D0;
constexpr uint32_t kBits8High = 0x020011D5, kBits10High = 0x020011D7, kHandByte19 = 0x020011DA;
// kGathered lies just behind the part each calculation clears, which is why flags can pile up in
// it over several characters.
constexpr uint32_t kStatDC = 0x020011DC, kGathered = 0x020011DF;

// An empty place still reads an item record, number 0xFF, so planting kNone changes what empty
// hands and places contribute.
constexpr uint8_t kNone = 0xFF;
// These are only record numbers. The Kind a test plants decides how the rules treat the item.
constexpr uint8_t kSword = 10, kShield = 11, kArmour = 12, kRing = 13;

// The usual path is to plant records, write a character with Wear, run Calc and read the block
// from work RAM. A planted record stays until it is planted again, so a loop must replant whatever
// varies.
class StatsTest : public battletest::FieldRulesTest {
protected:
    void SetUp() override {
        FieldRulesTest::SetUp();
        // The id must match the one Wear writes. Expected values build on these bases: 20 for each
        // hand's power, 5 for armour, 7 and 8 for the step words, and 1 for the source of kStatDC.
        itemrom::PlantBaseRecord(3, BaseRecord{20, 5, 6, 7, 8, 1});
    }
    // Character n of id 3, with the given places worn, stats 1 to 4 and first status byte.
    static void Wear(uint32_t n, std::array<uint8_t, 6> places, std::array<uint8_t, 4> stats = {30, 40, 50, 60},
                     uint8_t status = 0) {
        CharacterRecord c;
        c.id = 3;
        // Current values start below their maximums, so the cap on them does nothing unless a test
        // overwrites them.
        c.hp = 100, c.maxHp = 500, c.mp = 10, c.maxMp = 50;
        c.status1 = status;
        c.stats = stats;
        c.equipment = places;
        itemrom::PutCharacterRecord(n, c);
    }
    static void Calc(uint32_t n) {
        EmuSetA(n);
        BtlSetCalcCharacterStats();
    }
};

// kHandFlags holds the row number doubled, so row 12 gives 0x18. The rows tested in this file fit
// a sum: 8 and 4 for a first or second empty hand of kind 1, 2 and 1 for a weapon in the first or
// second hand. Two empty hands give 8 + 4 = 12, where the first hand keeps its power and the
// second drops to 0.
TEST_F(StatsTest, NothingWornWithAKindOneEmptyRecordTakesRowTwelve) {
    ItemRecord().Kind(1).Power(9).UseFlags(0x40).Plant(kNone);
    Wear(0, {kNone, kNone, kNone, kNone, kNone, kNone});
    Calc(0);
    EXPECT_EQ(B(kHandFlags), 0x18);
    EXPECT_EQ(B(kHandPower), 20 + 9);  // base plus the record's power
    EXPECT_EQ(B(kHandPower + 1), 0);
    EXPECT_EQ(B(kHandByte19), 0x00);  // grip bits cleared
    EXPECT_EQ(B(kHandByte19 + 1), 0x00);
    EXPECT_EQ(B(kArmourPower), 5);  // kind 1 adds nothing to the armour
    for (uint32_t p = 0; p < 6; ++p) EXPECT_EQ(B(kPlaceCode + p), kNone);
    // With the base value 1 this is (1 ^ 3) + 2 = 4.
    EXPECT_EQ(B(kStatDC), ((1 & 3) ^ 3) + 2);
}

// Place 4 is not a hand, so the power of 50 is dropped and both hands keep the base 20, while
// stats, steps and flag bytes still count. Stat 1 becomes 30 + 2 and stat 4 becomes 60 - 1.
TEST_F(StatsTest, AWeaponInAnAccessoryPlaceAddsItsBitsButNoPower) {
    ItemRecord().Kind(1).Power(50).Byte(5, 0x01).Stats(2, 0, 0, -1).Steps(1, 6).Byte(27, 0x05).Plant(kSword);
    Wear(0, {kNone, kNone, kNone, kNone, kSword, kNone});
    Calc(0);
    EXPECT_EQ(B(kHandPower), 20);
    EXPECT_EQ(B(kHandPower + 1), 20);
    EXPECT_EQ(B(kArmourPower), 5);
    EXPECT_EQ(B(kHandFlags), 0x00);
    EXPECT_EQ(B(kGathered) & 0x01, 0x01);
    EXPECT_EQ(W(kStat1), 32);
    EXPECT_EQ(W(kStat4), 59);
    // Step nibble 1 adds 10 and nibble 6 takes 10 away. The high step is then -2, or 0xFFFE, and
    // the clamp zeroes only its low byte.
    EXPECT_EQ(W(kStepLow), 7 + 10);
    EXPECT_EQ(W(kStepHigh), 0xFF00);  // 8 - 10 is below 0
    EXPECT_EQ(B(kPlaceByte27 + 4), 0x05);
    EXPECT_EQ(B(kByte27Bits2), 0x02);
}

// Power counts in full when status bit 0x20 and mask bit 0x4000 are both set or both clear. On a
// mismatch it is replaced by 1, not 0, so the hand gets 20 + 40 = 60 or 20 + 1 = 21.
TEST_F(StatsTest, PowerIsOneWhenStatusBitFiveAndTheItemsMatchBitDisagree) {
    struct Case {
        uint8_t status;
        uint16_t mask;
        uint8_t power;
    };
    for (const Case& c : {Case{0x00, 0x0000, 40}, Case{0x20, 0x4000, 40}, Case{0x20, 0x0000, 1}, Case{0x00, 0x4000, 1}}) {
        SCOPED_TRACE(testing::Message() << "status " << int(c.status) << " mask " << c.mask);
        ItemRecord().Kind(1).EquipMask(c.mask).Power(40).Plant(kSword);
        ItemRecord().Kind(4).EquipMask(c.mask).Power(40).Plant(kArmour);
        // The empty places read a record of power 0 that counts in full for this wearer.
        ItemRecord().EquipMask(c.status ? 0x4000 : 0).Plant(kNone);
        Wear(0, {kSword, kNone, kArmour, kNone, kNone, kNone}, {30, 40, 50, 60}, c.status);
        Calc(0);
        EXPECT_EQ(B(kHandPower), 20 + c.power);
        EXPECT_EQ(B(kArmourPower), 5 + c.power);
    }
}

// The byte sums saturate instead of wrapping: the hand reaches 270 and armour 5 + 200 + 200 = 405.
// Without the ring armour would stop at 205, so the ring's kind 2 must add to it as well.
TEST_F(StatsTest, PowerSumsStopAt255) {
    ItemRecord().Kind(1).Power(250).Plant(kSword);
    ItemRecord().Kind(4).Power(200).Byte(21, 200).Plant(kArmour);
    ItemRecord().Kind(2).Power(200).Byte(21, 200).Plant(kRing);
    Wear(0, {kSword, kNone, kArmour, kRing, kNone, kNone});
    Calc(0);
    EXPECT_EQ(B(kHandPower), 255);
    EXPECT_EQ(B(kArmourPower), 255);
    EXPECT_EQ(B(0x020011BB), 255);
}

// The clamp judges the signed word but rewrites only the low byte. Stat 1 is 250 + 7 + 3 = 260, or
// 0x0104, and becomes 0x01FF; stat 2 is -3, or 0xFFFD, and becomes 0xFF00. The value from 0 to 255
// is therefore in the low byte alone.
TEST_F(StatsTest, StatWordsAreBroughtIntoRangeWithTheirHighByteKept) {
    ItemRecord().Kind(4).Stats(7, -3, 0, 0).Plant(kArmour);
    ItemRecord().Kind(2).Stats(3, 0, 0, 0).Plant(kRing);
    Wear(0, {kNone, kNone, kArmour, kRing, kNone, kNone}, {250, 0, 50, 60});
    Calc(0);
    EXPECT_EQ(W(kStat1), 0x01FF);
    EXPECT_EQ(W(kStat2), 0xFF00);

    // Stat 1 raised by half after the clamp, on the whole word.
    ItemRecord().Kind(2).Stats(3, 0, 0, 0).Word(10, 0x8000).Plant(kRing);
    Calc(0);
    // 0x01FF is 511 and half of it, rounded down, is 255, which makes 766 or 0x02FE. No second
    // clamp follows.
    EXPECT_EQ(W(kStat1), 0x02FE);
}

// A nibble beyond the step table has to mean no change, so the base steps 7 and 8 come out as they
// went in.
TEST_F(StatsTest, StepNibblesPastTheTableChangeNothing) {
    ItemRecord().Kind(4).Steps(12, 15).Plant(kArmour);
    Wear(0, {kNone, kNone, kArmour, kNone, kNone, kNone});
    Calc(0);
    EXPECT_EQ(W(kStepLow), 7);
    EXPECT_EQ(W(kStepHigh), 8);
}

// The code fills the top two bits of the maximum HP and MP words. For HP, bit 3 of byte 9 gives
// code 2, bit 2 gives 1 and bit 4 gives 3. Bit 3 wins over bit 2 and bit 2 over bit 4, so 0x14
// gives 0x4000. MP follows the same pattern three bits higher.
TEST_F(StatsTest, BoostCodesFollowTheWornBits) {
    struct Case {
        uint8_t byte9;
        uint16_t maxHp, maxMp;
    };
    const Case cases[] = {
        {0x00, 500, 50},           {0x0C, 0x8000 | 500, 50},  // bits 2 and 3: code 2
        {0x14, 0x4000 | 500, 50},  {0x10, 0xC000 | 500, 50},  {0x60, 500, 0x8000 | 50},
        {0xA0, 500, 0x4000 | 50},  {0x80, 500, 0xC000 | 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 9 " << int(c.byte9));
        ItemRecord().Kind(4).Byte(9, c.byte9).Plant(kArmour);
        Wear(0, {kNone, kNone, kArmour, kNone, kNone, kNone});
        EmuMapWrite16(Record(0) + 11, 0xC000 | 500);  // an old code is rewritten
        Calc(0);
        EXPECT_EQ(W(Record(0) + 11), c.maxHp);
        EXPECT_EQ(W(Record(0) + 15), c.maxMp);
    }
}

TEST_F(StatsTest, CurrentValuesAreLoweredToTheMaximumWordsBoostBitsIncluded) {
    ItemRecord().Kind(4).Plant(kArmour);
    Wear(5, {kNone, kNone, kArmour, kNone, kNone, kNone});
    EmuMapWrite16(Record(5) + 9, 600);
    EmuMapWrite16(Record(5) + 13, 70);
    Calc(5);
    EXPECT_EQ(W(Record(5) + 9), 500);
    EXPECT_EQ(W(Record(5) + 13), 50);

    // Bit 3 turns the maximum into 0x81F4, which is 33268 as a plain number, so 600 is no longer
    // above it. This needs the new code in place before the comparison, because the stored maximum
    // was still 500 when the call began.
    ItemRecord().Kind(4).Byte(9, 0x08).Plant(kArmour);
    EmuMapWrite16(Record(5) + 9, 600);
    Calc(5);
    EXPECT_EQ(W(Record(5) + 11), 0x81F4);
    EXPECT_EQ(W(Record(5) + 9), 600);
}

// A hand keeps its power, 20 + 30 = 50, only where the row sees the sword in it; the other hand is
// zeroed. The 0x40 grip bit survives when the sword is paired with an empty hand of kind 1, and is
// cleared by a shield or a second sword.
TEST_F(StatsTest, HandRulesByWhatTheHandsHold) {
    ItemRecord().Kind(1).Power(30).UseFlags(0x40).Plant(kSword);
    ItemRecord().Kind(3).Power(4).Plant(kShield);
    struct Case {
        const char* what;
        bool emptyIsWeapon;
        uint8_t hand0, hand1;
        uint8_t flags, power0, power1, grip0, armed;
    };
    const Case cases[] = {
        {"sword and shield: row 2", false, kSword, kShield, 0x04, 50, 0, 0x00, 0},
        {"sword, empty hand of kind 1: row 6", true, kSword, kNone, 0x0C, 50, 0, 0x40, 0},
        {"shield and sword: row 1", false, kShield, kSword, 0x02, 0, 50, 0x00, 0},
        {"two swords: row 3", false, kSword, kSword, 0x06, 50, 50, 0x00, 0x10},
        {"empty hand of kind 1 and sword: row 9", true, kNone, kSword, 0x12, 0, 50, 0x40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemRecord().Kind(c.emptyIsWeapon ? 1 : 0).Plant(kNone);
        Wear(0, {c.hand0, c.hand1, kNone, kNone, kNone, kNone});
        Calc(0);
        EXPECT_EQ(B(kHandFlags), c.flags);
        EXPECT_EQ(B(kHandPower), c.power0);
        EXPECT_EQ(B(kHandPower + 1), c.power1);
        // Joining the two bytes shows a grip bit left in either hand, whichever one holds the
        // sword.
        EXPECT_EQ(B(kHandByte19) | B(kHandByte19 + 1), c.grip0);
        EXPECT_EQ(B(kBothArmed), c.armed);
    }
}

// Bit 0x02 of byte 9 needs two worn items to stay in kBits8High. A single one shows only in
// kBits10High.
TEST_F(StatsTest, ThePairBitMovesUpWithOneItemAndStaysWithTwo) {
    ItemRecord().Kind(4).Byte(9, 0x02).Plant(kArmour);
    ItemRecord().Kind(2).Byte(9, 0x02).Plant(kRing);
    Wear(0, {kNone, kNone, kArmour, kNone, kNone, kNone});
    Calc(0);
    EXPECT_EQ(B(kBits8High) & 0x02, 0);
    EXPECT_EQ(B(kBits10High) & 0x02, 0x02);
    Wear(0, {kNone, kNone, kArmour, kRing, kNone, kNone});
    Calc(0);
    EXPECT_EQ(B(kBits8High) & 0x02, 0x02);
    EXPECT_EQ(B(kBits10High) & 0x02, 0x02);
}

// A calculation ORs into kGathered without resetting it: 0x80 | 0x01 | 0x04 = 0x85. The rest of
// the block is rebuilt, so nothing of character 2 remains after character 9.
TEST_F(StatsTest, TheLastByteGathersTheFlagsOfEveryCharacterComputed) {
    ItemRecord().Kind(4).Byte(5, 0x01).Word(6, 0x1111).Plant(kArmour);
    ItemRecord().Kind(2).Byte(5, 0x04).Plant(kRing);
    Wear(2, {kNone, kNone, kArmour, kNone, kNone, kNone});
    Wear(9, {kNone, kNone, kNone, kRing, kNone, kNone});
    SetB(kGathered, 0x80);
    Calc(2);
    Calc(9);
    EXPECT_EQ(B(kGathered), 0x85);
    EXPECT_EQ(W(0x020011D2), 0);  // the second character's items only
    EXPECT_EQ(B(kPlaceCode + 2), kNone);
    EXPECT_EQ(B(kPlaceCode + 3), kRing);
}

TEST_F(StatsTest, KeepsXYTheBankAndTheFlags) {
    ItemRecord().Kind(4).Power(3).Plant(kArmour);
    Wear(4, {kNone, kNone, kArmour, kNone, kNone, kNone});
    // A is spoiled, so a loop over characters must reload the index, but it can hold X, Y and
    // carry across the call.
    CallUnderContract(BtlSetCalcCharacterStats, Regs(4), Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
    EXPECT_EQ(B(kArmourPower), 8);
}

TEST_F(StatsTest, AWornItemIsAddedWithXAndYKept) {
    ItemRecord().Kind(4).Power(7).Plant(kArmour);
    CallUnderContract(BtlSetAddWornItem, Regs(kArmour, 0, 3),
                      Contract().Reads(battletest::kALo | battletest::kYLo).Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
    // Called directly, the routine adds no base record, so the sum is 7 and not 5 + 7 = 12.
    EXPECT_EQ(B(kArmourPower), 7);
}

TEST_F(StatsTest, AnIndexAbove15ClearsTheBlockAndChangesNothingElse) {
    // The block is cleared before the record is looked for, so no earlier character's values
    // are left in it; the gathered flags byte is never cleared here.
    for (uint32_t a = 0x020011A0; a <= 0x020011DF; ++a) SetB(a, 0x5A);
    // The snapshot is taken after the fill and zeroed over the 63 bytes of the block, so comparing
    // all of work RAM catches a stray write anywhere in it.
    std::vector<uint8_t> expected(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    for (uint32_t a = 0x020011A0; a <= 0x020011DE; ++a) expected[a - kEmuWorkRamBase] = 0;
    EmuSetX(0x1234);
    Calc(16);
    EXPECT_EQ(std::memcmp(expected.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0);
    EXPECT_EQ(B(0x020011A0), 0);
    EXPECT_EQ(B(0x020011DE), 0);
    EXPECT_EQ(B(kGathered), 0x5A);
    EXPECT_EQ(EmuGetX(), 0x1234);
}

// ---- the menus' bridge --------------------------------------------------------------------

TEST_F(StatsTest, TheBridgesRunOnTheGamesContextAndGiveTheMenusGlobalsBack) {
    ItemRecord().Kind(4).Power(3).UseFlags(0x08).Plant(kArmour);
    Wear(7, {kNone, kNone, kArmour, kNone, kNone, kNone});
    struct Case {
        const char* what;
        void (*bridge)();
        uint32_t changed;  // a place the rule writes
    };
    const Case cases[] = {
        {"stats", BtlSetBridgeCalcStats, kArmourPower},
        {"item", BtlSetBridgeUseItem, Record(7) + 9},
        {"spell", BtlSetBridgeCastSpell, 0x020011B2},  // the target's maximum HP kept for the effect
    };
    // The menus run on a register file of their own.
    static const uint32_t menuRegisters = EmuArenaAlloc(80, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmuResetCpuState();
        EmuSaveContext();  // the game enters the menus
        // The game's register file has to be fetched while it is still current, since the loop
        // below points EmuRegisterFilePtr at the menus' file. The 0x11 is a mark the rule must
        // overwrite.
        uint8_t* const gameRegisters = EmuRegisterFileHost();
        gameRegisters[kEmuRegA] = 0x11;
        std::memset(EmuHostPtr(menuRegisters), 0xEE, 80);
        // The values follow the order of the pointers below and differ except for the two 2s, so a
        // global restored from another's place shows up. The seventh must be a real address
        // because it locates the register file.
        const uint32_t menuGlobals[] = {1, 2, 3, 4, 5, 6, menuRegisters, 8, 9, 2};
        uint32_t* const globals[] = {&EmuValue,     &EmuOperand,         &EmuCarry,        &EmuDestSelector,
                                     &EmuEffectiveAddress, &EmuStackBase, &EmuRegisterFilePtr, &EmuStackPointer,
                                     &EmuZeroSource, &EmuFlags};
        for (int i = 0; i < 10; ++i) *globals[i] = menuGlobals[i];
        const uint32_t depth = EmuValueStackIndex();
        // Clearing the byte first means a nonzero value afterwards can only come from the rule.
        SetB(c.changed, 0);
        RuleTargetCell().Set(7);
        RuleArgumentCell().Set(kArmour);

        c.bridge();

        for (int i = 0; i < 10; ++i) EXPECT_EQ(*globals[i], menuGlobals[i]) << "global " << i;
        EXPECT_EQ(EmuValueStackIndex(), depth);
        const std::vector<uint8_t> untouched(80, 0xEE);
        EXPECT_EQ(std::memcmp(EmuHostPtr(menuRegisters), untouched.data(), 80), 0);
        EXPECT_NE(gameRegisters[kEmuRegA], 0x11);  // the rule worked on the game's registers
        EXPECT_NE(B(c.changed), 0);
    }
    // The globals still hold the menus' made-up values here, so they are reset before another test
    // can inherit them.
    EmuResetCpuState();
}

// Records are 30 bytes long, so item 279 starts at 8370. An id above 255 shows that the whole word
// is multiplied; its low byte, 23, would give 690.
TEST_F(StatsTest, TheItemRecordOffsetIsLeftInTheProductWord) {
    ItemIdScratch().Set(279);
    EmuSetA(0x1234);
    BtlSetItemRecordOffset();
    EXPECT_EQ(W(0x03007134), 279 * 30);
    EXPECT_EQ(EmuGetA(), 0);
}

}  // namespace character_stats_test
