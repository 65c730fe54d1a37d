// The native routines' byte sine: 256 steps a turn, 127 sin(2 pi i / 256) to the nearest
// integer (the field's shaped windows, the battle's wave window).
#pragma once

#include <cstdint>

// The 256 entries (never null), a constant of the program.
const int8_t* NativeByteSine();
