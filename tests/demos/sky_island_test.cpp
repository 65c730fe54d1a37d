// The sky-island cinematic: its start palette, its frame budget, the view that reaches the
// port a frame late, the zoom and drift, the glow, the continent's map and its tiles.
#include "game/demos/sky_island.h"

#include <cstring>
#include <vector>

#include "demo_test_support.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/demos.h"
#include "machine/display_regs.h"
#include "support/lzss_encoder.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"

namespace sky_island_test {

namespace {

using namespace demotest;
using namespace wram::demo;

// One record per frame, taken in the frame callback. It sets what the port holds beside what the
// tasks have just computed, which is how the one-frame delay becomes visible.
struct Frame {
    uint32_t state;    // after this frame's scene step
    int16_t sentA;     // the port's matrix A in this frame
    uint16_t matrixA;  // the view's matrix A after this frame's tasks
    uint16_t scrollV;  // layer 1 vertical
    int16_t sentCentreX, sentCentreY;
};
// Frame numbers in the tests start at 1, so frame f is g_frames[f - 1].
std::vector<Frame> g_frames;
uint32_t g_row0AtSetUp, g_row8AtSetUp;  // the first colour of rows 0 and 8 at the set-up's frame
// The list is empty only at the first callback, so the two palette colours are captured once,
// before later frames can change them. A row is 32 bytes, which puts row 8 at 0x100.
void RecordFrame() {
    if (g_frames.empty()) g_row0AtSetUp = R16(kDemoPaletteBuffer), g_row8AtSetUp = R16(kDemoPaletteBuffer + 0x100);
    g_frames.push_back({kDemoSceneState.Get(), EmuPpuRegisters.pa, kDemoViewMatrixA.Get(), R16(0x02000027),
                        EmuPpuRegisters.centreX, EmuPpuRegisters.centreY});
}

class SkyIslandTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        g_frames.clear();
        g_onFrame = &RecordFrame;
    }
};

TEST_F(SkyIslandTest, TheStatesKeepTheirFrameBudgetAndTheViewReachesThePortAFrameLate) {
    // The skip flag, the registers and the data bank start with distinct values, so the checks at
    // the end can tell a cleared flag and restored registers from untouched or mixed-up ones.
    kDemoSkipped.Set(0x55);
    EmuSetA(0x1111);
    EmuSetX(0x2222);
    EmuSetY(0x3333);
    SetDataBank(0x12);
    W16(scenerom::RomAt(0xE5, 0x0837), 0x1234);  // the start palette's first colour
    // The buffer starts as 0xEE bytes, so finding 0x1234 in rows 0 and 8 proves that the set-up
    // wrote both.
    for (uint32_t i = 0; i < 512; ++i) W8(kDemoPaletteBuffer + i, 0xEE);
    DemoRunSkyIsland();
    ASSERT_EQ(g_frames.size(), 694u);
    EXPECT_EQ(g_row0AtSetUp, 0x1234u) << "the start palette in row 0";
    EXPECT_EQ(g_row8AtSetUp, 0x1234u) << "and in row 8";
    // The state that ran in frame f is the one the frame before left.
    auto ran = [](size_t frame) { return frame == 1 ? 0u : g_frames[frame - 2].state; };
    struct Span {
        size_t first, last;
        uint32_t state;
    };
    // The spans join without gaps: 1 + 16 + 600 + 60 + 1 + 1 + 15 = 694 frames.
    for (const Span& s : {Span{1, 1, 0}, Span{2, 17, 1}, Span{18, 617, 2}, Span{618, 677, 3}, Span{678, 678, 4},
                          Span{679, 679, 5}, Span{680, 694, 0xFF}})
        for (size_t f = s.first; f <= s.last; ++f) ASSERT_EQ(ran(f), s.state) << "frame " << f;
    // What the port holds in frame f is what the tasks left in frame f - 1.
    for (size_t f = 2; f <= 678; ++f) ASSERT_EQ(g_frames[f - 1].sentA, g_frames[f - 2].matrixA) << "frame " << f;
    for (size_t f = 2; f <= 694; ++f) {
        ASSERT_EQ(g_frames[f - 1].sentCentreX, 0x40) << "frame " << f;
        ASSERT_EQ(g_frames[f - 1].sentCentreY, 0x20) << "frame " << f;
    }
    // The port stops following the view here: it keeps the matrix of frame 677 (index 676), which
    // was sent in frame 678.
    for (size_t f = 679; f <= 694; ++f) ASSERT_EQ(g_frames[f - 1].sentA, g_frames[676].matrixA) << "frame " << f;
    EXPECT_EQ(g_frames[0].matrixA, 2) << "the drift zooms in the set-up's frame";
    // Frame 677 still runs state 3, but its step leaves state 4 before the tasks run, so the
    // matrix grows by 2 instead of state 3's 1.
    EXPECT_EQ(g_frames[676].matrixA - g_frames[675].matrixA, 2) << "the tasks of frame 677 see state 4";
    EXPECT_EQ(g_frames[620].matrixA - g_frames[619].matrixA, 1) << "state 3";
    EXPECT_EQ(kDemoSkipped.Get(), 0);
    EXPECT_EQ(kDemoSceneState.Get(), 0xFF);
    EXPECT_EQ(R8(0x03007100), 0x8F);
    EXPECT_EQ(EmuGetA(), 0x1111);
    EXPECT_EQ(EmuGetX(), 0x2222);
    EXPECT_EQ(EmuGetY(), 0x3333);
    EXPECT_EQ(DataBank(), 0x12);
}

