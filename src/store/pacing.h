// The host clock, the frame-rate table, the frame-skip decision and the pacing sleep.
//
// The game owns the outer loop; every host frame ends with the pacing: it sleeps 95 % of
// what is left of the frame time and tests again until the frame time is used up. The
// time a frame overran is carried as lag into the next frames (at most three frame
// times); a lag of two frame times lets the frame-skip decision skip drawing, never
// more than three frames in a row.
//
// The clock is the wall clock with millisecond resolution (platform/clock.h), so a
// change of the system time is seen: a jump back of more than a second resynchronises
// the pacing instead of sleeping through it, a jump forward only caps the lag. Tests
// replace the wall clock and the sleep through platform/clock.h.
#pragma once

#include <cstdint>

// Frame-rate indexes: 120, 60, 30, 20, 15 and 5 frames a second.
inline constexpr int kAppFrameRateCount = 6;
inline constexpr int kAppFrameRate60 = 1;
inline constexpr int kAppFrameRate30 = 2;

// A clock reading: seconds since 1970-01-01 UTC and microseconds (the system time's
// milliseconds times 1000).
struct AppTimeOfDay {
    int32_t seconds;
    int32_t microseconds;
};

// The pacing state, for diagnostics and tests.
struct AppFramePacingState {
    int32_t rateIndex;     // into the frame-rate table
    double lastFrameTime;  // seconds
    double lag;            // seconds, never negative
    double skipCount;      // frames skipped in a row
};

extern "C" {
// Reads the system time (UTC). Answers 0; the second argument is not used.
int AppGetTimeOfDay(AppTimeOfDay* out, void* ignored);
// seconds + microseconds x 0.000001 of AppGetTimeOfDay.
double AppNowSeconds();

// Mode 2 with the current index does nothing; otherwise the index is taken and, for a
// non-zero mode, lag and skip count are cleared. An index outside the table is
// refused (nothing changes).
void AppSetFrameRate(int index, int mode);
// Lag and skip count 0: the next frames are drawn.
void AppResetFramePacing();
// 1 when it slept and must be called again, 0 when the frame time is used up.
int AppPaceFrame();
}

// Run start: the last frame time becomes now, 60 frames a second, lag and skip count 0.
void AppStartFramePacing();
// The frame-skip decision of one host frame: 1 draw, 0 skip.
int AppDecideFrameDraw();
const AppFramePacingState& AppGetFramePacing();
