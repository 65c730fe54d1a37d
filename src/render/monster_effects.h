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

extern "C" {
// Starts the dissolve of a monster picture (image number 298); -1 only resets.
void GfxStartMonsterDissolve(int slot);
// Ends the dissolve when slot is the dissolved one.
void GfxEndMonsterDissolve(int slot);
// Releases slot 10 and zeroes the attachment when slot is the attachment's target.
void GfxReleaseMonsterAttachment(int slot);
}
