/*
 * Gives the library its milliseconds, from a replaceable source held in an atomic, so one thread
 * may swap it while another reads, or else from the performance counter.
 */
#include "sound/sound_clock.h"

#include <atomic>

#include "platform/clock.h"

namespace {
std::atomic<SndTimeSource> g_source{nullptr};
}

uint64_t SndGetTimeMs() {
    if (SndTimeSource source = g_source.load()) return source();
    // The performance counter x 1000 / its frequency, without overflowing the product.
    uint64_t frequency = platform::PerformanceFrequency();
    if (frequency == 0) return 0;
    uint64_t ticks = platform::PerformanceCounter();
    // At 3,000,000 ticks a second, 4,500,000 ticks give 1000 + 500 = 1500.
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

void SndSetTimeSource(SndTimeSource source) { g_source.store(source); }
