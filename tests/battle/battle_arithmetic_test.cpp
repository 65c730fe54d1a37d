// The battle's arithmetic and bit routines: results and kept registers, the random choices
// over bit sets and options, and the monster-script variable read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_rules.h"
#include "machine/cpu_state.h"

namespace battle_arithmetic_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::IndexBefore;
using battletest::kA;
using battletest::kAHi;
using battletest::kALo;
using battletest::kCarry;
using battletest::kX;
using battletest::kXLo;
using battletest::kY;
using battletest::kYLo;
using battletest::Regs;
using ArithmeticTest = battletest::BattleTest;

constexpr uint32_t kIndex = 0x020000BE;
constexpr uint32_t kScratch = 0x020000EE;
constexpr uint32_t kBounds = 0x020000FC;

struct Routine {
    const char* name;
    void (*run)();
    Contract contract;
};
const Routine kMultiply{"BtlMultiply8x8", BtlMultiply8x8, Contract().Reads(kA).Keeps(kX | kY | kCarry)};
const Routine kDivide{"BtlDivide16by8", BtlDivide16by8, Contract().Reads(kA | kXLo).Keeps(kYLo | kCarry)};
const Routine kCountBits{"BtlCountBits", BtlCountBits, Contract().Reads(kA).Keeps(kY)};
const Routine kCountBits8{"BtlCountBits8", BtlCountBits8, Contract().Reads(kALo).Keeps(kAHi | kY)};
const Routine kHighestBit{"BtlHighestBitNumber", BtlHighestBitNumber, Contract().Reads(kALo).Keeps(kAHi | kY)};
const Routine kBitToMask{"BtlBitNumberToMask", BtlBitNumberToMask,
                         Contract().Reads(kALo | kCarry).Keeps(kAHi | kYLo)};
const Routine kBitForIndex{"BtlBitForIndex", BtlBitForIndex, Contract().Reads(kXLo).Keeps(kY)};
const Routine kFindByBit{"BtlFindCombatantByBit", BtlFindCombatantByBit, Contract().Reads(kA).Keeps(kXLo | kCarry)};
const Routine kPickBit{"BtlPickRandomBit", BtlPickRandomBit, Contract().Reads(kA).Keeps(kYLo | kCarry)};
const Routine kPickOption{"BtlPickWeightedOption", BtlPickWeightedOption, Contract().Reads(kALo | kXLo).Keeps(kY)};
const Routine kLoadVariable{"BtlLoadScriptVariable", BtlLoadScriptVariable,
                            Contract().Reads(kXLo | kYLo).Keeps(kA | kX | kY)};

// What a case expects after the call; -1 leaves a column unchecked (kept columns are
// checked by the contract).
struct Out {
    int a = -1, x = -1, y = -1, carry = -1, zero = -1;
};

struct Case {
    const Routine* routine;
    Regs in;
    Out out;
};

