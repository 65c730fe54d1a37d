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
// In field mode, right after the palette upload of the end of frame: the overlap sprites'
// palettes, the backdrop colour and its lightening during the battle transition.
void NFldRunFieldFrameEnd();
// The current map number (u16 at work RAM 0x02000082).
int NFldGetMapNumber();
// The field frame's native steps. Before the end of frame: the display latch, the
// per-line window variants (circle window, spotlight, beam) and the line effects. After
// it: the fade step with the palette copy, the sprite table upload, the whole-layer and
// strip transfers, one group of object sprite tiles; and the animated map tiles.
void NFldLatchFrameDisplay();
void NFldWindowHideLayer3Inside();
void NFldWindowHideLayer3Outside();
void NFldWindowEffectsEverywhere();
void NFldApplyLineEffects();
void NFldStepFieldFade();
void NFldUploadSpriteTable();
void NFldFlushBgTilemaps();
void NFldFlushTileTransfers();
void NFldUploadObjectSprites();
void NFldAnimateMapTiles();
// Unless the map keeps it, the native clean-up after the name-plate window: cell flags of
// both field layers, bit 0 of the display latch and four window-state values.
void NFldRestoreAfterNamePlate();
// Steps the open field message window; closes it and the name plate when done.
void NFldStepMessageWindow();
// Applies the enable bits of the mosaic register 0x03007106 to the 160 line records.
void NFldApplyMosaicToLines();
// LZSS decompression between the two long pointers of the native parameter block
// (EmuNativeParamBlock: destination at bytes 0-2, source at bytes 4-6); the stream
// carries its own length and stops at the end of the destination's storage.
void NFldDecompressLzss();
// Same, with the source lowered by 0xE81B2 first.
void NFldDecompressRelocatedLzss();
// Map graphics: unpacked (at most the capacity below) and their transparent pixels
// cleaned, the layer-3 set past its 64-byte palette.
void NFldDecompressBg3Graphics();
void NFldDecompressBgAnimation();
// Every 4-bit pixel of `length` bytes whose two low bits are 0 gets its two high bits
// forced to 3 on maps 336, 356, 404, 405 and 411, to 0 elsewhere.
void NFldFixTransparentPixels(uint32_t destination, uint32_t length);
// The display latch's per-frame copy of the map-name request (0x02000745).
extern uint8_t MessageBandOff;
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
// When the first touch slot is up and a tap was registered, sets bit 7 of the held
// buttons at work RAM 0x02000006 (a tap confirms like the button).
void NFldTapToConfirm();
// Opens the field message window for the message whose number is the word at work RAM
// 0x020000D0; the caller has set the window state byte 0x02000568 to 1.
void NFldStartMessageWindow();
// Object motion around a step; each takes the record offset in the emulated Y register.
// Tile +19/+20 from the pixel position, masked with the layer-1 size masks.
void NFldUpdateObjectTile();
// A = direction code: the object's tile, then the neighbouring tile in that direction at
// 0x0200001E (x) and 0x0200001F (y).
void NFldGetFacingTile();
// Speeds +10..+13 from the speed level +14 and the direction +23.
void NFldSetObjectSpeedFromDirection();
// A one-tile step in a random direction, or the object stopped.
void NFldTryRandomStep();
// A = the control bits (record +1 AND 6: 2, 4 or 6): both sprite priorities from them.
void NFldSetPriorityFromControl();
// Sprite priorities of both halves from the tile under the object.
void NFldSetPriorityFromCurrentTile();
// X = layer-1 tile number of the cell stepped to: the priorities for that tile.
void NFldSetPriorityFromTargetTile();
// Per-map speed and tile rules of the leader's visit.
void NFldApplyMapSpeedRules();
// On map 385: redirects the party to that map's entry.
void NFldRedirectMap385();
// A tile block written into layer `layer` (0 or 1; 2 returns at once): hands the block
// at the long pointer 0x0200008C and its cell (0x0200008F, 0x02000090) to the renderer.
void NFldNotifyTileBlock(int layer);
// On map 175 marks a layer-3 block for the map's own set-up.
void NFldNoteLayer3Block();
// The background palettes that the overlap sprites use, copied into sprite palettes.
void NFldCopyOverlapPalettes();
}

// Largest unpacked sizes of the map graphics the loader places in fixed buffers.
inline constexpr uint32_t kNFldBg3GraphicsCapacity = 0x2040;
inline constexpr uint32_t kNFldBgAnimationCapacity = 0x2000;
// NFldDecompressLzss writing at most `capacity` bytes; a cut is logged under `what`.
// Answers the bytes written.
uint32_t NFldDecompressLzssWithin(uint32_t capacity, const char* what);

extern "C" {
// Map loading's side of the tile snapshots: written back after the layer maps are
// rebuilt (while enabled), and enabled only on maps 84 and 262.
void NFldRestoreVisibleTiles();
void NFldUpdateSnapshotEnable();
// Set by the event interpreter on map 175; cleared at the start of every map load.
void NFldLatchMap175();
extern uint8_t NFldMap175Latch;
}

extern "C" {
// Object motion (Y = record offset). The walking or special-animation frame +16.
void NFldSelectObjectFrame();
// Layer-2 and layer-3 scroll speeds from layer 1's and the parallax factors.
void NFldSetParallaxScrollSpeeds();
// Speed index of the current object (0x020000DA) from walking, running and dash shoes.
void NFldSetLeaderSpeed();
// Speed index of the current object = min(speed index, n).
void NFldCapObjectSpeed(int n);
}
