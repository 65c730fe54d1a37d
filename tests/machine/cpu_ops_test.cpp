// Register contracts of the shared operations of translated code.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/cpu_ops.h"

namespace cpu_ops_test {

namespace {

using emu::kA;
using emu::kX;
using emu::kY;
using emu::Reg;

// This lies in the first 0x100 bytes of work RAM, which SetUp clears, so what one test stores here
// cannot reach the next. kTotal and kCount sit in the same cleared range, while kTable lies beyond
// it and has to be filled by the test that reads it.
constexpr uint32_t kScratch = 0x02000040;  // a few bytes of work RAM the tests use

// The registers, flags, stack pointer and fault counters are globals, not members, so the
// fixture's main job is to bring them to a known state. Tests that compare EmuStackFaults with an
// absolute number depend on the counter reset in SetUp.
class CpuOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmuResetCpuState();
        EmuResetFaultCounts();
        std::memset(EmuMemory::WorkRam(), 0, 0x100);
    }
    void TearDown() override { EmuResetCpuState(); }

    static void SetRegs(uint16_t a, uint16_t x, uint16_t y) {
        EmuSetA(a);
        EmuSetX(x);
        EmuSetY(y);
    }
    // Anything that is neither kA nor kX counts as Y, in the getter and in the setter below. A
    // further register in Reg would silently land on Y here.
    static uint16_t RegValue(Reg r) { return r == kA ? EmuGetA() : r == kX ? EmuGetX() : EmuGetY(); }
    static void SetReg(Reg r, uint16_t v) { r == kA ? EmuSetA(v) : r == kX ? EmuSetX(v) : EmuSetY(v); }
    // One past the last byte of the stack storage, which is where S stands while the stack is
    // empty. S names the byte pushed last, so a 16-bit push onto an empty stack leaves S at Top()
    // - 2, with the low byte there and the high byte at Top() - 1.
    static uint32_t Top() { return EmuStackStorageBase() + kEmuStackSize; }
};

// The two widths of an operation, picked by a table column.
template <typename F8, typename F16>
void ByWidth(int w, F8 f8, F16 f16) {
    // The width is a template argument of the operations and must be fixed at compile time, while
    // the tables hold it as a run-time number. Callers therefore pass both instantiations as
    // lambdas and one of them runs. Any width other than 8 selects the 16-bit one.
    if (w == 8)
        f8();
    else
        f16();
}

const char* Name(Reg r) { return r == kA ? "A" : r == kX ? "X" : "Y"; }

// ---- loads, stores, transfers ----------------------------------------------------

TEST_F(CpuOpsTest, LoadSetsRegisterValueNegativeAndZeroSource) {
    // The zero column is not a truth value but the number the operation leaves in EmuZeroSource,
    // cut to the width; the Z condition holds when that number is 0. Memory is written as 16 bits
    // even for the 8-bit rows, so in the row with 0xFF00 the byte read is 0x00 and a load that
    // took two bytes would show up.
    struct Case {
        int w;
        Reg r;
        uint16_t before, memory, after;
        bool negative;
        uint32_t zero;
    } const cases[] = {
        {8, kA, 0x1234, 0x0080, 0x1280, true, 0x80},   // B half kept
        {8, kX, 0xAB12, 0xFF00, 0xAB00, false, 0x00},  // only one byte read
        {8, kY, 0x00FF, 0x007F, 0x007F, false, 0x7F},
        {16, kA, 0x1234, 0x8001, 0x8001, true, 0x8001},
        {16, kX, 0xFFFF, 0x0000, 0x0000, false, 0},
        {16, kY, 0x0000, 0x7FFF, 0x7FFF, false, 0x7FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "-bit load into " << Name(c.r));
        // Three different marker values, one of which is then replaced by the row's starting
        // value. The loop further down uses the other two to prove that a load into one register
        // leaves its neighbours alone.
        SetRegs(0xAAAA, 0xBBBB, 0xCCCC);
        SetReg(c.r, c.before);
        EmuMapWrite16(kScratch, c.memory);
        // Carry is bit 0 and negative is bit 1. Starting from 1 shows that a load replaces the
        // negative bit without disturbing carry: a negative value ends at 3, any other at 1.
        EmuFlags = 1;
        emu::At(kScratch);
        ByWidth(c.w, [&] { emu::Load<8>(c.r); }, [&] { emu::Load<16>(c.r); });

        EXPECT_EQ(RegValue(c.r), c.after);
        for (Reg other : {kA, kX, kY}) {
            if (other == c.r) continue;
            EXPECT_EQ(RegValue(other), other == kA ? 0xAAAA : other == kX ? 0xBBBB : 0xCCCC) << Name(other);
        }
        EXPECT_EQ(EmuDestSelector, static_cast<uint32_t>(c.r));
        EXPECT_EQ(EmuValue, c.zero);
        EXPECT_EQ(EmuZeroSource, c.zero);
        EXPECT_EQ(EmuFlags, 1u | (c.negative ? 2u : 0u)) << "carry kept";
    }
}

