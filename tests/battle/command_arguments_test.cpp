// The automatic command arguments: list draws, mask draws, ROM table picks, the kinds
// chosen once, and the refusal that takes a command out of the random menu choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/pending_call.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "render/battle_state.h"
#include "targeting_support.h"

namespace command_arguments_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using namespace targetingtest;

// This is a combatant offset, not a member number; the display call further down uses kMember / 2,
// which is 1.
constexpr uint8_t kMember = 2;
constexpr uint16_t kListPointer = 0x2100;  // the member's lists: work RAM 0x02002100 on
constexpr uint32_t kList = 0x02000000 + kListPointer;
// The main count is held per combatant, whereas the second list's count is one shared byte with no
// offset.
constexpr uint32_t kMainCount = 0x02003CF8 + kMember, kSecondCount = 0x02003A87;
// This is the high byte of the status word at 0x02003EE4, so bit 11 of the word appears here as
// 0x08.
constexpr uint32_t kStatusHigh = 0x02003EE5 + kMember, kCandidateCount = 0x020000F5;

class ArgumentTest : public TargetingTest {
protected:
    void SetUp() override {
        TargetingTest::SetUp();
        SetW(0x0200302C + kMember, kListPointer);
        // The 0x200 bytes cover both lists, the second starting 0x100 after the first. A test then
        // plants just the entries it wants found.
        for (uint32_t i = 0; i < 0x200; ++i) SetB(kList + i, 0xFF);  // every entry empty
    }
    // The argument a picker gives for the member.
    uint8_t Pick(void (*picker)(), std::vector<Draw> draws = {}) {
        NextDraws(draws);
        // The pickers take the member in Y. X holds 0x0E as a marker value, as the register
        // contracts require them to keep it.
        Regs(0, 0x0E, kMember);
        picker();
        // The number of draws is part of the behaviour: one too many or too few would shift all
        // later random results. Without a draws argument, the picker must draw nothing.
        EXPECT_EQ(RandomAdvance(), draws.size()) << "draws made";
        return EmuGetA() & 0xFF;
    }
};

// Entries are 4 bytes apart, so step k is at offset 4 * k. The picker walks from step 63 down to
// step 1 and takes the filled entry whose position in that walk was drawn.
TEST_F(ArgumentTest, ListedEntriesAreCountedFromTheTop) {
    SetB(kList + 4, 0x33);  // step 1 only
    SetB(kMainCount, 1);
    // A count of 1 leaves one possible result, so the lowest, middle and highest random bytes must
    // all reach the same entry.
    for (uint8_t value : {0x00, 0x7F, 0xFF})
        EXPECT_EQ(Pick(BtlPickArgForCommand02, {Byte(value)}), 0x33) << int{value};

    SetB(kList + 4, 0xFF);
    SetB(kList + 0xFC, 0x11);  // step 63
    SetB(kList + 0x28, 0x22);  // step 10
    SetB(kMainCount, 3);       // one more than there are
    EXPECT_EQ(Pick(BtlPickArgForCommand02, {Below(3, 0)}), 0x11);
    EXPECT_EQ(Pick(BtlPickArgForCommand02, {Below(3, 1)}), 0x22);
    // Draw 2 asks for a third filled entry. The walk runs out after two and the argument falls
    // back to 0x00.
    EXPECT_EQ(Pick(BtlPickArgForCommand02, {Below(3, 2)}), 0x00);
    SetB(kList, 0x44);  // offset 0 is never read
    EXPECT_EQ(Pick(BtlPickArgForCommand02, {Below(3, 2)}), 0x00);
}

// The second list has 24 entries, steps 1 to 24 from offset 0x100, and the argument is the entry
// plus 0x8B: 0x41 gives 0xCC. A walk that finds nothing adds zero and returns 0x8B itself.
TEST_F(ArgumentTest, SecondListArgumentsStartAt8B) {
    SetB(kSecondCount, 1);
    EXPECT_EQ(Pick(BtlPickArgForCommand0C, {Below(1, 0)}), 0x8B) << "an empty list";
    SetB(kList + 0x100 + 4 * 24, 0x41);
    EXPECT_EQ(Pick(BtlPickArgForCommand0C, {Below(1, 0)}), 0xCC);
    SetB(kList + 0x100 + 4 * 25, 0x42);  // past the 24 entries
    SetB(kSecondCount, 2);
    EXPECT_EQ(Pick(BtlPickArgForCommand0C, {Below(2, 1)}), 0x8B);
}

