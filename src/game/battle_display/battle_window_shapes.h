// Window shapes of the battle screen: circles in nine variants and triangles drawn into the
// 256-line shape table and carried into the window line records, and the monster picture
// drop effect.
//
// Translated routines: no host arguments; parameters in emulated memory and registers.
#pragma once

extern "C" {
// ---- shape table and transfer ----------------------------------------------------------------
// Every shape table entry := 0x00FF (empty). Exit X = 0x40 (high byte 0), high byte of Y 0,
// A = 0x00FF.
void BGfxClearShapeTable();
// The shape table into bytes 2-3 of the window line records: entry i on line
// placement - 128 + i up to line 150; lines above the shape filled (variant 3: with its top
// line), lines below it emptied; the lines-changed flag counted up.
void BGfxCopyShapeToWindowLines();

// ---- circles ---------------------------------------------------------------------------------
// Size, centre x, wave amplitude, phase and variant from the shape parameters: the circle
// (or its variant) built and transferred. Size 0 leaves the window as it was. The second
// name is the routine's long entry.
void BGfxDrawCircleWindow();
void BGfxBuildCircleWindow();
// Inside the circle build: the variant's rows drawn; variant 0's and variant 2's rows.
void BGfxDrawCircleVariant();
void BGfxDrawPlainCircle();
void BGfxDrawRelativeCircle();

// ---- triangles -------------------------------------------------------------------------------
// The three vertices at 0x0200612E, screen x of vertex x 128 at 0x02006127, placement at
// 0x02006128: the filled triangle built and transferred. The second name is the long entry.
void BGfxDrawTriangleWindow();
void BGfxBuildTriangleWindow();
// Start x at 0x0200001E, start line at 0x02000020, the edge's line set-up at 0x02006123:
// the edge's x into the left (or right) byte of each line it covers.
void BGfxDrawTriangleLeftEdge();
void BGfxDrawTriangleRightEdge();

// ---- monster picture drop ------------------------------------------------------------------
// The monster picture taken out row of tiles by row of tiles into a background layer that
// drops a pixel row a frame, over 90 passes of four battle frames; then the sound faded and
// paused and the screen faded to black. Exit X = 0x016D.
void BGfxPlayPictureDrop();
// X = entry (kept), word 0x02000010 = source row (data bank), 0x02000012-0x02000014 = layer
// row (long pointer), mask window at 0x0200ECB1: the bits the masks clear moved from the 16
// picture tiles into the layer's. A = 0, Y = 0x0200.
void BGfxMoveMaskedTileRow();
// The 256 layer tiles one pixel row down, the top row filled with 0. A = 0, X = 0.
void BGfxShiftDropLayerDown();
// From pass 12 on, three calls in four: the layer's vertical offset and monster slot 0 one
// step down. X = the pass counter.
void BGfxStepPictureDropScroll();
// A (8-bit) = battle frames, 0 meaning 256. A low byte = 0.
void BGfxWaitBattleFrames();
}  // extern "C"
