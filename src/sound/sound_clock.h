// The sound library's millisecond clock.
#pragma once

#include <cstdint>

// Milliseconds of the performance counter (steady clock); 0 when it cannot be read.
uint64_t SndGetTimeMs();

// Test hook: a function that answers the time instead of the counter; null restores it.
using SndTimeSource = uint64_t (*)();
void SndSetTimeSource(SndTimeSource source);
