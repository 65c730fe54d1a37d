// Register and long-address helpers that the scene engines' translated routines share:
// the data bank register, the carry as a task body's answer, and reads through a bank
// byte by the game's bank rule.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/cpu_state.h"

namespace scene {

inline uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
inline void SetDataBank(uint32_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = static_cast<uint8_t>(bank); }

// SEC / CLC at the end of a task body: set = the task stays alive.
inline void SetCarry(bool set) { EmuFlags = (EmuFlags & ~1u) | (set ? 1u : 0u); }

// The emulated address of bank:offset; the offset wraps inside its bank.
inline uint32_t LongAddress(uint32_t bank, uint32_t offset) { return EmuLongToAddress(offset & 0xFFFF, bank); }
inline uint8_t ReadLong8(uint32_t bank, uint32_t offset) { return EmuMapRead8(LongAddress(bank, offset)); }
inline uint16_t ReadLong16(uint32_t bank, uint32_t offset) { return EmuMapRead16(LongAddress(bank, offset)); }

// A place of work RAM's first 64 KB (bank 0x7E, or any bank below it through the data
// bank register).
inline uint32_t Bank7E(uint32_t offset) { return 0x02000000u + (offset & 0xFFFF); }

}  // namespace scene
