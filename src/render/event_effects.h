// Event screen effects.
//
// Field events, world-map scenes and cinematics switch on one effect at a time: puffs of
// smoke, a circle mask, a growing dome picture, sweeping light rays, two swinging
// spotlights or a moving light bar. The effect counts its own frames and stays until it
// is stopped or replaced. The circle mask, the spotlights and the mask rectangle draw
// only into the alpha channel; what reaches the field passes is the depth they write.
// Picture effects load a PNG from "Graphic/Event/" at every start and draw nothing when
// it is missing.
#pragma once

#include <cstdint>

extern "C" {
// Each start stops the running effect first.
void GfxStartSmokeEffect(int rising);
// Flags without any of the bits 0x8F only stop the running effect.
void GfxStartCircleMaskEffect(int flags);
void GfxStartDomeEffect();
void GfxStartLightRaysEffect();
void GfxStartSpotlightEffect();
void GfxStartLightBarEffect(int second);
// Drops the picture and its texture; type 0, inactive, frame 0, angles 0, directions 1.
void GfxStopEventEffect();
// Counts a frame of the active event effect (host frame).
void GfxCountEventEffectFrame();
uint8_t GfxIsEventEffectActive();
bool GfxIsCircleMaskEffect();
bool GfxIsSpotlightEffect();
// Draws the active effect by its type.
void GfxDrawEventEffect();
// The mask rectangle: requested by a native field routine, drawn once by the field
// sprite pass of priority 2 at its depth.
void GfxRequestEventMaskRect();
uint8_t GfxIsEventMaskRectPending();
void GfxDrawEventMaskRect(int z);
}

// The effect's state as the tests read it.
struct EventEffectView {
    uint8_t active;
    uint32_t type;
    int32_t frameCount;
    float angle[4];
    uint8_t direction[4];
    bool pictureHeld;
};
EventEffectView GfxGetEventEffectView();
// Bit k set when smoke puff k (0..10) shows at frame f of smoke type 1 or 2.
uint16_t GfxSmokePuffMask(uint32_t type, int32_t frame);
// The light bar's end points for type 7 or 8 at a frame: bottom (bx, 370), top (tx, ty).
void GfxLightBarEnds(uint32_t type, int32_t frame, int* bx, int* tx, int* ty);
