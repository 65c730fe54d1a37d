// Palette-row fades: the colour step's channel rules over 31 steps, the fade task's
// period and end, its starter's refusal, and the row copy.
#include "game/demos/scene_palette_fades.h"

#include <vector>

#include "demo_test_support.h"
#include "game/demos/demo_tasks.h"
#include "game/ending/ending_tasks.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"

namespace scene_palette_fades_test {

namespace {

using namespace demotest;
using namespace wram::demo;

// The colour after each of the 31 steps from `colour` toward `target`.
std::vector<uint32_t> Fade(uint32_t colour, uint32_t target) {
    std::vector<uint32_t> out;
    W16(0x020000E7, colour);
    for (uint32_t left = 31; left >= 1; --left) {
        W16(0x020000E9, target);
        W16(0x020000F1, left);
        SceneStepColour();
        out.push_back(R16(0x020000E7));
    }
    return out;
}
uint32_t Grey(uint32_t level) { return level | level << 5 | level << 10; }

using ColourStepTest = DemoTest;

TEST_F(ColourStepTest, RisingChannelsArriveTogetherAtTheLastStepFallingOnesStepEveryTime) {
    const std::vector<uint32_t> up = Fade(0x0000, 0x7FFF);
    const std::vector<uint32_t> down = Fade(0x7FFF, 0x0000);
    for (uint32_t k = 1; k <= 31; ++k) {
        EXPECT_EQ(up[k - 1], Grey(k)) << k;
        EXPECT_EQ(down[k - 1], Grey(31 - k)) << k;
    }
    // Red 5 toward 15: 21 steps unchanged, then one a step.
    const std::vector<uint32_t> red = Fade(0x0005, 0x000F);
    for (uint32_t k = 1; k <= 31; ++k) EXPECT_EQ(red[k - 1], k <= 21 ? 5 : 5 + (k - 21)) << k;
    // Blue rises late, green falls at once, red stays; bit 15 is dropped.
    const std::vector<uint32_t> mixed = Fade(0x8000 | 3 << 5 | 7, 2 << 10 | 7);
    EXPECT_EQ(mixed[0], 2u << 5 | 7);
    EXPECT_EQ(mixed[2], 7u);
    EXPECT_EQ(mixed[29], 1u << 10 | 7);
    EXPECT_EQ(mixed[30], 2u << 10 | 7);
    EXPECT_EQ(Fade(0x1234, 0x1234).back(), 0x1234u);
}

class PaletteFadeTaskTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        DemoInitTasks();
        for (uint32_t i = 0; i < 16; ++i)
            EmuMapWrite16(scenerom::RomAt(kDemoScriptBank, 0x8000 + 2 * i), 0x7FFF);
    }
    // Starts a fade of row 1 with the period; answers X.
    static uint32_t Start(uint32_t period) {
        EmuSetA(period);
        EmuSetX(0x3020);
        EmuSetY(0x8000);
        DemoStartPaletteFade();
        return EmuGetX();
    }
    // Runs the tasks until the fade ends (at most `limit` calls); answers the calls on
    // which the row's first colour changed.
    static std::vector<int> StepCalls(uint32_t slot, int limit) {
        std::vector<int> calls;
        for (int call = 1; call <= limit && R16(kDemoTaskTag + slot) != 0; ++call) {
            const uint32_t before = R16(0x02003020);
            DemoRunTasks();
            if (R16(0x02003020) != before) calls.push_back(call);
        }
        return calls;
    }
};

TEST_F(PaletteFadeTaskTest, APeriodOfPStepsOnCallsTwoTwoPlusPAndSoOnThirtyOneTimes) {
    for (uint32_t period : {1u, 3u}) {
        SCOPED_TRACE(period);
        for (uint32_t i = 0; i < 32; i += 2) W16(0x02003020 + i, 0);
        const uint32_t x = Start(period);
        EXPECT_EQ(R8(kDemoTaskFade + x + 1), period);
        EXPECT_EQ(R16(kDemoTaskPosX + x), 0x3020);
        EXPECT_EQ(R16(kDemoTaskPosY + x), 0x8000);
        const std::vector<int> calls = StepCalls(x, 200);
        ASSERT_EQ(calls.size(), 31u);
        for (int k = 0; k < 31; ++k) EXPECT_EQ(calls[k], 2 + k * static_cast<int>(period)) << k;
        EXPECT_EQ(R16(kDemoTaskTag + x), 0) << "the task ends with its last step";
        for (uint32_t i = 0; i < 32; i += 2) EXPECT_EQ(R16(0x02003020 + i), 0x7FFF);
        EXPECT_EQ(R16(0x02003040), 0) << "only its row";
    }
}

TEST_F(PaletteFadeTaskTest, PeriodZeroWaits256FramesBetweenSteps) {
    const uint32_t x = Start(0);
    const std::vector<int> calls = StepCalls(x, 2 + 256 + 1);
    EXPECT_EQ(calls, (std::vector<int>{2, 2 + 256}));
}

TEST_F(PaletteFadeTaskTest, WithoutAFreeSlotTheStarterCreatesAndWritesNothing) {
    for (uint32_t x = 0; x < 0x100; x += 2) W16(kDemoTaskTag + x, 1);
    W16(kDemoTaskFade + 0xFE, 0x0102);
    EXPECT_EQ(Start(5), kNoTaskSlot);
    EXPECT_EQ(R16(kDemoTaskFade + 0xFE), 0x0102);
    // Nothing through X = 0xFFFF either.
    EXPECT_EQ(R8(kDemoTaskFade + 0xFFFF + 1), 0);
    EXPECT_EQ(R16(kDemoTaskPosX + 0xFFFF), 0);
    EXPECT_EQ(R16(kDemoTaskPosY + 0xFFFF), 0);
    EXPECT_EQ(kDemoLiveTasks.Get(), 0);
}

TEST_F(PaletteFadeTaskTest, RowCopyTakesSixteenColoursAtOnce) {
    for (uint32_t i = 0; i < 17; ++i) EmuMapWrite16(scenerom::RomAt(kDemoScriptBank, 0x9000 + 2 * i), 0x100 + i);
    SetDataBank(0);
    EmuSetX(0x3040);
    EmuSetY(0x9000);
    DemoCopyPaletteRow();
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(R16(0x02003040 + 2 * i), 0x100 + i) << i;
    EXPECT_EQ(R16(0x02003060), 0);
}

}  // namespace

}  // namespace scene_palette_fades_test
