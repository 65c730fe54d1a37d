// The display record a display command runs: 4 bytes in the data bank, addressed by the
// direct-page pointer the script runner advances; operands 1 to 3 follow the command byte.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace display_record {

// The emulated address of byte y of the current display record: (0x76),Y.
inline uint32_t Address(uint32_t y) {
    const uint32_t bank = EmuBankToRegionBase(EmuRegisterFileHost()[kEmuRegDataBank]);
    return bank + ((wram::btl::kDisplayRecordPointer.Get() + y) & 0xFFFF);
}
inline uint8_t Operand(uint32_t y) { return EmuMapRead8(Address(y)); }
// Operands y and y + 1 read as one little-endian word.
inline uint16_t OperandWord(uint32_t y) { return static_cast<uint16_t>(Operand(y) | Operand(y + 1) << 8); }

// The emulated address of byte y of the current 16-byte action display record: (0x78),Y.
inline uint32_t ActionAddress(uint32_t y) {
    const uint32_t bank = EmuBankToRegionBase(EmuRegisterFileHost()[kEmuRegDataBank]);
    return bank + ((wram::btl::kActionRecordPointer.Get() + y) & 0xFFFF);
}
inline uint8_t ActionByte(uint32_t y) { return EmuMapRead8(ActionAddress(y)); }

}  // namespace display_record
