// A party member's battle values from the stat block, and the status-set words.
#include "combatant_state_support.h"
#include "game/battle/combatant_state.h"

namespace {

using namespace statetest;
constexpr uint32_t kStat = 0x020011A0;
constexpr uint32_t kMaskWord = 0x02003C6C, kResist = 0x02003BCC, kBattleFlags = 0x02003EBB;

class MemberValuesTest : public CombatantStateTest {
protected:
    // A stat block whose every byte differs: byte i holds 0x40 + i.
    static void Pattern() {
        // The block's 0x40 bytes run from 0x40 to 0x7F, so a value copied unchanged names its
        // source: 0x5C came from offset 0x1C.
        for (uint32_t i = 0; i < 0x40; ++i) SetB(kStat + i, 0x40 + i);
    }
    // x moves by two for each combatant, the step of the word arrays; byte values sit in pairs at
    // the same step.
    static void SetUpMember(uint32_t x) {
        EmuSetX(x);
        BtlSetUpPartyMemberValues();
    }
};

TEST_F(MemberValuesTest, CopiesTheStatBlockIntoTheMembersArrays) {
    Pattern();
    // Bit 3 also decides the command word at 0x3A: with it set, 0x7B7A arrives whole although it
    // holds both bits of 0x4040.
    SetB(kStat + 0x38, 0x7C);  // stat bits: 3, 4, 5, 6 set
    SetB(kStat + 0x2F, 0x40);  // takes bit 6 away
    SetB(0x02003A6D, 0x01);
    SetB(0x02003A21 + 4, 0x15);
    SetUpMember(4);
    // Values from 0x40 to 0x7F are stat bytes copied as they are. 0x8C is byte 0x06 (0x46)
    // doubled, and 0x95 is the 0x15 planted above with bit 7 added.
    struct Byte {
        uint32_t address;
        uint8_t value;
    } const bytes[] = {
        {0x02003B41 + 4, 0x40}, {0x02003B40 + 4, 0x42}, {0x02003B2D + 4, 0x44}, {0x02003B19 + 4, 0x44},
        {0x02003B2C + 4, 0x8C}, {0x02003B54 + 4, 0x70}, {0x02003B55 + 4, 0x6C}, {0x02003C6C + 4, 0x5C},
        {0x02003C6D + 4, 0x74}, {0x02003D71 + 4, 0x7C}, {0x02003C95 + 4, 0x10}, {0x02003A6D, 0x77},
        {0x02003C44 + 4, 0x75}, {0x02003C45 + 4, 0x77}, {0x02002E6E + 2, 0x10}, {0x02003A21 + 4, 0x95},
    };
    for (const Byte& b : bytes) EXPECT_EQ(B(b.address), b.value) << std::hex << b.address;
    // Words are read low byte first, so 0x4D4C is offsets 0x0C and 0x0D. 0x793C is the word at
    // 0x38, 0x797C, after byte 0x2F took 0x40 from it; the byte table still expects the full 0x7C
    // at 0x02003D71 + 4.
    struct Word {
        uint32_t address;
        uint16_t value;
    } const words[] = {
        {0x02003B68 + 4, 0x4D4C}, {0x02003B7C + 4, 0x4F4E}, {0x02003D34 + 4, 0x5554}, {0x02003B90 + 4, 0x5150},
        {0x02003BA4 + 4, 0x7B7A}, {0x02003BB8 + 4, 0x5B5A}, {0x02003BCC + 4, 0x5756}, {0x02003BE0 + 4, 0x5958},
        {0x02003CBC + 4, 0x5F5E}, {0x02003CA8 + 4, 0x6766}, {0x02003CD0 + 4, 0x6B6A}, {0x02003CE4 + 4, 0x7170},
        {0x02003C58 + 4, 0x793C}, {kStatusSet1 + 4, static_cast<uint16_t>(~0x7372 | 0x0080)},
    };
    for (const Word& w : words) EXPECT_EQ(W(w.address), w.value) << std::hex << w.address;
    EXPECT_EQ(B(0x02002EAE + 64), 0xFF);  // stat byte 0x69 is not 0x9F
    EXPECT_EQ(EmuGetX(), 4);
}

TEST_F(MemberValuesTest, SingleRulesOfTheCopy) {
    struct Case {
        uint8_t value;
        uint8_t doubled;
    } const doubling[] = {{0, 0}, {1, 2}, {127, 254}, {128, 255}, {255, 255}};
    // Doubling stops at 255 instead of wrapping: 127 gives 254, but 128 would give 256, which no
    // longer fits the byte.
    for (const Case& c : doubling) {
        SetB(kStat + 0x06, c.value);
        SetUpMember(2);
        EXPECT_EQ(B(0x02003B2C + 2), c.doubled) << int{c.value};
    }
    SetB(kStat + 0x29, 0x9F);
    SetUpMember(6);
    // The entry lies at 16 * x: offset 96 for x = 6, and 64 for x = 4 in the test above.
    EXPECT_EQ(B(0x02002EAE + 96), 10);
    EXPECT_EQ(B(0x02002EAE + 64), 0xFF);

    // Without stat bit 3 the command bits lose 0x4040.
    for (uint8_t statBits : {0x00, 0x08}) {
        SetB(kStat + 0x38, statBits);
        // Byte 0x2F takes bits away from the stat bits, so zero keeps it out of this check.
        SetB(kStat + 0x2F, 0);
        SetW(kStat + 0x3A, 0xFFFF);
        SetUpMember(0);
        EXPECT_EQ(W(0x02003BA4), statBits ? 0xFFFF : 0xBFBF);
    }
    // The first status set is the complement of the block's word, with bit 7 marked.
    SetW(kStat + 0x32, 0x00FF);
    SetUpMember(0);
    // The complement 0xFF00 has bit 7 clear, so the 0x80 here can only come from the marking. In
    // the pattern test the complement 0x8C8D holds that bit already.
    EXPECT_EQ(W(kStatusSet1), 0xFF80);
    EXPECT_EQ(B(kFlag2) & 0x04, 0x04);
}

// Bit 2 of the flags byte is the report: set when bit 7 was clear before the call, cleared when it
// was already set, with the other flag bits kept. Resist bit 11 also removes bit 2 of the status
// set, so 0x1104 becomes 0x1100 and then 0x1180.
TEST_F(MemberValuesTest, MarkStatusWordReportsWhetherItSetBit7) {
    struct Case {
        uint16_t set, resist;
        uint8_t flags2;
        uint16_t wantSet;
        uint8_t wantFlags2;
    } const cases[] = {
        {0x0000, 0x0000, 0x00, 0x0080, 0x04},
        {0x0080, 0x0000, 0xFF, 0x0080, 0xFB},
        {0x00FF, 0x0800, 0x04, 0x00FB, 0x00},
        {0x1104, 0x0800, 0x00, 0x1180, 0x04},
        {0x0004, 0xF7FF, 0x00, 0x0084, 0x04},
    };
    for (const Case& c : cases) {
        SetW(kStatusSet1 + 12, c.set);
        SetW(0x02003BCC + 12, c.resist);
        SetB(kFlag2 + 12, c.flags2);
        EmuSetX(12);
        BtlMarkStatusWord();
        EXPECT_EQ(W(kStatusSet1 + 12), c.wantSet) << std::hex << c.set;
        EXPECT_EQ(B(kFlag2 + 12), c.wantFlags2) << std::hex << c.set;
    }
}

// The mask word straddles the two sets: its low byte clears bits in the high byte of set 1, its
// high byte in the low byte of set 2. The pairs are set 1 bit 14 with set 2 bit 1, and set 2 bits
// 2 and 3. Mask 0x0040 therefore takes 0x4000 from set 1, and bit 1 of set 2 goes with it, leaving
// 0xFFFD.
TEST_F(MemberValuesTest, MaskStatusSetsKeepsPairsOnlyTogether) {
    struct Case {
        const char* what;
        uint16_t set1, set2, mask;
        uint8_t battleFlags;
        uint16_t want1, want2;
    } const cases[] = {
        {"both pairs whole", 0x40FF, 0xFF0E, 0x0000, 0, 0x40FF, 0xFF0E},
        {"B1 bit 6 alone", 0x40FF, 0xFF0C, 0x0000, 0, 0x00FF, 0xFF0C},
        {"B2 bit 1 alone", 0x00FF, 0xFF0E, 0x0000, 0, 0x00FF, 0xFF0C},
        {"B2 bit 2 alone", 0xFFFF, 0xFF06, 0x0000, 0, 0xFFFF, 0xFF02},
        {"B2 bit 3 alone", 0xFFFF, 0xFF0A, 0x0000, 0, 0xFFFF, 0xFF02},
        {"mask takes bit 6 of B1", 0xFFFF, 0xFFFF, 0x0040, 0, 0xBFFF, 0xFFFD},
        {"mask takes bit 3 of B2", 0xFFFF, 0xFFFF, 0x0800, 0, 0xFFFF, 0xFFF3},
        {"mask word bits outside 0xEE78", 0xFFFF, 0xFFFF, 0x1087, 0, 0xFFFF, 0xFFFF},
        {"mask bit 8 takes bit 15 of set 2", 0xFFFF, 0xFFFF, 0x0100, 0, 0xFFFF, 0x7FFF},
        {"battle flag takes bit 11 of set 2", 0xFFFF, 0xFFFF, 0x0000, 0x04, 0xFFFF, 0xF7FF},
        {"mask 0xEE78 whole", 0xFFFF, 0xFFFF, 0xEE78, 0, 0x87FF, 0xFF11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetW(kStatusSet1 + 8, c.set1);
        SetW(kStatusSet2 + 8, c.set2);
        SetW(kMaskWord + 8, c.mask);
        // Written in every case, zero included, so that the row with 0x04 does not cost the next
        // row bit 11 of set 2.
        SetB(kBattleFlags, c.battleFlags);
        EmuSetX(8);
        BtlMaskStatusSets();
        EXPECT_EQ(W(kStatusSet1 + 8), c.want1);
        EXPECT_EQ(W(kStatusSet2 + 8), c.want2);
    }
}

TEST_F(MemberValuesTest, UpdateAllMasksAbsentCombatantsToo) {
    SetB(kBattleFlags, 0x04);
    for (uint32_t x = 0; x < 20; x += 2) {
        SetB(0x02003AA0 + x, 0x00);
        SetW(kStatusSet1 + x, 0x40FF);
        SetW(kStatusSet2 + x, 0xFF04);
        SetW(kMaskWord + x, 0);
    }
    // One call must reach all ten entries. In each, 0x4000 falls because set 2 lacks bit 1, bit 2
    // falls because bit 3 is missing, and the battle flag takes bit 11, so 0xFF04 ends as 0xF700.
    BtlUpdateAllCombatants();
    for (uint32_t x = 0; x < 20; x += 2) {
        EXPECT_EQ(W(kStatusSet1 + x), 0x00FF) << x;
        EXPECT_EQ(W(kStatusSet2 + x), 0xF700) << x;
    }
}

}  // namespace
