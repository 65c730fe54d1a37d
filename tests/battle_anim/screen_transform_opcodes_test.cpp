// The line-table and transform opcodes run from assembled scripts: random line offsets,
// the stretch, the window letterbox, the colour gradient, the falling lines, the line ramp,
// the line fill and the rotating matrix, each checked in the tables it writes and at the
// table's ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/wram.h"
#include "native/random_table.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace screen_transform_opcodes_test {

using namespace anim_command_driver;
using anim_script_assembler::AssembleAnimScript;

constexpr uint32_t kSlot = 0x30;  // slot 3
constexpr uint32_t kScript = 0x4000;
constexpr uint32_t kTableA = 0x020043F6;  // line offsets A: 151 entries of 4 bytes
constexpr uint32_t kTableB = 0x02004AF6;
constexpr uint32_t kWindowEdges = 0x020099F6;  // left, right; 4 bytes a line
constexpr uint32_t kColourBytes = 0x0200896B;  // 4 bytes a line
constexpr uint32_t kShifts = 0x02006383;       // 64 entries of 4 bytes
constexpr uint32_t kDelays = 0x020044F6, kSpeeds = 0x02004476;

class ScreenTransformOpcodes : public AnimOpcodeTest {
protected:
    void Run(std::initializer_list<std::string_view> lines, int commands = 1) {
        const auto script = AssembleAnimScript(lines);
        ASSERT_TRUE(script.ok()) << script.error;
        PlaceScript(kScript, script.bytes);
        SetPointer(kScript);
        for (int i = 0; i < commands; ++i) RunCommand0(kSlot);
    }
    static uint16_t RandomWord(uint32_t i) { return static_cast<uint16_t>(RandomTable[i] | RandomTable[i + 1] << 8); }
};

// With a zero count the amounts are 0: 0x56 stores the raw random words (negated 0), 0x50
// subtracts 1 for an unmirrored slot; a mirrored slot keeps the raw words for both. The
// operand of 0x50 is never read.
TEST_F(ScreenTransformOpcodes, RandomOffsetsFromACountOfZero) {
    struct Case { const char* line; uint32_t table; uint8_t flip; uint16_t less; };
    const Case cases[] = {
        {"op 56", kTableA, 0x00, 0}, {"op 56", kTableA, 0x40, 0},
        {"op 50 00", kTableB, 0x00, 1}, {"op 50 9C", kTableB, 0x00, 1}, {"op 50 00", kTableB, 0x40, 0},
    };
    for (const Case& c : cases) {
        SetB(wram::kAnimSlotFlip + kSlot, c.flip);
        Fill(c.table, 4 * 152, 0xEE);
        Run({c.line});
        for (uint32_t i = 0; i < 151; ++i)
            ASSERT_EQ(W(c.table + 4 * i), static_cast<uint16_t>(RandomWord(i) - c.less)) << c.line << " line " << i;
        EXPECT_EQ(W(c.table + 4 * 151), 0xEEEE) << c.line;  // entry 151 untouched
        EXPECT_EQ(W(c.table + 2), 0xEEEE) << c.line;        // second words untouched
    }
    EXPECT_EQ(W(0x02000014), 0);
}

// A nonzero count: a positive random word loses 2 w, a negative one 8 w (0x56 negates both
// for an unmirrored slot, so it adds them).
TEST_F(ScreenTransformOpcodes, RandomOffsetsScaleWithTheCount) {
    SetW(0x0200000E, 3);
    Run({"op 56"});
    for (uint32_t i = 0; i < 151; ++i) {
        const uint16_t r = RandomWord(i);
        ASSERT_EQ(W(kTableA + 4 * i), static_cast<uint16_t>(r + ((r & 0x8000) ? 24 : 6))) << i;
    }
}

// The stretch: lines below the count keep V, the rest fall one a line; the count steps on.
// A count outside 1-150 still writes the 151 lines only.
TEST_F(ScreenTransformOpcodes, StretchSlidesTheLinesAndStaysInsideTheTable) {
    SetW(0x02006487, 0x1234);  // H
    SetW(0x02006489, 0x0100);  // V
    Run({"op 55 00"});
    EXPECT_EQ(wram::kLineStretchCount.Get(), 32);

    for (uint16_t n : {uint16_t{32}, uint16_t{150}, uint16_t{0}, uint16_t{151}, uint16_t{0xFFFF}}) {
        Fill(kTableA, 4 * 152, 0xEE);
        wram::kLineStretchCount.Set(n);
        Run({"op 55 01"});
        for (uint32_t k = 0; k < 151; ++k) {
            const uint16_t expected = k < n ? 0x0100 : static_cast<uint16_t>(0x0100 - (k - n));
            ASSERT_EQ(W(kTableA + 4 * k + 2), expected) << "count " << n << " line " << k;
            ASSERT_EQ(W(kTableA + 4 * k), 0x1234) << "count " << n << " line " << k;
        }
        EXPECT_EQ(W(kTableA + 4 * 151), 0xEEEE) << n;
        EXPECT_EQ(W(kTableA + 4 * 151 + 2), 0xEEEE) << n;
        EXPECT_EQ(wram::kLineStretchCount.Get(), static_cast<uint16_t>(n + 1)) << n;
        EXPECT_EQ(PointerOffset(), kScript + 3);
    }
}