TEST_F(CpuOpsTest, LoadImmediateMasksToWidth) {
    // The high byte 0x55 must outlive the 8-bit load. The immediate is cut to the width before
    // use, so 0x1FF becomes 0xFF and X ends as 0x55FF, with the sign taken from bit 7. In the
    // 16-bit case 0x12345 becomes 0x2345, whose bit 15 is clear.
    EmuSetX(0x5500);
    emu::LoadImm<8>(kX, 0x1FF);
    EXPECT_EQ(EmuGetX(), 0x55FF);
    EXPECT_EQ(EmuZeroSource, 0xFFu);
    EXPECT_TRUE(emu::Negative());
    emu::LoadImm<16>(kA, 0x12345);
    EXPECT_EQ(EmuGetA(), 0x2345);
    EXPECT_EQ(EmuValue, 0x2345u);
    EXPECT_FALSE(emu::Negative());
}

TEST_F(CpuOpsTest, AddressingModesReachTheirBytes) {
    EmuMapWrite16(0x02000100 + 0x0102, 0xBEEF);
    EmuSetX(0x0102);
    emu::Indexed(0x02000100, kX);
    EXPECT_EQ(EmuEffectiveAddress, 0x02000202u);
    EXPECT_EQ(EmuAddrMapped, 1u);
    emu::Load<16>(kA);
    EXPECT_EQ(EmuGetA(), 0xBEEF);

    // The index is added as an unsigned number. If it were sign-extended, 0xFFFF would act as -1
    // and the address would fall to 0x01FFFFFF instead of rising to 0x0200FFFF.
    EmuSetY(0xFFFF);  // the whole 16-bit index is added
    emu::Indexed(0x02000000, kY);
    EXPECT_EQ(EmuEffectiveAddress, 0x0200FFFFu);

    const uint32_t area = EmuGetWorkArea();
    EmuWrite8(area + 3, 0x99, 0);
    // Here the operand is a host address rather than one of the memory map, which is what a zero
    // in EmuAddrMapped records for the following access. Y still holds 0xFFFF from the step
    // before, so the 8-bit load gives 0xFF99.
    emu::HostAt(area + 3);
    EXPECT_EQ(EmuAddrMapped, 0u);
    emu::Load<8>(kY);
    EXPECT_EQ(EmuGetY(), 0xFF99);

    emu::Push<16>(0x1234);
    emu::StackRel(1);
    EXPECT_EQ(EmuEffectiveAddress, EmuStackPointer + 1);
    EXPECT_EQ(EmuAddrMapped, 0u);
    emu::Load<8>(kA);
    EXPECT_EQ(EmuGetA() & 0xFF, 0x12) << "S + 1 holds the high byte";
}

TEST_F(CpuOpsTest, StoresWriteTheirWidthAndChangeNoFlags) {
    // Flags, zero source and EmuValue get markers that no store below would produce by itself.
    // Store must keep all three, whereas Stz keeps the first two but does put 0 into EmuValue.
    SetRegs(0x1234, 0xABCD, 0x8001);
    EmuFlags = 3;
    EmuZeroSource = 0x77;
    EmuValue = 0x66;
    EmuMapWrite32(kScratch, 0xEEEEEEEE);

    emu::At(kScratch);
    emu::Store<8>(kA);
    EXPECT_EQ(EmuMapRead32(kScratch), 0xEEEEEE34u);
    // The odd address is deliberate: 0xABCD goes to bytes 1 and 2 as CD, AB, which turns
    // 0xEEEEEE34 into 0xEEABCD34. Byte 0 from the store before and byte 3 stay as they were.
    emu::At(kScratch + 1);
    emu::Store<16>(kX);
    EXPECT_EQ(EmuMapRead32(kScratch), 0xEEABCD34u);
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuZeroSource, 0x77u);
    EXPECT_EQ(EmuValue, 0x66u);

    emu::At(kScratch + 2);
    emu::Stz<8>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0xEE00CD34u);
    EXPECT_EQ(EmuValue, 0u);
    // The 8-bit Stz has just left EmuValue at 0. Without putting the marker back, the check after
    // the 16-bit Stz would pass even if that one never wrote it.
    EmuValue = 0x66;
    emu::At(kScratch);
    emu::Stz<16>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0xEE000000u);
    EXPECT_EQ(EmuValue, 0u);
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuZeroSource, 0x77u);
}

TEST_F(CpuOpsTest, TransfersSetFlagsAsALoad) {
    // Transfer takes the source first and the destination second. With 8 bits the destination
    // keeps its own high byte, so A = 0x12F0 into X = 0xAB00 gives 0xABF0 and not 0x12F0.
    SetRegs(0x12F0, 0xAB00, 0x0000);
    emu::Transfer<8>(kA, kX);  // TAX, 8-bit index
    EXPECT_EQ(EmuGetX(), 0xABF0);
    EXPECT_TRUE(emu::Negative());
    EXPECT_EQ(EmuZeroSource, 0xF0u);
    emu::Transfer<16>(kY, kA);  // TYA, 16-bit
    EXPECT_EQ(EmuGetA(), 0x0000);
    EXPECT_TRUE(emu::Zero());
    EXPECT_FALSE(emu::Negative());
}

// ---- logic and arithmetic ----------------------------------------------------------

