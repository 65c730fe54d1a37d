// The host block through which translated code hands long pointers to native routines:
// destination address low, high, bank at bytes 0-2; source address low, high, bank at
// bytes 4-6.
#pragma once

#include <cstdint>

extern "C" {
extern uint8_t EmuNativeParamBlock[8];
}

// The emulated address of the long pointer at `offset` (0: destination, 4: source) of
// the block, by the bank rule of long-pointer reads.
uint32_t EmuNativeParamAddress(uint32_t offset);
