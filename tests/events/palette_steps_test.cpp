// The colour arithmetic of the palette commands: the colour byte's decoding, the seven
// palette operations on both halves, and the start of the fixed-colour tint.
#include <vector>

#include "event_test_support.h"
#include "game/events/palette_commands.h"
#include "machine/cpu_ops.h"

namespace palette_steps_test {

namespace {

constexpr uint32_t kReference = 0x02007200;
constexpr uint32_t kCurrent = 0x02007400;

// Fixture that calls the colour routines directly, without a script. A test therefore has to
// supply what a command would have prepared: the decoded targets and the range bytes.
class PaletteSteps : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        EmuMapWrite16(0x02000002, 0xFFFF);
    }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    // Puts the colour byte where the decoder reads it. The targets it leaves in work RAM are the
    // input of the raise, lower and subtract operations, so it must run before them.
    static void Decode(uint8_t colour) {
        EmuMapWriteByte(0x020000EB, colour);
        EvtDecodeColourArgument();
    }
    // Takes byte offsets within a half, not colour numbers: colour 8 is 0x10. The end is
    // exclusive.
    static void Range(uint8_t start, uint8_t end) {
        EmuMapWriteByte(0x020000DF, start);
        EmuMapWriteByte(0x020000E0, end);
    }
    // Red fills the low five bits, then green, then blue, so (4, 4, 4) is 0x1084. The components
    // are not masked and must stay within 0 to 31.
    static uint16_t Colour(uint32_t red, uint32_t green, uint32_t blue) {
        return static_cast<uint16_t>(red | green << 5 | blue << 10);
    }
};

// Bits 4, 3 and 2 select red, green and blue, and the low two bits give the level, with 4, 8, 16
// and 31 for levels 0 to 3. Indexes 4 and 7 invert the result: 0x9C has level 0, so 31 - 4 = 27.
// Green is stored shifted by 5, 0x360, and blue by 2, 0x6C, its place in the colour word's high
// byte.
TEST_F(PaletteSteps, DecodeGivesTargetsInTheUnitsOfTheColourWord) {
    struct Case {
        uint8_t colour;
        uint8_t red, blue;
        uint16_t green;
        uint32_t index;
    } const cases[] = {
        {0x3F, 31, 0x7C, 0x3E0, 1},  // level 3, all components
        {0x80, 31, 0x7C, 0x3E0, 4},  // nothing selected, inverted
        {0x9C, 27, 0x6C, 0x360, 4},  // level 0, all components, inverted
        {0x11, 8, 0, 0, 0},          // level 1, red only
        {0x4A, 0, 0, 0x200, 2},      // level 2, green only
        {0xE5, 0x1F, 0x5C, 0x3E0, 7},
    };
    for (const Case& c : cases) {
        EmuMapWrite16(0x02000020, 0xFFFF);  // both bytes of the green target are cleared
        Decode(c.colour);
        EXPECT_EQ(Byte(0x0200001A), c.red) << std::hex << int(c.colour);
        EXPECT_EQ(Byte(0x0200001B), c.blue) << std::hex << int(c.colour);
        EXPECT_EQ(W(0x02000020), c.green) << std::hex << int(c.colour);
        // The decoder also returns the operation index, the top three bits of the colour byte, in
        // the accumulator.
        EXPECT_EQ(emu::Get<16>(emu::kA), c.index);
    }
}

