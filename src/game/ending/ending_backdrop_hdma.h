// The ending's mode-7 backdrop: the line-DMA set-ups of the mode-7 scenes (matrix only,
// the main-screen layer mask, the full perspective view), the two steps that scale the
// flat view and the task that drives them, and the perspective tables' build and latch.
// A set-up writes its channels' registers and ORs their bits into the line-DMA shadow
// (0x02000043), never clearing others. Translated routines: registers and work RAM in and out.
#pragma once

extern "C" {
// Channels 4-7: matrix A, B, C, D per line from the ROM tables at 0xF1:01E6/01ED/01F4.
void EndSetMode7MatrixHdma();
// Channel 1: layer 1 and sprites on the main screen for all 224 lines.
void EndSetLayerMaskHdma();
// Channels 1-7: scroll, centre, colour maths and matrix per line.
void EndSetPerspectiveHdma();
// Matrix A and D + 2; on even ticks the centre + 1 in x and y.
void EndIncreaseMode7Scale();
// Matrix A and D - 1.
void EndDecreaseMode7Scale();
// Task body: 840 frames of EndIncreaseMode7Scale, then increase and decrease in turn,
// for good.
void EndZoomOutTask();
// The perspective tables from the angle, start distance and step (data bank 0 meanwhile).
void EndBuildPerspective();
// The first line's values as the fixed mode-7 matrix.
void EndLatchPerspectiveTop();
}
