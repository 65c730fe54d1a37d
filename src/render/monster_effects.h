// Monster picture effects of a battle: dissolve, colour subtraction and the animated
// attachment picture that two monsters carry (slot 10).
#pragma once

#include <cstdint>

// The attachment picture (all zero while none is loaded).
struct MeshAttachment {
    struct Rect {
        int16_t u, v, w, h;
    };
    Rect rects[8];          // texture rectangles in the attachment picture
    uint8_t frames[8][2];   // (rectangle number, duration); duration 0 ends the list
    int32_t targetSlot;     // the monster slot whose mesh the attachment follows
    int32_t pictureSlot;    // the slot holding the attachment picture (10)
    int32_t counter, elapsed;
    uint8_t currentFrame, speed, shown, finished;
};

extern MeshAttachment g_meshAttachment;

// One pixel of the dissolving picture, laid out row after row.
struct DissolveParticle {
    int16_t x, y, dx, dy;
    int16_t index;  // palette index of the pixel the particle started on
    int16_t timer;
};

// The dissolve as the step leaves it (for the battle code's checks and for tests).
struct DissolveState {
    int32_t slot;     // -1 none
    int32_t counter;  // calls of the step since the start
    DissolveParticle* particles;
    int32_t width, height;  // the particles' layout: one per pixel of the picture
};
const DissolveState& GfxDissolveState();

// Run on the first step of a dissolve: the battle display marks its graphics busy, so
// that the battle waits for the dissolve. Set when the program starts.
using GfxDissolveStartHook = void (*)();
void GfxSetDissolveStartHook(GfxDissolveStartHook hook);

extern "C" {
// Subtracts (r, g, b) from every monster picture of slots 4 to 9 (a channel above 255
// subtracts nothing).
void GfxTintMonsterImages(int r, int g, int b);
// Starts the dissolve of a monster picture (image number 298); -1 only resets.
void GfxStartMonsterDissolve(int slot);
// One frame of the dissolve.
void GfxStepMonsterDissolve();
// Ends the dissolve when slot is the dissolved one.
void GfxEndMonsterDissolve(int slot);
// Moves the dissolved picture with the value the animation player stored at
// 0x020080A3.
void GfxUpdateDissolveOffset();
// Loads the second picture that images 381 and 279 carry into slot 10.
void GfxLoadMonsterAttachment(int slot, int imageNumber);
// Releases slot 10 and zeroes the attachment when slot is the attachment's target.
void GfxReleaseMonsterAttachment(int slot);
}
