// The formation fought (remaps, random variants, the remembered formation, flags and
// record) and the arrangement drawn from the allowed ones.
#include <gtest/gtest.h>

#include <set>

#include "battle_fixture.h"
#include "game/battle/monsters.h"
#include "machine/cpu_state.h"
#include "monster_data_support.h"

namespace {

// Drives the formation resolver and the arrangement draw through battle memory and reads their
// results back from it. Resolve puts a formation number and an enable word in place and returns
// what BtlResolveFormation leaves in the same formation word. Choose feeds BtlChooseArrangement
// the word at 0x02002F48, which is also where the resolver stores a formation's flags, so the two
// routines meet there. Tests that depend on table contents plant them through data_ before they
// resolve.
class FormationTest : public battletest::BattleTest {
protected:
    uint16_t Resolve(uint16_t formation, uint16_t enable) {
        SetW(0x020011E0, formation);
        SetW(0x02003EB9, enable);
        BtlResolveFormation();
        return W(0x020011E0);
    }
    uint8_t Choose(uint8_t allowed, uint8_t narrowing, uint8_t partyCount, uint8_t drawIndex) {
        SetW(0x02002F48, allowed);
        SetB(0x02003A6D, narrowing);
        SetB(0x02003A76, partyCount);
        SetB(0x020000BE, drawIndex);
        BtlChooseArrangement();
        EXPECT_EQ(EmuGetX() & 0xFF, B(0x0200201F));
        return B(0x0200201F);
    }
    battletest::MonsterData data_;
};

TEST_F(FormationTest, RemapEntriesAreEnabledFromBit15DownAndChain) {
    // Entry n answers to bit 8 + n of the enable word. With 0x8800, entry 7 turns 0x0040 into
    // 0x0041 and entry 3 then turns that into 0x0042; with 0x0800 alone, entry 3 finds no match
    // for 0x0040.
    data_.Remap(7, 0x0040, 0x0041).Remap(3, 0x0041, 0x0042).Remap(0, 0x0040, 0x0050);
    EXPECT_EQ(Resolve(0x0040, 0x8000), 0x0041);
    EXPECT_EQ(Resolve(0x0040, 0x0100), 0x0050);
    EXPECT_EQ(Resolve(0x0040, 0x8800), 0x0042);
    EXPECT_EQ(Resolve(0x0040, 0x0800), 0x0040);
    EXPECT_EQ(Resolve(0x0040, 0x00FF), 0x0040) << "the low byte enables nothing";
}

TEST_F(FormationTest, ARandomVariantAddsZeroToThree) {
    std::set<uint16_t> seen;
    for (int i = 0; i < 32; ++i) {
        // 29 is odd, so the 32 draw indexes stay different from one another after the cut to a
        // byte.
        SetB(0x020000BE, static_cast<uint8_t>(i * 29));
        const uint16_t f = Resolve(0x8010, 0);
        EXPECT_GE(f, 0x0010);
        EXPECT_LE(f, 0x0013);
        seen.insert(f);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(FormationTest, TheRememberedFormationReceivesOnlyWhenItsBit15IsSet) {
    SetW(0x02003ED4, 0xFFFF);
    Resolve(0x0021, 0);
    EXPECT_EQ(W(0x02003ED4), 0x0021);
    SetW(0x02003ED4, 0x0005);
    Resolve(0x0022, 0);
    EXPECT_EQ(W(0x02003ED4), 0x0005);
}

TEST_F(FormationTest, FlagsAndSixteenRecordBytesAreLoaded) {
    data_.Formation(0x0021, 0x1290, 0xBEEF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    data_.Formation(0x0022, 0, 0, {0x77});
    Resolve(0x0021, 0);
    // Bits 7 to 4 of 0x1290 hold 9, which inverts to 6. A bit set in the table thus forbids an
    // arrangement that the stored word would otherwise allow.
    EXPECT_EQ(W(0x02002F48), 0x1260) << "bits 7 to 4 inverted";
    EXPECT_EQ(W(0x02002F4A), 0xBEEF);
    for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(B(0x02003F44 + i), i + 1);
    EXPECT_EQ(B(0x02003F44 + 15), 0x77) << "the next formation's first byte";
}

TEST_F(FormationTest, TableIndexesAre16BitsWide) {
    data_.Formation(0x0000, 0x0010, 0xBEEF, {0x42});
    Resolve(0x4000, 0);  // 4 x 0x4000 wraps to formation 0's flags
    EXPECT_EQ(W(0x02002F4A), 0xBEEF);
    EXPECT_EQ(W(0x02002F48), 0x00E0);
}

TEST_F(FormationTest, ArrangementNarrowingKeepsAtLeastOneAllowedCode) {
    struct Case {
        uint8_t allowed, narrowing, party;
        std::set<uint8_t> codes;
    };
    // Codes 3 to 0 are bits 7 to 4 of the allowed byte, so 0x90 allows 3 and 0. Narrowing 0x02
    // takes code 2 out of 0x60 but leaves it in 0x40, where it is the sole choice.
    const Case cases[] = {
        {0x90, 0x02, 5, {3, 0}}, {0x80, 0x00, 0, {3}}, {0x40, 0x02, 0, {2}},
        {0x70, 0x02, 0, {0}},    {0xF0, 0x00, 2, {2, 1, 0}}, {0x60, 0x02, 5, {1}},
        {0x00, 0x00, 5, {0}},  // nothing allowed: the pick falls back to code 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.allowed));
        std::set<uint8_t> seen;
        for (int i = 0; i < 256; ++i) seen.insert(Choose(c.allowed, c.narrowing, c.party, static_cast<uint8_t>(i)));
        EXPECT_EQ(seen, c.codes);
    }
}

}  // namespace
