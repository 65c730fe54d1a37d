// The formation's layout and slot placement, and the display state reset around it.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace screen_data_formation_test {

// Checks that a formation number picks a 15-byte record and that the record is spread over the
// display variables: layout, mask, and position and flag of six slots. The wider reset runs this
// layout step on its way, clears the figures' state and copies the mask to its live places.
// PlantFormation writes both the record and the number, so it has to come before either call.
constexpr uint32_t kRecords = 0x0861C33C;
constexpr uint32_t kLiveMasks[] = {0x0200201E, 0x02002F2F, 0x0200617E};

class FormationLayout : public frame_steps_test::FrameStepsTest {
protected:
    // Layout 5, slot flags 0x2A (slots 1, 3, 5), mask 0x1D; slots 0, 1 and 5 on row 0.
    static void PlantFormation(uint32_t n) {
        RomImageSandbox::Plant(kRecords + 15 * n, "5A9D1122334455661020314FF8A03F");
        SetW(0x020011E0, n);
    }
    RomImageSandbox rom_;
};

TEST_F(FormationLayout, RecordGivesLayoutMaskPlacementAndFlags) {
    for (uint32_t a : kLiveMasks) SetB(a, 0x55);
    // Neither 300 nor 4500 fits in 8 bits, so a number or product cut to a byte would miss the
    // record.
    PlantFormation(300);  // the record lies 4500 bytes on
    BGfxSetUpFormationLayout();
    EXPECT_EQ(B(0x02002000), 5);
    EXPECT_EQ(B(0x0200617D), 0x1D);
    const uint16_t x[] = {8, 16, 24, 32, 120, 80};
    // 0xFFF8 is -8 in 16 bits, the position that row 0 gives.
    const uint16_t y[] = {0xFFF8, 0xFFF8, 0, 112, 56, 0xFFF8};
    // Slot s has bit s of 0x2A: for slot 3, 0x2A >> 3 is 5, whose low bit is 1.
    const uint8_t flag[] = {0, 1, 0, 1, 0, 1};
    for (uint32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(W(0x02008097 + 2 * s), x[s]) << s;
        EXPECT_EQ(W(0x020080A3 + 2 * s), y[s]) << s;
        EXPECT_EQ(B(0x020080C8 + 2 * s), flag[s]) << s;
    }
    for (uint32_t a : kLiveMasks) EXPECT_EQ(B(a), 0x55) << std::hex << a << ": only the reset copies the mask";
}

TEST_F(FormationLayout, FormationZeroReadsTheFirstRecord) {
    PlantFormation(0);
    BGfxSetUpFormationLayout();
    EXPECT_EQ(B(0x02002000), 5);
    EXPECT_EQ(W(0x02008097 + 2 * 4), 120);
}

TEST_F(FormationLayout, ResetStartsTheDisplayVariablesAndCopiesTheMask) {
    PlantFormation(7);
    // The fill reaches one byte past each end of the 128 bytes to be cleared, four blocks of 32
    // with the figures' poses, countdowns and marks. 0x02006209 must keep 0x77, while 0x02006188
    // turns 0xFF as the upper half of the word at 0x02006187.
    Fill(0x02006188, 0x82, 0x77);
    SetB(0x02001D4E, 0xFB);  // only bits 0-2 are the window style
    SetB(0x02001DD1, 0x42);
    for (uint32_t a : {0x0200E9C1u, 0x0200E9C2u, 0x0200E9C6u}) SetB(a, 9);
    emu::Put<16>(emu::kA, 0x1234);
    BGfxResetDisplayState();
    EXPECT_EQ(Bytes(0x02006189, 128), std::vector<uint8_t>(128, 0));
    EXPECT_EQ(B(0x02006209), 0x77);
    for (uint32_t a : {0x0200E9C1u, 0x0200E9C2u, 0x0200E9C6u}) EXPECT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x0200ECC4), 0x42);
    EXPECT_EQ(B(0x02002F34), 3);
    for (uint32_t a : {0x02002F46u, 0x02006164u, 0x0200EBE4u}) EXPECT_EQ(B(a), 0xFF) << std::hex << a;
    for (uint32_t a : kLiveMasks) EXPECT_EQ(B(a), 0x1D) << std::hex << a;
    EXPECT_EQ(W(0x02006185), 0xFFFF);
    EXPECT_EQ(W(0x02006187), 0xFFFF);
    EXPECT_EQ(B(0x02002000), 5) << "the layout is set up on the way";
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0xFFFFu);
}

}  // namespace screen_data_formation_test
