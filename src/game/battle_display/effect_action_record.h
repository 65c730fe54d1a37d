// The current action display record an effect is set up from: 16 bytes in the data bank at
// the direct-page pointer the display script runner and the record commands advance.
#pragma once

#include <cstdint>

#include "game/battle/wram.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace effect_action_record {

// Byte y of the record: (0x78),Y.
inline uint8_t RecordByte(uint32_t y) {
    const uint32_t bank = EmuBankToRegionBase(EmuRegisterFileHost()[kEmuRegDataBank]);
    return EmuMapRead8(bank + ((wram::btl::kActionRecordPointer.Get() + y) & 0xFFFF));
}

}  // namespace effect_action_record
