// Routines of the battle animation scripts that others share.
#pragma once

extern "C" {
// A low = multiplicand, A high = multiplier into the emulated multiplier; the product is
// then at 0x03007216; A = 0.
void BAnimMultiply8x8();
}
