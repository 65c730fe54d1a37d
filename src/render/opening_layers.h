// Opening layers: the snow scene and the sprite layer.
//
// The opening cinematic is drawn by these layers instead of the emulated picture: a
// town that follows the game's background scroll, a fixed snow foreground and four
// copies of a falling-snow picture; and three walking armoured figures with their
// footstep puffs in place of the game's sprites (the credits are ui/opening_credits.h).
// Each layer is one instance or none: the opening's scene program creates and destroys
// them, the host frame updates them, the frame draw draws them; without its instance an
// operation does nothing.
#pragma once

#include <cstdint>

extern "C" {
// ---- opening sprites ---------------------------------------------------------------------
// Creates the instance when there is none and loads its four pictures.
void GfxCreateOpeningSprites();
// One game sprite of this frame: position (y << 8 | x), attribute (bits 0-8 sprite index,
// 12-13 priority, 14 and 15 flips), order key, character.
void GfxAddOpeningSprite(int position, int attribute, int order, int character);
void GfxUpdateOpeningSprites();
void GfxDrawOpeningSprites();
void GfxDestroyOpeningSprites();

// ---- snow scene ---------------------------------------------------------------------------
void GfxCreateOpeningSnow();
void GfxUpdateOpeningSnow();
void GfxDrawOpeningTown();       // snow scene layer 5
void GfxDrawOpeningSnowBack();   // snow scene layer 4
void GfxDrawOpeningSnowFront();  // snow scene layers 0, 1, 2, 3
void GfxDestroyOpeningSnow();

// ---- tap switch and the opening flag -------------------------------------------------------
void GfxEnableTapToAdvance();
void GfxDisableTapToAdvance();
// While enabled, a released touch or confirm button presses the emulated A key (host frame).
void GfxApplyTapToAdvance();
void GfxSetOpeningFromTitle();
void GfxClearOpeningFromTitle();
int GfxIsOpeningFromTitle();
}

// What the tests read of the layers.
struct OpeningSpriteRecord {
    int32_t kind;  // 0..2 armour, 3..6 tile
    float x, y;
    int32_t order;
    uint16_t attribute;
    float u, v, width, height;
};
struct OpeningSpritesView {
    bool exists, loaded;
    int recordCount;
    const OpeningSpriteRecord* records;
    int frame[3];
    int frameCounter[3];
    int footstepKind[6], footstepStage[6], footstepCounter[6];
    int fadeState, fadeCounter, level;
    int bodyTexture;  // the brightened copy
};
OpeningSpritesView GfxGetOpeningSpritesView();
struct OpeningSnowLayerView {
    int counter;
    float x, y, depth, alpha;
};
// Layer 0..5 of the snow scene; false without the instance.
bool GfxGetOpeningSnowLayer(int layer, OpeningSnowLayerView* out);
