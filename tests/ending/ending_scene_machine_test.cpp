// The ending's scene machine and its loop: every chain in its frame count, the closing
// chains, entries that run every frame, and the entry's bracket, start values, borrowed
// block and tear-down.
#include "game/ending/ending_scene_machine.h"

#include <vector>

#include "bridges/scene_floor.h"
#include "ending_frame_driver.h"
#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_run.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_scene_machine_test {

namespace {

using namespace endframe;
using namespace wram::end;

// Element 0 belongs to frame 1. An index appears from the frame in which the scene before it
// stored it, not from the frame in which that scene runs.
std::vector<uint32_t> g_sceneByFrame;  // the scene index as each frame ends
void LogScene() { g_sceneByFrame.push_back(kEndSceneIndex.Get()); }

class EndSceneMachineTest : public EndingFrameTest {
protected:
    void SetUp() override {
        EndingFrameTest::SetUp();
        scenerom::PlantFrame(0xF1, 0x2000, {{0, 0, 0x20, 0x30}});
        scenerom::PlantScript(0xF1, 0x05AA, {{0x2000, 0xFE}});
        // The log is a global that outlives a test, so it has to be emptied before the hook starts
        // adding to it.
        g_sceneByFrame.clear();
        g_inHostFrame = &LogScene;
    }
    // Runs the loop from `first` with the scene wait at `wait`.
    static void RunFrom(uint32_t first, uint32_t wait = 0) {
        kEndSceneIndex.Set(first);
        kEndSceneWait.Set(wait);
        EndRunEndingLoop();
    }
    // The frame in which the scene that stored `index` ran (1-based), 0 when none did.
    static int FrameOf(uint32_t index, int from = 0) {
        // `from` counts from 0 while the result counts from 1, so a caller that continues from a
        // found frame passes the result less one.
        for (size_t f = static_cast<size_t>(from); f < g_sceneByFrame.size(); ++f)
            if (g_sceneByFrame[f] == index) return static_cast<int>(f) + 1;
        return 0;
    }
};

// A wait belongs to the scene that it delays, although the scene before it is the one that stores
// it.
struct Step {
    uint32_t scene;
    int wait;  // frames that pass before it acts (0: the next frame)
};
struct Chain {
    std::vector<Step> steps;  // from the first scene to scene 1
};

TEST_F(EndSceneMachineTest, EveryChainRunsItsScenesAfterTheirWaits) {
    const std::vector<Chain> chains = {
        {{{2, 0}, {3, 240}, {0, 0}, {1, 15}}},
        {{{4, 0}, {3, 120}, {0, 0}, {1, 15}}},
        {{{5, 0}, {3, 540}, {0, 0}, {1, 15}}},
        {{{9, 0}, {10, 960}, {11, 2160}, {3, 120}, {0, 0}, {1, 15}}},
        {{{12, 0}, {13, 1080}, {0, 720}, {1, 15}}},
        {{{16, 0}, {17, 1200}, {3, 1800}, {0, 0}, {1, 15}}},
        {{{20, 0}, {21, 1200}, {3, 1800}, {0, 0}, {1, 15}}},
        {{{24, 0}, {3, 3600}, {0, 0}, {1, 15}}},
        {{{28, 0}, {3, 2220}, {0, 0}, {1, 15}}},
        {{{32, 0}, {33, 150}, {0, 120}, {1, 15}}},
        {{{40, 0}, {41, 120}, {42, 240}, {43, 240}, {56, 120}, {1, 60}}},
        {{{45, 0}, {46, 720}, {47, 480}, {48, 240}, {56, 120}, {1, 60}}},
        {{{64, 0}, {65, 120}, {66, 240}, {67, 360}, {68, 180}, {69, 180}, {79, 120}, {56, 60}, {1, 60}}},
        {{{74, 0}, {75, 180}, {76, 240}, {77, 1}, {56, 540}, {1, 60}}},
        {{{100, 0}, {101, 120}, {102, 240}, {103, 360}, {104, 180}, {105, 180}, {106, 180}, {56, 60}, {1, 60}}},
        {{{110, 0}, {111, 120}, {112, 240}, {113, 300}, {56, 60}, {1, 60}}},
        {{{130, 0}, {131, 120}, {132, 240}, {133, 360}, {134, 120}, {1, 120}}},
    };
    std::vector<Chain> all = chains;
    // These openers share their timing up to the fade-out in scene 56, which comes 120 frames
    // after the last shot here and 60 frames after it in the next group. A chain from 50 takes 1 +
    // 120 + 240 + 360 + 120 + 60 = 901 frames.
    for (uint32_t n : {50u, 60u, 70u, 80u})
        all.push_back({{{n, 0}, {n + 1, 120}, {n + 2, 240}, {n + 3, 360}, {56, 120}, {1, 60}}});
    for (uint32_t n : {90u, 120u, 135u})
        all.push_back({{{n, 0}, {n + 1, 120}, {n + 2, 240}, {n + 3, 360}, {56, 60}, {1, 60}}});
    for (const Chain& c : all) {
        SCOPED_TRACE(c.steps.front().scene);
        // Tasks left by the previous chain would otherwise go on running into this one.
        EndInitTasks();
        g_sceneByFrame.clear();
        RunFrom(c.steps.front().scene);
        // `frame` is the predicted 1-based frame of the scene before step i, and `at` is the log
        // position where the search resumes. For the chain from scene 2, index 3 is stored in
        // frame 1, index 0 in frame 241 and index 1 in frame 242. Scene 1 then runs in frame 257,
        // and the floor picture makes it 258.
        int frame = 1, at = 0;
        for (size_t i = 1; i < c.steps.size(); ++i) {
            // The scene before this one ran in `frame` and stored this index.
            const int stored = FrameOf(c.steps[i].scene, at);
            // An index that was never stored gives 0, and the assertion stops here before `at`
            // could become -1.
            ASSERT_EQ(stored, frame) << "scene " << c.steps[i - 1].scene;
            at = stored - 1;
            // A wait of 0 still costs a frame, because the loop runs one scene per frame.
            frame += std::max(c.steps[i].wait, 1);
        }
        // Scene 1's frame ends the run; an opening shot's floor picture costs one frame more.
        const uint32_t first = c.steps.front().scene;
        const bool floor = first < 40 && first != 3;
        EXPECT_EQ(static_cast<int>(g_sceneByFrame.size()), frame + floor);
        // Scene 1 leaves 0xFF in the index, and that is the last value the log receives.
        EXPECT_EQ(g_sceneByFrame.back(), 0xFFu);
    }
}

TEST_F(EndSceneMachineTest, ClosingChainAFadesOutAndEndsFifteenFramesAfterSceneZero) {
    RunFrom(3);
    // Scene 3 takes frame 1 and scene 0 frame 2; fifteen frames later scene 1 runs in frame 17 and
    // ends the loop.
    ASSERT_EQ(g_sceneByFrame.size(), 17u);
    EXPECT_EQ(g_sceneByFrame[0], 0u) << "scene 3 stores 0 in its frame";
    EXPECT_EQ(g_sceneByFrame[1], 1u) << "scene 0 the next frame";
    EXPECT_EQ(TaskHandlerTable[0], &EndBrightnessDownTask) << "the fade-out task in group 0";
    EXPECT_EQ(g_sceneByFrame[16], 0xFFu);
}

TEST_F(EndSceneMachineTest, TheCloudFloorSceneRunsAtThirtySevenToThirtyNineThenTheOpenerAtOnce) {
    kEndSceneIndex.Set(37);
    for (int i = 0; i < 4; ++i) {
        // The scene is chosen by X, an offset into a table of two-byte entries, so the index is
        // doubled.
        EmuSetX(kEndSceneIndex.Get() * 2);
        EndRunScene();
        EndFrameStep();
    }
    EXPECT_EQ(kEndSceneIndex.Get(), 41) << "37, 38, 39, 40 in four frames";
    // The opener stores a wait of 120. Its own frame at brightness 1 takes one off, and the frame
    // step of this loop takes another.
    EXPECT_EQ(kEndSceneWait.Get(), 118) << "the opener set its own wait before its frame at brightness 1";
}

TEST_F(EndSceneMachineTest, IndexesPastTheTableRunSceneZero) {
    kEndSceneWait.Set(0);
    // Only X carries the bad index here. The result is what scene 0 leaves in the chains: index 1
    // and a wait of 15.
    EmuSetX(200 * 2);
    EndRunScene();
    EXPECT_EQ(kEndSceneIndex.Get(), 1);
    EXPECT_EQ(kEndSceneWait.Get(), 15);
}

TEST_F(EndSceneMachineTest, SceneSeventySixAlwaysWaitsOneFrame) {
    kEndSceneIndex.Set(76);
    EmuSetX(76 * 2);
    EndRunScene();
    EXPECT_EQ(kEndSceneIndex.Get(), 77);
    EXPECT_EQ(kEndSceneWait.Get(), 1);
}

TEST_F(EndSceneMachineTest, EntriesThatRunEveryFrameKeepTheIndex) {
    for (uint32_t index : {6u, 7u, 8u, 22u, 23u, 29u, 30u, 31u, 34u, 35u, 36u}) {
        SCOPED_TRACE(index);
        kEndSceneIndex.Set(index);
        // A wait of 5 is a marker: an entry that stored a wait of its own would replace it.
        kEndSceneWait.Set(5);
        EmuSetX(index * 2);
        EndRunScene();
        EXPECT_EQ(kEndSceneIndex.Get(), index);
        EXPECT_EQ(kEndSceneWait.Get(), 5);
    }
    // Scenes 7 and 8 start the fades of the two credit rows each time they run.
    for (uint32_t index : {7u, 8u}) {
        // Clearing the tags frees the slots, so the count below holds only the fades that this one
        // run starts, not those of the loop above.
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) W16(kEndTaskTag + x, 0);
        EmuSetX(index * 2);
        EndRunScene();
        int fades = 0;
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) fades += R16(kEndTaskTag + x) == kEndPaletteFadeTag;
        EXPECT_EQ(fades, 2) << index;
    }
}

