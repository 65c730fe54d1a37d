// How an event command ends, and the form of a command handler: what every command
// family's header needs of the interpreter.
#pragma once

#include <cstdint>

enum class EvtEnd : uint8_t {
    Advance,      // the pointer moves on by A's low byte; then the wait check
    WaitCheck,    // the pointer is set; the next command runs now unless a wait counts down
    AdvanceStop,  // the pointer moves on by A's low byte; the run ends for this frame
    StopInPlace,  // the run ends; the same command runs again at the next call
    Restart,      // the run ends with -1: the field restarts its map cycle
};
using EvtHandler = EvtEnd (*)();
