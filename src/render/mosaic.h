// The mosaic transition effect.
#pragma once

extern "C" {
// Draws the transition while it is armed; nothing otherwise.
void GfxDrawMosaicEffect();
}
