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
// Party-membership bytes 0x02001EB4/0x02001EB5 := the character objects 0-15 of the
// current party.
void ObjMarkPartyMembers();
// 1 when (x, y) is one of the byte pairs of `list`, which ends with 0xFF, 0xFF.
int EvtFindMapPosition(const uint8_t* list, int x, int y);

// Game routines (registers in, registers out).
// Bits 0-3 of the leader byte := the leader's facing as one set bit, bit 4 := bit 7 of
// the held buttons (after a registered tap counts as that button). Leaves Y = the
// leader's record offset, X = its facing, A low = the new leader byte.
void EvtSyncLeaderFlags();
// A (16 bits) = flag number; bit 14 selects the port flags. Leaves A low = the flag's
// masked byte (high byte kept, less bit 14), zero and negative from that byte, Y = the
// byte offset and X = the bit.
void EvtTestFlagOrPortFlag();
}
