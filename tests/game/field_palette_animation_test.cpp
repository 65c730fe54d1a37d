// Palette animation of the field: the step timer, rotation, brightness pulse and colour
// frames of the two animation records, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "field_rules_support.h"
#include "support/rom_image.h"
#include "game/field/field_game.h"

namespace field_palette_animation_test {

namespace {

constexpr uint32_t kSwitch = 0x0200053A;
constexpr uint32_t kRecord0 = 0x020010E7;
constexpr uint32_t kRecord1 = 0x020010EF;
constexpr uint32_t kReference = 0x02007200;
constexpr uint32_t kCurrent = 0x02007400;
constexpr uint32_t kColourTable = 0x0879F000;

class PaletteAnimationTest : public FieldRulesTest {
protected:
    // kind, step limit and the range (first colour, colour count).
    static void SetRecord(uint32_t record, uint8_t period, uint8_t kind, uint8_t limit, uint32_t firstColour,
                          uint32_t colours, uint16_t tableOffset = 0) {
        SetB(record + 0, 0);
        SetB(record + 1, period);
        SetB(record + 2, 0);
        SetB(record + 3, static_cast<uint8_t>(kind << 4 | (limit & 0x0F)));
        SetB(record + 4, firstColour * 2);
        SetB(record + 5, (colours - 1) * 2);
        SetW(record + 6, tableOffset);
    }
    static std::vector<uint16_t> Colours(uint32_t base, uint32_t first, uint32_t n) {
        std::vector<uint16_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(W(base + 2 * (first + i)));
        return out;
    }
    void SetUp() override {
        FieldRulesTest::SetUp();
        SetB(kSwitch, 1);
    }
};

TEST_F(PaletteAnimationTest, StepCycleAnswersZeroOnceEveryPeriodTimesLimitFrames) {
    struct Case {
        uint8_t period, limit;
        int cycle;  // frames between answers of 0
    } const cases[] = {{1, 1, 1}, {3, 4, 12}, {2, 0, 512}, {0, 1, 256}};
    for (const Case& c : cases) {
        SetRecord(kRecord0, c.period, 0, c.limit, 0, 1);
        std::vector<int> zeros;
        for (int frame = 1; frame <= 2 * c.cycle; ++frame) {
            emu::Put<16>(emu::kY, 0);
            FldStepPaletteCycle();
            if (emu::Get<16>(emu::kA) == 0) zeros.push_back(frame);
        }
        EXPECT_EQ(zeros, (std::vector<int>{c.cycle, 2 * c.cycle})) << int(c.period) << "/" << int(c.limit);
    }
}

TEST_F(PaletteAnimationTest, RotatingRecordsTurnTheirRangeOnTheCycle) {
    // Period 1 / limit 1: every frame; period 3 / limit 4: every 12th frame.
    SetRecord(kRecord0, 1, 1, 1, 10, 3);
    SetRecord(kRecord1, 3, 1, 4, 20, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        SetW(kCurrent + 2 * (10 + i), 0xA + i);
        SetW(kCurrent + 2 * (20 + i), 0xA + i);
    }
    SetW(kCurrent + 2 * 9, 0x1111);
    SetW(kCurrent + 2 * 13, 0x2222);
    FldAnimatePalettes();
    EXPECT_EQ(Colours(kCurrent, 9, 5), (std::vector<uint16_t>{0x1111, 0xB, 0xC, 0xA, 0x2222}));
    EXPECT_EQ(Colours(kCurrent, 20, 3), (std::vector<uint16_t>{0xA, 0xB, 0xC}));
    EXPECT_EQ(W(0x0200001E), 0xA);  // the saved colour
    EXPECT_EQ(W(0x02000020), 24);   // the end offset
    for (int frame = 2; frame <= 12; ++frame) {
        FldAnimatePalettes();
        EXPECT_EQ(W(kCurrent + 2 * 20), frame == 12 ? 0xB : 0xA) << frame;
    }
    EXPECT_EQ(Colours(kCurrent, 20, 3), (std::vector<uint16_t>{0xB, 0xC, 0xA}));
    EXPECT_EQ(emu::Get<16>(emu::kY), 8u);
}

TEST_F(PaletteAnimationTest, PulseShowsTheBrightnessOfEachStep) {
    SetRecord(kRecord0, 3, 3, 4, 4, 2);
    SetW(kReference + 8, 0x7FFF);
    SetW(kReference + 10, 0x0421);
    std::vector<uint16_t> shown;
    for (int frame = 0; frame < 15; ++frame) {
        FldAnimatePalettes();
        if (frame % 3 == 0) shown.push_back(W(kCurrent + 8));
    }
    // Steps 0, 1, 2, 3, 0 after frames 1, 3, 6, 9, 12: brightness 0x70, 0x80, 0x90, 0xA0, 0x70.
    auto pulse = [](uint32_t m) {
        const uint32_t c = 31 * m / 256;
        return static_cast<uint16_t>(c | c << 5 | c << 10);
    };
    EXPECT_EQ(shown, (std::vector<uint16_t>{pulse(0x70), pulse(0x80), pulse(0x90), pulse(0xA0), pulse(0x70)}));
    EXPECT_EQ(pulse(0x70), 0x35AD);
    // The multiplier holds the last product: the 15th frame pulses at step 1 (0x80), and the
    // last component of the range is the green 1 of 0x0421 (operand 0x08).
    EXPECT_EQ(W(0x03007216), 0x08 * 0x80);
    EXPECT_EQ(B(0x03007202), 0x80);
    EXPECT_EQ(W(kCurrent + 10), 0);  // components of 1 scale to 0
    emu::Put<16>(emu::kA, 0xFFFF);
    emu::Put<16>(emu::kY, 0);
    FldPulsePaletteRange();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

TEST_F(PaletteAnimationTest, PulseKeepsTheStepOfALimitOfZeroInsideTheTable) {
    SetRecord(kRecord0, 1, 3, 0, 0, 1);
    SetW(kReference, 0x7FFF);
    SetB(kRecord0 + 2, 200);
    FldAnimatePalettes();
    // The last entry, 0x60: 31 x 0x60 / 256 = 11 in each component.
    EXPECT_EQ(W(kCurrent), 11 | 11 << 5 | 11 << 10);
}

TEST_F(PaletteAnimationTest, PulseOfALimitOfZeroWalksTheWholeBrightnessTable) {
    // Period 1: the step moves on every frame, from 255 to 0 on the first one. Green 31
    // (operand 0xF8) leaves 0xF8 x brightness in the multiplier's product.
    SetRecord(kRecord0, 1, 3, 0, 0, 1);
    SetB(kRecord0 + 2, 0xFF);
    SetW(kReference, 0x03E0);
    const uint8_t table[18] = {0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0,
                               0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x70, 0x60};
    for (uint32_t step = 0; step < 18; ++step) {
        FldAnimatePalettes();
        EXPECT_EQ(W(0x03007216), 0xF8 * table[step]) << step;
        EXPECT_EQ(W(kCurrent), ((0xF8 * table[step] >> 8) & 0xF8) << 2) << step;
    }
}

TEST_F(PaletteAnimationTest, CopyFramesComeFromTheColourTableEveryFrame) {
    RomImageSandbox rom;
    for (uint32_t i = 0; i < 64; ++i) EmuMemory::Rom()[kColourTable - 0x08000000 + 0x40 + i] = 0x80 + i;
    SetRecord(kRecord1, 2, 2, 2, 8, 2, 0x40);
    FldAnimatePalettes();  // step 0: table offset 0x40
    EXPECT_EQ(Colours(kCurrent, 8, 3), (std::vector<uint16_t>{0x8180, 0x8382, 0}));
    FldAnimatePalettes();  // step 1: 32 bytes on
    EXPECT_EQ(Colours(kCurrent, 8, 2), (std::vector<uint16_t>{0xA1A0, 0xA3A2}));
    EXPECT_EQ(W(0x0200002A), 0x7410);
    EXPECT_EQ(B(0x0200002C), 0x7E);
}

TEST_F(PaletteAnimationTest, OffRecordsKindsFourToSevenAndTheSwitchLeaveEverythingAlone) {
    SetRecord(kRecord0, 1, 1, 1, 0, 3);
    SetB(kRecord0 + 3, 0x80 | 0x11);
    SetB(kRecord0 + 0, 5);
    SetRecord(kRecord1, 1, 4, 1, 0, 3);
    SetW(kCurrent, 0xA);
    SetW(kCurrent + 2, 0xB);
    FldAnimatePalettes();
    EXPECT_EQ(B(kRecord0), 5);
    EXPECT_EQ(B(kRecord1), 0);
    EXPECT_EQ(W(kCurrent), 0xA);
    SetRecord(kRecord0, 1, 1, 1, 0, 3);
    SetB(kSwitch, 0);
    FldAnimatePalettes();
    EXPECT_EQ(B(kRecord0), 0);
    EXPECT_EQ(W(kCurrent), 0xA);
}

TEST_F(PaletteAnimationTest, RecordZeroRunsBeforeRecordOne) {
    // Record 0 rotates colours 0-1, record 1 then pulses colour 0 from the reference: the
    // pulse wins only if it runs second.
    SetRecord(kRecord0, 1, 1, 1, 0, 2);
    SetRecord(kRecord1, 1, 3, 4, 0, 1);
    SetW(kCurrent, 0x1234);
    SetW(kCurrent + 2, 0x0001);
    SetW(kReference, 0x7FFF);
    FldAnimatePalettes();
    EXPECT_EQ(W(kCurrent + 2), 0x1234);
    EXPECT_EQ(W(kCurrent), 15 | 15 << 5 | 15 << 10);  // step 1 (0x80) after record 1's first frame
}

TEST_F(PaletteAnimationTest, OddSpansStayInsideHalfThePalette) {
    // Span 0xFF: 128 colours at most; nothing past them changes.
    SetRecord(kRecord0, 1, 1, 1, 0, 1);
    SetB(kRecord0 + 5, 0xFF);
    for (uint32_t i = 0; i < 130; ++i) SetW(kCurrent + 2 * i, i);
    SetW(0x02007600, 0x5555);
    FldAnimatePalettes();
    EXPECT_EQ(W(kCurrent), 1);
    EXPECT_EQ(W(kCurrent + 2 * 127), 0);
    EXPECT_EQ(W(kCurrent + 2 * 128), 128);
    SetRecord(kRecord0, 1, 3, 1, 0, 1);
    SetB(kRecord0 + 5, 0xFF);
    SetRecord(kRecord1, 1, 2, 1, 0, 1);
    SetB(kRecord1 + 5, 0xFF);
    FldAnimatePalettes();
    EXPECT_EQ(W(kCurrent + 2 * 128), 128);
    EXPECT_EQ(W(0x02007600), 0x5555);
}

}  // namespace

}  // namespace field_palette_animation_test
