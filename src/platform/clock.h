// The clock and sleeping.
//
// The wall clock answers UTC seconds since 1970 with milliseconds (the frame pacing
// reads it and copes with jumps of the system time); the steady counter never jumps and
// serves measurements. Tests may replace the wall clock and the sleep with their own
// functions so that pacing can be driven without waiting.
#pragma once

#include <cstdint>

namespace platform {

struct WallTime {
    int64_t seconds;       // since 1970-01-01 UTC
    int32_t milliseconds;  // 0..999
};

// The system time (UTC), or the test source when one is set.
WallTime NowUtc();
// Sleeps the calling thread for about `milliseconds` (0 yields), or calls the test hook.
void SleepMilliseconds(uint32_t milliseconds);

// A monotonic counter and its ticks per second (the performance counter).
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

// ---- test controls ----------------------------------------------------------------------
// Null restores the system time / the real sleep.
using WallTimeSource = WallTime (*)();
using SleepHook = void (*)(uint32_t milliseconds);
void SetWallTimeSource(WallTimeSource source);
void SetSleepHook(SleepHook hook);

}  // namespace platform