TEST_F(ArithmeticTest, ResultsAndKeptRegisters) {
    const Case cases[] = {
        // The zero flag after the multiply describes the product.
        {&kMultiply, Regs(0xFFFF), {.a = 0xFE01, .zero = 0}},
        {&kMultiply, Regs(0x0012), {.a = 0x0000, .zero = 1}},
        {&kMultiply, Regs(0x0C0A), {.a = 120}},
        // The divide passes the divider's answers on; Y comes back 8 bits wide.
        {&kDivide, Regs(1000, 7), {.a = 142, .x = 6}},
        {&kDivide, Regs(1000, 0), {.a = 0xFFFF, .x = 0}},
        {&kDivide, Regs(0, 9), {.a = 0, .x = 0}},
        {&kDivide, Regs(0xFFFF, 0x00FF), {.a = 257, .x = 0}},
        {&kCountBits, Regs(0x8001), {.a = 0, .x = 2}},
        {&kCountBits, Regs(0xFFFF), {.a = 0, .x = 16}},
        {&kCountBits, Regs(0x0000), {.a = 0, .x = 0}},
        {&kCountBits8, Regs(0x12F0), {.a = 0x1200, .x = 4}},
        {&kCountBits8, Regs(0x00FF), {.a = 0x0000, .x = 8}},
        {&kHighestBit, Regs(0x0080), {.a = 0x0000, .x = 7, .carry = 1}},
        {&kHighestBit, Regs(0x0001), {.x = 0, .carry = 1}},
        {&kHighestBit, Regs(0x0000), {.x = 0, .carry = 0}},
        {&kHighestBit, Regs(0x0024), {.x = 5, .carry = 1}},
        // Bit number 259 (carry = bit 8), 0 and 511.
        {&kBitToMask, Regs(0x0003, 0, 0, true), {.a = 0x0008, .x = 32, .carry = 0}},
        {&kBitToMask, Regs(0x0000, 0, 0, false), {.a = 0x0001, .x = 0, .carry = 0}},
        {&kBitToMask, Regs(0x00FF, 0, 0, true), {.a = 0x0080, .x = 63, .carry = 0}},
        {&kBitForIndex, Regs(0, 0), {.a = 0x0001, .x = 0xFF, .carry = 0}},
        {&kBitForIndex, Regs(0, 7), {.a = 0x0080, .x = 0xFF, .carry = 0}},
        {&kBitForIndex, Regs(0, 8), {.a = 0x0000, .x = 0xFF, .carry = 1}},
        // The highest matching combatant wins; bits of no combatant find none.
        {&kFindByBit, Regs(0x0000), {.y = 0xFE}},
        {&kFindByBit, Regs(0x0202), {.y = 10}},
        {&kFindByBit, Regs(0x0001), {.y = 0}},
        {&kFindByBit, Regs(0x0008), {.y = 6}},
        {&kFindByBit, Regs(0x0100), {.y = 8}},
        {&kFindByBit, Regs(0x2000), {.y = 18}},
        {&kFindByBit, Regs(0xC0F0), {.y = 0xFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.routine->name << " A " << std::hex << c.in.a << " X " << c.in.x
                                        << " carry " << c.in.carry);
        const After after = CallUnderContract(c.routine->run, c.in, c.routine->contract);
        // A kept half held junk; the contract has checked it.
        const uint32_t kept = c.routine->contract.kept;
        const uint16_t aResult = (kept & kAHi) ? 0x00FF : 0xFFFF;
        if (c.out.a >= 0) {
            EXPECT_EQ(after.regs.a & aResult, c.out.a & aResult);
        }
        if (c.out.x >= 0) {
            EXPECT_EQ(after.regs.x, c.out.x);
        }
        if (c.out.y >= 0) {
            EXPECT_EQ(after.regs.y, c.out.y);
        }
        if (c.out.carry >= 0) {
            EXPECT_EQ(after.regs.carry, c.out.carry != 0);
        }
        if (c.out.zero >= 0) {
            EXPECT_EQ(after.zero, c.out.zero != 0);
        }
    }
}

// Routines that save an index register with an 8-bit push give it back with a high byte
// of 0 and the flags describing it, whatever the result.
TEST_F(ArithmeticTest, TheFlagsDescribeTheRestoredIndexRegister) {
    struct Case {
        void (*routine)();
        uint16_t a;
        bool restoresY;
    } const cases[] = {{BtlDivide16by8, 1000, true}, {BtlBitNumberToMask, 3, true},
                       {BtlPickRandomBit, 0x0100, true}, {BtlFindCombatantByBit, 0x0100, false}};
    for (const Case& c : cases) {
        for (const uint16_t kept : {0x0000, 0x0080, 0x1203}) {
            SCOPED_TRACE(testing::Message() << c.a << " kept " << kept);
            EmuSetA(c.a);
            EmuSetX(c.restoresY ? 7 : kept);
            EmuSetY(c.restoresY ? kept : 0);
            c.routine();
            EXPECT_EQ(c.restoresY ? EmuGetY() : EmuGetX(), kept & 0xFF);
            EXPECT_EQ(EmuZeroSource == 0, (kept & 0xFF) == 0);
            EXPECT_EQ((EmuFlags & 2) != 0, (kept & 0x80) != 0);
        }
    }
}

TEST_F(ArithmeticTest, TheMultiplyAndDivideLeaveTheirRegisters) {
    CallUnderContract(BtlMultiply8x8, Regs(0x0C0A), kMultiply.contract);
    EXPECT_EQ(B(0x03007202), 0x0A);
    EXPECT_EQ(B(0x03007203), 0x0C);
    EXPECT_EQ(W(0x03007216), 120);
    CallUnderContract(BtlDivide16by8, Regs(1000, 7), kDivide.contract);
    EXPECT_EQ(W(0x03007204), 1000);
    EXPECT_EQ(B(0x03007206), 7);
    EXPECT_EQ(W(0x03007214), 142);
    EXPECT_EQ(W(0x03007216), 6);
}

TEST_F(ArithmeticTest, PickRandomBitTakesTheRankItDraws) {
    // One bit: that bit, and one draw.
    SetB(kIndex, 0x10);
    After after = CallUnderContract(BtlPickRandomBit, Regs(0x0100), kPickBit.contract);
    EXPECT_EQ(after.regs.a, 0x0100);
    EXPECT_EQ(after.regs.x, 0xFF);
    EXPECT_EQ(W(kScratch), 0x0100);
    EXPECT_EQ(B(kIndex), 0x11);

    // No bit: 0, and no draw.
    after = CallUnderContract(BtlPickRandomBit, Regs(0x0000), kPickBit.contract);
    EXPECT_EQ(after.regs.a, 0);
    EXPECT_EQ(after.regs.x, 0);
    EXPECT_EQ(B(kIndex), 0x11);

    // Two bits: the lower for a drawn byte below 0x80.
    for (uint32_t b = 0; b < 256; ++b) {
        SetB(kIndex, IndexBefore(static_cast<uint8_t>(b)));
        EmuSetA(0x0005);
        BtlPickRandomBit();
        ASSERT_EQ(EmuGetA(), b < 0x80 ? 0x0001 : 0x0004) << b;
    }

    // Three bits over a whole turn of the index: 86, 85 and 85 of the 256 draws, by rank.
    int counts[3] = {};
    for (int draw = 0; draw < 256; ++draw) {
        EmuSetA(0x8101);
        BtlPickRandomBit();
        const uint16_t bit = EmuGetA();
        ASSERT_TRUE(bit == 0x0001 || bit == 0x0100 || bit == 0x8000) << bit;
        ++counts[bit == 0x0001 ? 0 : bit == 0x0100 ? 1 : 2];
    }
    EXPECT_EQ(counts[0], 86);
    EXPECT_EQ(counts[1], 85);
    EXPECT_EQ(counts[2], 85);
}

// The option that the table byte b drawn next gives, with the bounds it leaves.
int PickOption(uint8_t allowed, uint8_t row, uint8_t b) {
    EmuMapWrite8(kIndex, IndexBefore(b));
    EmuSetA(0x5500 | allowed);
    EmuSetX(row);
    BtlPickWeightedOption();
    return EmuGetX();
}

TEST_F(ArithmeticTest, PickWeightedOptionByBands) {
    // Row 16, every option allowed: weights 31, 8, 8, 208 of a total of 255, so the drawn
    // number is b - 1 (0 for b = 0).
    for (uint32_t b = 0; b < 256; ++b) {
        const int expected = b < 32 ? 3 : b < 40 ? 2 : b < 48 ? 1 : 0;
        ASSERT_EQ(PickOption(0xF0, 16, static_cast<uint8_t>(b)), expected) << b;
        ASSERT_EQ(EmuGetA() & 0xFF, b == 0 ? 0 : b - 1) << b;
    }
    EXPECT_EQ(B(kBounds + 3), 31);
    EXPECT_EQ(B(kBounds + 2), 39);
    EXPECT_EQ(B(kBounds + 1), 47);
    EXPECT_EQ(B(kBounds + 0), 255);

    // Only option 0 allowed: always option 0.
    for (uint32_t b = 0; b < 256; ++b) ASSERT_EQ(PickOption(0x10, 16, static_cast<uint8_t>(b)), 0) << b;

    // Row 12 with options 3 and 1: the bands of 2 and 0 are empty (63, 63, 127, 127).
    int counts[4] = {};
    for (uint32_t b = 0; b < 256; ++b) ++counts[PickOption(0xA0, 12, static_cast<uint8_t>(b))];
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[3] + counts[1], 256);
    EXPECT_EQ(B(kBounds + 3), 63);
    EXPECT_EQ(B(kBounds + 2), 63);
    EXPECT_EQ(B(kBounds + 1), 127);
    EXPECT_EQ(B(kBounds + 0), 127);

    // The contract: Y kept, and the result depends on nothing but A.lo, X and memory.
    SetB(kIndex, IndexBefore(0x30));
    const After after = CallUnderContract(BtlPickWeightedOption, Regs(0x00C0, 0), kPickOption.contract);
    EXPECT_EQ(after.regs.x, 3) << "row 0: option 3 below 159";
    EXPECT_EQ(after.regs.a & 0xFF, 0x2F);
}

