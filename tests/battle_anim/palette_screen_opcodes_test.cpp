// Palette, screen-byte and branch opcodes: the picture palette row and the effect palette
// loads, the counter and brightness steps, the three stored bytes and the three-way branch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"

namespace palette_screen_opcodes_test {

using namespace effect_colour_fixture;

using PaletteScreen = EffectColourTest;

TEST_F(PaletteScreen, Opcode18LoadsThePicturePaletteAtItsOffsetIntoColours48To63) {
    // The word at 0x0200613C is a byte offset into the picture's palette block, so 0x0040 skips 32
    // colours.
    for (uint16_t field : {0x0000, 0x0040}) {
        MarkPalettes();
        PlantPictureBytes(0x0100, 0x0100, 0x60, 0x20);
        SetW(0x0200613C, field);
        EXPECT_EQ(RunOpcode(BAnimOpcode18, 0x18), 0u);
        EXPECT_EQ(Changed(kWork), Range(48, 63)) << field;
        EXPECT_EQ(Changed(kCopy), Range(48, 63)) << field;
        EXPECT_EQ(B(WorkColour(48)), 0x20 + field) << "0x40 further into the block";
        // Sixteen colours take 32 bytes and the planted bytes count upwards, so the high byte of
        // colour 63 is 31 above the first: 0x3F at offset 0 and 0x7F at offset 0x40.
        EXPECT_EQ(B(CopyColour(63) + 1), 0x20 + field + 31);
    }
}

TEST_F(PaletteScreen, CounterWrapsAndBrightnessStopsAtZero) {
    SetB(0x0200EBCF, 0xFF);
    RunOpcode(BAnimOpcode1B, 0x1B);
    EXPECT_EQ(B(0x0200EBCF), 0);
    SetB(0x0200E9CE, 0x0F);
    // Fifteen steps bring 0x0F to 0, and the sixteenth checks that the value stays there instead
    // of wrapping to 0xFF as the counter would.
    for (int run = 1; run <= 16; ++run) {
        EXPECT_EQ(RunOpcode(BAnimOpcode1C, 0x1C), 0u);
        EXPECT_EQ(B(0x0200E9CE), run < 15 ? 15 - run : 0) << run;
    }
}

TEST_F(PaletteScreen, StoreOpcodesWriteTheirBytesAndConsumeTheOperand) {
    struct Case {
        void (*handler)();
        uint8_t opcode;
        uint32_t place;
    };
    // The three places are neighbours but do not follow the opcode order, so all three bytes are
    // cleared and compared each time to catch a store into the wrong one.
    for (const Case& c : {Case{BAnimOpcode26, 0x26, 0x02006292}, Case{BAnimOpcode27, 0x27, 0x02006290},
                          Case{BAnimOpcode29, 0x29, 0x02006291}}) {
        Fill(0x02006290, 3, 0);
        EXPECT_EQ(RunOpcode(c.handler, c.opcode, {0xA5}), 1u);
        for (uint32_t a = 0x02006290; a <= 0x02006292; ++a) EXPECT_EQ(B(a), a == c.place ? 0xA5 : 0) << int(c.opcode);
    }
}

TEST_F(PaletteScreen, EffectPaletteOpcodesLoadTheirEntryIntoTheirColours) {
    struct Case {
        void (*handler)();
        uint8_t opcode;
        std::vector<uint32_t> colours;
    };
    PlantEffectPalette(0x9A, 0x0300);
    // Unlike opcode 0x30, these three write the same colours to the work palette and to its copy,
    // so a blend recomputed from the copy keeps them.
    for (const Case& c : {Case{BAnimOpcode2A, 0x2A, Range(176, 191)}, Case{BAnimOpcode2B, 0x2B, Range(48, 79)},
                          Case{BAnimOpcode2C, 0x2C, Range(16, 23)}}) {
        MarkPalettes();
        EXPECT_EQ(RunOpcode(c.handler, c.opcode, {0x9A}), 1u);
        EXPECT_EQ(Changed(kWork), c.colours) << int(c.opcode);
        EXPECT_EQ(Changed(kCopy), c.colours) << int(c.opcode);
        // The ranges hold 16, 32 and 8 colours, yet each ends on the eighth planted colour, 0x0300
        // + 7.
        EXPECT_EQ(W(WorkColour(c.colours.back())), 0x0307) << int(c.opcode);
    }
}

TEST_F(PaletteScreen, Opcode2DBranchesByArrangementOrUnderArrangement3ByTheFiguresSide) {
    struct Case {
        uint8_t arrangement, figure;
        uint32_t branch;
    };
    // The low two bits of the arrangement choose: 0x05 counts as 1 and 0x07 as 3. Values 0 to 2
    // are the branch itself, whatever the figure. Under 3, party figure 1 takes branch 0, figures
    // 2 and 3 take branch 1, and a monster takes branch 2.
    const Case cases[] = {{0x02, 0x85, 2}, {0x02, 0, 2}, {0x00, 3, 0}, {0x05, 0x85, 1},
                          {0x03, 1, 0},    {0x03, 3, 1}, {0x07, 2, 1}, {0x03, 0x89, 2}};
    const uint16_t targets[3] = {0x8123, 0x0000, 0xC0DE};
    for (const Case& c : cases) {
        SetB(0x0200201F, c.arrangement);
        SetB(kSlotFigure + kSlot, c.figure);
        SetW(0x02000022, 0xEEEE);
        // The three targets follow the opcode as words with the low byte first, so 0x23 0x81 is
        // 0x8123.
        const uint32_t moved = RunOpcode(BAnimOpcode2D, 0x2D, {0x23, 0x81, 0x00, 0x00, 0xDE, 0xC0});
        // The pointer is left one below the target, and a target of 0x0000 wraps to 0xFFFF.
        EXPECT_EQ(W(0x0200005B), (targets[c.branch] - 1) & 0xFFFF) << int(c.arrangement) << " " << int(c.figure);
        // The distance is taken modulo 0x10000, because a target below the script's own offset
        // gives a negative difference.
        EXPECT_EQ(moved, (targets[c.branch] - 1 - kScriptOffset) & 0xFFFF);
        // The branch number is doubled into a byte offset among the two-byte targets. The planted
        // 0xEEEE shows that the high byte is written too.
        EXPECT_EQ(W(0x02000022), 2 * c.branch);
    }
}

}  // namespace palette_screen_opcodes_test
