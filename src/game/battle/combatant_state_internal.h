// Helpers the combatant-state routines share: per-combatant elements, register access
// in the widths the routines use, and the status test called with its masks pushed.
#pragma once

#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/battle.h"

namespace btl_state {

// Combatant x's element of a per-combatant array.
template <typename Handle>
constexpr Handle Of(Handle base, uint32_t x) {
    return wram::ForCombatant(base, x);
}

// Index registers are 8 bits wide: the low byte of X or Y.
inline uint32_t X() { return EmuGetX() & 0xFFu; }
inline uint32_t Y() { return EmuGetY() & 0xFFu; }
inline void SetX(uint32_t x) { EmuSetX(x & 0xFFu); }
inline void SetY(uint32_t y) { EmuSetY(y & 0xFFu); }
// The 8-bit accumulator: the low byte changes, the high byte stays.
inline void SetA8(uint32_t v) { EmuSetA((EmuGetA() & 0xFF00u) | (v & 0xFFu)); }

// The combatant's own bit: the party half (0 for a monster), the monster half (0 for a
// party member), each as a value with a high byte of 0.
inline uint16_t OwnLow(uint32_t x) { return Of(wram::kOwnBit, x).Get() & 0xFFu; }
inline uint16_t OwnHigh(uint32_t x) { return Of(wram::kOwnBit, x).Get() >> 8; }

// BtlLacksStatus for combatant y with the two masks pushed as it expects: true (carry
// set) when y has none of the bits. Y is y afterwards.
inline bool LacksStatus(uint32_t y, uint16_t first, uint16_t second) {
    emu::Push<16>(first);
    emu::Push<16>(second);
    SetY(y);
    BtlLacksStatus();
    return emu::Carry();
}

// AND A.lo into combatant X's byte of a byte array; A.lo and the flags end as the new byte.
inline void AndIntoCombatantByte(EmuByte base) {
    const EmuByte place = Of(base, X());
    place.Set(place.Get() & EmuGetA());
    SetA8(place.Get());
    emu::SetNZ<8>(place.Get());
}

// An index register given back whole (both bytes) when the routine returns.
struct KeepX {
    uint16_t x = EmuGetX();
    ~KeepX() { EmuSetX(x); }
};
struct KeepY {
    uint16_t y = EmuGetY();
    ~KeepY() { EmuSetY(y); }
};

inline void SetCarry(bool c) {
    if (c)
        emu::Sec();
    else
        emu::Clc();
}

}  // namespace btl_state
