// The battle display's shared routines: random draws, products and the scaled sine through
// the emulated multiplier, the sound request, subject and target codes, sprite priorities
// and the table fills, each with the registers it leaves.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/common_routines_fixture.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "native/random_table.h"

namespace common_display_routines_test {

using common_routines_fixture::AnimRoutinesTest;

// Each test loads the emulated registers and work RAM, calls one shared routine directly, and
// checks what it leaves. Arguments and results travel in A, X and the low work bytes from
// 0x02000000 up, so a register left at 0 or kept unchanged is checked like any other result.
// Several expectations of zero concern bytes that no test writes; they rest on the fixture having
// cleared work RAM.
constexpr uint32_t kRandomIndex = 0x02000072;
constexpr uint32_t kProduct = 0x03007216;
constexpr uint32_t kPartyAttr = 0x02006190;    // + 32 x figure
constexpr uint32_t kMonsterAttr = 0x020080B0;  // + 2 x monster
constexpr uint32_t kColourLines = 0x02008969;  // 151 entries of 4 bytes

// Reads the full 16 bits, so an expected 0 also catches a leftover high byte.
uint16_t A() { return static_cast<uint16_t>(emu::Get<16>(emu::kA)); }
uint16_t X() { return static_cast<uint16_t>(emu::Get<16>(emu::kX)); }

class CommonRoutines : public AnimRoutinesTest {};

TEST_F(CommonRoutines, RandomReadsAtTheIndexThenMovesItRoundAndKeepsX) {
    // Starting on the last entry checks two rules with one draw: the table is read before the
    // index moves, and the index is a single byte, so 0xFF steps to 0x00.
    SetB(kRandomIndex, 0xFF);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0x1234);
    BAnimRandom();
    EXPECT_EQ(A(), RandomTable[0xFF]);
    EXPECT_EQ(B(kRandomIndex), 0x00);
    EXPECT_EQ(X(), 0x1234);
    BAnimRandom();
    EXPECT_EQ(A(), RandomTable[0x00]) << "the first draw after index 0 is entry 0";
    EXPECT_EQ(B(kRandomIndex), 0x01);
}

TEST_F(CommonRoutines, ProductsGoThroughTheMultiplier) {
    // Both factors share A, one per byte: 0x0B is 11 and 0xFD is 253. The product stays in the
    // multiplier's result register while A comes back as 0.
    emu::Put<16>(emu::kA, 0xFD0B);  // 11 x 253
    BAnimMultiply8x8();
    EXPECT_EQ(W(kProduct), 11 * 253);
    EXPECT_EQ(A(), 0);

    // The byte at 0x22 times the word at 0x24 gives a 24-bit product in 0x26 to 0x28. The 0xAA
    // planted above it shows that the routine also clears 0x29, so a caller can read the result as
    // two whole words.
    SetB(0x02000022, 0xFF);
    SetW(0x02000024, 0xFFFF);
    SetB(0x02000029, 0xAA);
    BAnimMultiply8x16();
    EXPECT_EQ(W(0x02000026), 0xFF01);  // 255 x 65535 = 0xFEFF01
    EXPECT_EQ(B(0x02000028), 0xFE);
    EXPECT_EQ(B(0x02000029), 0x00);
}

TEST_F(CommonRoutines, ScaledSineRoundsTheNegativeHalfTowardsZeroFromOneStepLess) {
    struct Case { uint8_t angle; uint8_t amplitude; int16_t result; };
    // A full turn is 256 angles, so 64 is the peak and 192 the trough. For a negative sine the
    // magnitude is cut by one before scaling, the product is truncated and the sign put back: at
    // angle 160, 23169 x 200 / 65536 is 70.7, giving -70.
    const Case cases[] = {
        {64, 255, 254},   // 32767 x 255 x 2 / 65536
        {192, 255, -254}, // from 32766
        {0, 255, 0},      {128, 200, 0},
        {32, 100, 70},    // 23170 x 200 / 65536 = 70.7
        {160, 100, -70},  // from 23169
        {64, 0, 0},
    };
    for (const Case& c : cases) {
        SetW(0x02000024, 0xEE00u | c.amplitude);  // only the low byte is the amplitude
        emu::Put<16>(emu::kA, c.angle);
        BAnimScaledSine();
        EXPECT_EQ(static_cast<int16_t>(W(0x02000028)), c.result) << "angle " << int{c.angle};
        EXPECT_EQ(A(), 0);
        EXPECT_EQ(B(0x02000024), c.amplitude) << "the amplitude stays";
    }
}

