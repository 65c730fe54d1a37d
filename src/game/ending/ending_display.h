// The ending's display registers, line effects and floor camera.
#pragma once

extern "C" {
// The mode-7 view words (centre x 0x020000B7, centre y, matrix A, B, C, D) into the
// emulated floor registers; A = 0.
void EndLatchFloorRegisters();
// Both VRAM transfer descriptors off.
void EndClearVramTransfers();
// Forced blank with the frame interrupt, line effects and DMA stopped.
void EndBlankAndStopDisplay();
}