TEST_F(EndSceneMachineTest, TheGrasslandWalkersArePlacedAndTheShotsSetTheirLineKind) {
    kEndSceneWait.Set(0);
    EmuSetX(21 * 2);
    EndRunScene();
    const uint8_t places[4][2] = {{0, 80}, {24, 64}, {64, 104}, {16, 72}};
    for (uint32_t i = 0; i < 4; ++i) {
        // Slot 0x20 is the first of group 2, and slots lie two bytes apart. The added 1 picks the
        // high byte of the position, which is the whole pixel.
        EXPECT_EQ(R8(kEndTaskPosX + 0x20 + 2 * i + 1), places[i][0]);
        EXPECT_EQ(R8(kEndTaskPosY + 0x20 + 2 * i + 1), places[i][1]);
    }
    const std::pair<uint32_t, uint32_t> effects[] = {{5, 1}, {16, 16}, {20, 16}, {27, 16}, {32, 2}, {24, 0}, {2, 0}};
    for (auto [scene, effect] : effects) {
        // State 9 is not among the expected values, so scenes 24 and 2 have to write their 0
        // themselves.
        EmuEndingFloor.state = 9;
        EmuSetX(scene * 2);
        EndRunScene();
        EXPECT_EQ(EmuEndingFloor.state, effect) << scene;
    }
}

