// A wall clock that only the pacing's sleeps move on, for tests that run real host frames
// without waiting for real time: while installed, the platform clock reads `nowMs` and
// every platform sleep moves it on by what the sleep asked for (a zero sleep still lets a
// millisecond pass, as a yield on a real clock eventually does), counts itself in
// `sleeps` and then runs `sleepAction` when one is set.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"

namespace fakeclock {

inline constexpr int64_t kStartMs = 1'800'000'000'000;  // a moment in 2027

inline int64_t nowMs = kStartMs;
inline int sleeps = 0;
inline void (*sleepAction)() = nullptr;

inline platform::WallTime Now() { return {nowMs / 1000, static_cast<int32_t>(nowMs % 1000)}; }

inline void Sleep(uint32_t ms) {
    ++sleeps;
    nowMs += std::max<uint32_t>(ms, 1);
    if (sleepAction != nullptr) sleepAction();
}

// Starts the clock at kStartMs with no sleeps counted and no action.
inline void Install() {
    nowMs = kStartMs;
    sleeps = 0;
    sleepAction = nullptr;
    platform::SetWallTimeSource(&Now);
    platform::SetSleepHook(&Sleep);
}

// Back on the real clock.
inline void Remove() {
    platform::SetWallTimeSource(nullptr);
    platform::SetSleepHook(nullptr);
    sleepAction = nullptr;
}

// Installed for its own life.
class Installed {
public:
    Installed() { Install(); }
    ~Installed() { Remove(); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

}  // namespace fakeclock
