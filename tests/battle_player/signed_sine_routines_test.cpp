// The signed byte sines: the high byte of entry x amplitude, the negative half one step
// smaller, the sign byte at 0x67 and the negative flag, the word form sign-extended.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"

namespace signed_sine_routines_test {

using motion_fixture::MotionTest;

// Feeds chosen angles and amplitudes to the byte and word sine routines and compares what they
// leave behind. The angle goes in through A and the amplitude through direct page 0x24. The byte
// form answers in A with its sign at 0x67, the word form at 0x22, and both hand the angle back in
// X.
class SignedSineTest : public MotionTest {};

struct SineCase {
    uint32_t angle, amplitude;
    uint8_t byte;
    uint16_t word;
    uint8_t sign;
};

TEST_F(SignedSineTest, ByteAndWordByAngleAndAmplitude) {
    // The sign byte follows the half of the circle, not the product: angle 160 with amplitude 2
    // gives 0 and still leaves 0xFF.
    const SineCase cases[] = {
        {64, 0x80, 63, 0x003F, 0x00},   {192, 0x80, 0xC1, 0xFFC1, 0xFF}, {160, 2, 0, 0x0000, 0xFF},
        {64, 255, 126, 0x007E, 0x00},   {192, 255, 0x83, 0xFF83, 0xFF},  {32, 255, 89, 0x0059, 0x00},
        {224, 255, 0xA8, 0xFFA8, 0xFF}, {0, 200, 0, 0x0000, 0x00},       {128, 200, 0, 0x0000, 0x00},
    };
    for (const SineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " amplitude " << c.amplitude);
        SetDp(0x24, c.amplitude);
        emu::Put<16>(emu::kA, c.angle);
        BAnimScaleSineByte();
        EXPECT_EQ(emu::Get<8>(emu::kA), c.byte);
        EXPECT_EQ(emu::Negative(), (c.byte & 0x80) != 0);
        EXPECT_EQ(Dp(0x67), c.sign);
        EXPECT_EQ(emu::Get<16>(emu::kX), c.angle);
        // A must be loaded again, since the byte form left its result there; the amplitude at 0x24
        // is not set again.
        emu::Put<16>(emu::kA, c.angle);
        BAnimScaleSineWord();
        EXPECT_EQ(DpW(0x22), c.word);
        EXPECT_EQ(emu::Get<16>(emu::kX), c.angle);
    }
}

// Of 0x0140 the low byte 0x40 counts, so the result is the 63 of angle 64.
TEST_F(SignedSineTest, StaleHighByteReadsTheLowByteEntry) {
    SetDp(0x24, 0x80);
    emu::Put<16>(emu::kA, 0x0140);
    BAnimScaleSineByte();
    EXPECT_EQ(emu::Get<8>(emu::kA), 63);
    EXPECT_EQ(Dp(0x67), 0x00);
}

}  // namespace signed_sine_routines_test
