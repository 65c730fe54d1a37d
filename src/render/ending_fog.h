// Ending fog layers: a sky behind the ending's picture, a white glow and white clouds in
// front of it. Every operation does nothing (answers 0) without the instance or for a
// layer other than 0, 1 or 2.
#pragma once

extern "C" {
void GfxCreateEndingFog();
void GfxDestroyEndingFog();
// 0 when loaded now or already; 1 when the picture fails to load (a later call tries
// again with a new picture).
int GfxLoadEndingFogLayer(int layer);
// Alpha of the glow (layer 0).
void GfxSetEndingFogAlpha(float alpha);
void GfxMoveEndingFogLayer(int layer, float dx, float dy, float dz);
void GfxSetEndingFogOffset(int layer, float u, float v);
void GfxSetEndingFogScroll(int layer, float du, float dv);
// Once a frame: every layer's texture offset moves by its scroll speed.
void GfxStepEndingFog();
// Draws fog layer 0, 1 or 2 when it is loaded.
void GfxDrawEndingFogLayer(int layer);
}
