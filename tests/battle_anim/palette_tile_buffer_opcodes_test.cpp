// Palette and tile-buffer opcodes: the paced flicker row, the top row, the row copied after
// the effect tile block is sent, the mask tile buffers and the darkened last three rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"

namespace palette_tile_buffer_opcodes_test {

using namespace effect_colour_fixture;

using PaletteTileBuffer = EffectColourTest;

// The opcode takes a random number only when it flickers, so the index at 0x02000072 steps on by
// one in those cases and must stay put in the others.
TEST_F(PaletteTileBuffer, Opcode65FlickersOnlyWhenThePaceCountsLowBitsAreZero) {
    // The table is indexed by the low three bits of the random byte: 0x13 gives entry 3, palette
    // 0xC3, first colour 0xC30. Entries 6 and 7 repeat earlier palettes, so 0x16 must give 0xC1
    // and not 0xC6.
    const uint8_t table[8] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC1, 0xC3};
    for (uint32_t e = 0xC0; e <= 0xC5; ++e) PlantEffectPalette(e, static_cast<uint16_t>(e << 4));
    struct Case {
        uint8_t pace, random;
        bool flickers;
    };
    for (const Case& c : {Case{8, 0x13, true}, Case{9, 0x13, false}, Case{0, 0x16, true}, Case{0x0F, 0x16, false}}) {
        MarkPalettes();
        SetB(0x0200000E, c.pace);
        const uint8_t index = IndexGiving(c.random);
        SetB(0x02000072, index);
        EXPECT_EQ(RunOpcode(BAnimOpcode65, 0x65), 0u);
        EXPECT_EQ(B(0x02000072), static_cast<uint8_t>(c.flickers ? index + 1 : index)) << int(c.pace);
        EXPECT_EQ(Changed(kWork), c.flickers ? Range(176, 191) : std::vector<uint32_t>{}) << int(c.pace);
        EXPECT_TRUE(Changed(kCopy).empty());
        if (c.flickers) {
            const uint16_t first = static_cast<uint16_t>(table[c.random & 7] << 4);
            EXPECT_EQ(W(WorkColour(176)), first);
            EXPECT_EQ(W(WorkColour(191)), first + 7);
        }
    }
}

TEST_F(PaletteTileBuffer, Opcode67LoadsTheTopRowOfBothPalettes) {
    MarkPalettes();
    PlantPictureBytes(0x0200, 0x0210, 32, 0x40, 0x086E7024);
    SetW(0x0200613C, 0x0010);
    EXPECT_EQ(RunOpcode(BAnimOpcode67, 0x67), 0u);
    EXPECT_EQ(Changed(kWork), Range(240, 255));
    EXPECT_EQ(Changed(kCopy), Range(240, 255));
    EXPECT_EQ(Bytes(WorkColour(240), 2), (std::vector<uint8_t>{0x40, 0x41}));
    // Sixteen colours take 32 bytes, so the planted run from 0x40 ends at 0x5F in the high byte of
    // colour 255.
    EXPECT_EQ(B(CopyColour(255) + 1), 0x5F);
}

TEST_F(PaletteTileBuffer, Opcode68SendsTheTileBlockThenCopiesColours48To63) {
    MarkPalettes();
    SetB(0x02006283, 0xFF);
    // The hook lambda captures nothing, so the vector it fills has to be static, and it is cleared
    // because a static outlives one run of the test.
    static std::vector<uint16_t> atFrame;
    atFrame.clear();
    insideFrame = [] { atFrame.push_back(W(WorkColour(224))); };
    RomImageSandbox::At(kScript) = 0x68;
    EXPECT_EQ(RunOpcode(BAnimOpcode68, 0x68), 0u);
    EXPECT_EQ(X(), 0x68u * 2) << "X kept";
    // Both frames still see colour 224 with its own mark, which proves that the row is copied only
    // after the block has been sent.
    EXPECT_EQ(atFrame, (std::vector<uint16_t>{0x1000 + 224, 0x1000 + 224})) << "two frames of 1024 bytes, copy after";
    EXPECT_EQ(Changed(kWork, 224, 255), Range(224, 239)) << "(the frames' own display update writes elsewhere)";
    EXPECT_EQ(W(WorkColour(239)), 0x1000 + 63);
    EXPECT_EQ(B(0x02006283), 0);
}

TEST_F(PaletteTileBuffer, Opcode6CBlanksTheMaskTileBuffers) {
    SetB(0x02008951, 4);
    // The fill runs one word past the 0x2000 bytes that get blanked, and that last word must
    // survive as 0x5555.
    Fill(kMaskTiles, 0x2002, 0x55);
    EXPECT_EQ(RunOpcode(BAnimOpcode6C, 0x6C), 0u);
    EXPECT_EQ(W(kMaskTiles), 0x03EE);
    EXPECT_EQ(W(kMaskTiles + 0x1FFE), 0x03EE);
    EXPECT_EQ(W(kMaskTiles + 0x2000), 0x5555);
}

TEST_F(PaletteTileBuffer, Opcode71KeepsTheLastFourColoursOfTheLastThreeRows) {
    MarkPalettes();
    // The copy palette gets a value unlike the work palette's marks, so finding 0x7FFF in the kept
    // colours shows that they were taken from the copy.
    for (uint32_t n = 0; n < 256; ++n) SetW(CopyColour(n), 0x7FFF);
    EXPECT_EQ(RunOpcode(BAnimOpcode71, 0x71), 0u);
    EXPECT_EQ(Changed(kWork, 0, 207), std::vector<uint32_t>{});
    for (uint32_t n = 208; n <= 255; ++n) EXPECT_EQ(W(WorkColour(n)), n % 16 >= 12 ? 0x7FFF : 0) << n;
    // A second run must give the same rows, with the darkened colours staying at 0 instead of
    // wrapping below it.
    RunOpcode(BAnimOpcode71, 0x71);
    for (uint32_t n = 208; n <= 255; ++n) EXPECT_EQ(W(WorkColour(n)), n % 16 >= 12 ? 0x7FFF : 0) << "again: " << n;
}

}  // namespace palette_tile_buffer_opcodes_test
