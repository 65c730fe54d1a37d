// The targeting set-up: flags and mode of each command, the attack and argument records
// behind them, the command-15 remap and the registers the routines give back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "targeting_support.h"

namespace targeting_setup_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using namespace targetingtest;

constexpr uint32_t kFlags = 0x020000BA, kMode = 0x020000BB, kFlags2 = 0x020000B1, kArgument = 0x020000B6;
// One byte holds the record number, so a record above 255 leaves its low byte there: 0x110 gives
// 0x10.
constexpr uint32_t kRecordNumber = 0x02003410, kArgumentNumber = 0x02003411, kAttackData = 0x020011A0;

// An attack record that says which record it is: bytes 1 and 3 hold its number.
std::array<uint8_t, 14> Marked(uint32_t n) {
    // Bit 7 of byte 3 is the mark itself, and the number's high part sits below it: record 0x110
    // gives bytes 0x10 and 0x81, which LoadedRecord joins again.
    std::array<uint8_t, 14> r{};
    r[1] = n & 0xFF;
    r[3] = static_cast<uint8_t>(0x80 | n >> 8);
    return r;
}
// The record number the attack data holds, or -1 when no marked record came in.
int LoadedRecord() {
    // A marked record left by an earlier call is reported too, so a test that expects -1 has to
    // clear the attack data first.
    const uint8_t high = EmuMapRead8(kAttackData + 3);
    return (high & 0x80) ? (high & 0x7F) << 8 | EmuMapRead8(kAttackData + 1) : -1;
}

class SetupTest : public TargetingTest {
protected:
    // Runs the set-up for an action word; answers the carry.
    bool Setup(uint16_t word) {
        // The word has the command in its low byte and the argument in its high byte: 0x0319 is
        // command 25 with argument 3.
        Regs(word, 0x06, 0x42);
        BtlSetupActionTargeting();
        return emu::Carry();
    }
};

// Per command: its targeting flags and record kind. Argument 0x10 goes with each; its
// argument record points at attack record 5 with bit 7 set, and keeps flag bit 3.
struct CommandRow {
    uint8_t command;
    uint8_t flags;
    // 0 loads record 0xEE, 2 the record that the argument record points at, 4 the record numbered
    // by the argument, 6 none, with the carry set, and 8 record 256 plus the argument. Half the
    // kind indexes the expected values in the test.
    uint8_t kind;
};
constexpr CommandRow kCommands[30] = {
    {0, 0x20, 0}, {1, 0x0C, 2}, {2, 0x00, 4}, {3, 0x0C, 0}, {4, 0x0C, 0}, {5, 0x00, 0},
    {6, 0x20, 0}, {7, 0x20, 4}, {8, 0x00, 6}, {9, 0x00, 6}, {10, 0x00, 4}, {11, 0x0C, 0},
    {12, 0x00, 4}, {13, 0x80, 0}, {14, 0x80, 0}, {15, 0x00, 4}, {16, 0x00, 4}, {17, 0x80, 0},
    {18, 0x0C, 0}, {19, 0x00, 4}, {20, 0x0C, 0}, {21, 0x0C, 0}, {22, 0x21, 0}, {23, 0x00, 4},
    {24, 0x01, 0}, {25, 0x00, 8}, {26, 0x00, 4}, {27, 0x00, 4}, {28, 0x81, 0}, {29, 0x00, 4},
};

