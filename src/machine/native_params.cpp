// The parameter block of native routines.
#include "machine/native_params.h"

#include "machine/bank.h"

extern "C" {
uint8_t EmuNativeParamBlock[8] = {};
}

uint32_t EmuNativeParamAddress(uint32_t offset) {
    const uint8_t* p = EmuNativeParamBlock + (offset & 4);
    return EmuBankToRegionBase(p[2]) + (uint32_t{p[1]} << 8 | p[0]);
}
