// The battle's random draws: the index they advance, the numbers they answer and the
// registers they keep.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/battle_kernel.h"
#include "machine/cpu_state.h"
#include "native/random_table.h"

namespace battle_random_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::kA;
using battletest::kAHi;
using battletest::kALo;
using battletest::kCarry;
using battletest::kXLo;
using battletest::kY;
using battletest::kYLo;
using battletest::Regs;
using RandomTest = battletest::BattleTest;

constexpr uint32_t kIndex = 0x020000BE;

// Just the low byte of X can be promised, because the routine returns with 8-bit index registers
// and the high byte cleared.
const Contract kRandom = Contract().Keeps(kAHi | kXLo | kY | kCarry);
// The answer comes back in carry, which is why all of A is kept here and carry is not.
const Contract kRandomCarry = Contract().Keeps(kA | kXLo | kY);
const Contract kRandomBelow = Contract().Reads(kALo).Keeps(kAHi | kXLo | kYLo | kCarry);

TEST_F(RandomTest, BtlRandomAdvancesTheIndexThenReadsTheTable) {
    // The index is a byte that wraps: 0xFF steps to 0 and the draw is table entry 0, 0x07. Reading
    // before stepping would have answered entry 0xFF instead.
    SetB(kIndex, 0xFF);
    After after = CallUnderContract(BtlRandom, Regs(), kRandom);
    EXPECT_EQ(B(kIndex), 0);
    EXPECT_EQ(after.regs.a & 0xFF, 0x07);
    EXPECT_EQ(after.regs.x >> 8, 0) << "index registers 8 bits wide";

    SetB(kIndex, 0x3F);
    after = CallUnderContract(BtlRandom, Regs(), kRandom);
    EXPECT_EQ(after.regs.a & 0xFF, 0xF4);
    EXPECT_EQ(B(kIndex), 0x40);
}

TEST_F(RandomTest, TheFlagsAtTheReturnDescribeTheRestoredX) {
    struct Case {
        uint16_t x;
        bool zero, negative;
    } const cases[] = {{0x0000, true, false}, {0x0080, false, true}, {0x1201, false, false}};
    // With A.lo = 0x10 the bounded draw answers 0xF4 x 16 / 256 = 0x0F, while the plain draw
    // answers 0xF4. X = 0x80 therefore tells X's flags from the answer's for the bounded draw, X =
    // 0x1201 does so for the plain one, and X = 0 for both.
    for (void (*routine)() : {BtlRandom, BtlRandomBelow}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.x);
            SetB(kIndex, 0x3F);  // draws 0xF4: neither zero nor the flags of X
            EmuSetA(0x0010);
            EmuSetX(c.x);
            routine();
            EXPECT_EQ(EmuGetX(), c.x & 0xFF);
            EXPECT_EQ(EmuZeroSource == 0, c.zero);
            EXPECT_EQ((EmuFlags & 2) != 0, c.negative);
        }
    }
}

TEST_F(RandomTest, BtlRandomCarryGivesTheLowestBitAndKeepsA) {
    struct Case {
        uint8_t index;
        bool carry;
    } const cases[] = {{0x3F, false}, {0xFF, true}, {0x00, false}};  // draws 0xF4, 0x07, 0xB6
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.index});
        SetB(kIndex, c.index);
        const After after = CallUnderContract(BtlRandomCarry, Regs(0x8000), kRandomCarry);
        EXPECT_EQ(after.regs.carry, c.carry);
        EXPECT_EQ(B(kIndex), static_cast<uint8_t>(c.index + 1));
    }
    // The flags describe the restored A.lo.
    SetB(kIndex, 0x3F);
    // A.lo = 0x80 must give negative set and zero clear, whatever the drawn bit was.
    EmuSetA(0x1280);
    BtlRandomCarry();
    EXPECT_EQ(EmuGetA(), 0x1280);
    EXPECT_TRUE((EmuFlags & 2) != 0);
    EXPECT_NE(EmuZeroSource, 0u);
}

TEST_F(RandomTest, BtlRandomBelowKeepsTheCallersHighByteAndCarry) {
    // The answer is the high byte of the product, 0x02, which is below N = 3.
    SetB(kIndex, 0x3F);  // r = 0xF4: 0xF4 x 3 = 0x2DC
    After after = CallUnderContract(BtlRandomBelow, Regs(0x0003), kRandomBelow);
    EXPECT_EQ(after.regs.a & 0xFF, 0x02);
    EXPECT_EQ(after.regs.x >> 8, 0) << "index registers 8 bits wide";
    EXPECT_EQ(after.regs.y >> 8, 0);
    EXPECT_EQ(B(kIndex), 0x40);

    // Both carry values are tried, since a routine that left carry at a fixed value would match
    // one of them by chance.
    for (const bool carry : {false, true}) {
        SetB(kIndex, 0x3F);
        EmuSetA(0x1203);
        EmuFlags = carry ? 1 : 0;
        BtlRandomBelow();
        EXPECT_EQ(EmuGetA(), 0x1202);
        EXPECT_EQ((EmuFlags & 1) != 0, carry);
    }

    // N = 0 answers 0 and still advances the index.
    after = CallUnderContract(BtlRandomBelow, Regs(0x0000), kRandomBelow);
    EXPECT_EQ(after.regs.a & 0xFF, 0);
    EXPECT_EQ(B(kIndex), 0x41);
}

// Over the 256 draws of one turn of the index every entry r comes once: the answer is
// floor(r x N / 256), so each value below N comes floor(256 / N) or ceil(256 / N) times.
TEST_F(RandomTest, BtlRandomBelowOverAWholeTurnOfTheIndex) {
    for (uint32_t n = 0; n < 256; ++n) {
        SCOPED_TRACE(n);
        uint32_t counts[256] = {};
        SetB(kIndex, 0);
        for (int draw = 0; draw < 256; ++draw) {
            // N has to be loaded before each draw because the answer replaces it in A.lo; the 0x12
            // above it shows that the high byte survives.
            EmuSetA(0x1200 | n);
            BtlRandomBelow();
            // The routine steps the index before reading, so after the call the index still points
            // at the entry it used. The first draw uses entry 1 and the last uses entry 0.
            const uint32_t r = RandomTable[B(kIndex)];
            const uint32_t k = EmuGetA() & 0xFF;
            ASSERT_EQ(k, r * n / 256) << "r " << r;
            ASSERT_EQ(EmuGetA() >> 8, 0x12u);
            ++counts[k];
            if (n == 0x80) {
                ASSERT_EQ(k, r / 2);
            }
            // r x 255 / 256 rounds down to r - 1 for every r above 0, so the top answer 254 needs
            // r = 255.
            if (n == 255) {
                ASSERT_EQ(k == 254, r == 255) << "r " << r;
            }
        }
        EXPECT_EQ(B(kIndex), 0) << "256 draws, back where the index started";
        // N = 0 has no values below it and would divide by zero in the bounds that follow, so it
        // is settled here.
        if (n == 0) {
            EXPECT_EQ(counts[0], 256u);
            continue;
        }
        // For N = 3 the bounds are 85 and 86: r from 0 to 85 answers 0, 86 to 170 answers 1, and
        // 171 to 255 answers 2.
        for (uint32_t k = 0; k < n; ++k) {
            EXPECT_GE(counts[k], 256 / n) << k;
            EXPECT_LE(counts[k], (256 + n - 1) / n) << k;
        }
    }
}

}  // namespace

}  // namespace battle_random_test
