// What the battle window drawers share inside the battle folder: registers as plain
// values and the data bank's view of work RAM.
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"

namespace btl::window {

// A 16-bit pointer of the battle's data bank 0x7E, plus an index: a full add, as the
// indirect-indexed operand does.
inline uint32_t InBank7E(uint32_t pointer, uint32_t index = 0) { return 0x02000000u + pointer + index; }

inline uint32_t A() { return emu::Get<16>(emu::kA); }
inline uint32_t ALow() { return emu::Get<8>(emu::kA); }
inline uint32_t X() { return emu::Get<16>(emu::kX); }
inline uint32_t Y() { return emu::Get<16>(emu::kY); }
inline void SetA(uint32_t v) { emu::Put<16>(emu::kA, v & 0xFFFFu); }
inline void SetALow(uint32_t v) { emu::Put<8>(emu::kA, v & 0xFFu); }
inline void SetX(uint32_t v) { emu::Put<16>(emu::kX, v & 0xFFFFu); }
inline void SetY(uint32_t v) { emu::Put<16>(emu::kY, v & 0xFFFFu); }

// Runs a routine of the drawers with A (8-bit) = v, the high byte kept.
inline void CallWithALow(void (*routine)(), uint32_t v) {
    SetALow(v);
    routine();
}

}  // namespace btl::window
