// The battle background: the land picture in texture slot 2 or 3, the background drawers
// built for it, and the background effects of the battle display (shake, slide, raster
// parameters, raster transition copy, overlay picture, added or subtracted colour).
#pragma once

#include "render/battle_bg_drawers.h"

inline constexpr int kBattleBgPlaces = 4;

struct BattleBgManager {
    int active;
    int currentLand, pendingLand;
    int currentSlot, pendingSlot;
    int flags;  // bit 0 shake, bit 1 slide in progress
    int incomingIndex, outgoingIndex, overlayIndex;
    BattleBgRect base;
    float slideVelocity[4];  // [1] is the vertical speed
    BattleBgDrawer* drawers[kBattleBgPlaces];
    BattleBgEffectTransLaster* transition;
    float screenRed, screenGreen, screenBlue, screenAlpha;
    int screenMode;  // 0 off, above 0 added, below 0 subtracted
    BattleBgRasterParams raster[3];  // BG1, BG2, BG3 (BG3 is kept but read by nothing)
};

BattleBgManager* GfxGetBattleBgManager();
// The raster-override flag (an animation script put BG2 raster parameters on the land).
bool GfxIsBattleBgRasterOverridden();
// The default raster record of a built drawer.
BattleBgRasterParams GfxDefaultBattleBgRaster();
// Land numbers whose drawer 0 is the default raster drawer.
bool GfxIsRasterCapableLand(int land);

extern "C" {
void GfxPreloadBattleBg(int land);
void GfxRebuildBattleBg(int land);
void GfxSlideBattleBgToNext();
int GfxIsBattleBgSlideDone();
void GfxSetBattleBgShake(int on);
void GfxSetBattleBgRasterA(int bg, int amplitude, int speed);
void GfxSetBattleBgRasterB(int bg, int amplitude, int speed);
void GfxEndBattleBgRasterOverride();
void GfxSetBattleBgAddColour(int r, int g, int b);
void GfxSetBattleBgSubtractColour(int r, int g, int b);
void GfxStartBattleBgTransition(int effect);
void GfxEndBattleBgTransition();
// The overlay drawer's index, or -1.
int GfxShowBattleBgOverlay(int on);
// Registry hooks of "BgDrawer".
void GfxUpdateBattleBg();
void GfxDrawBattleBg(int priority);
void GfxReleaseBattleBg();
// Starts the manager when it is not active and slot 2 or 3 holds a picture.
void GfxStartBattleBgIfLoaded();
}