TEST_F(CpuOpsTest, LogicOperationsOnA) {
    enum Op { kAnd, kOra, kEor };
    // In the 8-bit rows the upper half of A takes no part in the result or the flags. 0x12FF
    // exclusive-or 0xFF leaves A at 0x1200, yet the zero source is 0 because the low byte alone
    // decides it.
    struct Case {
        Op op;
        int w;
        uint16_t a, operand, result;
        bool negative;
        uint32_t zero;
    } const cases[] = {
        {kAnd, 8, 0x12F0, 0x3C, 0x1230, false, 0x30},
        {kOra, 8, 0xFF00, 0x80, 0xFF80, true, 0x80},
        {kEor, 8, 0x12FF, 0xFF, 0x1200, false, 0},
        {kAnd, 16, 0xF0F0, 0x0FF0, 0x00F0, false, 0x00F0},
        {kOra, 16, 0x0001, 0x8000, 0x8001, true, 0x8001},
        {kEor, 16, 0xFFFF, 0xFFFF, 0x0000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " width " << c.w << " A " << std::hex << c.a);
        // Each row runs with carry clear and with carry set, since logic operations must pass it
        // through. A single starting value could not tell a kept carry from one forced to that
        // value.
        for (uint32_t carry : {0u, 1u}) {
            EmuSetA(c.a);
            EmuFlags = carry;
            ByWidth(
                c.w,
                [&] { c.op == kAnd ? emu::And<8>(c.operand) : c.op == kOra ? emu::Ora<8>(c.operand) : emu::Eor<8>(c.operand); },
                [&] { c.op == kAnd ? emu::And<16>(c.operand) : c.op == kOra ? emu::Ora<16>(c.operand) : emu::Eor<16>(c.operand); });
            EXPECT_EQ(EmuGetA(), c.result);
            EXPECT_EQ(EmuValue, c.zero);
            EXPECT_EQ(EmuOperand, c.operand);
            EXPECT_EQ(EmuZeroSource, c.zero);
            EXPECT_EQ(EmuFlags, carry | (c.negative ? 2u : 0u));
        }
    }
}

// Shared by the addition and subtraction tables. For Sbc the carry columns are inverted borrows:
// carryIn 1 subtracts just the operand, carryIn 0 subtracts one more, and carryOut 1 means that no
// borrow was needed.
struct ArithCase {
    int w;
    uint16_t a, operand;
    uint32_t carryIn;
    uint16_t result;
    uint32_t carryOut;
    bool negative;
    uint32_t zero;
};

TEST_F(CpuOpsTest, AdcAddsCarryAndSetsCarryOut) {
    // An 8-bit carry out goes to the flag and not into the upper half of A: 0xFF + 0x01 is 0x100,
    // so 0x12FF becomes 0x1200 with carry 1. The largest sum, 0xFF + 0xFF + 1 = 0x1FF, still fits
    // one carry bit and leaves 0xFF.
    const ArithCase cases[] = {
        {8, 0x12FF, 0x01, 0, 0x1200, 1, false, 0},
        {8, 0x007F, 0x00, 1, 0x0080, 0, true, 0x80},  // no overflow flag: only N
        {8, 0xAB10, 0x20, 0, 0xAB30, 0, false, 0x30},
        {8, 0x00FF, 0xFF, 1, 0x00FF, 1, true, 0xFF},
        {16, 0xFFFF, 0x0001, 0, 0x0000, 1, false, 0},
        {16, 0x1234, 0x1111, 1, 0x2346, 0, false, 0x2346},
        {16, 0x7FFF, 0x0000, 1, 0x8000, 0, true, 0x8000},
        {16, 0xFFFF, 0xFFFF, 1, 0xFFFF, 1, true, 0xFFFF},
    };
    for (const ArithCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "-bit " << std::hex << c.a << " + " << c.operand << " + " << c.carryIn);
        EmuSetA(c.a);
        EmuFlags = c.carryIn;
        ByWidth(c.w, [&] { emu::Adc<8>(c.operand); }, [&] { emu::Adc<16>(c.operand); });
        EXPECT_EQ(EmuGetA(), c.result);
        EXPECT_EQ(EmuFlags, c.carryOut | (c.negative ? 2u : 0u));
        EXPECT_EQ(EmuZeroSource, c.zero);
        EXPECT_EQ(EmuValue, c.zero);
    }
}

