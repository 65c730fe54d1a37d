// The window colour sets of a new game.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEmuWindowColourSource = 0x086ED1B2u;  // ROM: set i at + 32 i
inline constexpr uint32_t kEmuWindowColourSets = 0x02001D57u;    // work RAM: set i at + 14 i
inline constexpr uint32_t kEmuWindowColourSetCount = 8;
inline constexpr uint32_t kEmuWindowColourSetBytes = 14;         // 7 colour words

extern "C" {
// Copies the 8 sets of 7 colour words from the ROM image into work RAM.
void EmuInitWindowColourSets();
}
