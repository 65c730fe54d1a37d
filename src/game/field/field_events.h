// Small shared pieces of the field files: the idle event script, the event pointer and
// the leader's object record.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "wram/events.h"  // the interpreter's call stack and wait state
#include "wram/field.h"

namespace fld {

// The event scripts of the field live in the bank of ROM 0x087A0000; offset 0 there is
// the idle script, "no event running".
inline constexpr uint32_t kEventScriptBankAddress = 0x087A0000;

// The bank byte of the event scripts, converted as the game converts it (0xFA).
inline uint8_t EventScriptBank() { return static_cast<uint8_t>(EmuAddressToBank(kEventScriptBankAddress)); }

inline uint16_t EventOffset() { return EmuMapRead16(wram::kEventAddressLow.address); }
inline void SetEventPointer(uint16_t offset, uint8_t bank) {
    EmuMapWrite16(wram::kEventAddressLow.address, offset);
    wram::kEventAddressHigh.Set(bank);
}
// True while the event pointer holds the idle script.
inline bool EventIsIdle() { return EventOffset() == 0 && wram::kEventAddressHigh.Get() == EventScriptBank(); }

// Field object record bytes: the record at `offset` from the object table.
inline uint32_t ObjectByte(uint32_t offset, uint32_t field) { return wram::kFieldObjectRecords + offset + field; }
inline uint16_t LeaderOffset() { return wram::kActiveLeader.Get(); }

// Fields of a field object record used by the field loop.
inline constexpr uint32_t kObjXFraction = 2;
inline constexpr uint32_t kObjX = 3;   // 16-bit pixels
inline constexpr uint32_t kObjYFraction = 5;
inline constexpr uint32_t kObjY = 6;   // 16-bit pixels
inline constexpr uint32_t kObjSpeedX = 10;
inline constexpr uint32_t kObjSpeedY = 12;
inline constexpr uint32_t kObjType = 18;
inline constexpr uint32_t kObjControl = 21;       // low nibble 2 player control, 4 held by an event
inline constexpr uint32_t kObjSavedControl = 22;
inline constexpr uint32_t kObjEventByte = 23;     // cleared at an event start
inline constexpr uint32_t kObjFacing = 24;

// Entry 1 of the event call stack: it returns to the idle script once, so the script's
// final return ends the event.
inline void ArmEventCallStack() {
    wram::kEventReturnOffset1.Set(0x0000);
    wram::kEventReturnBank1.Set(EventScriptBank());
    wram::kEventRepeatCount1.Set(1);
    wram::kEventDepthOffset.Set(0x0003);
}

}  // namespace fld
