// Palette arithmetic: colours darkened field by field with a floor of 0, runs of the palette
// copy blended into the work palette (bounded by the palettes' end), the sprite rows with the
// renderer's colour levels, and the monochrome run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "battle_anim/common_routines_fixture.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "render/battle_bg.h"
#include "render/sheet_upload.h"

namespace palette_arithmetic_test {

using common_routines_fixture::AnimRoutinesTest;

constexpr uint32_t kWork = 0x02007DD4;
constexpr uint32_t kCopy = 0x02007BD4;

uint16_t A() { return static_cast<uint16_t>(emu::Get<16>(emu::kA)); }
constexpr uint16_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

class PaletteArithmetic : public AnimRoutinesTest {
protected:
    static void Amounts(uint16_t r, uint16_t g, uint16_t b) {
        SetW(0x02000014, r);
        SetW(0x02000016, g);
        SetW(0x02000018, b);
    }
};

TEST_F(PaletteArithmetic, BlendColourTakesEachFieldDownToZero) {
    struct Case { uint16_t colour; uint16_t r, g, b; uint16_t result; };
    const Case cases[] = {
        {0x001F, 5, 0, 0, 0x001A},
        {0x001F, 0, 1, 0, 0x001F},        // green below 0 stays 0, red untouched
        {0x7FFF, 31, 31, 31, 0x0000},
        {0xFFFF, 0, 0, 0, 0x7FFF},        // bit 15 dropped
        {0x7FFF, 1, 2, 3, Rgb(30, 29, 28)},
        {Rgb(3, 10, 2), 0xFF24, 4, 9, Rgb(0, 6, 0)},  // only the low five bits of an amount
    };
    for (const Case& c : cases) {
        Amounts(c.r, c.g, c.b);
        BAnimPrepareBlend();
        emu::Put<16>(emu::kA, c.colour);
        BAnimBlendColour();
        EXPECT_EQ(A(), c.result) << std::hex << c.colour;
        EXPECT_EQ(W(0x0200002A), c.result);
    }
}

TEST_F(PaletteArithmetic, PrepareBlendPlacesTheAmountsInTheirFields) {
    SetW(0x02000026, 0xFFFF);
    Amounts(0x0045, 0x0003, 0x001F);
    BAnimPrepareBlend();
    EXPECT_EQ(W(0x02000022), 0x0005);
    EXPECT_EQ(W(0x02000024), 0x0060);
    EXPECT_EQ(W(0x02000026), 0x7C00);
}

TEST_F(PaletteArithmetic, BlendPaletteRecomputesTheRunFromTheCopy) {
    for (uint32_t n = 0; n < 8; ++n) {
        SetW(kCopy + 0x20 + 2 * n, 0x7FFF);
        SetW(kWork + 0x20 + 2 * n, 0x1234);
    }
    SetW(0x02000010, 0x22);
    SetB(0x02000012, 3);
    Amounts(1, 0, 0);
    BAnimBlendPalette();
    EXPECT_EQ(W(kWork + 0x20), 0x1234);
    for (uint32_t n = 1; n <= 3; ++n) EXPECT_EQ(W(kWork + 0x20 + 2 * n), 0x7FFE) << n;
    EXPECT_EQ(W(kWork + 0x28), 0x1234);
    EXPECT_EQ(A(), 0);
}

TEST_F(PaletteArithmetic, BlendPaletteWithNoColoursOrPastTheEndWritesNothingOutside) {
    SetW(kCopy + 0x1FE, 0x03E0);
    SetW(kWork + 0x1FE, 0x1111);
    SetW(kWork + 0x200, 0x2222);  // the first bytes after the work palette
    Amounts(0, 1, 0);
    SetW(0x02000010, 0x1FE);
    SetB(0x02000012, 0);
    BAnimBlendPalette();
    EXPECT_EQ(W(kWork + 0x1FE), 0x1111) << "a count of 0 blends nothing";
    SetB(0x02000012, 5);
    BAnimBlendPalette();
    EXPECT_EQ(W(kWork + 0x1FE), 0x03C0) << "the last colour";
    EXPECT_EQ(W(kWork + 0x200), 0x2222) << "the run stops at the palette's end";
}

TEST_F(PaletteArithmetic, SpritePalettesBlendColours80To127AndSetTheColourLevels) {
    for (uint32_t n = 79; n <= 128; ++n) {
        SetW(kCopy + 2 * n, 0x7FFF);
        SetW(kWork + 2 * n, 0x0000);
    }
    wram::kAnimCurrentSlot.Set(0x0130);
    Amounts(4, 0, 31);
    BAnimBlendSpritePalettes();
    EXPECT_EQ(W(kWork + 2 * 79), 0x0000);
    for (uint32_t n = 80; n <= 127; ++n) ASSERT_EQ(W(kWork + 2 * n), Rgb(27, 31, 0)) << n;
    EXPECT_EQ(W(kWork + 2 * 128), 0x0000);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x0130u);
    const BattleBgManager* m = GfxGetBattleBgManager();
    ASSERT_NE(m, nullptr);
    EXPECT_LT(m->screenMode, 0) << "subtracted";
    EXPECT_FLOAT_EQ(m->screenRed, 32 / 255.0f);
    EXPECT_FLOAT_EQ(m->screenGreen, 0.0f);
    EXPECT_FLOAT_EQ(m->screenBlue, 248 / 255.0f);
}

