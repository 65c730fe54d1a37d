// The battle fixture itself: the set-up's work RAM, and a contract check that notices each
// way a routine can break its register contract.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "game/battle/battle_regs.h"
#include "machine/cpu_ops.h"

namespace battle_fixture_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using FixtureTest = battletest::BattleTest;

TEST_F(FixtureTest, WorkRamIsAsTheSetUpLeavesIt) {
    EXPECT_EQ(B(0x02001FFF), 0);
    EXPECT_EQ(B(0x02002000), 0xFF);
    EXPECT_EQ(B(0x0200341F), 0xFF);
    EXPECT_EQ(B(0x02003420), 0);
    EXPECT_EQ(B(0x02003A20), 0);
    EXPECT_EQ(B(0x02003ED3), 0);
    EXPECT_EQ(W(0x020032CC), 0xFFFF) << "queue heads empty";
    const uint16_t bits[10] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000};
    for (uint32_t x = 0; x <= 18; x += 2) EXPECT_EQ(W(0x02003018 + x), bits[x / 2]) << x;
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
}

// A routine that keeps what it promises: X and the carry, with A = X + 1 from X.lo.
void Honest() {
    emu::PushReg<8>(emu::kX);
    btl::PushStatus();
    emu::LoadImm<16>(emu::kA, (EmuGetX() & 0xFF) + 1);
    btl::PullStatus();
    btl::PullIndex8(emu::kX);
}
void ClobbersCarry() {
    Honest();
    emu::Sec();
}
void ReadsJunk() {
    Honest();
    EmuSetA(EmuGetA() + (EmuGetY() & 1));
}
void LeavesAPush() {
    Honest();
    emu::Push<8>(0);
}
void PullsTooLittle() { emu::PullRaw<8>(); }

// The failure messages a call reports, without failing the test.
std::string FailuresOf(void (*routine)(), const Regs& in, const Contract& contract) {
    testing::TestPartResultArray results;
    {
        using Reporter = testing::ScopedFakeTestPartResultReporter;
        Reporter reporter(Reporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        CallUnderContract(routine, in, contract);
    }
    std::string text;
    for (int i = 0; i < results.size(); ++i) text += results.GetTestPartResult(i).message() + std::string("\n");
    return text;
}

constexpr Regs kIn(0, 0x0041);
const Contract kHonest =
    Contract().Reads(battletest::kXLo).Keeps(battletest::kXLo | battletest::kY | battletest::kCarry);

TEST_F(FixtureTest, TheContractPassesAKeptContractAndNoticesEachBreach) {
    const After after = CallUnderContract(Honest, kIn, kHonest);
    EXPECT_EQ(after.regs.a, 0x42);
    EXPECT_EQ(after.regs.x, 0x41);
    EXPECT_FALSE(after.zero);

    EXPECT_EQ(FailuresOf(Honest, kIn, kHonest), "");
    EXPECT_THAT(FailuresOf(ClobbersCarry, kIn, kHonest), testing::HasSubstr("carry is kept"));
    EXPECT_THAT(FailuresOf(ReadsJunk, kIn, kHonest), testing::HasSubstr("A.lo depends on junk"));
    EXPECT_THAT(FailuresOf(LeavesAPush, kIn, kHonest), testing::HasSubstr("before the pushes"));
    // A routine that should remove a stack argument of two bytes and removes one.
    const Contract args = Contract()
                              .Undefined(battletest::kA | battletest::kX | battletest::kY | battletest::kCarry)
                              .Pushes(16, 0x1234);
    EXPECT_THAT(FailuresOf(PullsTooLittle, kIn, args), testing::HasSubstr("before the pushes"));
}

TEST_F(FixtureTest, IndexBeforeNamesTheDrawOfAValue) {
    EXPECT_EQ(battletest::IndexBefore(0x07), 0xFF);
    EXPECT_EQ(battletest::IndexBefore(0xF4), 0x3F);
}

}  // namespace

}  // namespace battle_fixture_test
