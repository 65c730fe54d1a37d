// Small steps that the members of the once-per-repeat special-effect table share: the
// battle's draw, bit and arithmetic routines called with their inputs in the registers
// and their results read back, and the attacker's own places.
#pragma once

#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace effect_b {

using btl_state::Of;
using btl_state::OwnLow;
using btl_state::SetX;
using btl_state::SetY;
using btl_state::X;
using btl_state::Y;
namespace dp = wram::btl;

// BtlRandom: the next battle random byte.
inline uint32_t Draw() {
    BtlRandom();
    return emu::Get<8>(emu::kA);
}

// BtlPickRandomBit: one of the mask's set bits at random (0 for an empty mask).
inline uint32_t PickBit(uint32_t mask) {
    emu::Put<16>(emu::kA, mask);
    BtlPickRandomBit();
    return emu::Get<16>(emu::kA);
}

// BtlMultiply8x8: the 16-bit product of two bytes.
inline uint32_t Multiply(uint32_t a, uint32_t b) {
    emu::Put<16>(emu::kA, (b & 0xFFu) << 8 | (a & 0xFFu));
    BtlMultiply8x8();
    return emu::Get<16>(emu::kA);
}

// BtlDivide16by8: a 16-bit dividend over a byte (0 gives 0xFFFF remainder 0).
struct Division {
    uint32_t quotient, remainder;
};
inline Division Divide(uint32_t dividend, uint32_t divisor) {
    emu::Put<16>(emu::kA, dividend & 0xFFFFu);
    emu::Put<16>(emu::kX, divisor & 0xFFu);
    BtlDivide16by8();
    return {emu::Get<16>(emu::kA), emu::Get<8>(emu::kX)};
}

// The combatant's own bit word.
inline uint16_t OwnWord(uint32_t x) { return Of(wram::kOwnBit, x).Get(); }

// The modifier switch: 0 makes the standard formula take the amount as it stands.
inline void TakeAmountAsItStands() { wram::kTargetMemoryMode.Low().Set(0); }

}  // namespace effect_b