TEST_F(CommonRoutines, SoundRequestFillsTheRequestAndCountsIt) {
    // The count starts at 1 so that the expected 2 proves an increment, not a fixed store. Of the
    // three request bytes, 0x2D comes from A and 0x54 from work byte 0x10, while no input here
    // carries 0x18.
    SetB(0x0200E9C1, 1);
    SetB(0x02000010, 0x54);
    emu::Put<16>(emu::kA, 0x002D);
    emu::Put<16>(emu::kX, 0x0130);
    BAnimRequestSoundEffect();
    EXPECT_EQ(B(0x0200E9BD), 0x18);
    EXPECT_EQ(B(0x0200E9BE), 0x2D);
    EXPECT_EQ(B(0x0200E9BF), 0x54);
    EXPECT_EQ(B(0x0200E9C1), 2);
    EXPECT_EQ(X(), 0x0130);
}

TEST_F(CommonRoutines, LowestBitIndexCountsFromTheStartAndStopsAtEight) {
    struct Case { uint8_t mask; uint16_t start; uint16_t result; };
    // The answer is the start plus the number of the lowest set bit, given up as 0 once the count
    // reaches 8. Mask 0x20 from 4 would be 4 + 5 = 9, hence 0. A result of 0 therefore does not
    // tell bit 0 from an empty mask.
    const Case cases[] = {
        {0x00, 0, 0}, {0x01, 0, 0}, {0x08, 0, 3}, {0x80, 0, 7},
        {0x02, 4, 5},  // counted on from the start
        {0x20, 4, 0},  // the count reaches 8 first
    };
    for (const Case& c : cases) {
        SetW(0x02000000, c.start);
        emu::Put<16>(emu::kA, c.mask);
        BAnimLowestBitIndex();
        EXPECT_EQ(A(), c.result) << "mask " << int{c.mask} << " from " << c.start;
    }
}

TEST_F(CommonRoutines, EffectSideNamesTheFirstMonsterTargetElseTheFirstPartyTarget) {
    struct Case { uint8_t party; uint8_t monsters; uint8_t code; };
    // A monster code is 0x84 plus the lowest bit number: 0x24 has bit 2 lowest, giving 0x86, and
    // the party mask beside it is ignored. A party code is the bare bit number. With both masks
    // empty the code is 0, the same as for party member 0.
    const Case cases[] = {{0x0F, 0x24, 0x86}, {0x08, 0x00, 0x03}, {0x00, 0x20, 0x89}, {0x00, 0x00, 0x00}};
    for (const Case& c : cases) {
        SetB(0x02006110, c.party);
        SetB(0x02006111, c.monsters);
        SetB(0x02000012, 0xEE);
        BAnimSelectEffectSide();
        EXPECT_EQ(B(0x02000012), c.code);
    }
}

TEST_F(CommonRoutines, CurrentSubjectFromTheHeadRecordOrTheRecordsSubjectBytes) {
    SetB(0x02002C6E, 0x93);  // only bit 7 of byte 0 counts
    SetB(0x02002C6F, 0x05);
    // Presetting the whole word shows that the high byte is cleared along with the low one.
    SetW(0x02000010, 0xFFFF);
    BAnimCurrentSubject();
    EXPECT_EQ(W(0x02000010), 0x0085);
    EXPECT_EQ(A(), 0x0085);

    // Alternate subject: bytes 14 and 15 of the record the record pointer is on.
    SetB(0x020062A3, 1);
    // The pointer word holds only the low 16 bits of the record's address. Byte 15 is a monster
    // mask, where bit 1 gives 0x84 + 1 = 0x85; byte 14 is a party mask, where bit 2 gives 2.
    SetW(0x02000078, 0x2C7E);
    SetB(0x02002C7E + 15, 0x02);
    BAnimCurrentSubject();
    EXPECT_EQ(W(0x02000010), 0x0085) << "monster 1";
    SetB(0x02002C7E + 14, 0x04);
    BAnimCurrentSubject();
    EXPECT_EQ(W(0x02000010), 0x0002) << "party bits come first";
}

TEST_F(CommonRoutines, FindEntryIndexTellsMemberZeroFromNoneOnlyByTheIndexByte) {
    const uint8_t ids[4] = {0x10, 0x20, 0x30, 0x10};
    for (uint32_t k = 0; k < 4; ++k) SetB(0x02002EC6 + 32 * k, ids[k]);
    struct Case { uint8_t value; uint16_t a; uint8_t index; };
    // The search takes the first match, so 0x10 answers 0 although entry 3 holds it too. A miss
    // leaves 0 in A as well; only the index byte, 4 for one past the last entry, shows it.
    const Case cases[] = {{0x30, 2, 2}, {0x10, 0, 0}, {0x99, 0, 4}};
    for (const Case& c : cases) {
        emu::Put<16>(emu::kA, c.value);
        BAnimFindEntryIndex();
        EXPECT_EQ(A(), c.a);
        EXPECT_EQ(B(0x02000012), c.index);
        EXPECT_EQ(B(0x02000010), c.value);
    }
}

