// Service routines of the battle display: the VRAM copy the whole display shares, and what
// its figure and colour steps call (pose staging, figure tints and status colours, the
// packed block decoder, the bit mask table).
#pragma once

extern "C" {
// Y = VRAM word address, X = source address, A (8-bit) = source bank, word 0x02000036 =
// byte count: the block into VRAM at once through emulated DMA channel 7.
void BGfxDmaToVram();
// A = party figure slot 0-3, byte 0x02000037 = pose, byte 0x0200003A = figure mode byte,
// byte 0x0200003B = 0: stages the figure's pose.
void BGfxStageFigurePose();
// Y = 32 x party slot, A = look 0-2: the fixed status colours of the look.
void BGfxSetFigureStatusColours();
// Y = 32 x party slot, A = look: colour 1 pulsing with the frame clock.
void BGfxTintFigureByFrame();
// Y = 32 x party slot, A = look: colour 1 pulsing with the figure's countdown.
void BGfxTintFigureByWipe();
// A = bit number (high byte 0): A = that bit's mask from the bit table.
void BGfxBitMaskOf();
// Posts the first pending battle sound request (a sound command, then the menu's cursor,
// refusal and confirm sounds ...) unless requests are held; clears its byte.
void BGfxServeSoundRequests();
// The party members' figure bytes into their figure records, and the figure bit mask.
void BGfxLatchPartyFigures();
// One party member's battle graphics a frame: a changed sheet loaded, its figure bytes.
void BGfxUpdatePartyGraphics();
}
