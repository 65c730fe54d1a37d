// Native field routines.
#pragma once

#include <cstdint>

#include "wram/native.h"

extern "C" {
void NFldEnterFieldMode();
// The event-battle marker: set to 1 by the event command that starts an event battle and
// read by the battle actions (no escape, no end by the two leaving effects while it is
// set); entering the field mode or the world map's display clears it, so only the battle
// the event started is marked.
extern uint8_t BtlEventBattleFlag;
// While NFldSnapshotEnable is set: copies the visible 16 x 16 tile window of the layer-1
// and layer-2 map buffers into the two 256-byte snapshots at 0x02030B80 and 0x02030C80.
void NFldSnapshotVisibleTiles();
// Non-zero while the tile snapshots are in use (saved with a quick save).
extern uint8_t NFldSnapshotEnable;
// In field mode, right after the palette upload of the end of frame: the overlap sprites'
// palettes, the backdrop colour and its lightening during the battle transition.
void NFldRunFieldFrameEnd();
// The current map number (u16 at work RAM 0x02000082).
int NFldGetMapNumber();
// The field frame's native steps. Before the end of frame: the display restore (declared
// below), the per-line window variants (circle window, spotlight, beam) and the line
// effects. After it: the fade step with the palette copy, the sprite table upload, the
// whole-layer and strip transfers, one group of object sprite tiles; and the animated
// map tiles.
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
// The display after a field window or the name plate closes (skipped on maps 307-310 and
// 312 while event flag 637 is set and 650 clear): a full display refresh, the message
// band's line-table switches off, the message-window flags cleared, and the window
// switch kept only for a window shape.
void NFldEndFieldWindow();
// Every field frame: steps the open field message; at its end stores the choice, closes
// the window and the name plate and marks the message ended.
void NFldStepFieldMessage();
// Applies the enable bits of the mosaic register 0x03007106 to the 160 line records.
void NFldApplyMosaicLayers();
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
void NFldUpdateSpotlightWindow();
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
void NFldOpenFieldMessage();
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
void NFldNotifyTileBlockPlaced(int layer);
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
// Set by the event interpreter on map 175: MapFieldEffectLatch := 1 (map loading clears it
// at the start of every map load).
void NFldLatchMap175();
// Set while map 175's field effect is latched; every map load clears it first.
extern uint8_t MapFieldEffectLatch;
}

extern "C" {
// Corrections of a freshly built map, in the map loader's order: fixed tile writes into
// the three layer maps, cells of the renderer's layers, tile blocks that depend on event
// flags, metatile flag fixes (early and late); later the open doors above the party
// leaders while event flag 462 is set, and the backdrop colour's palette offset.
void NFldPatchMapTiles();
void NFldPatchMapCells();
void NFldPlaceFlaggedTileBlocks();
void NFldPatchMetatileFlags();
void NFldPatchMetatileFlagsLate();
// The four quadrant words of a metatile from one layer's formation table (1 or 2) to another.
void NFldCopyMetatile(int toLayer, int to, int fromLayer, int from);
void NFldRestoreLeaderDoorBlocks();
void NFldFindBackdropColour();
// The tile writes that the program carries for the maps whose lists are not built in:
// `count` rows of five values {map, layer 1-3, x 0-255, y 0-63, tile 0-255}, applied in
// row order when that map loads (maps 73 and 90 use map 70's rows, 189 uses 188's, and
// map 123 takes map 126's after its own). Answers 1; 0 when any row is wrong (a map
// without such a list, one whose list is built in or shared, a bad layer or place, a list
// longer than 77 writes), which keeps the rows registered before.
int NFldSetMapTilePatches(const uint16_t* rows, int count);
// The item the next field message names: the treasure opening stores the item it adds to
// the inventory here, and the field message passes it to the message window.
extern uint16_t FieldMessageItem;
// The message window's display hooks used by the map name display: two frames end, then
// the native message window is marked as shown; the name message drawn and shown on the
// name plate (0x02000568 := 1).
void NFldResumeFieldWindowDisplay();
void NFldShowMapNamePlate();
// The staff-roll face screen with the face number at 0x02000795.
void NFldOpenStaffRollFace();
// The leader's speed level (+14 of the record at 0x020000DA) from the dash state and the
// field options; no register used or changed.
void NFldSetLeaderSpeed();
}

extern "C" {
// Per-map display modes (FieldDisplayModes): set up from the map number at map load, and
// again on every display refresh for the choices that follow the leader's position.
void NFldSetUpMapByNumber();
void NFldRefreshMapDisplayModes();
// 1 when the leader's pixel position lies within 8 pixels of tile (x, y)'s corner on both axes.
int NFldIsLeaderNearTile(int x, int y);
// The display conversion's default layer priorities, and layer 3 made a copy of layer 2.
void NFldSetDefaultLayerPriorities();
void NFldCopyLayer2ToLayer3();
}

extern "C" {
// The item number whose name a field message may insert (set by the object interaction
// just before the item is added to the inventory).
extern uint16_t FieldMessageItem;
// The full display refresh: the display registers latched from the game's copies and
// converted, the line tables and window shapes filled, one frame ended, and the line
// tables and window shapes filled again for the next frame.
void NFldRefreshFieldDisplay();
// Map loading: the display half of opening a message (refresh and line-table switches).
void NFldResumeFieldWindowDisplay();
// The current map's name in the name plate.
void NFldShowMapNamePlate();
// The staff-roll face of byte 0x02000795.
void NFldOpenStaffRollFace();
// Character records 0-15 in the current party: the count, and bit i set for record i.
int NFldCountPartyMembers(uint32_t* members);
// 1 when character 3 is the party's only member and event flag 93 is clear.
int NFldIsOnlyMemberThree();
}

extern "C" {
// Writes count zero lines (halfwords) from the address on and answers the address after
// them; a count with bit 15 set writes nothing.
uint32_t NFldZeroWindowLines(uint32_t count, uint32_t address);
// Advances the window buffer toggle and clears the buffer it selects (a window effect ends).
void NFldClearNextWindowBuffer();
// (end x - start x) x 256 / line count from the scratch bytes 0x02000026-0x02000028,
// truncated, into *result (untouched for 0 lines); answers 1 when end x < start x.
int NFldComputeEdgeSlope(uint16_t* result);
}

extern "C" {
// The display-register conversion of the field: the shadow from the game's picture
// registers, the blend control of a colour-maths byte and the main and sub screens, the
// default layer priorities, layer 3 made a copy of layer 2, the restore after a menu or
// battle (also the field frame's display latch) and the window effect choice.
void NFldConvertFieldDisplay();
uint32_t NFldComputeBlendControl(uint32_t colourMath, uint32_t mainScreen, uint32_t subScreen);
void NFldSetDefaultLayerPriorities();
void NFldCopyLayer2ToLayer3();
void NFldRestoreFieldDisplay();
void NFldSelectWindowEffects();
// Per-map display modes that follow the leader, chosen again on every display refresh.
void NFldRefreshMapDisplayModes();
}

extern "C" {
// The 32 extra sprite entries at 0x02030500 marked free (first and third halfword 0x8000).
void NFldClearExtraSprites();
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

namespace wram {
// The field window buffer that kFieldWindowBufferToggle selects now.
inline uint32_t SelectedFieldWindowBuffer() {
    return (kFieldWindowBufferToggle.Get() & 1) ? kFieldWindowBufferB : kFieldWindowBufferA;
}
}  // namespace wram
