// Fade and brightness controls for game code, menus, screens and the battle code.
//
// Game code never touches the fade manager or the overlay blend directly: it starts and
// cancels fades, switches the fade layer, freezes the picture and passes the emulated
// brightness register through these functions. When the fade layer is enabled the
// frame draw ends with two full-screen overlays: the brightness overlay (black, as dark
// as the brightness register asks, because the field and world pictures come from
// pre-rendered sheets rather than the palette the game darkens) and the fade layer.
// All fade functions do nothing, or answer 0, while the fade manager does not exist.
#pragma once

#include <cstdint>

extern "C" {

// ---- fade ------------------------------------------------------------------------
// colour 1 is white, anything else black.
void GfxFadeIn(int colour, int frames);
void GfxFadeOut(int colour, int frames);
// A constant overlay of that colour (a finished fade-out).
void GfxSetFadeColor(float r, float g, float b, float a);
void GfxSetFadeDirectionIn();
void GfxSetFadeDirectionOut();
int GfxIsFadeIn();
int GfxIsFadeOut();
// Stops the fade (active flag and finish counter 0) while cancelling is allowed.
void GfxCancelFade();
void GfxAllowFadeCancel();
void GfxDisallowFadeCancel();
int GfxIsFadeFinished();
// Whether the fade layer hides the picture: a fade-out while active, a fade-in while
// active and not finished; 0 with the fade layer off.
int GfxIsFadeCovering();
// Once a host frame.
void GfxUpdateFade();
// At the end of the frame draw.
void GfxDrawFadeOverlay();

// ---- layers and flags ----------------------------------------------------------------
void GfxEnableFadeLayer();
void GfxDisableFadeLayer();
// 1 while the fade layer is enabled.
int GfxIsFadeLayerEnabled();
void GfxEnableBrightnessOverlay();
void GfxDisableBrightnessOverlay();
void GfxEnableBlankCheck();
// Also forgets a requested black frame.
void GfxDisableBlankCheck();
// The next brightness overlay is fully black.
void GfxRequestBlackFrame();
// Bit 7 forced blank, bits 0-3 level 0 (dark) to 15 (full).
void GfxSetBrightnessRegister(uint8_t value);
int GfxWasBrightnessOverlayDrawn();
// Called by the frame draw after the UI when the fade layer is enabled.
void GfxDrawBrightnessOverlay();
void GfxFreezeScreen();
void GfxUnfreezeScreen();
// 1 while the screen is frozen: every frame then behaves as skipped.
int GfxIsScreenFrozen();
void GfxSetBlackStartPending();
void GfxClearBlackStartPending();
int GfxIsBlackStartPending();
// 1 when the blank check is enabled and the game's 256 colours at work RAM 0x02022100
// are all 0.
int GfxIsPaletteBlack();
void GfxSetColourMathA(int value);
void GfxSetColourMathB(int value);
int GfxGetColourMathA();
int GfxGetColourMathB();
void GfxSetFrameClock(double seconds);
double GfxGetFrameClock();
// 1 when the menus' game-data view exists and its byte 787 is 1.
int GfxIsMenuDataByte787One();
// Values kept for nobody.
void GfxSetUnreadByte1(int value);
void GfxSetUnreadByte2(int value);
void GfxSetUnreadByte3(int value);
void GfxSetUnreadClock(double seconds);

// ---- textured quads (3-D world and opening layers) ------------------------------------
// Modulate with colour (1, 1, 1, alpha); clamp to edge.
void GfxDrawTexturedQuad(int texture, float x, float y, float z, float w, float h, float u, float v, float uw,
                         float vh, float alpha);
// The same with repeat wrapping.
void GfxDrawTexturedQuadRepeat(int texture, float x, float y, float z, float w, float h, float u, float v,
                               float uw, float vh, float alpha);

}  // extern "C"
