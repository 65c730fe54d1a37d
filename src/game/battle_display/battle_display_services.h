// Small routines the whole battle display shares.
#pragma once

extern "C" {
// Y = VRAM word address, X = source address, A (8-bit) = source bank, word 0x02000036 =
// byte count: the block into VRAM at once through emulated DMA channel 7.
void BGfxDmaToVram();
}
