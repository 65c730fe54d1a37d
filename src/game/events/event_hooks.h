// Native routines bound to positions of the game's event scripts.
//
// The event script interpreter hands its script pointer to EmuDispatchHooks before every
// command. Every routine bound to that position runs first; it changes game state beside
// the command, or rewrites the command bytes at its own position (the ROM image is
// writable), and the interpreter then executes whatever command stands there.
#pragma once

#include <cstdint>

using EmuHookRoutine = void (*)(uint32_t scriptPointer);

struct EmuHookEntry {
    uint32_t romOffset;  // script position relative to the start of the ROM image
    EmuHookRoutine routine;
};

inline constexpr uint32_t kEmuHookCount = 14;

// The bound positions, in table order (EmuHookTable holds the same list with its routines).
inline constexpr uint32_t kEmuHookPositions[kEmuHookCount] = {0x7E6E54, 0x7B78DF, 0x7E2652, 0x7E26E1, 0x7DFCF3,
                                                             0x7CCBA5, 0x7CC8F9, 0x7CAACC, 0x7CCB7D, 0x7DE558,
                                                             0x7DEF63, 0x7D39FB, 0x7A51C0, 0x7DD045};

// One bit per value of a position's low byte, set for the low bytes of the bound
// positions: nearly every script position has none, and one test settles it.
struct EmuHookFilter {
    uint64_t bits[4];
    constexpr bool MayHold(uint32_t romOffset) const { return (bits[(romOffset >> 6) & 3] >> (romOffset & 63)) & 1; }
};
constexpr EmuHookFilter EmuMakeHookFilter() {
    EmuHookFilter f{};
    for (uint32_t p : kEmuHookPositions) f.bits[(p >> 6) & 3] |= uint64_t{1} << (p & 63);
    return f;
}
inline constexpr EmuHookFilter kEmuHookFilter = EmuMakeHookFilter();

// False when no routine can be bound to the script position, so that EmuDispatchHooks
// would do nothing: a position in a ROM bank (0x80-0xFF) whose low byte no bound position
// has, or one in work RAM. Positions through the host page (bank 0x7D) are left to it.
inline bool EmuMayDispatchHooks(uint32_t scriptPointer) {
    const uint32_t bank = (scriptPointer >> 16) & 0xFF;
    if (bank >= 0x80) return kEmuHookFilter.MayHold(scriptPointer & 0xFFFF);
    return bank == 0x7D;
}

extern "C" {
extern const EmuHookEntry EmuHookTable[kEmuHookCount];

void EmuDispatchHooks(uint32_t scriptPointer);
// Record number (0-15) of the leader of party index + 1, or -1.
int EmuFindPartyLeader(uint32_t partyIndex);
// Rewrites the scene at a hook position by the event flags 432-435.
void EmuWriteFlagBranch(uint32_t romOffset);
}
