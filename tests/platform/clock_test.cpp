// The clock, sleeping and debug output of the platform layer.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/debug_output.h"

namespace clock_test {

namespace {

TEST(PlatformClock, WallClockIsUtcWithMilliseconds) {
    const std::time_t before = std::time(nullptr);
    const platform::WallTime now = platform::NowUtc();
    const std::time_t after = std::time(nullptr);
    // time() reads the coarse clock, which may trail the precise one by a tick: at a
    // second boundary the precise reading can already show the next second.
    EXPECT_GE(now.seconds, before);
    EXPECT_LE(now.seconds, after + 1);
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LT(now.milliseconds, 1000);
}

platform::WallTime FixedTime() { return {1000000000, 250}; }
std::vector<uint32_t> g_sleeps;
void RecordSleep(uint32_t ms) { g_sleeps.push_back(ms); }

TEST(PlatformClock, TestSourcesReplaceTheClockAndTheSleep) {
    platform::SetWallTimeSource(&FixedTime);
    platform::SetSleepHook(&RecordSleep);
    g_sleeps.clear();
    EXPECT_EQ(platform::NowUtc().seconds, 1000000000);
    EXPECT_EQ(platform::NowUtc().milliseconds, 250);
    platform::SleepMilliseconds(15);
    platform::SleepMilliseconds(0);
    EXPECT_EQ(g_sleeps, (std::vector<uint32_t>{15, 0}));
    platform::SetWallTimeSource(nullptr);
    platform::SetSleepHook(nullptr);
    EXPECT_GT(platform::NowUtc().seconds, 1600000000);
}

TEST(PlatformClock, SleepWaitsAndTheCounterOnlyMovesForward) {
    const uint64_t start = platform::PerformanceCounter();
    const auto t0 = std::chrono::steady_clock::now();
    platform::SleepMilliseconds(5);
    const auto waited = std::chrono::steady_clock::now() - t0;
    const uint64_t end = platform::PerformanceCounter();
    EXPECT_GE(waited, std::chrono::milliseconds(5));
    EXPECT_GE(end - start, platform::PerformanceFrequency() / 200);  // at least 5 ms of ticks
}

std::vector<std::string> g_messages;
void Capture(const char* text) { g_messages.push_back(text); }

TEST(PlatformDebugOutput, MessagesReachTheSinkWhole) {
    platform::SetDebugSink(&Capture);
    g_messages.clear();
    platform::DebugOutput("[warn] plain\n");
    platform::DebugOutput(nullptr);
    platform::SetDebugSink(nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "[warn] plain\n");
}

}  // namespace

}  // namespace clock_test
