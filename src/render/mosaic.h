// Perspective floor picture and mosaic transition.
//
// - The perspective-floor holder keeps one PNG picture with its GL texture; the scanline
//   floor drawing (render/scanline_layers.h) takes its size and texture.
// - The mosaic transition rotates, scales and fades one of five pictures centred on the
//   virtual screen. Which picture and which timing a load chooses comes from a fixed
//   table keyed by the event that started it, the current map and the state that
//   party-step and battle effects set before loading.
// Everything runs on the main thread.
#pragma once

#include <cstdint>

extern "C" {
// ---- perspective floor picture ---------------------------------------------------------
void GfxCreateMode7Floor();
// Nothing when already loaded or without the holder; a failed load leaves it unloaded.
void GfxLoadMode7FloorTexture(const char* path);
void GfxDestroyMode7Floor();
// Level-0 bytes, size and GL texture of the loaded picture; null or 0 without a holder
// or before a successful load.
const uint8_t* GfxGetMode7FloorPixels();
int GfxGetMode7FloorWidth();
int GfxGetMode7FloorHeight();
int GfxGetMode7FloorTexture();
// 1 while the holder exists (loaded or not).
int GfxHasMode7Floor();

// ---- mosaic transition -------------------------------------------------------------------
// key: 4 bytes read as a little-endian 32-bit value (null reads 0); load count and state 0.
void GfxSetMosaicEventKey(const uint8_t* key);
void GfxSetMosaicMapNumber(int mapNumber);
void GfxSetMosaicState(int state);
// Chooses and loads a picture by the table; nothing while armed.
void GfxLoadMosaicEffect();
// Once a frame while armed; the effect ends itself when its frames run out.
void GfxUpdateMosaicEffect();
// Draws the transition while it is armed; nothing otherwise.
void GfxDrawMosaicEffect();
// In state 1: disarms and drops the held step-flash picture.
void GfxReleaseStepFlashPicture();
// When armed: releases slot 159, disarms, drops the event picture.
void GfxEndMosaicEffect();
}

// The mosaic state as the tests and the draw read it.
struct MosaicView {
    uint8_t armed, state;
    uint8_t colour[4];
    float angle, scale, alpha;
    int32_t framesLeft, totalFrames;
    int32_t loadCount, holdFrames, switchFrame;
    int32_t picture;      // the last picture chosen (0..4), -1 for none
    bool stepFlashHeld, eventPictureHeld;
    uint32_t eventKey;    // the key of the event that started the transition
};
MosaicView GfxGetMosaicView();
// Every piece of the mosaic state back to its start (pictures and slot 159 released).
void GfxResetMosaicEffect();