// A refusal lowers the candidate count and writes 0xFF over the command its caller
// pushed; A = 0 and nothing is drawn.
TEST_F(ArgumentTest, RefusalsTakeTheCommandOut) {
    struct Row {
        const char* name;
        void (*picker)();
        void (*state)();
    };
    // The value 0xFDFD lacks bit 1 in both of its bytes, as either byte would be enough to allow
    // command 07. The states are plain functions without captures so that they fit the pointer in
    // Row.
    const Row rows[] = {
        {"02 under status bit 11", BtlPickArgForCommand02, [] { EmuMapWrite8(kStatusHigh, 0x08); EmuMapWrite8(kMainCount, 1); }},
        {"02 with an empty main list", BtlPickArgForCommand02, [] { EmuMapWrite8(kMainCount, 0); }},
        {"0C under status bit 11", BtlPickArgForCommand0C, [] { EmuMapWrite8(kStatusHigh, 0x08); EmuMapWrite8(kSecondCount, 1); }},
        {"0C with an empty second list", BtlPickArgForCommand0C, [] { EmuMapWrite8(kSecondCount, 0); }},
        {"07 without bit 1 of the gear flags", BtlPickArgForCommand07, [] { EmuMapWrite16(0x02003BA4 + kMember, 0xFDFD); }},
        {"03 with the meter at 15", BtlPickArgForCommand03, [] { EmuMapWrite8(0x02001CF6, 15); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The status byte is cleared for each row, or bit 11 from an earlier row would cause the
        // later refusals and hide their own conditions.
        SetB(kStatusHigh, 0);
        row.state();
        SetB(kCandidateCount, 5);
        // The caller of a picker has the drawn command on top of the stack, and a refusal
        // overwrites it in place. A test without this push would let the picker write over
        // unrelated stack data.
        emu::Push<8>(0x02);
        const uint32_t stack = EmuStackPointer;
        EXPECT_EQ(Pick(row.picker), 0);
        // Pick returns the low byte alone; a refusal must clear the whole of A.
        EXPECT_EQ(EmuGetA(), 0);
        EXPECT_EQ(EmuStackPointer, stack);
        EXPECT_EQ(emu::PullRaw<8>(), 0xFFu);
        EXPECT_EQ(B(kCandidateCount), 4);
    }
}

// The argument is 0 here as well, so A cannot tell a refusal from success. The command left on the
// stack and the unchanged candidate count do.
TEST_F(ArgumentTest, Command03IsAllowedFrom16) {
    SetB(0x02001CF6, 16);
    SetB(kCandidateCount, 5);
    emu::Push<8>(0x03);
    EXPECT_EQ(Pick(BtlPickArgForCommand03), 0);
    EXPECT_EQ(emu::PullRaw<8>(), 0x03u);
    EXPECT_EQ(B(kCandidateCount), 5);
}

TEST_F(ArgumentTest, Command07DrawsUpToItsBound) {
    // Bit 1 is set in the high byte alone, which is enough.
    SetB(0x02003BA5 + kMember, 0x02);
    SetB(0x02002020, 0);
    for (uint8_t value : {0x00, 0x80, 0xFF}) EXPECT_EQ(Pick(BtlPickArgForCommand07, {Byte(value)}), 0x55);
    // The draw is made below the stored byte plus 1. For 0xFF that sum wraps to 0 and the draw
    // gives 0, hence the base argument 0x55; for 2 it is below 3, and a draw of 2 gives 0x57.
    SetB(0x02002020, 0xFF);  // a bound of 0x100 in 8 bits: a draw below 0
    EXPECT_EQ(Pick(BtlPickArgForCommand07, {Byte(0xFF)}), 0x55);
    SetB(0x02002020, 2);
    EXPECT_EQ(Pick(BtlPickArgForCommand07, {Below(3, 2)}), 0x57);
}

TEST_F(ArgumentTest, MaskCommandsTakeARandomBitNumber) {
    // 0x24 has bits 2 and 5. The draw chooses between them, and the bit number is added to 0xA3:
    // 0xA5 or 0xA8.
    SetB(0x02003A9B, 0x24);
    EXPECT_EQ(Pick(BtlPickArgForCommand09, {Below(2, 0)}), 0xA5);
    EXPECT_EQ(Pick(BtlPickArgForCommand09, {Below(2, 1)}), 0xA8);
    SetB(0x02003A9B, 0);
    EXPECT_EQ(Pick(BtlPickArgForCommand09), 0xA3) << "an empty mask draws nothing";
    SetB(0x02001D28, 0x80);
    // The one set bit is 7, and 0x64 is 0x5D plus 7.
    EXPECT_EQ(Pick(BtlPickArgForCommand0A, {Below(1, 0)}), 0x64);
    EXPECT_EQ(Pick(BtlPickArgForCommand1D, {Below(3, 2)}), 0x85);
}

TEST_F(ArgumentTest, Command13ThresholdsAndItsKindChosenOnce) {
    PlantCommand13Arguments(2, {0xA0, 0xA1, 0xA2, 0xA3});
    SetB(0x020032E1 + kMember, 2);
    // The pairs sit on both sides of each threshold. Of the 256 byte values, 16 give index 3, 32
    // give index 2, 96 give index 1 and the remaining 112 give index 0.
    const uint8_t cases[][2] = {{0x0F, 3}, {0x10, 2}, {0x2F, 2}, {0x30, 1}, {0x8F, 1}, {0x90, 0}, {0xFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(Pick(BtlPickArgForCommand13, {Byte(c[0])}), 0xA0 + c[1]) << int{c[0]};

    PlantCommand13Arguments(3, {0xB0, 0xB1, 0xB2, 0xB3});
    // 0xFF means no kind has been chosen yet. The kind is then drawn as a bit number from the
    // mask, here bit 3, before the threshold draw, so the order of the two planted draws matters.
    SetB(0x020032E1 + kMember, 0xFF);
    SetB(0x02001D4C, 0x08);
    EXPECT_EQ(Pick(BtlPickArgForCommand13, {Below(1, 0), Byte(0x90)}), 0xB0);
    EXPECT_EQ(B(0x020032E1 + kMember), 3);
    // The mask now offers kind 0, but the stored 3 is used and a single draw is made.
    SetB(0x02001D4C, 0x01);
    EXPECT_EQ(Pick(BtlPickArgForCommand13, {Byte(0x0F)}), 0xB3) << "the kind stays once chosen";
}

TEST_F(ArgumentTest, Command10PairsAndTheirKinds) {
    PlantCommand10Arguments(1, 0x70, 0x71);
    SetB(0x020033A8 + kMember, 1);
    // A stray value is planted to show that the pick clears this byte.
    SetB(0x020033A9 + kMember, 0x5A);
    EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(1)}), 0x71);
    EXPECT_EQ(B(0x020033A9 + kMember), 0);
    EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(0)}), 0x70);
    // Bit 13 or bit 1 of the member's status word at 0x02003EE4 keeps the first pair.
    for (uint16_t bit : {uint16_t{0x2000}, uint16_t{0x0002}}) {
        SetW(0x02003EE4 + kMember, bit);
        // The carry is still drawn although the status decides the result, so the random sequence
        // advances as it does without the status.
        EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(1)}), 0x70) << bit;
        SetW(0x02003EE4 + kMember + 2, bit);
        SetW(0x02003EE4 + kMember, 0);
        EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(1)}), 0x71) << "another member's bit: " << bit;
        SetW(0x02003EE4 + kMember + 2, 0);
    }
}

