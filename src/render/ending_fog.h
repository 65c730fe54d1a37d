// Ending fog layers.
#pragma once

extern "C" {
// Draws fog layer 0, 1 or 2 when it is loaded.
void GfxDrawEndingFogLayer(int layer);
}
