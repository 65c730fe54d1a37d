// The event script interpreter: the field's byte-coded event scripts in ROM banks
// 0xFA-0xFF, run one call per field frame from the event script pointer.
//
// Every command ends in one of five shared ways (EvtEnd). Command bytes 0x00-0x34 start an
// object's action script; 0x35-0xFF select one of 203 handlers (byte - 0x35), declared
// by the headers of their command families.
#pragma once

#include <array>
#include <cstdint>

#include "game/events/command_end.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/event_script_pointer.h"

inline constexpr int kEvtCommandCount = 203;  // bytes 0x35-0xFF
inline constexpr uint32_t kEvtFirstCommand = 0x35;
// A script that never waits would keep one call from returning to the frame: a call
// returns after this many commands, far more than any frame of the game runs.
inline constexpr uint32_t kEvtMaxCommandsPerCall = 100000;

// The handlers, in command order.
extern const std::array<EvtHandler, kEvtCommandCount> EvtCommandTable;

extern "C" {
// One call: 0, or -1 when the field must restart its map cycle.
int EvtRunEventScript();
// The pre-command hook for command index 0-202: 1 when the command is replaced by the
// pop of the call stack.
int EvtBeforeCommandHook(int index);
// Host pointer to byte +1 of object record n, as a mapped access resolves it.
uint8_t* EvtGetObjectByte1Pointer(int n);
}

// ---- services of the command handlers ------------------------------------------------------

// Ends the running event at once, as its last return would: the pointer at the idle
// position, the call stack empty, the leader's control byte restored. Used where a script
// would leave the script banks or overrun or underrun the call stack.
EvtEnd EvtEndEvent();

inline void EvtSetScriptPointer(uint32_t address) {  // 24 bits
    wram::kEventAddressLow.Set(address);
    wram::kEventAddressMid.Set(address >> 8);
    wram::kEventAddressHigh.Set(address >> 16);
}
// True when the address `length` bytes past the pointer lies beyond bank 0xFF: the
// game's 24-bit add would wrap it to bank 0x00, which is work RAM and holds no script.
inline bool EvtPassesLastBank(uint32_t length) {
    return static_cast<uint32_t>(EvtGetScriptPointer()) + length > 0xFFFFFF;
}
// The 24-bit add of the pointer: the carry runs into the high byte and the bank. Where
// the add would pass bank 0xFF the event ends instead, as at a jump out of the script
// banks; false then.
inline bool EvtAdvanceScriptPointer(uint32_t length) {
    if (EvtPassesLastBank(length)) {
        EvtEndEvent();
        return false;
    }
    EvtSetScriptPointer(static_cast<uint32_t>(EvtGetScriptPointer()) + length);
    return true;
}
// A script target (low, high, bank number): the bank byte is number + 0xFA in 8 bits; only
// banks 0xFA-0xFF hold scripts.
inline uint32_t EvtTargetAddress(uint32_t low, uint32_t high, uint32_t bankNumber) {
    return ((bankNumber + 0xFA) & 0xFF) << 16 | (high & 0xFF) << 8 | (low & 0xFF);
}
inline bool EvtIsScriptAddress(uint32_t address) { return (address >> 16) >= 0xFA && (address >> 16) <= 0xFF; }
// A jump to a target named in a command or kept for one; a target outside the script
// banks ends the event instead of running other memory as script.
EvtEnd EvtJumpTo(uint32_t target);
// The byte at the pointer + offset (the 24-bit sum through the bank rule).
uint8_t EvtScriptByte(uint32_t offset);
// 41 x n and 37 x n through the emulated multiplier; quotient through the divider.
uint32_t EvtMultiply(uint32_t multiplicand, uint32_t n);
uint32_t EvtDivide(uint32_t dividend, uint32_t divisor);
// Record offset of entry k of the active object list when it names an object of the current
// party; otherwise (an empty entry, or an offset that is not a record) no value.
bool EvtPartyListMember(uint32_t k, uint32_t* offset);