// An unchosen kind is the k-th entry of the list (k drawn below the count, plus 1); a
// list that ends first stores kind 0, but that call reads the pair of the terminator 0xFF.
TEST_F(ArgumentTest, Command10KindIsDrawnFromItsList) {
    struct Row {
        uint8_t second, count;
        Draw draw;
        bool carry;
        uint8_t kind, argument;
    };
    // The three pairs differ, so the argument shows which kind was used to read the table,
    // separately from the kind that is stored.
    PlantCommand10Arguments(0, 0x60, 0x61);
    PlantCommand10Arguments(9, 0x90, 0x91);
    PlantCommand10Arguments(0xFF, 0xEE, 0xEF);
    const Row rows[] = {{0x09, 2, Below(2, 1), false, 9, 0x90}, {0xFF, 3, Below(3, 2), true, 0, 0xEF}};
    for (const Row& row : rows) {
        SetB(0x020033A8 + kMember, 0xFF);
        SetB(0x0200261E, 0x05);
        // In the first row k is 1 + 1 = 2, which is this entry, 9. In the second, this entry is
        // already the terminator and k = 3 is never reached.
        SetB(0x0200261F, row.second);
        SetB(0x02002620, 0xFF);
        SetB(0x02003A9A, row.count);
        EXPECT_EQ(Pick(BtlPickArgForCommand10, {row.draw, Carry(row.carry)}), row.argument);
        EXPECT_EQ(B(0x020033A8 + kMember), row.kind);
    }
}

