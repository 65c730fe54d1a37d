// Screen offsets (screen shakes): one offset pair per screen layer 0..4.
#pragma once

extern "C" {
// Creates the array of five when there is none (game init).
void GfxCreateScreenOffsets();
// Deletes the array (shut-down).
void GfxDestroyScreenOffsets();
// The stored offset of screen layer 0..4; 0 without the array.
int GfxGetScreenOffsetX(int layer);
int GfxGetScreenOffsetY(int layer);
}
