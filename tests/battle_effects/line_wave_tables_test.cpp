// The battle screen's sine waves: the standard cosine tables of the screen set-up and the
// animation opcode's wave of 64 entries, 4 bytes apart, with the registers it keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace line_wave_tables_test {

constexpr uint32_t kTables = 0x0200E794;

// The scaled sine by its definition: the magnitude (the stored word, or its one's complement
// when negative) times the amplitude, >> 15, the sign put back.
int32_t Scaled(uint32_t phase, uint32_t amplitude) {
    const int32_t t = SineTable16[(phase & 0x1FF) / 2];
    if (t >= 0) return (static_cast<int32_t>(amplitude) * t) >> 15;
    return -((static_cast<int32_t>(amplitude) * (-t - 1)) >> 15);
}

class LineWaveTables : public frame_steps_test::FrameStepsTest {
protected:
    static uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
    // The opcode's wave: start phase 0, step 8, amplitude 8, end `end`, to X = 0x44F6.
    static void OpcodeWave(uint32_t end, uint32_t step = 8) {
        SetB(0x02000024, 8);
        SetW(0x0200001A, 0xFF00 | step);  // the high byte is not part of the step
        SetW(0x0200001C, end);
        emu::Put<16>(emu::kX, 0x44F6);
        emu::Put<16>(emu::kA, 0);
        BGfxBuildLineWave();
    }
};

TEST_F(LineWaveTables, StandardTablesFollowTheCosineOfTheirAmplitude) {
    Fill(kTables - 2, 0x204, 0xA5);
    DataBank() = 0x80;
    const uint32_t stack = EmuStackPointer;
    BGfxBuildWaveTables();
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(DataBank(), 0x80);
    for (uint32_t e = 0; e < 32; ++e) ASSERT_EQ(W(kTables + 2 * e), 0xFFFE) << "amplitude 0 gives -2, entry " << e;
    for (uint32_t k = 1; k < 8; ++k) {
        const uint32_t t = kTables + 64 * k;
        EXPECT_EQ(static_cast<int16_t>(W(t)), static_cast<int16_t>(2 * k - 3)) << k;
        EXPECT_EQ(static_cast<int16_t>(W(t + 32)), -((2 * k * 32766) >> 15) - 2) << k;
        for (uint32_t e = 0; e < 32; ++e)
            ASSERT_EQ(static_cast<int16_t>(W(t + 2 * e)), Scaled(0x80 + 0x10 * e, 2 * k) - 2) << k << " " << e;
    }
    EXPECT_EQ(W(kTables - 2), 0xA5A5);
    EXPECT_EQ(W(kTables + 0x200), 0xA5A5) << "nothing past the eighth table";
}

TEST_F(LineWaveTables, TheOpcodeWaveWritesEveryFourthWordInBank7E) {
    Fill(0x020044F0, 0x110, 0x5A);
    DataBank() = 0x7F;  // the destination bank does not follow the caller's
    const uint32_t stack = EmuStackPointer;
    OpcodeWave(0x100);
    for (uint32_t k = 0; k < 64; ++k) {
        const uint32_t at = 0x020044F6 + 4 * k;
        ASSERT_EQ(static_cast<int16_t>(W(at)), Scaled(8 * k, 8) - 2) << k;
        ASSERT_EQ(W(at + 2), 0x5A5A) << "gap after entry " << k;
    }
    EXPECT_EQ(W(0x020044F4), 0x5A5A);
    EXPECT_EQ(W(0x020044F6 + 0x100), 0x5A5A);
    EXPECT_EQ(Bytes(0x020144F6, 16), std::vector<uint8_t>(16, 0)) << "nothing in another bank";
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x44F6u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x100u);
    EXPECT_EQ(DataBank(), 0x7F);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(W(0x02000010), 0x44F6);
    EXPECT_EQ(B(0x02000012), 0x7E);
    EXPECT_EQ(B(0x0200001B), 0);
}

TEST_F(LineWaveTables, NegativeHalfRoundsTowardsZeroAndTheStartPhaseIsDoubled) {
    // Half phase 0x60 = entry 96 onward, step 0x40 = a quarter turn.
    SetB(0x02000024, 0xFF);
    SetB(0x0200001A, 0x40);
    SetW(0x0200001C, 0x10);
    emu::Put<16>(emu::kX, 0x1000);
    emu::Put<16>(emu::kA, 0x60);
    BGfxBuildLineWave();
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(static_cast<int16_t>(W(0x02001000 + 4 * k)), Scaled(0xC0 + 0x40 * k, 0xFF) - 2) << k;
    // Entry 192 of the table is negative: its complement is scaled and the sign put back.
    EXPECT_LT(SineTable16[192], 0);
    EXPECT_EQ(static_cast<int16_t>(W(0x02001000 + 12)), -((0xFF * (-SineTable16[192] - 1)) >> 15) - 2);
}

TEST_F(LineWaveTables, AnEndTheLoopCannotMeetStopsAfter256Bytes) {
    Fill(0x020044F0, 0x120, 0x5A);
    OpcodeWave(0x102);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x100u);
    EXPECT_EQ(W(0x020044F6 + 252), static_cast<uint16_t>(Scaled(8 * 63, 8) - 2));
    EXPECT_EQ(W(0x020044F6 + 0x100), 0x5A5A) << "nothing at or past 256 bytes";
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x44F6u);
}

}  // namespace line_wave_tables_test
