// The two 16-bit words through which translated routines hand 9-bit item numbers to one
// another (low byte the item's low 8 bits, high byte 0 or 1). They lie outside emulated
// memory: translated code reaches them through their raw host addresses.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

extern "C" {
// The item an inventory operation is asked for (written by the callers of FldAddItem).
uint32_t EmuItemNumberArgAddress();
// The item of the inventory slot just read or about to be written; next to the other.
uint32_t EmuItemIdScratchAddress();
}

inline EmuWord ItemNumberArg() { return EmuWord{EmuItemNumberArgAddress()}; }
inline EmuWord ItemIdScratch() { return EmuWord{EmuItemIdScratchAddress()}; }
