// The colour-math presets: each leaves its word in the direct-page word 0x10 and in X and
// its sub-screen layers in A for the common colour-math routine; the eight-layer preset
// also sets the figure layer counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/memory_map.h"

namespace colour_math_presets_test {

// Checks what the colour-math presets hand on and what they leave in work RAM. The first test
// calls each preset directly and reads the word from memory and X and the sub-screen byte from A.
// The second runs presets that share a word from one identical memory image, by way of
// WorkRamAfter, and compares the resulting images byte by byte. The last covers the two entries
// that also set layer counts. The image comparison only means something if no run sees what an
// earlier one wrote.
class ColourMathPresets : public effect_frames_fixture::EffectFramesTest {
protected:
    // Work RAM after `preset` run from `start`, which is put back afterwards.
    static std::vector<uint8_t> WorkRamAfter(void (*preset)(), const std::vector<uint8_t>& start) {
        // The image is put back both before and after the run, so a result never depends on the
        // preset run before it. The result has to be copied out ahead of the second restore. The
        // registers are not part of this image, so the caller can still read the A that the preset
        // left.
        std::memcpy(EmuMemory::WorkRam(), start.data(), kEmuWorkRamSize);
        SetA(0x9900);
        preset();
        std::vector<uint8_t> after(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memcpy(EmuMemory::WorkRam(), start.data(), kEmuWorkRamSize);
        return after;
    }
};

TEST_F(ColourMathPresets, EachPresetLeavesItsWordAndSubScreenLayers) {
    struct Case {
        void (*preset)();
        uint16_t word;
        uint8_t sub;
    };
    // The preset's name gives both values: the first number is the word's high byte over a fixed
    // 0x02, the second the sub-screen byte. So 41x14 expects 0x4102 and 0x14.
    const Case cases[] = {
        {BGfxBlendPreset03x10, 0x0302, 0x10}, {BGfxBlendPreset04x13, 0x0402, 0x13}, {BGfxBlendPreset01x10, 0x0102, 0x10},
        {BGfxBlendPreset01x12, 0x0102, 0x12}, {BGfxBlendPreset01x04, 0x0102, 0x04}, {BGfxBlendPreset04x11, 0x0402, 0x11},
        {BGfxBlendPreset41x10, 0x4102, 0x10}, {BGfxBlendPreset02x10, 0x0202, 0x10}, {BGfxBlendPreset04x10, 0x0402, 0x10},
        {BGfxBlendPreset41x12, 0x4102, 0x12}, {BGfxBlendPreset05x12, 0x0502, 0x12}, {BGfxBlendPreset02x04, 0x0202, 0x04},
        {BGfxBlendPreset41x14, 0x4102, 0x14}, {BGfxBlendPreset04x12, 0x0402, 0x12}, {BGfxBlendPreset01x14, 0x0102, 0x14},
        {BGfxBlendPreset01x02, 0x0102, 0x02}, {BGfxBlendPreset45x12, 0x4502, 0x12}, {BGfxBlendPreset04x01, 0x0402, 0x01},
    };
    for (const Case& c : cases) {
        // A starts with a zero low byte, so a preset that left A alone would fail the check below,
        // since no case expects 0.
        SetA(0x9900);
        c.preset();
        EXPECT_EQ(W(0x02000010), c.word) << c.word << " " << int(c.sub);
        EXPECT_EQ(X(), c.word);
        EXPECT_EQ(A() & 0xFF, c.sub);
    }
}

TEST_F(ColourMathPresets, PresetsOfOneWordDifferOnlyInTheSubScreenByte) {
    struct Preset {
        void (*run)();
        uint8_t sub;
    };
    // Words 0x0302, 0x0502 and 0x4502 are absent because a single preset uses each of them, which
    // leaves nothing to compare.
    const std::vector<std::vector<Preset>> groups = {
        {{BGfxBlendPreset01x10, 0x10}, {BGfxBlendPreset01x12, 0x12}, {BGfxBlendPreset01x04, 0x04},
         {BGfxBlendPreset01x14, 0x14}, {BGfxBlendPreset01x02, 0x02}},
        {{BGfxBlendPreset04x13, 0x13}, {BGfxBlendPreset04x11, 0x11}, {BGfxBlendPreset04x10, 0x10},
         {BGfxBlendPreset04x12, 0x12}, {BGfxBlendPreset04x01, 0x01}},
        {{BGfxBlendPreset41x10, 0x10}, {BGfxBlendPreset41x12, 0x12}, {BGfxBlendPreset41x14, 0x14}},
        {{BGfxBlendPreset02x10, 0x10}, {BGfxBlendPreset02x04, 0x04}},
    };
    constexpr uint32_t kSubScreen = 0x8962;  // 0x02008962 in work RAM
    // The marker makes untouched bytes recognisable. Without the check at 0x8BC1 below, presets
    // that wrote nothing there would still compare as equal.
    Fill(0x02008969, 0x8BC3 - 0x8969, 0xA5);
    SetB(0x02008962, 0xA5);
    const std::vector<uint8_t> start(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    for (const std::vector<Preset>& group : groups) {
        const std::vector<uint8_t> first = WorkRamAfter(group[0].run, start);
        EXPECT_EQ(first[kSubScreen], group[0].sub);
        EXPECT_NE(first[0x8BC1], 0xA5) << "the word reached the tables";
        for (size_t k = 1; k < group.size(); ++k) {
            SCOPED_TRACE(int{group[k].sub});
            const std::vector<uint8_t> other = WorkRamAfter(group[k].run, start);
            std::vector<uint32_t> differing;
            for (uint32_t i = 0; i < kEmuWorkRamSize; ++i)
                if (other[i] != first[i]) differing.push_back(i);
            // Exactly one difference is required, so the sub-screen bytes within a group must be
            // distinct; a repeated value would give an empty list and fail.
            EXPECT_EQ(differing, std::vector<uint32_t>{kSubScreen});
            EXPECT_EQ(other[kSubScreen], group[k].sub);
            EXPECT_EQ(A() & 0xFF, group[k].sub) << "A kept across the colour math";
        }
    }
}

TEST_F(ColourMathPresets, TheEightLayerPresetCountsAndSetsEightLayersForEveryFigure) {
    // Set once, outside the loop: two runs take the byte from 0xFF through 0 to 1.
    SetB(0x0200607D, 0xFF);
    for (auto preset : {BGfxBlendPresetEightLayers, BGfxBlendPresetEightLayersLong}) {
        SetB(0x02007AE1, 1), SetB(0x02007AE2, 2);
        preset();
        EXPECT_EQ(B(0x02007AE1), 8);
        EXPECT_EQ(B(0x02007AE2), 8);
        EXPECT_EQ(W(0x02000010), 0x0102);
        EXPECT_EQ(X(), 0x0102u);
        EXPECT_EQ(A() & 0xFF, 0x12u);
    }
    EXPECT_EQ(B(0x0200607D), 1) << "8-bit count from 0xFF";
}

}  // namespace colour_math_presets_test