TEST_F(CpuOpsTest, SbcSubtractsBorrowAndSetsCarryWhenNoBorrow) {
    // With carry clear, 0x50 - 0x20 - 1 gives 0x2F and carry 1. The row 0 - 0xFF - 1 comes to
    // -0x100: its low byte is 0 although a borrow happened, so carry must come from the full-width
    // difference and cannot be derived from the stored result.
    const ArithCase cases[] = {
        {8, 0x1250, 0x20, 1, 0x1230, 1, false, 0x30},
        {8, 0x1250, 0x20, 0, 0x122F, 1, false, 0x2F},
        {8, 0x0010, 0x20, 1, 0x00F0, 0, true, 0xF0},
        {8, 0x0000, 0xFF, 0, 0x0000, 0, false, 0},  // 0 - 0xFF - 1 borrows
        {8, 0x3420, 0x20, 1, 0x3400, 1, false, 0},
        {16, 0x0000, 0x0001, 1, 0xFFFF, 0, true, 0xFFFF},
        {16, 0x8000, 0x0001, 1, 0x7FFF, 1, false, 0x7FFF},
        {16, 0x1234, 0x1234, 0, 0xFFFF, 0, true, 0xFFFF},
    };
    for (const ArithCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "-bit " << std::hex << c.a << " - " << c.operand << " carry " << c.carryIn);
        EmuSetA(c.a);
        EmuFlags = c.carryIn;
        ByWidth(c.w, [&] { emu::Sbc<8>(c.operand); }, [&] { emu::Sbc<16>(c.operand); });
        EXPECT_EQ(EmuGetA(), c.result);
        EXPECT_EQ(EmuFlags, c.carryOut | (c.negative ? 2u : 0u));
        EXPECT_EQ(EmuZeroSource, c.zero);
    }
}

TEST_F(CpuOpsTest, CompareLeavesRegisterAndSetsCarryNegativeZero) {
    // Negative is the top bit of the difference, not the outcome of a signed comparison. 0x80 -
    // 0x01 = 0x7F leaves it clear, although 0x80 read as a signed byte is the smaller one. Carry
    // is set when the register is at least the operand, both taken as unsigned.
    struct Case {
        int w;
        Reg r;
        uint16_t value, operand;
        uint32_t carry;
        bool negative;
        uint32_t zero;
    } const cases[] = {
        {8, kA, 0x0010, 0x20, 0, true, 0xF0},
        {8, kX, 0xFF20, 0x20, 1, false, 0},  // high byte not compared
        {8, kY, 0x0080, 0x01, 1, false, 0x7F},
        {16, kA, 0x1000, 0x0FFF, 1, false, 1},
        {16, kX, 0x0001, 0x8001, 0, true, 0x8000},
        {16, kY, 0xFFFF, 0xFFFF, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "-bit compare of " << Name(c.r) << std::hex << " " << c.value
                                        << " with " << c.operand);
        SetReg(c.r, c.value);
        // Carry starts as the opposite of what is expected, so a compare that forgot to write it
        // fails in every row.
        EmuFlags = c.carry ^ 1u;
        ByWidth(c.w, [&] { emu::Cmp<8>(c.r, c.operand); }, [&] { emu::Cmp<16>(c.r, c.operand); });
        EXPECT_EQ(RegValue(c.r), c.value);
        EXPECT_EQ(EmuFlags, c.carry | (c.negative ? 2u : 0u));
        EXPECT_EQ(EmuZeroSource, c.zero);
        EXPECT_EQ(emu::Zero(), c.zero == 0);
    }
}

// ---- increments and shifts -----------------------------------------------------------

TEST_F(CpuOpsTest, IncrementAndDecrementWrapAndKeepCarry) {
    // An 8-bit wrap stays in the low byte: 0x12FF goes to 0x1200 and 0x3400 to 0x34FF. Carry is no
    // part of the result, which is why every row runs with both starting values.
    struct Case {
        bool inc;
        int w;
        Reg r;
        uint16_t before, after;
        bool negative;
    } const cases[] = {
        {true, 8, kX, 0x12FF, 0x1200, false},
        {true, 8, kY, 0x007F, 0x0080, true},
        {false, 8, kA, 0x3400, 0x34FF, true},
        {true, 16, kX, 0xFFFF, 0x0000, false},
        {false, 16, kY, 0x0000, 0xFFFF, true},
        {false, 16, kA, 0x8000, 0x7FFF, false},
    };
    for (const Case& c : cases) {
        for (uint32_t carry : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << (c.inc ? "inc " : "dec ") << c.w << " " << Name(c.r) << " carry " << carry);
            SetReg(c.r, c.before);
            EmuFlags = carry;
            if (c.inc)
                ByWidth(c.w, [&] { emu::Inc<8>(c.r); }, [&] { emu::Inc<16>(c.r); });
            else
                ByWidth(c.w, [&] { emu::Dec<8>(c.r); }, [&] { emu::Dec<16>(c.r); });
            EXPECT_EQ(RegValue(c.r), c.after);
            EXPECT_EQ(EmuFlags, carry | (c.negative ? 2u : 0u));
            EXPECT_EQ(EmuZeroSource, c.w == 8 ? c.after & 0xFFu : c.after);
        }
    }
}

TEST_F(CpuOpsTest, MemoryIncrementAndDecrementTouchOnlyTheirWidth) {
    // The byte behind the operand is 0xFF too, so a carry leaking out of the 8-bit increment would
    // be seen. The low byte wraps to 0x00 and gives 0x5555FF00; the 16-bit decrement then takes
    // 0xFF00 to 0xFEFF, setting negative while carry stays 1.
    EmuMapWrite32(kScratch, 0x5555FFFF);
    EmuFlags = 1;
    emu::At(kScratch);
    emu::IncMem<8>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0x5555FF00u);
    EXPECT_TRUE(emu::Zero());
    EXPECT_EQ(EmuFlags, 1u);

    emu::At(kScratch);
    emu::DecMem<16>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0x5555FEFFu);
    EXPECT_EQ(EmuZeroSource, 0xFEFFu);
    EXPECT_EQ(EmuFlags, 3u);
}

