// Operand access shared by the event command handlers.
#pragma once

#include <cstdint>

#include "game/events/command_end.h"
#include "game/events/event_services.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/events.h"

namespace evtcmd {

// Argument n (1-based) of the command being run.
inline uint8_t Argument(uint32_t n) { return EmuMapReadByte(wram::kEventArgument1.address + n - 1); }

// Ends the command with the script pointer moved on by `length` bytes.
inline EvtEnd AdvanceBy(uint32_t length) {
    emu::Put<16>(emu::kA, length);
    return EvtEnd::Advance;
}

// The record offset of the object that argument 1 names (argument 1 is rewritten for a
// party-list member).
inline uint32_t ResolveObject() {
    EvtResolveObjectArgument();
    return emu::Get<16>(emu::kY);
}

}  // namespace evtcmd