TEST_F(CommonRoutines, PrioritiesSetEveryFigureAndNothingBeside) {
    BAnimRaiseSpritePriority();
    for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(B(kPartyAttr + 32 * f), 0x30);
    // Monster entries are two bytes apart and only the first of each pair is written; the odd
    // bytes must keep their cleared 0.
    for (uint32_t m = 0; m < 6; ++m) {
        EXPECT_EQ(B(kMonsterAttr + 2 * m), 0x31);
        EXPECT_EQ(B(kMonsterAttr + 2 * m + 1), 0x00);
    }
    BAnimLowerSpritePriority();
    for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(B(kPartyAttr + 32 * f), 0x20);
    for (uint32_t m = 0; m < 6; ++m) EXPECT_EQ(B(kMonsterAttr + 2 * m), 0x21);
    // First byte after the sixth monster entry, to catch a loop that runs one step too far.
    EXPECT_EQ(B(kMonsterAttr + 12), 0x00);
}

TEST_F(CommonRoutines, FlipFigureTogglesBitSixOfTheRecordTheByteOffsetReaches) {
    SetB(0x020061D1, 0x0F);
    emu::Put<16>(emu::kA, 2);
    BAnimFlipFigure();
    EXPECT_EQ(B(0x020061D1), 0x4F);
    // The record offset is figure x 32 kept in one byte: 10 x 32 = 320, less 256, is 64, the same
    // as 2 x 32. This call thus undoes the first toggle.
    emu::Put<16>(emu::kA, 10);  // 320 mod 256: figure 2's record
    BAnimFlipFigure();
    EXPECT_EQ(B(0x020061D1), 0x0F);
}

TEST_F(CommonRoutines, FigureOrderIsSortedOnlyWhileNoOrderWaits) {
    // A nonzero byte here means an order is still waiting, so the routine must return without
    // touching 0x020080BC. Only after the byte is set to 0 does a call build an order and raise it
    // to 1 again.
    SetB(0x02007ADF, 1);
    BAnimUpdateFigureOrder();
    EXPECT_EQ(B(0x02007ADF), 1);
    EXPECT_EQ(B(0x020080BC), 0x00);
    SetB(0x02007ADF, 0);
    BAnimUpdateFigureOrder();
    EXPECT_EQ(B(0x02007ADF), 1) << "one new order";
    EXPECT_EQ(B(0x020080BC), 0xFF);
}

TEST_F(CommonRoutines, FigureTablesFillEveryLineWordKeepTheColoursAndSetTheColourMath) {
    // Marks the second word of each entry, which the fill must step over. Entry 151, just past the
    // table, gets its own mark in the first word, where an overrun would write.
    for (uint32_t k = 0; k < 152; ++k) SetW(kColourLines + 4 * k + 2, 0xABCD);
    SetW(kColourLines + 4 * 151, 0x7777);
    SetW(0x02000010, 0x0212);
    emu::Put<16>(emu::kA, 0x0055);
    BAnimInitFigureTables();
    for (uint32_t k = 0; k < 151; ++k) {
        ASSERT_EQ(W(kColourLines + 4 * k), 0x0212) << "line " << k;
        ASSERT_EQ(W(kColourLines + 4 * k + 2), 0xABCD) << "line " << k;
    }
    EXPECT_EQ(W(kColourLines + 4 * 151), 0x7777) << "the table has 151 lines";
    EXPECT_EQ(B(0x02008962), 0x55);
    // The native colour-math set-up took the two argument bytes.
    EXPECT_EQ(EmuMapRead8(0x03007130), 0x12);
    EXPECT_EQ(EmuMapRead8(0x03007131), 0x02);
}

TEST_F(CommonRoutines, LineShiftTableIsClearedToItsEnd) {
    // One byte more than the 256 of the table is marked, so the last one shows whether clearing
    // stops in time.
    for (uint32_t i = 0; i < 257; ++i) SetB(0x02006383 + i, 0x5A);
    BAnimClearLineShiftTable();
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(B(0x02006383 + i), 0) << i;
    EXPECT_EQ(B(0x02006383 + 256), 0x5A);
}

}  // namespace common_display_routines_test