TEST_F(CpuOpsTest, ShiftsAndRotatesOfA) {
    enum Op { kAsl, kLsr, kRol, kRor };
    // Rotates feed the old carry in at one end and send the bit that falls out to carry; plain
    // shifts feed in 0. For an 8-bit rotate the ring is those eight bits plus carry: 0x80 with
    // carry 1 rotated left gives 0x01 and carry 1. The right shift always clears negative, as its
    // top bit is filled with 0.
    struct Case {
        Op op;
        int w;
        uint16_t before;
        uint32_t carryIn;
        uint16_t after;
        uint32_t carryOut;
        bool negative;
    } const cases[] = {
        {kAsl, 8, 0x12C1, 0, 0x1282, 1, true},
        {kAsl, 8, 0x1280, 1, 0x1200, 1, false},  // carry in ignored
        {kLsr, 8, 0x1301, 0, 0x1300, 1, false},  // the B half does not shift in
        {kLsr, 8, 0x1302, 1, 0x1301, 0, false},  // nor does the carry
        {kRol, 8, 0x0080, 1, 0x0001, 1, false},
        {kRor, 8, 0x0001, 1, 0x0080, 1, true},
        {kRor, 8, 0x0102, 0, 0x0101, 0, false},
        {kAsl, 16, 0x8001, 0, 0x0002, 1, false},
        {kLsr, 16, 0x8001, 0, 0x4000, 1, false},
        {kLsr, 16, 0x8000, 1, 0x4000, 0, false},
        {kRol, 16, 0x4000, 1, 0x8001, 0, true},
        {kRor, 16, 0x0001, 0, 0x0000, 1, false},
        {kRor, 16, 0x0000, 1, 0x8000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " width " << c.w << std::hex << " A " << c.before);
        EmuSetA(c.before);
        EmuFlags = c.carryIn;
        ByWidth(
            c.w,
            [&] {
                switch (c.op) {
                    case kAsl: emu::Asl<8>(kA); break;
                    case kLsr: emu::Lsr<8>(kA); break;
                    case kRol: emu::Rol<8>(kA); break;
                    case kRor: emu::Ror<8>(kA); break;
                }
            },
            [&] {
                switch (c.op) {
                    case kAsl: emu::Asl<16>(kA); break;
                    case kLsr: emu::Lsr<16>(kA); break;
                    case kRol: emu::Rol<16>(kA); break;
                    case kRor: emu::Ror<16>(kA); break;
                }
            });
        EXPECT_EQ(EmuGetA(), c.after);
        EXPECT_EQ(EmuFlags, c.carryOut | (c.negative ? 2u : 0u));
        EXPECT_EQ(EmuZeroSource, c.w == 8 ? c.after & 0xFFu : c.after);
    }
}

TEST_F(CpuOpsTest, ShiftsOfIndexRegistersAndMemory) {
    EmuSetX(0xAA03);
    EmuFlags = 0;
    emu::Lsr<8>(kX);
    EXPECT_EQ(EmuGetX(), 0xAA01);
    EXPECT_TRUE(emu::Carry());

    // The memory steps below form one chain, each using the word and the carry left by the step
    // before. The left shift turns 0x81 into 0x02 with carry 1, and the rotate then brings that
    // carry in at bit 15, taking 0x8002 to 0xC001. Reordering them, or resetting the flags between
    // them, changes the expected words.
    EmuMapWrite32(kScratch, 0x77778081);
    EmuFlags = 0;
    emu::At(kScratch);
    emu::AslMem<8>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0x77778002u);
    EXPECT_TRUE(emu::Carry());
    EXPECT_EQ(EmuZeroSource, 0x02u);

    emu::At(kScratch);
    emu::RorMem<16>();  // carry 1 in, bit 0 (0) out
    EXPECT_EQ(EmuMapRead32(kScratch), 0x7777C001u);
    EXPECT_FALSE(emu::Carry());
    EXPECT_TRUE(emu::Negative());

    // The operand is now the upper halfword, 0x7777. The rotate before left carry clear, so
    // doubling gives 0xEEEE with nothing shifted in or out, and the lower halfword must stay
    // 0xC001.
    emu::At(kScratch + 2);
    emu::RolMem<16>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0xEEEEC001u);
    EXPECT_FALSE(emu::Carry());

    emu::At(kScratch + 3);
    emu::LsrMem<8>();
    EXPECT_EQ(EmuMapRead32(kScratch), 0x77EEC001u);
    EXPECT_FALSE(emu::Negative());
}

TEST_F(CpuOpsTest, FlagOperations) {
    EmuFlags = 2;
    emu::Sec();
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_TRUE(emu::Carry());
    emu::Clc();
    EXPECT_EQ(EmuFlags, 2u);
    EXPECT_TRUE(emu::Negative());
    // Zero() tests the whole stored number, so 0x100 counts as nonzero although its low byte is 0.
    // Operations must therefore cut their result to the operand width before storing it as the
    // zero source.
    EmuZeroSource = 0x100;
    EXPECT_FALSE(emu::Zero());
}