// One colour through each operation: {target red, blue, green}, current, reference, result.
TEST_F(PaletteSteps, EachOperationStepsEveryComponentOnBothHalves) {
    using Op = void (*)();
    // Raising and lowering move a component by one and stop at the limit. Subtracting takes away
    // the target plus 4, down to 0: colour byte 0x10 gives red a target of 4 and the others 0, so
    // (31, 20, 3) becomes (23, 16, 0).
    struct Case {
        const char* what;
        Op first, second;
        uint8_t colour;  // decoded for the targets
        uint16_t current, reference, expected;
    } const cases[] = {
        {"raise to target", EvtPaletteRaiseToTarget, EvtPaletteRaiseToTargetSecondHalf, 0x3F, Colour(3, 3, 3), 0,
         Colour(4, 4, 4)},
        {"raise: red above its target stays", EvtPaletteRaiseToTarget, EvtPaletteRaiseToTargetSecondHalf, 0x1C,
         Colour(9, 3, 3), 0, Colour(9, 4, 4)},
        {"fill white", EvtPaletteFillWhite, EvtPaletteFillWhiteSecondHalf, 0x00, Colour(1, 2, 3), 0, 0x7FFF},
        {"lower to reference", EvtPaletteLowerToReference, EvtPaletteLowerToReferenceSecondHalf, 0,
         Colour(10, 6, 5), Colour(8, 5, 5), Colour(9, 5, 5)},
        {"lower: below the reference stays", EvtPaletteLowerToReference, EvtPaletteLowerToReferenceSecondHalf, 0,
         Colour(2, 2, 2), Colour(8, 8, 8), Colour(2, 2, 2)},
        {"lower to target", EvtPaletteLowerToTarget, EvtPaletteLowerToTargetSecondHalf, 0x11, Colour(8, 8, 1), 0,
         Colour(8, 7, 0)},
        {"subtract target", EvtPaletteSubtractTarget, EvtPaletteSubtractTargetSecondHalf, 0x10,
         Colour(31, 20, 3), 0, Colour(31 - 8, 16, 0)},
        {"subtract: level 3 empties the component", EvtPaletteSubtractTarget, EvtPaletteSubtractTargetSecondHalf,
         0x0B, Colour(5, 31, 5), 0, Colour(1, 0, 1)},
        {"raise to reference", EvtPaletteRaiseToReference, EvtPaletteRaiseToReferenceSecondHalf, 0,
         Colour(3, 9, 7), Colour(4, 9, 9), Colour(4, 9, 8)},
        {"raise: above the reference stays", EvtPaletteRaiseToReference, EvtPaletteRaiseToReferenceSecondHalf, 0,
         Colour(20, 20, 20), Colour(4, 4, 4), Colour(20, 20, 20)},
    };
    for (int half = 0; half < 2; ++half)
        for (const Case& c : cases) {
            // Offset 0x10 is colour 8 in the first half and colour 136 in the second. The range
            // bytes stay the same for both, because each routine adds its own half.
            const uint32_t at = 0x100 * half + 0x10;
            Decode(c.colour);
            SetW(kCurrent + at, c.current | 0x8000);  // bit 15 is dropped
            SetW(kReference + at, c.reference);
            // This neighbour sits at offset 0x12, the exclusive end, so it must not be touched.
            SetW(kCurrent + at + 2, Colour(1, 1, 1));
            SetW(kCurrent + (0x100 - at) + 0x10, 0x1234);  // the same offset in the other half
            Range(0x10, 0x12);
            (half == 0 ? c.first : c.second)();
            EXPECT_EQ(W(kCurrent + at), c.expected) << c.what << " half " << half;
            EXPECT_EQ(W(kCurrent + at + 2), Colour(1, 1, 1)) << c.what;  // outside the range
            EXPECT_EQ(W(kCurrent + (0x100 - at) + 0x10), 0x1234) << c.what;
        }
}

// Equal limits mean the whole half, not nothing. Otherwise the count is the difference halved,
// (0xF0 - 0x08) / 2 = 116, and the offset wraps within the half: 0xFE to 0x02 covers colour 127
// and then colour 0.
TEST_F(PaletteSteps, RangesCountWithinAHalfAndCoverItWhenStartEqualsEnd) {
    struct Case {
        uint8_t start, end;
        uint32_t first, count;
    } const cases[] = {{0, 0, 0, 128}, {0x08, 0xF0, 4, 116}, {0x20, 0x20, 0, 128}, {0xFE, 0x02, 127, 2}};
    for (const Case& c : cases)
        for (int half = 0; half < 2; ++half) {
            for (uint32_t i = 0; i < 256; ++i) SetW(kCurrent + 2 * i, 0);
            Range(c.start, c.end);
            (half == 0 ? EvtPaletteFillWhite : EvtPaletteFillWhiteSecondHalf)();
            uint32_t white = 0;
            // White is counted over both halves, so a colour written outside the intended half
            // would raise the total.
            for (uint32_t i = 0; i < 256; ++i) white += W(kCurrent + 2 * i) == 0x7FFF;
            EXPECT_EQ(white, c.count) << int(c.start) << "-" << int(c.end);
            EXPECT_EQ(W(kCurrent + 2 * (128 * half + c.first)), 0x7FFF);
            EXPECT_EQ(W(kCurrent + 2 * (128 * (1 - half) + c.first)), 0);
        }
}

