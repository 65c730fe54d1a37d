// Start values of the battle display's work tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "support/test_paths.h"

namespace screen_data_work_tables_test {

using WorkTables = frame_steps_test::FrameStepsTest;

// Checks the start values that battle display routines write to work RAM. The tests mark the
// target or its neighbours with a filler byte, run one routine, then compare the written range,
// the bytes around it and, in most cases, a register left behind. BGfxBuildStepSumTable is covered
// twice: once for its sums and once for the 1024 step bytes it unpacks.
TEST_F(WorkTables, StepSumRowsRiseFromEightTimesTheRow) {
    Fill(0x0200F7FE, 2, 0x77);
    Fill(0x02010000, 64, 0x77);  // just past the 32 rows of sums
    BGfxBuildStepSumTable();
    EXPECT_EQ(W(0x0200F800), 0);
    EXPECT_EQ(W(0x0200F800 + 2), 8);
    // A row is 32 words, 64 bytes, so offset 62 is its last sum. Row 31 starts at 8 x 31 = 248 and
    // its steps add 103, giving 351.
    const uint32_t last[][2] = {{0, 248}, {1, 249}, {16, 280}, {31, 351}};
    for (const auto& r : last) EXPECT_EQ(W(0x0200F800 + 64 * r[0] + 62), r[1]) << "row " << r[0];
    // Row 1: 8, then steps 3 7 7 8 ...
    EXPECT_EQ(W(0x0200F840), 8);
    EXPECT_EQ(W(0x0200F842), 11);
    EXPECT_EQ(W(0x0200F844), 18);
    EXPECT_EQ(W(0x0200F846), 25);
    EXPECT_EQ(W(0x0200F848), 33);
    EXPECT_EQ(Bytes(0x0200F7FE, 2), std::vector<uint8_t>(2, 0x77));
    EXPECT_EQ(Bytes(0x02010000, 64), std::vector<uint8_t>(64, 0x77));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 1024u);
}

// The packed table unpacks to exactly the decoded table it was made from.
TEST_F(WorkTables, PackedStepTableUnpacksToItsSource) {
    std::ifstream in(std::string(QX7_TEST_DATA) + "/../../tools/battle_step_table.txt");
    ASSERT_TRUE(in) << "tools/battle_step_table.txt";
    std::vector<uint8_t> want;
    // Reading stops at the first text that is not a number, which the size check below catches.
    // The cast keeps only the low byte, so the text must hold values up to 255.
    for (unsigned v; in >> v;) want.push_back(static_cast<uint8_t>(v));
    ASSERT_EQ(want.size(), 1024u);
    Fill(0x0201A800, 4, 0x5A);
    BGfxBuildStepSumTable();
    EXPECT_EQ(Bytes(0x0201A400, 1024), want);
    EXPECT_EQ(Bytes(0x0201A800, 4), std::vector<uint8_t>(4, 0x5A)) << "nothing past the table";
}

TEST_F(WorkTables, TextBufferGetsExactlyItsWords) {
    // The marked area is 4 bytes, the 608 words (0x4C0 bytes) and 4 more. The buffer ends at
    // 0x0200AE14, where the monster tile buffer begins, so one word too many would damage tile
    // data.
    Fill(0x0200A950, 0x4C8, 0x11);
    BGfxFillTextBuffer();
    for (uint32_t w = 0; w < 608; ++w) ASSERT_EQ(W(0x0200A954 + 2 * w), 0x00BF) << w;
    EXPECT_EQ(Bytes(0x0200A950, 4), std::vector<uint8_t>(4, 0x11));
    EXPECT_EQ(Bytes(0x0200AE14, 4), std::vector<uint8_t>(4, 0x11));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 152u);
}

TEST_F(WorkTables, MarkerBytesAndTheWordsBeside) {
    Fill(0x020088B9, 0x28, 0x11);
    BGfxInitMenuMarkerBytes();
    // Ten bytes, every fourth from 0x020088BA to 0x020088DE, become 0x38; the three between each
    // pair must keep the filler.
    for (uint32_t a = 0x020088B9; a < 0x020088E1; ++a)
        EXPECT_EQ(B(a), (a >= 0x020088BA && (a - 0x020088BA) % 4 == 0 && a <= 0x020088DE) ? 0x38 : 0x11) << std::hex << a;
    EXPECT_EQ(W(0x02007A42), 0xE0E0);
    EXPECT_EQ(W(0x02007A44), 0xE2E0);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0xE2E0u);
}

TEST_F(WorkTables, ColourRampsGoToRowsTwelveToFifteen) {
    Fill(0x02007F54, 0x80, 0x11);
    BGfxSetColourRamps();
    const uint16_t ramps[4][4] = {{0x1463, 0x7FFE, 0x6314, 0x4E6F},
                                  {0x1463, 0x4BF6, 0x2BFF, 0x26CD},
                                  {0x1463, 0x527B, 0x4615, 0x41F0},
                                  {0x43FD, 0x3FF1, 0x03E0, 0x02E0}};
    for (uint32_t r = 0; r < 4; ++r) {
        // A row is 16 colours of 2 bytes, and each ramp fills only colours 12 to 15. Row 12
        // therefore starts at 0x02007F54 and its ramp 24 bytes later.
        const uint32_t row = 0x02007DD4 + 2 * 16 * (12 + r);
        for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(W(row + 2 * (12 + c)), ramps[r][c]) << r << "," << c;
        EXPECT_EQ(W(row + 22), 0x1111) << "colour 11 of row " << 12 + r;
    }
    // The copy goes byte by byte, so A ends with the high byte of the last colour, 0x02E0. X ends
    // at 8, the bytes in one ramp.
    EXPECT_EQ(emu::Get<8>(emu::kA), 0x02u) << "the last byte copied";
    EXPECT_EQ(emu::Get<16>(emu::kX), 8u);
}

TEST_F(WorkTables, AnimationSlotArraysStart) {
    // The filler differs from both 0 and 0x40, so a byte the reset skips would show in any of the
    // three ranges.
    Fill(0x02005F3E, 64, 0x99);
    BGfxResetAnimationSlotArrays();
    EXPECT_EQ(Bytes(0x02005F3E, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Bytes(0x02005F4E, 16), std::vector<uint8_t>(16, 0x40));
    EXPECT_EQ(Bytes(0x02005F5E, 32), std::vector<uint8_t>(32, 0));
    EXPECT_EQ(emu::Get<16>(emu::kY), 16u);
}

}  // namespace screen_data_work_tables_test