TEST_F(SetupTest, EachCommandTakesItsFlagsModeAndRecord) {
    PlantArgumentRecord(0x10, 0x33, 0x85, 0xC2);
    for (uint32_t n : {5u, 0x10u, 0xEEu, 0x110u}) PlantAttackRecord(n, Marked(n));
    for (const CommandRow& row : kCommands) {
        SCOPED_TRACE(row.command);
        // The modes 0x60 to 0x7D differ from each other and from the argument record's 0x33, so
        // the mode found tells which record gave it.
        PlantCommandMode(row.command, 0x60 + row.command);
        SetB(kRecordNumber, 0x77);
        for (uint32_t i = 0; i < 14; ++i) SetB(kAttackData + i, 0);
        const bool carry = Setup(static_cast<uint16_t>(0x1000 | row.command));
        EXPECT_EQ(B(kFlags), row.flags);
        const bool byArgument = row.kind == 2 || row.kind == 6;
        EXPECT_EQ(B(kMode), byArgument ? 0x33 : 0x60 + row.command);
        EXPECT_EQ(carry, row.kind == 6);
        const int records[5] = {0xEE, 5, 0x10, -1, 0x110};
        EXPECT_EQ(LoadedRecord(), records[row.kind / 2]);
        const int numbers[5] = {0x77, 5, 0x10, 0x77, 0x10};
        EXPECT_EQ(B(kRecordNumber), numbers[row.kind / 2]);
        if (byArgument) {
            EXPECT_EQ(B(kArgumentNumber), 0x10);
        }
        EXPECT_EQ(B(kFlags2) & 0x10, 0) << "the argument's attack byte has bit 7 set";
    }
}

TEST_F(SetupTest, CommandsFrom30LoadRecordEEWithMode40) {
    // Bits 2, 4 and 7 of the record's byte 2 give flags 0x08, 0x40, 0x80; its others none.
    for (const auto& [bits, flags] : {std::pair<uint8_t, uint8_t>{0x94, 0xC8}, {0x6B, 0x00}}) {
        std::array<uint8_t, 14> ee = Marked(0xEE);
        // 0x94 is the three bits together, 0x08 + 0x40 + 0x80 = 0xC8; 0x6B is its complement.
        ee[2] = bits;
        PlantAttackRecord(0xEE, ee);
        // 0x1E is the first command past the table's 30 rows and 0xFF the last possible one; the
        // high bytes vary to show that the argument plays no part.
        for (uint16_t word : {0x001E, 0x551F, 0x0080, 0x12FF}) {
            SCOPED_TRACE(word);
            SetB(kRecordNumber, 0x77);
            EXPECT_FALSE(Setup(word));
            EXPECT_EQ(LoadedRecord(), 0xEE);
            EXPECT_EQ(B(kMode), 0x40);
            EXPECT_EQ(B(kFlags), flags) << int{bits};
            EXPECT_EQ(B(kRecordNumber), 0x77) << "not written for record 0xEE";
        }
    }
}

TEST_F(SetupTest, ArgumentAttackByteWithBit7ClearMarksTheBattleFlags) {
    // Bit 6 of the attack byte does not count towards the record number: 0x47 gives 7.
    PlantArgumentRecord(0x21, 0x11, 0x47, 0x02);  // record 7
    PlantAttackRecord(7, Marked(7));
    EXPECT_FALSE(Setup(0x2101));
    EXPECT_EQ(B(kFlags2) & 0x10, 0x10);
    EXPECT_EQ(LoadedRecord(), 7);
    EXPECT_EQ(B(kRecordNumber), 7);
}

// Kind 2 from argument 230 and kind 6 without a substitution read the argument record
// alone: carry set, the attack data and the record number untouched, and no mode 0xFF
// replacement or record flags.
TEST_F(SetupTest, ArgumentOnlyPathsLeaveTheAttackDataAlone) {
    struct Row {
        uint16_t word;
        uint8_t argument;
    };
    for (const Row row : {Row{0xE601, 0xE6}, Row{0xFF01, 0xFF}, Row{0x1008, 0x10}, Row{0xA609, 0xA6}}) {
        SCOPED_TRACE(row.word);
        // Each value would leave a trace if an attack record were used: mode 0xFF would give way
        // to the data's byte 0, 0x3C, the 0x94 in byte 2 would set flags 0xC8, and attack byte
        // 0x05, with bit 7 clear, would set battle flag 0x10.
        PlantArgumentRecord(row.argument, 0xFF, 0x05, 0x00);
        SetB(kRecordNumber, 0x77);
        SetB(kAttackData, 0x3C);
        SetB(kAttackData + 2, 0x94);
        SetB(kFlags2, 0);
        EXPECT_TRUE(Setup(row.word));
        EXPECT_EQ(B(kArgumentNumber), row.argument);
        EXPECT_EQ(B(kMode), 0xFF);
        EXPECT_EQ(B(kFlags) & 0xC8, 0) << "no record bits, and flag bit 3 cleared by the flag byte";
        EXPECT_EQ(B(kAttackData), 0x3C);
        EXPECT_EQ(B(kRecordNumber), 0x77);
        EXPECT_EQ(B(kFlags2), 0);
    }
}

