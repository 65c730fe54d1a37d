// Conversion of the console sprite table into the handheld one, and sprite lists.
#pragma once

#include <cstdint>

extern "C" {
extern uint32_t EmuObjSizeSelect;  // selects one of four priority remaps
void EmuConvertOamTable(uint32_t source, uint32_t count);
}
