// The game's random table, read by the native routines and the game code alike.
#pragma once

#include <cstdint>

// 256 bytes holding every value 0 to 255 once, in the game's fixed order. Every random
// source of the game reads it through an index byte of its own.
extern const uint8_t RandomTable[256];
