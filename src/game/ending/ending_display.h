// The ending's display registers, line effects, video transfers and floor camera, and the
// credit name of the credit shots. The floor camera's scroll is the mode-7 view's centre
// words (0x020000B7, 0x020000B9), its rotation centre the layer-1 scroll words (0x02000035,
// 0x02000037); angle, scale and slope at 0x020000C3-0x020000C8.
// Translated routines: registers and work RAM in and out.
#pragma once

extern "C" {
// Matrix A-D and the floor scroll into the emulated floor registers; A = 0.
void EndLatchFloorRegisters();
// Transfer A off (address 0), transfer B 1 byte to VRAM word 0x7FFF, both from 0:0000.
void EndClearVramTransfers();
// Forced blank at brightness 15 with the frame interrupt, line effects and DMA stopped.
void EndBlankAndStopDisplay();
// Transfer A 0x0800 bytes from 0x7E:784A to VRAM word 0x1800, transfer B 0x1000 bytes
// from 0x7E:384A to VRAM word 0.
void EndSetVramTransfers();
// Line-effect channel 3: colour maths (71 lines 0x80 0x41, one line 0x82 0x01).
void EndStartColourLineEffect();
// The matrix line effects, then channel 1: the background mode per line from 0xF1:BA90.
void EndStartModeLineEffect();
// The camera's defaults, the packed screen graphics, the mode line effects, the credit
// rows black and palette row 0 from 0xF0:0D29.
void EndSetupFloorView();
// Scroll 0x100, 0x80; centre 0x80, 0; slope 0, scale 0x100, angle 0.
void EndResetFloorCamera();
// The floor scroll kept to 13 bits.
void EndWrapFloorScroll();
// Centre x and scroll x - 1, then centre and scroll into the cloud shot's line words at
// 0x0200B692, 0x0200B694, 0x0200B69A, 0x0200B69C.
void EndScrollFloorLeft();
// The credit name of the current credit index (six 0xCB when no record has it), its
// length into the text offset, the credit text lines and the name's glyphs.
void EndPrepareCreditName();
// Y = the credit name's length (0-6).
void EndMeasureName();
}