TEST_F(SetupTest, ArgumentFlagByteKeepsFlagBit3WhenItHasOneOfC2) {
    // 0x3D is every bit outside 0xC2, while the other three values have one bit of it each, which
    // is enough.
    for (uint8_t flagByte : {0x02, 0x40, 0x80, 0x3D}) {
        PlantArgumentRecord(0x10, 0, 0, flagByte);
        Setup(0x1001);  // command 1: flag bit 3 from the table
        EXPECT_EQ(B(kFlags) & 0x08, flagByte == 0x3D ? 0 : 0x08) << int{flagByte};
    }
}

TEST_F(SetupTest, SubstitutedArgumentsStandForLowerAttackRecords) {
    // Command 8 is of kind 6, yet for these arguments it loads a record and answers with the carry
    // clear.
    const uint8_t pairs[5][2] = {{0xA4, 0x7D}, {0xA5, 0x7E}, {0xAB, 0x51}, {0xAC, 0x52}, {0xAD, 0x53}};
    for (const auto& p : pairs) {
        PlantAttackRecord(p[1], Marked(p[1]));
        EXPECT_FALSE(Setup(static_cast<uint16_t>(p[0] << 8 | 8)));
        EXPECT_EQ(LoadedRecord(), p[1]) << int{p[0]};
        EXPECT_EQ(B(kRecordNumber), p[1]);
    }
}

TEST_F(SetupTest, Command25LoadsTheHighRecords) {
    PlantAttackRecord(259, Marked(259));
    // Record 256 starts 256 * 14 = 0xE00 bytes into the table, at 0x0862CA34, and 259 lies 3 * 14
    // = 42 bytes further; its byte 1 is the low byte of 259, 3.
    EXPECT_EQ(RomImageSandbox::At(0x0862CA34 + 42 + 1), 3) << "record 259 lies at 0x862CA34 + 42";
    EXPECT_FALSE(Setup(0x0319));
    EXPECT_EQ(LoadedRecord(), 259);
    EXPECT_EQ(B(kRecordNumber), 3);
}

TEST_F(SetupTest, ModeFFTakesTheRecordsOwn) {
    PlantCommandMode(2, 0xFF);
    std::array<uint8_t, 14> r = Marked(9);
    // Byte 0 of an attack record is the mode that stands in for a command's 0xFF.
    r[0] = 0x29;
    PlantAttackRecord(9, r);
    Setup(0x0902);
    EXPECT_EQ(B(kMode), 0x29);
}

TEST_F(SetupTest, EffectByteIsDoubledOrCleared) {
    // Values up to 0x7F double, 0x45 to 0x8A. With bit 7 set the result is 0, not the 0x8A that
    // doubling 0xC5 within a byte would give.
    const uint8_t cases[][2] = {{0x45, 0x8A}, {0x7F, 0xFE}, {0x00, 0x00}, {0x80, 0x00}, {0xC5, 0x00}};
    for (const auto& c : cases) {
        std::array<uint8_t, 14> r{};
        r[9] = c[0];
        PlantAttackRecord(0x30, r);
        Setup(0x3002);
        EXPECT_EQ(B(kAttackData + 9), c[1]) << int{c[0]};
        EXPECT_EQ(RomImageSandbox::At(kAttackRecords + 14 * 0x30 + 9), c[0]) << "the image is left alone";
    }
}

