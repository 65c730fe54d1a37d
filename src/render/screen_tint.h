// The field picture's screen tint.
#pragma once

#include <cstdint>

extern "C" {
// Each output (skipped when null) receives the change of the tint's delta at the last
// change, per channel, as a signed 16-bit value.
void GfxGetScreenTintChange(int16_t* red, int16_t* green, int16_t* blue);
}
