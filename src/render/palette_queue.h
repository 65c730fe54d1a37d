// The rings of palette commands through which game code and hooks queue colour effects.
#pragma once

#include <cstdint>

extern "C" {
// Queues a sheet palette range effect (command type 6 of the slot palette queue).
void GfxQueueSheetPaletteRangeEffect(int a, int b, int c, int d, int e);
}