TEST_F(SetupTest, RemapTurnsCommand15With54To80IntoCommand25) {
    struct Row {
        uint16_t in, out;
        uint8_t flag;
    };
    // Arguments 0x36 and 0x50 are the ends of the range, 0x35 and 0x51 their neighbours outside.
    // The new argument is the old one less 54, so 80 gives 26, 0x1A. The last row has an argument
    // in range but command 14.
    const Row rows[] = {{0x360F, 0x0019, 1}, {0x500F, 0x1A19, 1}, {0x350F, 0x350F, 0},
                        {0x510F, 0x510F, 0}, {0x3C0E, 0x3C0E, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        // Set beforehand, so that a word left as it is shows the routine clearing the flag.
        BtlRemappedCommandFlag = 1;
        SetB(kArgument, 0x99);
        Regs(row.in, 0x1234, 0x5678);
        BtlRemapActionCommand();
        EXPECT_EQ(EmuGetA(), row.out);
        EXPECT_EQ(BtlRemappedCommandFlag, row.flag);
        EXPECT_EQ(B(kArgument), row.flag ? (row.in >> 8) - 54 : 0x99);
        EXPECT_EQ(EmuGetX(), 0x1234);
        EXPECT_EQ(EmuGetY(), 0x5678);
    }
    BtlRemappedCommandFlag = 0;
}

TEST_F(SetupTest, RemapThenSetUpLoadsRecord256) {
    PlantAttackRecord(256, Marked(256));
    Regs(0x360F, 0x04, 0);
    // The remap leaves 0x0019 in A, and the set-up takes it from there as command 25 with argument
    // 0. The two calls must follow each other with A untouched.
    BtlRemapActionCommand();
    BtlSetupActionTargeting();
    EXPECT_EQ(LoadedRecord(), 256);
    EXPECT_EQ(B(kRecordNumber), 0);
    BtlRemappedCommandFlag = 0;
}

TEST_F(SetupTest, RegisterContracts) {
    PlantArgumentRecord(0x10, 0x12, 0x85, 0xC2);
    for (uint16_t word : {0x1001, 0x1002, 0x1008, 0xE601, 0x0019, 0x0040}) {
        SCOPED_TRACE(word);
        CallUnderContract(BtlSetupActionTargeting, {word, 0x06, 0x42},
                          Contract().Reads(battletest::kA).Keeps(battletest::kALo | battletest::kXLo | battletest::kYLo)
                              .Undefined(battletest::kAHi));
        EXPECT_EQ(EmuGetX() >> 8, 0) << "high bytes 0";
        EXPECT_EQ(EmuGetY() >> 8, 0);
    }
    CallUnderContract(BtlRemapActionCommand, {0x360F},
                      Contract().Reads(battletest::kA).Keeps(battletest::kX | battletest::kY | battletest::kCarry));
    CallUnderContract(BtlLoadAttackRecord, {0x0005, 0x1234},
                      Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kCarry)
                          .Undefined(battletest::kA | battletest::kY));
    CallUnderContract(BtlMultiplyBy30, {0x0009},
                      Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry));
    // The factor is a byte but the product is 16 bits wide: 9 * 30 = 270.
    EXPECT_EQ(EmuGetA(), 270);
    const battletest::After after = CallUnderContract(
        BtlApplyArgumentRecord, {0x0010},
        Contract().Reads(battletest::kALo).Keeps(battletest::kCarry).Undefined(battletest::kXLo | battletest::kY | battletest::kAHi));
    // A returns the whole attack byte, and the negative flag repeats its bit 7, the bit that
    // decides whether battle flag 0x10 is set.
    EXPECT_EQ(after.regs.a & 0xFF, 0x85);
    EXPECT_TRUE(after.negative);
    EXPECT_EQ(after.regs.x >> 8, 0);
}

}  // namespace

}  // namespace targeting_setup_test
