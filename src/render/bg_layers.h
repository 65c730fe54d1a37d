// Field background layers: the two field atlas textures and their palette work buffers.
#pragma once

extern "C" {
// Creates the two 1024 x 2048 field atlas textures (display set-up).
void GfxCreateBgTextures();
// Deletes both atlas textures (shut-down).
void GfxReleaseBgTextures();
// Frees the two background palette work buffers (shut-down).
void GfxFreeBgPaletteBuffers();
}
