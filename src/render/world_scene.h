// The world map's 3-D scene as the frame draw uses it.
#pragma once

extern "C" {
// 1 while the scene's own mode (not the screen mode) is a 3-D mode: 2-5, 11, 13-15.
int GfxIsWorld3dMode();
// The scene's per-frame update ending with its first render pass.
void GfxDrawWorld3dScene();
// The late pass of landmarks near the player; 1 when it drew.
int GfxDrawWorld3dFlagged();
// Empties the scene (all object slots), default camera, 60 frames a second.
void GfxResetWorldScene();
// Colour effects reset, the default camera, two random values drawn.
void GfxPrepareWorldScene();
}
