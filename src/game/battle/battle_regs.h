// Conventions of the battle's translated routines: their registers on the emulated state,
// and how they report a fault they have mended.
//
// The battle runs with 8-bit index registers: an index register's high byte is 0, and a
// register pulled 8 bits wide comes back as that byte with a high byte of 0, the negative
// and zero flags describing it. A status-register push carries the carry and the negative
// flag only; the zero flag is not saved, so right after a pull it still describes the last
// result.
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace btl {

// PHP and PLP.
inline void PushStatus() { emu::Push<8>(EmuFlags & 3u); }
inline void PullStatus() { EmuFlags = emu::PullRaw<8>() & 3u; }

// PLX or PLY with 8-bit index registers.
inline void PullIndex8(emu::Reg r) {
    const uint32_t v = emu::PullRaw<8>();
    emu::Put<16>(r, v);
    emu::SetNZ<8>(v);
}

// An index register loaded 8 bits wide (LDX, LDY, TAX, TAY, ... with 8-bit index
// registers): the whole register takes the byte, flags from it.
inline void LoadIndex8(emu::Reg r, uint32_t v) {
    emu::Put<16>(r, v & 0xFFu);
    emu::SetNZ<8>(v);
}

// SEP #$10 seen from the registers: the high bytes of X and Y become 0.
inline void IndexTo8() {
    emu::Put<16>(emu::kX, emu::Get<8>(emu::kX));
    emu::Put<16>(emu::kY, emu::Get<8>(emu::kY));
}

// The combatant index a routine takes in X: read 8 bits wide on entry, and X given back as
// that byte with a high byte of 0 on every way out, as a routine that keeps X does.
class CombatantInX {
public:
    CombatantInX() : x_(emu::Get<8>(emu::kX)) {}
    ~CombatantInX() { emu::Put<16>(emu::kX, x_); }
    CombatantInX(const CombatantInX&) = delete;
    CombatantInX& operator=(const CombatantInX&) = delete;
    operator uint32_t() const { return x_; }

private:
    uint32_t x_;
};

// One line on stderr the first time `said` is false, and never again for that flag: the
// battle's report of a fault it has mended.
void LogOnce(bool& said, const char* text);

// One byte through the work-RAM data port (its address advances by one), with the zero
// source and the flags kept around the native call as translated code keeps them.
void PutWramPortByte(uint32_t byte);

}  // namespace btl