TEST_F(PaletteSteps, AnOddRangePairStaysInsideTheHalf) {
    // An odd start would split colours and reach one byte past the half; an end that the
    // even offsets never meet would run on through work RAM.
    for (uint8_t start : {0x01, 0x00}) {
        // A guard directly behind the second half.
        SetW(0x02007600, 0x4321);
        SetW(0x02007500, 0);
        Range(start, 0x01);
        EvtPaletteFillWhiteSecondHalf();
        EXPECT_EQ(W(0x02007600), 0x4321);
        // The first and the last colour of the half are both fully white: an odd pair covers the
        // whole half with its colours still aligned.
        EXPECT_EQ(W(0x02007500), 0x7FFF);
        EXPECT_EQ(W(0x020075FE), 0x7FFF);
    }
}

TEST_F(PaletteSteps, RestoreCopiesTheWholeHalfWhateverTheRange) {
    for (uint32_t i = 0; i < 256; ++i) {
        // Every reference colour is different, so a copy to the wrong place cannot pass.
        SetW(kReference + 2 * i, 0x1000 + i);
        SetW(kCurrent + 2 * i, 0);
    }
    // A one-colour range that the restore must ignore.
    Range(0x40, 0x42);
    EvtPaletteRestoreReference();
    EXPECT_EQ(W(kCurrent), 0x1000);
    EXPECT_EQ(W(kCurrent + 2 * 127), 0x1000 + 127);
    // The first half's restore stops at colour 127; the second half waits for its own routine.
    EXPECT_EQ(W(kCurrent + 2 * 128), 0);
    EvtPaletteRestoreReferenceSecondHalf();
    EXPECT_EQ(W(kCurrent + 2 * 128), 0x1000 + 128);
    EXPECT_EQ(W(kCurrent + 2 * 255), 0x1000 + 255);
}

// The target keeps the top three bits of the tint byte, and its low two bits 0, 1, 2 and 3 give
// 0x03, 0x17, 0x0B and 0x1F. So 0x47 is 0x40 with 0x1F, or 0x5F. In these cases the speed is 0x80
// plus the highest set bit of the middle three: 001 gives 0x81, 011 gives 0x82, 110 gives 0x84.
TEST_F(PaletteSteps, TintStartsSaveTheModesAndSetTargetAndSpeed) {
    struct Case {
        uint8_t tint;
        bool subtract;
        uint8_t target, speed, mode;
    } const cases[] = {
        {0x47, false, 0x5F, 0x81, 0x41},
        {0x47, true, 0x5F, 0x81, 0xC1},
        {0xB8, false, 0xA3, 0x84, 0x41},
        {0x12, true, 0x0B, 0x84, 0xC1},
        {0x0D, false, 0x17, 0x82, 0x41},
    };
    for (const Case& c : cases) {
        EmuMapWriteByte(0x0200004E, 0x41);
        EmuMapWriteByte(0x02000052, 0x33);
        // A tint level is already present, yet the routine starts over and sets it to 0. Choosing
        // to let a running tint fall instead is not done at this level.
        EmuMapWriteByte(0x0200004D, 0x77);
        emu::Put<16>(emu::kA, c.tint);
        (c.subtract ? EvtStartTintSubtract : EvtStartTintAdd)();
        EXPECT_EQ(Byte(0x02000054), c.target) << std::hex << int(c.tint);
        EXPECT_EQ(Byte(0x0200004B), c.speed) << std::hex << int(c.tint);
        // Subtracting differs from adding only in bit 7 of the mode, which turns 0x41 into 0xC1.
        EXPECT_EQ(Byte(0x0200004E), c.mode);
        EXPECT_EQ(Byte(0x0200004F), 0x41);  // the mode from before the tint
        EXPECT_EQ(Byte(0x02000053), 0x33);
        EXPECT_EQ(Byte(0x0200004D), 0);
    }
}

}  // namespace

}  // namespace palette_steps_test