// ---- emulated stack ------------------------------------------------------------------

TEST_F(CpuOpsTest, PushesAndPullsPutLowByteAtS) {
    // Pushes and pulls need not match in width, only in bytes. The 16-bit push of A is taken back
    // below as two 8-bit pulls, 0x34 first and 0x12 second, and each pull keeps the high byte of
    // its target register.
    SetRegs(0x1234, 0xAB56, 0x7700);
    emu::PushReg<16>(kA);
    ASSERT_EQ(EmuStackPointer, Top() - 2);
    EXPECT_EQ(EmuRead8(Top() - 2, 0), 0x34);
    EXPECT_EQ(EmuRead8(Top() - 1, 0), 0x12);
    emu::PushReg<8>(kX);
    ASSERT_EQ(EmuStackPointer, Top() - 3);
    EXPECT_EQ(EmuRead8(Top() - 3, 0), 0x56);

    EmuFlags = 1;
    emu::Pull<8>(kY);
    EXPECT_EQ(EmuGetY(), 0x7756);
    EXPECT_EQ(EmuZeroSource, 0x56u);
    EXPECT_EQ(EmuFlags, 1u);
    EXPECT_EQ(EmuDestSelector, static_cast<uint32_t>(kY));
    emu::Pull<8>(kX);  // the low byte of the 16-bit push
    EXPECT_EQ(EmuGetX(), 0xAB34);
    emu::Pull<8>(kX);
    EXPECT_EQ(EmuGetX(), 0xAB12);
    EXPECT_EQ(EmuStackPointer, Top());

    emu::Push<16>(0x8000);  // PEA
    EmuZeroSource = 5;
    EXPECT_EQ(emu::PullRaw<16>(), 0x8000u);
    EXPECT_EQ(EmuZeroSource, 5u) << "a raw pull sets no flags";
    emu::Push<16>(0x8000);
    emu::Pull<16>(kA);
    EXPECT_EQ(EmuGetA(), 0x8000);
    EXPECT_TRUE(emu::Negative());
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuStackPointer, Top());
    EXPECT_EQ(EmuStackFaults(), 0u);
}

TEST_F(CpuOpsTest, DeepPushesUseTheSpillBytesAndNoMore) {
    const uint32_t spill = EmuStackSpillBase();
    // Remember what lies just outside the stack storage on both sides.
    const uint8_t below = EmuRead8(spill - 1, 0);
    const uint8_t above = EmuRead8(Top(), 0);

    // Two bytes times 256 fill the 512 bytes from Top() down to the spill base exactly. The values
    // differ so that the pulls later can prove that none was lost or overwritten.
    for (uint32_t i = 0; i < 256; ++i) emu::Push<16>(0x4100 + i);  // 512 bytes: stack and spill
    EXPECT_EQ(EmuStackPointer, spill);
    EXPECT_EQ(EmuStackFaults(), 0u);

    // Both pushes lie wholly below the storage. A fault is counted per access, not per byte, so
    // three bytes make two faults, while S still goes down by all three.
    emu::Push<8>(0xEE);
    emu::Push<16>(0xDDDD);
    EXPECT_EQ(EmuStackFaults(), 2u);
    EXPECT_EQ(EmuRead8(spill - 1, 0), below);
    EXPECT_EQ(EmuStackPointer, spill - 3) << "S moves so that the pulls still pair";

    // These pulls mirror the two dropped pushes in reverse order. They yield 0 and count a fault
    // each, but bring S back up to the spill base, so the 256 real entries come out in the right
    // order afterwards.
    EXPECT_EQ(emu::PullRaw<16>(), 0u);
    EXPECT_EQ(emu::PullRaw<8>(), 0u);
    EXPECT_EQ(EmuStackFaults(), 4u);
    for (uint32_t i = 256; i-- > 0;) ASSERT_EQ(emu::PullRaw<16>(), 0x4100 + i);
    EXPECT_EQ(EmuStackPointer, Top());

    EXPECT_EQ(emu::PullRaw<8>(), 0u) << "nothing above the stack is read";
    EXPECT_EQ(EmuStackFaults(), 5u);
    EXPECT_EQ(EmuRead8(Top(), 0), above);
}

TEST_F(CpuOpsTest, PushesThatStraddleOrMissTheStorageAreDropped) {
    const uint32_t spill = EmuStackSpillBase();
    EmuWrite8(spill, 0x11, 0);
    // The bounds check covers the whole operand. The upper byte of this push would still fit, yet
    // nothing is written, so the marker 0x11 survives and a single fault is counted.
    EmuStackPointer = spill + 1;  // a 16-bit push would cover spill - 1 and spill
    emu::Push<16>(0xABCD);
    EXPECT_EQ(EmuRead8(spill, 0), 0x11);
    EXPECT_EQ(EmuStackFaults(), 1u);

    // A stack pointer that was set to work RAM never reaches work RAM.
    EmuMapWrite16(0x020000FE, 0x2222);
    EmuStackPointer = 0x02000100;
    emu::Push<16>(0x3333);
    EXPECT_EQ(EmuMapRead16(0x020000FE), 0x2222);
    EXPECT_EQ(EmuStackFaults(), 2u);
}

