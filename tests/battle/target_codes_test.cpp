// Target codes resolved to masks: specific members and slots, sides, status sets, the
// remembered and one-shot targets, the filters, and the registers the resolution keeps.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/monsters.h"
#include "machine/cpu_state.h"

namespace target_codes_test {

namespace {

using battletest::OwnBit;

constexpr uint32_t kActor = 10;

class TargetCodesTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Party slots 0, 1, 2 with identifiers 0x10, 0x11, 0x12; slot 3 empty. Monster
        // slots 0 to 3 filled, 4 and 5 empty.
        for (uint32_t x = 0; x <= 4; x += 2) SetB(0x02003ED8 + x, 0x10 + x / 2);
        SetB(0x02003ED8 + 6, 0xFF);
        for (uint32_t y = 8; y <= 14; y += 2) SetW(0x02001FF9 + y, 0x0001);
    }

    // The mask, with the carry checked against it.
    uint16_t Resolve(uint8_t code, bool skipFilters = true) {
        EmuSetA(code);
        EmuSetY(kActor);
        EmuFlags = skipFilters ? 1 : 0;
        BtlResolveTargetCode();
        const uint16_t mask = W(0x020000B8);
        EXPECT_EQ(EmuGetA() & 0xFFFF, mask);
        EXPECT_EQ((EmuFlags & 1) != 0, mask != 0) << "carry for code " << int(code);
        return mask;
    }
};

constexpr uint16_t kParty = 0x0007, kMonsters = 0x0F00;

TEST_F(TargetCodesTest, CodesNameMembersSlotsTheActorAndSides) {
    const std::pair<uint8_t, uint16_t> cases[] = {
        {0x11, OwnBit(2)},  {0x13, 0},          {0x30, OwnBit(8)},   {0x35, 0},
        {0x36, OwnBit(10)}, {0x37, kMonsters & ~OwnBit(10)}, {0x38, kMonsters},
        {0x43, kParty},     {0x46, kParty | kMonsters},      {0x47, 0},
        {0xB6, OwnBit(10)}, {0xC5, 0},  // 0xB6-0xCD act as 0x36-0x4D
    };
    for (const auto& [code, mask] : cases) EXPECT_EQ(Resolve(code), mask) << std::hex << int(code);
}

TEST_F(TargetCodesTest, PresentPartyMembersByFlag) {
    SetB(0x02003AA0 + 4, 0x01);
    EXPECT_EQ(Resolve(0x4A), OwnBit(4));
    EXPECT_EQ(Resolve(0x4B), 0);
}

TEST_F(TargetCodesTest, TheFiltersRunOnTheStartMaskOnlyWithTheCarryClear) {
    // Everybody present but party member 2, whom only the untargetable filter drops; the
    // allowed halves keep members 0 and 2 and the first two monsters.
    for (uint32_t x : {0u, 4u, 8u, 10u, 12u, 14u}) SetB(0x02003AA0 + x, 0x01);
    SetB(0x02003403, 0x03);
    SetB(0x02002F46, 0x03);
    SetW(0x02003A78, 0xFFFF);
    SetW(0x02003408, 0xFFFF);
    EXPECT_EQ(Resolve(0x46, false), 0x0301);
    EXPECT_EQ(Resolve(0x46, true), kParty | kMonsters);
}

TEST_F(TargetCodesTest, StatusSetsReplaceTheStartMask) {
    SetW(0x02003EE4 + 6, 0x0080);  // party slot 3 is empty, yet its status counts
    SetW(0x02003EE4 + 18, 0x0080);
    SetW(0x02003EF8 + 0, 0x0080);
    EXPECT_EQ(Resolve(0x3B), OwnBit(6));
    EXPECT_EQ(Resolve(0x3D), OwnBit(18));
    EXPECT_EQ(Resolve(0x3E), OwnBit(18));
    EXPECT_EQ(Resolve(0x3F), OwnBit(0));
    EXPECT_EQ(Resolve(0x41), 0);
}

TEST_F(TargetCodesTest, RememberedAndOneShotTargets) {
    SetB(0x020032E0 + kActor, 3);
    EXPECT_EQ(Resolve(0x45), OwnBit(6));
    SetB(0x020032E0 + kActor, 10);
    EXPECT_EQ(Resolve(0x45), 0);

    SetB(0x02003AA0 + 14, 0x01);  // present
    SetB(0x020032F5 + kActor, 14);
    EXPECT_EQ(Resolve(0x4D), OwnBit(14));
    EXPECT_EQ(B(0x020032F5 + kActor), 0xFF);
    EXPECT_EQ(Resolve(0x4D), 0);
    SetB(0x02003AA0 + 12, 0x00);  // absent: the one-shot target is used up and dropped
    SetB(0x020032F5 + kActor, 12);
    EXPECT_EQ(Resolve(0x4D), 0);
    EXPECT_EQ(B(0x020032F5 + kActor), 0xFF);
}

TEST_F(TargetCodesTest, RandomCodesKeepOneOfTheirSide) {
    for (uint8_t code : {0x44, 0x50, 0xFF}) {  // codes past the table act as 0x44
        for (int draw = 0; draw < 8; ++draw) {
            SetB(0x020000BE, static_cast<uint8_t>(draw * 37));
            const uint16_t m = Resolve(code);
            EXPECT_EQ(m & ~kParty, 0) << int(code);
            EXPECT_EQ(__builtin_popcount(m), 1) << int(code);
        }
    }
    for (int draw = 0; draw < 8; ++draw) {
        SetB(0x020000BE, static_cast<uint8_t>(draw * 37));
        const uint16_t m = Resolve(0x39);
        EXPECT_EQ(m & ~(kMonsters & ~OwnBit(kActor)), 0);
        EXPECT_EQ(__builtin_popcount(m), 1);
        const uint16_t all = Resolve(0x4C);  // one at random or the whole start mask without the actor
        EXPECT_TRUE(all == ((kParty | kMonsters) & ~OwnBit(kActor)) || __builtin_popcount(all) == 1) << all;
    }
}

TEST_F(TargetCodesTest, KeepsXAndYWithHighBytesZero) {
    using battletest::kA;
    using battletest::kCarry;
    using battletest::kALo;
    using battletest::kXLo;
    using battletest::kYLo;
    const battletest::After after = battletest::CallUnderContract(
        BtlResolveTargetCode, battletest::Regs(0x30, 0, kActor, true),
        battletest::Contract().Reads(kALo | kYLo | kCarry).Keeps(kXLo | kYLo));
    EXPECT_EQ(after.regs.a, OwnBit(8));
    EXPECT_TRUE(after.regs.carry);
    EXPECT_EQ(after.regs.x >> 8, 0);
    EXPECT_EQ(after.regs.y >> 8, 0);
}

}  // namespace

}  // namespace target_codes_test
