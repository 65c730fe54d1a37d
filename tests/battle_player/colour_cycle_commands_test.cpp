// Colour cycling: 0xA3 and 0xA4 rotate a run of a palette row in both palettes every t-th
// run, each row counting its own runs; operands naming no run inside the palettes leave
// them alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/colour_effects_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "wram/native.h"

namespace colour_cycle_commands_test {

class ColourCycle : public colour_effects_fixture::ColourEffectsTest {
protected:
    void SetUp() override {
        ColourEffectsTest::SetUp();
        MarkPalettes();
    }
    static uint8_t Countdown(uint32_t row) { return B(wram::kAnimationSlotWords + row); }
};

TEST_F(ColourCycle, UpAndDownRotateTheRunInBothPalettes) {
    EXPECT_EQ(Run({0xA3, 0x04, 0x32}), 2u);
    EXPECT_EQ(Work(48, 4), Marks({51, 48, 49, 50}));
    EXPECT_EQ(Base(48, 4), Marks({51, 48, 49, 50}));
    EXPECT_EQ(Work(47, 1), Marks({47}));
    EXPECT_EQ(Work(52, 1), Marks({52}));
    EXPECT_EQ(Countdown(3), 1u);

    MarkPalettes();
    SetB(wram::kAnimationSlotWords + 3, 0);
    EXPECT_EQ(Run({0xA4, 0x04, 0x32}), 2u);
    EXPECT_EQ(Work(48, 4), Marks({49, 50, 51, 48}));
    EXPECT_EQ(Base(48, 4), Marks({49, 50, 51, 48}));
}

TEST_F(ColourCycle, TheRowCountdownPausesBetweenRotations) {
    Run({0xA3, 0x04, 0x32});
    Run({0xA3, 0x04, 0x32});
    EXPECT_EQ(Work(48, 4), Marks({51, 48, 49, 50})) << "the second run only counts down";
    EXPECT_EQ(Countdown(3), 0u);
    Run({0xA3, 0x04, 0x32});
    EXPECT_EQ(Work(48, 4), Marks({50, 51, 48, 49}));
    EXPECT_EQ(Countdown(2), 0u) << "each row has its own count";

    Run({0xA4, 0x02, 0x50});  // t = 0
    EXPECT_EQ(Countdown(5), 0xFFu) << "the next rotation comes 256 runs later";
}

TEST_F(ColourCycle, ShortRunsAndRunsIntoTheNextRow) {
    Run({0xA3, 0x32, 0x11});  // colours 19 and 20 swap
    EXPECT_EQ(Work(19, 2), Marks({20, 19}));
    Run({0xA4, 0xE4, 0x01});  // colours 14-17: past the end of row 0
    EXPECT_EQ(Work(14, 4), Marks({15, 16, 17, 14}));
    EXPECT_EQ(Base(14, 4), Marks({15, 16, 17, 14}));
}

// A run of 0 or 1 colours, or one reaching past colour 255, changes no colour; the row's
// count goes on as usual.
TEST_F(ColourCycle, RunsOutsideThePalettesChangeNothing) {
    const std::vector<uint8_t> before = Bytes(wram::kBattleSavedPalette, 0x400 + 0x100);
    for (const uint8_t a : {0x00, 0x31, 0xE4}) {
        SCOPED_TRACE(int(a));
        SetB(wram::kAnimationSlotWords + 15, 0);
        EXPECT_EQ(Run({0xA3, a, 0xF3}), 2u);
        EXPECT_EQ(Countdown(15), 2u);
        Run({0xA4, a, 0xF3});
        EXPECT_EQ(Bytes(wram::kBattleSavedPalette, 0x400 + 0x100), before);
    }
}

TEST_F(ColourCycle, RotationsKeepXAndClearA) {
    SetW(0x02000022, 1);
    SetW(0x02000024, 3);
    SetW(0x02000028, 0x20);
    emu::Put<16>(emu::kX, 0x1234);
    emu::Put<16>(emu::kA, 0x5678);
    BAnimRotateColoursUp();
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x1234u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(Work(33, 3), Marks({35, 33, 34}));
    SetW(0x02000022, 1);
    SetW(0x02000024, 3);
    SetW(0x02000028, 0x20);
    emu::Put<16>(emu::kA, 0x5678);
    BAnimRotateColoursDown();
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x1234u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(Work(33, 3), Marks({33, 34, 35}));
}

}  // namespace colour_cycle_commands_test