// The letterbox closes n lines from each end (the lower end mirrored from entry 151); n = 0
// opens 0-150 and leaves 151; n above 76 closes what 76 does and nothing beyond.
TEST_F(ScreenTransformOpcodes, WindowLetterbox) {
    struct Case { const char* line; uint32_t closed; };
    const Case cases[] = {{"op 59 00", 0}, {"op 59 01", 1}, {"op 59 20", 32}, {"op 59 4C", 76}, {"op 59 FF", 76}};
    for (const Case& c : cases) {
        Fill(kWindowEdges - 2, 4 * 153, 0xEE);
        wram::kBtlLineTableCopy.Set(4);
        Run({c.line});
        for (uint32_t k = 0; k <= 151; ++k) {
            const uint32_t fromEnd = std::min(k, 151 - k);
            uint16_t expected = fromEnd < c.closed ? 0x00FF : 0xF708;
            if (c.closed == 0 && k == 151) expected = 0xEEEE;
            ASSERT_EQ(W(kWindowEdges + 4 * k), expected) << c.line << " line " << k;
        }
        EXPECT_EQ(W(kWindowEdges + 4 * 152), 0xEEEE) << c.line;
        EXPECT_EQ(W(kWindowEdges - 2 + 4 * 76), 0xEEEE) << c.line;  // bytes 0-1 untouched
        EXPECT_EQ(wram::kBtlLineTableCopy.Get(), 5) << c.line;
        EXPECT_EQ(PointerOffset(), kScript + 3) << c.line;
        if (c.closed != 0) {
            EXPECT_EQ(W(0x02000010), 4 * c.closed) << c.line;
        }
    }
}

// The gradient: 0x80 + (i / 4 - level), at least 0x80, mirrored about line 76; entry 0
// 0xE0; the level accumulates with wrap and a level above 146 wraps into positive values.
TEST_F(ScreenTransformOpcodes, ColourGradient) {
    wram::kColourLinePhase.Set(0xFF);
    Run({"op 5F 00"});
    EXPECT_EQ(B(kColourBytes), 0xE0);
    for (uint32_t i = 0; i < 76; ++i) {
        ASSERT_EQ(B(kColourBytes + 4 * (1 + i)), 0x80 + i / 4) << i;
        ASSERT_EQ(B(kColourBytes + 4 * (151 - i)), 0x80 + i / 4) << i;
    }
    EXPECT_EQ(wram::kColourLinePhase.Get(), 0);
    EXPECT_EQ(EmuGetX(), kSlot);

    wram::kColourLineLevel.Set(0x08);
    Run({"op 5F 02"});  // level 10
    EXPECT_EQ(wram::kColourLineLevel.Get(), 10);
    EXPECT_EQ(B(kColourBytes + 4 * 1), 0x80);            // i = 0: below 0
    EXPECT_EQ(B(kColourBytes + 4 * 45), 0x81);           // i = 44: 11 - 10
    EXPECT_EQ(B(kColourBytes + 4 * 76), 0x80 + 18 - 10);  // i = 75

    wram::kColourLineLevel.Set(0xF0);
    Run({"op 5F 20"});  // level 0x10 after the wrap
    EXPECT_EQ(wram::kColourLineLevel.Get(), 0x10);
    EXPECT_EQ(B(kColourBytes + 4 * 76), 0x82);

    wram::kColourLineLevel.Set(0xA0);  // (0 - 0xA0) & 0xFF = 0x60: positive
    Run({"op 5F 00"});
    EXPECT_EQ(B(kColourBytes + 4 * 1), 0xE0);
}

