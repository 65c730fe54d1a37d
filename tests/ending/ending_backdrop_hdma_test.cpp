// The ending's mode-7 backdrop: the three line-DMA set-ups and their shadow bits, the
// flat view's scale steps and the zoom task, and the perspective tables' build and latch.
#include "game/ending/ending_backdrop_hdma.h"

#include <vector>

#include "ending_frame_driver.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_backdrop_hdma_test {

namespace {

using namespace endframe;
using namespace wram::end;

// One line-DMA channel as its register block should read afterwards: `number` picks the 16-byte
// block, and the rest lands at offsets 0, 1, 2 to 3 (`table`, low byte first), 4 and 7.
struct ChannelSet {
    uint32_t number, control, port, table, tableBank, indirectBank;
};
struct SetUpCase {
    const char* name;
    void (*routine)();
    uint32_t shadowBefore, shadowAfter;
    std::vector<ChannelSet> channels;
};

class HdmaSetUps : public EndingFrameTest, public ::testing::WithParamInterface<SetUpCase> {};

// The eight channels' 0x80 bytes start as 0xCC on both sides, so a write to an unlisted channel,
// or to an offset outside 0 to 4 and 7, fails too. For channel 4 of "matrix", `at` is 64 and table
// 0x01E6 becomes 0xE6 at 66 and 0x01 at 67.
TEST_P(HdmaSetUps, WriteTheirChannelsAndOnlyAddShadowBits) {
    const SetUpCase& c = GetParam();
    for (uint32_t a = 0x03007300; a < 0x03007380; ++a) W8(a, 0xCC);
    // Bit n of the shadow stands for channel n. Starting from bits the routine does not own shows
    // that it ORs: 0x01 with channels 4 to 7 gives 0xF1, and 0xF0 with channel 1 gives 0xF2.
    kEndHdmaShadow.Set(c.shadowBefore);
    c.routine();
    EXPECT_EQ(kEndHdmaShadow.Get(), c.shadowAfter);
    std::vector<uint8_t> expected(0x80, 0xCC);
    for (const ChannelSet& ch : c.channels) {
        const uint32_t at = 16 * ch.number;
        expected[at] = ch.control;
        expected[at + 1] = ch.port;
        expected[at + 2] = ch.table & 0xFF;
        expected[at + 3] = ch.table >> 8;
        expected[at + 4] = ch.tableBank;
        expected[at + 7] = ch.indirectBank;
    }
    for (uint32_t i = 0; i < 0x80; ++i) EXPECT_EQ(R8(0x03007300 + i), expected[i]) << "channel " << i / 16 << " +" << i % 16;
}

INSTANTIATE_TEST_SUITE_P(
    Ending, HdmaSetUps,
    ::testing::Values(
        SetUpCase{"matrix", &EndSetMode7MatrixHdma, 0x01, 0xF1,
                  {{4, 0x42, 0x1B, 0x01E6, 0xF1, 0}, {5, 0x42, 0x1C, 0x01ED, 0xF1, 0}, {6, 0x42, 0x1D, 0x01F4, 0xF1, 0},
                   {7, 0x42, 0x1E, 0x01E6, 0xF1, 0}}},
        SetUpCase{"layermask", &EndSetLayerMaskHdma, 0xF0, 0xF2, {{1, 0x00, 0x2C, 0x9D8A, 0x7E, 0x7E}}},
        SetUpCase{"perspective", &EndSetPerspectiveHdma, 0x00, 0xFE,
                  {{1, 0x43, 0x0D, 0x029D, 0xF1, 0x7E}, {2, 0x43, 0x1F, 0x02A4, 0xF1, 0x7E},
                   {3, 0x04, 0x30, 0x01FB, 0xF1, 0xF1}, {4, 0x42, 0x1B, 0x0288, 0xF1, 0},
                   {5, 0x42, 0x1C, 0x028F, 0xF1, 0}, {6, 0x42, 0x1D, 0x0296, 0xF1, 0},
                   {7, 0x42, 0x1E, 0x0288, 0xF1, 0}}}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

TEST_F(EndingFrameTest, TheLayerMaskTableShowsLayerOneAndSpritesOn224Lines) {
    EndSetLayerMaskHdma();
    // Read low byte first, this is 0x70, 0x11 twice: 112 lines plus 112 lines, both with layer 1
    // (bit 0) and sprites (bit 4) on.
    EXPECT_EQ(EmuMapRead32(kEndLayerMaskTable), 0x11701170u);
}

// The matrix gains 2 per call, but the centre moves by 1 on even ticks alone. Ticks 0 and 2
// therefore take X from 100 to 102 and Y from 0xFFFF through 0 to 1, while D goes from 0xFFFE to
// 6.
TEST_F(EndingFrameTest, FourIncreasesFromAnEvenTickMoveTheCentreTwoAndAddEight) {
    kEndFloorScrollX.Set(100);
    kEndFloorScrollY.Set(0xFFFF);
    kEndMatrixA.Set(0x0100);
    kEndMatrixD.Set(0xFFFE);
    kEndTick.Set(0);
    for (int i = 0; i < 4; ++i) {
        EndIncreaseMode7Scale();
        kEndTick.Set(kEndTick.Get() + 1);
    }
    EXPECT_EQ(kEndFloorScrollX.Get(), 102);
    EXPECT_EQ(kEndFloorScrollY.Get(), 1) << "16-bit wrap";
    EXPECT_EQ(kEndMatrixA.Get(), 0x0108);
    EXPECT_EQ(kEndMatrixD.Get(), 0x0006);
    EXPECT_EQ(kEndMatrixB.Get(), 0);
    // A decrease takes 1, not 2, so it does not undo an increase; the zoom's later up-and-down
    // pattern depends on that difference.
    kEndMatrixA.Set(0);
    kEndMatrixD.Set(1);
    EndDecreaseMode7Scale();
    EXPECT_EQ(kEndMatrixA.Get(), 0xFFFF);
    EXPECT_EQ(kEndMatrixD.Get(), 0);
}

TEST_F(EndingFrameTest, TheZoomScales840FramesSteadilyThenTwoUpOneDownForGood) {
    const uint32_t slot = scenerom::CreateTask(&EndCreateTask, 0, &EndZoomOutTask, 0x3434);
    W8(kEndTaskState + slot, 9);  // acts as a first call
    kEndTick.Set(1);              // odd: only the matrix moves
    for (int i = 0; i < 840; ++i) EndRunTasks();
    EXPECT_EQ(kEndMatrixA.Get(), 1680);
    std::vector<uint32_t> after;
    for (int i = 0; i < 5; ++i) {
        EndRunTasks();
        after.push_back(kEndMatrixA.Get());
    }
    // After 840 steps of 2 the matrix is at 1680. One pass leaves it there, then +2 and -1
    // alternate, a net gain of 1 every two frames.
    EXPECT_EQ(after, (std::vector<uint32_t>{1680, 1682, 1681, 1683, 1682}));
    EXPECT_EQ(kEndMatrixD.Get(), kEndMatrixA.Get());
    EXPECT_EQ(kEndFloorScrollX.Get(), 0);
    EXPECT_NE(R16(kEndTaskTag + slot), 0) << "never ends by itself";
}

// The first table has 224 words from 0x0602, so it ends just before 0x07C2. The others follow with
// one extra word in front, which the latch copies over the first line's word (0xAAAA, 0xBBBB,
// 0xCCCC here). D comes from the first table like A, so 0x0777 reaches no matrix register.
TEST_F(EndingFrameTest, TheTopLatchCopiesTheFrontWordsAndTakesTheFirstLine) {
    W16(0x02000602, 0x0123);
    W16(0x020007C2, 0x0456);
    W16(0x020007C4, 0xAAAA);
    W16(0x02000984, 0xFF89);
    W16(0x02000986, 0xBBBB);
    W16(0x02000B46, 0x0777);
    W16(0x02000B48, 0xCCCC);
    EndLatchPerspectiveTop();
    EXPECT_EQ(R16(0x020007C4), 0x0456);
    EXPECT_EQ(R16(0x02000986), 0xFF89);
    EXPECT_EQ(R16(0x02000B48), 0x0777);
    EXPECT_EQ(kEndMatrixA.Get(), 0x0123);
    EXPECT_EQ(kEndMatrixD.Get(), 0x0123);
    EXPECT_EQ(kEndMatrixB.Get(), 0x0456);
    EXPECT_EQ(kEndMatrixC.Get(), 0xFF89);
}

TEST_F(EndingFrameTest, BuildingThePerspectiveFillsTheTablesAndKeepsTheDataBank) {
    W16(0x020000C3, 0x0040);
    W16(0x020000C5, 0x8000);
    W16(0x020000C7, 0x0100);
    W16(0x02000602 + 2 * 223, 0xEEEE);
    W16(0x02000600, 0x5555);
    SetDataBank(0x7E);
    EndBuildPerspective();
    EXPECT_EQ(DataBank(), 0x7E);
    EXPECT_NE(R16(0x02000602 + 2 * 223), 0xEEEE);
    EXPECT_EQ(R16(0x02000600), 0x5555) << "the word in front is the scenes'";
}

}  // namespace

}  // namespace ending_backdrop_hdma_test
