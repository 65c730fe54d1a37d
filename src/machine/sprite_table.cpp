#include "machine/sprite_table.h"

// Selects the priority remap of the sprite-table conversion; the machine reset sets 0.
uint32_t EmuObjSizeSelect = 0;
