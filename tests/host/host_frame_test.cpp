// The frame's services as the layers below the program reach them (store/host_frame.h).
#include <gtest/gtest.h>

#include "app/app.h"
#include "store/host_frame.h"

namespace host_frame_test {

namespace {

int g_frames = 0;
int g_pumps = 0;
int g_waitedMs = 0;

void FakeFrame() { ++g_frames; }
void FakePump() { ++g_pumps; }
void FakeWait(int timeoutMs) { g_waitedMs += timeoutMs; }

class HostFrameHooksTest : public ::testing::Test {
protected:
    void SetUp() override { g_frames = g_pumps = g_waitedMs = 0; }
    // Back to the program's own hooks for the tests that follow.
    void TearDown() override { AppRegisterLayers(); }
};

TEST_F(HostFrameHooksTest, EachServiceReachesItsOwnHook) {
    HostSetFrameHooks({FakeFrame, FakePump, FakeWait});
    HostRunFrame();
    HostPumpEvents();
    HostPumpEvents();
    HostWaitForEvents(100);
    HostWaitForEvents(5);
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(g_pumps, 2);
    EXPECT_EQ(g_waitedMs, 105) << "the timeout is passed through unchanged";
}

using HostFrameHooksDeathTest = HostFrameHooksTest;

// A service called before the frame filled its hook is a start-up fault: it must not be
// skipped quietly (a frame wait that returns at once would spin, a pump that does nothing
// would leave the window dead), so it ends the process and names itself.
TEST_F(HostFrameHooksDeathTest, AnUnfilledHookEndsTheProcessAndSaysWhich) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        void (*call)();
        const char* name;
    } cases[] = {
        {[] { HostRunFrame(); }, "HostFrameHooks.runFrame"},
        {[] { HostPumpEvents(); }, "HostFrameHooks.pumpEvents"},
        {[] { HostWaitForEvents(10); }, "HostFrameHooks.waitForEvents"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                HostSetFrameHooks(HostFrameHooks{});
                c.call();
            },
            c.name)
            << c.name;
    }
}

}  // namespace

}  // namespace host_frame_test
