// Event screen effects.
#pragma once

#include <cstdint>

extern "C" {
uint8_t GfxIsEventEffectActive();
// Draws the active effect by its type.
void GfxDrawEventEffect();
// Counts a frame of the active event effect (host frame).
void GfxCountEventEffectFrame();
// The active effect is the circle mask (type 3) / the spotlights (type 5).
bool GfxIsCircleMaskEffect();
bool GfxIsSpotlightEffect();
// A mask rectangle waits for the next priority-2 field sprites.
uint8_t GfxIsEventMaskRectPending();
// Draws the mask rectangle into the alpha channel at depth z and clears the request.
void GfxDrawEventMaskRect(int z);
}
