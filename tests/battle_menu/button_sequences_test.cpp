// The recorded pad words against the eight button-sequence patterns of the game data.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace button_sequences_test {

using Words = std::vector<uint16_t>;
using Codes = std::vector<uint8_t>;

constexpr uint32_t kPatterns = 0x0862AB3C;
constexpr uint32_t kRecorded = 0x0200E9D3;
constexpr uint32_t kMasks = 0x0200E9F3;
constexpr uint16_t kDown = 0x0400, kRight = 0x0100, kLeft = 0x0200, kUp = 0x0800, kConfirm = 0x0080;

class ButtonSequences : public menutest::MenuTest {
protected:
    // Pattern p: its input codes (the rest 0) and its length byte.
    static void Pattern(uint32_t p, const Codes& codes, uint8_t length) {
        const uint32_t at = kPatterns + 12 * p;
        for (uint32_t k = 0; k < 12; ++k) RomImageSandbox::At(at + k) = k < codes.size() ? codes[k] : 0;
        RomImageSandbox::At(at + 11) = length;
    }
    static void Record(const Words& words) {
        for (uint32_t i = 0; i < 16; ++i) SetW(kRecorded + 2 * i, i < words.size() ? words[i] : 0);
    }
    static uint16_t Match() {
        EmuSetA(0);
        BMenuMatchInputSequence();
        return EmuGetA();
    }

    RomImageSandbox rom_;  // all patterns of length 0 unless a test plants them
};

TEST_F(ButtonSequences, DownRightConfirm) {
    Pattern(0, {8, 10}, 6);
    const struct {
        Words recorded;
        uint16_t answer;
    } cases[] = {
        {{kDown, kRight, kConfirm}, 0},
        {{kDown, kRight | kConfirm}, 0},      // the confirm in the last compared word
        {{kDown, kRight}, 0xFF},              // no confirm
        {{kDown, kRight, 0, kConfirm}, 0xFF},  // the confirm one word too late
        {{kRight, kDown, kConfirm}, 0xFF},    // wrong order
        {{0, kDown, kRight, kConfirm}, 0xFF},  // matching starts with word 0
        {{kDown | kLeft, kRight | kUp, kConfirm}, 0},  // any common bit will do
    };
    for (const auto& c : cases) {
        Record(c.recorded);
        EXPECT_EQ(Match(), c.answer) << ::testing::PrintToString(c.recorded);
    }
}

// Nothing matches, so every pattern is tried and the masks left are the last pattern's.
TEST_F(ButtonSequences, TheTenMasksAreBuiltWhateverTheLength) {
    Pattern(7, {0, 1, 7, 9, 11, 13, 15, 2, 3, 4}, 4);
    Record({});
    EXPECT_EQ(Match(), 0xFF);
    const Words masks = {0xFFFF, 0x0080, 0x0600, 0x0500, 0x0900, 0x0A00, 0x0000, 0x8000, 0x0040, 0x4000};
    for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(W(kMasks + 2 * k), masks[k]) << "mask " << k;
}

TEST_F(ButtonSequences, AnyInputAndNever) {
    Pattern(0, {0}, 4);
    Record({0x4000, kConfirm});
    EXPECT_EQ(Match(), 0);
    Record({0, kConfirm});  // an empty word fails even "any input"
    EXPECT_EQ(Match(), 0xFF);
    Pattern(0, {15}, 4);
    Record({0xFFFF, kConfirm});
    EXPECT_EQ(Match(), 0xFF);
}

TEST_F(ButtonSequences, TheLowerPatternWins) {
    Pattern(2, {8, 10}, 6);
    Pattern(5, {0, 0}, 6);
    Pattern(6, {8}, 4);
    Record({kDown, kRight, kConfirm});
    EXPECT_EQ(Match(), 2);
    Pattern(2, {8, 12}, 6);
    EXPECT_EQ(Match(), 5);
    Pattern(5, {}, 0);
    Record({kDown, kConfirm});
    EXPECT_EQ(Match(), 6);
}

TEST_F(ButtonSequences, TheLongestPatternComparesTenWords) {
    const Codes codes(10, 12);
    Pattern(0, codes, 22);
    Words recorded(10, kUp);
    recorded.push_back(kConfirm);
    Record(recorded);
    EXPECT_EQ(Match(), 0);
    recorded[9] = kDown;
    Record(recorded);
    EXPECT_EQ(Match(), 0xFF);
}

// A length below 4 or odd would run the compare past the sixteen recorded words and the
// ten masks; such a pattern never matches and the later ones are still tried.
TEST_F(ButtonSequences, LengthsThatCannotEndTheCompareNeverMatch) {
    for (uint8_t length : {0, 1, 2, 3, 5, 7, 21, 23, 24, 0xFF}) {
        Pattern(0, Codes(10, 0), length);
        Pattern(1, {0}, 4);
        Words any(16, 0xFFFF);
        Record(any);
        EXPECT_EQ(Match(), 1) << "length " << int(length);
    }
}

}  // namespace button_sequences_test
