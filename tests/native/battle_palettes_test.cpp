// The battle palette routines: the saved copy, the inversion of colours 48 to 71 by a
// level, and the expansion of four-colour palettes into sixteen-colour rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "support/memory_snapshot.h"

namespace battle_palettes_test {

namespace {

// Exercises palette routines that pass their data through emulated memory. Inversion reads the
// saved copy and writes colours 48 to 71 of the work copy, the plain copy goes from work to saved,
// and expansion reads the work copy into the rows. The inversion level is global state that a set
// replaces and a step adds to, so step tests set a level first. Addresses count bytes, two per
// colour; the 512-byte saved copy ends exactly where the work copy begins.
constexpr uint32_t kSaved = 0x02007BD4, kWork = 0x02007DD4, kRows = 0x02021D00;

class BattlePalettesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedState_ = BattleVideoState;
        BattleVideoState.inversionLevel = 0;
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
        BattleVideoState = savedState_;
    }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }
    // The routine takes its level from the A register as a signed byte, so -31 is passed as 0xE1.
    static void SetLevel(int level) {
        EmuSetA(static_cast<uint16_t>(level & 0xFF));
        NBtlSetPaletteInversion();
    }

    MemorySnapshot wram_;
    BattleVideoStateRecord savedState_{};
};

// Each component c becomes c + (31 - 2c) * level / 31. At level 16, 10 gains 11 * 16 / 31 = 5 and
// ends at 15.
TEST_F(BattlePalettesTest, InversionTurnsComponentsTowardTheirComplements) {
    struct Case {
        int level;
        uint16_t saved, inverted;
    };
    const Case cases[] = {
        {31, 0x7FFF, 0x0000},
        {31, 0x001F, 0x7FE0},
        {16, Colour(0, 31, 10), Colour(16, 15, 10 + 11 * 16 / 31)},
        {0, 0x1234, 0x1234},
        {-31, Colour(1, 0, 0), Colour((1 - 29) & 31, (0 - 31) & 31, (0 - 31) & 31)},  // unclamped, masked
    };
    for (const Case& c : cases) {
        // Writing the first and last colour of the range catches a loop that starts late or stops
        // early.
        EmuMapWrite16(kSaved + 2 * 48, c.saved);
        EmuMapWrite16(kSaved + 2 * 71, c.saved);
        SetLevel(c.level);
        EXPECT_EQ(W(kWork + 2 * 48), c.inverted) << c.level;
        EXPECT_EQ(W(kWork + 2 * 71), c.inverted) << c.level;
    }
    // Setting a level stores it as given; only stepping clamps it.
    EXPECT_EQ(BattleVideoState.inversionLevel, -31);
}

TEST_F(BattlePalettesTest, OnlyColours48To71AreTouched) {
    for (int i = 0; i < 256; ++i) EmuMapWrite16(kWork + 2 * i, 0x5555);
    SetLevel(31);
    EXPECT_EQ(W(kWork + 2 * 47), 0x5555);
    EXPECT_EQ(W(kWork + 2 * 72), 0x5555);
    EXPECT_NE(W(kWork + 2 * 60), 0x5555);
}

TEST_F(BattlePalettesTest, TheStepIsClampedToTheLevelRange) {
    EmuMapWrite16(kSaved + 2 * 50, Colour(0, 0, 0));
    SetLevel(5);
    // 5 - 10 would be -5, so the level stops at 0 and the saved colour returns unchanged.
    EmuSetA(0xF6);  // -10
    NBtlStepPaletteInversion();
    EXPECT_EQ(BattleVideoState.inversionLevel, 0);
    EXPECT_EQ(W(kWork + 2 * 50), 0);
    SetLevel(30);
    EmuSetA(0x0105);  // only the low byte counts
    NBtlStepPaletteInversion();
    EXPECT_EQ(BattleVideoState.inversionLevel, 31);
    EXPECT_EQ(W(kWork + 2 * 50), 0x7FFF);
}

TEST_F(BattlePalettesTest, CopyPaletteSavesTheWorkCopy) {
    for (int i = 0; i < 256; ++i) EmuMapWrite16(kWork + 2 * i, static_cast<uint32_t>(i * 3));
    // Guards the two bytes just below the saved copy.
    EmuMapWrite16(kSaved - 2, 0xBEEF);
    NBtlCopyPalette();
    EXPECT_EQ(W(kSaved), 0);
    EXPECT_EQ(W(kSaved + 2 * 255), 255 * 3);
    EXPECT_EQ(W(kSaved - 2), 0xBEEF);
    EXPECT_EQ(W(kWork + 2 * 255), 255 * 3) << "the work copy stays";
}

TEST_F(BattlePalettesTest, ExpansionRepeatsFourColoursExceptInRowZero) {
    for (int i = 0; i < 32; ++i) EmuMapWrite16(kWork + 2 * i, static_cast<uint32_t>(0x100 + i));
    for (int i = 0; i < 128; ++i) EmuMapWrite16(kRows + 2 * i, 0x7777);
    NBtlExpandBattlePalettes();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(W(kRows + 2 * c), 0x100 + c);
    EXPECT_EQ(W(kRows + 2 * 4), 0x7777) << "row 0 keeps colours 4-15";
    EXPECT_EQ(W(kRows + 2 * 15), 0x7777);
    for (int row = 1; row < 8; ++row) {
        for (int c = 0; c < 16; ++c) {
            // These two cells break the pattern, which would give 0x119 and 0x11A; they are
            // checked below.
            if (row == 6 && (c == 1 || c == 2)) continue;
            EXPECT_EQ(W(kRows + 32 * row + 2 * c), 0x100 + 4 * row + c % 4) << row << " " << c;
        }
    }
    EXPECT_EQ(W(kRows + 32 * 6 + 2), 0x103) << "row 6 colour 1 = row 0 colour 3";
    EXPECT_EQ(W(kRows + 32 * 6 + 4), 0x101) << "row 6 colour 2 = row 0 colour 1";
}

}  // namespace

}  // namespace battle_palettes_test