TEST_F(EndSceneMachineTest, TheEntryKeepsRegistersStackAndTheBorrowedBlock) {
    for (uint32_t i = 0; i < 0x54C; ++i) W8(0x02000600 + i, i * 5 + 1);
    W8(0x02000201, 1);  // scene 1: one frame
    // Each register gets a different value, so a mix-up between two of them on the way out would
    // show as well as a lost one.
    EmuSetA(0x1111), EmuSetX(0x2222), EmuSetY(0x3333), SetDataBank(0x7E), SetCarry(true);
    const uint32_t stack = EmuStackPointer;
    EndLineTableFlag = 0;
    EndRunEnding();
    EXPECT_EQ(EmuGetA(), 0x1111);
    EXPECT_EQ(EmuGetX(), 0x2222);
    EXPECT_EQ(EmuGetY(), 0x3333);
    EXPECT_EQ(DataBank(), 0x7E);
    EXPECT_TRUE(Carry());
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(g_hostFrames, 1);
    EXPECT_EQ(R8(0x03007183), 0x7E);
    EXPECT_EQ(R16(0x02000085), 300);
    // The pattern is stored as bytes, so the expected value is cut to eight bits too. All 0x54C
    // bytes must be back after the run.
    for (uint32_t i = 0; i < 0x54C; ++i) ASSERT_EQ(R8(0x02000600 + i), (i * 5 + 1) & 0xFF) << i;
    EXPECT_EQ(EndLineTableFlag, 1);
}

TEST_F(EndSceneMachineTest, AFloorBackdropCostsOneMoreFrameAndIsReleased) {
    // Scene 1 alone needs one frame. With the floor active the run takes two, and the flag must be
    // 0 at the end in both cases.
    for (uint8_t active : {0, 1}) {
        g_hostFrames = 0;
        EndFloorActive = active;
        RunFrom(1);
        EXPECT_EQ(g_hostFrames, 1 + active);
        EXPECT_EQ(EndFloorActive, 0);
    }
}

}  // namespace

}  // namespace ending_scene_machine_test
