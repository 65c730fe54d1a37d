// The ending's credit lists: 25 lists of rising credit names in the ROM image, each
// started as one wave, and the four spawners that start the waves at their scene clocks.
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The lists: 4-byte entries {script (bank 0x7E), column, row} back to back.
inline constexpr uint32_t kEndCreditListCount = 25;
struct EndCreditList {
    uint32_t address;  // in the ROM image
    uint32_t bytes;
};
extern const EndCreditList kEndCreditLists[kEndCreditListCount];

// Starts a rising credit for every entry of list `member` (0-24), in list order.
void EndSpawnCreditList(uint32_t member);

extern "C" {
// Task bodies: each starts its lists when the scene clock reaches their times (A: lists
// 0-3, B: 4-10, C: 11-17 at 10 + 420 k; D: lists 18-24 at 240 + 480 k) and stays.
void EndCreditSpawnerA();
void EndCreditSpawnerB();
void EndCreditSpawnerC();
void EndCreditSpawnerD();
}