TEST_F(CpuOpsTest, StackRelativeOperandsStayInsideTheStackStorage) {
    const uint32_t area = EmuGetWorkArea();  // the storage that follows the stack's
    const uint32_t spill = EmuStackSpillBase();
    // Four distinct bytes directly behind the stack make any overrun visible. The last part of the
    // test also reads the second one, 0x22, through HostAt.
    EmuWrite32(area, 0x44332211, 0);
    EmuWrite8(spill - 1, 0x5A, 0);
    SetRegs(0xBEEF, 0, 0);

    // Nothing pushed: S + 1 lies past the storage. The store is dropped, the load reads 0.
    emu::StackRel(1);
    emu::Store<16>(kA);
    EXPECT_EQ(EmuRead32(area, 0), 0x44332211u) << "the work area behind the stack is untouched";
    EXPECT_EQ(EmuStackFaults(), 1u);
    emu::StackRel(0);
    emu::Load<8>(kA);
    EXPECT_EQ(EmuGetA(), 0xBE00);
    EXPECT_TRUE(emu::Zero());
    EXPECT_EQ(EmuStackFaults(), 2u);

    // One byte pushed: S + 0 is inside, a 16-bit operand there straddles the end.
    emu::Push<8>(0x7E);
    emu::StackRel(0);
    emu::Load<8>(kX);
    EXPECT_EQ(EmuGetX() & 0xFF, 0x7E);
    EXPECT_EQ(EmuStackFaults(), 2u);
    // The address set by StackRel stays in force over several accesses. What differs from the load
    // before is the width: the second byte would be Top() itself, so the read gives 0 for both
    // bytes and not just the outer one.
    emu::Load<16>(kY);
    EXPECT_EQ(EmuGetY(), 0);
    emu::Stz<16>();
    EXPECT_EQ(EmuRead8(Top() - 1, 0), 0x7E) << "a straddling store writes neither byte";
    EXPECT_EQ(EmuRead32(area, 0), 0x44332211u);
    EXPECT_EQ(EmuStackFaults(), 4u);

    // Operations on the memory operand go through the same bound.
    emu::StackRel(2);
    // S is Top() - 1 here, so S + 2 is one byte past Top(). The count goes from 4 to 7: one fault
    // for the read by Mem, and two for IncMem, which reads its operand and writes it back.
    emu::Ora<8>(emu::Mem<8>());
    EXPECT_EQ(EmuOperand, 0u);
    emu::IncMem<8>();
    EXPECT_EQ(EmuRead32(area, 0), 0x44332211u);
    EXPECT_EQ(EmuStackFaults(), 7u);

    // Below the storage too: S moved under the spill bytes.
    EmuStackPointer = spill;
    // The offset is added in 32-bit unsigned arithmetic, so 0xFFFFFFFF wraps round to one byte
    // below S. With S on the spill base that is the first byte in front of the storage.
    emu::StackRel(0xFFFFFFFFu);  // S - 1
    emu::Store<8>(kA);
    EXPECT_EQ(EmuRead8(spill - 1, 0), 0x5A);
    EXPECT_EQ(EmuStackFaults(), 8u);

    // The bound belongs to the stack-relative operand only: the same host address named
    // with HostAt is an ordinary raw operand.
    emu::HostAt(area + 1);
    emu::Load<8>(kX);
    EXPECT_EQ(EmuGetX() & 0xFF, 0x22);
    EXPECT_EQ(EmuStackFaults(), 8u);
}

TEST_F(CpuOpsTest, XbaSwapsTheHalvesOfA) {
    SetRegs(0x1234, 0x5678, 0x9ABC);
    // The swap leaves carry, negative and the zero source to whatever operation came before. The
    // markers 1 and 9 must therefore come through unchanged.
    EmuFlags = 1;
    EmuZeroSource = 9;
    emu::Xba();
    EXPECT_EQ(EmuGetA(), 0x3412);
    EXPECT_EQ(EmuGetX(), 0x5678);
    EXPECT_EQ(EmuFlags, 1u);
    EXPECT_EQ(EmuZeroSource, 9u);
}

TEST_F(CpuOpsTest, CallNativeKeepsZeroSourceAndFlags) {
    EmuZeroSource = 0x55;
    EmuFlags = 1;
    uint32_t indexInside = 0;
    // The two saved values take two entries of a value stack that grows downward, hence 510 inside
    // and 512 again afterwards. Registers are not saved: A keeps what the callback stored, which
    // is 1 because X is 0 after the reset.
    emu::CallNative([&] {
        indexInside = EmuValueStackIndex();
        EmuFlags = 2;
        EmuZeroSource = 0;
        EmuSetA(EmuGetX() + 1);
    });
    EXPECT_EQ(indexInside, 510u);
    EXPECT_EQ(EmuValueStackIndex(), 512u);
    EXPECT_EQ(EmuFlags, 1u);
    EXPECT_EQ(EmuZeroSource, 0x55u);
    EXPECT_EQ(EmuGetA(), 1);
}

