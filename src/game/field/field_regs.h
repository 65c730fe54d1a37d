// Status-register and data-bank pushes of the field's translated routines (PHP/PLP,
// PHB/PLB), on the emulated stack. The status byte holds the three flags the runtime
// keeps: carry (bit 0), zero (bit 1) and negative (bit 7).
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace fld {

inline void PushStatus() {
    const uint32_t p = (EmuFlags & 1u) | (EmuZeroSource == 0 ? 0x02u : 0u) | ((EmuFlags & 2u) != 0 ? 0x80u : 0u);
    emu::Push<8>(p);
}

inline void PullStatus() {
    const uint32_t p = emu::PullRaw<8>();
    EmuFlags = (p & 1u) | ((p & 0x80u) != 0 ? 2u : 0u);
    EmuZeroSource = (p & 0x02u) != 0 ? 0u : 1u;
}

inline void PushDataBank() { emu::Push<8>(EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank)); }

inline void PullDataBank() {
    const uint32_t b = emu::PullRaw<8>();
    EmuHostWrite8(EmuRegisterFilePtr + kEmuRegDataBank, b);
    emu::SetNZ<8>(b);
}

}  // namespace fld
