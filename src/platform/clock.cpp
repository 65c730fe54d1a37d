// The clock and sleeping on std::chrono and std::this_thread.
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

std::atomic<WallTimeSource> g_wallTimeSource{nullptr};
std::atomic<SleepHook> g_sleepHook{nullptr};

}  // namespace

WallTime NowUtc() {
    if (WallTimeSource source = g_wallTimeSource.load()) return source();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Floor division, so an instant before 1970 still has milliseconds in 0..999.
    int64_t seconds = ms / 1000;
    int64_t rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return WallTime{seconds, static_cast<int32_t>(rest)};
}

void SleepMilliseconds(uint32_t milliseconds) {
    if (SleepHook hook = g_sleepHook.load()) {
        hook(milliseconds);
        return;
    }
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t PerformanceCounter() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

uint64_t PerformanceFrequency() { return 1000000000ull; }

void SetWallTimeSource(WallTimeSource source) { g_wallTimeSource.store(source); }
void SetSleepHook(SleepHook hook) { g_sleepHook.store(hook); }

}  // namespace platform
