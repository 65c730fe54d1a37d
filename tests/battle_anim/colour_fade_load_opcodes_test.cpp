// Colour fade and graphics loading opcodes: the stepped fade of three sprite colour runs and
// the monsters (runs stop at the palette's end), the red reset, the background colour sets,
// and the fixed tile block, effect graphics and monster image loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "battle_effects/monster_images_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/dma.h"

namespace colour_fade_load_opcodes_test {

using namespace effect_colour_fixture;

// The three level bytes are adjacent, so one read of three bytes checks them all.
constexpr uint32_t kLevels = 0x0200889F;  // red, green, blue

using ColourFadeLoad = EffectColourTest;

TEST_F(ColourFadeLoad, Opcode80StepsTheSelectedLevelsFromTheControlByte) {
    struct Case {
        uint8_t control, start, after;
    };
    // In the control byte 0x80 selects red, 0x10 makes the step downward and the low four bits are
    // its size. Each case runs twice and the level is held within 0 to 31: 0x8F takes 20 to 35,
    // cut to 31, while 0x9F takes 16 to 1 and then to 0.
    const Case cases[] = {{0x9F, 0, 0},   {0x9F, 15, 0},  {0x9F, 30, 0},  {0x9F, 16, 0},  {0x8F, 0, 30},
                          {0x8F, 1, 31},  {0x8F, 20, 31}, {0x8F, 31, 31}, {0x92, 20, 16}, {0x83, 3, 9}};
    for (const Case& c : cases) {
        SetB(kLevels, c.start);
        SetB(kLevels + 1, 7), SetB(kLevels + 2, 9);
        // The result of 3 is the number of operand bytes the opcode passes over.
        for (int run = 0; run < 2; ++run) EXPECT_EQ(RunOpcode(BAnimOpcode80, 0x80, {c.control, 1, 0}), 3u);
        EXPECT_EQ(B(kLevels), c.after) << std::hex << int(c.control) << " " << std::dec << int(c.start);
        EXPECT_EQ(Bytes(kLevels + 1, 2), (std::vector<uint8_t>{7, 9})) << "red alone selected";
    }
    // Control 0x62 selects green and blue with a step of 2. Green goes from 6 to 8 and blue takes
    // that same 8; from its own 30 it could not have come to 8. Red is not selected and keeps 4.
    SetB(kLevels, 4), SetB(kLevels + 1, 6), SetB(kLevels + 2, 30);
    RunOpcode(BAnimOpcode80, 0x80, {0x62, 1, 0});
    EXPECT_EQ(Bytes(kLevels, 3), (std::vector<uint8_t>{4, 8, 8})) << "green and blue from green's step";
}

TEST_F(ColourFadeLoad, Opcode80DarkensTheSameRunInEachGroupAndTheMonsters) {
    const FigurePictures pictures;
    MarkPalettes();
    // With white in the copy, each darkened colour is simply 31 minus the level in each component,
    // which shows that the fade reads the copy and writes the working palette.
    for (uint32_t n = 128; n < 256; ++n) SetW(CopyColour(n), 0x7FFF);
    SetB(kLevels, 2), SetB(kLevels + 1, 4), SetB(kLevels + 2, 6);
    // The operands are the control byte, a run of 8 colours and the offset 0xF0. The runs start
    // 0x20, 0x40 and 0x100 bytes above that offset; at two bytes a colour, 0x110 is colour 136.
    RunOpcode(BAnimOpcode80, 0x80, {0x81, 8, 0xF0});  // red + 1
    std::vector<uint32_t> runs = Range(136, 143);
    for (uint32_t n : Range(152, 159)) runs.push_back(n);
    for (uint32_t n : Range(248, 255)) runs.push_back(n);
    EXPECT_EQ(Changed(kWork), runs) << "byte offsets 0x110, 0x130 and 0x1F0";
    // Only red was stepped, from 2 to 3, but the stored green and blue levels are subtracted as
    // well.
    for (uint32_t n : runs) EXPECT_EQ(W(WorkColour(n)), (31 - 3) | (31 - 4) << 5 | (31 - 6) << 10) << n;
    // The scratch words hold the levels already shifted into their places in a 15-bit colour.
    EXPECT_EQ(W(0x02000022), 3);
    EXPECT_EQ(W(0x02000024), 4 << 5);
    EXPECT_EQ(W(0x02000026), 6 << 10);
    // The monsters' first three bytes drop by eight times the levels: 24, 32 and 48. The fourth
    // drops by a third of their sum, 104 / 3 = 34 rounded down, so 246 becomes 212.
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ(FigurePictures::MonsterA(m), (std::vector<uint8_t>{255 - 24, 255 - 32, 255 - 48, 246 - (24 + 32 + 48) / 3}))
            << m;
}

TEST_F(ColourFadeLoad, Opcode80RunsStopAtThePalettesEnd) {
    MarkPalettes();
    // This word lies directly behind the palette. A run of 0x20 colours from colour 248 would
    // reach colour 279, so the marker would be overwritten if the run were not cut at 255.
    SetW(0x02007FD4, 0x5A5A);
    SetB(kLevels, 1);
    RunOpcode(BAnimOpcode80, 0x80, {0x81, 0x20, 0xF0});
    EXPECT_EQ(W(0x02007FD4), 0x5A5A) << "nothing written past colour 255";
    // Red goes from 1 to 2, and the marked colour 0x10FF loses 2 in its lowest five bits.
    EXPECT_EQ(W(WorkColour(255)), (0x1000 + 255) - 2) << "the run up to the end is darkened";
}

TEST_F(ColourFadeLoad, Opcode81ClearsTheRedLevelOnly) {
    // Three different levels make it visible if the clear reaches a neighbour or moves a value.
    SetB(kLevels, 20), SetB(kLevels + 1, 21), SetB(kLevels + 2, 22);
    EXPECT_EQ(RunOpcode(BAnimOpcode81, 0x81), 0u);
    EXPECT_EQ(Bytes(kLevels, 3), (std::vector<uint8_t>{0, 21, 22}));
}

// The background's two colour sets, colours 80-127.
constexpr uint16_t kSetA[48] = {
    0x0000, 0x31AD, 0x190A, 0x1D2B, 0x296B, 0x2129, 0x1D08, 0x1CE7, 0x18E7, 0x18A5, 0x0823, 0x0C64,
    0x294A, 0x18C6, 0x0CA9, 0x0866, 0x3800, 0x4AF8, 0x3A96, 0x2A34, 0x1DD2, 0x112E, 0x0CA9, 0x0866,
    0x0823, 0x25D4, 0x14ED, 0x10A8, 0x0865, 0x0443, 0x2946, 0x2107, 0x3800, 0x09D3, 0x0CB2, 0x11CB,
    0x1D70, 0x14EC, 0x10A8, 0x0C84, 0x0823, 0x420E, 0x296A, 0x1D70, 0x5273, 0x09D3, 0x0CB2, 0x11CB,
};
// Entry n is colour 80 + n, as in the first set. Both sets begin with 0x0000, so colour 80 cannot
// tell them apart; colours 81 and 127 can.
constexpr uint16_t kSetB[48] = {
    0x0000, 0x0C84, 0x0C44, 0x0C64, 0x1084, 0x0C43, 0x0C62, 0x0C42, 0x0C42, 0x0C43, 0x0823, 0x0823,
    0x0C63, 0x0C43, 0x0823, 0x0823, 0x3800, 0x112E, 0x0CA9, 0x18A7, 0x1485, 0x1444, 0x1443, 0x1023,
    0x0823, 0x0823, 0x1046, 0x0845, 0x0824, 0x0823, 0x7FD4, 0x0823, 0x3800, 0x5230, 0x4914, 0x3DEB,
    0x0C64, 0x0845, 0x0824, 0x0823, 0x0823, 0x0C64, 0x0C44, 0x65B0, 0x1065, 0x0863, 0x0844, 0x0C62,
};

TEST_F(ColourFadeLoad, Opcode85ChoosesTheBackgroundColourSet) {
    struct Case {
        uint8_t choice, random;
        uint16_t colour81;  // 0: unchanged
    };
    // Choice 0 loads the first set and choice 1 the second. Choice 2 depends on the random byte:
    // 0x08 and 0x10 load the second set, 0x09 leaves the colours alone.
    const Case cases[] = {{0, 0x00, 0x31AD}, {1, 0x00, 0x0C84}, {2, 0x08, 0x0C84},
                          {2, 0x10, 0x0C84}, {2, 0x09, 0},      {0xFF, 0x0F, 0}};
    for (const Case& c : cases) {
        // The marks are renewed for each case, otherwise colours loaded by an earlier case would
        // count as changes in this one.
        MarkPalettes();
        SetB(0x02000072, IndexGiving(c.random));
        EXPECT_EQ(RunOpcode(BAnimOpcode85, 0x85, {c.choice}), 1u);
        if (c.colour81 == 0) {
            EXPECT_TRUE(Changed(kWork).empty()) << int(c.choice) << " " << int(c.random);
            continue;
        }
        EXPECT_EQ(Changed(kWork), Range(80, 127)) << int(c.choice);
        EXPECT_EQ(W(WorkColour(80)), 0);
        EXPECT_EQ(W(WorkColour(81)), c.colour81) << int(c.choice);
        EXPECT_EQ(W(WorkColour(127)), c.colour81 == 0x31AD ? 0x11CB : 0x0C62);
        // Colour 81 of the case doubles as the key to the full table that the loaded colours are
        // compared with.
        const uint16_t* set = c.colour81 == 0x31AD ? kSetA : kSetB;
        for (uint32_t n = 0; n < 48; ++n) EXPECT_EQ(W(WorkColour(80 + n)), set[n]) << int(c.choice) << " colour " << 80 + n;
        EXPECT_TRUE(Changed(kCopy).empty()) << "the copy is never written";
    }
}

TEST_F(ColourFadeLoad, Opcode94LoadsTheFixedTilesAndTheirColoursInOrder) {
    MarkPalettes();
    for (uint32_t i = 0; i < 0x1000; ++i) RomImageSandbox::At(0x086FC8C6 + i) = static_cast<uint8_t>(i * 7 + 1);
    // The 32 colour bytes follow the 0x1000 tile bytes directly in ROM. They make 16 colours,
    // which go to colours 16-31 of both palettes.
    for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(0x086FD8C6 + i) = static_cast<uint8_t>(0xA0 + i);
    // The window starts off, so the 1 found afterwards must have been set by the opcode.
    EmuSetObjVramWindow(0x2000, 0x4000, 0);
    EXPECT_EQ(RunOpcode(BAnimOpcode94, 0x94), 0u);
    EXPECT_EQ(B(Vram(0x2800)), 1);
    EXPECT_EQ(B(Vram(0x2800) + 0xFFF), static_cast<uint8_t>(0xFFF * 7 + 1));
    EXPECT_EQ(B(Vram(0x2800) + 0x1000), 0) << "4096 bytes only";
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1) << "the window back on after the copy";
    EXPECT_EQ(Changed(kWork), Range(16, 31));
    EXPECT_EQ(Changed(kCopy), Range(16, 31));
    EXPECT_EQ(B(WorkColour(16)), 0xA0);
    // The high byte of colour 31 is the last of the 32 bytes: 0xA0 + 31 = 0xBF.
    EXPECT_EQ(B(CopyColour(31) + 1), 0xBF);
}

