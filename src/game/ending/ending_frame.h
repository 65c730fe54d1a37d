// The end of an ending frame: the emulated frame ends (the host frame runs inside it),
// then the ending's shadows in work RAM (scroll, mode-7 view, sprite table, palette, two
// VRAM transfers, brightness, line DMA, mosaic) are latched into the emulated registers
// for the next frame, and the ending's counters and the play-time clock advance.
//
// Scroll words written before a step reach the display in that step; mode-7 words reach
// the registers in that step and the display one step later.
//
// Translated routines: no host arguments, the emulated registers and work RAM in and out.
#pragma once

extern "C" {
// One ending frame; A, X, Y and the data bank as found.
void EndFrameStep();
// The frame-interrupt work: while a frame is pending, the register latch, the scene
// clock and the scene wait; always the timer display, play time and the tick. Keeps the
// registers and flags.
void EndFrameInterrupt();
// Line and plain DMA off, scroll and mode-7 latched, sprite table, palette, transfers B
// and A sent.
void EndLatchFrameRegisters();
// The 256 colours of the palette buffer to the palette when bit 0 of the upload flags
// is set.
void EndUploadPalette();
// Transfer B, every frame without a test.
void EndRunVramTransferB();
// Transfer A, unless its VRAM word address is 0; a scene may call it to send at once.
void EndRunVramTransferA();
// The six scroll words and the word after them to 0.
void EndClearScrollWords();
}