// ---- a translated routine ------------------------------------------------------------
//
// Adds the bytes of a work-RAM table onto a 16-bit running total and counts the carries
// out of the total. Contract: A = the total (both halves), X = the caller's X, Y = the
// carry count in both bytes, carry set when any carry happened; the stack is balanced.

constexpr uint32_t kTotal = 0x02000010;
// A 16-bit number of table bytes, which must be at least 1. SumTable increments X before it
// compares, so with a count of 0 the loop would end only when X wraps, after 65536 rounds.
constexpr uint32_t kCount = 0x02000012;
constexpr uint32_t kTable = 0x02000300;

// A native service: copies the low byte of Y into its high byte, leaving flags of its own.
void NativeMirrorCount() {
    const uint16_t y = EmuGetY();
    EmuSetY((y & 0xFF) << 8 | (y & 0xFF));
    // These differ from what the comparison before the call leaves after a carry. If CallNative
    // did not restore the flags, the 2 would clear the carry that SumTable returns as its result.
    EmuFlags = 2;
    EmuZeroSource = 0;
}

void SumTable() {
    using namespace emu;
    // With a seed of 0xFF00 and the bytes 10, F0, 80, 7F, 01 the total goes 0xFF10, 0x0000 with a
    // carry, 0x0080, 0x00FF, 0x0100. Y counts one carry and NativeMirrorCount makes it 0x0101.
    PushReg<16>(kX);  // PHX
    LoadImm<16>(kX, 0);  // LDX #0
    LoadImm<8>(kY, 0);   // LDY #0 (8-bit index)
loop:
    // The addition below is 16 bits wide, so the table byte needs a zero upper half. An 8-bit load
    // cannot clear that half directly: the 0 goes into the low byte, Xba moves it up, and the next
    // load fills the low byte.
    LoadImm<8>(kA, 0);  // LDA #0
    Xba();              // XBA: B = 0
    Indexed(kTable, kX);
    Load<8>(kA);  // LDA table,X
    Clc();        // CLC
    At(kTotal);
    Adc<16>(Mem<16>());  // ADC total (16-bit)
    At(kTotal);
    Store<16>(kA);             // STA total
    // The carry tested here is that of the addition; the store in between leaves flags alone. An
    // operation that sets carry must not be put between the two.
    if (!Carry()) goto next;  // BCC next
    Inc<8>(kY);                // INY
next:
    Inc<16>(kX);  // INX
    At(kCount);
    Cmp<16>(kX, Mem<16>());  // CPX count
    if (!Zero()) goto loop;  // BNE loop
    // The 8-bit count cannot wrap to 0 here. Even 65535 bytes of 0xFF on a seed of 0xFFFF sum to
    // 0xFFFF00, which is 255 carries. The comparison's carry must then survive the native call and
    // both loads after it.
    Cmp<8>(kY, 1);           // CPY #1: carry = any carry
    CallNative(NativeMirrorCount);
    Pull<16>(kX);  // PLX
    At(kTotal);
    // A already holds the total at this point. The load is needed for the flags: without it
    // negative and the zero source would describe the X just pulled.
    Load<16>(kA);  // LDA total
}

TEST_F(CpuOpsTest, TranslatedRoutineLeavesItsContract) {
    struct Case {
        const char* name;
        uint16_t seed;
        std::vector<uint8_t> table;
        uint16_t total, y;
        bool carry;
    } const cases[] = {
        {"one carry", 0xFF00, {0x10, 0xF0, 0x80, 0x7F, 0x01}, 0x0100, 0x0101, true},
        {"carry on the first byte", 0xFFFF, {0x01, 0xFF}, 0x00FF, 0x0101, true},
        {"no carry", 0x0000, {0x01, 0x02, 0x03}, 0x0006, 0x0000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with an empty stack and fresh registers. The fault counter is not reset
        // in between, so the final check covers all rows so far.
        EmuResetCpuState();
        // Y's high byte 0x33 would show through if the native service failed to overwrite it. In
        // the row without a carry Y must come back as 0x0000, not 0x3300.
        SetRegs(0x7777, 0xBEEF, 0x3300);
        EmuMapWrite16(kTotal, c.seed);
        EmuMapWrite16(kCount, static_cast<uint32_t>(c.table.size()));
        for (size_t i = 0; i < c.table.size(); ++i) EmuMapWrite8(kTable + static_cast<uint32_t>(i), c.table[i]);

        SumTable();

        EXPECT_EQ(EmuGetA(), c.total);
        EXPECT_EQ(EmuGetX(), 0xBEEF);
        EXPECT_EQ(EmuGetY(), c.y);
        EXPECT_EQ(emu::Carry(), c.carry);
        EXPECT_EQ(EmuZeroSource, c.total);
        EXPECT_EQ(EmuMapRead16(kTotal), c.total);
        EXPECT_EQ(EmuStackPointer, Top());
        EXPECT_EQ(EmuRead16(Top() - 2, 0), 0xBEEF) << "the PHX bytes stay below S";
        EXPECT_EQ(EmuValueStackIndex(), 512u);
        EXPECT_EQ(EmuStackFaults(), 0u);
    }
}

}  // namespace

}  // namespace cpu_ops_test
