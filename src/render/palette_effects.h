// Palette colour effects of events on the high-resolution palettes.
#pragma once

#include <cstdint>

extern "C" {
// Monochrome rebuild of a texture slot: red and green take the grey 0.3 R + 0.6 G +
// 0.1 B (from the block palette for slots with a working palette, in place otherwise),
// blue 0, alpha kept.
void GfxGreySlotPalette(int slot);
}

extern "C" {
// The game's monochrome flag (non-zero: on).
int GfxIsMonochrome();
}