TEST_F(SkyIslandTest, TheLayerScrollClimbsEveryEighthFrameAndWraps) {
    DemoInitContinentView();
    kDemoSceneState.Set(2);
    const uint32_t slot = scenerom::CreateTask(&DemoCreateTask, 0, &DemoContinentDriftTask, kDemoContinentDriftTag);
    ASSERT_NE(slot, 0xFFFFu);
    // 0xFFC0 is -64 as a signed word. 1024 frames give 1024 / 8 = 128 steps, which carry it
    // through 0 to 64.
    uint32_t expected = 0xFFC0;
    for (uint32_t frame = 0; frame < 1024; ++frame) {
        // The counter is cut to a byte. 256 is a multiple of 8, so the wrap does not disturb the
        // eight-frame rhythm.
        kDemoFrameCounter.Set(frame & 0xFF);
        DemoRunTasks();
        if ((frame & 7) == 0) expected = (expected + 1) & 0xFFFF;
        ASSERT_EQ(R16(0x02000027), expected) << frame;
    }
    EXPECT_EQ(expected, (0xFFC0 + 128) & 0xFFFF) << "past 0xFFFF to 0x0040";
}

TEST_F(SkyIslandTest, TheGlowLightensRowZeroOnItsThirtyThirdRunThenEveryThirtySecond) {
    SetDataBank(0x7E);
    DemoInitTasks();
    // With 5 already in the first slot's counter, a first change on run 33 shows that the rhythm
    // does not rest on a slot left at zero.
    W16(kDemoTaskCounter, 0x0005);  // what an earlier task left
    // Colour 3 is black and the others are grey with 8 in each channel (8 | 8 << 5 | 8 << 10 =
    // 0x2108).
    for (uint32_t c = 0; c < 16; ++c) W16(kDemoPaletteBuffer + 2 * c, c == 3 ? 0 : 0x2108);
    scenerom::CreateTask(&DemoCreateTask, 0, &DemoContinentGlowTask, kDemoContinentGlowTag);
    std::vector<int> lightened;
    for (int run = 1; run <= 100; ++run) {
        // Colour 1 is the probe, since colour 0 is kept and would never show a step.
        const uint16_t before = R16(kDemoPaletteBuffer + 2);
        DemoRunTasks();
        if (R16(kDemoPaletteBuffer + 2) != before) lightened.push_back(run);
    }
    EXPECT_EQ(lightened, (std::vector<int>{33, 65, 97}));
    EXPECT_EQ(R16(kDemoPaletteBuffer), 0x2108) << "colour 0 kept";
    EXPECT_EQ(R16(kDemoPaletteBuffer + 6), 0) << "black stays black";
}

TEST_F(SkyIslandTest, TheMapTakesRowsZeroToNineAndClearsOnlyTileBytesOfTheFirstThirtyTwoRows) {
    for (uint32_t i = 0; i < 0x4000; ++i) W8(0x0201B800 + i, 0xEE);
    // 320 bytes are ten rows of 32 tiles. The values wrap: the last tile of row 7 is 7 * 32 + 31 +
    // 1 = 256, stored as 0.
    for (uint32_t i = 0; i < 320; ++i) W8(0x020107C0 + i, i + 1);
    DemoBuildContinentMap();
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 128; ++column) {
            // A map row is 128 two-byte entries, 0x100 bytes. The tile number is the low byte; the
            // high byte must keep its 0xEE everywhere.
            const uint32_t at = 0x0201B800 + row * 0x100 + 2 * column;
            uint32_t tile = row < 32 ? 0 : 0xEE;
            if (row < 10 && column < 32) tile = (row * 32 + column + 1) & 0xFF;
            ASSERT_EQ(R8(at), tile) << row << "," << column;
            ASSERT_EQ(R8(at + 1), 0xEE) << row << "," << column;
        }
}

TEST_F(SkyIslandTest, TheContinentTilesBecomeModeSevenPixelsOfRowEight) {
    std::vector<uint8_t> block(0x900, 0);
    // Bytes 0, 2, 4 and so on to 14 are the lowest bit plane of the eight pixel rows, so 0xFF in
    // each gives 64 pixels of colour 1.
    for (uint32_t row = 0; row < 8; ++row) block[2 * row] = 0xFF;  // tile 0: colour 1 everywhere
    const std::vector<uint8_t> packed = LzssEncode(block);
    std::memcpy(&RomImageSandbox::At(0x087223A8), packed.data(), packed.size());
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    DemoLoadSkyIslandGraphics();
    // Mode 7 uses one byte per pixel, so a tile takes 64 bytes. Row 8 begins at colour 8 * 16 =
    // 0x80: colour 1 becomes 0x81, and the blank next tile 0x80.
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(R8(0x06004000 + i), 0x81) << i;
    EXPECT_EQ(R8(0x06004000 + 64), 0x80);
}

}  // namespace

}  // namespace sky_island_test
