// The status test: two masks on the emulated stack against a combatant's status words.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/battle_kernel.h"

namespace lacks_status_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using StatusTest = battletest::BattleTest;

// The caller pushes the first-word mask, then the second-word mask; the routine removes
// both (the contract checks S), gives X and Y back and leaves the first mask in A.
After CallTest(uint16_t y, uint16_t first, uint16_t second) {
    const Contract contract = Contract()
                                  .Reads(battletest::kYLo)
                                  .Keeps(battletest::kX | battletest::kY)
                                  .Pushes(16, first)
                                  .Pushes(16, second);
    return CallUnderContract(BtlLacksStatus, Regs(0, 0, y), contract);
}

TEST_F(StatusTest, CarrySetWhenNoMaskedStatusIsPresent) {
    struct Case {
        const char* what;
        uint16_t status1, status2, first, second;
        bool lacks;
    } const cases[] = {
        {"zero masks", 0xFFFF, 0xFFFF, 0x0000, 0x0000, true},
        {"no shared bit", 0x00F0, 0x0F00, 0x0F0F, 0xF0FF, true},
        {"one bit of the first word", 0x0100, 0x0000, 0x8101, 0x0000, false},
        {"one bit of the second word", 0x0000, 0x8000, 0x0000, 0x8000, false},
        {"the first mask does not test the second word", 0x0000, 0x0004, 0x0004, 0x0000, true},
        {"the second mask does not test the first word", 0x2000, 0x0000, 0x0000, 0x2000, true},
    };
    for (const uint16_t y : {0, 6, 8, 18}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", combatant " << y);
            SetW(0x02003EE4 + y, c.status1);
            SetW(0x02003EF8 + y, c.status2);
            const After after = CallTest(y, c.first, c.second);
            EXPECT_EQ(after.regs.carry, c.lacks);
            EXPECT_EQ(after.regs.a, c.first);
            EXPECT_EQ(after.zero, c.first == 0);
            EXPECT_EQ(after.negative, (c.first & 0x8000) != 0);
            SetW(0x02003EE4 + y, 0);
            SetW(0x02003EF8 + y, 0);
        }
    }
}

TEST_F(StatusTest, OnlyTheNamedCombatantCounts) {
    SetW(0x02003EE4 + 10, 0x0001);
    SetW(0x02003EF8 + 14, 0x0001);
    EXPECT_TRUE(CallTest(12, 0x0001, 0x0001).regs.carry);
    EXPECT_FALSE(CallTest(10, 0x0001, 0x0000).regs.carry);
    EXPECT_FALSE(CallTest(14, 0x0000, 0x0001).regs.carry);
}

}  // namespace

}  // namespace lacks_status_test
