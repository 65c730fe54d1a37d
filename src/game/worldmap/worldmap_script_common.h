// What the two world-map script interpreters share: where the next script byte lies,
// jumps, and the event-flag conditions of their conditional commands.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/memory_map.h"
#include "game/worldmap/flight_travel.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace wmscript {

// Event flags of the 224-byte flag area; flag numbers past it read as clear.
inline constexpr uint32_t kEventFlagArea = 0x02001E80;
inline constexpr uint32_t kEventFlagCount = 224 * 8;
inline constexpr uint32_t kScriptBaseBank = kWmScriptBaseBank;

// The 24-bit game address of the script byte k bytes after the next one: pointer plus
// offset, a carry out of the low 16 bits going into the bank.
inline uint32_t ScriptAddress(uint32_t k = 0) {
    const uint32_t p = wram::wm::kWmScriptPointer;
    const uint32_t pointer = EmuMapRead8(p) | EmuMapRead8(p + 1) << 8 | EmuMapRead8(p + 2) << 16;
    return (pointer + wram::wm::kWmScriptOffset.Get() + k) & 0xFFFFFF;
}

inline uint32_t ScriptByte(uint32_t k) { return EmuMapRead8(EmuLong24ToAddress(ScriptAddress(k))); }
inline uint32_t ScriptWord(uint32_t k) { return ScriptByte(k) | ScriptByte(k + 1) << 8; }
inline void Advance(uint32_t n) { wram::wm::kWmScriptOffset.Set(wram::wm::kWmScriptOffset.Get() + n); }

// Takes the 3-byte target at the next script bytes: pointer t0, t1, bank t2 + 0xFA, offset 0.
inline void Jump() {
    const uint32_t t0 = ScriptByte(0), t1 = ScriptByte(1), t2 = ScriptByte(2);
    EmuMapWrite8(wram::wm::kWmScriptPointer, t0);
    EmuMapWrite8(wram::wm::kWmScriptPointer + 1, t1);
    EmuMapWrite8(wram::wm::kWmScriptPointer + 2, (t2 + kScriptBaseBank) & 0xFF);
    wram::wm::kWmScriptOffset.Set(0);
}

inline bool EventFlagSet(uint32_t n) {
    if (n >= kEventFlagCount) return false;
    return (EmuMapRead8(kEventFlagArea + (n >> 3)) >> (n & 7) & 1) != 0;
}

// A condition word: flag number in bits 0-14, bit 15 asks for the flag clear.
inline bool ConditionHolds(uint32_t word) {
    const bool set = EventFlagSet(word & 0x7FFF);
    return (word & 0x8000) ? !set : set;
}

}  // namespace wmscript
