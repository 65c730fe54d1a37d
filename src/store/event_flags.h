// The game's event flags: 1792 one-bit flags at work RAM 0x02001E80 in seven pages of 256,
// and 128 port flags at 0x02039250, both with flag n in bit (n & 7) of byte n >> 3.
//
// A flag number outside the store (1792 and above for the main flags, 128 and above for
// the port flags, a page index above 255) never reaches memory: a test answers 0, a set
// or a clear does nothing.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEvtMainFlagCount = 1792;
inline constexpr uint32_t kEvtPortFlagCount = 128;
// Bases of the seven 256-flag pages of the main flags.
inline constexpr uint32_t EvtFlagPageBase(uint32_t page) { return 0x02001E80u + 32u * page; }
// The bit of flag n in its byte.
inline constexpr uint8_t EvtFlagBit(uint32_t n) { return static_cast<uint8_t>(1u << (n & 7)); }

extern "C" {
// Main flag n: 0 when clear, else its mask value (1, 2, 4, ... 0x80).
int EvtTestFlag(uint32_t n);
void EvtSetFlag(uint32_t n);
void EvtClearFlag(uint32_t n);
// Clears flag `index` of page 3 (0x02001EE0).
void EvtClearFlagB(int index);
// Type 0-3 selects page 3-6; sets (set != 0) or clears flag `index` there.
void EvtChangeFlagInArray(int type, int index, int set);
// Port flag n & 0x7F.
int EvtTestPortFlag(int n);
// The low 16 bits of n name the flag; only the low byte of the answer is meant.
int EvtTestFlagMapped(int n);
int EvtTestPortFlagMapped(int n);
}
