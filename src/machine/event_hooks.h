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

extern "C" {
extern const EmuHookEntry EmuHookTable[kEmuHookCount];

void EmuDispatchHooks(uint32_t scriptPointer);
// Record number (0-15) of the leader of party index + 1, or -1.
int EmuFindPartyLeader(uint32_t partyIndex);
// Rewrites the scene at a hook position by the event flags 432-435.
void EmuWriteFlagBranch(uint32_t romOffset);
}