TEST_F(PaletteArithmetic, ScalePaletteMakesTheRunMonochromeAndStaysInsideThePalette) {
    const uint16_t colours[4] = {0x7FFF, 0x7C00, Rgb(31, 0, 31), Rgb(1, 1, 0)};
    for (uint32_t n = 0; n < 4; ++n) SetW(kWork + 0x10 + 2 * n, colours[n]);
    SetW(kWork + 0x18, 0x7FFF);
    SetW(0x02000018, 0x10);
    SetW(0x0200001A, 0x18);
    BAnimScalePalette();
    EXPECT_EQ(W(kWork + 0x10), 0x03FF);
    EXPECT_EQ(W(kWork + 0x12), 0x014A);
    EXPECT_EQ(W(kWork + 0x14), Rgb(20, 20, 0));
    EXPECT_EQ(W(kWork + 0x16), 0x0000) << "2 / 3 is 0";
    EXPECT_EQ(W(kWork + 0x18), 0x7FFF) << "the end is not part of the run";

    // A start at or past the end does nothing; an end past the palette stops at it.
    SetW(0x02000018, 0x18);
    BAnimScalePalette();
    EXPECT_EQ(W(kWork + 0x18), 0x7FFF);
    SetW(kWork + 0x1FE, 0x7FFF);
    SetW(kWork + 0x200, 0x7FFF);
    SetW(0x02000018, 0x1FE);
    SetW(0x0200001A, 0x0400);
    BAnimScalePalette();
    EXPECT_EQ(W(kWork + 0x1FE), 0x03FF);
    EXPECT_EQ(W(kWork + 0x200), 0x7FFF);
}

// The renderer follows with the pictures of the palette rows in the range (colour indexes,
// that is byte offsets / 2): row 7 is the one picture palette kept beside the sheets.
TEST_F(PaletteArithmetic, ScalePaletteHandsItsColourRangeToTheRenderer) {
    uint8_t* row7 = GfxCachedCharacterPalette(14, false);
    ASSERT_NE(row7, nullptr);
    uint8_t saved[4];
    std::copy(row7, row7 + 4, saved);
    const uint8_t colour[4] = {200, 100, 50, 255};
    std::copy(colour, colour + 4, row7);
    SetW(0x02000018, 0x00);  // colours 0-15: row 7 untouched
    SetW(0x0200001A, 0x20);
    BAnimScalePalette();
    EXPECT_EQ(row7[0], 200);
    SetW(0x02000018, 0xE0);  // colours 112-127: row 7
    SetW(0x0200001A, 0x100);
    BAnimScalePalette();
    EXPECT_EQ(row7[0], 125);  // 0.3 x 200 + 0.6 x 100 + 0.1 x 50
    EXPECT_EQ(row7[1], 125);
    EXPECT_EQ(row7[2], 0);
    EXPECT_EQ(row7[3], 255);
    std::copy(saved, saved + 4, row7);
}

}  // namespace palette_arithmetic_test