TEST_F(ArgumentTest, Command10SecondArgumentHidesStatusBitsWhileTheDisplayAsks) {
    PlantCommand10Arguments(1, 0x70, 0x71);
    SetB(0x020033A8 + kMember, 1);
    SetW(0x0200331C + kMember, 0x2042);
    SetW(0x02003A36, 1);
    EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(1)}), 0x71);
    // 0x2042 loses 0x2002, which is bits 13 and 1, and keeps 0x0040.
    EXPECT_EQ(W(0x0200331C + kMember), 0x0040);
    // Asking for no suppression brings the hidden bits back, which the checks below need as their
    // starting state.
    GfxSuppressBattlerStatusBits(kMember / 2, 0);
    EXPECT_EQ(W(0x0200331C + kMember), 0x2042);

    EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(0)}), 0x70);
    EXPECT_EQ(W(0x0200331C + kMember), 0x2042) << "not for the first argument";
    SetW(0x02003A36, 0);
    EXPECT_EQ(Pick(BtlPickArgForCommand10, {Carry(1)}), 0x71);
    EXPECT_EQ(W(0x0200331C + kMember), 0x2042) << "not without the condition";
}

TEST_F(ArgumentTest, RegisterContracts) {
    SetB(kMainCount, 1);
    SetB(kList + 4, 0x33);
    // The command pickers are bypassed here, so the list pointer that BtlPickListedArgument works
    // from has to be planted by hand.
    SetW(0x020000EE, kListPointer);
    CallUnderContract(BtlPickListedArgument, {0x01FC, 0x0E, kMember},
                      Contract().Reads(battletest::kA).Keeps(battletest::kXLo | battletest::kYLo)
                          .Undefined(battletest::kAHi | battletest::kCarry));
    EXPECT_EQ(EmuGetA() & 0xFF, 0x33);
    // With a kind already set there is no kind draw. Code calling the pickers for commands 13 and
    // 10 must not count on Y afterwards, and may count on carry just after the latter.
    SetB(0x020032E1 + kMember, 0);
    CallUnderContract(BtlPickArgForCommand13, {0, 0x0E, kMember},
                      Contract().Reads(battletest::kYLo).Keeps(battletest::kXLo)
                          .Undefined(battletest::kAHi | battletest::kY | battletest::kCarry));
    SetB(0x020033A8 + kMember, 0);
    CallUnderContract(BtlPickArgForCommand10, {0, 0x0E, kMember},
                      Contract().Reads(battletest::kYLo).Keeps(battletest::kXLo | battletest::kCarry)
                          .Undefined(battletest::kAHi | battletest::kY));
}

}  // namespace

}  // namespace command_arguments_test