TEST_F(ArithmeticTest, PickWeightedOptionWithNoWeightStopsAtOptionZero) {
    // Row 0 gives options 1 and 0 no weight: the total is 0, the draw answers 0, and the
    // search would run on below option 0.
    testing::internal::CaptureStderr();
    EXPECT_EQ(PickOption(0x30, 0, 0x55), 0);
    EXPECT_EQ(EmuGetA() & 0xFF, 0);
    EXPECT_EQ(B(kIndex), static_cast<uint8_t>(IndexBefore(0x55) + 1)) << "the draw is kept";
    EXPECT_EQ(PickOption(0x00, 8, 0x12), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, testing::HasSubstr("no weighted option"));
    EXPECT_EQ(said.find("no weighted option"), said.rfind("no weighted option")) << "said once";
}

TEST_F(ArithmeticTest, LoadScriptVariableReadsABattleOrACombatantVariable) {
    SetB(0x02003EB0, 0x11);
    SetB(0x02003ED3, 0x35);
    SetB(0x02003ED4, 0x99);
    SetB(0x02003DB4, 0x48);  // combatant 8's variable
    SetB(kScratch + 1, 0xEF);
    struct Case {
        uint16_t x, y;
        uint8_t value;
    } const cases[] = {{0, 8, 0x11}, {35, 8, 0x35}, {36, 8, 0x48}, {200, 8, 0x48}, {255, 8, 0x48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const After after = CallUnderContract(BtlLoadScriptVariable, Regs(0, c.x, c.y), kLoadVariable.contract);
        EXPECT_EQ(B(kScratch), c.value);
        EXPECT_EQ(B(kScratch + 1), 0xEF) << "the scratch word's high byte is not written";
        EXPECT_FALSE(after.regs.carry);
    }
}

}  // namespace

}  // namespace battle_arithmetic_test
