// The ending's scene tasks: layer drifts, the delayed mover, the walker's path with its
// object picture, the shared countdown, the fade-in starter and the one-frame dim.
#include "game/ending/ending_scene_tasks.h"

#include <iterator>
#include <vector>

#include "bridges/scene_floor.h"
#include "ending_frame_driver.h"
#include "game/ending/ending_object_tasks.h"
#include "game/ending/ending_pictures.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_scene_tasks_test {

namespace {

using namespace endframe;
using namespace wram::end;

// The first sprite entry: byte 0 is X, byte 1 is Y and byte 2 is the tile of the planted piece.
constexpr uint32_t kSprites = 0x02000300;

class EndSceneTasksTest : public EndingFrameTest {
protected:
    void SetUp() override {
        EndingFrameTest::SetUp();
        // The walker's and the mover's scripts: one piece for good.
        scenerom::PlantFrame(0xF1, 0x2000, {{0, 0, 0x20, 0x30}});
        scenerom::PlantScript(0xF1, kEndWalkerScript, {{0x2000, 0xFE}});
        scenerom::PlantScript(0xF1, 0x0658, {{0x2000, 0xFE}});
        // The records are globals, so they are emptied before a test looks for a picture in them.
        FreePictures();
    }
    // What the picture pass leaves after each drawn frame.
    static void FreePictures() {
        for (EndPictureRecord& r : EndPictureRecords) r = {kEndPictureFree, kEndPictureFree, 0, 0, -1, -1, {}};
    }
    static uint32_t Make(uint32_t group, EmuRoutine body) { return scenerom::CreateTask(&EndCreateTask, group, body, 0x77); }
    // A slot is in use while its tag is not 0; ending a task clears the tag.
    static bool Live(uint32_t slot) { return R16(kEndTaskTag + slot) != 0; }
};

TEST_F(EndSceneTasksTest, LayerOneDriftsFortyFivePixelsInOneHundredEightyFramesThenEnds) {
    kEndTick.Set(1);
    EndStartLayer1Drift();
    const uint32_t slot = EmuGetX();
    ASSERT_EQ(slot, 0u);
    EXPECT_EQ(R16(kEndTaskCounter + slot), 180);
    // The layer moves one pixel on ticks divisible by 4. Ticks 1 to 180 hold 45 of those, the last
    // one being tick 180 itself.
    const auto scroll = Frames(180, {kEmuEndingScrollWords});
    EXPECT_EQ(scroll[2][0], 0u) << "ticks 1 to 3 leave it";
    EXPECT_EQ(scroll[3][0], 1u) << "tick 4 moves it";
    EXPECT_EQ(scroll[179][0], 45u);
    EXPECT_TRUE(Live(slot));
    Frame();
    EXPECT_FALSE(Live(slot)) << "the 181st run ends it";
    EXPECT_EQ(R16(kEmuEndingScrollWords), 45);
}

TEST_F(EndSceneTasksTest, LayerTwoDriftsEveryOtherTickForGood) {
    struct Case {
        EmuRoutine body;
        uint32_t after8;
    };
    // Eight ticks from 0 hold four even ones, so the layer ends at 4 or at -4, which reads as
    // 0xFFFC.
    for (const Case& c : {Case{&EndLayer2DriftRightTask, 4}, Case{&EndLayer2DriftLeftTask, 0xFFFC}}) {
        EndInitTasks();
        W16(kEmuEndingScrollWords + 4, 0);
        kEndTick.Set(0);
        const uint32_t slot = Make(3, c.body);
        Frames(8);
        EXPECT_EQ(R16(kEmuEndingScrollWords + 4), c.after8);
        EXPECT_TRUE(Live(slot));
    }
}

TEST_F(EndSceneTasksTest, TheDelayedMoverIsUnseenFor64RunsAndMovesFromThe65th) {
    const uint32_t slot = Make(1, &EndDelayedMoverTask);
    W16(kEndTaskScript + slot, 0x0658);
    W16(kEndTaskBank + slot, 0xF100);
    W16(kEndTaskVelX + slot, 0xFFC0);
    // Positions are 8.8 fixed point, so the pixel sits in the high byte. The velocity 0xFFC0 is
    // -0x40, a quarter pixel to the left per run.
    W16(kEndTaskPosX + slot, 248 << 8);
    W16(kEndTaskPosY + slot, 80 << 8);
    for (int run = 1; run <= 64; ++run) {
        EndRunTasks();
        // As bytes, 0xE001 is X 1 and Y 0xE0, the place the entry holds while the mover is hidden.
        // The position must stand still for the same 64 runs.
        ASSERT_EQ(R16(kSprites), 0xE001) << "run " << run;
        ASSERT_EQ(R16(kEndTaskPosX + slot), 248 << 8) << "run " << run;
    }
    EXPECT_EQ(R16(kEndTaskCounter + slot), 0);
    EndRunTasks();
    // One step takes 248 to 247.75, and the sprite shows the whole pixel, 247.
    EXPECT_EQ(R16(kEndTaskPosX + slot), (248 << 8) - 0x40);
    EXPECT_EQ(R8(kSprites), 247);
    EXPECT_EQ(R8(kSprites + 1), 80);
    EXPECT_EQ(R8(kSprites + 2), 0x20);
}

TEST_F(EndSceneTasksTest, TheWalkerRunsItsLegsFilesItsPictureAndEndsBackAtTheLeftEdge) {
    EndStartPathSprite();
    const uint32_t slot = EmuGetX();
    ASSERT_EQ(slot, 0x20u) << "group 2";
    W16(kEndTaskPosX + slot, 0);
    W16(kEndTaskPosY + slot, 80 << 8);
    std::vector<uint32_t> pixelX;
    int runs = 0;
    int lastFiled = 0;
    // The limit of 3000 runs ends the test if the walker never frees its slot; a correct walk
    // needs fewer than half of them.
    while (Live(slot) && runs < 3000) {
        EndRunTasks();
        ++runs;
        pixelX.push_back(R8(kEndTaskPosX + slot + 1));
        // All records are freed after every run, so the walker's picture lands in record 0 each
        // time.
        const EndPictureRecord& r = EndPictureRecords[0];
        if (r.kind == kEndPictureKind) {
            ASSERT_EQ(r.key, static_cast<int32_t>(slot));
            ASSERT_EQ(r.object, 9);
            ASSERT_EQ(r.x, static_cast<int32_t>(pixelX.back())) << runs;
            ASSERT_EQ(r.y, R8(kEndTaskPosY + slot + 1)) << runs;
            ASSERT_EQ(r.frame, 0);
            lastFiled = runs;
        }
        FreePictures();
    }
    // Leg 0 adds 32 to X in each of its 900 frames: 28800 / 256 = 112.5, which is pixel 112.
    EXPECT_EQ(pixelX[899], 112u) << "900 frames of leg 0";
    // Legs 1 to 5 last 4 * 60 + 180 = 420 frames and bring X from 28800 to 20160, which is 78.75
    // pixels.
    EXPECT_EQ(pixelX[1319], 78u) << "legs 1 to 5 after it";
    EXPECT_EQ(lastFiled, 1321) << "the picture is filed until the last leg starts";
    // The last leg takes 128 from X per run. From 20160, X first falls below 256 after 156 runs,
    // and 1320 + 156 = 1476.
    EXPECT_EQ(runs, 1476) << "the last leg walks until pixel x is 0";
    EXPECT_EQ(pixelX.back(), 0u);
    EXPECT_EQ(R8(kEndTaskBank + slot), 0) << "the engine frees the leg index with the slot";
}

TEST_F(EndSceneTasksTest, TheWalkerKeepsItsTaskWhileItWalksItsLegs) {
    const uint32_t slot = Make(2, &EndIdleTask);
    // The task is called by hand, without the engine's loop, so the test sets the current slot
    // that the loop would have set.
    kEndCurrentTask.Set(slot);
    W16(kEndTaskPosX + slot, 0);
    for (int run = 0; run < 3; ++run) {
        EmuSetX(slot);
        // The carry is cleared before each call, so a set carry afterwards is the routine's own
        // answer.
        scene::SetCarry(false);
        EndPathSpriteTask();
        EXPECT_EQ(EmuFlags & 1u, 1u) << "run " << run << " leaves the carry set";
    }
}

TEST_F(EndSceneTasksTest, LegsComeFromTheTableInOrder) {
    const uint32_t slot = Make(2, &EndIdleTask);
    kEndCurrentTask.Set(slot);
    // The word holds the script bank 0xF1 in its high byte and the leg index in its low byte.
    // Seven legs therefore turn it into 0xF107 without touching the bank.
    W16(kEndTaskBank + slot, 0xF100);
    // VelX, VelY, Timer of legs 0-6.
    const int16_t legs[][3] = {{32, -16, 900}, {32, 0, 60},   {32, 32, 60},    {16, 64, 60},
                               {-32, 64, 60},  {-64, 64, 180}, {-128, 128, 180}};
    ASSERT_EQ(kEndLegCount, std::size(legs));
    for (uint32_t leg = 0; leg < kEndLegCount; ++leg) {
        EndNextLeg();
        EXPECT_EQ(static_cast<int16_t>(R16(kEndTaskVelX + slot)), legs[leg][0]) << leg;
        EXPECT_EQ(static_cast<int16_t>(R16(kEndTaskVelY + slot)), legs[leg][1]) << leg;
        EXPECT_EQ(R16(kEndTaskCounter + slot), legs[leg][2]) << leg;
    }
    EXPECT_EQ(R16(kEndTaskBank + slot), 0xF107);
    EXPECT_EQ(R8(kEndTaskState + slot), 7);
    EXPECT_EQ(R16(kEndTaskVelX + slot), 0xFF80);
    EXPECT_EQ(R16(kEndTaskCounter + slot), 180);
    // The index counts on to 8, but no leg is read for it, so velocity and timer stay those of leg
    // 6.
    EndNextLeg();  // past the table: counted, the motion kept
    EXPECT_EQ(R16(kEndTaskVelX + slot), 0xFF80);
    EXPECT_EQ(R8(kEndTaskBank + slot), 8);
}

TEST_F(EndSceneTasksTest, CountDownWrapsAndTheIdleTaskHoldsItsSlot) {
    const uint32_t slot = Make(2, &EndIdleTask);
    kEndCurrentTask.Set(slot);
    // The countdown does not stop at 0: one more step gives 0xFFFF.
    for (auto [from, to] : {std::pair{5u, 4u}, {1u, 0u}, {0u, 0xFFFFu}}) {
        W16(kEndTaskCounter + slot, from);
        EndCountDownTask();
        EXPECT_EQ(R16(kEndTaskCounter + slot), to);
    }
    Frames(3);
    EXPECT_TRUE(Live(slot));
}

TEST_F(EndSceneTasksTest, DimShowsBrightnessOneForOneStepThenFifteen) {
    kEndBrightnessShadow.Set(0x0F);
    EndDimOneFrame();
    EXPECT_EQ(g_hostFrames, 1);
    // The shadow already holds 15 again while the register still shows 1; only the next frame step
    // copies it over.
    EXPECT_EQ(R8(0x03007100), 1);
    EXPECT_EQ(kEndBrightnessShadow.Get(), 15);
    EndFrameStep();
    EXPECT_EQ(R8(0x03007100), 15);
}

TEST_F(EndSceneTasksTest, FadeInStartsItsTaskInGroupZeroAndResetsTheLineTables) {
    // The idle task takes the first slot of group 0, so the fade must go to slot 2, which is entry
    // 1 of the handler table.
    Make(0, &EndIdleTask);
    // Both floor values start away from their expected results, so the reset has to write each of
    // them.
    EmuEndingFloor.state = 16;
    EmuEndingFloor.countdown = 0;
    EndStartFadeIn();
    EXPECT_EQ(EmuGetX(), 2u);
    EXPECT_EQ(TaskHandlerTable[1], &EndBrightnessUpTask);
    EXPECT_EQ(EmuEndingFloor.state, 0);
    EXPECT_EQ(EmuEndingFloor.countdown, 2);
}

}  // namespace

}  // namespace ending_scene_tasks_test
