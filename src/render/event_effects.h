// Event screen effects.
#pragma once

#include <cstdint>

extern "C" {
uint8_t GfxIsEventEffectActive();
// Draws the active effect by its type.
void GfxDrawEventEffect();
// Counts a frame of the active event effect (host frame).
void GfxCountEventEffectFrame();
}
