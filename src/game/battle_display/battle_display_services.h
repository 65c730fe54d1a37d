// Service routines of the battle display: the VRAM copy the whole display shares, and what
// its figure and colour steps call (pose staging, figure tints and status colours, the
// packed block decoder, the bit mask table).
#pragma once

extern "C" {
// Y = VRAM word address, X = source address, A (8-bit) = source bank, word 0x02000036 =
// byte count: the block into VRAM at once through emulated DMA channel 7.
void BGfxDmaToVram();
// A = bit number (high byte 0): A = that bit's mask from the bit table.
void BGfxBitMaskOf();
}
