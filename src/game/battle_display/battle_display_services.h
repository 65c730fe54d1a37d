// Service routines of the battle display: the VRAM copy the whole display shares, and what
// its figure and colour steps call (pose staging, figure tints and status colours, the
// packed block decoder, the bit mask table).
#pragma once

extern "C" {
// Y = VRAM word address, X = source address, A (8-bit) = source bank, word 0x02000036 =
// byte count: the block into VRAM at once through emulated DMA channel 7.
void BGfxDmaToVram();
// Y = 32 x party slot, A = look 0-2: the fixed status colours of the look.
void BGfxSetFigureStatusColours();
// Y = 32 x party slot, A = look: colour 1 pulsing with the frame clock.
void BGfxTintFigureByFrame();
// Y = 32 x party slot, A = look: colour 1 pulsing with the figure's countdown.
void BGfxTintFigureByWipe();
// A = bit number (high byte 0): A = that bit's mask from the bit table.
void BGfxBitMaskOf();
}
