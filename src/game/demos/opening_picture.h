// The opening's picture set-up: its video registers, the mode-7 snow field's tiles and
// map, and the per-line perspective of the floor. Translated routines without arguments.
#pragma once

extern "C" {
// Sprite size, sprite table address, mode 7 and the layers' map and tile bases.
void DemoSetOpeningVideoRegisters();
// The mode-7 centre and scroll, the perspective's inputs, the cleared 640-byte buffer
// and the pending block that sends it to video memory from word 0x7440.
void DemoInitOpeningMode7();
void DemoClearOpeningBuffer();
// Layers 1-3 and sprites on the main screen, layer 2 on the sub screen, fixed colour 0.
void DemoSetOpeningScreenLayers();
// The logo graphics, the three mode-7 tile blocks, their 8-bit conversion and both
// mode-7 maps; leaves A = 0.
void DemoLoadOpeningMode7Graphics();
// The map buffer at 0x0201B800 from the 1 KB source blocks at 0x02010BC0.
void DemoBuildOpeningMode7Map();
// Y = source offset, 0x020000E0 = destination offset: 32 rows of 32 bytes into the even
// bytes of the map buffer, one 128-cell row apart.
void DemoCopyMode7MapBlock();
// The four perspective tables from the inputs at 0x02000087-0x02000090, then the
// ground camera (from the mode-7 centre).
void DemoComputeOpeningPerspective();
}
