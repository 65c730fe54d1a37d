// Native field routines.
#pragma once

#include <cstdint>

extern "C" {
void NFldEnterFieldMode();
// While NFldSnapshotEnable is set: copies the visible 16 x 16 tile window of the layer-1
// and layer-2 map buffers into the two 256-byte snapshots at 0x02030B80 and 0x02030C80.
void NFldSnapshotVisibleTiles();
// Non-zero while the tile snapshots are in use (saved with a quick save).
extern uint8_t NFldSnapshotEnable;
// Backdrop colour source: below 256 emulated palette entry 0, else the halfword at work
// RAM 0x02007100 plus this value.
extern int32_t NFldBackdropColourOffset;
// In field mode, right after the palette upload of the end of frame: object palettes
// into background palettes 8-15 as asked, backdrop colour and screen-flash lightening.
void NFldPostPaletteUpload();
// The current map number (u16 at work RAM 0x02000082).
int NFldGetMapNumber();
// Switches NFldSnapshotVisibleTiles off.
void NFldDisableMapSnapshot();
// Waits for the frame flag, then latches the display-control bits for the renderer.
void NFldWaitVBlankAndLatchDisplay();
// Per field frame: the sprite table from the objects, copied to the sprite memory.
void NFldBuildSpriteList();
// Per frame: each active object's speeds added to its position; tile and animation.
void NFldMoveObjects();
// The newly exposed tile rows and columns of the layers, queued.
void NFldBuildScrollStrips();
void NFldDrawObjectSprites();
void NFldUpdateCircleWindow();
void NFldUpdateEventFlash();
void NFldUpdateWaveLines();
// The field battle transition: start, then one frame a call (0 when it has finished).
void NFldStartBattleTransition();
int NFldStepBattleTransition();
// Layer scroll speeds from the leader's speeds, stopping at the map's scroll limits.
void NFldFollowLeaderScroll();
}
