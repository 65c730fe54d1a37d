// The host clock, the frame-rate table, the frame-skip decision and the pacing sleep.
#include "store/pacing.h"

#include "platform/clock.h"

namespace {

constexpr double kFrameTimes[kAppFrameRateCount] = {
    1.0 / 120.0, 1.0 / 60.0, 1.0 / 30.0, 1.0 / 20.0, 1.0 / 15.0, 1.0 / 5.0,
};

AppFramePacingState g_pacing = {kAppFrameRate60, 0.0, 0.0, 0.0};

double FrameTime() { return kFrameTimes[g_pacing.rateIndex]; }

}  // namespace

extern "C" {

int AppGetTimeOfDay(AppTimeOfDay* out, void* /*ignored*/) {
    const platform::WallTime now = platform::NowUtc();
    if (out != nullptr) {
        out->seconds = static_cast<int32_t>(now.seconds);
        out->microseconds = now.milliseconds * 1000;
    }
    return 0;
}

double AppNowSeconds() {
    AppTimeOfDay t;
    AppGetTimeOfDay(&t, nullptr);
    return t.seconds + t.microseconds * 0.000001;
}

void AppSetFrameRate(int index, int mode) {
    // Callers pass indexes out of their own tables; one outside ours would read past it.
    if (index < 0 || index >= kAppFrameRateCount) return;
    if (mode == 2 && index == g_pacing.rateIndex) return;
    g_pacing.rateIndex = index;
    if (mode != 0) AppResetFramePacing();
}

void AppResetFramePacing() {
    g_pacing.lag = 0.0;
    g_pacing.skipCount = 0.0;
}

int AppPaceFrame() {
    const double now = AppNowSeconds();
    const double t = FrameTime();
    double elapsed = now - g_pacing.lastFrameTime;
    double remaining = t - (elapsed + g_pacing.lag);

    // The clock went back: start counting from here rather than sleep through the jump.
    // (Recomputed from the new last frame time the rest is exactly 0; it is set so
    // rather than left to the rounding of large second counts.)
    if (remaining > 1.0) {
        g_pacing.lastFrameTime = now - t;
        g_pacing.lag = 0.0;
        elapsed = t;
        remaining = 0.0;
    }

    if (remaining > 0.0) {
        // 95 % of the rest, then test again: the frame never overshoots by a whole sleep.
        platform::SleepMilliseconds(static_cast<uint32_t>(remaining * 1000.0 * 0.95));
        return 1;
    }

    g_pacing.lag = elapsed + g_pacing.lag - t;
    g_pacing.lastFrameTime = now;
    if (g_pacing.lag > 3.0 * t) g_pacing.lag = 3.0 * t;
    return 0;
}

}  // extern "C"

void AppStartFramePacing() {
    g_pacing.lastFrameTime = AppNowSeconds();
    g_pacing.rateIndex = kAppFrameRate60;
    AppResetFramePacing();
}

int AppDecideFrameDraw() {
    if (g_pacing.lag < 2.0 * FrameTime()) {
        g_pacing.skipCount = 0.0;
        return 1;
    }
    g_pacing.skipCount += 1.0;
    if (g_pacing.skipCount < 4.0) return 0;
    g_pacing.skipCount = 0.0;
    return 1;
}

const AppFramePacingState& AppGetFramePacing() { return g_pacing; }
