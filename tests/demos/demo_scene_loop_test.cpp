// The cinematics' scene loop: the scene step's register, the last scene frame, the 15
// fade frames and the fade-out task.
#include "game/demos/demo_scene_loop.h"

#include <vector>

#include "demo_test_support.h"
#include "game/demos/demo_frame.h"
#include "game/demos/demo_tasks.h"
#include "wram/demos.h"

namespace demo_scene_loop_test {

namespace {

using namespace demotest;
using namespace wram::demo;

// A scene of three frames: state 0 brightens the screen and moves on, state 1 waits a
// frame, state 2 ends the demo.
std::vector<uint32_t> g_sceneX;
int g_sceneCalls = 0;
void ThreeFrameScene() {
    g_sceneX.push_back(EmuGetX());
    ++g_sceneCalls;
    const uint32_t state = kDemoSceneState.Get();
    if (state == 0) kDemoBrightness.Set(15);
    kDemoSceneState.Set(state == 2 ? 0xFF : state + 1);
}
// The brightness each host frame shows (the value the frame's tasks left).
std::vector<uint32_t> g_brightness;
void RecordBrightness() { g_brightness.push_back(kDemoBrightness.Get()); }

class SceneLoopTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        Fresh();
    }
    // A demo's state at the start of its main loop.
    static void Fresh() {
        DemoResetFrameState();
        DemoInitTasks();
        g_sceneX.clear();
        g_brightness.clear();
        g_sceneCalls = 0;
        g_onFrame = &RecordBrightness;
    }
};

TEST_F(SceneLoopTest, TheLastSceneFrameRunsThenFifteenFadeFramesWithoutTheScene) {
    DemoRunSceneLoop(&ThreeFrameScene);
    EXPECT_EQ(g_sceneX, (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(g_brightness, (std::vector<uint32_t>{15, 15, 15, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(kDemoFrameTimer.Get(), 0);
    EXPECT_EQ(R8(0x03007100), 1) << "the last fade frame's brightness; the blank is the epilogue's";
    EXPECT_EQ(kDemoLiveTasks.Get(), 1) << "the fade task is not called again";
}

TEST_F(SceneLoopTest, AFadeTaskCreatedAtTimerZeroBlanksAndEnds) {
    kDemoFrameTimer.Set(0);
    EmuSetA(0);
    EmuSetY(kDemoFadeOutTag);
    EmuContinuation = &DemoFadeOutTask;
    DemoCreateTask();
    const uint32_t x = EmuGetX();
    DemoRunTasks();
    EXPECT_EQ(kDemoBrightness.Get(), 0x80);
    EXPECT_EQ(R16(kDemoTaskTag + x), 0);
    EXPECT_EQ(kDemoLiveTasks.Get(), 0);
    EXPECT_EQ(R16(0x02000300), 0xE001) << "it draws nothing";
}

}  // namespace

}  // namespace demo_scene_loop_test