// Falling lines: the seed gives each line a delay from the random table; a step counts the
// delay down or, at 0, lowers the speed by 8 and moves the line by it (-8, then -16); the
// clearing zeroes delays, speeds and the first 32 line shifts.
TEST_F(ScreenTransformOpcodes, FallingLines) {
    Fill(kSpeeds, 4 * 64, 0x11);
    Run({"op 5B"});
    for (uint32_t k = 0; k < 32; ++k) {
        ASSERT_EQ(W(kDelays + 4 * k), RandomTable[4 * k] & 31) << k;
        ASSERT_EQ(W(kSpeeds + 4 * k), 0) << k;
    }
    SetW(kDelays, 0);
    SetW(kDelays + 4, 2);
    SetW(kShifts, 100);
    SetW(kShifts + 4, 100);
    Run({"op 5A", "op 5A"}, 2);
    EXPECT_EQ(W(kShifts), 100 - 8 - 16);
    EXPECT_EQ(W(kSpeeds), static_cast<uint16_t>(-16));
    EXPECT_EQ(W(kShifts + 4), 100);
    EXPECT_EQ(W(kDelays + 4), 0);

    Fill(kShifts, 256, 0x22);
    Run({"op 5C"});
    for (uint32_t i = 0; i < 128; ++i) {
        ASSERT_EQ(B(kDelays + i), 0) << i;
        ASSERT_EQ(B(kSpeeds + i), 0) << i;
        ASSERT_EQ(B(kShifts + i), 0) << i;
    }
    EXPECT_EQ(B(kShifts + 128), 0x22);
}

// The ramp adds the accumulator's whole part before each step: a step of 1.5 adds 0, 1, 3,
// 4, 6 ...; the byte above the accumulator adds 256 a line.
TEST_F(ScreenTransformOpcodes, LineRamp) {
    SetW(0x02000026, 0x0180);
    SetB(0x02000024, 0x00);
    Run({"op 6E"});
    for (uint32_t k = 0; k < 64; ++k) ASSERT_EQ(W(kShifts + 4 * k), (k * 3) / 2) << k;

    Fill(kShifts, 256, 0);
    SetW(0x02000026, 0);
    SetB(0x02000024, 0x02);
    Run({"op 6E"});
    for (uint32_t k = 0; k < 64; ++k) ASSERT_EQ(W(kShifts + 4 * k), 0x0200) << k;
}

// The fill: second word of entries B 0-31 = reference - screen line; 32 on untouched.
TEST_F(ScreenTransformOpcodes, LineTableBFill) {
    SetW(0x02007AF7, 0x0010);
    SetW(0x02007AFE, 0x0030);
    Fill(kTableB, 4 * 40, 0xEE);
    Run({"op 70"});
    for (uint32_t k = 0; k < 32; ++k) {
        ASSERT_EQ(W(kTableB + 4 * k + 2), 0xFFE0) << k;
        ASSERT_EQ(W(kTableB + 4 * k), 0xEEEE) << k;
    }
    EXPECT_EQ(W(kTableB + 4 * 32 + 2), 0xEEEE);
}

// The matrix: sine and cosine of -2 x count, scaled by the radius; the radius shrinks by 2
// and wraps.
TEST_F(ScreenTransformOpcodes, RotatingMatrix) {
    const int32_t peak = SineTable16[0x40];
    struct Case { uint8_t count; uint8_t radius; uint16_t a, b; uint8_t after; };
    const uint16_t m = static_cast<uint16_t>((peak * 0x80) >> 15);
    const Case cases[] = {
        {0x00, 0x80, 0, m, 0x7E},                                      // angle 0
        {0x20, 0x80, static_cast<uint16_t>(0x10000 - m), 0, 0x7E},    // angle 0xC0
        {0x00, 0x01, 0, static_cast<uint16_t>((peak * 1) >> 15), 0xFF},  // radius 1 wraps
    };
    for (const Case& c : cases) {
        SetW(0x0200000E, c.count);
        wram::kEffectMatrixRadius.Set(c.radius);
        Run({"op 5E"});
        EXPECT_EQ(W(0x0200E999), c.a) << int(c.count);
        EXPECT_EQ(W(0x0200E99B), c.b) << int(c.count);
        EXPECT_EQ(W(0x0200E99D), static_cast<uint16_t>(0x10000 - c.b)) << int(c.count);
        EXPECT_EQ(W(0x0200E99F), c.a) << int(c.count);
        EXPECT_EQ(wram::kEffectMatrixRadius.Get(), c.after) << int(c.count);
        EXPECT_EQ(B(0x02000012), (0x100 - 2 * c.count) & 0xFF) << int(c.count);
    }
}

}  // namespace screen_transform_opcodes_test
