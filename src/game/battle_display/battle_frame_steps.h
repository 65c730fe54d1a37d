// The steps a battle frame runs around the host frame: the line-effect channels before it;
// the figure masks, party poses, status looks, frame counters, background stream and
// background animation after it; and the set-up pieces they share (the battle screen's
// HDMA channels, the special monster's tile picture, party pose tiles).
//
// Translated routines: no host arguments, values in the emulated registers and work RAM.
#pragma once

#include <cstdint>

extern "C" {
// ---- line-effect channels ----------------------------------------------------------------
// Before the host frame: effect layers, scroll offsets, channel 3/5/6/7 reloads, the table
// requests of channels 0-2 and the enable register, then the native finish. Keeps P, A, X
// and Y.
void BGfxStepFrameEffects();
// One-shot reloads of channels 3 and 5 from their request bytes.
void BGfxSetUpHdmaChannels();
// One-shot reload of channel 6 from its request byte.
void BGfxSetUpHdmaChannel6();
// Channel 7 every frame, and its bit in the enable shadow.
void BGfxSetUpHdmaChannel7();
// Battle screen set-up: channels 0-6 from their default records, first table requests,
// enable shadow 0x7F, then the background's own channel-1 table.
void BGfxInitHdmaChannels();
// Serves the pending table requests of channels 0-2 and writes the enable register from
// its shadow. Changes X.
void BGfxServeHdmaTableRequests();
// Requests the background's own channel-1 table (where it has one) and has every line
// table rebuilt.
void BGfxSelectBackgroundHdma();
// The figure positions, worked out again.
void BGfxRefreshFigurePositions();

// ---- figures -----------------------------------------------------------------------------
// The shown-monster mask, target-bound effect entries whose target is gone dropped, and the
// figure composition.
void BGfxUpdateFigureMasks();
// Bit 0 of the six monster flag bytes as a mask, into the shown-monster mask and A's low
// byte.
void BGfxCollectMonsterFlags();
// Hands every party figure whose pose must be loaded this frame to the pose loader.
void BGfxRefreshPartyPoses();
// One party member a frame: base colours back, then its status look.
void BGfxUpdateMemberStatusLook();

// ---- counters and timer ------------------------------------------------------------------
// The bookkeeping of a battle frame: button-pair request, opening effect, frame counters,
// timer tiles, then the field's timer display.
void BGfxUpdateFrameCounters();
// One step of the battle's opening band and brightness.
void BGfxStepOpeningEffect();
// The five tiles of the battle timer row, rebuilt once every 61 frames while it shows.
void BGfxUpdateTimerDigits();
// Word 0x0200002C / word 0x0200002E into 0x02000030 and remainder 0x02000032; keeps X,
// A = 0 on return.
void BGfxDivide16();

// ---- background --------------------------------------------------------------------------
// One 2 KB slice of the two background images to VRAM while the stream request is set.
void BGfxStreamBackgroundVram();
// Background palettes 5-7 to their shown copies, then the background's own animation.
void BGfxAnimateBackground();

// ---- special monster and pose tiles ------------------------------------------------------
// X = 2 x monster slot: the tile picture of the one monster that needs it (0x0106) from its
// packed map and two tile sources; A = 0.
void BGfxBuildSpecialMonsterPicture();
// A = source bank, X = source offset, byte 0x02000014 = tiles: planar tiles to one pixel
// byte per pixel (the high byte of each word from 0x0201C400). X = 2 x pixels on return.
void BGfxConvertTilesToPixelBytes();
// Loader parameters in the direct page (slot 0x0200003C, pose 0x02000037): the sheet cell
// and the pose's tiles into the sprite tile staging area. A = 0.
void BGfxLoadPoseTiles();
// The sheet cell, offset and size of a party figure's pose in its texture slot.
void BGfxSetFigurePoseCell(uint8_t slot, uint8_t pose);
}
