// The action display script pointer (direct page 0x8F-0x91, 24 bits, bank E7) shared by the
// player and its code handlers: operands read as [pointer],Y, advances on its low 16 bits.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/memory_map.h"

namespace action_script {

inline constexpr uint32_t kPointer = 0x0200008F;  // low, high, bank
inline constexpr uint32_t kQueueRecord = 0x02002C6E;  // the first action display queue record
inline constexpr uint32_t kPartyRecord = 0x02002EAE;  // + 32 i: BattlePartyDisplayRecord
inline constexpr uint32_t kRecordSize = 32;
inline constexpr uint32_t kCharacterByte = 24;

// The script byte at offset y of the record the pointer stands on.
inline uint8_t Operand(uint32_t y) {
    const uint32_t address = EmuBankToRegionBase(EmuMapRead8(kPointer + 2)) + EmuMapRead16(kPointer) + y;
    return EmuMapRead8(address);
}
inline uint16_t OperandWord(uint32_t y) { return static_cast<uint16_t>(Operand(y) | Operand(y + 1) << 8); }
// Moves the pointer on; the bank byte never changes.
inline void Advance(uint32_t bytes) { EmuMapWrite16(kPointer, (EmuMapRead16(kPointer) + bytes) & 0xFFFF); }

}  // namespace action_script
