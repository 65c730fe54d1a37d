// Screen offsets (screen shakes).
//
// The field routines set a pixel offset per screen layer 0..4 (the shakes); the field
// drawing adds it when it places layers and masks.
#pragma once

extern "C" {
// Creates the array of five when there is none (game init).
void GfxCreateScreenOffsets();
// Deletes the array (shut-down).
void GfxDestroyScreenOffsets();
// Stores the pair of layer 0..4; nothing without the array or for another layer.
void GfxSetScreenOffset(int layer, int dx, int dy);
// The stored offset of screen layer 0..4; 0 without the array or for another layer.
int GfxGetScreenOffsetX(int layer);
int GfxGetScreenOffsetY(int layer);
}
