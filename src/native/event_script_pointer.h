// Where the event interpreter reads its script.
#pragma once

#include "machine/wram.h"

extern "C" {
// The event script pointer as bank x 0x10000 + high x 0x100 + low. Inline: the interpreter
// reads and moves the pointer several times a command.
inline int EvtGetScriptPointer() {
    return wram::kEventAddressHigh.Get() << 16 | wram::kEventAddressMid.Get() << 8 | wram::kEventAddressLow.Get();
}
}
