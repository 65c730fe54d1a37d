// The message window's colour ramp: the top 40 colour bytes made neutral with their setting
// bytes kept, the ramp written under lines 8-39 alone and the same every time, and the
// sprite priorities raised and lowered with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_effects.h"
#include "machine/memory_map.h"

namespace message_colour_ramp_test {

constexpr uint32_t kLines = 0x02008969;  // 4 bytes a line: settings word, colour byte
constexpr uint32_t kPartyAttributes = 0x02006190, kMonsterAttributes = 0x020080B0;

void SetPriorities(uint8_t party, uint8_t monsters) {
    for (uint32_t n = 0; n < 4; ++n) EmuMapWrite8(kPartyAttributes + 32 * n, party);
    for (uint32_t m = 0; m < 6; ++m) EmuMapWrite8(kMonsterAttributes + 2 * m, monsters);
}

class ColourRamp : public frame_loop_harness::FrameLoopTest {
protected:
    void SetUp() override {
        frame_loop_harness::FrameLoopTest::SetUp();
        for (uint32_t k = 0; k < 151; ++k) {
            SetW(kLines + 4 * k, 0x1100 + k);
            SetB(kLines + 4 * k + 2, 0x40 + k);
            SetB(kLines + 4 * k + 3, 0x99);
        }
        SetPriorities(0x25, 0x26);
    }
    static uint8_t Colour(uint32_t k) { return B(kLines + 4 * k + 2); }
    static uint16_t Settings(uint32_t k) { return W(kLines + 4 * k); }
};

TEST_F(ColourRamp, ClearingMakesTheTopFortyColoursNeutralAndRaisesTheFigures) {
    BFxClearTopColourRamp();
    for (uint32_t k = 0; k < 151; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Colour(k), k < 40 ? 0xE0 : 0x40 + k);
        EXPECT_EQ(Settings(k), 0x1100 + k);
        EXPECT_EQ(B(kLines + 4 * k + 3), 0x99);
    }
    EXPECT_EQ(B(kPartyAttributes), 0x30);
    EXPECT_EQ(B(kMonsterAttributes + 10), 0x31);
    EXPECT_EQ(frames, 0);
}

TEST_F(ColourRamp, SettingWritesTheRampUnderLines8To39AndLowersTheFigures) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        BFxSetTopColourRamp();
        for (uint32_t k = 0; k < 151; ++k) {
            SCOPED_TRACE(k);
            const bool ramp = k >= 8 && k < 40;
            EXPECT_EQ(Colour(k), ramp ? 0xE0 + (k - 8) / 2 : 0x40 + k);
            EXPECT_EQ(Settings(k), ramp ? 0x8102 : 0x1100 + k);  // bytes 2 and 0x81
            EXPECT_EQ(B(kLines + 4 * k + 3), 0x99);
        }
        EXPECT_EQ(Colour(39), 0xEF);
        EXPECT_EQ(B(0x02000010), 0xF0);
        EXPECT_EQ(B(kPartyAttributes + 96), 0x20);
        EXPECT_EQ(B(kMonsterAttributes), 0x21);
    }
}

}  // namespace message_colour_ramp_test