TEST_F(ColourFadeLoad, Opcode93LoadsTheEffectGraphicsThenThePicturePalette) {
    MarkPalettes();
    monster_images_fixture::MonsterRom::PlantLayoutSlot(6, 0x6000, 0, 0, 16, 16);
    monster_images_fixture::MonsterRom::PlantRecord(0x1A3, 0x0400, 0x01A3, 1, 0x100);
    // The 32 palette bytes are planted at 0x1A30, which is 0x1A3 times 16; the first of them,
    // 0x60, must turn up as the low byte of colour 48.
    PlantPictureBytes(0x0000, 0x1A30, 32, 0x60);
    EXPECT_EQ(RunOpcode(BAnimOpcode93, 0x93), 0u);
    EXPECT_EQ(W(0x0200613C), 0x1A30) << "picture 0x1A3's palette field";
    // Five frames for 0x1400 bytes make 0x400 bytes a frame, so the opcode returns only after
    // several frames have run.
    EXPECT_EQ(frames, 5) << "0x1400 bytes to VRAM word 0x4000, a piece a frame";
    EXPECT_EQ(Changed(kWork, 0, 191), Range(48, 63)) << "(the frames' own display update writes elsewhere)";
    EXPECT_EQ(Changed(kCopy), Range(48, 63));
    EXPECT_EQ(B(WorkColour(48)), 0x60);
}

TEST_F(ColourFadeLoad, OpcodeA8SendsTheMonsterTilesBetweenTheWindowSwitches) {
    for (uint32_t i = 0; i < 0x2000; ++i) SetB(0x0200AE14 + i, static_cast<uint8_t>(i * 3 + 2));
    // Here the window starts on. The opcode has to switch it off for the copy and on again, and
    // the last check covers the second switch.
    EmuSetObjVramWindow(0x2000, 0x4000, 1);
    EXPECT_EQ(RunOpcode(BAnimOpcodeA8, 0xA8), 0u);
    EXPECT_EQ(B(Vram(0x3000)), B(0x0200AE14));
    // Comparing the first and the last byte against the source shows that the copy spans the full
    // 0x2000 bytes.
    EXPECT_EQ(B(Vram(0x3000) + 0x1FFF), B(0x0200AE14 + 0x1FFF));
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1) << "the window back on";
}

}  // namespace colour_fade_load_opcodes_test
